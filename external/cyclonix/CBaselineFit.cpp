#include "external/cyclonix/CBaselineFit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// The shortest automatic window is this many cycles past its start.
constexpr int kFirstAutoSpan = 5;
// Cycles left out before the departure: growth starts below the noise.
constexpr int kOnsetMargin = 2;
// The share of the readings' scatter left on a median-filtered curve, which the band is
// drawn around: the filter takes out part of the noise, but ties neighbouring cycles
// together, so their own spread would understate it.
constexpr double kFilteredShare = 0.8;
// Scatter floor relative to the level, so a noiseless curve still has a tolerance.
constexpr double kRelativeSdFloor = 1e-4;

struct Line
{
    int nCount = 0;
    double dCentre = 0.0;
    double dLevel = 0.0;
    double dSlope = 0.0;
    double dSxx = 0.0;
    double dResidualSd = 0.0;

    double At(int cycle) const { return dLevel + dSlope * (cycle - dCentre); }
};

// Sums over the finite points of a growing window, the values taken relative to an
// offset so the squares keep their precision.
class WindowSums
{
public:
    explicit WindowSums(double offset) : m_dOffset(offset) {}

    void Add(int cycle, double value)
    {
        if (!std::isfinite(value)) {
            return;
        }
        value -= m_dOffset;
        ++m_nCount;
        m_dK += cycle;
        m_dKK += static_cast<double>(cycle) * cycle;
        m_dY += value;
        m_dKY += cycle * value;
        m_dYY += value * value;
    }

    Line Fit() const
    {
        Line line;
        line.nCount = m_nCount;
        if (m_nCount == 0) {
            return line;
        }
        const double n = m_nCount;
        line.dCentre = m_dK / n;
        const double mean = m_dY / n;
        line.dSxx = m_dKK - m_dK * m_dK / n;
        const double sxy = m_dKY - m_dK * m_dY / n;
        const double syy = m_dYY - m_dY * m_dY / n;
        line.dSlope = line.dSxx > 0.0 ? sxy / line.dSxx : 0.0;
        line.dLevel = mean + m_dOffset;
        const double squares = std::max(syy - line.dSlope * sxy, 0.0);
        line.dResidualSd = m_nCount > 2 ? std::sqrt(squares / (n - 2.0)) : 0.0;
        return line;
    }

private:
    double m_dOffset;
    int m_nCount = 0;
    double m_dK = 0.0, m_dKK = 0.0, m_dY = 0.0, m_dKY = 0.0, m_dYY = 0.0;
};

double NoiseOf(const Line& line)
{
    return std::max(line.dResidualSd, kRelativeSdFloor * std::fabs(line.dLevel));
}

// How many of a window's own standard deviations a cycle must lie above its line to be as
// rare as kDepartureSigmas true deviations: Student's t for the window's degrees of
// freedom, so a short window whose spread is small by chance does not take a run of
// noise for growth.
double DepartureMultiple(int count)
{
    struct Quantile
    {
        double dFreedom;
        double dValue;
    };
    static constexpr Quantile kTable[] = {{3, 16.727}, {4, 10.499}, {5, 8.099},  {6, 6.879},  {7, 6.155},
                                          {8, 5.680},  {10, 5.098}, {12, 4.759}, {16, 4.381}, {20, 4.177},
                                          {30, 3.928}, {60, 3.703}, {100, 3.619}};
    const double freedom = count - 2.0;
    if (freedom <= kTable[0].dFreedom) {
        return kTable[0].dValue;
    }
    for (std::size_t i = 1; i < std::size(kTable); ++i) {
        if (freedom <= kTable[i].dFreedom) {
            // Linear in 1/freedom, where the quantile is nearly straight.
            const Quantile& a = kTable[i - 1];
            const Quantile& b = kTable[i];
            const double share = (1.0 / a.dFreedom - 1.0 / freedom) / (1.0 / a.dFreedom - 1.0 / b.dFreedom);
            return a.dValue + share * (b.dValue - a.dValue);
        }
    }
    const Quantile& last = kTable[std::size(kTable) - 1];
    return CBaselineFit::kDepartureSigmas +
           (last.dValue - CBaselineFit::kDepartureSigmas) * last.dFreedom / freedom;
}

// How far above a window's line a cycle must lie to have left the background; scatter:
// the readings' own line over the same window.
double AllowanceOf(const Line& line, const Line& scatter)
{
    return kFilteredShare * DepartureMultiple(line.nCount) * NoiseOf(scatter);
}

// Whether the cycles after `end` have left the window's noise band for good: each lies
// above the line by more than its noise allows, as far ahead as the line can be trusted
// (as far as its window reaches back) or up to the last cycle, and enough of them to be
// growth. Only a rise counts: a sagging background is background. The allowance grows
// with the distance from the window, as the slope is known less well there than the
// level. Past that reach a plateau may sink again (a product that decays, or a low
// plateau under a steep extrapolation): it has left the background all the same.
bool LeavesForGood(std::span<const double> values, const Line& line, int end, double allowance)
{
    const int reach = std::min(end + line.nCount, static_cast<int>(values.size()));
    int above = 0;
    for (int cycle = end + 1; cycle <= reach; ++cycle) {
        const double value = values[cycle - 1];
        if (!std::isfinite(value)) {
            continue;
        }
        const double distance = cycle - line.dCentre;
        const double spread =
            1.0 + 1.0 / line.nCount + (line.dSxx > 0.0 ? distance * distance / line.dSxx : 0.0);
        if (value - line.At(cycle) <= allowance * std::sqrt(spread)) {
            return false;
        }
        ++above;
    }
    return above >= CBaselineFit::kConfirmCycles;
}

