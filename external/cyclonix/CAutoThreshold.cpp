#include "external/cyclonix/CAutoThreshold.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kFloor = 1e-9;
}

void CAutoThreshold::AddCurve(std::span<const double> values, int start, int end)
{
    const int n = static_cast<int>(values.size());
    start = std::max(start, 1);
    end = std::min(end, n);
    double squares = 0.0;
    int count = 0;
    for (int k = start; k <= end; ++k) {
        if (!std::isfinite(values[k - 1]))
            continue;
        squares += values[k - 1] * values[k - 1];
        ++count;
    }
    // The line took two degrees of freedom from each window.
    if (count <= 2)
        return;
    m_dSquares += squares;
    m_nDegrees += count - 2;
}

double CAutoThreshold::GetThreshold() const
{
    if (m_nDegrees == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return std::max(kSdMultiple * std::sqrt(m_dSquares / m_nDegrees), kFloor);
}
