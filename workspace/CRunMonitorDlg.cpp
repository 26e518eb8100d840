/*
 * Builds and drives the page that shows a run: amplification and melt charts above, the protocol
 * or the temperature chart below, with the plate and the state panel beside them. BuildSeries
 * gives each pair of channel and well a fixed series number, AddLivePoint adds points by that
 * number, and the plate selection together with the channel states decides which curves are
 * visible. m_bCreated is set once the child windows exist; until then many methods change data but
 * skip layout and redrawing. A language change goes through RefreshLanguage, which restyles the
 * children and lays the page out again.
 */
#include "workspace/CRunMonitorDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CClientDC.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "shell/UserLevel.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>

namespace {
constexpr int kRunMonitorTextSegment = 57;
constexpr int kRunMonitorTextStep = 58;
constexpr int kTextAmplifyButton = 89;
constexpr int kTextProgramButton = 79;
constexpr int kTextTemperatureButton = 80;
constexpr int kTextAddCyclesButton = 46;
constexpr int kTextCycleAxis = 56;
constexpr int kTextTemperatureAxis = 184;
constexpr int kTextTimeAxis = 185;
constexpr int kTextLid = 81;
constexpr int kTextBlock = 82;
constexpr COLORREF kRunMonitorTextColour = RGB(57, 69, 101);
constexpr COLORREF kRunMonitorPageColour = RGB(230, 244, 245);
constexpr ARGB kPanelOutline = 0xFFD8D8D8;
constexpr ARGB kRunMonitorFrameOutline = 0xFFE7E7E7;
// ARGB keeps red above blue, the reverse of COLORREF: 0xFF06919D is the opaque form of RGB(6, 145,
// 157), the back colour set in StyleViewButton.
constexpr ARGB kTeal = 0xFF06919D;
constexpr ARGB kLidColour = 0xFF9B2FAE;
constexpr ARGB kBlockColour = 0xFF4054B2;
constexpr COLORREF kChannelDefaults[] = {RGB(0, 0, 255), RGB(255, 0, 0),    RGB(0, 255, 0),
                                         RGB(138, 0, 0), RGB(225, 199, 21), RGB(250, 145, 145)};

// Design rectangles as x, y, width, height. They meet without gaps on the right: the plate ends at
// 12 + 453 = 465, where the legend strip starts, and the strip ends at 465 + 27 = 492, level with
// the upper panel.
constexpr tagDesignRect kUpperPanel{16, 12, 868, 480};
constexpr tagDesignRect kCurveChart{20, 72, 860, 416};
constexpr tagDesignRect kLowerPanel{16, 504, 868, 354};
constexpr tagDesignRect kLowerView{32, 576, 836, 274};
constexpr tagDesignRect kPlate{901, 12, 868, 453};
constexpr tagDesignRect kLegendStrip{901, 465, 868, 27};
constexpr tagDesignRect kStatePanel{900, 504, 868, 354};
constexpr int kUpperFrameY = 28;
constexpr int kLowerFrameY = 520;
constexpr int kFrameX = 32;

// Rounds an odd size up, 41 to 42, while EvenDown makes it 40. Frames and buttons thus both have
// even sizes, and halving their difference in Layout loses no pixel.
int EvenUp(int value)
{
    return value % 2 != 0 ? value + 1 : value;
}
int EvenDown(int value)
{
    return value % 2 != 0 ? value - 1 : value;
}
int FrameHeight()
{
    return EvenUp(ScaleY(40));
}
int FrameWidth()
{
    return EvenUp(ScaleX(244));
}
int ButtonHeight()
{
    return EvenDown(ScaleY(32));
}
int ButtonWidth()
{
    return EvenDown(ScaleX(120));
}

int ViewButtonFontSize()
{
    return IsEnglish() ? 17 : 16;
}

// Replaces the whole look and sets the font back to the page's size. That also drops the text
// rectangle set by PlaceViewButton and any smaller caption size, so Layout has to run after a
// restyling.
void StyleViewButton(CMyButton& button)
{
    button.roundedLook = 1;
    button.look = tagButtonLook();
    button.look.showIcon = 0;
    button.look.cornerRadius = 4;
    button.look.fillColours[0] = button.look.fillColours[1] = kTeal;
    button.look.fillColours[2] = button.look.fillColours[3] = 0xFFFFFFFF;
    button.look.borderColours[0] = button.look.borderColours[1] = kTeal;
    button.look.borderColours[2] = button.look.borderColours[3] = kRunMonitorFrameOutline;
    button.backColour = RGB(6, 145, 157);
    button.textColours[0] = button.textColours[1] = RGB(255, 255, 255);
    button.textColours[2] = button.textColours[3] = RGB(0, 87, 95);
    button.SetFont(g_strUiFontFace, ScaleMean(ViewButtonFontSize()), 400, 1);
}

// The size at which the caption fits its button, from the page's size down: the RunMonitorEnglish
// "Temperature curve" is wider than its 120 px.
int FittingCaptionSize(CMyButton& button, int width)
{
    constexpr int kSmallestSize = 12;
    constexpr int kSideMargin = 4;
    CClientDC dc(&button);
    const CString caption = button.GetWindowTextString();
    int size = ViewButtonFontSize();
    // Size 12 is the floor and is returned without being measured: from 16 the loop tries 16, 15,
    // 14 and 13, then settles for 12 even if the caption is still too wide.
    for (; size > kSmallestSize; --size) {
        CFontSet trial;
        trial.SetFont(g_strUiFontFace, ScaleMean(size), 400, 1);
        CFont* old = dc.SelectObject(&trial.font);
        const int needed = dc.GetTextExtent(caption).cx + 2 * ScaleX(kSideMargin);
        // The trial font is destroyed at the end of this pass, so it must leave the device context
        // first; GDI does not delete a font that is still selected.
        dc.SelectObject(old);
        if (needed <= width) {
            break;
        }
    }
    return size;
}

// The caption fills the button.
// What a view button needs for its caption at the page's own size.
int FullSizeCaptionWidth(CMyButton& button)
{
    constexpr int kSideMargin = 4;
    CFontSet full;
    full.SetFont(g_strUiFontFace, ScaleMean(ViewButtonFontSize()), 400, 1);
    // Rounded up to an even width, like the frame sizes, so that the caption is not cut by a
    // pixel.
    return EvenUp(KitTextWidth(full.font, button.GetWindowTextString()) + 2 * ScaleX(kSideMargin));
}

// Keeps the look's text rectangle, which is in the button's own coordinates, as large as the
// button. Moving the window alone would leave the rectangle of the old size.
void PlaceViewButton(CMyButton& button, int x, int y, int width, int height)
{
    button.MoveWindow(x, y, width, height);
    button.look.textRect = RECT{0, 0, width, height};
}

void SetChartFont(CMyDrawCurveDlg& chart)
{
    chart.SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 15 : 14), 400, 1);
}
} // namespace

