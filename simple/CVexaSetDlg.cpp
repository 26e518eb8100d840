/*
 * Builds a settings page without a confirming step: each button or choice takes effect at once.
 * The lid and second temperature rows share SetTemperature and ReadTemperature, which get the
 * row's editor, texts and device calls in a tagTemperatureRow and reach the experiment pages
 * through the main dialog. Button clicks arrive in OnCommand, the language choice as a message in
 * WindowProc. Labels are not child windows: OnEraseBkgnd paints them from the same row and column
 * values that LayoutControls uses, so the two must be changed together.
 */
#include "simple/CVexaSetDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/ToolkitLanguage.h"
#include "platform/WindowDefs.h"
#include "setup/InfoPanePainting.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"
#include "shell/CSystemSetDlg.h"
#include "shell/StandInScreens.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

constexpr COLORREF kVexaSetPageColour = RGB(230, 244, 245);
constexpr COLORREF kVexaSetLabelColour = RGB(57, 69, 101);
constexpr int kVexaSetFontSize = 18;
constexpr int kVexaSetTextLid = 85;
constexpr int kTextSecond = 391;
constexpr int kTextOrientation = 199;
constexpr int kTextLanguage = 388;
constexpr int kTextSet = 148;
constexpr int kTextRead = 452;
constexpr int kTextHorizontal = 197;
constexpr int kTextVertical = 198;
constexpr int kTextSystemDefaults = 432;
constexpr int kTextChinese = 389;
constexpr int kTextEnglish = 390;
constexpr int kTextLidRange = 275;
constexpr int kTextSecondRange = 430;
constexpr int kTextSetDone = 164;
constexpr int kTextSetFailed = 165;
constexpr int kTextLidRead = 453;
constexpr int kTextLidReadFailed = 454;
constexpr int kTextSecondRead = 455;
constexpr int kTextSecondReadFailed = 456;
constexpr int kOrientationHorizontal = 0;
constexpr int kOrientationVertical = 1;
// Design tops of the three rows, shared by the controls and their painted labels.
constexpr int kRowLid = 36;
constexpr int kRowSecond = 96;
constexpr int kRowOrientation = 168;
constexpr int kVexaSetEditWidth = 100;
constexpr int kVexaSetFieldHeight = 40;
constexpr DWORD kVexaSetHiddenChild = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS;

// The whole number a text starts with, as the user typed it: blanks and a sign before the
// digits, anything after them ignored, no digits at all read as 0. Numbers beyond an int are
// held at its ends, so they stay out of range instead of wrapping into it.
int LeadingInteger(const CString& text)
{
    // For example "55.7" gives 55, "abc" gives 0 and "4000000000" gives INT_MAX. A number too long
    // even for long long is held at that type's end by strtoll and so is still caught below.
    const std::string utf8 = text.ToUtf8();
    const long long value = std::strtoll(utf8.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// In this and the next three helpers, 0 means success. Without a main dialog they return -1, so
// the user gets the ordinary failure message.
int SendLidTemperature(int value)
{
    return g_pMainDlg != nullptr ? g_pMainDlg->SetLidTemperatureOfPages(value) : -1;
}

int ReadLidTemperature(float* value)
{
    return g_pMainDlg != nullptr ? g_pMainDlg->GetLidTemperatureOfPages(value) : -1;
}

int SendSecondTemperature(int value)
{
    return g_pMainDlg != nullptr ? g_pMainDlg->SetSecondTemperatureOfPages(value) : -1;
}

int ReadSecondTemperature(float* value)
{
    return g_pMainDlg != nullptr ? g_pMainDlg->GetSecondTemperatureOfPages(value) : -1;
}

} // namespace

CVexaSetDlg::CVexaSetDlg() : CDialogEx(129)
{
    SetBackgroundColor(kVexaSetPageColour, FALSE);
}

// The order matters: all controls must exist before they are styled and filled, and the layout
// does nothing until m_bInitialised is set. Showing them comes last, so they never appear unplaced
// or without captions.
BOOL CVexaSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreateButtons();
    CreateControls();
    m_cbLanguage.Create(nullptr, nullptr, kVexaSetHiddenChild, CRect(0, 0, 0, 0), this, IDC_LANGUAGE);
    SetFont(g_strUiFontFace, ScaleMean(kVexaSetFontSize), 400, 1);
    CFontSet::textColour = kVexaSetLabelColour;
    StyleButtons();
    StyleOrientationButtons();
    // Only shows the stored choice; ChooseOrientation is the one that also saves.
    ShowOrientation(theApp.m_nExportOrientation);
    InitEditStyles();
    FillLanguageCombo();
    m_bInitialised = 1;
    Relayout();
    SetCaptions();
    ShowControls();
    return TRUE;
}

