#include "analysis/tagCurveSeries.h"

void tagCurveSeries::ClearData()
{
    // The chart is refilled with as many points each time the page is analysed again.
    points.Empty();
    fitX.clear();
    fitY.clear();
    dIntercept = 0.0;
    dR = 0.0;
    dSlope = 0.0;
    dLineStartX = dLineStartY = dLineEndX = dLineEndY = 0.0;
    nLineStartX = nLineStartY = nLineEndX = nLineEndY = 0;
}

void tagCurveSeries::Reset()
{
    CLinkList<tagCurvePoint> nodes;
    nodes.TakeNodes(points);
    *this = tagCurveSeries();
    points.maxCount = nodes.maxCount;
    points.bounded = nodes.bounded;
    points.TakeNodes(nodes);
}
