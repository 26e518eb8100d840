/*
 * Feeds a chart series from a fitted standard-curve line and derives what the chart shows of it.
 * SetSeriesFit fills the fitted values, coefficients and line ends, which the fit range,
 * efficiency and equation functions later read, so it has to run before them. The point range uses
 * the series' separate point list instead, and the colour depends only on its channel, row, column
 * or own colour.
 */
#include "analysis/CurveSeriesFunctions.h"

#include "analysis/ChartMath.h"

#include <cmath>

namespace {

// COLORREF keeps blue in the high byte and red in the low one: 0xFD8333 is red 0x33, green 0x83,
// blue 0xFD.
constexpr COLORREF kChannelColours[] = {0xFD8333, 0x2B8FFF, 0x859F20, 0x3131F2, 0x6161F9, 0x9191FA};
constexpr COLORREF kPlaceColours[] = {0xF57D1B, 0x58B51F, 0xCC38D1, 0x1690FA, 0xBFBF13, 0xD75A8E,
                                      0x4137FA, 0x8D8C8C, 0x14DBFA, 0xDE4A43, 0x3164FA, 0xB06A4D};
constexpr COLORREF kSoftChannelColours[] = {0xFF9F45, 0x6AC441, 0xDA64E3, 0x39A7FA};
constexpr int kRowCount = 8;

// The limit lets a caller use only the front of a table; it must not exceed the table's size.
template <std::size_t N> COLORREF FromTable(const COLORREF (&table)[N], int index, int limit = N)
{
    return index >= 0 && index < limit ? table[index] : 0x000000;
}

} // namespace

int SetSeriesFit(const tagStdCurveLine* line, tagCurveSeries& series)
{
    // All checks come before the first assignment, so a rejected line leaves the series as it was.
    if (line == nullptr) {
        return kFitNoLine;
    }
    if (line->pX == nullptr) {
        return kFitNoX;
    }
    if (line->pY == nullptr) {
        return kFitNoY;
    }
    const int n = line->nCount;
    if (n < 2) {
        return kFitTooFewPoints;
    }
    series.fitX.assign(line->pX, line->pX + n);
    series.fitY.assign(line->pY, line->pY + n);
    series.dIntercept = line->dIntercept;
    series.dR = line->dR;
    series.dSlope = line->dSlope;
    if (line->dSlope != 0.0) {
        // A slope near -3.32 gives about 1.0, meaning the quantity doubles with each cycle.
        series.dEfficiency = std::pow(10.0, -1.0 / line->dSlope) - 1.0;
    }
    double xMax = 0.0;
    double xMin = 0.0;
    // The maximum comes first in the argument list. The result code can be ignored because n is at
    // least 2 here.
    GetMinMax(xMax, xMin, series.fitX.data(), n);
    series.dLineStartX = xMin;
    series.dLineStartY = line->dIntercept + line->dSlope * xMin;
    series.dLineEndX = xMax;
    series.dLineEndY = line->dSlope * xMax + line->dIntercept;
    // The integer copies go through ToPixel because a steep or invalid fit can give values that an
    // int cannot hold.
    series.nLineStartX = ToPixel(series.dLineStartX);
    series.nLineStartY = ToPixel(series.dLineStartY);
    series.nLineEndX = ToPixel(series.dLineEndX);
    series.nLineEndY = ToPixel(series.dLineEndY);
    return kFitSet;
}

int GetMinMax(double& max, double& min, const double* values, int count)
{
    if (values == nullptr) {
        return kMinMaxNoValues;
    }
    if (count <= 0) {
        return kMinMaxEmpty;
    }
    // Both ends start from the first value, so no later value can be above one and below the
    // other, and the else branch is enough. A NaN in first place stays in both results, while
    // later ones are passed over. The failure returns above leave max and min untouched.
    max = min = values[0];
    for (int i = 1; i < count; ++i) {
        if (values[i] > max) {
            max = values[i];
        } else if (values[i] < min) {
            min = values[i];
        }
    }
    return kMinMaxFound;
}

int GetSeriesFitRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax)
{
    const int n = series.FitCount();
    // The four outputs stay unset on this path, so callers must check for 0 before using them.
    if (n < 2) {
        return 0;
    }
    GetMinMax(xMax, xMin, series.fitX.data(), n);
    GetMinMax(yMax, yMin, series.fitY.data(), n);
    return 1;
}

int GetSeriesPointRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax)
{
    bool found = false;
    for (const auto* node = series.points.head; node != nullptr; node = node->next) {
        const tagCurvePoint& p = node->value;
        // One bad coordinate drops the whole point, so the x and y ranges always cover the same
        // set of points.
        if (!std::isfinite(p.dX) || !std::isfinite(p.dY)) {
            continue;
        }
        // The first usable point seeds all four ends; starting from 0 would stretch the range to
        // include the origin.
        if (!found) {
            xMin = xMax = p.dX;
            yMin = yMax = p.dY;
            found = true;
            continue;
        }
        xMin = std::fmin(xMin, p.dX);
        xMax = std::fmax(xMax, p.dX);
        yMin = std::fmin(yMin, p.dY);
        yMax = std::fmax(yMax, p.dY);
    }
    return found ? 1 : 0;
}

CString GetEfficiencyText(const tagCurveSeries& series)
{
    CString text;
    text.Format(u"%.2lf%%", series.dEfficiency * 100.0);
    return text;
}

CString GetEquationText(const tagCurveSeries& series)
{
    if (series.FitCount() < 2) {
        return CString();
    }
    CString text;
    if (!series.strName.IsEmpty()) {
        text = series.strName + u": ";
    }
    CString equation;
    // A zero intercept drops its term from the equation. Otherwise the sign is printed apart from
    // the absolute value, so -2.5 reads "- 2.50" and not "+ -2.50".
    if (series.dIntercept == 0.0) {
        equation.Format(u"y = %.2lf * x R = %.5lf  eff = %s", series.dSlope, series.dR,
                        GetEfficiencyText(series));
    } else {
        equation.Format(u"y = %.2lf * x %s %.2lf R = %.5lf  eff = %s", series.dSlope,
                        series.dIntercept < 0.0 ? u"-" : u"+", std::fabs(series.dIntercept), series.dR,
                        GetEfficiencyText(series));
    }
    return text + equation;
}

COLORREF GetSeriesColour(const tagCurveSeries& series, int colourMode)
{
    switch (colourMode) {
    case kColourByChannel:
        return FromTable(kChannelColours, series.nChannel);
    case kColourByRow:
        // Rows use just the first eight of the twelve place colours; row 8 and beyond come out
        // black.
        return FromTable(kPlaceColours, series.nRow, kRowCount);
    case kColourByColumn:
        return FromTable(kPlaceColours, series.nColumn);
    case kColourByChannelSoft:
        return FromTable(kSoftChannelColours, series.nChannel);
    default:
        return series.colour;
    }
}