// The charts get their axes and series here, before a window exists, so data can be given to them
// ahead of OnInitDialog. The owner may be null; the methods that use it test for that.
CRunMonitorDlg::CRunMonitorDlg(CMiddleDlg* owner) : CDialogEx(129), m_pOwner(owner)
{
    SetBackgroundColor(kRunMonitorPageColour, FALSE);
    ConfigureCharts();
}

// The loop sets what the three charts share, and the lines after it override single values for one
// chart. The order matters: run later, the loop would undo the temperature chart's margins,
// divisions and hover setting.
void CRunMonitorDlg::ConfigureCharts()
{
    for (CMyDrawCurveDlg& chart : m_charts) {
        chart.popupMode = FALSE;
        chart.roundedFrame = FALSE;
        chart.backgroundColour = RGB(255, 255, 255);
        chart.yDivisions = 10;
        chart.yLabelEvery = 1;
        chart.marginLeft = 70;
        chart.marginTop = 23;
        chart.marginRight = 21;
        chart.marginBottom = 30;
        chart.yAxisTitle = u"Fn";
        chart.hoverTipsOn = TRUE;
        chart.SetYMax(5000.0, FALSE, FALSE);
        chart.yMaxFloor = 2000.0;
    }
    CMyDrawCurveDlg& amplify = m_charts[CHART_AMPLIFY];
    amplify.SetXCycles(m_nXCycles, FALSE);
    amplify.lowRuleOn = TRUE;
    CMyDrawCurveDlg& melt = m_charts[CHART_MELT];
    // The range of 60 to 90 over 30 divisions makes each division 1 wide.
    melt.xMin = 60.0;
    melt.xMax = 90.0;
    melt.xDivisions = 30;
    melt.xLabelEvery = 5;
    melt.xDecimals = 2;
    CMyDrawCurveDlg& temperature = m_charts[CHART_TEMPERATURE];
    temperature.hoverTipsOn = FALSE;
    temperature.yMaxFloor = 1.0;
    // A maximum of 120 over 12 divisions makes each horizontal band 10 high.
    temperature.SetYMax(120.0, FALSE, FALSE);
    temperature.yDivisions = 12;
    temperature.xMin = 0.0;
    temperature.xMax = 300000.0;
    temperature.SetXDivisions(7);
    temperature.xLabelEvery = 1;
    temperature.xLabelFormat = 2;
    temperature.marginTop = 10;
    temperature.marginRight = 10;
    temperature.marginBottom = 40;
    temperature.curvePenWidth = 1;
    temperature.pointMarkers = TRUE;
    temperature.markerRadius = 3;
    temperature.drawXAxisLine = temperature.drawYAxisLine = TRUE;
    temperature.xAxisLineColour = temperature.yAxisLineColour = RGB(222, 222, 222);
    temperature.horizontalGridColour = temperature.verticalGridColour = RGB(234, 236, 239);
    // Series 0 has the block's colour and series 1 the lid's: RGB(64, 84, 178) is kBlockColour and
    // RGB(155, 47, 174) is kLidColour. OnEraseBkgnd draws the legend dots from those constants, so
    // a change must be made in both places.
    temperature.AllocSeries(2);
    temperature.SetSeries(0, 0, RGB(64, 84, 178), TRUE);
    temperature.SetSeries(1, 1, RGB(155, 47, 174), TRUE);
    // This has to follow AllocSeries, since it marks the series that exist at that moment.
    for (tagCurveSeries& one : temperature.series) {
        one.bTimeAxis = 1;
    }
}

