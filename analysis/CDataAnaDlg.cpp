// The analysis page as a window: its controls and charts, their look and layout, the painted
// background and the messages that reach it.

#include "analysis/CDataAnaDlg.h"

#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kDataAnaTextCycleAxis = 56;
constexpr int kDataAnaTextTemperatureAxis = 184;
constexpr int kTextStandardCurve = 94;
constexpr int kTextThreshold = 120;
constexpr int kTextSettings = 293;
// In the order of eView: the three amplification views, then the melt peak and the melt curve.
constexpr int kViewTexts[] = {TextId(186), TextId(187), TextId(77), TextId(1441), TextId(1440)};
constexpr COLORREF kDataAnaPageColour = RGB(230, 244, 245);
constexpr COLORREF kDataAnaTextColour = RGB(57, 69, 101);
constexpr ARGB kDataAnaPanelOutline = 0xFFD8D8D8;
constexpr ARGB kSelectorTeal = 0xFF06919D;

// The numbers are left, top, width and height. The charts run from 904 to 1764 inside a panel from
// 900 to 1768, so the panel's outline stays visible at both sides.
constexpr tagDesignRect kCurveCharts{904, 56, 860, 436};
constexpr tagDesignRect kStdCurveChart{904, 511, 860, 346};
constexpr tagDesignRect kDataAnaPlate{17, 12, 868, 453};
// The strip starts where the plate ends, 12 + 453 = 465, and ends at 492, level with the chart
// panel on the right. A change of one rectangle has to be carried over to its neighbours.
constexpr tagDesignRect kDataAnaLegendStrip{17, 465, 868, 27};
constexpr tagDesignRect kResultList{21, 503, 863, 354};
constexpr tagDesignRect kViewSelector{975, 24, 240, 32};
constexpr tagDesignRect kThresholdLabel{1220, 24, 86, 32};
constexpr tagDesignRect kThresholdEdit{1312, 24, 160, 32};
constexpr tagDesignRect kThresholdChannel{1482, 24, 120, 32};
constexpr tagDesignRect kGraphSettings{1660, 24, 96, 32};
constexpr tagDesignRect kChartPanel{900, 12, 868, 480};
constexpr tagDesignRect kStdCurvePanel{900, 503, 868, 354};

void MoveTo(CWnd& window, const CRect& r)
{
    window.MoveWindow(r.left, r.top, r.Width(), r.Height());
}

// Margins: left and top by the x scale, right and bottom by the y scale.
void SetMargins(CMyDrawCurveDlg& chart, int left, int right, int top, int bottom)
{
    chart.marginLeft = ScaleX(left);
    chart.marginRight = ScaleY(right);
    chart.marginTop = ScaleX(top);
    chart.marginBottom = ScaleY(bottom);
}

// From 1 to 40 in 39 divisions makes one division a cycle, with a label at every third.
void CycleAxis(CMyDrawCurveDlg& chart)
{
    chart.xMin = 1.0;
    chart.xMax = 40.0;
    chart.SetXDivisions(39);
    chart.xLabelEvery = 3;
}

// From 60 to 90 in 30 divisions makes one division a degree, with a label at every fifth.
void MeltAxis(CMyDrawCurveDlg& chart)
{
    chart.xMin = 60.0;
    chart.xMax = 90.0;
    chart.xStep = 1.0;
    chart.SetXDivisions(30);
    chart.xLabelEvery = 5;
    chart.xDecimals = 2;
    // The axis labels whole degrees; a tip names the temperature of the point itself.
    chart.tipXDecimals = 2;
}
} // namespace

// No window exists yet, so this only fills members of the page and its charts. The chart windows
// are created later, in InitCharts.
CDataAnaDlg::CDataAnaDlg(CMiddleDlg* owner) : CDialogEx(kTemplate), m_pOwner(owner)
{
    SetBackgroundColor(kDataAnaPageColour, FALSE);
    ConfigureCharts();
}

CDataAnaDlg::~CDataAnaDlg() = default;

