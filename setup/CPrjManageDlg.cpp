/*
 * Runs the page where projects are listed, edited and kept in the library. A list row's index is
 * also the project's index in CReagentItemManager, so rows and library entries must be added and
 * removed together. A click on a row loads that library item into the editor; saving checks the
 * editor's fields, copies them to the item, writes the library and then informs the work pages.
 * Controls are created, styled, filled, placed and captioned in that order at start, and
 * m_bCreated keeps size and language events away until they exist.
 */
#include "setup/CPrjManageDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/NumberEntry.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/LanguageText.h"
#include "platform/CFileDialog.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr COLORREF kPrjManagePageBack = RGB(230, 244, 245);
constexpr COLORREF kListText = RGB(57, 69, 101);
// An ARGB value, with alpha in the top byte and then red, green and blue. COLORREF constructed by
// RGB() stores red in the lowest byte, so the two kinds can't be exchanged without swapping red
// and blue.
constexpr ARGB kPrjManageTeal = 0xFF06919D;
constexpr int kPrjManageTextNumber = 29;
constexpr int kPrjManageTextName = 30;
constexpr int kPrjManageTextType = 31;
constexpr int kTextBasicInfo = 188;
constexpr int kTextAdvanced = 129;
constexpr int kTextNew = 167;
constexpr int kTextOpen = 168;
constexpr int kPrjManageTextSave = 169;
constexpr int kPrjManageTextDelete = 172;
constexpr int kTextSaveNewFirst = 166;
constexpr int kTextSelectToSave = 276;
constexpr int kPrjManageTextEmptyName = 277;
constexpr int kTextVolumeRange = 278;
constexpr int kTextNoSegment = 158;
constexpr int kTextRowWithoutDye = 487;
constexpr int kTextTargetTwice = 488;
constexpr int kTextSelectToDelete = 209;
constexpr int kTextCannotDelete = 210;
constexpr int kPrjManageTextDeleteQuestion = 208;
constexpr int kTextUnreadableFile = 252;
constexpr int kTextUnreadableTemplate = 518;
constexpr int kTextLibraryNotWritten = 1421;
constexpr int kTextNoProjectsYet = 1680;
// Indexed by project type, 0 to 2. ApplyBaseInfoChange also searches it in reverse to turn a
// caption back into a type, so the order is part of the stored meaning and the three captions must
// differ in each language.
constexpr int kPrjManageTypeTexts[3] = {33, 219, 220};
constexpr int kPrjManageRowHeight = 54;
constexpr int kPrjManageListWidth = 320;
constexpr int kPrjManageListHeight = 882;
// The editor's panels as designed; a taller page gives the list and the editor the rest.
constexpr int kEditorHeight = 834;
constexpr int kBottomMargin = 12;
constexpr int kTabPadding = 10;
constexpr int kOneLine = 100000; // wide enough that no caption breaks
// The protocol copied for the Save check holds at most this many segments.
constexpr int kMaxCheckedSegments = 100;

CString PrjManageRowNumber(int row)
{
    CString text;
    text.Format(u"%d", row + 1);
    return text;
}

// The size depends on the language, 15 for English and 14 otherwise before scaling, which is why
// RefreshLanguage has to set the list's fonts again.
int ListFontSize()
{
    return ScaleMean(CLanguageInfo::GetInstance()->GetBeEnglish() ? 15 : 14);
}

// Used for the band around the tab, while PrjManageEvenDown is used for the tab itself. With both
// even, halving their difference in Layout loses no pixel: a band of 45 becomes 46, a tab of 33
// becomes 32, and the margin is exactly 7.
int PrjManageEvenUp(int value)
{
    return value % 2 != 0 ? value + 1 : value;
}

int PrjManageEvenDown(int value)
{
    return value % 2 != 0 ? value - 1 : value;
}

