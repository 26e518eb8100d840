/*
 * Runs a pop-up card that edits a copy of one step record; the caller reads the result through
 * GetPara after the dialog ends with IDOK. OnCreate turns the design sizes into pixels, then
 * OnInitDialog creates, styles, fills and places the controls in that order, since the later
 * stages need the windows and fonts of the earlier ones. While the user edits, the controls hold
 * the values. OnSave reads them back, applies the protocol rules and writes them into m_para piece
 * by piece.
 */
#include "workspace/CMyStepEditDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/NumberEntry.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CClientDC.h"
#include "workspace/PopupEditLook.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kStepEditTextTitle = 44;
constexpr int kStepEditTextSave = 148;
constexpr int kStepEditTextCancel = 150;
constexpr int kTextCollect = 137;
constexpr int kTextNone = 136;
constexpr int kTextCollectAll = 305;
constexpr int kStepEditTextTemperature = 133;
constexpr int kStepEditTextHoldTime = 134;
constexpr int kTextRampRate = 1469;
constexpr int kTextGradient = 449;
constexpr int kTextIncrement = 429;
constexpr int kLabelTexts[5] = {57, 58, 133, 134, 135};
constexpr int kStepEditFontSize = 16;
constexpr int kButtonFontSize = 18;
constexpr COLORREF kOptionText = 0x666260;
constexpr COLORREF kOptionChosenText = 0x9D9106;

// A label's place in design units. Layout derives the width from it: 155 - 42 = 113 for the
// temperature label, which ends just before the edits at x 156.
struct tagLabelPlace
{
    int right; // design x where the label ends
    int top;
};
// Labels start at design x 42; units stand between x 428 and 450.
constexpr tagLabelPlace kLabelPlaces[5] = {{120, 92}, {120, 144}, {155, 196}, {120, 248}, {120, 300}};

} // namespace

CMyStepEditDlg::CMyStepEditDlg(tagStepEditPara para, CWnd* parent)
    : CDialogEx(130, parent), m_para(std::move(para))
{
    childRects.maxCount = 100;
    paintRects.maxCount = 100;
}

// The sizes are design units until this runs and pixels afterwards, so it must run once, before
// Layout and OnEraseBkgnd read them. WM_CREATE arrives ahead of WM_INITDIALOG, which gives that
// order.
int CMyStepEditDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    panelWidth = ScaleX(panelWidth);
    panelHeight = ScaleY(panelHeight);
    titleHeight = ScaleY(titleHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

// Styling comes before Layout because OptionWidth measures with the option's font, image width and
// gap. The captions may be set later: Layout takes them from Text and not from the windows.
BOOL CMyStepEditDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    CreateControls();
    StyleControls();
    FillControls();
    Layout();
    saveButton.SetWindowText(Text(kStepEditTextSave));
    cancelButton.SetWindowText(Text(kStepEditTextCancel));
    collectOption.SetWindowText(Text(kTextCollect));
    noneOption.SetWindowText(Text(kTextNone));
    collectAllOption.SetWindowText(Text(kTextCollectAll));
    for (int i = 0; i < 5; ++i) {
        labels[i].SetWindowText(Text(kLabelTexts[i]));
    }
    units[0].SetWindowText(u"\u2103");
    units[1].SetWindowText(u"S");
    // The controls were created without WS_VISIBLE. Those left out here stay hidden but still hold
    // the texts and checks that OnSave reads.
    for (CWnd* shown :
         std::initializer_list<CWnd*>{&saveButton, &cancelButton, &segNameEdit, &stepNameEdit,
                                      &temperatureEdit, &holdEdit, &collectOption, &noneOption, &labels[0],
                                      &labels[1], &labels[2], &labels[3], &labels[4], &units[0], &units[1]}) {
        shown->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CMyStepEditDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    const DWORD hidden = WS_CHILD | WS_CLIPSIBLINGS;
    saveButton.Create(u"\u4fdd\u5b58", hidden, none, this, kSaveId);
    cancelButton.Create(u"\u53d6\u6d88", hidden, none, this, kCancelId);
    collectOption.Create(u"\u91c7\u96c6", hidden, none, this, kCollectId);
    noneOption.Create(u"\u4e0d\u91c7\u96c6", hidden, none, this, kNoneId);
    collectAllOption.Create(u"\u5168\u70b9\u91c7\u96c6", hidden, none, this, kCollectAllId);
    gradientBox.Create(u"", hidden, none, this, kGradientId);
    const std::pair<CMyNewEdit*, UINT> edits[] = {
        {&segNameEdit, kSegNameId}, {&stepNameEdit, kStepNameId}, {&temperatureEdit, kTemperatureId},
        {&upperEdit, kUpperId},     {&holdEdit, kHoldId},         {&incrementCombo, kIncrementId},
        {&rampCombo, kRampId}};
    for (const auto& [edit, id] : edits) {
        edit->Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP, none, this, id);
    }
    for (CMyStatic& label : labels) {
        label.Create(u"", WS_CHILD, none, this, 0);
    }
    for (CMyStatic& unit : units) {
        unit.Create(u"", WS_CHILD, none, this, 0);
    }
}