std::vector<CMyDrawCurveDlg*> CDataAnaDlg::Charts()
{
    return {&m_chartNormalized, &m_chartDeltaRn,   &m_chartFiltered,
            &m_chartMeltPeak,   &m_chartMeltCurve, &m_chartStdCurve};
}

// The five charts that Layout stacks in one rectangle. The standard curve is left out because it
// has a place of its own and stays visible beside them.
std::vector<CMyDrawCurveDlg*> CDataAnaDlg::CurveCharts()
{
    return {&m_chartNormalized, &m_chartDeltaRn, &m_chartFiltered, &m_chartMeltPeak, &m_chartMeltCurve};
}

// The six colours repeat: channel 7 takes entry 1. Adding the count before the second remainder
// keeps a negative channel inside the table, so -1 gives (-1 + 6) % 6 = 5, the last entry.
COLORREF CDataAnaDlg::ChannelDefaultColour(int channel)
{
    static constexpr COLORREF kDefaults[] = {RGB(0, 0, 255), RGB(255, 0, 0),    RGB(0, 255, 0),
                                             RGB(138, 0, 0), RGB(225, 199, 21), RGB(250, 145, 145)};
    constexpr int count = static_cast<int>(std::size(kDefaults));
    return kDefaults[((channel % count) + count) % count];
}

// The settings every chart keeps for the page's life; fonts and titles follow the language.
void CDataAnaDlg::ConfigureCharts()
{
    // The common settings come first, so that the blocks below can override them for a single
    // chart.
    for (CMyDrawCurveDlg* chart : Charts()) {
        chart->popupMode = FALSE;
        chart->extraOffsetOn = FALSE;
        chart->backgroundColour = RGB(255, 255, 255);
        chart->hoverTipsOn = TRUE;
        chart->SetYDivisions(10);
    }
    CycleAxis(m_chartNormalized);
    // This chart and the delta Rn chart carry the same axis title but work on different scales:
    // this one starts with a top of 1.0 and two decimals, the other with 5000. Their floors and
    // low rule limits differ accordingly.
    m_chartNormalized.yAxisTitle = u"Rn";
    m_chartNormalized.yDecimals = 2;
    m_chartNormalized.yMaxFloor = 0.5;
    m_chartNormalized.SetYMax(1.0, FALSE, TRUE);
    m_chartNormalized.lowRuleOn = TRUE;
    m_chartNormalized.lowRuleLimit = 0.1;
    m_chartNormalized.lowRuleOffset = 0.02;

    CycleAxis(m_chartDeltaRn);
    m_chartDeltaRn.yAxisTitle = u"Rn";
    m_chartDeltaRn.yMaxFloor = 2000.0;
    m_chartDeltaRn.SetYMax(5000.0, FALSE, TRUE);
    m_chartDeltaRn.lowRuleOn = TRUE;
    m_chartDeltaRn.lowRuleLimit = 100.0;
    m_chartDeltaRn.lowRuleOffset = 100.0;

    CycleAxis(m_chartFiltered);
    m_chartFiltered.yAxisTitle = u"Fn";
    m_chartFiltered.SetYMax(5000.0, FALSE, TRUE);

    MeltAxis(m_chartMeltPeak);
    m_chartMeltPeak.yAxisTitle = u"-d(Rn)/dT";
    m_chartMeltPeak.yDecimals = 2;
    m_chartMeltPeak.yMaxFloor = 0.0;
    m_chartMeltPeak.SetYMax(100.0, FALSE, TRUE);

    MeltAxis(m_chartMeltCurve);
    m_chartMeltCurve.yAxisTitle = u"Fn";
    m_chartMeltCurve.yMaxFloor = 2000.0;
    m_chartMeltCurve.SetYMax(5000.0, FALSE, TRUE);

    // Takes back the hover tips that the loop above switched on for all charts.
    m_chartStdCurve.hoverTipsOn = FALSE;
    m_chartStdCurve.yAxisTitle = u"Ct";
    m_chartStdCurve.xAxisTitle = u"Log(Conc)";
    m_chartStdCurve.xMax = 1.0;
    m_chartStdCurve.xDecimals = 2;
    m_chartStdCurve.SetXDivisions(10);
    m_chartStdCurve.yDecimals = 2;
    m_chartStdCurve.yMaxFloor = 20.0;
    m_chartStdCurve.SetYMax(20.0, FALSE, TRUE);
    m_chartStdCurve.drawMode = CMyDrawCurveDlg::kFitMode;
    m_chartStdCurve.extendXInFitMode = FALSE;
    m_chartStdCurve.pointMarkers = TRUE;
    m_chartStdCurve.legendOn = TRUE;
    m_chartStdCurve.sideCaptionOn = TRUE;
}

int CDataAnaDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CDialogEx::OnCreate(lpCreateStruct);
    // Gives the label a rectangle before the first Layout, which sets it again on each pass.
    m_rcThresholdLabel = kThresholdLabel.ScaledBar();
    return result;
}

// The order matters: the child windows are created first, then styled and filled, then placed,
// titled and shown. Layout moves all of them, so it cannot run before CreateControls and
// InitCharts are through.
BOOL CDataAnaDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreateControls();
    InitCharts();
    // From here on OnSize may lay out the page and RefreshLanguage may touch the controls, since
    // the windows both of them work on now exist.
    m_bCreated = 1;
    InitPageFont();
    InitLegend();
    InitButtons();
    InitCombos();
    InitThresholdEdit();
    InitResultList();
    InitPlate();
    Layout();
    SetTexts();
    ShowControls();
    return TRUE;
}

// The controls get an empty rectangle and no visible style, so nothing shows at a wrong place
// before Layout and ShowControls have run.
void CDataAnaDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    m_graphSettings.Create(CString(), WS_CHILD, none, this, IDC_GRAPH_SETTINGS);
    m_axisZoom.Create(CString(), WS_CHILD, none, this, IDC_AXIS_ZOOM);
    const DWORD editStyle = WS_CHILD | WS_TABSTOP;
    m_viewSelector.Create(nullptr, nullptr, editStyle, none, this, IDC_VIEW_SELECTOR);
    m_thresholdChannel.Create(nullptr, nullptr, editStyle, none, this, IDC_THRESHOLD_CHANNEL);
    m_thresholdEdit.Create(nullptr, nullptr, editStyle, none, this, IDC_THRESHOLD_EDIT);
    m_resultList.m_list.Create(CMyLstCtrl::kTemplate, this);
    m_plate.Create(CMySamPalteDlg::kTemplateId, this);
}

void CDataAnaDlg::InitCharts()
{
    ChartFonts();
    for (CMyDrawCurveDlg* chart : Charts()) {
        chart->curvePenWidth = 2;
    }
    SetMargins(m_chartNormalized, 70, 14, 12, 33);
    SetMargins(m_chartDeltaRn, 70, 14, 12, 33);
    SetMargins(m_chartFiltered, 70, 12, 14, 33);
    SetMargins(m_chartMeltPeak, 70, 12, 14, 33);
    SetMargins(m_chartMeltCurve, 70, 12, 14, 33);
    SetMargins(m_chartStdCurve, 59, 12, 52, 35);
    // Replaces the width of 2 set in the loop above by one that follows the screen scale, for the
    // standard curve alone.
    m_chartStdCurve.curvePenWidth = ScaleMean(2);
    // The windows are created last, so the fonts, margins and pen widths are in place when their
    // first messages arrive.
    for (CMyDrawCurveDlg* chart : Charts()) {
        chart->Create(CMyDrawCurveDlg::kTemplate, this);
    }
}

// Runs at start and again on a language change. English uses the larger size of 16, while the
// legend of the standard curve keeps 16 in either case.
void CDataAnaDlg::ChartFonts()
{
    for (CMyDrawCurveDlg* chart : Charts()) {
        chart->SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 16 : 14), 400, 1);
    }
    m_chartStdCurve.legendFont.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
}

// This font and colour are what OnEraseBkgnd uses to paint the threshold label.
void CDataAnaDlg::InitPageFont()
{
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 16 : 14), 400, 1);
    textColour = kDataAnaTextColour;
}