void StyleCommandButton(CMyButton& button, const CString& image)
{
    // English captions are longer: the icon moves left so that "Delete" fits the button.
    const bool english = CLanguageInfo::GetInstance()->GetBeEnglish() != 0;
    button.SetImage(image, 2, 16, ScaleX(english ? 6 : 16), ScaleX(english ? 4 : 2), FALSE);
    button.rightInset = english ? 0 : ScaleX(10);
    button.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    button.drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

// The four entries of each colour array get the same value, so the tab's colours don't change with
// the state that selects an entry.
void StyleTabButton(CMyButton& tab)
{
    for (int i = 0; i < 4; ++i) {
        tab.fillColours[i] = kPrjManageTeal;
        tab.bottomColours[i] = kPrjManageTeal;
        tab.borderColours[i] = kPrjManageTeal;
        tab.textColours[i] = RGB(255, 255, 255);
    }
    tab.roundedLook = 0;
    tab.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
}

} // namespace

CPrjManageDlg::CPrjManageDlg(CAmploraDlg* mainWindow) : CDialogEx(109, mainWindow), m_pMainWindow(mainWindow)
{
    // FALSE asks for no repaint, as the dialog has no window yet at this point.
    SetBackgroundColor(kPrjManagePageBack, FALSE);
}

// Types 0 to 2 follow the current language. Types 3 and 4 return fixed strings that stay the same
// in every language, and an unknown type gives an empty cell instead of reading past the table.
CString CPrjManageDlg::TypeText(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
        return Text(kPrjManageTypeTexts[type]);
    case 3:
        return u"相对定量";
    case 4:
        return u"等位基因";
    default:
        return CString();
    }
}

BOOL CPrjManageDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // These four members hold design units until here and pixels afterwards. Layout uses them
    // without scaling, so this conversion must run once only and before the first Layout.
    m_nTabBandHeight = PrjManageEvenUp(ScaleY(m_nTabBandHeight));
    m_nTabAreaWidth = PrjManageEvenUp(ScaleX(m_nTabAreaWidth));
    m_nTabHeight = PrjManageEvenDown(ScaleY(m_nTabHeight));
    m_nTabWidth = PrjManageEvenDown(ScaleX(m_nTabWidth));
    SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    CreateControls();
    // Set only after all controls have been created, because it lets OnSize and RefreshLanguage
    // work on them.
    m_bCreated = 1;
    // Must come before Layout, which measures the tab's caption with the font set here.
    StyleButtons();
    SetupList();
    Layout();
    SetTexts();
    ShowBasicInfoPage();
    // The controls are created without WS_VISIBLE and shown last, once they have their places and
    // captions.
    for (CWnd* child :
         std::initializer_list<CWnd*>{&m_newButton, &m_openButton, &m_saveButton, &m_deleteButton,
                                      &m_projectList, &m_editor, &m_basicInfoTab}) {
        child->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

// Rectangles and captions are left empty on purpose: Layout gives the positions and SetTexts the
// words, and both run again later when the size or language changes.
void CPrjManageDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    m_basicInfoTab.Create(u"", style, none, this, kBasicInfoTabId);
    m_advancedTab.Create(u"", style, none, this, kAdvancedTabId);
    m_newButton.Create(u"", style, none, this, kNewId);
    m_openButton.Create(u"", style, none, this, kOpenId);
    m_saveButton.Create(u"", style, none, this, kSaveId);
    m_deleteButton.Create(u"", style, none, this, kDeleteId);
    m_projectList.Create(CMyLstCtrl::kTemplate, this);
    m_editor.Create(CPrjManageBaseInfoDlg::kTemplate, this);
}

void CPrjManageDlg::StyleButtons()
{
    StyleCommandButton(m_newButton, u".\\BkPic\\btnew.png");
    StyleCommandButton(m_openButton, u".\\BkPic\\btopen.png");
    StyleCommandButton(m_saveButton, u".\\BkPic\\btsave.png");
    StyleCommandButton(m_deleteButton, u".\\BkPic\\btdelete.png");
    StyleTabButton(m_basicInfoTab);
    StyleTabButton(m_advancedTab);
}

