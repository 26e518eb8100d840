/*
 * Edits a project's name, type, reaction volume and unit in four fields, which OnInitDialog
 * creates, styles and places for the host mode and language. The fields report through the
 * kTextEdited and kTextSet messages; WindowProc hands these to OnFieldChanged, which passes name
 * and type changes to the listener. LoadFromItem and SaveToItem carry the values between the
 * fields and a CReagentItem, with m_nUnlistedType holding a type the box cannot show in the
 * meantime. Labels are not windows: OnEraseBkgnd draws them beside the fields, wherever Layout has
 * put those.
 */
#include "setup/CPrjBaseInfoDlg.h"

#include "controls/KitPainting.h"
#include "controls/NumberEntry.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "setup/InfoPanePainting.h"

#include <initializer_list>

namespace {

constexpr DWORD kPrjBaseInfoFieldStyle = WS_CHILD | WS_TABSTOP;
constexpr COLORREF kPrjBaseInfoLabelColour = RGB(57, 69, 101);
// The order matters: an entry's position in the box is the type number stored in the project.
// FillTypeEntries and RefreshLanguage both go through this array, so a reordering would change
// what saved projects mean.
constexpr int kTypeTexts[] = {33, 219, 220};
constexpr int kPrjBaseInfoTextName = 30;
constexpr int kTextType = 31;
constexpr int kTextVolume = 32;

// "Reaction volume" needs this much room in English; the fields give it up on their right.
constexpr int kEnglishFieldLeft = 144;

int FieldFontSize()
{
    return ScaleMean(IsEnglish() ? 17 : 16);
}

struct tagRowPlace
{
    int y;
    int width;
};

// Name, type, volume and unit rows of each host mode.
constexpr tagRowPlace kSetupRows[4] = {{22, 261}, {78, 261}, {134, 241}, {190, 261}};
// The volume row is 20 narrower than the others to leave room for the "ul" drawn behind it: 386 +
// 20 = 406.
constexpr tagRowPlace kEditorRows[4] = {{20, 406}, {72, 406}, {124, 386}, {176, 406}};

} // namespace

CPrjBaseInfoDlg::CPrjBaseInfoDlg(int hostMode, CWnd* parent, CInterfaceB* listener)
    : CDialogEx(129, parent), m_nHostMode(hostMode), m_pListener(listener)
{
}

BOOL CPrjBaseInfoDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CFontSet::textColour = kPrjBaseInfoLabelColour;
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    // The fields start with an empty rectangle and hidden; Layout places them further down.
    const CRect none(0, 0, 0, 0);
    m_cbType.Create(nullptr, nullptr, kPrjBaseInfoFieldStyle, none, this, IDC_TYPE);
    m_edName.Create(nullptr, nullptr, kPrjBaseInfoFieldStyle, none, this, IDC_NAME);
    m_edVolume.Create(nullptr, nullptr, kPrjBaseInfoFieldStyle, none, this, IDC_VOLUME);
    m_edUnit.Create(nullptr, nullptr, kPrjBaseInfoFieldStyle, none, this, IDC_UNIT);
    // Layout does nothing until this is set, which covers an OnSize that arrives before the fields
    // exist.
    m_bCreated = 1;
    StyleFields();
    StyleTypeBox();
    Layout();
    // The unit field is left out and stays hidden, yet it still carries the unit from LoadFromItem
    // to SaveToItem.
    for (CWnd* field : std::initializer_list<CWnd*>{&m_cbType, &m_edName, &m_edVolume}) {
        field->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CPrjBaseInfoDlg::StyleFields()
{
    for (CMyNewEdit* field : {&m_edName, &m_edVolume, &m_edUnit}) {
        StyleInfoField(*field);
        field->SetFont(g_strUiFontFace, FieldFontSize(), 400, 1);
        field->UpdateTextMetrics();
    }
    m_edName.controlTag = kNameTag;
    // Only the project editor asks for name edits as they happen; on the setup page the name is
    // read when the host saves.
    m_edName.editNotify = m_nHostMode == kHostProjectEditor ? 1 : 0;
    m_edVolume.SetText(u"20", FALSE, TRUE);
}

void CPrjBaseInfoDlg::StyleTypeBox()
{
    StyleInfoField(m_cbType);
    m_cbType.textColours[CMyNewEdit::kDisabled] = RGB(198, 198, 198);
    m_cbType.SetFont(g_strUiFontFace, FieldFontSize(), 400, 1);
    m_cbType.list.SetFont(g_strUiFontFace, FieldFontSize(), 400, 1);
    m_cbType.readOnly = 1;
    m_cbType.rightMargin = ScaleX(44);
    m_cbType.controlTag = kTypeTag;
    m_cbType.setNotify = 1;
    m_cbType.editNotify = m_nHostMode == kHostProjectEditor ? 1 : 0;
    // The entries must be in the list before SetCurSel can pick the second one as the default.
    FillTypeEntries();
    m_cbType.SetCurSel(1, FALSE, TRUE);
    m_cbType.UpdateTextMetrics();
}

void CPrjBaseInfoDlg::FillTypeEntries()
{
    // Emptying the list first means that a repeated call does not double the entries.
    m_cbType.list.ResetContent();
    for (int text : kTypeTexts) {
        m_cbType.list.AddString(Text(text), FALSE);
    }
}

void CPrjBaseInfoDlg::Layout()
{
    if (!m_bCreated) {
        return;
    }
    const tagRowPlace* rows = m_nHostMode == kHostProjectEditor ? kEditorRows : kSetupRows;
    const int x = ScaleX(IsEnglish() ? kEnglishFieldLeft : 100);
    // The fields lose on the left what the longer English labels need, and their right edge stays
    // put: 100 + 261 = 361, and 144 + (261 - 44) = 361.
    const int narrower = IsEnglish() ? kEnglishFieldLeft - 100 : 0;
    CMyNewEdit* fields[4] = {&m_edName, &m_cbType, &m_edVolume, &m_edUnit};
    for (int i = 0; i < 4; ++i) {
        fields[i]->MoveWindow(x, ScaleY(rows[i].y), ScaleX(rows[i].width - narrower), ScaleY(40));
    }
    Invalidate();
}

void CPrjBaseInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
}

