#include "external/cyclonix/CBaselineFit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How far outside the background scatter a cycle must lie to end the automatic window.
constexpr double kDepartureSigmas = 4.0;
constexpr int kFirstAutoSpan = 5;
constexpr int kOnsetMargin = 2;
// Scatter floor relative to the level, so a noiseless curve still has a tolerance.
constexpr double kRelativeSdFloor = 1e-4;

// Only a rise ends the background: a sagging background is still background.
bool Departs(std::span<const double> values, const CBaselineFit& fit, int cycle, double sd)
{
    const double value = values[cycle - 1];
    return std::isfinite(value) && value - fit.At(cycle) > kDepartureSigmas * sd;
}

} // namespace

CBaselineFit CBaselineFit::FitWindow(std::span<const double> values, int start, int end)
{
    CBaselineFit fit;
    const int n = static_cast<int>(values.size());
    if (n < 1)
        return fit;
    if (start > end)
        std::swap(start, end);
    start = std::clamp(start, 1, n);
    end = std::clamp(end, 1, n);
    double sumK = 0.0, sumY = 0.0;
    int count = 0;
    for (int k = start; k <= end; ++k) {
        const double y = values[k - 1];
        if (!std::isfinite(y))
            continue;
        sumK += k;
        sumY += y;
        ++count;
    }
    fit.m_nStart = start;
    fit.m_nEnd = end;
    if (count == 0)
        return fit;
    fit.m_dCentre = sumK / count;
    fit.m_dLevel = sumY / count;
    double sxx = 0.0, sxy = 0.0;
    for (int k = start; k <= end; ++k) {
        const double y = values[k - 1];
        if (!std::isfinite(y))
            continue;
        sxx += (k - fit.m_dCentre) * (k - fit.m_dCentre);
        sxy += (k - fit.m_dCentre) * (y - fit.m_dLevel);
    }
    fit.m_dSlope = sxx > 0.0 ? sxy / sxx : 0.0;
    double squares = 0.0;
    for (int k = start; k <= end; ++k) {
        const double y = values[k - 1];
        if (std::isfinite(y))
            squares += (y - fit.At(k)) * (y - fit.At(k));
    }
    fit.m_dResidualSd = count > 2 ? std::sqrt(squares / (count - 2)) : 0.0;
    fit.m_bValid = true;
    return fit;
}

CBaselineFit CBaselineFit::FitAuto(std::span<const double> values, int start)
{
    const int n = static_cast<int>(values.size());
    start = std::clamp(start, 1, std::max(n, 1));
    int end = std::min(start + kFirstAutoSpan, n);
    CBaselineFit fit = FitWindow(values, start, end);
    if (!fit.IsValid())
        return fit;
    while (end < n) {
        const double sd = std::max(fit.GetResidualSd(), kRelativeSdFloor * std::fabs(fit.GetLevel()));
        // Amplification keeps rising; a single outlying reading is noise, not the onset.
        if (Departs(values, fit, end + 1, sd) && (end + 1 == n || Departs(values, fit, end + 2, sd))) {
            const int trimmed = std::max(end - kOnsetMargin, std::min(start + kOnsetMargin, n));
            return FitWindow(values, start, trimmed);
        }
        ++end;
        fit = FitWindow(values, start, end);
    }
    return fit;
}
