/*
 * Shows six run values, each in a child label, and paints their captions, icons and rounded frame
 * straight onto the background. The texts are kept in m_values as well as in the label windows, so
 * a value can be set before the windows exist; m_bCreated tells the two phases apart. Geometry
 * comes from a design table that is scaled to the screen, with each label placed to the right of
 * its measured caption. That measuring uses the panel font, so fonts have to be set before the
 * layout is computed.
 */
#include "workspace/CMonitorBaseInfoDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentInfo.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"

#include <algorithm>

namespace {

constexpr COLORREF kMonitorBaseInfoTextColour = RGB(102, 102, 102);
constexpr COLORREF kMonitorBaseInfoPageColour = RGB(230, 244, 245);
constexpr ARGB kOutline = 0xFFD8D8D8;
constexpr int kMonitorBaseInfoRowHeight = 24;
constexpr const char16_t* kNoTemperature = u"--℃";
constexpr const char16_t* kTimeIcon = u".\\BkPic\\timeicon.png";
constexpr const char16_t* kTemperatureIcon = u".\\BkPic\\temperatureicon.png";

// Design geometry of one value: its label and the caption left of it, Chinese and MonitorBaseInfoEnglish.
struct tagValueGeometry
{
    int y;
    int labelX;
    int labelXEnglish;
    int labelWidth;
    int captionRight;
    int captionRightEnglish;
};
// Rows stand in eValue order and are indexed by it, so a new value needs a row at the same place.
// The label x is only a lower bound: the English start time has label x 169 but caption end 192,
// so LabelRect moves the label to 198 before scaling.
constexpr tagValueGeometry kValues[CMonitorBaseInfoDlg::kValueCount] = {
    {55, 169, 169, 169, 163, 192}, {86, 169, 169, 169, 163, 192}, {152, 169, 244, 60, 163, 240},
    {183, 169, 284, 60, 176, 280}, {249, 182, 186, 90, 176, 182}, {280, 182, 186, 90, 176, 182},
};
constexpr int kCaptionLeft = 66;
// Design pixels between a caption and its value, and after a value.
constexpr int kGap = 6;
constexpr int kRightMargin = 16;
constexpr int kTimeIconX = 36;
constexpr int kTimeIconRows[] = {59, 90, 254, 284};
constexpr int kTemperatureIconX = 40;
constexpr int kTemperatureIconRows[] = {156, 187};

int FontSize()
{
    return ScaleMean(IsEnglish() ? 17 : 16);
}

// A picture that fails to load is skipped, and the rest of the panel is still painted.
void DrawIcon(CDC& dc, const CString& path, const CRect& dest)
{
    if (auto image = LoadStrip(path)) {
        DrawStripFrame(dc, *image, -1, 1, dest);
    }
}

} // namespace

CMonitorBaseInfoDlg::CMonitorBaseInfoDlg() : CDialogEx(129)
{
    SetBackgroundColor(kMonitorBaseInfoPageColour, FALSE);
    // No label window exists yet; OnInitDialog creates the labels with whatever m_values holds by
    // then.
    m_values[VALUE_LID_TEMP] = kNoTemperature;
    m_values[VALUE_BLOCK_TEMP] = kNoTemperature;
}

BOOL CMonitorBaseInfoDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CRect none(0, 0, 0, 0);
    // The labels start hidden and with no area, so nothing appears at a wrong place before Layout
    // has run. Their ids run upwards from IDC_FIRST_VALUE in value order.
    for (int value = 0; value < kValueCount; ++value) {
        m_labels[value].Create(m_values[value], WS_CHILD, none, this, IDC_FIRST_VALUE + value);
    }
    // From here on SetValue and OnSize touch the label windows; a size message that arrives
    // earlier is ignored.
    m_bCreated = 1;
    SetPanelFonts();
    for (CMyStatic& label : m_labels) {
        label.textColour = kMonitorBaseInfoTextColour;
        label.opaque = 1;
        // White matches the fill of the rounded frame behind the labels.
        label.backColour = RGB(255, 255, 255);
    }
    Layout();
    for (CMyStatic& label : m_labels) {
        label.ShowWindow(SW_SHOW);
    }
    return TRUE;
}

// Sets the panel's own font, used to paint and measure the captions, together with the label
// fonts. It moves nothing, so callers follow it with Layout.
void CMonitorBaseInfoDlg::SetPanelFonts()
{
    CFontSet::SetFont(g_strUiFontFace, FontSize(), 400, 1);
    textColour = kMonitorBaseInfoTextColour;
    for (CMyStatic& label : m_labels) {
        label.SetFont(g_strUiFontFace, FontSize(), 400, 1);
    }
}