void CDataAnaDlg::InitLegend()
{
    FillSampleTypeLegend(m_legend, IsEnglish());
    m_legend.SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 15 : 13), 400, 1);
    m_legend.textColour = kDataAnaTextColour;
}

void CDataAnaDlg::InitButtons()
{
    // Both buttons get the same look because they take turns in one place on the page.
    for (CMyButton* button : {&m_graphSettings, &m_axisZoom}) {
        button->roundedLook = 1;
        // Starting from a default look makes a repeated call from RefreshLanguage end in the same
        // state as the first.
        button->look = tagButtonLook();
        button->look.iconPath = u".\\BkPic\\zoom.png";
        button->look.iconFrames = 1;
        // In design units the icon is 16 wide from 14, so it ends at 30, where the text rectangle
        // begins. The text runs to 96, the full width of the button.
        const int iconRect[4] = {ScaleX(14), ScaleX(10), ScaleMean(16), ScaleMean(16)};
        std::copy(std::begin(iconRect), std::end(iconRect), button->look.iconRect);
        button->look.textRect = RECT{ScaleX(30), 0, ScaleX(96), ScaleX(32)};
        std::fill(std::begin(button->textColours), std::end(button->textColours), RGB(255, 255, 255));
        button->backColour = RGB(255, 255, 255);
        button->SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 16 : 14), 400, 1);
    }
}

// The kit's selector look: grey outline turning teal under the mouse and with the focus.
void CDataAnaDlg::StyleSelector(CMyNewEdit& selector, int fontSize, COLORREF markColour)
{
    const ARGB borders[4] = {kDataAnaPanelOutline, kSelectorTeal, kSelectorTeal, kDataAnaPanelOutline};
    const ARGB backs[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF7F7F7};
    for (int state = 0; state < 4; ++state) {
        selector.borderColours[state] = borders[state];
        selector.backColours[state] = backs[state];
        selector.textColours[state] =
            state == CMyNewEdit::kDisabled ? RGB(198, 198, 198) : kDataAnaTextColour;
        selector.selectedTextColours[state] = kDataAnaTextColour;
        selector.selectionColours[state] = markColour;
    }
    selector.SetFont(g_strUiFontFace, ScaleMean(fontSize), 400, 1);
    // The metrics depend on the font, so they are updated after each change of it; RefreshLanguage
    // keeps to the same order.
    selector.UpdateTextMetrics();
}

void CDataAnaDlg::InitCombos()
{
    for (CMyNewCb* combo : {&m_viewSelector, &m_thresholdChannel}) {
        StyleSelector(*combo, IsEnglish() ? 15 : 14, RGB(6, 145, 157));
        combo->rightMargin = ScaleX(44);
        // The user can pick an entry but not type one, which is why the caret is hidden as well.
        combo->SetReadOnly(1);
        combo->setNotify = 1;
        combo->caretHidden = 1;
        combo->list.SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 15 : 14), 400, 1);
    }
    // When kTextSet arrives, WindowProc tells the two boxes apart by these tags.
    m_viewSelector.controlTag = kViewSelectorTag;
    m_thresholdChannel.controlTag = kThresholdChannelTag;
    m_viewSelector.list.ResetContent();
    // The entries are added in the order of eView, so that a list position can be used directly as
    // a view index, as GetViewIndex does.
    for (int id : kViewTexts) {
        m_viewSelector.list.AddString(Text(id), FALSE);
    }
    // The first entry, the Ct basis set below and the delta Rn chart shown by ShowControls have to
    // agree, or the page would open with a selector that names another view than the one on
    // screen.
    m_viewSelector.SetCurSel(0, FALSE, TRUE);
    m_nCtBasis = BASIS_DELTA_RN;
}

void CDataAnaDlg::InitThresholdEdit()
{
    StyleSelector(m_thresholdEdit, 18, RGB(126, 211, 219));
    m_thresholdEdit.controlTag = kThresholdEditTag;
    // Typing, Enter and the end of an in-place edit are reported to the page, where WindowProc
    // passes them to OnThresholdEdited and OnThresholdLeft.
    m_thresholdEdit.editNotify = 1;
    m_thresholdEdit.enterNotify = 1;
    m_thresholdEdit.inPlaceId = kThresholdEditTag;
}