BOOL CRunMonitorDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    textColour = RGB(102, 102, 102);
    FillSampleTypeLegend(m_legend, IsEnglish());
    m_legend.SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 15 : 13), 400, 1);
    m_legend.textColour = kRunMonitorTextColour;
    m_stateDlg.Create(129, this);
    CreateViewButtons();
    ConfigureProtocolView();
    ConfigurePlate();
    for (CMyDrawCurveDlg& chart : m_charts) {
        SetChartFont(chart);
        chart.Create(CMyDrawCurveDlg::kTemplate, this);
    }
    // Set after the last child is created and before the calls below, because RefreshLanguage and
    // ShowLowerView do little or nothing without it. A size message that arrives earlier is
    // ignored by OnSize for the same reason.
    m_bCreated = 1;
    Layout();
    UpdateChartTexts();
    // The buttons were created with empty captions. This call fills them in and lays the page out
    // again, so the widths measured from captions are final only after it.
    RefreshLanguage();
    // The melt chart is not shown here; it lies in the same rectangle as the amplification chart.
    m_charts[CHART_AMPLIFY].ShowWindow(SW_SHOW);
    m_plate.ShowWindow(SW_SHOW);
    m_stateDlg.ShowWindow(SW_SHOW);
    ShowLowerView(kLowerProtocol);
    return TRUE;
}

void CRunMonitorDlg::CreateViewButtons()
{
    const CRect none(0, 0, 0, 0);
    m_amplifyButton.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_AMPLIFY_CURVE);
    m_programButton.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_RUN_PROGRAM);
    m_temperatureButton.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_TEMPERATURE_CURVE);
    for (CMyButton* button : {&m_amplifyButton, &m_programButton, &m_temperatureButton}) {
        StyleViewButton(*button);
        button->ShowWindow(SW_SHOW);
    }
    // Unlike the three view buttons, this one stays hidden until ShowAddCyclesButton shows it.
    m_addCyclesButton.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_ADD_CYCLES);
    StyleViewButton(m_addCyclesButton);
    // The amplification chart is the only upper view: its button stays as the shown one.
    m_amplifyButton.EnableButton(FALSE);
}

// The run display: nothing to edit, the running step marked, no gradient panel.
void CRunMonitorDlg::ConfigureProtocolView()
{
    m_segDlg.m_bGradPanelOn = 0;
    m_segDlg.m_bEditable = 0;
    m_segDlg.m_bRunDisplay = 1;
    const int size = ScaleMean(IsEnglish() ? 15 : 14);
    m_segDlg.m_valueFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_stepNameFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_segNameFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_strSegBaseName = Text(kRunMonitorTextSegment);
    m_segDlg.m_strStepBaseName = Text(kRunMonitorTextStep);
    // One value serves both scroll bars for thickness and arrow length, which makes the arrows
    // square and the two bars equally thick.
    const int bar = ScaleY(34);
    m_segDlg.m_hScroll.arrowLength = m_segDlg.m_hScroll.height = bar;
    m_segDlg.m_vScroll.arrowLength = m_segDlg.m_vScroll.width = bar;
    // RefreshLanguage calls this method again to renew fonts and names, so the window is created
    // on the first pass only.
    if (m_segDlg.m_hWnd == nullptr) {
        m_segDlg.Create(CMySegDlg::kTemplateId, this);
    }
    // The view's derived sizes are worked out anew, since the fonts, base names and scroll bar
    // sizes above may have changed.
    m_segDlg.m_bHasGradient = m_segDlg.HasGradientStep();
    m_segDlg.CalcContentWidth();
    m_segDlg.RecalcLayout();
    m_segDlg.CalcVisibleSteps();
}

// Sets the cell sizes, the behaviour and the fonts before the window is created. Selection changes
// come back to this dialog as kSelectionChanged and are handled in WindowProc.
void CRunMonitorDlg::ConfigurePlate()
{
    m_plate.m_nCellHeight = ScaleY(38);
    m_plate.m_nCellWidth = ScaleX(50);
    m_plate.m_nColHeaderHeight = ScaleY(28);
    m_plate.m_nRowHeaderWidth = ScaleX(28);
    m_plate.m_bNotifyParent = TRUE;
    m_plate.m_bIgnoreDelete = TRUE;
    m_plate.m_bShowNumber = FALSE;
    m_plate.EnableSingleClickSelect();
    SetPlateFonts();
    m_plate.Create(CMySamPalteDlg::kTemplateId, this);
    m_plate.SetRowCount(8);
}