// Buttons start hidden, without size or text. LayoutControls, SetCaptions and ShowControls supply
// these later, and a change of language can then repeat the first two.
void CVexaSetDlg::CreateButtons()
{
    const CRect none(0, 0, 0, 0);
    m_btnSetLid.Create(CString(), kVexaSetHiddenChild, none, this, IDC_SET_LID);
    m_btnReadLid.Create(CString(), kVexaSetHiddenChild, none, this, IDC_READ_LID);
    m_btnSetSecond.Create(CString(), kVexaSetHiddenChild, none, this, IDC_SET_SECOND);
    m_btnReadSecond.Create(CString(), kVexaSetHiddenChild, none, this, IDC_READ_SECOND);
    m_btnSystemDefaults.Create(CString(), kVexaSetHiddenChild, none, this, IDC_SYSTEM_DEFAULTS);
    m_chkHorizontal.Create(CString(), kVexaSetHiddenChild, none, this, IDC_HORIZONTAL);
    m_chkVertical.Create(CString(), kVexaSetHiddenChild, none, this, IDC_VERTICAL);
}

void CVexaSetDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    m_edLidTemperature.Create(nullptr, nullptr, kVexaSetHiddenChild, none, this, IDC_LID_TEMPERATURE);
    m_edSecondTemperature.Create(nullptr, nullptr, kVexaSetHiddenChild, none, this, IDC_SECOND_TEMPERATURE);
}

// Called again by RefreshLanguage, because the font face depends on the language.
void CVexaSetDlg::StyleButtons()
{
    for (CMyButton* button :
         {&m_btnSetLid, &m_btnReadLid, &m_btnSetSecond, &m_btnReadSecond, &m_btnSystemDefaults}) {
        StyleOkButton(*button, kVexaSetFontSize);
    }
}

void CVexaSetDlg::StyleOrientationButtons()
{
    for (CMyCheckButton* box : {&m_chkHorizontal, &m_chkVertical}) {
        box->SetImage(u".\\BkPic\\singleselect.png", 4, ScaleX(20), FALSE);
        box->SetFont(g_strUiFontFace, ScaleMean(kVexaSetFontSize), 400, 1);
        box->textColour = kVexaSetLabelColour;
        box->checkedTextColour = kVexaSetLabelColour;
        // On the white card, and so that a new caption never shows over the old one.
        box->fillBack = 1;
        box->backColour = RGB(255, 255, 255);
        // The page decides which of the pair is ticked.
        box->noToggle = 1;
    }
}

void CVexaSetDlg::InitEditStyles()
{
    StyleInfoField(m_edLidTemperature);
    StyleInfoField(m_edSecondTemperature);
}

void CVexaSetDlg::FillLanguageCombo()
{
    StyleInfoField(m_cbLanguage);
    // The user can pick but not type. The notification and the tag belong together: WindowProc
    // recognises the combo by this tag in wParam.
    m_cbLanguage.readOnly = 1;
    m_cbLanguage.setNotify = 1;
    m_cbLanguage.controlTag = kLanguageComboTag;
    m_cbLanguage.rightMargin = ScaleX(44);
    m_cbLanguage.list.itemHeight = ScaleY(44);
    m_cbLanguage.list.SetFont(g_strUiFontFace, ScaleMean(kVexaSetFontSize), 400, 1);
    // The position in the list is the language number: the current language is selected by it
    // below, and OnLanguageChosen passes the index straight to SetLanguage. The order must
    // therefore stay as it is, also in RefreshLanguage.
    m_cbLanguage.list.AddString(Text(kTextChinese), FALSE);
    m_cbLanguage.list.AddString(Text(kTextEnglish), FALSE);
    m_cbLanguage.UpdateTextMetrics();
    m_cbLanguage.SetCurSel(CLanguageInfo::GetInstance()->GetLanguage(), TRUE, TRUE);
}

// The chosen orientation is ticked and disabled, so only the other one can be pressed; a stored
// value that is neither leaves both open.
void CVexaSetDlg::ShowOrientation(int orientation)
{
    m_chkHorizontal.checked = orientation == kOrientationHorizontal ? 1 : 0;
    m_chkVertical.checked = orientation == kOrientationVertical ? 1 : 0;
    m_chkHorizontal.EnableWindow(m_chkHorizontal.checked ? FALSE : TRUE);
    m_chkVertical.EnableWindow(m_chkVertical.checked ? FALSE : TRUE);
    m_chkHorizontal.Invalidate();
    m_chkVertical.Invalidate();
}