void CDataAnaDlg::InitResultList()
{
    m_resultList.InitResultList();
}

// RefreshLanguage calls this again on a living plate, so whatever is added here has to bear being
// repeated.
void CDataAnaDlg::InitPlate()
{
    m_plate.SetRowCount(8);
    m_plate.EnableSingleClickSelect();
    // The page learns of a new well selection through kSelectionChanged in WindowProc.
    m_plate.m_bNotifyParent = TRUE;
    m_plate.m_bIgnoreDelete = TRUE;
    // The plate's surroundings take the page colour, so that no edge shows between the two.
    m_plate.m_crOutside = kDataAnaPageColour;
    m_plate.CFontSet::SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_plate.SetHeaderFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_plate.SetBoldFont(g_strUiFontFace, ScaleMean(18), 600, 1);
    m_plate.SetTypeLabelFont(g_strUiFontFace, ScaleMean(14), 400, 1);
    m_plate.m_nRowHeaderWidth = ScaleX(50);
    m_plate.m_nColHeaderHeight = ScaleY(38);
}

void CDataAnaDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Windows sends size messages while the page is still being created, before there are child
    // windows to move.
    if (m_bCreated) {
        Layout();
    }
}

void CDataAnaDlg::Layout()
{
    CRect curves = kCurveCharts.Scaled();
    // The charts start one pixel below their design top while the bottom stays. The shifted
    // rectangle is also the one recorded for m_layout below, so both agree.
    curves.top += 1;
    for (CMyDrawCurveDlg* chart : CurveCharts()) {
        MoveTo(*chart, curves);
    }
    MoveTo(m_chartStdCurve, kStdCurveChart.Scaled());
    MoveTo(m_plate, kDataAnaPlate.Scaled());
    MoveTo(m_resultList.m_list, kResultList.Scaled());
    MoveTo(m_viewSelector, kViewSelector.ScaledBar());
    MoveTo(m_thresholdEdit, kThresholdEdit.ScaledBar());
    MoveTo(m_thresholdChannel, kThresholdChannel.ScaledBar());
    MoveTo(m_graphSettings, kGraphSettings.ScaledBar());
    // The two settings buttons share one rectangle, so only one of them may be visible at a time.
    MoveTo(m_axisZoom, kGraphSettings.ScaledBar());
    m_rcThresholdLabel = kThresholdLabel.ScaledBar();

    GetClientRect(&m_layout.clientRect);
    // Without this each resize would add another set of rectangles to those of the old size.
    m_layout.childRects.RemoveAll();
    // These must match the places given to the windows above. One entry stands for the five
    // stacked charts and one for the two settings buttons.
    for (const CRect& r : {curves, kStdCurveChart.Scaled(), kDataAnaPlate.Scaled(), kResultList.Scaled(),
                           kViewSelector.ScaledBar(), kThresholdEdit.ScaledBar(),
                           kThresholdChannel.ScaledBar(), kGraphSettings.ScaledBar()}) {
        m_layout.AddChildRect(r.left, r.top, r.Width(), r.Height());
    }
    m_layout.CalcPaintRects();
    Invalidate(TRUE);
}