// Kept apart from ConfigurePlate so that RefreshLanguage can change the sizes without creating the
// plate a second time.
void CRunMonitorDlg::SetPlateFonts()
{
    const int size = ScaleMean(IsEnglish() ? 20 : 18);
    m_plate.SetFont(g_strUiFontFace, size, 400, 1);
    m_plate.SetHeaderFont(g_strUiFontFace, size, 400, 1);
    m_plate.SetBoldFont(g_strUiFontFace, size, 600, 1);
    m_plate.SetTypeLabelFont(g_strUiFontFace, ScaleMean(14), 400, 1);
}

void CRunMonitorDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, when there are no children to
    // move.
    if (m_bCreated) {
        Layout();
    }
}

// Computes every place afresh from the design rectangles, so it can run after any change of size,
// caption or font. Two pairs of windows share a rectangle: amplification with melt, and protocol
// with temperature, where ShowLowerView decides which one is seen.
void CRunMonitorDlg::Layout()
{
    const CRect curves = kCurveChart.Scaled();
    m_charts[CHART_AMPLIFY].MoveWindow(curves.left, curves.top, curves.Width(), curves.Height());
    m_charts[CHART_MELT].MoveWindow(curves.left, curves.top, curves.Width(), curves.Height());
    const CRect lower = kLowerView.Scaled();
    m_charts[CHART_TEMPERATURE].MoveWindow(lower.left, lower.top, lower.Width(), lower.Height());
    m_segDlg.MoveWindow(lower.left, lower.top, lower.Width(), lower.Height());
    const CRect plate = kPlate.Scaled();
    m_plate.MoveWindow(plate.left, plate.top, plate.Width(), plate.Height());

    const int fh = FrameHeight();
    const int fw = FrameWidth();
    const int bh = ButtonHeight();
    const int bw = ButtonWidth();
    // The margin between frame and buttons: at a scale of 1 it is (244 - 2 * 120) / 2 = 2. The
    // single upper button then takes 244 - 4 = 240, the room of two lower ones.
    const int p = (fw - 2 * bw) / 2;
    const int x = ScaleX(kFrameX);
    PlaceViewButton(m_amplifyButton, x + p, ScaleY(kUpperFrameY) + (fh - bh) / 2, fw - 2 * p, bh);
    // The lower switch widens for its captions at the page's size, as far as its panel lets it,
    // rather than shrinking them to nothing on a narrow screen.
    const CRect lowerPanel = kLowerPanel.Scaled();
    // Mirrors the frame's left inset at the panel's right end. At a scale of 1, 884 - 32 + 16 -
    // 120 = 748, so the button ends at 868, which is 16 inside the panel.
    const int addX = lowerPanel.right - x + lowerPanel.left - bw;
    // The widest each switch button may get while a gap of 16 to the add-cycles button remains: at
    // a scale of 1, (748 - 16 - 32 - 4) / 2 = 348.
    const int lowerRoom = (addX - ScaleX(kFrameX - kLowerPanel.x) - x - 2 * p) / 2;
    const int switchButton = std::min(
        std::max({bw, FullSizeCaptionWidth(m_programButton), FullSizeCaptionWidth(m_temperatureButton)}),
        lowerRoom);
    // OnEraseBkgnd draws the lower frame with this width, so frame and buttons widen together.
    // With unwidened buttons at a scale of 1 it is 2 * 120 + 4 = 244, the same as FrameWidth.
    m_nSwitchFrameWidth = 2 * switchButton + 2 * p;
    PlaceViewButton(m_programButton, x + p, ScaleY(kLowerFrameY) + (fh - bh) / 2, switchButton, bh);
    PlaceViewButton(m_temperatureButton, x + p + switchButton, ScaleY(kLowerFrameY) + (fh - bh) / 2,
                    switchButton, bh);
    // The two lower buttons sit side by side: both take the size that fits the wider caption.
    const int size = std::min(FittingCaptionSize(m_programButton, switchButton),
                              FittingCaptionSize(m_temperatureButton, switchButton));
    for (CMyButton* button : {&m_programButton, &m_temperatureButton}) {
        button->SetFont(g_strUiFontFace, ScaleMean(size), 400, 1);
        button->Invalidate();
    }

    // At the right end of the lower panel's header row, level with the view buttons.
    PlaceViewButton(m_addCyclesButton, addX, ScaleY(kLowerFrameY) + (fh - bh) / 2, bw, bh);
    m_addCyclesButton.SetFont(g_strUiFontFace, ScaleMean(FittingCaptionSize(m_addCyclesButton, bw)), 400, 1);

    const CRect panel = kStatePanel.Scaled();
    m_stateDlg.MoveWindow(panel.left, panel.top, panel.Width(), panel.Height());
    // The panels and frames are painted as background and not by child windows, so they need a
    // repaint when the sizes change.
    Invalidate(TRUE);
}

