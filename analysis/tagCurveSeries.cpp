#include "analysis/tagCurveSeries.h"

void tagCurveSeries::ClearData()
{
    points.RemoveAll();
    fitX.clear();
    fitY.clear();
    dIntercept = 0.0;
    dR = 0.0;
    dSlope = 0.0;
    dLineStartX = dLineStartY = dLineEndX = dLineEndY = 0.0;
    nLineStartX = nLineStartY = nLineEndX = nLineEndY = 0;
}
