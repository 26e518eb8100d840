#pragma once

#include <span>

// Straight line through the background cycles of one amplification curve.
// Cycles are counted from 1; values[k - 1] belongs to cycle k.
class CBaselineFit
{
public:
    // Fits over [start, end], clamped to the curve and swapped when reversed.
    static CBaselineFit FitWindow(std::span<const double> values, int start, int end);
    // Grows the window from `start` until the curve rises out of the background for
    // three cycles, then stops two cycles short of that so the onset of growth does not
    // tilt the line. A curve that one straight line explains within a few times its
    // noise, and whose last cycles do not rise off that line, is background all along:
    // its window runs to the end.
    static CBaselineFit FitAuto(std::span<const double> values, int start);

    bool IsValid() const { return m_bValid; }
    int GetStart() const { return m_nStart; }
    int GetEnd() const { return m_nEnd; }
    double GetSlope() const { return m_dSlope; }
    // The background level: the line at the window's mean cycle.
    double GetLevel() const { return m_dLevel; }
    double GetCentre() const { return m_dCentre; }
    double At(int cycle) const { return m_dLevel + m_dSlope * (cycle - m_dCentre); }
    double GetResidualSd() const { return m_dResidualSd; }

private:
    bool m_bValid = false;
    int m_nStart = 1;
    int m_nEnd = 1;
    double m_dSlope = 0.0;
    double m_dLevel = 0.0;
    double m_dCentre = 1.0;
    double m_dResidualSd = 0.0;
};