// Draws everything on a canvas and copies it to the window in one go, which avoids flicker.
// Returning TRUE tells Windows that the background is done.
BOOL CPrjBaseInfoDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    PaintInfoPanel(dc, client);
    const int labelRight = ScaleX(IsEnglish() ? kEnglishFieldLeft - 1 : 99);
    const std::pair<int, CMyNewEdit*> labels[3] = {
        {kPrjBaseInfoTextName, &m_edName}, {kTextType, &m_cbType}, {kTextVolume, &m_edVolume}};
    for (const auto& [text, field] : labels) {
        CRect row;
        // GetWindowRect answers in screen coordinates, so the rectangle has to be converted before
        // it can be used for drawing.
        field->GetWindowRect(&row);
        ScreenToClient(&row);
        DrawKitText(dc, Text(text), CRect(ScaleX(16), row.top, labelRight, row.bottom), font,
                    kPrjBaseInfoLabelColour, kTextLeftLine | DT_END_ELLIPSIS);
    }
    CRect volume;
    m_edVolume.GetWindowRect(&volume);
    ScreenToClient(&volume);
    DrawKitText(dc, u"ul", CRect(volume.right, volume.top, volume.right + ScaleX(20), volume.bottom), font,
                kPrjBaseInfoLabelColour, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    canvas.CopyTo(pDC);
    return TRUE;
}

// Drops the unlisted type first; otherwise a later SaveToItem could write the type of the project
// shown before. The type goes to the first entry if there is one, and the other fields become
// empty.
void CPrjBaseInfoDlg::ClearFields()
{
    m_nUnlistedType = -1;
    if (m_cbType.list.GetCount() > 0) {
        m_cbType.SetCurSel(0, TRUE, TRUE);
    }
    for (CMyNewEdit* field : {&m_edName, &m_edVolume, &m_edUnit}) {
        field->SetText(CString(), TRUE, TRUE);
    }
}

// Anything below -1 is ignored and leaves the box as it was; -1 empties it. With three entries,
// type 4 leaves the box empty and is remembered in m_nUnlistedType.
void CPrjBaseInfoDlg::SetTypeIndex(int type, BOOL redraw)
{
    if (type < -1) {
        return;
    }
    if (type >= m_cbType.list.GetCount()) {
        // The box cannot show it; an empty box keeps the type for the next save.
        m_nUnlistedType = type;
        m_cbType.SetCurSel(-1, redraw, TRUE);
        return;
    }
    m_nUnlistedType = -1;
    m_cbType.SetCurSel(type, redraw, TRUE);
}

int CPrjBaseInfoDlg::LoadFromItem(const CReagentItem* project)
{
    if (project == nullptr) {
        return -1;
    }
    m_edName.SetText(project->GetName(), TRUE, TRUE);
    SetTypeIndex(project->m_nType, TRUE);
    CString volume;
    volume.Format(u"%d", project->m_nReactionVolume);
    m_edVolume.SetText(volume, TRUE, TRUE);
    m_edUnit.SetText(project->GetUnit(), TRUE, TRUE);
    return 0;
}