// Kept apart from SetupList so that a language change can renew the fonts without inserting the
// columns a second time.
void CPrjManageDlg::SetListFonts()
{
    m_projectList.SetTitleFont(g_strUiFontFace, ListFontSize(), 500, 1);
    m_projectList.SetFont(g_strUiFontFace, ListFontSize(), 400, 1);
    m_projectList.SetHeaderFont(g_strUiFontFace, ListFontSize(), 400, 1);
}

// Runs once, after the editor has been created, since filling the list at the end also loads the
// first project into the editor.
void CPrjManageDlg::SetupList()
{
    SetListFonts();
    m_projectList.textColour = kListText;
    m_projectList.m_crHeaderText = kListText;
    m_projectList.m_nHeaderHeight = ScaleY(24);
    m_projectList.m_nRowHeight = ScaleY(kPrjManageRowHeight);
    m_projectList.m_hBar.height = ScaleY(34);
    // Scaled with ScaleY although it is a width, so both scroll bars keep the same thickness when
    // the horizontal and vertical scales differ.
    m_projectList.m_vBar.width = ScaleY(34);
    // The same colour as kPrjManagePageBack, written as ARGB (E6 F4 F5 is 230, 244, 245). Change
    // both together, or the list's frame will stand out from the page.
    m_projectList.m_argbFrameFill = 0xFFE6F4F5;
    m_projectList.m_crRow2 = RGB(241, 241, 241);
    m_projectList.m_bInPlaceEdit = 0;
    // The commands act on the first selected row alone, and deletion removes all selected rows, so
    // both rely on there being at most one.
    m_projectList.SetSingleSelect();
    m_projectList.m_bNotifyClicks = 1;
    for (int col = COL_NUMBER; col <= COL_TYPE; ++col) {
        m_projectList.InsertColumn(col, CString(), FALSE);
    }
    m_projectList.SetColumnWidth(COL_NUMBER, ScaleX(60));
    m_projectList.SetColumnWidth(COL_NAME, ScaleX(155));
    // The last column takes what remains, 320 - 60 - 155 = 105 at scale 1, less two grid lines.
    // Subtracting the scaled widths, not scaling 105, keeps rounding from making the columns wider
    // than the list.
    m_projectList.SetColumnWidth(COL_TYPE, ScaleX(kPrjManageListWidth) - ScaleX(60) - ScaleX(155) -
                                               2 * m_projectList.m_nGridLineWidth);
    FillProjectList();
}

void CPrjManageDlg::SetColumnTitles()
{
    m_projectList.SetColumnTitle(Text(kPrjManageTextNumber), COL_NUMBER, FALSE);
    m_projectList.SetColumnTitle(Text(kPrjManageTextName), COL_NAME, FALSE);
    m_projectList.SetColumnTitle(Text(kPrjManageTextType), COL_TYPE, FALSE);
    m_projectList.Invalidate();
}

void CPrjManageDlg::SetTexts()
{
    m_basicInfoTab.SetWindowText(Text(kTextBasicInfo));
    m_advancedTab.SetWindowText(Text(kTextAdvanced));
    m_newButton.SetWindowText(Text(kTextNew));
    m_openButton.SetWindowText(Text(kTextOpen));
    m_saveButton.SetWindowText(Text(kPrjManageTextSave));
    m_deleteButton.SetWindowText(Text(kPrjManageTextDelete));
    m_projectList.m_strEmptyText = Text(kTextNoProjectsYet);
    SetColumnTitles();
}

// Buttons are styled before Layout because icon position, insets and the width of the tab depend
// on the language. A call before the controls exist does nothing; the later start-up reads the
// current language anyway.
int CPrjManageDlg::RefreshLanguage()
{
    if (!m_bCreated) {
        return 0;
    }
    StyleButtons();
    SetListFonts();
    SetTexts();
    Layout();
    RefreshTypeCells();
    m_editor.RefreshLanguage();
    Invalidate();
    return 0;
}

// ---- the list ------------------------------------------------------------------------------

