/*
 * Collects one noise figure per baseline and a copy of each curve, then derives a single threshold
 * from both on demand. The two lists are independent, so baselines and curves may be added in any
 * order. Each accepted addition drops the cached result, and the next GetThreshold runs Compute
 * again.
 */
#include "external/cyclonix/CAutoThreshold.h"

#include "external/cyclonix/CBaselineFit.h"
#include "external/cyclonix/CCtFinder.h"
#include "external/cyclonix/CurveStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Perfectly straight baselines have zero scatter; this keeps the line above zero.
constexpr double kFloor = 1e-9;

double LargestFinite(std::span<const double> values)
{
    double largest = -std::numeric_limits<double>::infinity();
    for (double value : values) {
        if (std::isfinite(value)) {
            largest = std::max(largest, value);
        }
    }
    return largest;
}

} // namespace

void CAutoThreshold::AddBaseline(std::span<const double> unfiltered, int start, int end, bool relative)
{
    const CBaselineFit fit = CBaselineFit::FitWindow(unfiltered, start, end);
    // The line took two degrees of freedom: three cycles are the least that show noise.
    if (!fit.IsValid() || std::abs(fit.GetEnd() - fit.GetStart()) < 2) {
        return;
    }
    double sd = fit.GetResidualSd();
    if (relative) {
        if (!IsUsableBackground(unfiltered, fit.GetLevel())) {
            return;
        }
        sd /= fit.GetLevel();
    }
    if (std::isfinite(sd)) {
        m_noise.push_back(sd);
        m_threshold.reset();
    }
}

void CAutoThreshold::AddCurve(std::span<const double> values)
{
    m_curves.emplace_back(values.begin(), values.end());
    m_threshold.reset();
}

double CAutoThreshold::GetNoiseLine() const
{
    if (m_noise.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::max(kSdMultiple * MedianOf(m_noise), kFloor);
}

double CAutoThreshold::GetThreshold() const
{
    if (!m_threshold) {
        m_threshold = Compute();
    }
    return *m_threshold;
}

double CAutoThreshold::Compute() const
{
    const double noise = GetNoiseLine();
    if (!std::isfinite(noise)) {
        return noise;
    }
    std::vector<double> plateaus;
    for (const std::vector<double>& curve : m_curves) {
        // Only curves with a crossing at the noise line count as amplifying, so flat wells do not
        // pull the median plateau down.
        if (CCtFinder::FindCt(curve, noise) > 0.0) {
            plateaus.push_back(LargestFinite(curve));
        }
    }
    if (plateaus.empty()) {
        return noise;
    }
    const double raised = kPlateauShare * MedianOf(plateaus);
    // Curves too small to reach the raised line cannot hold it back: a no-template well
    // creeping up in its last cycles has no exponential phase to protect.
    double lowest = raised / kExponentialShare;
    for (double plateau : plateaus) {
        if (plateau >= raised) {
            lowest = std::min(lowest, plateau);
        }
    }
    // Plateaus 400, 3000 and 5000 give raised 300 and lowest 400, so the threshold is 200. With
    // 1000 in place of 400, lowest stays at its initial 600 and the threshold is the full 300.
    return std::max(noise, std::min(raised, kExponentialShare * lowest));
}
