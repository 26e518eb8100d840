/*
 * Lets the user pick an assay from the template catalogue and makes it the basis of the current
 * experiment. The list shows the catalogue in order plus a closing "NONE" row; a click reaches
 * WindowProc and runs ChooseAssay, which copies the file into the document, refreshes the owner's
 * pages and moves the assay to the front. The catalogue belongs to the application and is shared
 * with other pages, so changes to it go on to the container window. The document comes through
 * SetExperimentData and may be null. Buttons arrive in OnCommand, while comments and report
 * template are stored as they change.
 */
#include "simple/CAssaySelDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CExperimentInfo.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/FileSystem.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "simple/CLoadSamDlg.h"
#include "simple/CVexaCutOffDlg.h"
#include "simple/CVexaPageHost.h"
#include "simple/CVexaWorkDlg.h"
#include "simple/VexaPageLook.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kTextCheckColumn = 28;
constexpr int kTextNumberColumn = 29;
constexpr int kTextAssayColumn = 296;
constexpr int kTextImportQuestion = 298;
constexpr int kTextSelectFirst = 380;
constexpr int kTextDeleteQuestion = 381;
constexpr int kTextAssayUnreadable = 518;
constexpr int kTextExportNotSaved = 1370;
constexpr int kTextCutOffsNotSaved = 1422;
constexpr int kTextReportTemplate = 500;
constexpr int kTextComments = 20;
constexpr int kTextFileNotSaved = 530;
constexpr int kTextRunKept = 1431;
constexpr int kSamplePage = 2;
constexpr int kNoAnalysisChannel = 5;
constexpr COLORREF kTextColour = 0x654539;
// Without WS_VISIBLE the children stay unseen until OnInitDialog has placed and labelled them.
constexpr DWORD kHiddenChild = WS_CHILD | WS_CLIPSIBLINGS;
constexpr int kComboTag = 1;
constexpr int kCommentsTag = 0;

struct tagButtonPlace
{
    UINT id;
    int text;
    int column; // 0 left, 1 right
    int top;
};
// The position in this table is also the index into m_buttons, used when creating, labelling and
// placing them. Tops are 80 design pixels apart, which leaves 20 between buttons 60 high.
constexpr tagButtonPlace kButtons[CAssaySelDlg::kButtonCount] = {
    {CAssaySelDlg::IDC_OPEN_DATA, 383, 0, 16},     {CAssaySelDlg::IDC_OPEN_TEMPLATE, 395, 0, 96},
    {CAssaySelDlg::IDC_DELETE_ASSAY, 384, 1, 96},  {CAssaySelDlg::IDC_EXPORT_SAMPLE_IDS, 385, 0, 176},
    {CAssaySelDlg::IDC_EXPORT_REPORT, 392, 1, 16}, {CAssaySelDlg::IDC_CUT_OFFS, 485, 1, 176},
};

const tagTemplateFile* CatalogueEntry(int index)
{
    // Callers with an index that may be out of date test the result for null; FillAssayList passes
    // only positions below the count.
    return theApp.m_templateCatalogue.GetAt(index);
}

CReportTemplateData* ReportTemplates()
{
    return CPublicInfo::GetInstance()->GetReportTemplateData();
}

// Frames in the light grey, teal while hovered or focused.
template <class Field> void StyleField(Field& field)
{
    const ARGB borders[4] = {0xFFD8D8D8, 0xFF06919D, 0xFF06919D, 0xFFD8D8D8};
    std::copy(std::begin(borders), std::end(borders), field.borderColours);
    for (ARGB& back : field.backColours) {
        // Forces full opacity and keeps the colour: 0x00F1F4F9 becomes 0xFFF1F4F9.
        back |= 0xFF000000;
    }
    std::fill(std::begin(field.textColours), std::end(field.textColours), kTextColour);
}
} // namespace

CAssaySelDlg::CAssaySelDlg(CVexaPageHost* owner) : CDialogEx(129), m_pOwner(owner) {}

BOOL CAssaySelDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreateControls();
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(26), 400, 1);
    textColour = kTextColour;
    StyleControls();
    FillReportTemplateCombo();
    // The columns must exist before FillAssayList writes into cells 1 and 2.
    SetUpList();
    FillAssayList();
    // Opens the gate in OnSize: a size message that arrives earlier would lay out children that do
    // not exist yet.
    m_bCreated = 1;
    Layout();
    UpdateTexts();
    for (CMyButton& button : m_buttons) {
        button.ShowWindow(SW_SHOW);
    }
    m_comments.ShowWindow(SW_SHOW);
    m_reportTemplate.ShowWindow(SW_SHOW);
    m_list.ShowWindow(SW_SHOW);
    return TRUE;
}

