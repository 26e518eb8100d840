/*
 * Draws curves or fitted lines of several series in a plot with grid, labels, legend and threshold
 * lines, and answers the mouse over it. Axis limits and division counts are the base: setters and
 * autoscaling change them, the steps follow at once and the pixel scales at the next full paint. A
 * paint builds the picture on memory layers and copies it to the target in one go. It leaves
 * behind the scales, point pixels and threshold rows that hover, hit test and drag read, so mouse
 * handling depends on an earlier paint. A dragged threshold repaints from a cached background and
 * tells the owner window by message.
 */
#include "analysis/CMyDrawCurveDlg.h"

#include "controls/CMyGeneTipDlg.h"

#include "analysis/CAxisZoomDlg.h"
#include "analysis/ChartBitmapFile.h"
#include "analysis/ChartMath.h"
#include "analysis/CurveSeriesFunctions.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/CClientDC.h"
#include "platform/CFileDialog.h"
#include "platform/CMenu.h"
#include "platform/CPaintDC.h"
#include "platform/DesktopFunctions.h"
#include "platform/Gdiplus.h"
#include "platform/WindowDefs.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace {

constexpr COLORREF kPlotFill = 0xFAFAFA;
constexpr COLORREF kPlotFrame = 0xA4A4A4;
constexpr COLORREF kDrawCurveFrameOutline = 0xE7E7E7;
constexpr COLORREF kDrawCurveLabelColour = 0x565656;
// A COLORREF keeps blue in the high byte and red in the low one, so this value is red 0x39, green
// 0x45, blue 0x65.
constexpr COLORREF kTitleColour = 0x654539;
constexpr int kLabelGap = 10;
constexpr int kTickLength = 10;
constexpr int kFrameEdgeReach = 3; // the outline and its soft edge
constexpr int kTipReach = 4;       // a point within 3 pixels both ways shows the tip
// Given to points with a NaN or infinite coordinate; it lies so far from any mouse position that
// FindTipPoint cannot match it.
constexpr int kHiddenPixel = -1000000;
// Upper bound of the grid, tick and label loops, so that a tiny step over a wide range cannot keep
// a paint busy for long.
constexpr int kMaxGridLines = 10000;
// Stands in when the product of label interval and step is zero, which would otherwise put each
// label on the same value.
constexpr double kDefaultLabelStep = 100.0;
// Share of one y step that must be free below yMax before the top end gets a label of its own; the
// x axis measures its share in label steps instead.
constexpr double kYEndLabelShare = 0.95;
constexpr double kXEndLabelShare = 0.6;
constexpr int kTextSaveChartImage = 249;
constexpr int kTextNotSaved = 1370;
constexpr int kBitmapEquationX = 20;
constexpr int kTitleWidth = 120;
constexpr int kDrawCurveTitleHeight = 32;
constexpr int kTitleFontSize = 30;
constexpr COLORREF kPopupTitleColour = 0xE2AA0C;
constexpr COLORREF kPopupTitleBack = 0xF0F0F0;
constexpr double kPreciseLabelSlack = 1e-9;

// Builds a printf format at run time: 2 decimals give "%.2lf", and a negative count is taken as 0.
CString FixedFormat(int decimals)
{
    CString format;
    format.Format(u"%%.%dlf", std::max(0, decimals));
    return format;
}

void DrawLine(CDC& dc, int width, COLORREF colour, int x1, int y1, int x2, int y2)
{
    CPen pen(PS_SOLID, width, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    // The old pen goes back before the local one is destroyed, because GDI does not delete a pen
    // that is still selected into a device context.
    dc.SelectObject(old);
}

} // namespace

// The memory layers of one paint: B the background that becomes the picture, C the curves, F
// the rounded frame, and the cached background that threshold drags repaint from.
struct CMyDrawCurveDlg::tagLayers
{
    CSize size{0, 0};
    CDC background;
    CBitmap backgroundBitmap;
    CDC curves;
    CBitmap curvesBitmap;
    CDC frame;
    CBitmap frameBitmap;
    // Holds the finished background with curves and labels but without threshold lines and frame,
    // which Paint adds afterwards on each pass.
    CDC cache;
    CBitmap cacheBitmap;
    // What the frame layer was drawn for: it depends on nothing else, so it is drawn again only
    // when one of these changes.
    struct tagFrameLook
    {
        CRect plot;
        BOOL rounded;
        COLORREF background;
        ARGB panel;
        COLORREF plotFill;
        int radius;
        bool operator==(const tagFrameLook&) const = default;
    };
    // Empty in newly made layers, so the first comparison in Paint fails and the frame gets drawn.
    std::optional<tagFrameLook> frameLook;
};

// One series exists from the start, so index 0 can be set and filled before AllocSeries is called.
CMyDrawCurveDlg::CMyDrawCurveDlg() : CDialogEx(kTemplate), series(1) {}

// Defined here rather than in the class because deleting the layers needs the complete tagLayers
// type.
CMyDrawCurveDlg::~CMyDrawCurveDlg() = default;

// ---- axes and scaling -------------------------------------------------------------------

void CMyDrawCurveDlg::RecomputeXStep()
{
    // The division count stays and the step gives way: 0 to 100 in 5 divisions is a step of 20.
    // The lower bound of 1 avoids a division by zero. The decimals of the x labels are not touched
    // here; SetXDivisions chooses them after this call.
    xStep = (xMax - xMin) / std::max(1, xDivisions);
}

void CMyDrawCurveDlg::RecomputeYStep()
{
    yStep = (yMax - yMin) / std::max(1, yDivisions);
    // Whole steps need no decimals: 0 to 100 in 5 divisions labels 0, 20, 40, while 0 to 1 in 5
    // divisions has a step of 0.2 and uses yDecimals.
    yDecimalsInUse = IsWholeNumber(yStep) ? 0 : yDecimals;
}

void CMyDrawCurveDlg::SetXDivisions(double n)
{
    // Written as a negated comparison so that NaN is refused along with values below 1.
    if (!(n >= 1.0)) {
        return;
    }
    // The limit is applied before the cast, since converting a double beyond the range of int is
    // undefined. Fractions are cut off, so 7.9 gives 7 divisions.
    xDivisions = static_cast<int>(std::min(n, 1e6));
    RecomputeXStep();
    xDecimalsInUse = IsWholeNumber(xStep) ? 0 : xDecimals;
}

void CMyDrawCurveDlg::SetYDivisions(double n)
{
    if (!(n >= 1.0)) {
        return;
    }
    yDivisions = static_cast<int>(std::min(n, 1e6));
    RecomputeYStep();
}

// Makes the x axis count cycles from 1 with one division per cycle: 40 cycles give 1 to 40, 39
// divisions and a step of 1. A single cycle would leave no division at all and is refused. Labels
// and grid lines are thinned out separately, by the spacing worked out from the division count.
int CMyDrawCurveDlg::SetXCycles(int cycles, BOOL redraw)
{
    if (cycles <= 1) {
        return kTooFewCycles;
    }
    xMin = 1.0;
    xMax = cycles;
    xStep = 1.0;
    xDivisions = cycles - 1;
    xDecimalsInUse = 0;
    const tagCycleSpacing spacing = CycleAxisSpacing(xDivisions);
    xLabelEvery = spacing.labelEvery;
    verticalGridEvery = spacing.gridEvery;
    if (redraw) {
        Invalidate(TRUE);
    }
    return kDone;
}

void CMyDrawCurveDlg::SetXMin(double value)
{
    xMin = value;
    RecomputeXStep();
    InvalidateThresholds();
}

void CMyDrawCurveDlg::SetXMax(double value)
{
    xMax = value;
    RecomputeXStep();
    InvalidateThresholds();
}

void CMyDrawCurveDlg::SetYMin(double value)
{
    yMin = value;
    RecomputeYStep();
    InvalidateThresholds();
}