void CMyStepEditDlg::StyleControls()
{
    CFontSet::textColour = 0x654539;
    SetFont(g_strUiFontFace, ScaleMean(kStepEditFontSize), 400, 1);
    StyleOkCancelButtons(saveButton, cancelButton, kButtonFontSize);
    for (CMyCheckButton* option : {&collectOption, &noneOption, &collectAllOption, &gradientBox}) {
        const bool box = option == &gradientBox;
        option->SetImage(box ? u".\\BkPic\\CheckBox.png" : u".\\BkPic\\singleselect.png", 4, ScaleX(20),
                         FALSE);
        option->SetFont(g_strUiFontFace, ScaleMean(kStepEditFontSize), 400, 1);
        option->textColour = kOptionText;
        option->checkedTextColour = kOptionChosenText;
        option->textGap = ScaleX(6);
        option->noToggle = 1;
        option->fillBack = 1;
        option->backColour = RGB(0xFF, 0xFF, 0xFF);
    }
    // The casts give the braced list one element type; a mix of CMyNewEdit and CMyNewCb pointers
    // would not compile in a range-based for.
    for (CMyNewEdit* edit :
         {&segNameEdit, &stepNameEdit, &temperatureEdit, &upperEdit, &holdEdit,
          static_cast<CMyNewEdit*>(&incrementCombo), static_cast<CMyNewEdit*>(&rampCombo)}) {
        StylePopupEdit(*edit, kStepEditFontSize);
        edit->UpdateTextMetrics();
    }
    for (CMyStatic& label : labels) {
        StylePopupLabel(label, kStepEditFontSize);
    }
    for (CMyStatic& unit : units) {
        StylePopupLabel(unit, kStepEditFontSize);
    }
}

void CMyStepEditDlg::FillControls()
{
    // Mode 3 checks the hidden all-points option, so such a step opens with both visible options
    // unchecked. Save keeps that mode unless the user picks one of the two.
    CMyCheckButton* chosen = m_para.nCollectMode == 2   ? &collectOption
                             : m_para.nCollectMode == 3 ? &collectAllOption
                                                        : &noneOption;
    for (CMyCheckButton* option : {&noneOption, &collectOption, &collectAllOption}) {
        option->checked = option == chosen ? 1 : 0;
        option->EnableWindow(option == chosen ? FALSE : TRUE);
    }
    // The none option stands for a mode outside 1 to 3 only on screen: Save stores 1 for it.
    gradientBox.checked = m_para.bGradient ? 1 : 0;

    CString text;
    segNameEdit.SetText(m_para.strSegName, TRUE);
    stepNameEdit.SetText(m_para.strStepName, TRUE);
    text.Format(u"%.1lf", static_cast<double>(m_para.fTemperature));
    temperatureEdit.SetText(text, TRUE);
    text.Format(u"%.1lf", static_cast<double>(m_para.fGradientUpper));
    upperEdit.SetText(text, TRUE);
    text.Format(u"%d", m_para.nHoldSec);
    holdEdit.SetText(text, TRUE);
    // Disabled for input, yet OnSave still reads both names and checks them.
    segNameEdit.SetEnable(false);
    stepNameEdit.SetEnable(false);
    upperEdit.SetEnable(m_para.bGradient != 0);

    for (const char16_t* item : {u"0.20", u"0.50", u"0.80", u"1.00"}) {
        incrementCombo.list.AddString(item, FALSE);
    }
    text.Format(u"%.2lf", static_cast<double>(m_para.fTempIncrement));
    incrementCombo.SetText(text, TRUE);
    incrementCombo.SetEnable(m_para.nCollectMode == 3);
    for (const char16_t* item : {u"1.0", u"2.0", u"4.0", u"8.0", u"12.0"}) {
        rampCombo.list.AddString(item, FALSE);
    }
    text.Format(u"%.1lf", static_cast<double>(m_para.fRampRate));
    rampCombo.SetText(text, TRUE);
}

