/*
 * Runs a popup that edits the eight texts of a template, either for a new one or for an existing
 * one. m_texts supplies what the editors start with and takes back what was typed, but only once
 * OnConfirm has accepted the name. Fields are addressed by number from 0 to 7, and LineIndex
 * decides whether a number means a single-line editor or one of the two multi-line ones. Panel
 * height, editor positions and captions all derive from kRowsOfField. The mode and the texts must
 * be set before the dialog opens, because OnInitDialog reads them.
 */
#include "simple/CVexaAddTemplateDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "simple/VexaPopupLook.h"
#include "workspace/PopupEditLook.h"

namespace {

constexpr int kTextAddTitle = 501;
constexpr int kTextEditTitle = 502;
// Captions have consecutive ids in field order: field f uses 504 + f, so the eight fields take 504
// to 511.
constexpr int kTextFirstCaption = 504;
constexpr int kVexaAddTemplateTextEmptyName = 512;
constexpr int kVexaAddTemplateTextNameTaken = 513;
constexpr int kEditorLeft = 320;
constexpr int kEditorTop = 110;
constexpr int kEditorWidth = 530;
constexpr int kVexaAddTemplateRowHeight = 50;
constexpr int kVexaAddTemplateRowGap = 10;
// The subtitle takes two rows and the notes five; the others one.
constexpr int kRowsOfField[CVexaAddTemplateDlg::kFieldCount] = {1, 1, 2, 1, 1, 1, 1, 5};
constexpr int kVexaAddTemplateLabelLeft = 20;
constexpr int kVexaAddTemplateButtonWidth = 140;
constexpr int kVexaAddTemplateButtonHeight = 70;
constexpr int kVexaAddTemplateBottomMargin = 20;
// The single-line editors' text and frames (teal with the caret).
constexpr COLORREF kEditorText = 0x654539;
constexpr COLORREF kEditorFrame = 0xD8D8D8;
// COLORREF order, blue first: 0x9D9106 is red 0x06, green 0x91, blue 0x9D.
constexpr COLORREF kEditorFocusFrame = 0x9D9106;

} // namespace

// The buttons sit below the last editor, so the panel ends below them: a 900-high panel would
// leave them hanging under its lower edge.
CVexaAddTemplateDlg::CVexaAddTemplateDlg()
    : CParamPopupDlg(VexaPopupFrame(
          900, ButtonsTop() + kVexaAddTemplateButtonHeight + kVexaAddTemplateBottomMargin, 90, kTextAddTitle))
{
}

// The constructor calls this before the base class is built, so it may depend on constants only.
// With the present rows the editors and their gaps end at 890, the buttons start at 900 and the
// panel is 990 high.
int CVexaAddTemplateDlg::ButtonsTop()
{
    return EditorTop(kFieldCount) + kVexaAddTemplateRowGap;
}

// Adds up the heights and gaps of the fields above. Field 3 starts at 110 + 60 + 60 + 120 = 350.
// Passing kFieldCount is allowed and gives the position below the last editor.
int CVexaAddTemplateDlg::EditorTop(int field)
{
    int top = kEditorTop;
    for (int f = 0; f < field; ++f) {
        top += EditorHeight(f) + kVexaAddTemplateRowGap;
    }
    return top;
}

// A taller editor also covers the gaps between its rows: two rows give 2 * 50 + 10 = 110, five
// give 290.
int CVexaAddTemplateDlg::EditorHeight(int field)
{
    const int rows = kRowsOfField[field];
    return rows * kVexaAddTemplateRowHeight + (rows - 1) * kVexaAddTemplateRowGap;
}

BOOL CVexaAddTemplateDlg::OnInitDialog()
{
    // The constructor put in the title for adding, so the right one is chosen here, before
    // InitFrame sets up the frame.
    m_frame.nTitleTextId = m_bAddMode != 0 ? kTextAddTitle : kTextEditTitle;
    CDialogEx::OnInitDialog();
    InitFrame(kVexaPopupFontSize, kVexaPopupFontSize);
    CreateSaveCancel(m_btnOk, kOkId, m_btnCancel, kCancelId, kVexaButtonFontSize);
    CreateEditors();
    LayOut();
    return TRUE;
}

// Position in m_lineEditors, or -1 for the two multi-line fields. Fields after the subtitle, which
// is field 2, move down by one to close its gap: 3 becomes 2 and 6 becomes 5. The notes come last
// and so shift nothing.
int CVexaAddTemplateDlg::LineIndex(int field)
{
    if (field == kSubtitleField || field == kNotesField) {
        return -1;
    }
    return field < kSubtitleField ? field : field - 1;
}

CMyNewEdit* CVexaAddTemplateDlg::LineEditor(int field)
{
    const int index = LineIndex(field);
    return index < 0 ? nullptr : &m_lineEditors[index];
}