int CPrjManageDlg::FillProjectList()
{
    m_projectList.DeleteAllRows(FALSE);
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return kNoLibrary;
    }
    for (int i = 0; i < library->GetCount(); ++i) {
        if (const CReagentItem* project = library->GetAt(i)) {
            AddProjectRow(i, project);
        }
    }
    if (library->GetCount() > 0) {
        ShowProject(library->GetAt(0), TRUE);
        if (m_projectList.GetRowCount() > 0) {
            SelectOnly(0);
        }
    } else if (m_editor.GetSafeHwnd() != nullptr && m_editor.GetEditable()) {
        // The handle is tested first in the condition above, so the editor is not asked for its
        // state before its window exists.
        m_editor.SetEditable(FALSE);
    }
    return kDone;
}

// Fills the cells only; the caller must see to it that the library holds the project at the same
// index as the row.
void CPrjManageDlg::AddProjectRow(int row, const CReagentItem* project)
{
    m_projectList.InsertRowEx(row, ScaleY(kPrjManageRowHeight), FALSE);
    m_projectList.SetCellText(PrjManageRowNumber(row), row, COL_NUMBER, FALSE);
    m_projectList.SetCellText(project->GetName(), row, COL_NAME, FALSE);
    m_projectList.SetCellText(TypeText(project->m_nType), row, COL_TYPE, FALSE);
}

// Of the cells, only the type is translated; names and numbers stay as they are. The loop stops at
// the shorter of the list and the library, so a difference in length can't lead it past either
// end.
int CPrjManageDlg::RefreshTypeCells()
{
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return kNoLibrary;
    }
    for (int row = 0; row < m_projectList.GetRowCount() && row < library->GetCount(); ++row) {
        if (const CReagentItem* project = library->GetAt(row)) {
            m_projectList.SetCellText(TypeText(project->m_nType), row, COL_TYPE, FALSE);
        }
    }
    m_projectList.Invalidate();
    return kDone;
}

// Called after a deletion with the deleted index, because rows above it keep their numbers. A
// start at or beyond the row count changes nothing.
void CPrjManageDlg::RenumberRows(int from)
{
    for (int row = std::max(0, from); row < m_projectList.GetRowCount(); ++row) {
        m_projectList.SetCellText(PrjManageRowNumber(row), row, COL_NUMBER, FALSE);
    }
}

// Gives -1 for no selection, which callers must test before using the result as a library index.
int CPrjManageDlg::FirstSelectedRow() const
{
    const std::vector<int> selected = m_projectList.GetSelectedRows();
    return selected.empty() ? -1 : selected.front();
}

void CPrjManageDlg::SelectOnly(int row)
{
    m_projectList.SetSelectedRows({row});
    m_projectList.Invalidate();
}

// A null project leaves the editor as it was. The editable state is switched only when it differs
// from the present one.
void CPrjManageDlg::ShowProject(CReagentItem* project, BOOL applyEditable)
{
    if (project == nullptr) {
        return;
    }
    m_editor.LoadFromItem(project);
    if (applyEditable) {
        // Reduced to TRUE or FALSE because the next line compares integers: a nonzero value such
        // as 2 would otherwise count as different from TRUE.
        const BOOL editable = project->GetBeEditable() != 0 ? TRUE : FALSE;
        if (editable != m_editor.GetEditable()) {
            m_editor.SetEditable(editable);
        }
    }
}

// Loads a newly constructed item so that the values of the last deleted project don't remain on
// screen.
void CPrjManageDlg::ShowEmptyReadOnlyEditor()
{
    CReagentItem empty;
    m_editor.LoadFromItem(&empty);
    if (m_editor.GetEditable()) {
        m_editor.SetEditable(FALSE);
    }
}

LRESULT CPrjManageDlg::OnProjectRowSelected()
{
    const int row = FirstSelectedRow();
    if (row < 0) {
        return kNothingSelected;
    }
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return kNoLibrary;
    }
    ShowProject(library->GetAt(row), TRUE);
    return kDone;
}

