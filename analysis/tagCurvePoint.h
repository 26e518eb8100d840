#pragma once

// One point of a chart series. The int copies start as the truncated values and are then
// overwritten by the chart with the point's last drawn pixel position.
struct tagCurvePoint
{
    double x = 0.0;
    double y = 0.0;
    int nX = 0;
    int nY = 0;

    tagCurvePoint() = default;
    tagCurvePoint(double xValue, double yValue);
};

// Truncates toward zero like a cast, but a value an int cannot hold (NaN, infinite,
// out of range) becomes 0 or the nearest end of the int range instead of undefined behaviour.
int TruncateToInt(double value);
