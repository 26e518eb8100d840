/*
 * Builds a chart point from two doubles and derives its integer pair by a clamping truncation
 * toward zero.
 */
#include "analysis/tagCurvePoint.h"

#include <cmath>
#include <limits>

tagCurvePoint::tagCurvePoint(double xValue, double yValue)
    : x(xValue), y(yValue), nX(TruncateToInt(xValue)), nY(TruncateToInt(yValue))
{
}

int TruncateToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // Casting an out-of-range double to int is undefined, so 3e9 yields 2147483647 instead.
    if (value <= kLowest) {
        return std::numeric_limits<int>::min();
    }
    if (value >= kHighest) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}
