#pragma once

#include "external/cyclonix/CCrosstalkCorrector.h"
#include "external/cyclonix/CCurveArray.h"

#include <span>
#include <vector>

// Melt curves of a whole plate: code 5 is the melt fluorescence after the melt
// crosstalk matrix and the median filter; code 14 is the melt peak, -dF/dT of code 5 in
// the instrument's own fluorescence units per degree (the units of the melt curve
// chart). The peak threshold (default 10) counts in noise deviations of code 14, not in
// its units: a height in the curve's units means nothing in other units, and a scale
// relative to the curve fails on real dsDNA-dye melts (their background is large and the
// product a few percent of it).
// Temperatures are regularised to the least-squares line over the point numbers (as the
// charts draw them), so jitter of the block never divides the derivative by a tiny or
// negative step.
class CMeltChain
{
public:
    static constexpr int kMeltCurveCode = 5;
    static constexpr int kMeltPeakCode = 14;
    static constexpr double kPeakSigmas = 4.0;

    void SetCrosstalk(const CCrosstalkCorrector& corrector) { m_crosstalk = corrector; }
    void ClearFilters() { m_medians.clear(); }
    void AddMedian(int window, int times) { m_medians.push_back({window, times}); }

    // raw: wells x channels x points; temperatures: wells x 1 x points (as measured).
    bool Process(const CCurveArray& raw, const CCurveArray& temperatures, int points);

    int GetPointCount() const { return m_nPoints; }
    const CCurveArray& GetCurves(int code) const;
    // The regularised temperatures of a well (NaN past the collected points).
    std::span<const double> GetTemperatures(int well) const { return m_temperatures.Curve(well, 0); }

    // The noise of a peak curve's values (one standard deviation, same units), from the
    // scatter of the melt readings around the lines its slopes are fitted to.
    double GetPeakNoise(int well, int channel) const;

    // One melt curve as FindTm reads it: temperatures, melt curve (code 5), peak curve (code
    // 14), the peak curve's noise (GetPeakNoise) and whether the readings were whole counts.
    struct tagMeltCurveView
    {
        std::span<const double> temperatures;
        std::span<const double> curve;
        std::span<const double> peak;
        double noise = 0.0;
        bool bWholeCounts = false;
    };

    // Tm: the most prominent top of the peak curve (a plateau of ties is one top; a top at
    // either end of the collected points is none) whose refined top lies inside
    // [minTemp, maxTemp], whose height is above zero and at least threshold x noise, and that
    // stands kPeakSigmas x noise above the lowest points within a few degrees on both sides inside the window
    // (noise alone on a quenching background is no product; a side with no point in the window gives no
    // prominence). The top is refined at coarse steps (about a degree) to the steepest fall of a local cubic
    // spline through the melt curve, whole counts smoothed first; at finer steps to the vertex of the
    // least-squares parabola over about a degree each side of the peak curve's top. NaN when there is none
    // (also for an inverted window).
    static double FindTm(const tagMeltCurveView& view, double minTemp, double maxTemp, double threshold);
    // The same for one well and channel of the last Process.
    double FindTm(int well, int channel, double minTemp, double maxTemp, double threshold) const;

private:
    struct Median
    {
        int nWindow;
        int nTimes;
    };

    void RegulariseTemperatures(const CCurveArray& measured, int well);
    void Differentiate(int well, int channel);

    CCrosstalkCorrector m_crosstalk;
    std::vector<Median> m_medians;
    int m_nPoints = 0;
    CCurveArray m_curve;
    CCurveArray m_peak;
    CCurveArray m_temperatures;
    std::vector<bool> m_bEvenSteps;
    std::vector<double> m_peakNoise;
    std::vector<bool> m_wholeCounts;
    CCurveArray m_empty;
};