// The floor is optional because the autoscaling methods have applied it already, before checking
// that the range is open, and because limits typed by the user in OpenAxisDialog are taken as they
// are.
void CMyDrawCurveDlg::SetYMax(double value, BOOL redraw, BOOL applyFloor)
{
    yMax = applyFloor ? WithFloor(value) : value;
    RecomputeYStep();
    InvalidateThresholds();
    if (redraw) {
        Invalidate(TRUE);
    }
}

// Keeps the top of the y axis from falling below yMaxFloor, so that low curves are not stretched
// over the full height, unless the floor is disabled.
double CMyDrawCurveDlg::WithFloor(double value) const
{
    return !floorDisabled && value < yMaxFloor ? yMaxFloor : value;
}

// Moves the maximum outwards for a factor above 1 whatever its sign: with 1.25, 100 becomes 125
// and -100 becomes -80. Multiplying a negative maximum would push it below the data. The factor
// must not be 0; the autoscaling callers return early in that case.
double CMyDrawCurveDlg::ScaledMax(double max, double factor) const
{
    return max >= 0.0 ? max * factor : max / factor;
}

// Mirror of ScaledMax: with a factor of 1.25, 100 becomes 80 and -100 becomes -125. When the low
// rule is on, a minimum under its limit ignores the factor and is lowered by a fixed offset.
double CMyDrawCurveDlg::ScaledMin(double min, double factor) const
{
    if (lowRuleOn && min < lowRuleLimit) {
        return min - lowRuleOffset;
    }
    return min >= 0.0 ? min / factor : min * factor;
}

// A scaling never leaves a range without width: the pixel scale divides by it.
void CMyDrawCurveDlg::KeepRangeOpen(double& min, double& max) const
{
    // Reversed limits are treated like equal ones: the minimum stays and the maximum moves, so 5
    // and 5 become 5 to 6, and 8 and 5 become 8 to 9.
    if (!(max > min)) {
        max = min + 1.0;
    }
}

// Fits both axes to the joint range of the visible series that have a usable point range. The
// factor adds room on the y axis only; x takes the exact data range. With a factor of 0, or when
// no series qualifies, the axes stay as they are.
void CMyDrawCurveDlg::AutoScale(double factor)
{
    if (factor == 0.0 || series.empty()) {
        return;
    }
    bool found = false;
    double gxMin = 0.0, gxMax = 0.0, gyMin = 0.0, gyMax = 0.0;
    for (const tagCurveSeries& one : series) {
        double x0, x1, y0, y1;
        if (one.bVisible == 0 || GetSeriesPointRange(one, x0, x1, y0, y1) == 0) {
            continue;
        }
        // The first series found sets the limits and later ones widen them. Without that
        // distinction the starting zeros would count as data and pull the range towards 0.
        gxMin = found ? std::min(gxMin, x0) : x0;
        gxMax = found ? std::max(gxMax, x1) : x1;
        gyMin = found ? std::min(gyMin, y0) : y0;
        gyMax = found ? std::max(gyMax, y1) : y1;
        found = true;
    }
    if (!found) {
        return;
    }
    double newMax = WithFloor(ScaledMax(gyMax, factor));
    double newMin = ScaledMin(gyMin, factor);
    // Checked after the floor and the factor, as either can change the order of the two limits.
    // The two setters below each recompute the step, and the second does so from the final pair.
    KeepRangeOpen(newMin, newMax);
    SetYMax(newMax, FALSE, FALSE);
    SetYMin(newMin);
    // A single x value (one cycle) has no range to show: the axis stays as it was.
    if (gxMax > gxMin) {
        xMax = gxMax;
        xMin = gxMin;
        RecomputeXStep();
        InvalidateThresholds();
    }
}

// Fits the y axis only. The first series takes part even when hidden, but it cannot move the axis
// alone: at least one later visible series must have points, otherwise the limits stay.
void CMyDrawCurveDlg::AutoScaleY(BOOL redraw, double factor)
{
    if (factor == 0.0 || series.empty()) {
        return;
    }
    double gyMin = 0.0, gyMax = 0.0, x0, x1;
    // The call also fills x0 and x1, which are not used here; if it finds no range, the first
    // later series sets the limits instead.
    bool started = GetSeriesPointRange(series[0], x0, x1, gyMin, gyMax) != 0;
    bool othersFound = false;
    for (std::size_t i = 1; i < series.size(); ++i) {
        double y0, y1;
        if (series[i].bVisible == 0 || GetSeriesPointRange(series[i], x0, x1, y0, y1) == 0) {
            continue;
        }
        gyMin = started ? std::min(gyMin, y0) : y0;
        gyMax = started ? std::max(gyMax, y1) : y1;
        started = true;
        othersFound = true;
    }
    if (!othersFound) {
        return;
    }
    double newMax = WithFloor(ScaledMax(gyMax, factor));
    double newMin = ScaledMin(gyMin, factor);
    KeepRangeOpen(newMin, newMax);
    SetYMax(newMax, FALSE, FALSE);
    SetYMin(newMin);
    if (redraw) {
        Invalidate(TRUE);
    }
}

// Fits both axes to the fitted points and to the ends of the fitted lines, which may reach beyond
// the points. Visibility is not checked, so hidden series with a fit count too.
void CMyDrawCurveDlg::AutoScaleFit()
{
    double fxMin = 0.0, fxMax = 1.0, fyMin = 0.0, fyMax = 0.0;
    bool started = false;
    auto merge = [&](double x0, double x1, double y0, double y1) {
        fxMin = started ? std::min(fxMin, x0) : x0;
        fxMax = started ? std::max(fxMax, x1) : x1;
        fyMin = started ? std::min(fyMin, y0) : y0;
        fyMax = started ? std::max(fyMax, y1) : y1;
        started = true;
    };
    if (series.empty() || series[0].FitCount() < 2) {
        // Without a first fitted line the axes keep 0 in view.
        started = true;
    }
    for (const tagCurveSeries& one : series) {
        double x0, x1, y0, y1;
        if (GetSeriesFitRange(one, x0, x1, y0, y1) == 0) {
            continue;
        }
        merge(x0, x1, y0, y1);
        // A line may be stored with its ends in either order, so they are sorted before merging.
        merge(std::min(one.dLineStartX, one.dLineEndX), std::max(one.dLineStartX, one.dLineEndX),
              std::min(one.dLineStartY, one.dLineEndY), std::max(one.dLineStartY, one.dLineEndY));
    }
    // Equal limits are opened by 1 before rounding, because the pixel scale needs a range with
    // width.
    if (fxMin == fxMax) {
        fxMax += 1.0;
    }
    if (fyMin == fyMax) {
        fyMax += 1.0;
    }
    SetYMax(WithFloor(RoundFitMaximum(fyMax)), FALSE, FALSE);
    SetYMin(RoundFitMinimum(fyMin));
    SetXMax(RoundFitMaximum(fxMax));
    SetXMin(RoundFitMinimum(fxMin));
    Invalidate(TRUE);
}

// ---- series -----------------------------------------------------------------------------

bool CMyDrawCurveDlg::HasSeriesAt(int index) const
{
    return index >= 0 && index < GetSeriesCount();
}

// Returns with exactly count series in their initial state, or with none if count is negative or
// memory runs out. The negative case must be handled before the cast, which would turn -1 into a
// huge size. Going from 5 to 8 series resets the first five and creates three.
int CMyDrawCurveDlg::AllocSeries(int count)
{
    if (count < 0) {
        series.clear();
        return kAllocationFailed;
    }
    // The page allocates the same series for every analysis: the series there are made new
    // in place, so that their points' memory serves the next curves.
    const std::size_t kept = std::min(series.size(), static_cast<std::size_t>(count));
    try {
        series.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        series.clear();
        return kAllocationFailed;
    }
    // Only the series that existed before need a reset; those added by resize are new already.
    // When the array shrinks, kept equals count and the loop covers what is left.
    for (std::size_t i = 0; i < kept; ++i) {
        series[i].Reset();
    }
    return kAllocated;
}

