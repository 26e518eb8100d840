#pragma once

#include <span>

// Automatic threshold of one parameter row: ten times the pooled standard deviation
// of the baseline residuals of every curve that uses the row.
class CAutoThreshold
{
public:
    static constexpr double kSdMultiple = 10.0;

    // values: a delta Rn or normalized curve (already residuals of its baseline line);
    // start..end: its 1-based baseline window.
    void AddCurve(std::span<const double> values, int start, int end);
    bool HasResiduals() const { return m_nDegrees > 0; }
    // NaN without residuals; never below a tiny positive floor.
    double GetThreshold() const;

private:
    double m_dSquares = 0.0;
    int m_nDegrees = 0;
};