int CPrjBaseInfoDlg::SaveToItem(CReagentItem* project) const
{
    if (project == nullptr) {
        return -1;
    }
    project->SetName(m_edName.GetText());
    const CString typeText = m_cbType.GetText();
    // The type is found again by its text, not by a stored selection. After type 4 was loaded the
    // box is empty, listed is -1 and 4 is written back; with the second entry shown, 1 is written.
    const int listed = typeText.IsEmpty() ? -1 : m_cbType.list.FindString(typeText);
    project->m_nType = listed < 0 && m_nUnlistedType >= 0 ? m_nUnlistedType : listed;
    // The owner checked the volume before saving; text that is still no whole number keeps the old one.
    ReadIntegerField(m_edVolume.GetText(), AnyWholeNumber(), project->m_nReactionVolume);
    project->SetUnit(m_edUnit.GetText());
    return 0;
}

void CPrjBaseInfoDlg::SetFieldsEnabled(BOOL enable, BOOL redraw)
{
    // The cast gives the list one element type; the box is a CMyNewCb, and the compiler could not
    // deduce the type from mixed pointers.
    for (CMyNewEdit* field : {static_cast<CMyNewEdit*>(&m_cbType), &m_edName, &m_edVolume, &m_edUnit}) {
        // Skipping fields already in the wanted state keeps a repeated call from overwriting
        // previousState.
        if ((field->enabled != FALSE) == (enable != FALSE)) {
            continue;
        }
        field->enabled = enable ? 1 : 0;
        field->previousState = field->state;
        field->state = enable ? CMyNewEdit::kNormal : CMyNewEdit::kDisabled;
        if (redraw && field->GetSafeHwnd() != nullptr) {
            field->Invalidate();
        }
    }
}

// Returns 1 if the mode was already set and 0 after a change. Modes 1 and 2 lock the fields, 0 and
// 3 open them; another value is stored but leaves the fields as they are.
int CPrjBaseInfoDlg::SetEditMode(int newMode)
{
    if (mode == newMode) {
        return 1;
    }
    mode = newMode;
    if (newMode == 1 || newMode == 2) {
        SetFieldsEnabled(FALSE, TRUE);
    } else if (newMode == 0 || newMode == 3) {
        SetFieldsEnabled(TRUE, TRUE);
    }
    return 0;
}

int CPrjBaseInfoDlg::RefreshLanguage()
{
    SetFaceName(g_strUiFontFace);
    for (CMyNewEdit* field : {&m_edName, &m_edVolume, &m_edUnit}) {
        field->SetFont(g_strUiFontFace, FieldFontSize(), 400, 1);
        field->UpdateTextMetrics();
    }
    m_cbType.SetFont(g_strUiFontFace, FieldFontSize(), 400, 1);
    m_cbType.list.SetFont(g_strUiFontFace, FieldFontSize(), 400, 1);
    m_cbType.UpdateTextMetrics();
    const CString shown = m_cbType.GetText();
    // The position must be looked up while the entries still have their old texts, since the
    // search goes by the text shown. An empty box gives -1 and stays empty, and m_nUnlistedType is
    // not touched.
    const int position = shown.IsEmpty() ? -1 : m_cbType.list.FindString(shown);
    for (int i = 0; i < static_cast<int>(std::size(kTypeTexts)); ++i) {
        m_cbType.SetItemText(i, Text(kTypeTexts[i]));
    }
    m_cbType.SetCurSel(position, FALSE, TRUE);
    // The left edge and width of the fields depend on the language, so they are placed again.
    Layout();
    return 0;
}

int CPrjBaseInfoDlg::OnFieldChanged(WPARAM tag)
{
    CMyNewEdit* field = tag == kTypeTag   ? static_cast<CMyNewEdit*>(&m_cbType)
                        : tag == kNameTag ? &m_edName
                                          : nullptr;
    if (field == nullptr || field->GetSafeHwnd() == nullptr) {
        return FIELD_IGNORED;
    }
    const CString text = field->GetText();
    if (tag == kTypeTag) {
        // The user picked an entry: an unlisted type loaded earlier is given up.
        m_nUnlistedType = -1;
    }
    // Tested only after the unlisted type has been dropped, so a panel without a listener still
    // saves the type the user picked.
    if (m_pListener == nullptr) {
        return FIELD_NO_LISTENER;
    }
    m_pListener->OnBaseInfoChanged(static_cast<int>(tag), text, 0, 0.0);
    return FIELD_REPORTED;
}

LRESULT CPrjBaseInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CMyNewEdit::kTextEdited || message == CMyNewEdit::kTextSet) {
        return OnFieldChanged(wParam);
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}