// Paints from back to front: the page colour, the two white panels, then the label and the legend.
// The charts and controls are child windows and draw themselves on top.
BOOL CDataAnaDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kDataAnaPageColour);
    for (const tagDesignRect& design : {kChartPanel, kStdCurvePanel}) {
        const CRect r = design.Scaled();
        DrawRoundRect(pDC, r.left, r.top, r.Width(), r.Height(), 8, 8, 8, 8, TRUE, kDataAnaPanelOutline, 1,
                      TRUE, 0xFFFFFFFF);
    }
    const int view = GetViewIndex();
    // The label belongs to the two views that have a threshold. A negative index, when there is no
    // selector window or no selection, matches neither and leaves it out.
    if (view == VIEW_DELTA_RN || view == VIEW_NORMALIZED) {
        CFont* old = pDC->SelectObject(&font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(textColour);
        CRect label = m_rcThresholdLabel;
        pDC->DrawText(Text(kTextThreshold), &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        // The DC is only lent to this handler, so its old font is put back before it is used
        // further.
        pDC->SelectObject(old);
    }
    DrawLegend(kDataAnaLegendStrip.Scaled(), pDC, &m_legend);
    return TRUE;
}

void CDataAnaDlg::SetTexts()
{
    m_graphSettings.SetWindowText(Text(kTextSettings));
    m_axisZoom.SetWindowText(Text(kTextSettings));
    for (CMyDrawCurveDlg* chart : {&m_chartNormalized, &m_chartDeltaRn, &m_chartFiltered}) {
        chart->xAxisTitle = Text(kDataAnaTextCycleAxis);
    }
    for (CMyDrawCurveDlg* chart : {&m_chartMeltPeak, &m_chartMeltCurve}) {
        chart->xAxisTitle = Text(kDataAnaTextTemperatureAxis);
    }
    m_chartStdCurve.chartTitle = Text(kTextStandardCurve);
    m_resultList.SetResultListTitles(PageState());
}

// Of the five stacked charts only delta Rn is shown, and of the two settings buttons only the
// graph settings. m_pCurChart records that chart, so that MakeCurrent knows which one to hide at
// the first change of view.
void CDataAnaDlg::ShowControls()
{
    m_graphSettings.ShowWindow(SW_SHOW);
    m_resultList.m_list.ShowWindow(SW_SHOW);
    m_plate.ShowWindow(SW_SHOW);
    m_chartDeltaRn.ShowWindow(SW_SHOW);
    m_chartStdCurve.ShowWindow(SW_SHOW);
    m_viewSelector.ShowWindow(SW_SHOW);
    m_thresholdChannel.ShowWindow(SW_SHOW);
    m_thresholdEdit.ShowWindow(SW_SHOW);
    m_pCurChart = &m_chartDeltaRn;
}

void CDataAnaDlg::RefreshLanguage()
{
    // Before the windows exist there is nothing to refresh, and OnInitDialog will take the texts
    // of the language then in force.
    if (!m_bCreated) {
        return;
    }
    const bool english = IsEnglish();
    InitPageFont();
    InitButtons();
    m_graphSettings.SetWindowText(Text(kTextSettings));
    m_axisZoom.SetWindowText(Text(kTextSettings));
    for (CMyNewCb* combo : {&m_viewSelector, &m_thresholdChannel}) {
        combo->SetFont(g_strUiFontFace, ScaleMean(english ? 15 : 14), 400, 1);
        combo->list.SetFont(g_strUiFontFace, ScaleMean(english ? 15 : 14), 400, 1);
        combo->UpdateTextMetrics();
    }
    // The entries are renamed in place and not added anew, so their positions keep their meaning.
    // Selecting the old position again brings the translated text into the box itself.
    const int position = m_viewSelector.GetCurSel();
    for (int i = 0; i < static_cast<int>(std::size(kViewTexts)); ++i) {
        m_viewSelector.SetItemText(i, Text(kViewTexts[i]));
    }
    m_viewSelector.SetCurSel(position, TRUE, TRUE);
    m_thresholdEdit.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_thresholdEdit.UpdateTextMetrics();
    ChartFonts();
    SetTexts();
    InitPlate();
    InitLegend();
    m_resultList.SetResultListWidths();
    m_resultList.RefreshSampleTypeColumn(PageState());
    for (CMyDrawCurveDlg* chart : Charts()) {
        // The axis titles and fonts have changed, so the chart's background is marked as outdated
        // together with the request to repaint.
        chart->backgroundDirty = TRUE;
        chart->Invalidate(TRUE);
    }
    // Also ends in an Invalidate of the page, which repaints the threshold label and the legend in
    // the new language.
    Layout();
}

void CDataAnaDlg::ShowThresholdControls(bool shown)
{
    m_thresholdEdit.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_thresholdChannel.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    // The label is painted text and not a window, so it can only be shown or hidden by a repaint.
    // OnEraseBkgnd decides by the selected view, so the selector must already stand on the new
    // one.
    InvalidateRect(&m_rcThresholdLabel, TRUE);
}

// Hides the old chart before showing the new one, as both may lie in the same rectangle. Passing
// the chart that is already current works too: it is hidden and shown again. Charts without a
// window are only recorded.
void CDataAnaDlg::MakeCurrent(CMyDrawCurveDlg& chart)
{
    if (m_pCurChart != nullptr && m_pCurChart->m_hWnd != nullptr) {
        m_pCurChart->ShowWindow(SW_HIDE);
    }
    m_pCurChart = &chart;
    if (chart.m_hWnd != nullptr) {
        chart.ShowWindow(SW_SHOW);
    }
}

BOOL CDataAnaDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_GRAPH_SETTINGS:
        OnGraphSettings();
        return TRUE;
    case IDC_AXIS_ZOOM:
        OnAxisZoom();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

LRESULT CDataAnaDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMySamPalteDlg::kSelectionChanged:
        return OnPlateSelChanged();
    // The tag of the sending box comes in wParam. A text set in any other edit, such as the
    // threshold edit, is taken as handled without an action.
    case CMyNewEdit::kTextSet:
        if (wParam == static_cast<WPARAM>(kViewSelectorTag)) {
            SwitchView();
        } else if (wParam == static_cast<WPARAM>(kThresholdChannelTag)) {
            OnThresholdChannelChanged();
        }
        return 0;
    case CMyDrawCurveDlg::kThresholdMoving:
        OnThresholdMoving(static_cast<int>(wParam));
        return 0;
    case CMyNewEdit::kTextEdited:
        OnThresholdEdited();
        return 0;
    // Enter and leaving the field both count as the end of the entry and go the same way.
    case CMyNewEdit::kEnterPressed:
    case CMyNewEdit::kInPlaceEnded:
        OnThresholdLeft();
        return 0;
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

// Gives -1 while the selector has no window and -2 when nothing is selected. Callers compare with
// the VIEW_ values, so both simply match no view.
int CDataAnaDlg::GetViewIndex() const
{
    if (m_viewSelector.m_hWnd == nullptr) {
        return -1;
    }
    const int position = m_viewSelector.GetCurSel();
    return position < 0 ? -2 : position;
}

CMyDrawCurveDlg* CDataAnaDlg::GetChartOfView(int view)
{
    switch (view) {
    case VIEW_DELTA_RN:
        return &m_chartDeltaRn;
    case VIEW_NORMALIZED:
        return &m_chartNormalized;
    case VIEW_FILTERED:
        return &m_chartFiltered;
    case VIEW_MELT_PEAK:
        return &m_chartMeltPeak;
    case VIEW_MELT_CURVE:
        return &m_chartMeltCurve;
    // Covers the negative results of GetViewIndex, so callers have to expect null.
    default:
        return nullptr;
    }
}

// The code tells why the pointer is null: PAGE_NO_OWNER when the owner is missing or has no
// window, PAGE_NO_DOCUMENT when the owner has no experiment. Callers that only need the pointer
// may pass null for the result.
CExperimentData* CDataAnaDlg::Document(int* result) const
{
    int code = PAGE_OK;
    CExperimentData* document = nullptr;
    if (m_pOwner == nullptr || m_pOwner->m_hWnd == nullptr) {
        code = PAGE_NO_OWNER;
    } else if ((document = m_pOwner->GetExperimentData()) == nullptr) {
        code = PAGE_NO_DOCUMENT;
    }
    if (result != nullptr) {
        *result = code;
    }
    return document;
}

// Collects the values afresh on each call, since the experiment and the user's level can change
// while the page lives. The document may be null, and pSelection points into this page, so the
// state should be used at once and not kept.
CResultList::tagPageState CDataAnaDlg::PageState() const
{
    CResultList::tagPageState state;
    state.pOwner = m_pOwner;
    state.pDocument = Document();
    state.pSelection = &m_selectionFlags;
    state.nUserLevel = theApp.m_user.m_nLevel;
    state.nQuantityDigits = theApp.m_nConcentrationDigits;
    return state;
}
