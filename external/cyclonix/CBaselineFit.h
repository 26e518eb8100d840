#pragma once

#include <span>

// Straight line through the background cycles of one amplification curve.
// Cycles are counted from 1; values[k - 1] belongs to cycle k.
class CBaselineFit
{
public:
    // How far above the line, in true standard deviations, a cycle must lie to count as
    // grown (a noise reading passes it about once in four thousand).
    static constexpr double kDepartureSigmas = 3.5;
    // Cycles that must have left the background, at least, before it counts as growth.
    static constexpr int kConfirmCycles = 3;

    // Fits over [start, end], clamped to the curve and swapped when reversed.
    static CBaselineFit FitWindow(std::span<const double> values, int start, int end);
    // A typed window, and whether the curve grows out of its noise band after it.
    // readings: the same cycles before any filter, whose scatter is the noise (empty:
    // `values` themselves).
    static CBaselineFit FitTypedWindow(std::span<const double> values, int start, int end,
                                       std::span<const double> readings = {});
    // The background runs from `start` up to where the curve leaves its noise band for
    // good: the first window after which every later cycle lies above the window's line
    // by more than its noise allows. The window ends two cycles short of that, so the
    // onset of growth does not tilt the line. Without such growth the curve is flat and
    // all of it is background.
    static CBaselineFit FitAuto(std::span<const double> values, int start, std::span<const double> readings = {});

    bool IsValid() const { return m_bValid; }
    // Whether the curve grows out of the background for good: a curve without growth has
    // no threshold cycle, wherever the threshold lies.
    bool HasGrowth() const { return m_bGrowth; }
    int GetStart() const { return m_nStart; }
    int GetEnd() const { return m_nEnd; }
    double GetSlope() const { return m_dSlope; }
    // The background level: the line at the window's mean cycle.
    double GetLevel() const { return m_dLevel; }
    double GetCentre() const { return m_dCentre; }
    double At(int cycle) const { return m_dLevel + m_dSlope * (cycle - m_dCentre); }
    double GetResidualSd() const { return m_dResidualSd; }
    // The same window fitted to another stage of the curve; the growth verdict is kept.
    CBaselineFit RefitTo(std::span<const double> values) const;

private:
    bool m_bValid = false;
    bool m_bGrowth = false;
    int m_nStart = 1;
    int m_nEnd = 1;
    double m_dSlope = 0.0;
    double m_dLevel = 0.0;
    double m_dCentre = 1.0;
    double m_dResidualSd = 0.0;
};
