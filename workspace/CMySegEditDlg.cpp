/*
 * Shows a segment's name and cycle count in two edits and hands back the changed values. The
 * constructor copies the values in, OnCreate scales the panel, and OnInitDialog then builds, fills
 * and places the children. Layout and OnEraseBkgnd work from the same scaled panel size, which
 * keeps the children on the painted card. OnSave alone writes the members again, so after a cancel
 * the getters still return what was passed in.
 */
#include "workspace/CMySegEditDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/NumberEntry.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "workspace/PopupEditLook.h"

namespace {

constexpr int kSegEditTextTitle = 139;
constexpr int kSegEditTextName = 192;
constexpr int kSegEditTextCycles = 56;
constexpr int kSegEditTextSave = 148;
constexpr int kSegEditTextCancel = 150;
constexpr int kSegEditFontSize = 16;

} // namespace

CMySegEditDlg::CMySegEditDlg(tagSegEditPara para, CWnd* parent)
    : CDialogEx(130, parent), m_strSegName(para.strSegName), m_nCycleNum(para.nCycleNum), m_bMelt(para.bMelt)
{
    childRects.maxCount = 100;
    paintRects.maxCount = 100;
}

int CMySegEditDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Scaled in place, so this must run once per object: at a scale of 1.5 a width of 330 becomes
    // 495, and a second pass would enlarge it again. WM_CREATE arrives before WM_INITDIALOG, so
    // Layout already sees the scaled sizes.
    panelWidth = ScaleX(panelWidth);
    panelHeight = ScaleY(panelHeight);
    titleHeight = ScaleY(titleHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CMySegEditDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);

    // The children start with an empty rectangle and without WS_VISIBLE. They are shown at the
    // end, once they have their places and translated captions.
    const CRect none(0, 0, 0, 0);
    saveButton.Create(u"\u4fdd\u5b58", WS_CHILD | WS_CLIPSIBLINGS, none, this, kSaveId);
    cancelButton.Create(u"\u53d6\u6d88", WS_CHILD | WS_CLIPSIBLINGS, none, this, kCancelId);
    nameEdit.Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP, none, this, kNameId);
    cycleEdit.Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP, none, this, kCyclesId);
    nameLabel.Create(u"", WS_CHILD, none, this, 0);
    cycleLabel.Create(u"", WS_CHILD, none, this, 0);

    CFontSet::textColour = 0x654539;
    SetFont(g_strUiFontFace, ScaleMean(kSegEditFontSize), 400, 1);
    StyleOkCancelButtons(saveButton, cancelButton, kSegEditFontSize);
    for (CMyNewEdit* edit : {&nameEdit, &cycleEdit}) {
        StylePopupEdit(*edit, kSegEditFontSize);
        edit->UpdateTextMetrics();
    }
    StylePopupLabel(nameLabel, kSegEditFontSize);
    StylePopupLabel(cycleLabel, kSegEditFontSize);
    nameEdit.SetText(m_strSegName, TRUE);
    CString cycles;
    cycles.Format(u"%d", m_nCycleNum);
    cycleEdit.SetText(cycles, TRUE);
    if (m_bMelt) {
        // The disabled edit still holds the count, so OnSave reads the same number back.
        cycleEdit.SetEnable(false);
    }

    Layout();
    saveButton.SetWindowText(Text(kSegEditTextSave));
    cancelButton.SetWindowText(Text(kSegEditTextCancel));
    nameLabel.SetWindowText(Text(kSegEditTextName));
    cycleLabel.SetWindowText(Text(kSegEditTextCycles));
    for (CWnd* child : std::initializer_list<CWnd*>{&saveButton, &cancelButton, &nameEdit, &cycleEdit,
                                                    &nameLabel, &cycleLabel}) {
        child->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CMySegEditDlg::Layout()
{
    const CRect card = CentredCard(*this, panelWidth, panelHeight);
    // The figures fit the card's unscaled 330 by 256: Cancel ends at 224 + 90 = 314, and Save ends
    // at 212, 12 before it.
    PlaceOnCard(nameEdit, card, 77, 74, 229, 40);
    PlaceOnCard(cycleEdit, card, 77, 130, 229, 40);
    PlaceOnCard(saveButton, card, 122, 192, 90, 40);
    PlaceOnCard(cancelButton, card, 224, 192, 90, 40);
    PlaceOnCard(nameLabel, card, 18, 74, 56, 40);
    PlaceOnCard(cycleLabel, card, 18, 130, 56, 40);
    SplitAroundChildren(*this, *this,
                        {&nameEdit, &cycleEdit, &saveButton, &cancelButton, &nameLabel, &cycleLabel});
}

BOOL CMySegEditDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look = CentredCardLook(*this, panelWidth, panelHeight, titleHeight, cornerRadius,
                                        Text(kSegEditTextTitle), font);
    look.borderWidth = static_cast<float>(borderWidth);
    PaintPopupCard(pDC, client, m_backdrop, look, paintRects);
    return TRUE;
}

BOOL CMySegEditDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kSaveId:
        OnSave();
        return TRUE;
    case kCancelId:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

// Reads both entries into a local copy and changes the members only after the number and the
// segment rules have passed. Each refusal returns before EndDialog, which leaves the dialog open.
void CMySegEditDlg::OnSave()
{
    tagSegEditPara para;
    para.strSegName = nameEdit.GetText();
    if (!ReadIntegerOrWarn(Text(kSegEditTextCycles), cycleEdit.GetText(), AnyWholeNumber(), para.nCycleNum,
                           CString())) {
        return;
    }
    // Runs after the number is read because the rules need para.nCycleNum filled in.
    if (const int rule = CheckSegmentEdit(para); rule != RULE_OK) {
        ShowTip(RuleMessage(rule, CLanguageInfo::GetInstance()));
        return;
    }
    m_strSegName = para.strSegName;
    m_nCycleNum = para.nCycleNum;
    EndDialog(IDOK);
}
