#pragma once

#include "analysis/CChanThreInfo.h"
#include "analysis/CFloatDlg.h"
#include "analysis/tagCurveSeries.h"
#include "analysis/tagStdCurveLine.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyStatic.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CDialog.h"

#include <memory>
#include <vector>

// The program's curve chart: series of (x, y) points drawn as splines (curve mode) or the
// averaged points and fitted line of a standard curve (fit mode), with grid, axes, labels, a
// title, a legend of fitted-line equations and a draggable threshold line per channel. It
// shows a hover tip for the point under the mouse, opens the axis dialog on a double click in
// its left or bottom margin and saves itself as a bitmap.
//
// The owner constructs it, writes the settings below, fills the series and threshold lines and
// creates it as a child (template 129) or a stand-alone pop-up. While a threshold line is
// dragged the chart posts kThresholdMoving (wParam the channel's place in thresholdLines) to its
// parent, and sends kThresholdDropped when the drag ends. User-interface thread only.
class CMyDrawCurveDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 129;
    static constexpr UINT kCloseButtonId = 10065;
    static constexpr UINT kTitleLabelId = 10066;
    static constexpr UINT kSaveBitmapCommand = 11234;
    static constexpr UINT kRepaintMessage = WM_USER + 6001;   // 7025, wParam 0
    static constexpr UINT kThresholdDropped = WM_USER + 6009; // 7033, wParam channel
    static constexpr UINT kThresholdMoving = WM_USER + 6010;  // 7034, wParam channel
    static constexpr int kFitMode = 1;
    static constexpr int kCurveMode = 2;
    static constexpr int kWellsPerChannel = 96;
    static constexpr int kColumnsPerRow = 12;

    // Results of the series operations.
    static constexpr int kDone = 0;
    static constexpr int kNoSeries = -1;
    static constexpr int kIndexTooLarge = -2;
    static constexpr int kFitRefused = -2;    // SetSeriesFitLine
    static constexpr int kNegativeIndex = -1; // ClearSeries
    static constexpr int kNoSeriesArray = 1;  // ClearSeries
    static constexpr int kAllocated = 1;      // AllocSeries
    static constexpr int kAllocationFailed = 0;
    static constexpr int kTooFewCycles = -1; // SetXCycles
    static constexpr int kThresholdsInvalidated = 0;
    static constexpr int kThresholdsUntouched = 1;
    // Results of SaveAsBitmap.
    static constexpr int kBitmapSaved = 0;
    static constexpr int kNoDeviceContext = -1;
    static constexpr int kBitmapNotWritten = -2;

    CMyDrawCurveDlg();
    ~CMyDrawCurveDlg() override;

    // Axes and scaling.
    void SetXDivisions(double n);
    void SetYDivisions(double n);
    int SetXCycles(int cycles, BOOL redraw);
    void SetXMin(double value);
    void SetXMax(double value);
    void SetYMin(double value);
    void SetYMax(double value, BOOL redraw, BOOL applyFloor);
    void AutoScale(double factor);
    void AutoScaleY(BOOL redraw, double factor);
    void AutoScaleFit();

    // Series: index = channel x 96 + row x 12 + column.
    int AllocSeries(int count);
    int SetSeries(int index, int channel, COLORREF colour, BOOL visible);
    int SetSeriesInfo(int index, int channel, const CString& thirdText, const CString& name,
                      const CString& secondText);
    int SetChannelSeriesName(int channel, const CString& name, BOOL redraw);
    int AddPoint(int series, const double xy[2]);
    int AddLivePoint(int series, const double xy[2], double factor, BOOL redraw);
    void ClearAllSeriesData(BOOL redraw);
    int ClearSeries(int index);
    int SetSeriesFitLine(int index, const tagStdCurveLine* line);
    int GetSeriesCount() const { return static_cast<int>(series.size()); }

    // Marks every threshold line for a new pixel row after an axis change; only charts that
    // show threshold lines with hover tips on do it (kThresholdsUntouched otherwise).
    int InvalidateThresholds();
    // Writes the chart as a 32-bit bitmap file, painted as on screen except for the title and
    // with only the first fitted equation in the top band.
    int SaveAsBitmap(const CString& path);
    // Paints the whole chart into dc (client size), as the window shows it.
    void DrawChart(CDC& dc);

    // The hover tip would show for a point under `point` (client coordinates): the series and
    // the point found, or -1.
    struct tagTipHit
    {
        int series = -1;
        const tagCurvePoint* point = nullptr;
    };
    tagTipHit FindTipPoint(CPoint point) const;
    // Where the tip goes for a point at pixel (px, py): screen coordinates.
    CRect TipRectFor(int px, int py) const;

    // Settings the owner writes.
    int windowX = 0;
    int windowY = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    BOOL popupMode = TRUE;
    int titleBandHeight = 0;
    int extraTopOffset = 0;
    BOOL extraOffsetOn = TRUE;
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    double xMin = 0.0;
    double xMax = 10.0;
    double yMin = 0.0;
    double yMax = 10.0;
    int xDivisions = 10;
    int yDivisions = 10;
    double xStep = 1.0;
    double yStep = 1.0;
    int xLabelEvery = 2;
    int yLabelEvery = 2;
    int verticalGridEvery = 1;
    int xDecimals = 0;
    int yDecimals = 0;
    int xDecimalsInUse = 0;
    int yDecimalsInUse = 0;
    // Decimals of x in the hover tip; below 0 the tip follows the x axis labels.
    int tipXDecimals = -1;
    int xLabelFormat = 1; // 1 numbers, otherwise a time in milliseconds
    BOOL verticalXLabels = FALSE;
    BOOL drawHorizontalGrid = TRUE;
    int horizontalGridWidth = 1;
    COLORREF horizontalGridColour = 0xE7E7E7;
    BOOL drawVerticalGrid = TRUE;
    int verticalGridWidth = 1;
    COLORREF verticalGridColour = 0xE7E7E7;
    BOOL drawXAxisLine = FALSE;
    int xAxisLineWidth = 1;
    COLORREF xAxisLineColour = 0xE7E7E7;
    BOOL drawYAxisLine = FALSE;
    int yAxisLineWidth = 1;
    COLORREF yAxisLineColour = 0xE7E7E7;
    BOOL drawXTicks = FALSE;
    int curvePenWidth = 2;
    BOOL pointMarkers = FALSE;
    int markerPenWidth = 1;
    int markerRadius = 5;
    COLORREF markerFill = 0xFFFFFF;
    COLORREF backgroundColour = 0xFFFFFF;
    BOOL roundedFrame = TRUE;
    ARGB panelColour = 0xFFF1F4F9;
    COLORREF plotColour = 0xFFFFFF;
    int frameCornerRadius = 8;
    int frameBandHeight = 41;
    int drawMode = kCurveMode;
    BOOL extendXInFitMode = TRUE;
    int colourMode = 5;
    CString xAxisTitle;
    CString yAxisTitle;
    BOOL sideCaptionOn = FALSE;
    CString sideCaption;
    CString chartTitle;
    BOOL legendOn = FALSE;
    int legendX = 182;
    int legendTop = 8;
    int legendGap = 6;
    BOOL hoverTipsOn = FALSE;
    BOOL thresholdsShown = FALSE;
    BOOL thresholdsEnabled = FALSE;
    double yMaxFloor = 1060.0;
    BOOL floorDisabled = FALSE;
    BOOL lowRuleOn = FALSE;
    double lowRuleLimit = 100.0;
    double lowRuleOffset = 100.0;
    CFontSet legendFont;

    // Data the owner fills.
    std::vector<tagCurveSeries> series;
    std::vector<CChanThreInfo> thresholdLines;

    // Derived state.
    double xScale = 1.0; // pixels per unit, at the last paint
    double yScale = 1.0;
    CRect plotRect;
    BOOL hasData = FALSE;
    BOOL backgroundDirty = TRUE;
    BOOL paintFromCache = FALSE;

    CFloatDlg tip;
    CMyButton closeButton{FALSE};
    CMyStatic titleLabel{FALSE};

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct tagLayers;
    enum class ePaintTarget
    {
        kScreen,
        kBitmap
    };

    bool HasSeriesAt(int index) const;
    void RecomputeXStep();
    void WidenXTo(double x);
    void RecomputeYStep();
    double WithFloor(double value) const;
    double ScaledMax(double max, double factor) const;
    double ScaledMin(double min, double factor) const;
    void WidenX(double x);
    void KeepRangeOpen(double& min, double& max) const;
    int QualifyingLegendCount() const;
    const tagCurveSeries* FirstQualifyingSeries() const;
    CSize ClientSize() const;

    void Paint(CDC& target, ePaintTarget kind);
    void EnsureLayers(CDC& reference, CSize size);
    void OverlayRoundedFrame(CDC& background, CDC& frame, const CRect& plot) const;
    void DrawFrameLayer(CDC& dc, const CRect& plot);
    void DrawBackground(CDC& dc, const CRect& plot, ePaintTarget kind);
    void DrawGrid(CDC& dc, const CRect& plot, double xPerDivision, double yPerDivision);
    void DrawAxisLinesAndTicks(CDC& dc, const CRect& plot, double xPerDivision);
    void DrawSideCaption(CDC& dc);
    void DrawTitleAndLegend(CDC& dc);
    void DrawSeries(CDC& dc, const CRect& plot);
    void DrawCurveSeries(CDC& dc, void* graphics, tagCurveSeries& one, const CRect& plot);
    void DrawFitSeries(void* graphics, tagCurveSeries& one, const CRect& plot);
    void DrawYLabels(CDC& dc, const CRect& plot);
    void DrawXLabels(CDC& dc, const CRect& plot);
    void DrawXLabel(CDC& dc, const CRect& plot, double value, bool atRightEnd);
    void DrawAxisTitles(CDC& dc, const CRect& plot);
    void DrawThresholdLines(CDC& dc, const CRect& plot);
    void DrawBitmapEquation(CDC& dc);
    CString XLabelText(double value) const;
    int PixelX(double x, const CRect& plot) const;
    int PixelY(double y, const CRect& plot) const;

    void DragThreshold(UINT nFlags, CPoint point, bool& hovered);
    void ShowTipAt(CPoint point);
    void OpenAxisDialog();
    void SaveBitmapByDialog();
    CWnd* Owner() const;

    std::unique_ptr<tagLayers> m_layers;
    CRect m_paintPlot; // the plot rectangle of the last paint (moved down for the legend)
};