int CMyDrawCurveDlg::SetSeries(int index, int channel, COLORREF colour, BOOL visible)
{
    if (series.empty()) {
        return kNoSeries;
    }
    if (!HasSeriesAt(index)) {
        return kIndexTooLarge;
    }
    tagCurveSeries& one = series[index];
    one.colour = colour;
    one.bVisible = visible;
    one.nChannel = channel;
    // Series are stored channel by channel, so subtracting the channel's first index leaves the
    // well. With 96 wells per channel and 12 columns, index 110 in channel 1 would be well 14, in
    // row 1 and column 2, both counted from 0. The channel passed must be the one whose block
    // holds the index.
    const int well = index - channel * kWellsPerChannel;
    one.nRow = well / kColumnsPerRow;
    one.nColumn = well % kColumnsPerRow;
    return kDone;
}

// Sets the texts and the channel; row and column keep what SetSeries worked out.
int CMyDrawCurveDlg::SetSeriesInfo(int index, int channel, const CString& thirdText, const CString& name,
                                   const CString& secondText)
{
    if (series.empty()) {
        return kNoSeries;
    }
    if (!HasSeriesAt(index)) {
        return kIndexTooLarge;
    }
    tagCurveSeries& one = series[index];
    one.nChannel = channel;
    one.strText3 = thirdText;
    one.strName = name;
    one.strText2 = secondText;
    return kDone;
}

int CMyDrawCurveDlg::SetChannelSeriesName(int channel, const CString& name, BOOL redraw)
{
    if (series.empty()) {
        return kNoSeries;
    }
    for (tagCurveSeries& one : series) {
        if (one.nChannel == channel) {
            one.strName = name;
            // Only the first series of the channel is renamed. A channel without a series is no
            // error, and the result is kDone as well.
            break;
        }
    }
    if (redraw && legendOn) {
        Invalidate(FALSE);
    }
    return kDone;
}

void CMyDrawCurveDlg::WidenX(double x)
{
    // Infinite or NaN values must not become axis limits, since steps and scales are derived from
    // them. In fit mode the x axis stays put unless extending it is allowed.
    if (!std::isfinite(x) || (drawMode == kFitMode && !extendXInFitMode)) {
        return;
    }
    if (x > xMax) {
        SetXMax(x);
    }
    if (x < xMin) {
        SetXMin(x);
    }
}

int CMyDrawCurveDlg::AddPoint(int index, const double xy[2])
{
    if (series.empty()) {
        return kNoSeries;
    }
    if (!HasSeriesAt(index)) {
        return kIndexTooLarge;
    }
    // The two pixel fields hold converted data values at first, not positions in the window;
    // DrawCurveSeries replaces them at the next paint. Values that are not finite are stored too
    // and are left out when drawing.
    series[index].points.AddTail(tagCurvePoint{xy[0], xy[1], ToPixel(xy[0]), ToPixel(xy[1])});
    // Paint draws threshold lines only while this is set.
    hasData = TRUE;
    WidenX(xy[0]);
    return kDone;
}

// Adds a point and makes room for it on the y axis. A refused index returns before any limit
// changes, and a y value that is not finite stays in the series without affecting the axis.
int CMyDrawCurveDlg::AddLivePoint(int index, const double xy[2], double factor, BOOL redraw)
{
    const int result = AddPoint(index, xy);
    if (result != kDone) {
        return result;
    }
    const double y = xy[1];
    if (drawMode != kFitMode || extendXInFitMode) {
        WidenXTo(xy[0]);
    }
    if (std::isfinite(y) && (drawMode != kFitMode || extendXInFitMode)) {
        if (y > yMax) {
            // With a factor of 1.25, a value of 120 above the old maximum raises the axis to 150,
            // or to the floor if that is higher.
            double newMax = WithFloor(factor * y);
            double min = yMin;
            KeepRangeOpen(min, newMax);
            SetYMax(newMax, FALSE, FALSE);
        }
        if (y < yMin) {
            // Moves the minimum outwards past the point: with a factor of 1.25, -10 gives -12.5
            // and 10 gives 8. A factor of 0 means no extra room and would otherwise divide by
            // zero.
            double newMin = factor == 0.0 ? y : (y >= 0.0 ? y / factor : y * factor);
            if (!(newMin < yMax)) {
                // Here the minimum gives way and yMax stays, unlike in KeepRangeOpen, which moves
                // the maximum.
                newMin = yMax - 1.0;
            }
            SetYMin(newMin);
        }
    }
    if (redraw) {
        Invalidate(FALSE);
    }
    return kDone;
}

// A live point past either end of the x axis widens it; the divisions stay, so the step follows.
void CMyDrawCurveDlg::WidenXTo(double x)
{
    if (!std::isfinite(x) || (x <= xMax && x >= xMin)) {
        return;
    }
    xMax = std::max(xMax, x);
    xMin = std::min(xMin, x);
    RecomputeXStep();
    xDecimalsInUse = IsWholeNumber(xStep) ? 0 : xDecimals;
}

// Empties the series but keeps their number, so that indices stay valid for the next points.
void CMyDrawCurveDlg::ClearAllSeriesData(BOOL redraw)
{
    hasData = FALSE;
    for (tagCurveSeries& one : series) {
        one.ClearData();
    }
    if (redraw) {
        Invalidate(FALSE);
    }
}

int CMyDrawCurveDlg::ClearSeries(int index)
{
    // With several series the flag stays set, because the others may still hold data.
    if (series.size() == 1) {
        hasData = FALSE;
    }
    if (index < 0) {
        return kNegativeIndex;
    }
    if (series.empty()) {
        return kNoSeriesArray;
    }
    if (index >= GetSeriesCount()) {
        return kIndexTooLarge;
    }
    series[index].ClearData();
    return kDone;
}

int CMyDrawCurveDlg::SetSeriesFitLine(int index, const tagStdCurveLine* line)
{
    if (!HasSeriesAt(index)) {
        return kNoSeries;
    }
    if (SetSeriesFit(line, series[index]) != kFitSet) {
        return kFitRefused;
    }
    hasData = TRUE;
    return kDone;
}

// A threshold line keeps its pixel row between paints, and a new y range makes that row stale.
// Each line of each channel is flagged, not just the selected one, so a line selected later is
// placed correctly too. DrawThresholdLines then works out the row from the value.
int CMyDrawCurveDlg::InvalidateThresholds()
{
    if (!thresholdsShown || !hoverTipsOn) {
        return kThresholdsUntouched;
    }
    for (CChanThreInfo& channel : thresholdLines) {
        for (CThreLineInfo& line : channel.m_lines) {
            line.m_bRecompute = 1;
        }
    }
    return kThresholdsInvalidated;
}

int CMyDrawCurveDlg::QualifyingLegendCount() const
{
    int n = 0;
    for (const tagCurveSeries& one : series) {
        // The same condition is used by DrawTitleAndLegend and FirstQualifyingSeries. It must stay
        // the same in all three, because Paint reserves room for as many lines as are counted
        // here.
        if (one.bVisible != 0 && one.bLegend != 0 && one.FitCount() >= 2) {
            ++n;
        }
    }
    return n;
}

const tagCurveSeries* CMyDrawCurveDlg::FirstQualifyingSeries() const
{
    for (const tagCurveSeries& one : series) {
        if (one.bVisible != 0 && one.bLegend != 0 && one.FitCount() >= 2) {
            return &one;
        }
    }
    return nullptr;
}

// ---- window -----------------------------------------------------------------------------

int CMyDrawCurveDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The legend measures are turned into screen pixels in place, before the window exists, so
    // painting uses them without scaling again.
    legendX = ScaleX(legendX);
    legendTop = ScaleY(legendTop);
    legendGap = ScaleY(legendGap);
    const int result = CDialogEx::OnCreate(lpCreateStruct);
    // The tip window is created together with the chart; ShowTipAt later only fills, moves and
    // shows it.
    tip.Create(CFloatDlg::kTemplate, this);
    return result;
}

