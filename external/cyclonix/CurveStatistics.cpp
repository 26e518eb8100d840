/*
 * Finds the middle of a set of values by partial sorting, on a copy in MedianOf and in place in
 * MiddleOf, and tests a background against its curve's size.
 */
#include "external/cyclonix/CurveStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kMinRelativeBackground = 1e-3;
}

double MedianOf(std::vector<double> values)
{
    const auto [lower, upper] = MiddleOf(values);
    return values.size() % 2 == 1 ? upper : 0.5 * (lower + upper);
}

std::pair<double, double> MiddleOf(std::span<double> values)
{
    if (values.empty()) {
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) {
        return {*middle, *middle};
    }
    // After nth_element nothing before middle is larger than it, so the largest there is the lower
    // middle: 4, 1, 3, 2 gives 2 and 3.
    return {*std::max_element(values.begin(), middle), *middle};
}

bool IsUsableBackground(std::span<const double> values, double background)
{
    double largest = 0.0;
    for (double value : values) {
        if (std::isfinite(value)) {
            largest = std::max(largest, std::fabs(value));
        }
    }
    // A NaN background fails both comparisons. With a largest size of 5000, the background must
    // reach 5.
    return background > 0.0 && background >= kMinRelativeBackground * largest;
}