// Puts a name or type edited in the editor into both the list and the library item at once. This
// changes memory only; the library file is written by OnSaveProject. Without a selected project
// the change is dropped.
void CPrjManageDlg::ApplyBaseInfoChange(int tag, CString text)
{
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    const int row = FirstSelectedRow();
    CReagentItem* project = library != nullptr && row >= 0 ? library->GetAt(row) : nullptr;
    if (project == nullptr) {
        return;
    }
    if (tag == CPrjBaseInfoDlg::kNameTag) {
        m_projectList.SetCellText(text, row, COL_NAME, TRUE);
        project->SetName(text);
    } else if (tag == CPrjBaseInfoDlg::kTypeTag) {
        m_projectList.SetCellText(text, row, COL_TYPE, TRUE);
        // Type 0 is the fallback when the text matches none of the three captions. The comparison
        // uses captions in the current language, so the text passed in must be in that language
        // too.
        project->m_nType = 0;
        for (int type = 0; type < 3; ++type) {
            if (text == Text(kPrjManageTypeTexts[type])) {
                project->m_nType = type;
            }
        }
    }
}

// The message's parameters are not used: the editor is asked for the channel and name that
// changed. Each reason for doing nothing has its own return code.
LRESULT CPrjManageDlg::OnDyeNameChanged()
{
    if (m_projectList.GetRowCount() == 0) {
        return kDyeNoRows;
    }
    const int row = FirstSelectedRow();
    if (row < 0) {
        return kDyeNoSelection;
    }
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return kDyeNoLibrary;
    }
    CReagentItem* project = library->GetAt(row);
    if (project == nullptr) {
        return kDyeNoProject;
    }
    project->DyeNameChanged(m_editor.GetChangedDyeChannel(), m_editor.GetChangedDyeName());
    return kDone;
}

// ---- commands ------------------------------------------------------------------------------

void CPrjManageDlg::AppendProject(CReagentItemManager& library, CReagentItem* project)
{
    // Read before the row is inserted, so it is the index of the new last row: with 3 projects the
    // new one becomes row 3, numbered 4, and goes to library index 3 below.
    const int row = m_projectList.GetRowCount();
    AddProjectRow(row, project);
    SelectOnly(row);
    ShowProject(project, TRUE);
    // From here the project is reached through the library, and row and index agree again. Until
    // this call the caller still holds the only responsibility for it, as the failure path of
    // OnOpenProject shows.
    library.SetAtGrow(library.GetCount(), project);
}

void CPrjManageDlg::OnNewProject()
{
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return;
    }
    // Projects are appended at the end, so the last entry is the one asked: with 4 projects that
    // is index 3. The count is tested first because an empty library would give index -1.
    if (library->GetCount() > 0 && library->GetBeNewPrj(library->GetCount() - 1)) {
        ShowWarning(Text(kTextSaveNewFirst));
        return;
    }
    CInstrumentPCR* instruments = CInstrumentPCR::GetInstance();
    CInstancePCR* instrument = instruments->GetAvailableInstance();
    if (instrument == nullptr) {
        // With no instrument available a demo one is created and the search repeated, so a project
        // can be started without hardware. The repeated search may still find nothing, hence the
        // second null test.
        instruments->CreateInstanceDemo(CPublicInfo::GetInstance()->GetUserNameW());
        instrument = instruments->GetAvailableInstance();
    }
    // Without any instrument the new project would have no channels to start from.
    if (instrument == nullptr) {
        return;
    }
    CReagentItem* project = library->NewOneItem();
    if (project == nullptr) {
        return;
    }
    std::vector<tagScanChannelInfo> channels;
    instrument->GetScanChannelInfo(channels);
    project->InitReagentItem(theApp.m_dyeList, channels);
    AppendProject(*library, project);
}