// The design's caption column, widened to the caption where a narrow screen or the language
// makes it longer.
CRect CMonitorBaseInfoDlg::CaptionRect(int value)
{
    const tagValueGeometry& g = kValues[value];
    const int left = ScaleX(kCaptionLeft);
    const int designed = ScaleX(IsEnglish() ? g.captionRightEnglish : g.captionRight);
    // Example before scaling: a Chinese caption 100 pixels wide needs 66 + 100 + 1 = 167, which is
    // beyond the designed 163, so the rectangle ends at 167.
    const int needed = left + KitTextWidth(font, Text(kFirstCaption + value)) + 1;
    return CRect(left, ScaleY(g.y), std::max(designed, needed), ScaleY(g.y + kMonitorBaseInfoRowHeight));
}

// Right of its caption, and as wide as the panel leaves: a start time must show whole.
CRect CMonitorBaseInfoDlg::LabelRect(int value)
{
    const tagValueGeometry& g = kValues[value];
    CRect client;
    GetClientRect(&client);
    const int left =
        std::max(ScaleX(IsEnglish() ? g.labelXEnglish : g.labelX), CaptionRect(value).right + ScaleX(kGap));
    // The designed width is a minimum. With left 169 and width 169, a client 400 wide gives
    // max(338, 384) = 384, while one 300 wide keeps 338 and runs past the edge.
    const int right = std::max(left + ScaleX(g.labelWidth), client.right - ScaleX(kRightMargin));
    return CRect(left, ScaleY(g.y), right, ScaleY(g.y + kMonitorBaseInfoRowHeight));
}

void CMonitorBaseInfoDlg::Layout()
{
    for (int value = 0; value < kValueCount; ++value) {
        m_labels[value].MoveWindow(LabelRect(value));
    }
    // The captions are painted in OnEraseBkgnd, so the background has to be erased for them to
    // follow a new font, size or language.
    Invalidate(TRUE);
}

void CMonitorBaseInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        Layout();
    }
}

BOOL CMonitorBaseInfoDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Everything is composed on the canvas and copied to the screen in one go at the end, which
    // avoids flicker.
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kMonitorBaseInfoPageColour);
    DrawRoundRect(&dc, 0.0f, 0.0f, static_cast<float>(client.Width() - 1),
                  static_cast<float>(client.Height() - 1), 8, 8, 8, 8, TRUE, kOutline, 1, TRUE, 0xFFFFFFFF);
    // ScaleX serves both sides, so the time icon stays square even when the two screen scales
    // differ.
    const int timeIcon = ScaleX(16);
    for (int y : kTimeIconRows) {
        DrawIcon(dc, kTimeIcon,
                 CRect(ScaleX(kTimeIconX), ScaleY(y), ScaleX(kTimeIconX) + timeIcon, ScaleY(y) + timeIcon));
    }
    for (int y : kTemperatureIconRows) {
        DrawIcon(dc, kTemperatureIcon,
                 CRect(ScaleX(kTemperatureIconX), ScaleY(y), ScaleX(kTemperatureIconX + 8), ScaleY(y + 16)));
    }
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour);
    for (int value = 0; value < kValueCount; ++value) {
        CRect caption = CaptionRect(value);
        dc.DrawText(Text(kFirstCaption + value), &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // The panel font must not stay selected in the canvas's device context when that goes away.
    dc.SelectObject(old);
    canvas.CopyTo(pDC);
    return TRUE;
}

// Stores the text first, so that it survives until OnInitDialog when the labels don't exist yet.
// The value indexes both arrays and must be below kValueCount.
void CMonitorBaseInfoDlg::SetValue(eValue value, const CString& text)
{
    m_values[value] = text;
    if (m_bCreated) {
        m_labels[value].SetWindowText(text);
    }
}

void CMonitorBaseInfoDlg::ResetValues()
{
    for (int value = 0; value < kValueCount; ++value) {
        const bool temperature = value == VALUE_LID_TEMP || value == VALUE_BLOCK_TEMP;
        SetValue(static_cast<eValue>(value), temperature ? CString(kNoTemperature) : CString());
    }
}

int CMonitorBaseInfoDlg::ShowRunTimes(const CExperimentInfo* info)
{
    // A null record leaves the values shown so far in place; clearing them is up to ResetValues.
    if (info == nullptr) {
        return kNoRecord;
    }
    SetValue(VALUE_START_TIME, info->GetStartTime());
    SetValue(VALUE_END_TIME, info->GetEndTime());
    SetValue(VALUE_TOTAL_TIME, FormatHms(info->GetTotalSec()));
    SetValue(VALUE_REMAIN_TIME, FormatHms(info->GetRemainSec()));
    return 0;
}

// Caption texts are fetched at each paint, so new fonts and a new layout are enough. The values
// keep their text. Before creation there is nothing to do, since OnInitDialog sets fonts and
// layout itself.
void CMonitorBaseInfoDlg::RefreshLanguage()
{
    if (!m_bCreated) {
        return;
    }
    SetPanelFonts();
    Layout();
}