// Keeps the ticks, the program's setting and the saved settings in step with one press.
void CVexaSetDlg::ChooseOrientation(int orientation)
{
    ShowOrientation(orientation);
    theApp.m_nExportOrientation = orientation;
    theApp.SaveTemporarySettings();
}

void CVexaSetDlg::OnHorizontalExport()
{
    ChooseOrientation(kOrientationHorizontal);
}

void CVexaSetDlg::OnVerticalExport()
{
    ChooseOrientation(kOrientationVertical);
}

// Right end of the painted temperature labels. It must stay left of ControlColumn, which depends
// on the language in the same way: 268 against 270 in English, 136 against 140 otherwise.
int CVexaSetDlg::LabelDrawWidth() const
{
    return IsEnglish() ? 268 : 136;
}

int CVexaSetDlg::ControlColumn() const
{
    return IsEnglish() ? 270 : 140;
}

// Besides moving the control, records its rectangle, so that the background is not copied over it.
void CVexaSetDlg::Place(CWnd& control, int x, int y, int width, int height)
{
    const CRect rect = DesignRect(x, y, width, height);
    control.MoveWindow(&rect);
    AddChildRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void CVexaSetDlg::Relayout()
{
    LayoutControls();
}

void CVexaSetDlg::LayoutControls()
{
    if (m_bInitialised == 0) {
        return;
    }
    GetClientRect(&clientRect);
    // Place adds every rectangle again, so those of the previous layout have to go first.
    childRects.RemoveAll();
    // In English the editor, set and read columns start at 270, 411 and 543, otherwise at 140, 281
    // and 413. The gap of 41 behind the editor holds the degree sign, which OnEraseBkgnd draws
    // from 15 to 35 units after it.
    const int edit = ControlColumn();
    const int set = edit + kVexaSetEditWidth + 41;
    const int read = set + kVexaSetEditWidth + 32;
    Place(m_edLidTemperature, edit, kRowLid, kVexaSetEditWidth, kVexaSetFieldHeight);
    Place(m_btnSetLid, set, kRowLid, kVexaSetEditWidth, kVexaSetFieldHeight);
    Place(m_btnReadLid, read, kRowLid, kVexaSetEditWidth, kVexaSetFieldHeight);
    Place(m_edSecondTemperature, edit, kRowSecond, kVexaSetEditWidth, kVexaSetFieldHeight);
    Place(m_btnSetSecond, set, kRowSecond, kVexaSetEditWidth, kVexaSetFieldHeight);
    Place(m_btnReadSecond, read, kRowSecond, kVexaSetEditWidth, kVexaSetFieldHeight);
    Place(m_chkHorizontal, edit, kRowOrientation, 110, 22);
    Place(m_chkVertical, edit + 114, kRowOrientation, 110, 22);
    Place(m_cbLanguage, 1200, 36, 200, kVexaSetFieldHeight);
    Place(m_btnSystemDefaults, 1200, 108, 200, kVexaSetFieldHeight);
    CalcPaintRects();
}

void CVexaSetDlg::ShowControls()
{
    // The list type is spelled out because the controls are of different classes, and a plain
    // braced list of their pointers has no common type to deduce.
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_edLidTemperature, &m_edSecondTemperature, &m_cbLanguage, &m_chkHorizontal, &m_chkVertical,
             &m_btnSetLid, &m_btnReadLid, &m_btnSetSecond, &m_btnReadSecond, &m_btnSystemDefaults}) {
        control->ShowWindow(SW_SHOW);
    }
}

void CVexaSetDlg::SetCaptions()
{
    m_btnSetLid.SetWindowText(Text(kTextSet));
    m_btnReadLid.SetWindowText(Text(kTextRead));
    m_btnSetSecond.SetWindowText(Text(kTextSet));
    m_btnReadSecond.SetWindowText(Text(kTextRead));
    m_btnSystemDefaults.SetWindowText(Text(kTextSystemDefaults));
    m_chkHorizontal.SetWindowText(Text(kTextHorizontal));
    m_chkVertical.SetWindowText(Text(kTextVertical));
}

