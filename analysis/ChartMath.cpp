#include "analysis/ChartMath.h"

#include <cmath>

namespace {

constexpr double kPixelLimit = 1e6;

} // namespace

int ToPixel(double value)
{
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
    return {tenth, tenth % 2 == 0 ? divisions / 20 : tenth};
}

bool IsWholeNumber(double value)
{
    return std::isfinite(value) && std::floor(value) == value;
}

double UsableStep(double step)
{
    return step == 0.0 || !std::isfinite(step) ? 1.0 : step;
}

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
