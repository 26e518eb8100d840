/*
 * Small pure calculations behind the chart's axes and coordinates. They share no state and can be
 * called in any order; most of them exist to keep NaN, infinities and zero steps out of later
 * casts and divisions.
 */
#include "analysis/ChartMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPixelLimit = 1e6;

} // namespace

int ToPixel(double value)
{
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value > kPixelLimit) {
        return static_cast<int>(kPixelLimit);
    }
    if (value < -kPixelLimit) {
        return -static_cast<int>(kPixelLimit);
    }
    return static_cast<int>(value);
}

tagCycleSpacing CycleAxisSpacing(int divisions)
{
    if (divisions <= 10) {
        return {1, 1};
    }
    if (divisions <= 30) {
        return {2, 1};
    }
    if (divisions <= 60) {
        return {3, 1};
    }
    const int tenth = divisions / 10;
    // An even tenth puts a grid line halfway between labels: 80 divisions give labels every 8 and
    // grid every 4. An odd tenth has no whole half, so 70 gives 7 and 7.
    return {tenth, tenth % 2 == 0 ? divisions / 20 : tenth};
}

bool IsWholeNumber(double value)
{
    // Infinity equals its own floor, so it has to be ruled out first.
    return std::isfinite(value) && std::floor(value) == value;
}

double UsableStep(double step)
{
    return step == 0.0 || !std::isfinite(step) ? 1.0 : step;
}

// Leaves between 0.2 and 0.7 of room above the value: 2.9 gives 3.5, 2.3 gives 2.8, 2.6 gives 3,
// and an exact 3 gives 3.5.
double RoundFitMaximum(double max)
{
    const double ceiling = std::ceil(max);
    const double gap = ceiling - max;
    if (gap < 0.2) {
        return ceiling + 0.5;
    }
    if (gap > 0.5) {
        return max + 0.5;
    }
    return ceiling;
}

// Mirror of RoundFitMaximum: 2.1 gives 1.5, 2.7 gives 2.2 and 2.4 gives 2.
double RoundFitMinimum(double min)
{
    const double floor = std::floor(min);
    const double gap = min - floor;
    if (gap < 0.2) {
        return floor - 0.5;
    }
    if (gap > 0.5) {
        return min - 0.5;
    }
    return floor;
}

CString FormatMillisecondsAsClock(double milliseconds)
{
    // Clamping keeps the cast to long long and the hour count within range. Part seconds are
    // dropped: 3725900 becomes 1:02:05.
    const long long total = std::isfinite(milliseconds)
                                ? static_cast<long long>(std::clamp(milliseconds, -1e15, 1e15)) / 1000
                                : 0;
    CString text;
    text.Format(u"%01d:%02d:%02d", static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
                static_cast<int>(total % 60));
    return text;
}