BOOL CMyDrawCurveDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (windowWidth > 0 && windowHeight > 0) {
        MoveWindow(windowX, windowY, windowWidth, windowHeight);
    }
    const CRect none(0, 0, 0, 0);
    // Button and title are created without WS_VISIBLE and with an empty rectangle, so they stay
    // out of sight unless popup mode places and shows them.
    closeButton.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, kCloseButtonId);
    titleLabel.Create(u"标题", WS_CHILD, none, this, kTitleLabelId);
    if (popupMode) {
        CenterWindow();
        closeButton.captionGlyph = 3;
        closeButton.MoveWindow(ScaleX(1300), ScaleY(24), ScaleX(32), ScaleY(32));
        titleLabel.MoveWindow(ScaleX(30), ScaleY(20), ScaleX(170), ScaleY(40));
        titleLabel.textColour = kPopupTitleColour;
        titleLabel.opaque = 1;
        titleLabel.backColour = kPopupTitleBack;
        RECT work{0, 0, 0, 0};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        // GetSystemMetrics returns 0 on failure, so the sizes are held at 1 or more before they
        // are used as divisors.
        const double screenWidth = std::max(1, GetSystemMetrics(SM_CXSCREEN));
        const double screenHeight = std::max(1, GetSystemMetrics(SM_CYSCREEN));
        const double workShare =
            ((work.bottom - work.top) / screenHeight + (work.right - work.left) / screenWidth) / 2.0;
        // The font follows the screen resolution and the share of the screen left by the taskbar.
        // At 96 dpi on 1920 x 1080 with a work area of 1920 x 1040, the share is about 0.98 and
        // the height 29.
        const int height = static_cast<int>(kTitleFontSize * g_nScreenDpiY / 96.0 * workShare);
        titleLabel.SetFont(g_strUiFontFace, std::max(1, height), FW_NORMAL, 1);
        closeButton.ShowWindow(SW_SHOW);
        titleLabel.ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CMyDrawCurveDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // In popup mode the title band takes its space above the plot, and the optional extra offset
    // is added to it. Paint may lower the top further for the legend, but does so in a copy of
    // this rectangle.
    int top = marginTop;
    if (popupMode) {
        top += titleBandHeight;
    }
    if (extraOffsetOn) {
        top += extraTopOffset;
    }
    plotRect = CRect(marginLeft, top, cx - marginRight, cy - marginBottom);
    backgroundDirty = TRUE;
}

CSize CMyDrawCurveDlg::ClientSize() const
{
    // Without a window the size is reported as empty, which Paint and SaveAsBitmap take as nothing
    // to draw.
    if (!m_hWnd) {
        return CSize(0, 0);
    }
    CRect client;
    GetClientRect(&client);
    return CSize(client.Width(), client.Height());
}

BOOL CMyDrawCurveDlg::OnEraseBkgnd(CDC*)
{
    // Paint covers the whole client area with one finished picture, so erasing first would only
    // cause flicker.
    return TRUE;
}

void CMyDrawCurveDlg::OnPaint()
{
    CPaintDC dc(this);
    Paint(dc, ePaintTarget::kScreen);
}

void CMyDrawCurveDlg::DrawChart(CDC& dc)
{
    Paint(dc, ePaintTarget::kScreen);
}

