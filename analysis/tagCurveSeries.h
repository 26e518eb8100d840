#pragma once

#include "analysis/tagCurvePoint.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CString.h"
#include "platform/Colors.h"

#include <vector>

// One series of a curve chart: a well's curve on one channel, or in fit mode the averaged
// points and fitted line of a standard curve. Copies are deep (points and fitted values), and
// assigning a series to itself keeps it.
struct tagCurveSeries
{
    int nLeading = 0;
    int nRow = 0;
    int nColumn = 0;
    int nChannel = 0;
    int bVisible = 0;
    CString strName;  // channel or dye: legend prefix, second line of the hover tip
    CString strText2; // third line of the hover tip
    CString strText3; // first line of the hover tip
    CLinkList<tagCurvePoint> points;
    COLORREF colour = 0;
    std::vector<double> fitX;
    std::vector<double> fitY;
    double dIntercept = 0.0;
    double dR = 0.0;
    double dSlope = 0.0;
    double dLineStartX = 0.0;
    double dLineStartY = 0.0;
    double dLineEndX = 0.0;
    double dLineEndY = 0.0;
    int nLineStartX = 0;
    int nLineStartY = 0;
    int nLineEndX = 0;
    int nLineEndY = 0;
    int bLegend = 0;
    double dEfficiency = 0.0;
    int bTimeAxis = 0; // the hover tip shows x as a time in milliseconds

    int FitCount() const { return static_cast<int>(fitX.size() < fitY.size() ? fitX.size() : fitY.size()); }
    // Empties the points and the fitted line; names, colour and flags stay.
    void ClearData();
    // Makes this series what a new one is, keeping the points' memory for the next curve.
    void Reset();
};
