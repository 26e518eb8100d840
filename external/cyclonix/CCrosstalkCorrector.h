#pragma once

#include "external/cyclonix/CCurveArray.h"

#include <span>
#include <vector>

// Removes spectral spill-over between dye channels. Fraction [i][j] is the share of
// dye i's signal read in channel j, so a reading is m_j = t_j + sum_{i != j} K[i][j] t_i;
// the true signals are recovered by solving that system exactly. The diagonal is
// ignored: the dialogs store 0 there, which must not act as a gain.
class CCrosstalkCorrector
{
public:
    explicit CCrosstalkCorrector(int dyeCount = 0);

    void Reset(int dyeCount);
    void SetFraction(int dye, int channel, double fraction);
    // Reads the dyeCount x dyeCount square of a row-pointer matrix; null leaves the identity.
    void SetFractions(const float* const* rows, int dyeCount);
    // Factorises the system; false when it is singular (the first-order correction is used then).
    bool Prepare();

    int GetDyeCount() const { return m_nDyes; }
    bool IsIdentity() const;

    // values: the readings of channels 0..dyeCount-1 at one point, corrected in place.
    void Correct(std::span<double> values) const;
    // Corrects the first `points` points of every well; channels past dyeCount stay untouched.
    void CorrectCurves(CCurveArray& curves, int points) const;
    void CorrectWell(CCurveArray& curves, int well, int points) const;

private:
    double Fraction(int dye, int channel) const { return m_fractions[dye * m_nDyes + channel]; }
    void CorrectFirstOrder(std::span<double> values) const;

    int m_nDyes = 0;
    std::vector<double> m_fractions;
    std::vector<double> m_lu;
    std::vector<int> m_pivots;
    bool m_bFactorised = false;
};