// Brings a page that is already built into the current language: font faces first, then list
// items, styles and captions, and finally the layout, since the columns are further right in
// English. Before OnInitDialog has finished there is nothing to refresh.
void CVexaSetDlg::RefreshLanguage()
{
    if (m_bInitialised == 0) {
        return;
    }
    SetFaceName(g_strUiFontFace);
    for (CMyNewEdit* edit :
         {&m_edLidTemperature, &m_edSecondTemperature, static_cast<CMyNewEdit*>(&m_cbLanguage)}) {
        edit->SetFaceName(g_strUiFontFace);
        edit->UpdateTextMetrics();
    }
    m_cbLanguage.list.SetFaceName(g_strUiFontFace);
    // The index survives the renaming of the items; selecting it again puts the item's new text
    // into the field.
    const int chosen = m_cbLanguage.GetCurSel();
    m_cbLanguage.SetItemText(0, Text(kTextChinese));
    m_cbLanguage.SetItemText(1, Text(kTextEnglish));
    m_cbLanguage.SetCurSel(chosen, TRUE, TRUE);
    StyleOrientationButtons();
    StyleButtons();
    SetCaptions();
    LayoutControls();
    Invalidate();
}

// Collects what differs between the two rows, so that one routine can set and one can read. The
// values are matched by position, and the failure text stands before the success text; exchanging
// the two would still compile.
CVexaSetDlg::tagTemperatureRow CVexaSetDlg::LidRow()
{
    return {m_edLidTemperature, kTextLidRange,      SendLidTemperature,
            ReadLidTemperature, kTextLidReadFailed, kTextLidRead};
}

CVexaSetDlg::tagTemperatureRow CVexaSetDlg::SecondRow()
{
    return {m_edSecondTemperature, kTextSecondRange,      SendSecondTemperature,
            ReadSecondTemperature, kTextSecondReadFailed, kTextSecondRead};
}

// Sends whole degrees only: a typed 55.7 goes out as 55, and an empty field counts as 0. A value
// outside the limits is refused before anything is sent. ACTION_DONE means that the attempt was
// made, also when the send failed and the user was warned.
int CVexaSetDlg::SetTemperature(const tagTemperatureRow& row)
{
    const int value = LeadingInteger(row.edit.GetText());
    if (value < kLowestTemperature || value > kHighestTemperature) {
        CString warning;
        // Both limits are passed twice, as lowest, highest, lowest, highest, so the placeholders
        // in the range texts have to follow that order.
        warning.Format(Text(row.rangeText), kLowestTemperature, kHighestTemperature, kLowestTemperature,
                       kHighestTemperature);
        ShowWarning(warning);
        return ACTION_REFUSED;
    }
    if (row.send(value) == 0) {
        ShowTip(Text(kTextSetDone));
    } else {
        ShowWarning(Text(kTextSetFailed));
    }
    return ACTION_DONE;
}

// On failure the field keeps what it showed. On success it shows the value at two decimals, so
// 55.5 appears as 55.50; pressing Set after that sends 55, because only the leading whole number
// is taken.
int CVexaSetDlg::ReadTemperature(const tagTemperatureRow& row)
{
    float value = 0.0f;
    if (row.read(&value) != 0) {
        ShowWarning(Text(row.readFailedText));
        return ACTION_DONE;
    }
    CString text;
    text.Format(u"%.2lf", static_cast<double>(value));
    row.edit.SetText(text, TRUE, FALSE);
    ShowTip(Text(row.readDoneText));
    return ACTION_DONE;
}

int CVexaSetDlg::OnSetLidTemperature()
{
    return SetTemperature(LidRow());
}

int CVexaSetDlg::OnReadLidTemperature()
{
    return ReadTemperature(LidRow());
}

int CVexaSetDlg::OnSetSecondTemperature()
{
    return SetTemperature(SecondRow());
}

int CVexaSetDlg::OnReadSecondTemperature()
{
    return ReadTemperature(SecondRow());
}

void CVexaSetDlg::OnSystemDefaults()
{
    CSystemSetDlg editor(this);
    // Nothing is saved when the editor is left in any way other than OK.
    if (editor.DoModal() == IDOK) {
        theApp.SaveSystemSettings();
    }
}

