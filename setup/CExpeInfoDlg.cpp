/*
 * Holds the experiment's name, folder and comments in three edit fields and copies them to and
 * from a CExperimentInfo. OnInitDialog creates the controls hidden and with empty rectangles, then
 * styles, places and captions them before showing them. Edits come back through WindowProc as
 * WM_FIELD_EDITED: a name edit is first checked for use as a file name, and an edit in any field
 * then goes on to the tab caption. The captions are not controls but are painted with the
 * background, so a language change needs a repaint as well as new button text.
 */
#include "setup/CExpeInfoDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CExperimentInfo.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/cyclonix/ExperimentFileName.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CFileDialog.h"
#include "platform/CPaintDC.h"
#include "setup/InfoPanePainting.h"
#include "workspace/CMiddleDlg.h"

namespace {

constexpr DWORD kFieldStyle = WS_CHILD | WS_TABSTOP;
constexpr int kExpeInfoTextNameBadCharacter = 1580;
constexpr int kExpeInfoTextNameTooLong = 1582;

} // namespace

CExpeInfoDlg::CExpeInfoDlg() : CDialogEx(129) {}

// Left edge of the fields in design pixels. English gets 30 more for its captions, which end 2
// pixels before this column, at 220 or 190.
int CExpeInfoDlg::FieldColumn() const
{
    return IsEnglish() ? 222 : 192;
}

BOOL CExpeInfoDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_btnBrowse.Create(u"浏览", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, IDC_BROWSE);
    CreateControls();
    // Layout returns at once until this is set, so it has to come after the controls are created
    // and before the Layout call below.
    m_bInitialised = 1;
    StyleInfoButton(m_btnBrowse);
    StyleControls();
    Layout();
    SetTexts();
    ShowControls();
    return TRUE;
}

void CExpeInfoDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    m_edName.Create(nullptr, nullptr, kFieldStyle, none, this, IDC_NAME);
    m_edFolder.Create(nullptr, nullptr, kFieldStyle, none, this, IDC_FOLDER);
    m_edComments.Create(nullptr, nullptr, kFieldStyle, none, this, IDC_COMMENTS);
}

void CExpeInfoDlg::StyleControls()
{
    for (CMyNewEdit* field : {&m_edName, &m_edFolder, &m_edComments}) {
        StyleInfoField(*field);
        field->editNotify = 1;
        field->controlTag = 0;
        field->UpdateTextMetrics();
    }
    // Must follow the loop, which gives each field the tag 0. WindowProc compares the tag in
    // wParam with this one to pick out name edits.
    m_edName.controlTag = kNameFieldTag;
}

void CExpeInfoDlg::Layout()
{
    // OnSize also calls this, and a size message can arrive before the controls have windows to
    // move.
    if (m_bInitialised == 0) {
        return;
    }
    const int x0 = FieldColumn();
    m_edName.MoveWindow(DesignRect(x0, 131, 480, 40));
    m_edFolder.MoveWindow(DesignRect(x0, 211, 480, 40));
    m_edComments.MoveWindow(DesignRect(x0, 291, 480, 40));
    // The button starts 16 design pixels after the folder field: 192 + 480 + 16 = 688, and 222 +
    // 480 + 16 = 718 in English. Its two positions must change along with FieldColumn.
    m_btnBrowse.MoveWindow(DesignRect(IsEnglish() ? 718 : 688, 211, 80, 40));
    Invalidate();
}

void CExpeInfoDlg::ShowControls()
{
    for (CWnd* control : std::initializer_list<CWnd*>{&m_btnBrowse, &m_edName, &m_edFolder, &m_edComments}) {
        control->ShowWindow(SW_SHOW);
    }
}

void CExpeInfoDlg::SetTexts()
{
    m_btnBrowse.SetWindowText(Text(181));
}

void CExpeInfoDlg::GetExperimentInfo(CExperimentInfo* info) const
{
    if (info == nullptr) {
        return;
    }
    // The texts are handed over as the fields show them, with no check for an empty name or
    // folder.
    info->SetExpName(m_edName.GetText());
    info->SetFilePath(m_edFolder.GetText());
    info->SetComments(m_edComments.GetText());
}

void CExpeInfoDlg::SetExperimentInfo(CExperimentInfo* info)
{
    if (info == nullptr) {
        return;
    }
    m_edName.SetText(info->GetExpName(), TRUE, FALSE);
    m_edFolder.SetText(info->GetFilePath(), TRUE, FALSE);
    m_edComments.SetText(info->GetComments(), TRUE, FALSE);
}

void CExpeInfoDlg::EnableControls(BOOL enable)
{
    m_btnBrowse.EnableButton(enable);
    for (CMyNewEdit* field : {&m_edName, &m_edFolder, &m_edComments}) {
        field->SetEnable(enable != FALSE);
    }
}