LRESULT CMyDrawCurveDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Lets other windows ask for a repaint by message. The message ends here in any case, but only
    // a wParam of 0 redraws the chart.
    if (message == kRepaintMessage) {
        if (wParam == 0) {
            Invalidate(TRUE);
        }
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

// The window that receives the threshold messages: the real parent if there is one, otherwise the
// parent given at creation. The result can be null, so callers test it.
CWnd* CMyDrawCurveDlg::Owner() const
{
    CWnd* parent = GetParent();
    return parent != nullptr ? parent : m_pParentWnd;
}

// ---- painting ---------------------------------------------------------------------------

void CMyDrawCurveDlg::EnsureLayers(CDC& reference, CSize size)
{
    if (m_layers && m_layers->size == size) {
        return;
    }
    m_layers = std::make_unique<tagLayers>();
    m_layers->size = size;
    auto make = [&](CDC& dc, CBitmap& bitmap) {
        dc.CreateCompatibleDC(&reference);
        bitmap.CreateCompatibleBitmap(&reference, size.cx, size.cy);
        dc.SelectObject(&bitmap);
    };
    make(m_layers->background, m_layers->backgroundBitmap);
    make(m_layers->curves, m_layers->curvesBitmap);
    make(m_layers->frame, m_layers->frameBitmap);
    make(m_layers->cache, m_layers->cacheBitmap);
    // The new cache bitmap has no picture yet, so the next paint must not copy from it.
    backgroundDirty = TRUE;
}

// Puts one picture together in a fixed order: background with curves, threshold lines, rounded
// frame, then a single copy to the target. The cache is filled before the threshold lines are
// added; that is why a drag can restore the background without leaving old lines behind.
void CMyDrawCurveDlg::Paint(CDC& target, ePaintTarget kind)
{
    const CSize size = ClientSize();
    if (size.cx <= 0 || size.cy <= 0) {
        return;
    }
    EnsureLayers(target, size);
    CRect plot = plotRect;
    const int legendLines = QualifyingLegendCount();
    if (kind == ePaintTarget::kScreen && legendOn && legendLines > 0) {
        const int legendBottom = legendTop + legendLines * (legendFont.fontHeight + legendGap);
        // Room for the legend is taken from the top of the plot, and only if some height remains.
        // With legendTop 10, three lines of 16 + 4 pixels end at 70; a marginTop of 40 then moves
        // the plot down by 30.
        if (legendBottom > marginTop && plot.top + (legendBottom - marginTop) < plot.bottom) {
            plot.top += legendBottom - marginTop;
        }
    }
    tagLayers& layers = *m_layers;
    // The frame depends only on the plot rectangle and the frame settings.
    const tagLayers::tagFrameLook look{plot,        roundedFrame, backgroundColour,
                                       panelColour, plotColour,   frameCornerRadius};
    if (layers.frameLook != look) {
        DrawFrameLayer(layers.frame, plot);
        layers.frameLook = look;
    }
    // The bitmap version shows an equation instead of the legend, so it neither uses nor refills
    // the cache of the screen picture.
    if (kind == ePaintTarget::kBitmap) {
        DrawBackground(layers.background, plot, kind);
    } else if (paintFromCache && !backgroundDirty && plot == m_paintPlot) {
        layers.background.BitBlt(0, 0, size.cx, size.cy, &layers.cache, 0, 0, SRCCOPY);
    } else {
        DrawBackground(layers.background, plot, kind);
        layers.cache.BitBlt(0, 0, size.cx, size.cy, &layers.background, 0, 0, SRCCOPY);
        backgroundDirty = FALSE;
    }
    // Valid for one paint only; the next ordinary repaint draws everything again and so picks up
    // new points and limits.
    paintFromCache = FALSE;
    // Mouse handling uses this rectangle rather than plotRect, since it is where the plot really
    // stands after making room for the legend.
    m_paintPlot = plot;
    if (thresholdsShown && thresholdsEnabled && hasData) {
        DrawThresholdLines(layers.background, plot);
    }
    if (roundedFrame) {
        OverlayRoundedFrame(layers.background, layers.frame, plot);
    }
    target.BitBlt(0, 0, size.cx, size.cy, &layers.background, 0, 0, SRCCOPY);
}

void CMyDrawCurveDlg::OverlayRoundedFrame(CDC& background, CDC& frame, const CRect& plot) const
{
    // The frame layer is the panel colour (see-through) except the corners and the outline,
    // which lie within the corner radius of the plot's edges: only those strips are copied.
    const int band = std::max(0, frameCornerRadius) + kFrameEdgeReach;
    // Half the plot plus one pixel is enough for two opposite strips to meet in a plot smaller
    // than two bands.
    const int across = std::min(band, plot.Height() / 2 + 1);
    const int down = std::min(band, plot.Width() / 2 + 1);
    // Top and bottom strips span the full width and the side strips fill the height between them.
    // With a band of 7, a plot of 400 x 300 copies two strips of 400 x 7 and two of 7 x 286.
    const CRect strips[] = {
        {plot.left, plot.top, plot.right, plot.top + across},
        {plot.left, plot.bottom - across, plot.right, plot.bottom},
        {plot.left, plot.top + across, plot.left + down, plot.bottom - across},
        {plot.right - down, plot.top + across, plot.right, plot.bottom - across},
    };
    const COLORREF key = ArgbToColorRef(panelColour);
    for (const CRect& strip : strips) {
        // In a very low plot nothing is left for the sides: at a height of 10 and a band of 7,
        // across is 6 and the side strips would be -2 high.
        if (strip.Width() > 0 && strip.Height() > 0) {
            background.TransparentBlt(strip.left, strip.top, strip.Width(), strip.Height(), &frame,
                                      strip.left, strip.top, strip.Width(), strip.Height(), key);
        }
    }
}

// Prepares the layer that OverlayRoundedFrame copies from. The plot rectangle is filled with
// plotColour and then covered by a rounded shape in the panel colour, so plotColour remains only
// in the corners outside the curve.
void CMyDrawCurveDlg::DrawFrameLayer(CDC& dc, const CRect& plot)
{
    const CSize size = m_layers->size;
    if (!roundedFrame) {
        dc.FillSolidRect(0, 0, size.cx, size.cy, backgroundColour);
        return;
    }
    const COLORREF panel = ArgbToColorRef(panelColour);
    dc.FillSolidRect(0, 0, size.cx, size.cy, panel);
    dc.FillSolidRect(&plot, plotColour);
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    const auto r = static_cast<float>(frameCornerRadius);
    const auto left = static_cast<float>(plot.left);
    const auto top = static_cast<float>(plot.top);
    // The right and bottom edges of a rectangle lie one pixel past its area, so 1 is subtracted to
    // keep the outline inside the plot.
    const auto right = static_cast<float>(plot.right - 1);
    const auto bottom = static_cast<float>(plot.bottom - 1);
    // The four arcs run clockwise from the top left corner, each sweeping 90 degrees; the path
    // joins them with straight edges, and closing it adds the left one.
    path.AddArc(left, top, 2 * r, 2 * r, 180, 90);
    path.AddArc(right - 2 * r, top, 2 * r, 2 * r, 270, 90);
    path.AddArc(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r, 0, 90);
    path.AddArc(left, bottom - 2 * r, 2 * r, 2 * r, 90, 90);
    path.CloseFigure();
    // The alpha bits are forced on so that the inside becomes exactly the key colour. A
    // translucent fill would mix with what lies below, and TransparentBlt would no longer leave
    // those pixels out.
    Gdiplus::SolidBrush fill(Gdiplus::Color(panelColour | 0xFF000000));
    graphics.FillPath(&fill, &path);
    Gdiplus::Pen outline(Gdiplus::Color(ColorRefToArgb(kDrawCurveFrameOutline)), 1.0f);
    graphics.DrawPath(&outline, &path);
}

void CMyDrawCurveDlg::DrawBackground(CDC& dc, const CRect& plot, ePaintTarget kind)
{
    const CSize size = m_layers->size;
    dc.FillSolidRect(0, 0, size.cx, size.cy, backgroundColour);
    const double xPerDivision = static_cast<double>(plot.Width()) / std::max(1, xDivisions);
    const double yPerDivision = static_cast<double>(plot.Height()) / std::max(1, yDivisions);
    // Pixels per unit on each axis: a plot 500 wide with 5 divisions has 100 pixels per division,
    // and a step of 20 makes that 5 per unit. Curves, labels, threshold lines and the drag all use
    // these scales, so they are set before anything is placed; a paint from the cache keeps them.
    xScale = xPerDivision / UsableStep(xStep);
    yScale = yPerDivision / UsableStep(yStep);
    CRect area(plot.left, std::max(plot.top - 1, 0), plot.right, std::max(plot.bottom + 2, 0));
    dc.FillSolidRect(&area, kPlotFill);
    if (!roundedFrame) {
        CBrush frame(kPlotFrame);
        dc.FrameRect(&area, &frame);
    }
    DrawGrid(dc, plot, xPerDivision, yPerDivision);
    DrawAxisLinesAndTicks(dc, plot, xPerDivision);
    DrawSideCaption(dc);
    if (!series.empty()) {
        if (kind == ePaintTarget::kScreen) {
            DrawTitleAndLegend(dc);
        } else {
            DrawBitmapEquation(dc);
        }
    }
    // Only the plot comes back from the curve layer, so only the plot goes to it.
    m_layers->curves.BitBlt(plot.left, plot.top, plot.Width(), plot.Height(), &dc, plot.left, plot.top,
                            SRCCOPY);
    DrawSeries(m_layers->curves, plot);
    dc.BitBlt(plot.left, plot.top, plot.Width(), plot.Height(), &m_layers->curves, plot.left, plot.top,
              SRCCOPY);
    // Labels and axis titles come after the curves, as the copy above would overwrite text that
    // lies inside the plot. The three methods below rely on the font, colour and transparent mode
    // set here.
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kDrawCurveLabelColour);
    DrawYLabels(dc, plot);
    DrawXLabels(dc, plot);
    DrawAxisTitles(dc, plot);
    dc.SelectObject(oldFont);
}

void CMyDrawCurveDlg::DrawGrid(CDC& dc, const CRect& plot, double xPerDivision, double yPerDivision)
{
    if (drawHorizontalGrid) {
        const double step = yStep == 0.0 ? 1.0 : yStep;
        const double whole = std::floor(step);
        // Adding the whole part of the step leaves out a line that would fall on the top edge:
        // from 0 to 100 by 20, k stops at 4 because 100 + 20 exceeds 100. The bottom edge is
        // skipped by starting at 1.
        for (int k = 1; step > 0.0 && k < kMaxGridLines && yMin + k * step + whole <= yMax; ++k) {
            const int y = ToPixel(plot.bottom - k * yPerDivision);
            DrawLine(dc, horizontalGridWidth, horizontalGridColour, plot.left + 1, y, plot.right - 1, y);
        }
    }
    if (drawVerticalGrid) {
        const int every = verticalGridEvery > 0 ? verticalGridEvery : 1;
        const double whole = std::floor(xStep);
        // On an axis from 1 to 40 with step 1 the last possible line is at 39, so none falls on
        // the right edge. verticalGridEvery thins the lines by skipping divisions.
        for (int k = every; xStep > 0.0 && k < kMaxGridLines && xMin + k * xStep + whole < xMax + xStep;
             k += every) {
            const int x = ToPixel(plot.left + k * xPerDivision);
            DrawLine(dc, verticalGridWidth, verticalGridColour, x, plot.top + 1, x, plot.bottom - 1);
        }
    }
}

void CMyDrawCurveDlg::DrawAxisLinesAndTicks(CDC& dc, const CRect& plot, double xPerDivision)
{
    if (drawXAxisLine) {
        DrawLine(dc, xAxisLineWidth, xAxisLineColour, plot.left, plot.bottom, plot.right, plot.bottom);
    }
    if (drawYAxisLine) {
        DrawLine(dc, yAxisLineWidth, yAxisLineColour, plot.left, plot.top, plot.left, plot.bottom);
    }
    // Each division gets a tick, also those without a label. The test for a positive step matters
    // because a zero step would never move past xMax and would run up to the loop limit.
    if (drawXTicks && xStep > 0.0) {
        for (int i = 0; i < kMaxGridLines && xMin + i * xStep <= xMax; ++i) {
            const int x = ToPixel(plot.left + i * xPerDivision);
            DrawLine(dc, horizontalGridWidth, horizontalGridColour, x, plot.bottom, x,
                     plot.bottom + kTickLength);
        }
    }
}