// Image, gap and caption of an option, as wide as it draws them.
int CMyStepEditDlg::OptionWidth(CMyCheckButton& option, const CString& caption)
{
    // The extent depends on the font in the device context, so the option's own font is selected
    // for measuring and the previous one is put back before the context goes away.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&option.font);
    const int text = dc.GetTextExtent(caption).cx;
    dc.SelectObject(old);
    return option.imageWidth + option.textGap + text + ScaleX(4);
}

// Places the shown children on the centred card. PlaceOnCard is given design units, while the two
// options are placed in scaled pixels because their measured caption widths are already in pixels.
void CMyStepEditDlg::Layout()
{
    const CRect card = CentredCard(*this, panelWidth, panelHeight);
    // Tops of the 40-high edits. Each centre meets that of its 24-high label: 84 + 20 = 92 + 12 =
    // 104 in the first row.
    const int rows[4] = {84, 136, 188, 240};
    CMyNewEdit* edits[4] = {&segNameEdit, &stepNameEdit, &temperatureEdit, &holdEdit};
    for (int i = 0; i < 4; ++i) {
        PlaceOnCard(*edits[i], card, 156, rows[i], 260, 40);
    }
    // The options keep their design places unless a caption needs more room (English).
    const int noneWidth = std::max(ScaleX(96), OptionWidth(noneOption, Text(kTextNone)));
    // At a scale of 1, a none option 96 wide gives 156 + 96 + 8 = 260, the design place. One 120
    // wide moves the collect option to 284, which keeps the gap of 8.
    const int collectLeft = std::max(ScaleX(260), ScaleX(156) + noneWidth + ScaleX(8));
    noneOption.MoveWindow(card.left + ScaleX(156), card.top + ScaleY(301), noneWidth, ScaleY(22));
    collectOption.MoveWindow(card.left + collectLeft, card.top + ScaleY(301),
                             std::max(ScaleX(82), OptionWidth(collectOption, Text(kTextCollect))),
                             ScaleY(22));
    PlaceOnCard(saveButton, card, 228, 372, 90, 40);
    PlaceOnCard(cancelButton, card, 342, 372, 90, 40);
    for (int i = 0; i < 5; ++i) {
        PlaceOnCard(labels[i], card, 42, kLabelPlaces[i].top, kLabelPlaces[i].right - 42, 24);
    }
    PlaceOnCard(units[0], card, 428, 196, 22, 24);
    PlaceOnCard(units[1], card, 428, 248, 22, 24);
    // This list names the same children that OnInitDialog shows; a control that becomes visible
    // has to be added to both.
    SplitAroundChildren(*this, *this,
                        {&segNameEdit, &stepNameEdit, &temperatureEdit, &holdEdit, &noneOption,
                         &collectOption, &saveButton, &cancelButton, &labels[0], &labels[1], &labels[2],
                         &labels[3], &labels[4], &units[0], &units[1]});
}

// Paints the card from the same scaled panel sizes as Layout, so that card and children stay
// aligned. TRUE tells Windows that the background needs no further erasing.
BOOL CMyStepEditDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const tagPopupCard look = CentredCardLook(*this, panelWidth, panelHeight, titleHeight, cornerRadius,
                                              Text(kStepEditTextTitle), font);
    PaintPopupCard(pDC, client, m_backdrop, look, paintRects);
    return TRUE;
}

// LOWORD holds the control's id; the notification code in the high word is not looked at. Ids
// without a case here go to the base class.
BOOL CMyStepEditDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kSaveId:
        OnSave();
        return TRUE;
    case kCancelId:
        EndDialog(IDCANCEL);
        return TRUE;
    case kCollectId:
        ChooseOption(collectOption);
        return TRUE;
    case kNoneId:
        ChooseOption(noneOption);
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

// The options work as one group: the chosen one is disabled so a click cannot take it back.
void CMyStepEditDlg::ChooseOption(CMyCheckButton& chosen)
{
    for (CMyCheckButton* option : {&noneOption, &collectOption, &collectAllOption}) {
        option->checked = option == &chosen ? 1 : 0;
        option->EnableWindow(option == &chosen ? FALSE : TRUE);
        option->Invalidate();
    }
    // OnCommand passes either the none or the collect option, and the increment field is enabled
    // for mode 3 alone, as in FillControls.
    incrementCombo.SetEnable(false);
    gradientBox.EnableWindow(TRUE);
}

