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
constexpr int kTextFirstCaption = 504;
constexpr int kTextEmptyName = 512;
constexpr int kTextNameTaken = 513;
constexpr int kEditorLeft = 320;
constexpr int kEditorTop = 110;
constexpr int kEditorWidth = 530;
constexpr int kRowHeight = 50;
constexpr int kRowGap = 10;
// Field 2 takes two rows and field 7 five; the others one.
constexpr int kRowsOfField[CVexaAddTemplateDlg::kFieldCount] = {1, 1, 2, 1, 1, 1, 1, 5};
constexpr int kLabelLeft = 20;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 70;
constexpr int kBottomMargin = 20;

} // namespace

// The buttons sit below the last editor, so the panel ends below them: a 900-high panel would
// leave them hanging under its lower edge.
CVexaAddTemplateDlg::CVexaAddTemplateDlg()
    : CParamPopupDlg(VexaPopupFrame(900, ButtonsTop() + kButtonHeight + kBottomMargin, 90, kTextAddTitle))
{
}

int CVexaAddTemplateDlg::ButtonsTop()
{
    return EditorTop(kFieldCount) + kRowGap;
}

int CVexaAddTemplateDlg::EditorTop(int field)
{
    int top = kEditorTop;
    for (int f = 0; f < field; ++f) {
        top += EditorHeight(f) + kRowGap;
    }
    return top;
}

int CVexaAddTemplateDlg::EditorHeight(int field)
{
    const int rows = kRowsOfField[field];
    return rows * kRowHeight + (rows - 1) * kRowGap;
}

BOOL CVexaAddTemplateDlg::OnInitDialog()
{
    m_frame.nTitleTextId = m_bAddMode != 0 ? kTextAddTitle : kTextEditTitle;
    CDialogEx::OnInitDialog();
    InitFrame(kVexaPopupFontSize, kVexaPopupFontSize);
    CreateSaveCancel(m_btnOk, kOkId, m_btnCancel, kCancelId, kVexaButtonFontSize);
    CreateEditors();
    LayOut();
    return TRUE;
}

void CVexaAddTemplateDlg::CreateEditors()
{
    const CRect none(0, 0, 0, 0);
    for (int f = 0; f < kFieldCount; ++f) {
        m_editors[f].Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP | WS_VISIBLE, none, this, kEditorIds[f]);
        StylePopupEdit(m_editors[f], kVexaButtonFontSize);
        m_editors[f].SetText(m_texts[f], FALSE, TRUE);
    }
}

void CVexaAddTemplateDlg::LayOut()
{
    for (int f = 0; f < kFieldCount; ++f) {
        Place(m_editors[f], kEditorLeft, EditorTop(f), kEditorWidth, EditorHeight(f));
    }
    Place(m_btnOk, 540, ButtonsTop(), kButtonWidth, kButtonHeight);
    Place(m_btnCancel, 720, ButtonsTop(), kButtonWidth, kButtonHeight);
    PaintAround({&m_editors[0], &m_editors[1], &m_editors[2], &m_editors[3], &m_editors[4], &m_editors[5],
                 &m_editors[6], &m_editors[7], &m_btnOk, &m_btnCancel});
}

void CVexaAddTemplateDlg::DrawPanelExtras(CDC& dc, const CRect& panel)
{
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    for (int f = 0; f < kFieldCount; ++f) {
        const int top = EditorTop(f);
        const CRect label = OnPanel(panel, kLabelLeft, top, kEditorLeft - 10, top + kRowHeight);
        DrawKitText(dc, language->GetTextWithColon(kTextFirstCaption + f), label, font, kTextColour,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

void CVexaAddTemplateDlg::OnConfirm()
{
    const CString name = m_editors[0].GetText();
    if (name.IsEmpty()) {
        ShowTip(Text(kTextEmptyName));
        return;
    }
    const bool renamed = m_bAddMode != 0 || name != m_texts[0];
    if (renamed && m_pTemplates != nullptr && m_pTemplates->FindSameName(name) != 0) {
        ShowTip(Text(kTextNameTaken));
        return;
    }
    for (int f = 0; f < kFieldCount; ++f) {
        const CString typed = m_editors[f].GetText();
        if (typed != m_texts[f]) {
            m_texts[f] = typed;
            m_bChanged = 1;
        }
    }
    EndDialog(IDOK);
}
