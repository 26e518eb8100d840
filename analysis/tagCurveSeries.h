#pragma once

#include "analysis/tagCurvePoint.h"
#include "analysis/tagStdCurveLine.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CString.h"
#include "platform/Colors.h"

// One series of a curve chart: a well's curve on one channel, or in fit mode a channel's
// standard points and fitted line. Copies are deep.
struct tagCurveSeries
{
    int nLeading = 0;
    int nRow = 0;
    int nCol = 0;
    int nChannel = 0;
    int bVisible = 0;
    CString strName;  // channel or dye name: legend prefix, second line of the hover tip
    CString strText2; // third line of the hover tip
    CString strText3; // first line of the hover tip
    CLinkList<tagCurvePoint> lnkPoints;
    COLORREF clrSeries = 0;
    double* pFitX = nullptr;
    double* pFitY = nullptr;
    int nFitXCount = 0;
    int nFitYCount = 0;
    double dIntercept = 0.0;
    double dR = 0.0;
    double dSlope = 0.0;
    double dStartX = 0.0;
    double dStartY = 0.0;
    int nStartX = 0;
    int nStartY = 0;
    double dEndX = 0.0;
    double dEndY = 0.0;
    int nEndX = 0;
    int nEndY = 0;
    int bLegend = 0;
    double dEfficiency = 0.0;
    int bTimeAxis = 0;

    tagCurveSeries() = default;
    tagCurveSeries(const tagCurveSeries& other);
    tagCurveSeries& operator=(const tagCurveSeries& other);
    ~tagCurveSeries();

    void ClearFit();
    // Adds a point; in a bounded list the oldest point goes when the limit is passed.
    void AddPoint(double x, double y) { lnkPoints.AddTail(tagCurvePoint(x, y)); }
};

// Results of SetSeriesFit.
enum eSeriesFitResult
{
    SERIES_FIT_OK = 0,
    SERIES_FIT_NO_LINE = -1,
    SERIES_FIT_NO_X = -2,
    SERIES_FIT_NO_Y = -3,
    SERIES_FIT_TOO_FEW = -4,
    SERIES_FIT_NO_MEMORY_X = -7,
    SERIES_FIT_NO_MEMORY_Y = -8,
};

// Results of GetMinMax.
enum eMinMaxResult
{
    MIN_MAX_OK = 0,
    MIN_MAX_NO_VALUES = -1,
    MIN_MAX_BAD_COUNT = -2,
};

// The series takes copies of the line's points, its slope, intercept and R, the
// efficiency of a non-zero slope, and the end points of the line over its x range.
int SetSeriesFit(const tagStdCurveLine* line, tagCurveSeries& series);
int GetMinMax(double& max, double& min, const double* values, int count);
// 1 with the ranges of the fitted points; 0 with fewer than two.
int GetSeriesFitRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax);
// 1 with the ranges of the series' points; 0 without points.
int GetSeriesPointRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax);
// "98.76%" for an efficiency of 0.9876.
CString GetEfficiencyText(const tagCurveSeries& series);
// The legend line of a fitted series, "FAM: y = -3.30 * x + 33.30 R = -1.00000  eff = 100.92%";
// empty without at least two fitted points.
CString GetEquationText(const tagCurveSeries& series);