void CAssaySelDlg::CreateControls()
{
    // The real rectangles come from Layout, which needs the window's size.
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < kButtonCount; ++i) {
        m_buttons[i].Create(u"", kHiddenChild, none, this, kButtons[i].id);
    }
    const int fontSize = ScaleMean(26);
    m_comments.SetFont(g_strUiFontFace, fontSize, 400, 1);
    // The tag comes back as wParam in the edit notifications and is how WindowProc tells the two
    // fields apart.
    m_comments.controlTag = kCommentsTag;
    m_comments.editNotify = 1;
    m_comments.Create(nullptr, nullptr, kHiddenChild, none, this, IDC_COMMENTS);
    m_reportTemplate.SetFont(g_strUiFontFace, fontSize, 400, 1);
    m_reportTemplate.list.SetFont(g_strUiFontFace, fontSize, 400, 1);
    m_reportTemplate.controlTag = kComboTag;
    m_reportTemplate.setNotify = 1;
    m_reportTemplate.Create(nullptr, nullptr, kHiddenChild, none, this, IDC_REPORT_TEMPLATE);
    m_reportTemplate.SetReadOnly(1);
    m_list.Create(CMyLstCtrl::kTemplate, this);
}

void CAssaySelDlg::StyleControls()
{
    const ARGB fills[4] = {0xFFFFFFFF, 0xFFF1F4F9, 0xFFD8D8D8, 0xFFF1F1F1};
    const COLORREF texts[4] = {kTextColour, kTextColour, kTextColour, 0x979797};
    for (CMyButton& button : m_buttons) {
        StyleVexaButton(button, fills, 0xFFD8D8D8, texts, 26);
        // A caption wider than its button ("Export sample ID template" at 1280 x 1024) takes two
        // lines instead of losing its ends.
        button.wrapText = 1;
    }
    StyleField(m_comments);
    StyleField(m_reportTemplate);
}

void CAssaySelDlg::SetUpList()
{
    const int english = theApp.IsEnglish() ? 1 : 0;
    m_list.SetHeaderFont(g_strUiFontFace, ScaleMean(26 + english), 500, 1);
    m_list.SetFont(g_strUiFontFace, ScaleMean(26 + english), 400, 1);
    m_list.textColour = kTextColour;
    m_list.m_crHeaderText = kTextColour;
    m_list.m_bInPlaceEdit = 0;
    m_list.m_bNotifyClicks = 1;
    // The assay column takes what two 140-pixel columns and both borders leave of the list's 960:
    // 678 at scale 1 with a border of 1. The 960 must match the width set in Layout.
    const int rest = ScaleX(960) - 2 * m_list.m_nBorderWidth - 2 * ScaleX(140);
    const int widths[3] = {ScaleX(140), ScaleX(140), rest};
    const int titles[3] = {kTextCheckColumn, kTextNumberColumn, kTextAssayColumn};
    for (int col = 0; col < 3; ++col) {
        m_list.InsertColumn(col, Text(titles[col]), FALSE);
        m_list.SetColumnWidth(col, widths[col]);
    }
    m_list.GetColumn(0)->bCheckColumn = 1;
    m_list.SetSingleSelect();
}

void CAssaySelDlg::UpdateTexts()
{
    for (int i = 0; i < kButtonCount; ++i) {
        m_buttons[i].SetWindowText(Text(kButtons[i].text));
    }
    const int titles[3] = {kTextCheckColumn, kTextNumberColumn, kTextAssayColumn};
    for (int col = 0; col < 3; ++col) {
        m_list.SetColumnTitle(Text(titles[col]), col, TRUE);
    }
}

int CAssaySelDlg::ButtonWidth() const
{
    // English captions get the wider button; Layout derives the second column and the fields'
    // right edge from this width.
    return ScaleX(theApp.IsEnglish() ? 320 : 240);
}

void CAssaySelDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(ScaleX(16), ScaleY(16), ScaleX(960), client.Height() - ScaleY(32));
    const int width = ButtonWidth();
    // At scale 1 the columns start at 1076 and 1356 with buttons 240 wide, or at 1076 and 1436
    // with buttons 320 wide.
    const int columns[2] = {ScaleX(1076), ScaleX(1076) + width + ScaleX(40)};
    for (int i = 0; i < kButtonCount; ++i) {
        const CPoint topLeft(columns[kButtons[i].column], ScaleY(kButtons[i].top));
        PlaceVexaButton(m_buttons[i], CRect(topLeft, CSize(width, ScaleY(60))));
    }
    // The fields start where the design puts them, or later when a label is wider than the room
    // left of them; their right edges stay under the buttons'.
    const int labelRight = ScaleX(1076) + std::max(KitTextWidth(font, Text(kTextReportTemplate)),
                                                   KitTextWidth(font, Text(kTextComments)));
    // With 240-wide buttons at scale 1 the field starts at 1206 and is 390 wide. A label 200 wide
    // ends at 1276, so the field moves to 1292 and shrinks to 304.
    const int fieldLeft = std::max<int>(columns[1] - ScaleX(150), labelRight + ScaleX(16));
    const int fieldWidth = columns[1] + width - fieldLeft;
    m_reportTemplate.MoveWindow(fieldLeft, ScaleY(276), fieldWidth, ScaleY(60));
    m_comments.MoveWindow(fieldLeft, ScaleY(356), fieldWidth, ScaleY(60));
    // Comes after the moves because the regions are cut around the list's new position.
    SplitAroundChildren(m_paintRegions, *this, {&m_list});
}

void CAssaySelDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        Layout();
    }
}

BOOL CAssaySelDlg::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, so Windows does not fill it before OnPaint draws and
    // causes no flicker.
    return TRUE;
}

void CAssaySelDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    DrawVexaPageFrame(dc, client);
    // The tops 276 and 356 and the height of 60 repeat those of the fields in Layout; change both
    // together or labels and fields drift apart.
    const CRect labels[2] = {CRect(ScaleX(1076), ScaleY(276), ScaleX(1436), ScaleY(336)),
                             CRect(ScaleX(1076), ScaleY(356), ScaleX(1436), ScaleY(416))};
    DrawKitText(dc, Text(kTextReportTemplate), labels[0], font, textColour, kTextLeftLine);
    DrawKitText(dc, Text(kTextComments), labels[1], font, textColour, kTextLeftLine);
    canvas.CopyTo(&paintDC);
}

CMyButton& CAssaySelDlg::GetButton(UINT id)
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtons[i].id == id) {
            return m_buttons[i];
        }
    }
    // An unknown id yields the first button, since a reference cannot be empty.
    return m_buttons[0];
}

// Returns 1 when the mode is already set, otherwise 0. Mode 3 unlocks the list, the buttons and
// the comments, and mode 2 locks them. Any other mode is only stored and leaves the controls as
// they were.
int CAssaySelDlg::SetEditMode(int newMode)
{
    if (newMode == mode) {
        return 1;
    }
    mode = newMode;
    if (newMode != 2 && newMode != 3) {
        return 0;
    }
    const BOOL editable = newMode == 3;
    m_list.m_bMouseInput = editable;
    m_list.Invalidate();
    for (CMyButton& button : m_buttons) {
        button.EnableButton(editable);
    }
    m_comments.SetEnable(editable != 0);
    return 0;
}

void CAssaySelDlg::SetExperimentData(CExperimentData* document)
{
    // Only the pointer is kept, so the document must outlive its use here. Null is allowed: the
    // comments field then keeps its text, and the methods that need a document do nothing or
    // return early.
    m_pExpData = document;
    ShowComments();
}

void CAssaySelDlg::ShowComments()
{
    if (m_pExpData != nullptr) {
        m_comments.SetText(m_pExpData->GetExpInfo()->GetComments(), TRUE, TRUE);
    }
}

void CAssaySelDlg::FillAssayList()
{
    m_list.DeleteAllRows(FALSE);
    const int count = theApp.m_templateCatalogue.GetCount();
    // One pass more than the catalogue has entries adds the "NONE" row, so three templates give
    // rows 0 to 3, the last numbered 4. Other methods recognise that row by its being the last.
    for (int row = 0; row <= count; ++row) {
        m_list.InsertRowEx(row, ScaleY(70), FALSE);
        CString number;
        number.Format(u"%d", row + 1);
        m_list.SetCellText(number, row, 1, FALSE);
        m_list.SetCellText(row < count ? CatalogueEntry(row)->strTitle : CString(u"NONE"), row, 2, FALSE);
    }
    m_list.Invalidate();
}