void CMyDrawCurveDlg::DrawSideCaption(CDC& dc)
{
    if (!sideCaptionOn || sideCaption.IsEmpty()) {
        return;
    }
    CFont* old = dc.SelectObject(&font);
    const CSize text = dc.GetTextExtent(sideCaption);
    const int right = m_layers->size.cx - kLabelGap;
    // Centres the caption vertically in the top margin, while its right end keeps a fixed gap to
    // the window's edge.
    const int top = (marginTop - text.cy) / 2;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kDrawCurveLabelColour);
    dc.TextOut(right - text.cx, top, sideCaption);
    dc.SelectObject(old);
}

// Draws the title and one equation per qualifying series, each in the colour of its series. The
// title is independent of the legend switch.
void CMyDrawCurveDlg::DrawTitleAndLegend(CDC& dc)
{
    dc.SetBkMode(TRANSPARENT);
    if (!chartTitle.IsEmpty()) {
        CRect title(marginLeft, legendTop, marginLeft + ScaleX(kTitleWidth),
                    legendTop + ScaleY(kDrawCurveTitleHeight));
        CFont* old = dc.SelectObject(&font);
        dc.SetTextColor(kTitleColour);
        dc.DrawText(chartTitle, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(old);
    }
    if (!legendOn) {
        return;
    }
    CFont* old = dc.SelectObject(&legendFont.font);
    int top = legendTop;
    for (const tagCurveSeries& one : series) {
        if (one.bVisible == 0 || one.bLegend == 0 || one.FitCount() < 2) {
            continue;
        }
        dc.SetTextColor(one.colour);
        dc.TextOut(legendX, top, GetEquationText(one));
        // The line height must match the one used in Paint, otherwise the legend would run into
        // the plot or leave a gap.
        top += legendFont.fontHeight + legendGap;
    }
    dc.SelectObject(old);
}

// The saved picture names only the first qualifying series, in the neutral label colour, centred
// in the band at the top.
void CMyDrawCurveDlg::DrawBitmapEquation(CDC& dc)
{
    const tagCurveSeries* first = FirstQualifyingSeries();
    if (first == nullptr) {
        return;
    }
    CFont* old = dc.SelectObject(&legendFont.font);
    const CString text = GetEquationText(*first);
    const CSize extent = dc.GetTextExtent(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kDrawCurveLabelColour);
    dc.TextOut(kBitmapEquationX, (frameBandHeight - extent.cy) / 2, text);
    dc.SelectObject(old);
}

int CMyDrawCurveDlg::PixelX(double x, const CRect& plot) const
{
    return ToPixel(plot.left + (x - xMin) * xScale);
}

// Window rows grow downwards, so the value is subtracted from the bottom: with yMin 0, a bottom at
// 400 and 3 pixels per unit, 50 lies at row 250. DragThreshold does the reverse calculation, and
// the two must stay in step.
int CMyDrawCurveDlg::PixelY(double y, const CRect& plot) const
{
    return ToPixel(plot.bottom - (y - yMin) * yScale);
}

void CMyDrawCurveDlg::DrawSeries(CDC& dc, const CRect& plot)
{
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    for (tagCurveSeries& one : series) {
        if (one.bVisible == 0) {
            continue;
        }
        if (drawMode == kFitMode) {
            DrawFitSeries(&graphics, one, plot);
        } else {
            DrawCurveSeries(dc, &graphics, one, plot);
        }
    }
}

void CMyDrawCurveDlg::DrawFitSeries(void* graphicsPointer, tagCurveSeries& one, const CRect& plot)
{
    // The caller must pass a Gdiplus::Graphics, since the cast from void* is not checked; the same
    // holds for DrawCurveSeries.
    auto& graphics = *static_cast<Gdiplus::Graphics*>(graphicsPointer);
    const int n = one.FitCount();
    if (n <= 1) {
        return;
    }
    Gdiplus::Pen pen(Gdiplus::Color(ColorRefToArgb(GetSeriesColour(one, colourMode))),
                     static_cast<Gdiplus::REAL>(curvePenWidth));
    graphics.DrawLine(&pen, PixelX(one.dLineStartX, plot), PixelY(one.dLineStartY, plot),
                      PixelX(one.dLineEndX, plot), PixelY(one.dLineEndY, plot));
    for (int i = 0; i < n; ++i) {
        if (std::isfinite(one.fitX[i]) && std::isfinite(one.fitY[i])) {
            graphics.DrawEllipse(&pen, PixelX(one.fitX[i], plot), PixelY(one.fitY[i], plot), 4, 4);
        }
    }
}

// Works out the pixel position of each point, stores it in the point for the hover search, and
// draws markers and curve from the same positions. Points that are not finite are left out, so the
// curve joins their neighbours directly.
void CMyDrawCurveDlg::DrawCurveSeries(CDC& dc, void* graphicsPointer, tagCurveSeries& one, const CRect& plot)
{
    auto& graphics = *static_cast<Gdiplus::Graphics*>(graphicsPointer);
    const COLORREF colour = GetSeriesColour(one, colourMode);
    std::vector<Gdiplus::Point> pixels;
    pixels.reserve(static_cast<std::size_t>(std::max(0, one.points.GetCount())));
    for (auto* node = one.points.head; node != nullptr; node = node->next) {
        tagCurvePoint& p = node->value;
        if (!std::isfinite(p.dX) || !std::isfinite(p.dY)) {
            p.nX = p.nY = kHiddenPixel;
            continue;
        }
        p.nX = PixelX(p.dX, plot);
        p.nY = PixelY(p.dY, plot);
        pixels.emplace_back(p.nX, p.nY);
    }
    if (pointMarkers && !pixels.empty()) {
        // The markers go on the layer through the device context: the curves gathered so far
        // must lie under them.
        graphics.Flush();
        CPen pen(PS_SOLID, markerPenWidth, colour);
        CBrush brush(markerFill);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        for (const Gdiplus::Point& p : pixels) {
            dc.Ellipse(p.X - markerRadius, p.Y - markerRadius, p.X + markerRadius, p.Y + markerRadius);
        }
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    if (pixels.size() >= 2) {
        // Drawn after the markers, so the curve passes over them. DrawCurve lays a smooth spline
        // through the points and needs at least two; a single point shows only as a marker.
        Gdiplus::Pen pen(Gdiplus::Color(ColorRefToArgb(colour)), static_cast<Gdiplus::REAL>(curvePenWidth));
        graphics.DrawCurve(&pen, pixels.data(), static_cast<INT>(pixels.size()));
    }
}

void CMyDrawCurveDlg::DrawYLabels(CDC& dc, const CRect& plot)
{
    const double labelStep = yLabelEvery * yStep == 0.0 ? kDefaultLabelStep : yLabelEvery * yStep;
    if (!(labelStep > 0.0)) {
        return;
    }
    const CString format = FixedFormat(yDecimalsInUse);
    const int half = fontHeight / 2;
    // Repeated steps add rounding errors, so the last value can land a hair above yMax. The slack,
    // a billionth of a label step, keeps its label.
    const double slack = labelStep * kPreciseLabelSlack;
    auto draw = [&](double value, int row) {
        CString text;
        text.Format(format, value);
        // The box is centred on the row and ends short of the axis, so the right-aligned numbers
        // line up whatever their length.
        CRect rect(0, row - half, plot.left - kLabelGap, row + half + 1);
        dc.DrawText(text, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    };
    for (int i = 0; i < kMaxGridLines; ++i) {
        const double value = yMin + i * labelStep;
        if (value > yMax + slack) {
            break;
        }
        draw(value, PixelY(value, plot));
        // Labels the top end when the regular labels stop short of it. From 0 to 100 with step 20
        // and a label at every second step, 80 is the last one; the remaining 20 is at least 19,
        // so 100 is added. If the last label is yMax itself, nothing remains and no second one is
        // drawn.
        if (value + labelStep > yMax + slack && yMax - value >= kYEndLabelShare * yStep) {
            draw(yMax, plot.top);
            break;
        }
    }
}

CString CMyDrawCurveDlg::XLabelText(double value) const
{
    // Format 1 prints the plain number; other formats read the value as milliseconds and show a
    // clock time.
    if (xLabelFormat != 1) {
        return FormatMillisecondsAsClock(value);
    }
    CString text;
    text.Format(FixedFormat(xDecimalsInUse), value);
    return text;
}

void CMyDrawCurveDlg::DrawXLabel(CDC& dc, const CRect& plot, double value, bool atRightEnd)
{
    const CString text = XLabelText(value);
    const CSize extent = dc.GetTextExtent(text);
    const int x = atRightEnd ? plot.right : PixelX(value, plot);
    const int top = plot.bottom + kLabelGap;
    if (verticalXLabels) {
        LOGFONTW rotated = logFont;
        // Escapement counts tenths of a degree, so 900 turns the text to run upwards. Its starting
        // point is then the lower end, which is why the text width is added to the top and half
        // the text height centres it on x.
        rotated.lfEscapement = 900;
        CFont upward;
        upward.CreateFontIndirect(&rotated);
        CFont* old = dc.SelectObject(&upward);
        dc.TextOut(x - extent.cy / 2, top + extent.cx, text);
        dc.SelectObject(old);
        return;
    }
    int left = x - extent.cx / 2;
    if (atRightEnd) {
        // Half the text reaches past the plot and must fit into the right margin. With a text 80
        // wide and a margin of 25, 15 pixels stick out; moving it left by 15 + 10 leaves a gap of
        // 10 to the window's edge.
        const int overflow = extent.cx / 2 - marginRight;
        if (overflow > 0) {
            left -= overflow + kLabelGap;
        }
    } else if (left + extent.cx > plot.right) {
        // A regular label near the end is pushed back to finish at the plot's right edge.
        left = plot.right - extent.cx;
    }
    dc.TextOut(left, top, text);
}

void CMyDrawCurveDlg::DrawXLabels(CDC& dc, const CRect& plot)
{
    const double labelStep = xLabelEvery * xStep == 0.0 ? kDefaultLabelStep : xLabelEvery * xStep;
    if (!(labelStep > 0.0)) {
        return;
    }
    const double slack = labelStep * kPreciseLabelSlack;
    for (int i = 0; i < kMaxGridLines; ++i) {
        const double value = xMin + i * labelStep;
        if (value > xMax + slack) {
            break;
        }
        DrawXLabel(dc, plot, value, false);
        // The right end gets its own label only if it is far enough from the last one not to
        // collide. From 1 to 40 with a label every 5, the last is 36 and the remaining 4 is at
        // least 3, so 40 is added; with an end at 38 it is not. Labels with two or more decimals
        // are too wide for this and skip it.
        if (value + labelStep > xMax + slack && xMax - value >= kXEndLabelShare * labelStep &&
            xDecimalsInUse < 2) {
            DrawXLabel(dc, plot, xMax, true);
            break;
        }
    }
}

void CMyDrawCurveDlg::DrawAxisTitles(CDC& dc, const CRect& plot)
{
    if (!xAxisTitle.IsEmpty()) {
        // Both titles stand inside the plot: the x title at the lower right, the y title at the
        // upper left.
        CRect rect(plot.left, plot.top, plot.right - kLabelGap, plot.bottom - kLabelGap);
        dc.DrawText(xAxisTitle, &rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
    if (!yAxisTitle.IsEmpty()) {
        dc.TextOut(plot.left + kLabelGap, plot.top + kLabelGap, yAxisTitle);
    }
}

void CMyDrawCurveDlg::DrawThresholdLines(CDC& dc, const CRect& plot)
{
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // The last channel first, so that the first channel's line lies on top where the hit test
    // (first channel first) finds it.
    for (auto channel = thresholdLines.rbegin(); channel != thresholdLines.rend(); ++channel) {
        CThreLineInfo* line = channel->GetCurSelThreInfo();
        if (line == nullptr || line->m_bVisible == 0) {
            continue;
        }
        // The row is worked out only when flagged. During a drag it comes straight from the mouse,
        // so the line stays exactly under the pointer.
        if (line->m_bRecompute != 0) {
            line->m_nY = PixelY(line->Value(), plot);
            line->m_bRecompute = 0;
        }
        Gdiplus::Pen pen(Gdiplus::Color(line->m_colour), static_cast<Gdiplus::REAL>(line->m_nPenWidth));
        graphics.DrawLine(&pen, plot.left, line->m_nY, plot.right, line->m_nY);
        // The hit area is wider than the line so that it can be grabbed easily: row 200 with a
        // margin of 3 and a pen of 2 covers 197 to 205. It is known only after a paint.
        line->m_hitRect = RECT{plot.left, line->m_nY - line->m_nHitMargin, plot.right,
                               line->m_nY + line->m_nHitMargin + line->m_nPenWidth};
    }
}

// ---- bitmap -----------------------------------------------------------------------------

int CMyDrawCurveDlg::SaveAsBitmap(const CString& path)
{
    const CSize size = ClientSize();
    if (size.cx <= 0 || size.cy <= 0) {
        return kNoDeviceContext;
    }
    CClientDC reference(this);
    CDC memory;
    CBitmap picture;
    if (!memory.CreateCompatibleDC(&reference) ||
        !picture.CreateCompatibleBitmap(&reference, size.cx, size.cy)) {
        return kNoDeviceContext;
    }
    // The picture must be selected before painting: a fresh memory context holds a single
    // monochrome pixel, and EnsureLayers may take its colour format from this context.
    memory.SelectObject(&picture);
    Paint(memory, ePaintTarget::kBitmap);
    // The bitmap's frame may stand elsewhere (no room made for the legend): redraw in full next.
    backgroundDirty = TRUE;
    return WriteChartBitmap(path, memory, picture, size) ? kBitmapSaved : kBitmapNotWritten;
}

// ---- mouse ------------------------------------------------------------------------------

void CMyDrawCurveDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (thresholdsShown && thresholdsEnabled) {
        for (CChanThreInfo& channel : thresholdLines) {
            CThreLineInfo* line = channel.GetCurSelThreInfo();
            if (line != nullptr && line->m_bVisible != 0 && PtInRect(&line->m_hitRect, point)) {
                line->m_bDragging = 1;
                // Only one line is picked up, even where several overlap; the first channel wins,
                // which is also the one drawn on top.
                break;
            }
        }
    }
    if (popupMode && point.y < titleBandHeight) {
        // Pressing in the title band is passed on as a press on a window caption, so Windows moves
        // the popup itself.
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION,
                    MAKELPARAM(static_cast<unsigned>(point.x), static_cast<unsigned>(point.y)));
        return;
    }
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CMyDrawCurveDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    bool hovered = false;
    // Only rows inside the plot count, so a dragged threshold cannot leave the range of the y
    // axis.
    if (thresholdsShown && thresholdsEnabled && point.y > m_paintPlot.top && point.y < m_paintPlot.bottom) {
        DragThreshold(nFlags, point, hovered);
    }
    if (hovered) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        // No tip appears over a threshold line, where it would cover the line about to be grabbed.
        return;
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (hoverTipsOn) {
        ShowTipAt(point);
    }
}

// Reports whether the mouse is over or dragging a visible line, and moves the dragged one. The
// value is stored in the line at once, so the owner can read it when the message arrives.
void CMyDrawCurveDlg::DragThreshold(UINT nFlags, CPoint point, bool& hovered)
{
    int dragging = -1;
    for (std::size_t i = 0; i < thresholdLines.size(); ++i) {
        CThreLineInfo* line = thresholdLines[i].GetCurSelThreInfo();
        if (line == nullptr || line->m_bVisible == 0) {
            continue;
        }
        if (line->m_bDragging != 0 || PtInRect(&line->m_hitRect, point)) {
            hovered = true;
        }
        if (line->m_bDragging != 0 && dragging < 0) {
            dragging = static_cast<int>(i);
        }
    }
    if (dragging < 0) {
        return;
    }
    CChanThreInfo& channel = thresholdLines[dragging];
    CThreLineInfo* line = channel.GetCurSelThreInfo();
    // The left button must be the only key or button held. Any other state ends the drag, for
    // instance a release outside the window that never reached OnLButtonUp.
    if (nFlags != MK_LBUTTON) {
        line->m_bDragging = 0;
        return;
    }
    if (yScale == 0.0 || !std::isfinite(yScale)) {
        return;
    }
    line->m_nY = point.y;
    // Reverse of PixelY: with the bottom at 400, 3 pixels per unit and yMin 0, row 250 gives 50.
    // The zero test above prevents the division from failing before a first paint has set the
    // scale.
    line->m_dManualValue = (m_paintPlot.bottom - point.y) / yScale + yMin;
    line->m_bAuto = 0;
    // Only the line has moved, so the costly background with its curves can come from the cache.
    paintFromCache = TRUE;
    Invalidate(FALSE);
    if (CWnd* owner = Owner()) {
        // Posted rather than sent, so mouse moves do not wait for the owner; an owner on the same
        // thread also handles it only after the partner line below has been updated.
        owner->PostMessage(kThresholdMoving, static_cast<WPARAM>(dragging), 0);
    }
    CThreLineInfo* partner = channel.GetCurSelAssociatedThreInfo();
    const double value = line->m_dManualValue;
    if (partner == nullptr) {
        return;
    }
    // The partner shows the same threshold on the other scale. On the logarithmic scale a dragged
    // 2 sets the partner to 100; on the linear scale 100 sets it to 2. Zero and negative values
    // have no logarithm, so the partner then keeps its old value.
    if (channel.m_nLog != 0) {
        partner->m_dManualValue = std::pow(10.0, value);
    } else if (value > 0.0) {
        partner->m_dManualValue = std::log10(value);
    } else {
        return;
    }
    partner->m_bAuto = 0;
    // The partner's row belongs to its old value and has to be worked out when it is next drawn.
    partner->m_bRecompute = 1;
}

void CMyDrawCurveDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    for (std::size_t i = 0; i < thresholdLines.size(); ++i) {
        CThreLineInfo* line = thresholdLines[i].GetCurSelThreInfo();
        if (line != nullptr && line->m_bDragging != 0) {
            // Cleared before the owner is told, so that its handler finds the drag finished. The
            // message is sent, not posted: the owner has dealt with the new threshold before this
            // method goes on.
            line->m_bDragging = 0;
            if (CWnd* owner = Owner()) {
                owner->SendMessage(kThresholdDropped, static_cast<WPARAM>(i), 0);
            }
            break;
        }
    }
    CDialogEx::OnLButtonUp(nFlags, point);
}

// Searches the positions stored by the last paint and returns the first match in series order, not
// the nearest one. The pointer leads into the series' own list, so it may be used only until the
// points change.
CMyDrawCurveDlg::tagTipHit CMyDrawCurveDlg::FindTipPoint(CPoint point) const
{
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (series[i].bVisible == 0) {
            continue;
        }
        for (const auto* node = series[i].points.head; node != nullptr; node = node->next) {
            const tagCurvePoint& p = node->value;
            if (std::abs(p.nX - point.x) < kTipReach && std::abs(p.nY - point.y) < kTipReach) {
                return tagTipHit{static_cast<int>(i), &p};
            }
        }
    }
    return tagTipHit{};
}

CRect CMyDrawCurveDlg::TipRectFor(int px, int py) const
{
    // The box starts 2 pixels above and to the left of the point, so it opens over the point
    // itself rather than beside it.
    CRect rect(px - 2, py - 2, px + tip.width, py + tip.height);
    ClientToScreen(&rect);
    RECT work{0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Near the right edge the tip flips to the other side of the point, if there is room. With a
    // width of 136 and a work area ending at 1920, a box from 1850 to 1988 moves by 138 to 1712 to
    // 1850.
    if (rect.right > work.right && rect.left <= work.right && rect.left - (tip.width + 2) >= 0) {
        rect.OffsetRect(-(tip.width + 2), 0);
    }
    return rect;
}

void CMyDrawCurveDlg::ShowTipAt(CPoint point)
{
    const tagTipHit hit = FindTipPoint(point);
    if (hit.point == nullptr || !tip.GetSafeHwnd()) {
        return;
    }
    tip.xValue = hit.point->dX;
    tip.yValue = hit.point->dY;
    tip.xPixel = ToPixel(hit.point->dX);
    tip.yPixel = ToPixel(hit.point->dY);
    tip.series = series[hit.series];
    // A negative tipXDecimals means that the tip follows the axis labels; if that count is
    // negative as well, the tip keeps its present setting.
    if (tipXDecimals >= 0) {
        tip.xDecimals = tipXDecimals;
    } else if (xDecimalsInUse >= 0) {
        tip.xDecimals = xDecimalsInUse;
    }
    if (yDecimalsInUse >= 0) {
        tip.yDecimals = yDecimalsInUse;
    }
    const CRect rect = TipRectFor(hit.point->nX, hit.point->nY);
    tip.MoveWindow(&rect, FALSE);
    tip.Invalidate(TRUE);
    // Shown without activation, so the keyboard focus stays where it was.
    tip.ShowWindow(SW_SHOWNOACTIVATE);
}

void CMyDrawCurveDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const CSize size = ClientSize();
    const bool inLeftMargin = point.x >= 0 && point.x < marginLeft;
    const bool inBottomMargin = point.y >= size.cy - marginBottom && point.y < size.cy;
    // The margins that carry the axis labels act as the handle for changing the axis limits.
    if (inLeftMargin || inBottomMargin) {
        OpenAxisDialog();
        return;
    }
    CDialogEx::OnLButtonDblClk(nFlags, point);
}

void CMyDrawCurveDlg::OpenAxisDialog()
{
    CAxisZoomDlg dialog(0, FALSE);
    dialog.showDefaultButton = FALSE;
    dialog.currentAxis = CAxisInfo(xMin, xMax, yMin, yMax);
    if (dialog.DoModal() != IDOK || !dialog.changed) {
        return;
    }
    // The typed limits go through the setters, so steps, decimals on the y axis and threshold rows
    // follow. The floor is not applied to them.
    SetXMin(dialog.newAxis.m_dXMin);
    SetXMax(dialog.newAxis.m_dXMax);
    SetYMin(dialog.newAxis.m_dYMin);
    SetYMax(dialog.newAxis.m_dYMax, FALSE, FALSE);
    Invalidate(TRUE);
}

void CMyDrawCurveDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kSaveBitmapCommand, Text(kTextSaveChartImage));
    CPoint screen = point;
    // The menu wants screen coordinates, while the mouse message gives client ones. The chosen
    // item comes back to this window as a command and is handled in OnCommand.
    ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    CDialogEx::OnRButtonDown(nFlags, point);
}

BOOL CMyDrawCurveDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kCloseButtonId:
        OnCancel();
        return TRUE;
    case kSaveBitmapCommand:
        SaveBitmapByDialog();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

void CMyDrawCurveDlg::SaveBitmapByDialog()
{
    CFileDialog dialog(FALSE, u".bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       u"Picture (*.bmp)|*.bmp||", this);
    // Cancelling the dialog skips the saving altogether, as the second condition is evaluated only
    // after OK.
    if (dialog.DoModal() == IDOK && SaveAsBitmap(dialog.GetPathName()) == kBitmapNotWritten) {
        // A folder that refuses the file would otherwise look like a saved picture.
        ShowWarning(Text(kTextNotSaved));
    }
}