// Looks the language up by the text in the field. An empty or unknown text is refused before
// anything has changed.
int CVexaSetDlg::OnLanguageChosen()
{
    const CString text = m_cbLanguage.GetText();
    const int index = text.IsEmpty() ? -1 : m_cbLanguage.list.FindString(text);
    if (index < 0) {
        return ACTION_REFUSED;
    }
    // Must come first: the IsEnglish calls below choose the toolkit language and the font face by
    // the language set here.
    CLanguageInfo::GetInstance()->SetLanguage(index);
    theApp.SaveLanguage();
    SetToolkitLanguage(IsEnglish() ? LANG_ID_ENGLISH_US : LANG_ID_CHINESE_SIMPLIFIED);
    // Set before the refresh, which reads this face for all the controls of the page.
    g_strUiFontFace = IsEnglish() ? CString(u"Arial") : CString(u"黑体");
    // With a main dialog the refresh goes through it, so that more than this page can follow;
    // without one the page refreshes itself.
    if (g_pMainDlg != nullptr) {
        g_pMainDlg->RefreshLanguage();
    } else {
        RefreshLanguage();
    }
    return ACTION_DONE;
}

BOOL CVexaSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Notifications other than a click, such as those from the editors, are left to the base
    // class.
    if (HIWORD(wParam) != BN_CLICKED) {
        return CDialogEx::OnCommand(wParam, lParam);
    }
    switch (LOWORD(wParam)) {
    case IDC_SET_LID:
        // The ACTION_ result is dropped here and in the other cases: the click counts as handled
        // even when the value was refused.
        OnSetLidTemperature();
        return TRUE;
    case IDC_READ_LID:
        OnReadLidTemperature();
        return TRUE;
    case IDC_SET_SECOND:
        OnSetSecondTemperature();
        return TRUE;
    case IDC_READ_SECOND:
        OnReadSecondTemperature();
        return TRUE;
    case IDC_HORIZONTAL:
        OnHorizontalExport();
        return TRUE;
    case IDC_VERTICAL:
        OnVerticalExport();
        return TRUE;
    case IDC_SYSTEM_DEFAULTS:
        OnSystemDefaults();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

// Every kTextSet message ends here with 0, whichever field sent it; only the one carrying the
// language combo's tag changes the language.
LRESULT CVexaSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CMyNewEdit::kTextSet) {
        if (static_cast<int>(wParam) == kLanguageComboTag) {
            OnLanguageChosen();
        }
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CVexaSetDlg::OnSize(UINT nType, int cx, int cy)
{
    // Size messages can arrive before the controls exist, so they are ignored until then.
    if (m_bInitialised) {
        Relayout();
    }
    CDialogEx::OnSize(nType, cx, cy);
}

// Paints the whole page in a canvas first: page colour, white rounded card, labels, degree signs.
// Only the areas outside the controls are then copied to the screen, which keeps them from
// flickering. TRUE tells Windows that the background is done.
BOOL CVexaSetDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kVexaSetPageColour);
    // Inset by one pixel on each side, so the card's outline stays inside the client area.
    DrawRoundRectSimple(&dc, 1.0f, 1.0f, static_cast<float>(client.Width() - 2),
                        static_cast<float>(client.Height() - 2), 8.0f, 0xFFD8D8D8, 1.0f, 0xFFFFFFFF);
    // Labels start at 10, so a width of labelRight - 10 makes them end exactly at labelRight, just
    // before the editors.
    const int labelRight = LabelDrawWidth();
    DrawKitText(dc, Text(kVexaSetTextLid), DesignRect(10, kRowLid, labelRight - 10, kVexaSetFieldHeight),
                font, kVexaSetLabelColour, kTextLeftLine);
    DrawKitText(dc, Text(kTextSecond), DesignRect(10, kRowSecond, labelRight - 10, kVexaSetFieldHeight), font,
                kVexaSetLabelColour, kTextLeftLine);
    DrawKitText(dc, Text(kTextOrientation), DesignRect(10, kRowOrientation, 200, 22), font,
                kVexaSetLabelColour, kTextLeftLine);
    DrawKitText(dc, Text(kTextLanguage), DesignRect(1000, 36, 190, kVexaSetFieldHeight), font,
                kVexaSetLabelColour, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // In English this is 270 + 100 + 15 = 385, between the editor's end at 370 and the Set button
    // at 411.
    const int degreeLeft = ControlColumn() + kVexaSetEditWidth + 15;
    for (int row : {kRowLid, kRowSecond}) {
        DrawKitText(dc, u"℃", DesignRect(degreeLeft, row, 20, kVexaSetFieldHeight), font, kVexaSetLabelColour,
                    kTextLeftLine);
    }
    CopyPaintRects(pDC, dc, paintRects, client);
    return TRUE;
}