void CAssaySelDlg::SetRowCheck(int row)
{
    // Goes through all rows so that the earlier mark is cleared; the check column then shows one
    // choice at most.
    for (int other = 0; other < m_list.GetRowCount(); ++other) {
        m_list.SetCellCheck(other, 0, other == row ? 1 : 0, FALSE);
    }
    m_list.Invalidate();
}

void CAssaySelDlg::SelectTemplateRow()
{
    if (m_pExpData == nullptr) {
        return;
    }
    // The document remembers its assay by title, not by position, because positions change when an
    // assay moves to the front. Without a match the selection and the marks stay as they are.
    const CString name = m_pExpData->GetTempateName();
    for (int row = 0; row < m_list.GetRowCount(); ++row) {
        if (m_list.GetCellText(row, 2) == name) {
            m_list.SetSelectedRows({row});
            SetRowCheck(row);
            return;
        }
    }
}

void CAssaySelDlg::SelectRow(int index)
{
    m_list.SetSelectedRows({index});
    if (index >= 0) {
        SetRowCheck(index);
    }
}

void CAssaySelDlg::InsertRow(int index)
{
    // The title is read from the catalogue, so the new entry must already stand there at this
    // index when the row is inserted.
    const tagTemplateFile* entry = CatalogueEntry(index);
    if (entry == nullptr || m_list.InsertRowEx(index, ScaleY(108), FALSE) != CMyLstCtrl::kDone) {
        return;
    }
    m_list.SetCellText(entry->strTitle, index, 2, FALSE);
    m_list.SetRowNumbers(index, 1);
}

void CAssaySelDlg::RemoveRow(int index)
{
    if (index < 0 || index >= m_list.GetRowCount()) {
        return;
    }
    m_list.DeleteRow(index, FALSE);
    m_list.CalcLayout();
    // The rows behind the deleted one have moved up by one, so numbering is redone from this index
    // on.
    m_list.SetRowNumbers(index, 1);
}

void CAssaySelDlg::FillReportTemplateCombo()
{
    CReportTemplateData* templates = ReportTemplates();
    m_reportTemplate.SetText(CString(), FALSE, TRUE);
    m_reportTemplate.ResetContent();
    templates->m_bModified = 0;
    for (int i = 0; i < templates->GetTemplateCount(); ++i) {
        m_reportTemplate.list.AddString(templates->GetStringBy(0, i), FALSE);
    }
    // A negative value means that no template is chosen, and the field stays empty as cleared
    // above.
    if (templates->m_nCurSel >= 0) {
        m_reportTemplate.SetCurSel(templates->m_nCurSel, TRUE, TRUE);
    }
}

// Runs on a row click. The checks go from missing page, document or row to a document with run
// data, and each returns its own code before anything is changed. Only CHOOSE_DONE counts as
// success for WindowProc.
int CAssaySelDlg::ChooseAssay()
{
    if (m_pOwner == nullptr || m_pOwner->GetPageWindow() == nullptr ||
        m_pOwner->GetPageWindow()->GetSafeHwnd() == nullptr) {
        return CHOOSE_NO_PAGE;
    }
    if (m_pExpData == nullptr) {
        return CHOOSE_NO_DOCUMENT;
    }
    const std::vector<int> selected = m_list.GetSelectedRows();
    if (selected.empty()) {
        return CHOOSE_NO_ROW;
    }
    // What a run measured stays as it was: an assay's plate and protocol would replace the run's
    // sample IDs and protocol under its data.
    if (m_pExpData->HasRunData()) {
        // The click has already moved the highlight, so it is put back on the assay the run was
        // made from.
        SelectTemplateRow();
        ShowTip(Text(kTextRunKept));
        return CHOOSE_RUN_KEPT;
    }
    const int row = selected.front();
    // The last row is "NONE": it has no file behind it and must be handled before the catalogue
    // look-up, which would report it as not found.
    if (row == m_list.GetRowCount() - 1) {
        m_pOwner->ClearSamplePage();
        return CHOOSE_DONE;
    }
    const int index = CatalogueIndexOfRow(row);
    const tagTemplateFile* entry = CatalogueEntry(index);
    // The row's title is no longer in the catalogue, so the list is out of date and is rebuilt
    // from it.
    if (entry == nullptr) {
        FillAssayList();
        SelectTemplateRow();
        return CHOOSE_ROW_BEYOND;
    }
    // A click that changes nothing must say why, or the list looks broken.
    if (!PathFileExists(entry->strPath)) {
        ShowWarning(Text(kTextAssayUnreadable));
        return CHOOSE_FILE_MISSING;
    }
    // The file is read into a separate document first, so one that cannot be opened leaves the
    // current experiment untouched.
    CExperimentData assay;
    if (assay.OpenFile(entry->strPath, 1) != CExperimentData::FILE_OK) {
        ShowWarning(Text(kTextAssayUnreadable));
        return CHOOSE_FILE_UNREADABLE;
    }
    CopyAssayInto(*m_pExpData, assay, entry->strTitle);
    // Shows the new assay on the pages before the question is asked. The answer decides only
    // whether samples are loaded; the assay stays either way.
    m_pOwner->RefreshPages();
    if (ShowQuery(Text(kTextImportQuestion)) == IDYES) {
        m_pOwner->GetSamplePage().LoadSamples();
    }
    // From here on entry must not be used, since the catalogue is reordered. The second refresh
    // lets the pages show loaded samples as well.
    MoveAssayToFront(index);
    m_pOwner->RefreshPages();
    m_pOwner->ShowSubPage(kSamplePage);
    return CHOOSE_DONE;
}

