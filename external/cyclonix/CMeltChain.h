#pragma once

#include "external/cyclonix/CCrosstalkCorrector.h"
#include "external/cyclonix/CCurveArray.h"

#include <span>
#include <vector>

// Melt curves of a whole plate: code 5 is the melt fluorescence after the melt
// crosstalk matrix and the median filter; code 14 is the melt peak, -dF/dT of code 5 in
// the instrument's own fluorescence units per degree (the units of the melt curve
// chart), and the peak threshold (default 10) is in those units too. A scale relative to
// the curve fails on real dsDNA-dye melts: their background is large and the product a
// few percent of it, so product peaks stay under 1 % of the curve per degree.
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

    // Tm: the most prominent top of the peak curve (a plateau of ties is one top; a top at
    // either end of the collected points is none) whose refined vertex lies inside
    // [minTemp, maxTemp], that is at least `threshold` high and stands kPeakSigmas x `noise`
    // above the lowest points within a few degrees on both sides (noise alone on a
    // quenching background is no product). The vertex is the least-squares parabola's over
    // about a degree each side of the top's middle. NaN when there is none (also for an
    // inverted window).
    static double FindTm(std::span<const double> temperatures, std::span<const double> peak, double minTemp,
                         double maxTemp, double threshold, double noise);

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
    CCurveArray m_empty;
};
