#pragma once

// The operations on chart series that the chart and the standard curve share: fitted-line
// transfer, ranges, colours and the legend's equation text.

#include "analysis/tagCurveSeries.h"
#include "analysis/tagStdCurveLine.h"
#include "platform/CString.h"
#include "platform/Colors.h"

// Results of SetSeriesFit.
constexpr int kFitSet = 0;
constexpr int kFitNoLine = -1;
constexpr int kFitNoX = -2;
constexpr int kFitNoY = -3;
constexpr int kFitTooFewPoints = -4;

// Results of GetMinMax.
constexpr int kMinMaxFound = 0;
constexpr int kMinMaxNoValues = -1;
constexpr int kMinMaxEmpty = -2;

// Copies a fitted line into a series: its points, slope, intercept, R, the efficiency
// (10^(-1/slope) - 1, kept when the slope is 0) and the line's ends over the fitted x range.
int SetSeriesFit(const tagStdCurveLine* line, tagCurveSeries& series);

int GetMinMax(double& max, double& min, const double* values, int count);

// 1 with the ranges of the series' fitted values, 0 when it has fewer than two.
int GetSeriesFitRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax);
// 1 with the ranges over the series' points, 0 when it has none. Values that are not finite
// are left out; a series with only such values counts as having none.
int GetSeriesPointRange(const tagCurveSeries& series, double& xMin, double& xMax, double& yMin, double& yMax);

// The efficiency as a percentage with two decimals ("98.76%").
CString GetEfficiencyText(const tagCurveSeries& series);
// The legend line of a fitted series; empty without at least two fitted points.
CString GetEquationText(const tagCurveSeries& series);

// Colour modes of GetSeriesColour.
constexpr int kColourByChannel = 0;
constexpr int kColourByRow = 2;
constexpr int kColourByColumn = 3;
constexpr int kColourByChannelSoft = 4;

// The colour a series is drawn in under the chart's colour mode; any other mode gives the
// series' own colour, and a place outside a table gives black.
COLORREF GetSeriesColour(const tagCurveSeries& series, int colourMode);
