#include "external/cyclonix/CurveStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kMinRelativeBackground = 1e-3;
}

double MedianOf(std::vector<double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return 0.5 * (*middle + *std::max_element(values.begin(), middle));
}

bool IsUsableBackground(std::span<const double> values, double background)
{
    double largest = 0.0;
    for (double value : values)
        if (std::isfinite(value))
            largest = std::max(largest, std::fabs(value));
    return background > 0.0 && background >= kMinRelativeBackground * largest;
}