// Fills the caller's project from either kind of file and reports failure to the user itself, so
// the caller has no message to show. It doesn't take ownership: on false the caller must dispose
// of the project.
bool CPrjManageDlg::ReadProjectFrom(const CString& path, const CString& extension, CReagentItem& project)
{
    if (extension == kProjectExtension) {
        // Success is nonzero here, but zero for CExperimentData::OpenFile below; the two tests are
        // opposite on purpose.
        if (project.OpenFile(path) != 0) {
            return true;
        }
        ShowWarning(Text(kTextUnreadableFile));
        return false;
    }
    auto* document = new CExperimentData;
    const bool read = document->OpenFile(path, 0) == 0;
    if (read) {
        project.CopyFrom(document->m_pReagentItem);
    }
    // Must follow CopyFrom, which reads the item belonging to this document. It runs on success
    // and failure alike, so a template that can't be read doesn't leave its document behind.
    CExperimentData::DeleteExperimentData(document);
    if (!read) {
        ShowWarning(Text(kTextUnreadableTemplate));
    }
    return read;
}

void CPrjManageDlg::OnOpenProject()
{
    CString filter;
    // The filter is a list of description and pattern pairs separated by bars and closed by two
    // bars, so each extension appears twice: once for the reader, once for the match.
    filter.Format(u"QPCR Project File(*.%s)|*.%s|QPCR Template File(*.%s)|*.%s||", kProjectExtension,
                  kProjectExtension, kTemplateExtension, kTemplateExtension);
    CString defaultExtension;
    defaultExtension.Format(u".%s", kProjectExtension);
    CFileDialog dialog(TRUE, defaultExtension, nullptr, OFN_HIDEREADONLY, filter, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    const CString extension = dialog.GetFileExt();
    if (library == nullptr) {
        return;
    }
    // Only our two kinds can be read; any other file chosen is refused aloud.
    if (extension != kProjectExtension && extension != kTemplateExtension) {
        ShowWarning(Text(kTextUnreadableFile));
        return;
    }
    CReagentItem* project = library->NewOneItem();
    if (project == nullptr) {
        return;
    }
    if (!ReadProjectFrom(dialog.GetPathName(), extension, *project)) {
        // Not in the library yet: nobody else would free it.
        delete project;
        return;
    }
    AppendProject(*library, project);
}

// Tests the editor's fields, not the stored item, and stops at the first problem after telling the
// user. The order matters: the later checks use the selection and library that the first two have
// established.
bool CPrjManageDlg::CheckBeforeSave()
{
    if (FirstSelectedRow() < 0) {
        ShowTip(Text(kTextSelectToSave));
        return false;
    }
    if (CReagentItemManager::GetInstance() == nullptr) {
        return false;
    }
    if (m_editor.GetBaseInfo().m_edName.GetText().IsEmpty()) {
        ShowTip(Text(kPrjManageTextEmptyName));
        return false;
    }
    int volume = 0;
    if (ReadIntegerField(m_editor.GetBaseInfo().m_edVolume.GetText(), IntegerRange(kMinVolume, kMaxVolume),
                         volume) != kFieldNumber) {
        CString message;
        // The translated text serves as the format string, so in each language it must take two
        // integers, the minimum first.
        message.Format(Text(kTextVolumeRange), kMinVolume, kMaxVolume);
        ShowTip(message);
        return false;
    }
    CLinkList<CSegItemInfo> protocol;
    m_editor.GetProtocolView().GetSegments(&protocol);
    // Both an empty protocol and one that is too long get the same message: 1 to 100 segments
    // pass, 0 and 101 are refused.
    if (protocol.GetCount() == 0 || protocol.GetCount() > kMaxCheckedSegments) {
        ShowTip(Text(kTextNoSegment));
        return false;
    }
    // An empty result means that no number was refused; otherwise the text returned is put in
    // front of the message.
    const CString refused =
        m_editor.FirstRefusedNumber(CReagentItemManager::GetInstance()->GetAt(FirstSelectedRow()));
    if (!refused.IsEmpty()) {
        ShowWarning(refused + u" " + Text(1466));
        return false;
    }
    const int targets = m_editor.CheckTargets();
    if (targets != CPrjManageBaseInfoDlg::kTargetsOk) {
        ShowTip(
            Text(targets == CPrjManageBaseInfoDlg::kRowWithoutDye ? kTextRowWithoutDye : kTextTargetTwice));
        return false;
    }
    return true;
}

void CPrjManageDlg::OnSaveProject()
{
    if (m_projectList.GetRowCount() == 0 || CLanguageInfo::GetInstance() == nullptr) {
        return;
    }
    if (!CheckBeforeSave()) {
        return;
    }
    // Used without a null test, as CheckBeforeSave has just confirmed both the library and the
    // selection.
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    const int row = FirstSelectedRow();
    CReagentItem* project = library->GetAt(row);
    if (project == nullptr) {
        return;
    }
    // The item is changed before the file is written. If the write fails, the item and the list
    // keep the new values in memory, and the user can try to save again.
    m_editor.SaveToItem(project);
    m_projectList.SetCellText(project->GetName(), row, COL_NAME, FALSE);
    m_projectList.SetCellText(TypeText(project->m_nType), row, COL_TYPE, FALSE);
    m_projectList.Invalidate();
    // Read before OutputItems, so the pages are told how the project stood before this save.
    const BOOL wasNew = library->GetBeNewPrj(row) != 0 ? TRUE : FALSE;
    // The experiment pages list what the library file holds: they hear of the project only once
    // it is written, so a failed write leaves no chooser row for an unsaved project.
    if (library->OutputItems(CString(), nullptr) == 0) {
        ShowWarning(Text(kTextLibraryNotWritten));
        return;
    }
    if (m_pMainWindow != nullptr && m_pMainWindow->GetSafeHwnd() != nullptr) {
        m_pMainWindow->GetWorkDlg().UpdateProjectRowInPages(row, wasNew);
    }
}

void CPrjManageDlg::OnDeleteProject()
{
    if (m_projectList.GetRowCount() == 0) {
        return;
    }
    const int index = FirstSelectedRow();
    if (index < 0) {
        ShowTip(Text(kTextSelectToDelete));
        return;
    }
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    if (library == nullptr) {
        return;
    }
    if (library->CanDelete(index) == 0) {
        ShowTip(Text(kTextCannotDelete));
        return;
    }
    if (ShowQuery(Text(kPrjManageTextDeleteQuestion)) != IDYES) {
        return;
    }
    // Must be read before DeleteItem, after which the same index belongs to the next project or to
    // none.
    const bool wasNew = library->GetBeNewPrj(index) != 0;
    // A failed write doesn't stop the deletion on screen: the row is still removed, and the
    // warning comes at the end when list, editor and pages have been updated.
    const bool written = library->DeleteItem(index) != CReagentItemManager::RIM_WRITE_FAILED;
    m_projectList.DeleteRows(m_projectList.GetSelectedRows(), TRUE);
    const int rows = m_projectList.GetRowCount();
    if (rows > 0) {
        // The project that moved up into the gap is shown, or the new last one. Deleting index 2
        // of 5 shows 2 and renumbers rows 2 and 3; deleting index 4 of 5 shows 3 and renumbers
        // none.
        const int shown = index < rows ? index : rows - 1;
        SelectOnly(shown);
        ShowProject(library->GetAt(shown), TRUE);
        RenumberRows(index);
    } else {
        ShowEmptyReadOnlyEditor();
    }
    m_projectList.Invalidate();
    // A new project has not been announced to the pages, since that happens only after a
    // successful save. Removing a row for it would hit another project's row.
    if (!wasNew && m_pMainWindow != nullptr && m_pMainWindow->GetSafeHwnd() != nullptr) {
        m_pMainWindow->GetWorkDlg().RemoveProjectRowFromPages(index);
    }
    if (!written) {
        ShowWarning(Text(kTextLibraryNotWritten));
    }
}

BOOL CPrjManageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kNewId:
        OnNewProject();
        return TRUE;
    case kOpenId:
        OnOpenProject();
        return TRUE;
    case kSaveId:
        OnSaveProject();
        return TRUE;
    case kDeleteId:
        OnDeleteProject();
        return TRUE;
    case kBasicInfoTabId:
    case kAdvancedTabId:
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

// Takes the two messages that the child windows send to this page; the handlers' codes go back to
// the sender as the result.
LRESULT CPrjManageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMyLstCtrl::kRowClicked:
        return OnProjectRowSelected();
    case CPrjManageBaseInfoDlg::WM_DYE_NAME_CHANGED:
        return OnDyeNameChanged();
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

// ---- layout and painting -------------------------------------------------------------------

void CPrjManageDlg::ShowBasicInfoPage()
{
    // The old page is hidden and its tab enabled before the new ones are set. In the opposite
    // order, choosing the tab that is already current would leave its page hidden and its button
    // enabled. On the first call both pointers are null and these steps are skipped.
    if (m_pCurTabPage != nullptr) {
        m_pCurTabPage->ShowWindow(SW_HIDE);
    }
    if (auto* previous = dynamic_cast<CMyButton*>(m_pCurTabButton)) {
        previous->EnableButton(TRUE);
    }
    // The disabled state is the chosen tab's look.
    m_basicInfoTab.EnableButton(FALSE);
    m_editor.ShowWindow(SW_SHOW);
    m_pCurTabButton = &m_basicInfoTab;
    m_pCurTabPage = &m_editor;
}

// Can be called again at any time once the controls exist, as it computes every position afresh.
// m_nBandHeight is still in design units and is scaled here, unlike the four tab measures.
void CPrjManageDlg::Layout()
{
    CWnd* buttons[4] = {&m_newButton, &m_openButton, &m_saveButton, &m_deleteButton};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->MoveWindow(ScaleX(18 + 100 * i), ScaleY(7), ScaleX(72), ScaleY(24));
    }
    CRect client;
    GetClientRect(&client);
    const int listTop = ScaleY(m_nBandHeight + 12);
    const int tabBandTop = ScaleY(52);
    // The editor starts under the tab band, so the tab shows; list and editor end together.
    const int editorTop = tabBandTop + m_nTabBandHeight;
    // The largest of three values: the list's designed end, the editor's designed end, and the
    // window's height less the margin. A tall window stretches both panels; in a small one they
    // keep their designed height and run past the lower edge.
    const int bottom = std::max({listTop + ScaleY(kPrjManageListHeight), editorTop + ScaleY(kEditorHeight),
                                 client.Height() - ScaleY(kBottomMargin)});
    m_projectList.MoveWindow(ScaleX(16), listTop, ScaleX(kPrjManageListWidth), bottom - listTop);
    // Centres a group of two tab widths in the tab area: with an area of 400 and tabs of 100 the
    // offset is 100, to which the editor's left edge is added.
    const int tabX = (m_nTabAreaWidth - 2 * m_nTabWidth) / 2 + ScaleX(352);
    const int tabY = tabBandTop + (m_nTabBandHeight - m_nTabHeight) / 2;
    // The tab grows with a caption longer than it is wide (English on a small screen).
    const int caption =
        static_cast<int>(MeasureWrappedText(m_basicInfoTab.font, Text(kTextBasicInfo), kOneLine).cx);
    // With a tab width of 120 and padding of 10 on each side, a caption of 90 needs 110 and keeps
    // 120, while one of 130 widens the tab to 150.
    m_basicInfoTab.MoveWindow(tabX, tabY, std::max(m_nTabWidth, caption + 2 * ScaleX(kTabPadding)),
                              m_nTabHeight);
    m_editor.MoveWindow(ScaleX(352), editorTop, ScaleX(1560), bottom - editorTop);
}

void CPrjManageDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Windows can send a size message while the dialog is being created, before there are controls
    // to move.
    if (m_bCreated) {
        Layout();
    }
}

// Draws into a canvas and copies the finished picture in one step, which avoids flicker. TRUE
// tells Windows that the background is done, so the default erase doesn't paint over it.
BOOL CPrjManageDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kPrjManagePageBack);
    // The white band of the commands; the list and the editor paint their own panels.
    dc.FillSolidRect(0, 0, client.Width(), ScaleY(40), RGB(255, 255, 255));
    canvas.CopyTo(pDC);
    return TRUE;
}
