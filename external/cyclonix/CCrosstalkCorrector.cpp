/*
 * Undoes channel mixing by solving a small linear system at each curve point. The order is to set
 * the fractions, call Prepare once to factorise them, then correct any number of points. Changing
 * a fraction discards the factorisation, and until the next Prepare succeeds Correct falls back to
 * a single subtraction pass. Whole curves go well by well through the same per-point solver.
 */
#include "external/cyclonix/CCrosstalkCorrector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {
// A column whose largest remaining pivot is smaller than this makes Prepare report the system as
// singular.
constexpr double kSingularPivot = 1e-9;
}

CCrosstalkCorrector::CCrosstalkCorrector(int dyeCount)
{
    Reset(dyeCount);
}

void CCrosstalkCorrector::Reset(int dyeCount)
{
    m_nDyes = dyeCount > 0 ? dyeCount : 0;
    m_fractions.assign(static_cast<std::size_t>(m_nDyes) * m_nDyes, 0.0);
    m_lu.clear();
    m_pivots.clear();
    m_bFactorised = false;
}

void CCrosstalkCorrector::SetFraction(int dye, int channel, double fraction)
{
    if (dye < 0 || channel < 0 || dye >= m_nDyes || channel >= m_nDyes || dye == channel) {
        return;
    }
    // One NaN or infinity would spread through the whole solution, so it is stored as no
    // spill-over.
    m_fractions[dye * m_nDyes + channel] = std::isfinite(fraction) ? fraction : 0.0;
    m_bFactorised = false;
}

void CCrosstalkCorrector::SetFractions(const float* const* rows, int dyeCount)
{
    Reset(dyeCount);
    if (rows == nullptr) {
        return;
    }
    for (int i = 0; i < m_nDyes; ++i) {
        if (rows[i] == nullptr) {
            continue;
        }
        for (int j = 0; j < m_nDyes; ++j) {
            SetFraction(i, j, rows[i][j]);
        }
    }
}

bool CCrosstalkCorrector::IsIdentity() const
{
    for (double f : m_fractions) {
        if (f != 0.0) {
            return false;
        }
    }
    return true;
}

// LU factorisation with row pivoting, done in place in m_lu.
bool CCrosstalkCorrector::Prepare()
{
    const int n = m_nDyes;
    // Row j of the system holds the spill-over into channel j: A[j][i] = K[i][j].
    m_lu.assign(static_cast<std::size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            m_lu[j * n + i] = (i == j) ? 1.0 : Fraction(i, j);
        }
    }
    m_pivots.resize(n);
    // Set again only after the last column, so an early return never leaves half-finished factors
    // in use.
    m_bFactorised = false;
    for (int col = 0; col < n; ++col) {
        int best = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(m_lu[r * n + col]) > std::fabs(m_lu[best * n + col])) {
                best = r;
            }
        }
        if (std::fabs(m_lu[best * n + col]) < kSingularPivot) {
            return false;
        }
        m_pivots[col] = best;
        if (best != col) {
            // Whole rows are swapped, earlier factors included, which lets Correct apply all swaps
            // before it starts substituting.
            for (int c = 0; c < n; ++c) {
                std::swap(m_lu[col * n + c], m_lu[best * n + c]);
            }
        }
        for (int r = col + 1; r < n; ++r) {
            const double factor = m_lu[r * n + col] / m_lu[col * n + col];
            // The eliminated cell would be zero, so it holds the factor that the forward pass
            // needs.
            m_lu[r * n + col] = factor;
            for (int c = col + 1; c < n; ++c) {
                m_lu[r * n + c] -= factor * m_lu[col * n + c];
            }
        }
    }
    m_bFactorised = true;
    return true;
}

// With K[0][1] = 0.2 and K[1][0] = 0.1, true signals 100 and 50 read as 105 and 70. This gives 98
// and 49, close but not exact.
void CCrosstalkCorrector::CorrectFirstOrder(std::span<double> values) const
{
    // The copy makes each channel subtract original readings, not ones already corrected in this
    // loop.
    std::vector<double> measured(values.begin(), values.begin() + m_nDyes);
    for (int j = 0; j < m_nDyes; ++j) {
        for (int i = 0; i < m_nDyes; ++i) {
            if (i != j) {
                values[j] -= Fraction(i, j) * measured[i];
            }
        }
    }
}

void CCrosstalkCorrector::Correct(std::span<double> values) const
{
    const int n = m_nDyes;
    if (static_cast<int>(values.size()) < n || IsIdentity()) {
        return;
    }
    if (!m_bFactorised) {
        CorrectFirstOrder(values);
        return;
    }
    // The swaps must be replayed in the order Prepare made them.
    for (int col = 0; col < n; ++col) {
        if (m_pivots[col] != col) {
            std::swap(values[col], values[m_pivots[col]]);
        }
    }
    // Forward, then back substitution. For readings 105 and 70 with the fractions above, the
    // factor is 0.2 and the last pivot 0.98: 70 - 21 = 49, 49 / 0.98 = 50, then 105 - 0.1 * 50 =
    // 100.
    for (int r = 1; r < n; ++r) {
        for (int c = 0; c < r; ++c) {
            values[r] -= m_lu[r * n + c] * values[c];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        for (int c = r + 1; c < n; ++c) {
            values[r] -= m_lu[r * n + c] * values[c];
        }
        values[r] /= m_lu[r * n + r];
    }
}

void CCrosstalkCorrector::CorrectCurves(CCurveArray& curves, int points) const
{
    for (int w = 0; w < curves.GetWellCount(); ++w) {
        CorrectWell(curves, w, points);
    }
}

void CCrosstalkCorrector::CorrectWell(CCurveArray& curves, int well, int points) const
{
    const int n = m_nDyes;
    if (n == 0 || IsIdentity() || curves.GetChannelCount() < n || !curves.Contains(well, 0)) {
        return;
    }
    // Clamped to the curve length, since the loop indexes the spans directly; a negative count
    // corrects nothing.
    points = std::min(points, curves.GetPointCount());
    std::vector<double> values(n);
    for (int k = 0; k < points; ++k) {
        for (int c = 0; c < n; ++c) {
            values[c] = curves.Curve(well, c)[k];
        }
        Correct(values);
        for (int c = 0; c < n; ++c) {
            curves.Curve(well, c)[k] = values[c];
        }
    }
}