// Paints everything that is not a child window: page, panels, button frames, the lid and block
// legend, and the strip of sample types. The places have to match those in Layout.
BOOL CRunMonitorDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kRunMonitorPageColour);
    for (const tagDesignRect& design : {kUpperPanel, kLowerPanel, kStatePanel}) {
        const CRect r = design.Scaled();
        DrawRoundRect(pDC, r.left, r.top, r.Width(), r.Height(), 8, 8, 8, 8, TRUE, kPanelOutline, 1, TRUE,
                      0xFFFFFFFF);
    }
    const int x = ScaleX(kFrameX);
    for (int y : {kUpperFrameY, kLowerFrameY}) {
        // The switch width is taken once Layout has set it; a value of zero falls back to the
        // plain frame width.
        const int width = y == kLowerFrameY && m_nSwitchFrameWidth > 0 ? m_nSwitchFrameWidth : FrameWidth();
        DrawRoundRect(pDC, x, ScaleY(y), width, FrameHeight(), 8, 8, 8, 8, TRUE, kRunMonitorFrameOutline, 1,
                      TRUE, kTeal);
    }
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(textColour);
    // The dots and captions belong to the temperature chart and are left out while the protocol is
    // shown. ShowLowerView repaints exactly this area, x 363 to 581 and y 528 to 552, so moved
    // items need that rectangle changed too.
    if (m_nLowerView == kLowerTemperature) {
        DrawEllipseFilled(pDC, 0xFFFFFFFF, 1, kLidColour, ScaleX(363), ScaleY(534), ScaleX(376), ScaleY(547));
        CRect lid(ScaleX(384), ScaleY(528), ScaleX(456), ScaleY(552));
        pDC->DrawText(Text(kTextLid), &lid, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        DrawEllipseFilled(pDC, 0xFFFFFFFF, 1, kBlockColour, ScaleX(488), ScaleY(534), ScaleX(501),
                          ScaleY(547));
        CRect block(ScaleX(509), ScaleY(528), ScaleX(581), ScaleY(552));
        pDC->DrawText(Text(kTextBlock), &block, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // The dialog's font must not stay selected in a device context that belongs to the caller.
    pDC->SelectObject(old);
    DrawLegend(kLegendStrip.Scaled(), pDC, &m_legend);
    return TRUE;
}

BOOL CRunMonitorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_RUN_PROGRAM:
        ShowLowerView(kLowerProtocol);
        return TRUE;
    case IDC_TEMPERATURE_CURVE:
        ShowLowerView(kLowerTemperature);
        return TRUE;
    case IDC_AMPLIFY_CURVE:
        m_charts[CHART_AMPLIFY].ShowWindow(SW_SHOW);
        return TRUE;
    case IDC_ADD_CYCLES:
        if (m_pOwner != nullptr) {
            m_pOwner->AddCyclesToRunningSegment();
        }
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

// A new plate selection is copied first, then turned into visible curves, then the charts are
// rescaled. UpdateCurveVisibility is told not to redraw because RescaleCharts invalidates both
// charts right after it.
LRESULT CRunMonitorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CMySamPalteDlg::kSelectionChanged) {
        m_plate.GetSelectedWells(m_selectedWells);
        UpdateCurveVisibility(FALSE);
        RescaleCharts();
        return 1;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

// The shown view's button stays disabled, so it cannot be pressed again.
void CRunMonitorDlg::ShowLowerView(int view)
{
    m_nLowerView = view;
    // Before creation the choice is just remembered, as there are no windows to switch.
    if (!m_bCreated) {
        return;
    }
    const bool protocol = view == kLowerProtocol;
    m_segDlg.ShowWindow(protocol ? SW_SHOW : SW_HIDE);
    m_charts[CHART_TEMPERATURE].ShowWindow(protocol ? SW_HIDE : SW_SHOW);
    m_programButton.EnableButton(protocol ? FALSE : TRUE);
    m_temperatureButton.EnableButton(protocol ? TRUE : FALSE);
    // The legend is part of the painted background, so hiding or showing the chart alone would not
    // update it.
    const CRect legend(ScaleX(363), ScaleY(528), ScaleX(581), ScaleY(552));
    InvalidateRect(&legend, TRUE);
}

// Empties the page for another run: selection, protocol, curve data, state values and the marked
// step. The marks go to -1, which StepOf treats as no step, so the next SetCurrentStep has nothing
// to unmark.
void CRunMonitorDlg::ResetView(BOOL redraw)
{
    if (m_bCreated) {
        m_plate.ClearAllWells();
    }
    m_selectedWells.clear();
    if (m_segDlg.Segments().GetCount() > 0) {
        m_segDlg.SetSegments(nullptr, redraw);
    }
    m_segDlg.ResetRunPosition();
    for (CMyDrawCurveDlg& chart : m_charts) {
        chart.ClearAllSeriesData(redraw && m_bCreated);
    }
    m_stateDlg.GetPanel().ResetValues();
    m_nMarkedSegment = m_nMarkedStep = m_nMarkedCycle = -1;
    if (m_pOwner != nullptr && m_pOwner->GetExperimentData() != nullptr) {
        m_pOwner->GetExperimentData()->ResetMonitorChannelBtSelectState();
    }
}

// Turns a plain array into the pointer list that BuildSeries takes. The pointers refer to the
// caller's array; the wells are not copied here. The plate is updated only if the count equals the
// document's tube count, a test that BuildSeries repeats for the curves.
void CRunMonitorDlg::BuildSeriesFromArray(int count, const CTubeInfo* wells)
{
    if (count <= 0 || wells == nullptr) {
        return;
    }
    std::vector<CTubeInfo*> pointers;
    for (int t = 0; t < count; ++t) {
        pointers.push_back(const_cast<CTubeInfo*>(&wells[t]));
    }
    const CExperimentData* document = Document(nullptr);
    if (m_bCreated && document != nullptr && count == document->GetTubeCount()) {
        m_plate.SetTubes(pointers, TRUE);
    }
    BuildSeries(pointers);
}

// Lays out the amplification and melt series alike, one for each channel and well. Without a
// document, or with a well count other than the document's, nothing changes, because the series
// numbers would not fit the wells.
void CRunMonitorDlg::BuildSeries(const std::vector<CTubeInfo*>& wells)
{
    const CExperimentData* document = Document(nullptr);
    const int count = static_cast<int>(wells.size());
    if (count == 0 || document == nullptr || count != document->GetTubeCount()) {
        return;
    }
    const int channels = document->GetChannelCount();
    if (channels <= 0) {
        return;
    }
    for (CMyDrawCurveDlg* chart : {&m_charts[CHART_AMPLIFY], &m_charts[CHART_MELT]}) {
        chart->AllocSeries(channels * count);
        for (int c = 0; c < channels; ++c) {
            for (int t = 0; t < count; ++t) {
                const CTubeInfo* well = wells[static_cast<size_t>(t)];
                // A missing well keeps its slot, so the numbers of the wells after it do not
                // shift.
                if (well == nullptr) {
                    continue;
                }
                // Wells of one channel lie next to each other: with 96 wells, channel 2 and well 5
                // give 2 * 96 + 5 = 197. UpdateCurveVisibility reverses this with 197 / 96 = 2 and
                // 197 % 96 = 5, so the two must change together.
                const int index = c * count + t;
                const CDyeTargetInfo* target = well->GetTargetInfo(c);
                // A well without a target for this channel takes a default colour. The six
                // defaults repeat, so channel 7 gets entry 7 % 6 = 1.
                const COLORREF colour = target != nullptr ? target->GetTargetColor()
                                                          : kChannelDefaults[c % std::size(kChannelDefaults)];
                chart->SetSeries(index, c, colour, FALSE);
                chart->SetSeriesInfo(index, c, well->GetTubeLabel(document->GetColCount()),
                                     target != nullptr ? target->GetDyeName() : CString(),
                                     target != nullptr ? target->GetTargetName() : CString());
            }
        }
    }
}

void CRunMonitorDlg::SelectAllWells()
{
    if (!m_bCreated) {
        return;
    }
    m_plate.SelectAll();
    // Read back at once, so m_selectedWells is right on return whether or not kSelectionChanged
    // has been handled.
    m_plate.GetSelectedWells(m_selectedWells);
}

bool CRunMonitorDlg::SeriesShown(const CExperimentData& document, const CTubeInfo& well, int channel,
                                 const std::vector<int>& states, bool maintenance) const
{
    (void)document;
    const CDyeTargetInfo* target = well.GetTargetInfo(channel);
    // The maintenance user also sees targets that are not selected, but a channel without a target
    // has no curve for that user either.
    if (target == nullptr || (target->GetBeSelected() == 0 && !maintenance)) {
        return false;
    }
    // Wells without a sample type are hidden, and so are unknown samples that have no sample ID
    // yet.
    if (well.GetBeNoneSampleType() != 0 || (well.GetBeUnknown() != 0 && well.GetSampleID().IsEmpty())) {
        return false;
    }
    // A channel without a state counts as off.
    return channel < static_cast<int>(states.size()) && states[static_cast<size_t>(channel)] == 1;
}

// Sets the visible flag of each series from three conditions: the well exists, it is selected on
// the plate, and SeriesShown accepts its channel. The curve data is not touched, so a hidden curve
// can come back complete.
void CRunMonitorDlg::UpdateCurveVisibility(BOOL redraw)
{
    CExperimentData* document = m_pOwner != nullptr ? m_pOwner->GetExperimentData() : nullptr;
    if (document == nullptr) {
        return;
    }
    const std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
    const int count = static_cast<int>(wells.size());
    const std::vector<int> states = document->GetMonitorChannelBtSelectState();
    const bool maintenance = theApp.m_user.GetName() == CString(kMaintenanceName);
    // One flag for each well saves a search through the selection for every series. Selected
    // indices outside the current plate are skipped.
    std::vector<char> selected(static_cast<size_t>(count), 0);
    for (int well : m_selectedWells) {
        if (well >= 0 && well < count) {
            selected[static_cast<size_t>(well)] = 1;
        }
    }
    for (CMyDrawCurveDlg* chart : {&m_charts[CHART_AMPLIFY], &m_charts[CHART_MELT]}) {
        const int seriesCount = chart->GetSeriesCount();
        // The test for count guards the division and remainder below against an empty plate.
        for (int index = 0; index < seriesCount && count > 0; ++index) {
            const int t = index % count;
            const int c = index / count;
            const bool shown = wells[static_cast<size_t>(t)] != nullptr &&
                               selected[static_cast<size_t>(t)] != 0 &&
                               SeriesShown(*document, *wells[static_cast<size_t>(t)], c, states, maintenance);
            chart->series[static_cast<size_t>(index)].bVisible = shown ? 1 : 0;
        }
        if (redraw && m_bCreated) {
            chart->Invalidate(FALSE);
        }
    }
}

// Fits the y axes of both upper charts. Returns -1 without an owner, -2 without an experiment and
// 0 when done.
int CRunMonitorDlg::RescaleCharts()
{
    if (m_pOwner == nullptr) {
        return -1;
    }
    if (m_pOwner->GetExperimentData() == nullptr) {
        return -2;
    }
    for (CMyDrawCurveDlg* chart : {&m_charts[CHART_AMPLIFY], &m_charts[CHART_MELT]}) {
        chart->AutoScaleY(FALSE, 1.1);
        if (m_bCreated) {
            chart->Invalidate(FALSE);
        }
    }
    return 0;
}

void CRunMonitorDlg::ShowRunProtocol(const CLinkList<CSegItemInfo>& protocol)
{
    m_segDlg.SetSegments(&protocol, FALSE);
    m_segDlg.ResetRunPosition();
    m_segDlg.ClearSelection();
    // The old marks are positions in the previous protocol. Kept, they would make SetCurrentStep
    // clear the selection of an unrelated step in this one.
    m_nMarkedSegment = m_nMarkedStep = m_nMarkedCycle = -1;
}

namespace {
CStepItemInfo* StepOf(CLinkList<CSegItemInfo>& protocol, int segment, int step)
{
    // Negative positions are a normal input here, since -1 stands for no marked step.
    if (segment < 0 || step < 0) {
        return nullptr;
    }
    CSegItemInfo* shown = protocol.GetAt(segment);
    return shown != nullptr ? shown->GetStepAt(step) : nullptr;
}
} // namespace

// Moves the mark from the previous step to the given one. The old mark is cleared before the new
// one is set, so a repeated call with the same position, for example for the next cycle, ends with
// the step still marked.
int CRunMonitorDlg::SetCurrentStep(int segment, int step, int cycle)
{
    CLinkList<CSegItemInfo>& protocol = m_segDlg.Segments();
    if (CStepItemInfo* before = StepOf(protocol, m_nMarkedSegment, m_nMarkedStep)) {
        before->m_bSelected = 0;
    }
    if (CStepItemInfo* now = StepOf(protocol, segment, step)) {
        now->m_bSelected = 1;
        // The cycle passed in counts from 0 and the view counts from 1: cycle 0 is stored as 1.
        m_segDlg.m_nCurCycle = cycle + 1;
        m_segDlg.m_nCurSeg = segment;
        m_segDlg.m_nCurStep = step;
    }
    if (m_segDlg.m_hWnd != nullptr) {
        m_segDlg.EnsureStepVisible(segment, step);
        m_segDlg.Invalidate(FALSE);
    }
    // An invalid position is kept too: the next call then has nothing to clear.
    m_nMarkedSegment = segment;
    m_nMarkedStep = step;
    m_nMarkedCycle = cycle;
    return 0;
}

// Adds cycles to a segment in the protocol view and repaints it. A negative index and one past the
// end return different codes, and in both cases nothing is changed.
int CRunMonitorDlg::AddSegmentCycles(int segment, int count)
{
    if (segment < 0) {
        return kSegmentBelowZero;
    }
    CSegItemInfo* shown = m_segDlg.Segments().GetAt(segment);
    if (shown == nullptr) {
        return kSegmentTooLarge;
    }
    shown->m_nCycleNum += count;
    if (m_segDlg.m_hWnd != nullptr) {
        m_segDlg.Invalidate(FALSE);
    }
    return 0;
}

// Advances the clock by one second per call whatever the real time, so it has to be called once a
// second. The remaining time stops at zero: with a total of 3600, an elapsed 3601 gives 0 and not
// -1.
void CRunMonitorDlg::TickRunClock()
{
    CExperimentData* document = m_pOwner != nullptr ? m_pOwner->GetExperimentData() : nullptr;
    if (document == nullptr) {
        return;
    }
    CExperimentInfo* info = document->GetExpInfo();
    const int elapsed = info->GetHasRunSec() + 1;
    info->SetHasRunSec(elapsed);
    const int remaining = std::max(0, info->GetTotalSec() - elapsed);
    info->SetRemainSec(remaining);
    SetStateText(LABEL_REMAIN_TIME, FormatHms(remaining));
}

void CRunMonitorDlg::SetStateText(eStateLabel label, const CString& text)
{
    // The cast takes the number over unchanged, so eStateLabel and the panel's eValue must keep
    // the same values for the same rows. GetStateText depends on this as well.
    m_stateDlg.GetPanel().SetValue(static_cast<CMonitorBaseInfoDlg::eValue>(label), text);
}

CString CRunMonitorDlg::GetStateText(eStateLabel label) const
{
    return m_stateDlg.GetPanel().GetValue(static_cast<CMonitorBaseInfoDlg::eValue>(label));
}

void CRunMonitorDlg::ClearChart(eChart chart, BOOL redraw)
{
    m_charts[chart].ClearAllSeriesData(redraw && m_bCreated);
}

// For the amplification and melt charts the series number follows the layout of BuildSeries; for
// the temperature chart it is 0 for the block and 1 for the lid. The redraw is held back until the
// page has been created.
void CRunMonitorDlg::AddLivePoint(eChart chart, int series, double x, double y, double factor, BOOL redraw)
{
    const double xy[2] = {x, y};
    m_charts[chart].AddLivePoint(series, xy, factor, redraw && m_bCreated);
}

void CRunMonitorDlg::AutoScaleY(eChart chart, BOOL redraw, double factor)
{
    m_charts[chart].AutoScaleY(redraw && m_bCreated, factor);
}

// Counts the points of hidden curves too, so the result does not depend on the plate selection.
int CRunMonitorDlg::GetPointCount(eChart chart) const
{
    int count = 0;
    for (const tagCurveSeries& one : m_charts[chart].series) {
        count += one.points.GetCount();
    }
    return count;
}

// Counts visible flags, so a visible series that has no points yet is included.
int CRunMonitorDlg::GetVisibleSeriesCount(eChart chart) const
{
    return static_cast<int>(std::count_if(m_charts[chart].series.begin(), m_charts[chart].series.end(),
                                          [](const tagCurveSeries& one) { return one.bVisible != 0; }));
}

void CRunMonitorDlg::SetXCycles(int cycles)
{
    m_nXCycles = cycles;
    m_charts[CHART_AMPLIFY].SetXCycles(cycles, m_bCreated);
}

void CRunMonitorDlg::SetMeltRange(double from, double to)
{
    CMyDrawCurveDlg& melt = m_charts[CHART_MELT];
    melt.SetXMin(from);
    melt.SetXMax(to);
}

void CRunMonitorDlg::UpdateButtonTexts()
{
    m_amplifyButton.SetWindowText(Text(kTextAmplifyButton));
    m_programButton.SetWindowText(Text(kTextProgramButton));
    m_temperatureButton.SetWindowText(Text(kTextTemperatureButton));
    m_addCyclesButton.SetWindowText(Text(kTextAddCyclesButton));
}

void CRunMonitorDlg::ShowAddCyclesButton(BOOL show)
{
    // The button has no window before OnInitDialog; a call made earlier has no effect and is not
    // remembered.
    if (m_addCyclesButton.m_hWnd != nullptr) {
        m_addCyclesButton.ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

// One text serves twice, as the melt chart's x axis and the temperature chart's y axis. The other
// two y axes keep the title set in ConfigureCharts.
void CRunMonitorDlg::UpdateChartTexts()
{
    m_charts[CHART_AMPLIFY].xAxisTitle = Text(kTextCycleAxis);
    m_charts[CHART_MELT].xAxisTitle = Text(kTextTemperatureAxis);
    m_charts[CHART_TEMPERATURE].xAxisTitle = Text(kTextTimeAxis);
    m_charts[CHART_TEMPERATURE].yAxisTitle = Text(kTextTemperatureAxis);
}

// Renews everything that depends on the language. The captions are set before Layout, which
// measures them to choose button widths and font sizes. Layout also restores the text rectangles
// that StyleViewButton has just dropped, so it must stay at the end. Before creation there is
// nothing to renew, and OnInitDialog calls this method itself.
int CRunMonitorDlg::RefreshLanguage()
{
    if (!m_bCreated) {
        return 0;
    }
    for (CMyButton* button : {&m_amplifyButton, &m_programButton, &m_temperatureButton, &m_addCyclesButton}) {
        StyleViewButton(*button);
    }
    UpdateButtonTexts();
    UpdateChartTexts();
    for (CMyDrawCurveDlg& chart : m_charts) {
        SetChartFont(chart);
        chart.backgroundDirty = TRUE;
        chart.Invalidate(TRUE);
    }
    SetPlateFonts();
    m_plate.Invalidate();
    FillSampleTypeLegend(m_legend, IsEnglish());
    m_legend.SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 15 : 13), 400, 1);
    ConfigureProtocolView();
    // This follows ConfigureProtocolView, which has set the base names for segments and steps in
    // the current language.
    m_segDlg.CorrectNamesLanguage();
    m_segDlg.Invalidate();
    m_stateDlg.GetPanel().RefreshLanguage();
    Layout();
    return 0;
}
