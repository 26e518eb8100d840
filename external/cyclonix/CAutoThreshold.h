#pragma once

#include <optional>
#include <span>
#include <vector>

// Automatic threshold of one parameter row, from every curve that uses the row.
//
// Noise line: ten times the baseline noise, the median over the curves of each curve's
// standard deviation around its baseline line, measured before any smoothing (smoothing
// hides the noise and would put the line inside it).
// Low-noise instruments put that line far below where the curves grow steadily, so the
// threshold is raised to a tenth of the median plateau of the curves that amplify, but
// never past half the lowest plateau, so it stays in every curve's exponential phase and
// never sinks below the noise line.
class CAutoThreshold
{
public:
    static constexpr double kSdMultiple = 10.0;
    static constexpr double kPlateauShare = 0.1;
    static constexpr double kExponentialShare = 0.5;

    // unfiltered: the curve before smoothing; start..end: its 1-based baseline window.
    // relative: the noise is taken relative to the background level (normalized curves).
    void AddBaseline(std::span<const double> unfiltered, int start, int end, bool relative);
    // A curve the threshold is for, in the units of the line (delta Rn or normalized).
    void AddCurve(std::span<const double> values);

    bool HasNoise() const { return !m_noise.empty(); }
    // NaN without any baseline; never below a tiny positive floor. Worked out once for the
    // curves added so far.
    double GetThreshold() const;

private:
    double GetNoiseLine() const;
    double Compute() const;

    std::vector<double> m_noise;
    std::vector<std::vector<double>> m_curves;
    mutable std::optional<double> m_threshold;
};