void CExpeInfoDlg::ClearFields()
{
    for (CMyNewEdit* field : {&m_edName, &m_edFolder, &m_edComments}) {
        field->SetText(CString(), TRUE, FALSE);
    }
}

int CExpeInfoDlg::RefreshLanguage()
{
    SetFaceName(g_strUiFontFace);
    for (CMyNewEdit* field : {&m_edName, &m_edFolder, &m_edComments}) {
        field->SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
        field->UpdateTextMetrics();
    }
    m_btnBrowse.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    SetTexts();
    // The field column depends on the language, so the controls are placed again; the Invalidate
    // in Layout also brings the painted captions into the new language.
    Layout();
    return 0;
}

int CExpeInfoDlg::SetEditMode(int newMode)
{
    // The new mode is stored even when nothing else happens. A result of 1 means the mode was
    // already set, and the controls are not touched.
    if (std::exchange(mode, newMode) == newMode) {
        return 1;
    }
    // Mode 3 enables the controls and mode 2 disables them. Other modes are only stored, so going
    // from 3 to 0 leaves the fields enabled.
    if (newMode == 2 || newMode == 3) {
        EnableControls(newMode == 3 ? TRUE : FALSE);
        for (CMyNewEdit* field : {&m_edName, &m_edFolder, &m_edComments}) {
            if (field->GetSafeHwnd() != nullptr) {
                field->Invalidate();
            }
        }
    }
    return 0;
}

BOOL CExpeInfoDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const int labelRight = FieldColumn() - 2;
    // Each caption band lies within the height of its field, for example 138 to 165 beside the
    // name field at 131 to 171.
    PaintInfoPane(*pDC, client, Text(21),
                  {{Text(7), CRect(48, 138, labelRight, 165)},
                   {Text(19), CRect(48, 218, labelRight, 245)},
                   {Text(20), CRect(48, 298, labelRight, 325)}},
                  font);
    // TRUE tells Windows that the background is done, so it is not erased again over the painted
    // captions.
    return TRUE;
}

void CExpeInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
}

BOOL CExpeInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_BROWSE) {
        OnBrowse();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

LRESULT CExpeInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FIELD_EDITED) {
        if (static_cast<int>(wParam) == kNameFieldTag) {
            // Runs before OnFieldEdited, which reads the field again, so the tab is captioned with
            // the corrected name and not with the refused one.
            RefuseUnusableName();
        }
        return OnFieldEdited();
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CExpeInfoDlg::OnBrowse()
{
    const CPublicInfo* info = CPublicInfo::GetInstance();
    // The picker starts from the user's data save path, not from the folder now in the field.
    // Cancelling leaves the field as it was.
    CFolderPickerDialog picker(info != nullptr ? info->GetUserDataSavePath() : CString(), 0, this);
    if (picker.DoModal() == IDOK) {
        m_edFolder.SetText(picker.GetPathName(), TRUE, FALSE);
    }
}

// The name becomes the data file's name: what cannot be in a file name is refused as it is
// typed (or pasted), with the reason, and taken out again.
void CExpeInfoDlg::RefuseUnusableName()
{
    const CString typed = m_edName.GetText();
    const int check = CheckTypedExperimentName(typed);
    if (check == EXPERIMENT_NAME_USABLE) {
        return;
    }
    // The field is corrected before the warning is shown. Any result other than usable or too long
    // gets the bad character text.
    m_edName.SetText(UsableTypedExperimentName(typed), TRUE, FALSE);
    ShowWarning(
        Text(check == EXPERIMENT_NAME_TOO_LONG ? kExpeInfoTextNameTooLong : kExpeInfoTextNameBadCharacter));
}

int CExpeInfoDlg::OnFieldEdited()
{
    // The experiments area above the experiment window captions its tabs.
    CWnd* page = GetParent();
    // The pane's parent is the page, and the page's parent has to be the experiment window. With
    // another host the cast gives null and no caption is set.
    auto* window = dynamic_cast<CMiddleDlg*>(page != nullptr ? page->GetParent() : nullptr);
    if (window == nullptr || window->GetParent() == nullptr) {
        return RENAME_NO_CONTAINER;
    }
    // Only an experiment that never ran is still known by the name typed; one that ran keeps the
    // name of its data file.
    const CExperimentData* document = window->GetExperimentData();
    const CString name = m_edName.GetText();
    if (document != nullptr && document->GetStatus() == DATA_STATUS_NEW && !name.IsEmpty()) {
        window->CaptionTab(name);
    }
    // Also returned when the caption was left alone because the name is empty or the experiment is
    // not new.
    return RENAME_HANDLED;
}