void CAssaySelDlg::CopyAssayInto(CExperimentData& document, const CExperimentData& assay,
                                 const CString& title)
{
    document.SetTubeInfo(assay.GetAllTubeInfoPtr());
    document.SetSegment(assay.GetSegment());
    document.SetBeTemplateFile(1);
    document.GetExpInfo()->CopyExperiment(assay.GetExpInfo());
    document.GetAnalysisPara()->CopyFrom(assay.GetAnalysisPara());
    // This is the catalogue title, which SelectTemplateRow and TakeCutOffs later compare to find
    // the assay again.
    document.SetTemplateNane(title);
    document.SetTubeChannelSelectState(kNoAnalysisChannel, 0);
    document.PasteReagentItemInfo(&assay);
    // Tested after the copy, because it is the assay's own parameters that may hold no
    // amplification entry; they are then made from the tube targets already set above.
    if (document.GetAnalysisPara()->GetAmplifyParaCount() == 0) {
        document.CreateAmplifyParaFromTubeTargets();
    }
}

// Index 0 is already in front and a negative one is no entry, so both return without saving. With
// A, B, C and index 2 the order becomes C, A, B.
void CAssaySelDlg::MoveAssayToFront(int index)
{
    if (index <= 0) {
        return;
    }
    const tagTemplateFile* entry = CatalogueEntry(index);
    if (entry == nullptr) {
        return;
    }
    // A copy, not a reference: RemoveAt takes the entry out of the catalogue before AddHead needs
    // it.
    const tagTemplateFile moved = *entry;
    theApp.m_templateCatalogue.RemoveAt(index);
    theApp.m_templateCatalogue.AddHead(moved);
    FillAssayList();
    theApp.SaveTemplateOrder();
    // Every other page lists the catalogue by position too.
    if (CVexaWorkDlg* container = Container()) {
        container->RefillAssayLists();
    }
}

int CAssaySelDlg::CatalogueIndexOfRow(int row) const
{
    // The closing "NONE" row is refused by position, so it never reaches the title search. An
    // empty list gives -1 for every row too.
    if (row < 0 || row >= m_list.GetRowCount() - 1) {
        return -1;
    }
    int index = -1;
    // Looks up by title and not by row number, so a list that lags behind the catalogue cannot
    // lead to a neighbouring entry.
    return theApp.FindTemplateByTitle(m_list.GetCellText(row, 2), index) != 0 ? index : -1;
}

void CAssaySelDlg::EditCutOffs()
{
    if (m_pExpData == nullptr) {
        return;
    }
    CVexaCutOffDlg editor;
    // The editor is given the document's own parameters, which is why TakeCutOffs reads the values
    // from the document and not from the editor. After a cancel nothing is written to the assay
    // file or recalculated.
    editor.m_pPara = m_pExpData->GetAnalysisPara();
    if (editor.DoModal() == IDOK) {
        TakeCutOffs(editor.m_bChanged);
    }
}