CWnd& CVexaAddTemplateDlg::Editor(int field)
{
    if (CMyNewEdit* line = LineEditor(field)) {
        return *line;
    }
    return field == kSubtitleField ? m_subtitleEditor : m_notesEditor;
}

CString CVexaAddTemplateDlg::EditorText(int field) const
{
    // Goes through LineIndex because LineEditor returns a pointer for writing and cannot be called
    // from a const method.
    const int index = LineIndex(field);
    if (index >= 0) {
        return m_lineEditors[index].GetText();
    }
    return (field == kSubtitleField ? m_subtitleEditor : m_notesEditor).GetWindowTextString();
}

void CVexaAddTemplateDlg::SetEditorText(int field, const CString& text)
{
    if (CMyNewEdit* line = LineEditor(field)) {
        line->SetText(text, TRUE, TRUE);
    } else {
        Editor(field).SetWindowText(text);
    }
}

void CVexaAddTemplateDlg::CreateEditors()
{
    const CRect none(0, 0, 0, 0);
    constexpr DWORD kStyle = WS_CHILD | WS_TABSTOP | WS_VISIBLE;
    // ES_WANTRETURN makes Enter start a new line in these editors instead of pressing the dialog's
    // default button.
    constexpr DWORD kMultiLineStyle = kStyle | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    // The font is a member because the edit controls go on using it after this method returns.
    m_editorFont.SetFont(g_strUiFontFace, ScaleMean(kVexaButtonFontSize), 400, 1);
    // In field order, which is also the order Tab visits them in.
    for (int f = 0; f < kFieldCount; ++f) {
        if (CMyNewEdit* line = LineEditor(f)) {
            line->Create(nullptr, nullptr, kStyle, none, this, kEditorIds[f]);
            StylePopupEdit(*line, kVexaButtonFontSize);
            line->enterToDialog = 1;
            line->escapeToDialog = 1;
        } else {
            CEdit& edit = f == kSubtitleField ? m_subtitleEditor : m_notesEditor;
            edit.Create(f == kNotesField ? kMultiLineStyle | WS_VSCROLL : kMultiLineStyle, none, this,
                        kEditorIds[f]);
            edit.SetFont(&m_editorFont.font);
            edit.m_crText = kEditorText;
            edit.m_crFrame = kEditorFrame;
            edit.m_crFocusFrame = kEditorFocusFrame;
        }
        SetEditorText(f, m_texts[f]);
    }
}

void CVexaAddTemplateDlg::LayOut()
{
    for (int f = 0; f < kFieldCount; ++f) {
        Place(Editor(f), kEditorLeft, EditorTop(f), kEditorWidth, EditorHeight(f));
    }
    Place(m_btnOk, 540, ButtonsTop(), kVexaAddTemplateButtonWidth, kVexaAddTemplateButtonHeight);
    Place(m_btnCancel, 720, ButtonsTop(), kVexaAddTemplateButtonWidth, kVexaAddTemplateButtonHeight);
    // Lists each child by hand, so a new field must be added here as well as to kRowsOfField.
    PaintAround({&Editor(0), &Editor(1), &Editor(2), &Editor(3), &Editor(4), &Editor(5), &Editor(6),
                 &Editor(7), &m_btnOk, &m_btnCancel});
}

void CVexaAddTemplateDlg::DrawPanelExtras(CDC& dc, const CRect& panel)
{
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    for (int f = 0; f < kFieldCount; ++f) {
        const int top = EditorTop(f);
        // The label is one row high whatever the field's height, so the captions of the subtitle
        // and notes line up with their first row.
        const CRect label =
            OnPanel(panel, kVexaAddTemplateLabelLeft, top, kEditorLeft - 10, top + kVexaAddTemplateRowHeight);
        DrawKitText(dc, language->GetTextWithColon(kTextFirstCaption + f), label, font, kTextColour,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

// Both checks come before anything is stored: on an empty or taken name the dialog stays open and
// m_texts is unchanged.
void CVexaAddTemplateDlg::OnConfirm()
{
    const CString name = EditorText(0);
    if (name.IsEmpty()) {
        ShowTip(Text(kVexaAddTemplateTextEmptyName));
        return;
    }
    // When editing, an unchanged name is not looked up, since the template would be found under
    // its own name. Without m_pTemplates the lookup is skipped too.
    const bool renamed = m_bAddMode != 0 || name != m_texts[0];
    if (renamed && m_pTemplates != nullptr && m_pTemplates->FindSameName(name) != 0) {
        ShowTip(Text(kVexaAddTemplateTextNameTaken));
        return;
    }
    for (int f = 0; f < kFieldCount; ++f) {
        const CString typed = EditorText(f);
        // m_bChanged is set only when some text differs, so confirming without edits still ends
        // with IDOK but leaves the flag as it was.
        if (typed != m_texts[f]) {
            m_texts[f] = typed;
            m_bChanged = 1;
        }
    }
    EndDialog(IDOK);
}
