#pragma once

// One point of a chart series. The chart overwrites nX and nY with the pixel where the point
// was last drawn, which is what the hover tip searches.
struct tagCurvePoint
{
    double dX = 0.0;
    double dY = 0.0;
    int nX = 0;
    int nY = 0;
};