double FirstFinite(std::span<const double> values, int start)
{
    for (int k = start; k <= static_cast<int>(values.size()); ++k) {
        if (std::isfinite(values[k - 1])) {
            return values[k - 1];
        }
    }
    return 0.0;
}

// The readings whose scatter is the noise: the curve before smoothing when given (a
// median filter ties neighbouring cycles together and narrows their spread).
std::span<const double> NoiseSource(std::span<const double> values, std::span<const double> readings)
{
    return readings.size() == values.size() ? readings : values;
}

} // namespace

CBaselineFit CBaselineFit::FitWindow(std::span<const double> values, int start, int end)
{
    CBaselineFit fit;
    const int n = static_cast<int>(values.size());
    if (n < 1) {
        return fit;
    }
    if (start > end) {
        std::swap(start, end);
    }
    start = std::clamp(start, 1, n);
    end = std::clamp(end, 1, n);
    double sumK = 0.0, sumY = 0.0;
    int count = 0;
    for (int k = start; k <= end; ++k) {
        const double y = values[k - 1];
        if (!std::isfinite(y)) {
            continue;
        }
        sumK += k;
        sumY += y;
        ++count;
    }
    fit.m_nStart = start;
    fit.m_nEnd = end;
    if (count == 0) {
        return fit;
    }
    fit.m_dCentre = sumK / count;
    fit.m_dLevel = sumY / count;
    double sxx = 0.0, sxy = 0.0;
    for (int k = start; k <= end; ++k) {
        const double y = values[k - 1];
        if (!std::isfinite(y)) {
            continue;
        }
        sxx += (k - fit.m_dCentre) * (k - fit.m_dCentre);
        sxy += (k - fit.m_dCentre) * (y - fit.m_dLevel);
    }
    fit.m_dSlope = sxx > 0.0 ? sxy / sxx : 0.0;
    double squares = 0.0;
    for (int k = start; k <= end; ++k) {
        const double y = values[k - 1];
        if (std::isfinite(y)) {
            squares += (y - fit.At(k)) * (y - fit.At(k));
        }
    }
    fit.m_dResidualSd = count > 2 ? std::sqrt(squares / (count - 2)) : 0.0;
    fit.m_bValid = true;
    return fit;
}

CBaselineFit CBaselineFit::FitTypedWindow(std::span<const double> values, int start, int end,
                                          std::span<const double> readings)
{
    CBaselineFit fit = FitWindow(values, start, end);
    if (!fit.IsValid()) {
        return fit;
    }
    WindowSums sums(FirstFinite(values, fit.m_nStart));
    WindowSums scatter(FirstFinite(NoiseSource(values, readings), fit.m_nStart));
    for (int k = fit.m_nStart; k <= fit.m_nEnd; ++k) {
        sums.Add(k, values[k - 1]);
        scatter.Add(k, NoiseSource(values, readings)[k - 1]);
    }
    const Line line = sums.Fit();
    const double allowance = AllowanceOf(line, scatter.Fit());
    // Growth after a typed window: a run of cycles up to the end that all lie above the band.
    const int n = static_cast<int>(values.size());
    for (int from = fit.m_nEnd; from <= n - kConfirmCycles && !fit.m_bGrowth; ++from) {
        fit.m_bGrowth = LeavesForGood(values, line, from, allowance);
    }
    return fit;
}

CBaselineFit CBaselineFit::FitAuto(std::span<const double> values, int start,
                                   std::span<const double> readings)
{
    const int n = static_cast<int>(values.size());
    start = std::clamp(start, 1, std::max(n, 1));
    const std::span<const double> noisy = NoiseSource(values, readings);
    WindowSums sums(FirstFinite(values, start));
    WindowSums scatter(FirstFinite(noisy, start));
    // The noise band comes from the cycles before growth: once a window takes in the
    // first grown cycles its own spread widens with the growth (a slow, steady rise would
    // stay inside a band that grows along with it), so the narrowest band of the windows
    // so far holds.
    double allowance = std::numeric_limits<double>::infinity();
    for (int end = start; end <= n - kConfirmCycles; ++end) {
        sums.Add(end, values[end - 1]);
        scatter.Add(end, noisy[end - 1]);
        if (end < start + kFirstAutoSpan) {
            continue;
        }
        const Line line = sums.Fit();
        if (line.nCount < 3) {
            continue;
        }
        allowance = std::min(allowance, AllowanceOf(line, scatter.Fit()));
        if (!LeavesForGood(values, line, end, allowance)) {
            continue;
        }
        const int last = std::max(end - kOnsetMargin, std::min(start + kOnsetMargin, n));
        CBaselineFit fit = FitWindow(values, start, last);
        fit.m_bGrowth = true;
        return fit;
    }
    return FitWindow(values, start, n);
}

CBaselineFit CBaselineFit::RefitTo(std::span<const double> values) const
{
    CBaselineFit fit = FitWindow(values, m_nStart, m_nEnd);
    fit.m_bGrowth = m_bGrowth;
    return fit;
}
