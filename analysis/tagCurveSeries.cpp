#include "analysis/tagCurveSeries.h"

#include "analysis/ReplicateSet.h"

#include <algorithm>
#include <cmath>
#include <new>

tagCurveSeries::tagCurveSeries(const tagCurveSeries& other)
{
    *this = other;
}

tagCurveSeries::~tagCurveSeries()
{
    ClearFit();
}

void tagCurveSeries::ClearFit()
{
    delete[] pFitX;
    delete[] pFitY;
    pFitX = nullptr;
    pFitY = nullptr;
    nFitXCount = 0;
    nFitYCount = 0;
}

namespace {

double* CopyOf(const double* values, int count)
{
    double* copy = new (std::nothrow) double[static_cast<size_t>(count)];
    if (copy != nullptr) {
        std::copy(values, values + count, copy);
    }
    return copy;
}

} // namespace

tagCurveSeries& tagCurveSeries::operator=(const tagCurveSeries& other)
{
    if (&other == this) {
        return *this;
    }
    nLeading = other.nLeading;
    nRow = other.nRow;
    nCol = other.nCol;
    nChannel = other.nChannel;
    bVisible = other.bVisible;
    lnkPoints.RemoveAll();
    for (const CLinkNode<tagCurvePoint>* node = other.lnkPoints.head; node != nullptr; node = node->next) {
        lnkPoints.AddTail(node->value);
    }
    clrSeries = other.clrSeries;
    strName = other.strName;
    strText2 = other.strText2;
    strText3 = other.strText3;
    dEfficiency = other.dEfficiency;
    ClearFit();
    dIntercept = other.dIntercept;
    dR = other.dR;
    dSlope = other.dSlope;
    if (other.nFitXCount > 0 && other.nFitXCount == other.nFitYCount && other.pFitX != nullptr &&
        other.pFitY != nullptr) {
        pFitX = CopyOf(other.pFitX, other.nFitXCount);
        pFitY = CopyOf(other.pFitY, other.nFitYCount);
        if (pFitX != nullptr && pFitY != nullptr) {
            nFitXCount = other.nFitXCount;
            nFitYCount = other.nFitYCount;
        } else {
            ClearFit();
        }
    }
    dStartX = other.dStartX;
    dStartY = other.dStartY;
    nStartX = TruncateToInt(other.dStartX);
    nStartY = TruncateToInt(other.dStartY);
    dEndX = other.dEndX;
    dEndY = other.dEndY;
    nEndX = TruncateToInt(other.dEndX);
    nEndY = TruncateToInt(other.dEndY);
    bLegend = other.bLegend;
    bTimeAxis = other.bTimeAxis;
    return *this;
}

int SetSeriesFit(const tagStdCurveLine* line, tagCurveSeries& series)
{
    if (line == nullptr) {
        return SERIES_FIT_NO_LINE;
    }
    if (line->pX == nullptr) {
        return SERIES_FIT_NO_X;
    }
    if (line->pY == nullptr) {
        return SERIES_FIT_NO_Y;
    }
    if (line->nCount < 2) {
        return SERIES_FIT_TOO_FEW;
    }
    series.ClearFit();
    series.pFitX = CopyOf(line->pX, line->nCount);
    if (series.pFitX == nullptr) {
        return SERIES_FIT_NO_MEMORY_X;
    }
    series.pFitY = CopyOf(line->pY, line->nCount);
    if (series.pFitY == nullptr) {
        series.ClearFit();
        return SERIES_FIT_NO_MEMORY_Y;
    }
    series.nFitXCount = line->nCount;
    series.nFitYCount = line->nCount;
    series.dIntercept = line->dIntercept;
    series.dR = line->dR;
    series.dSlope = line->dSlope;
    if (line->dSlope != 0.0) {
        series.dEfficiency = EfficiencyOfSlope(line->dSlope);
    }
    double xMax = 0.0;
    double xMin = 0.0;
    GetMinMax(xMax, xMin, series.pFitX, series.nFitXCount);
    series.dStartX = xMin;
    series.dStartY = line->dIntercept + line->dSlope * xMin;
    series.dEndX = xMax;
    series.dEndY = line->dSlope * xMax + line->dIntercept;
    return SERIES_FIT_OK;
}

int GetMinMax(double& max, double& min, const double* values, int count)
{
    if (values == nullptr) {
        return MIN_MAX_NO_VALUES;
    }
    if (count <= 0) {
        return MIN_MAX_BAD_COUNT;
    }
    max = values[0];
    min = values[0];
    for (int i = 1; i < count; ++i) {
        if (values[i] > max) {
            max = values[i];
        } else if (values[i] < min) {
            min = values[i];
        }
    }
    return MIN_MAX_OK;
}

int GetSeriesFitRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax)
{
    if (series.pFitX == nullptr || series.pFitY == nullptr || series.nFitXCount < 2 ||
        series.nFitYCount < 2) {
        return 0;
    }
    GetMinMax(xMax, xMin, series.pFitX, series.nFitXCount);
    GetMinMax(yMax, yMin, series.pFitY, series.nFitYCount);
    return 1;
}

int GetSeriesPointRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax)
{
    const CLinkNode<tagCurvePoint>* node = series.lnkPoints.head;
    if (node == nullptr) {
        return 0;
    }
    xMin = xMax = node->value.x;
    yMin = yMax = node->value.y;
    for (node = node->next; node != nullptr; node = node->next) {
        xMin = std::min(xMin, node->value.x);
        xMax = std::max(xMax, node->value.x);
        yMin = std::min(yMin, node->value.y);
        yMax = std::max(yMax, node->value.y);
    }
    return 1;
}

CString GetEfficiencyText(const tagCurveSeries& series)
{
    CString text;
    text.Format(u"%.2lf%%", series.dEfficiency * 100.0);
    return text;
}

CString GetEquationText(const tagCurveSeries& series)
{
    CString text;
    if (series.pFitX == nullptr || series.nFitXCount < 2) {
        return text;
    }
    if (!series.strName.IsEmpty()) {
        text = series.strName + u": ";
    }
    if (series.dIntercept == 0.0) {
        text.AppendFormat(u"y = %.2lf * x R = %.5lf  eff = %s", series.dSlope, series.dR,
                          GetEfficiencyText(series));
    } else {
        text.AppendFormat(u"y = %.2lf * x %s %.2lf R = %.5lf  eff = %s", series.dSlope,
                          CString(series.dIntercept < 0.0 ? u"-" : u"+"), std::fabs(series.dIntercept),
                          series.dR, GetEfficiencyText(series));
    }
    return text;
}