// Relies on one of the three options being checked, which FillControls and ChooseOption keep true.
// With neither of the first two checked, the answer is the all-points mode.
int CMyStepEditDlg::SelectedMode() const
{
    if (noneOption.checked) {
        return CStepItemInfo::COLLECT_NONE;
    }
    return collectOption.checked ? CStepItemInfo::COLLECT_ONCE : CStepItemInfo::COLLECT_ALL;
}

// The checks in the rules' order; each passed part is taken into the record as it goes, so a
// refusal may leave the earlier values in it (the caller reads it only after Save succeeded).
void CMyStepEditDlg::OnSave()
{
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    const auto refuse = [language](int rule) { ShowTip(RuleMessage(rule, language)); };
    // Each field is one number, read whole, before the rules check its range.
    double temperature = 0.0;
    int hold = 0;
    double ramp = 0.0;
    // The first unreadable field ends the chain, because || skips the remaining reads, and the
    // dialog stays open.
    if (!ReadNumberOrWarn(Text(kStepEditTextTemperature), temperatureEdit.GetText(), AnyNumber(), temperature,
                          CString()) ||
        !ReadIntegerOrWarn(Text(kStepEditTextHoldTime), holdEdit.GetText(), AnyWholeNumber(), hold,
                           CString()) ||
        !ReadNumberOrWarn(Text(kTextRampRate), rampCombo.GetText(), AnyNumber(), ramp, CString())) {
        return;
    }
    // The three results are worked out before the loop starts; the loop then reports the first
    // failure in the order temperature, hold time, ramp rate. Temperature and ramp rate are tested
    // as float, the precision the record stores.
    for (int rule : {CheckStepTemperature(static_cast<float>(temperature)), CheckHoldTime(hold),
                     CheckRampRate(static_cast<float>(ramp))}) {
        if (rule != RULE_OK) {
            refuse(rule);
            return;
        }
    }
    // Starting from the stored value leaves the upper temperature unchanged for a step without a
    // gradient, whose field is not read.
    double upper = m_para.fGradientUpper;
    if (gradientBox.checked &&
        !ReadNumberOrWarn(Text(kTextGradient), upperEdit.GetText(), AnyNumber(), upper, CString())) {
        return;
    }
    // The increment is read whatever the mode, and its range is checked further down whatever the
    // mode, so a bad value blocks Save even without all-points acquisition.
    double increment = 0.0;
    if (!ReadNumberOrWarn(Text(kTextIncrement), incrementCombo.GetText(), AnyNumber(), increment,
                          CString())) {
        return;
    }
    if (const int rule = CheckSegmentName(segNameEdit.GetText()); rule != RULE_OK) {
        refuse(rule);
        return;
    }
    m_para.strSegName = segNameEdit.GetText();
    if (const int rule = CheckStepName(stepNameEdit.GetText()); rule != RULE_OK) {
        refuse(rule);
        return;
    }
    m_para.strStepName = stepNameEdit.GetText();
    m_para.fTemperature = static_cast<float>(temperature);
    m_para.fGradientUpper = static_cast<float>(upper);
    m_para.fRampRate = static_cast<float>(ramp);
    m_para.nHoldSec = hold;
    m_para.bGradient = gradientBox.checked ? 1 : 0;
    // The rule compares the new temperature with the new upper temperature, so both have to be in
    // the record by now.
    if (m_para.bGradient) {
        if (const int rule = CheckGradient(m_para.fTemperature, m_para.fGradientUpper); rule != RULE_OK) {
            refuse(rule);
            return;
        }
    }
    // The none mode has no further condition. Each of the other two is refused when its flag in
    // the caller's record is set, and the old mode then stays in m_para.
    const int mode = SelectedMode();
    if (mode == CStepItemInfo::COLLECT_ONCE && m_para.bOtherCollectOnce) {
        refuse(RULE_TEXT_COLLECT_ONCE_TAKEN);
        return;
    }
    if (mode == CStepItemInfo::COLLECT_ALL && m_para.bOtherCollectAll) {
        refuse(RULE_TEXT_COLLECT_ALL_TAKEN);
        return;
    }
    m_para.nCollectMode = mode;
    if (const int rule = CheckMeltIncrement(static_cast<float>(increment)); rule != RULE_OK) {
        refuse(rule);
        return;
    }
    m_para.fTempIncrement = static_cast<float>(increment);
    EndDialog(IDOK);
}