// Only the assay the experiment was made from takes its values: with "NONE" or a row left
// selected from before, another assay's file would be overwritten.
void CAssaySelDlg::TakeCutOffs(BOOL changed)
{
    if (m_pExpData == nullptr) {
        return;
    }
    const std::vector<int> selected = m_list.GetSelectedRows();
    const tagTemplateFile* entry =
        selected.empty() ? nullptr : CatalogueEntry(CatalogueIndexOfRow(selected.front()));
    if (entry != nullptr && entry->strTitle == m_pExpData->GetTempateName()) {
        CExperimentData assay;
        // The file is opened before it is saved so that only its analysis parameters are replaced
        // and the rest of the assay is written back as read.
        bool saved = assay.OpenFile(entry->strPath, 1) == CExperimentData::FILE_OK;
        if (saved) {
            assay.GetAnalysisPara()->CopyFrom(m_pExpData->GetAnalysisPara());
            saved = assay.SaveFile(entry->strPath, CExperimentData::FILE_KIND_TEMPLATE) ==
                    CExperimentData::FILE_OK;
        }
        // The values still hold for this experiment, but the next one made from the assay would
        // silently start from the old ones.
        if (!saved) {
            ShowWarning(Text(kTextCutOffsNotSaved) + u" " + entry->strPath);
        }
    }
    // Existing Ct values rest on the old parameters, so run data is evaluated again; without run
    // data there is nothing to recalculate. This happens even when the assay file could not be
    // saved.
    if (changed && m_pExpData->HasRunData()) {
        m_pExpData->GenerateCt(1, 1, DATA_DELTA_RN);
    }
}

CVexaWorkDlg* CAssaySelDlg::Container() const
{
    CWnd* page = m_pOwner != nullptr ? m_pOwner->GetPageWindow() : nullptr;
    // Null when there is no owner or page, or when the page's parent is another kind of window;
    // each caller tests for it.
    return page != nullptr ? dynamic_cast<CVexaWorkDlg*>(page->GetParent()) : nullptr;
}

void CAssaySelDlg::DeleteSelectedAssay()
{
    const std::vector<int> selected = m_list.GetSelectedRows();
    // No selection, the "NONE" row and a title gone from the catalogue all end as -1 and get the
    // same tip.
    const int index = selected.empty() ? -1 : CatalogueIndexOfRow(selected.front());
    if (index < 0) {
        ShowTip(Text(kTextSelectFirst));
        return;
    }
    if (ShowQuery(Text(kTextDeleteQuestion)) != IDYES) {
        return;
    }
    if (CVexaWorkDlg* container = Container()) {
        // The container does the deleting, as the catalogue is shared; this method removes neither
        // the entry nor the row itself.
        container->DeleteAssay(index);
    }
}

BOOL CAssaySelDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_OPEN_DATA:
    case IDC_OPEN_TEMPLATE:
        if (CVexaWorkDlg* container = Container()) {
            container->OpenExperimentFileOfKind(
                LOWORD(wParam) == IDC_OPEN_DATA ? CVexaWorkDlg::KIND_DATA : CVexaWorkDlg::KIND_TEMPLATE);
        }
        return TRUE;
    case IDC_DELETE_ASSAY:
        DeleteSelectedAssay();
        return TRUE;
    case IDC_EXPORT_SAMPLE_IDS:
        if (m_pExpData != nullptr) {
            const int written =
                m_pExpData->ExportSampleSetInfo(theApp.GetExportOrientation() == 1 ? 1 : 0, 1);
            // SAMPLE_SET_NO_PATH is let through without a warning; the other results that are not
            // FILE_OK are reported as an export that was not saved.
            if (written != CExperimentData::FILE_OK && written != CExperimentData::SAMPLE_SET_NO_PATH) {
                ShowWarning(Text(kTextExportNotSaved));
            }
        }
        return TRUE;
    case IDC_EXPORT_REPORT:
        if (m_pOwner != nullptr) {
            m_pOwner->ExportReport();
        }
        return TRUE;
    case IDC_CUT_OFFS:
        EditCutOffs();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

LRESULT CAssaySelDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CMyLstCtrl::kRowClicked) {
        return ChooseAssay() != CHOOSE_DONE ? 1 : 0;
    }
    // A new choice of report template is written to disk at once, and a failed save names the
    // file. The tag test keeps the comments field out of this branch.
    if (message == CMyNewEdit::kTextSet && static_cast<int>(wParam) == kComboTag) {
        CReportTemplateData* templates = ReportTemplates();
        templates->SetCurSel(m_reportTemplate.GetText());
        if (templates->SaveFile() == 0) {
            ShowWarning(Text(kTextFileNotSaved) + u" " + templates->GetDefaultFilePath());
        }
        return 0;
    }
    // Each edit goes straight into the document, so there is no separate save step here. Without a
    // document the message falls through to the base class.
    if (message == CMyNewEdit::kTextEdited && static_cast<int>(wParam) == kCommentsTag &&
        m_pExpData != nullptr) {
        m_pExpData->GetExpInfo()->SetComments(m_comments.GetText());
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}
