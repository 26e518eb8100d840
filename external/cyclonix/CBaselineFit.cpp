#include "external/cyclonix/CBaselineFit.h"

#include "external/cyclonix/CurveStatistics.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// How far outside the background scatter a cycle must lie to end the automatic window,
// and for how many cycles in a row.
constexpr double kDepartureSigmas = 4.0;
constexpr int kConfirmCycles = 3;
constexpr int kFirstAutoSpan = 5;
constexpr int kOnsetMargin = 2;
// Scatter floor relative to the level, so a noiseless curve still has a tolerance.
constexpr double kRelativeSdFloor = 1e-4;
// A curve whose straight line leaves residuals within this many times its noise is flat.
constexpr double kStraightNoiseRatio = 4.0;
// Steps over three cycles: the median filter ties neighbouring cycles together.
constexpr std::size_t kStepLag = 3;

// Noise of the readings of the whole curve, from the spread of its steps around their
// median step (a drift moves the median, not the spread). Most steps of a curve are
// background or plateau, so growth hardly counts.
double StepNoise(std::span<const double> values, int start)
{
    std::vector<double> steps;
    for (std::size_t k = static_cast<std::size_t>(start) + kStepLag - 1; k < values.size(); ++k)
        if (std::isfinite(values[k]) && std::isfinite(values[k - kStepLag]))
            steps.push_back(values[k] - values[k - kStepLag]);
    if (steps.size() < 3)
        return 0.0;
    const double middle = MedianOf(steps);
    for (double& step : steps)
        step = std::fabs(step - middle);
    // MAD to a standard deviation, and a step holds the noise of two readings.
    return 1.4826 * MedianOf(steps) / std::sqrt(2.0);
}

// Only a rise ends the background: a sagging background is still background. The
// scatter allowed grows with the distance from the window, as the line's slope is
// known less well there than its level.
bool Departs(std::span<const double> values, const CBaselineFit& fit, int cycle, double sd)
{
    const double value = values[cycle - 1];
    const int points = fit.GetEnd() - fit.GetStart() + 1;
    double sxx = 0.0;
    for (int k = fit.GetStart(); k <= fit.GetEnd(); ++k)
        sxx += (k - fit.GetCentre()) * (k - fit.GetCentre());
    const double distance = cycle - fit.GetCentre();
    const double predicted =
        sd * std::sqrt(1.0 + 1.0 / points + (sxx > 0.0 ? distance * distance / sxx : 0.0));
    return std::isfinite(value) && value - fit.At(cycle) > kDepartureSigmas * predicted;
}

// Amplification keeps rising; noise leaves the line for a cycle or two and comes back.
bool GrowthStartsAfter(std::span<const double> values, const CBaselineFit& fit, int end, double sd)
{
    const int n = static_cast<int>(values.size());
    for (int cycle = end + 1; cycle <= std::min(n, end + kConfirmCycles); ++cycle)
        if (!Departs(values, fit, cycle, sd))
            return false;
    return true;
}

// A late rise tilts a line fitted over the whole curve without leaving residuals much
// above the noise, so the last cycles are checked against the line of the cycles before.
bool RisesAtTheEnd(std::span<const double> values, int start, double sd)
{
    const int n = static_cast<int>(values.size());
    const int before = n - kConfirmCycles;
    if (before < start + kFirstAutoSpan)
        return false;
    return GrowthStartsAfter(values, CBaselineFit::FitWindow(values, start, before), before, sd);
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
    const double noise = std::max(StepNoise(values, start), kRelativeSdFloor * std::fabs(fit.GetLevel()));
    // A curve that one straight line explains within its noise and that does not rise at
    // its end never grows: all of it is background (a short window's slope would wander
    // off over the later cycles).
    const CBaselineFit whole = FitWindow(values, start, n);
    if (whole.IsValid() && whole.GetResidualSd() <= kStraightNoiseRatio * noise &&
        !RisesAtTheEnd(values, start, noise))
        return whole;
    while (end < n) {
        const double sd = std::max(fit.GetResidualSd(), kRelativeSdFloor * std::fabs(fit.GetLevel()));
        if (GrowthStartsAfter(values, fit, end, sd)) {
            const int trimmed = std::max(end - kOnsetMargin, std::min(start + kOnsetMargin, n));
            return FitWindow(values, start, trimmed);
        }
        ++end;
        fit = FitWindow(values, start, end);
    }
    return fit;
}
