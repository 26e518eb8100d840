/*
 * Fits a polynomial to points by solving the normal equations. SolutionCLEG copies the points,
 * then runs FormCLEG, FormNormalEquation, Gauss and RelatedCoef in that order, since they pass
 * their results on through the member arrays and take the sizes from m_n and m_m. The caller's
 * coef is written only after the elimination has succeeded.
 */
#include "regrava/CFitting.h"

#include "regrava/WorkArrays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace regrava;

namespace {
// Stands in for a total sum of squares of exactly 0, so a constant y fitted exactly gives 1.
constexpr double kTinyTotal = 1e-9;
// A pivot within the rounding error of the sums it was formed from carries no information:
// the columns of the design matrix are dependent (fewer distinct x than coefficients).
constexpr double kSumRoundingFactor = 4.0 * DBL_EPSILON;
constexpr int kGaussSolved = 0;
constexpr int kGaussSingular = 1;
constexpr double kSingularResult = -2.0;
} // namespace

CFitting::CFitting()
    : m_pX(nullptr), m_pY(nullptr), m_n(0), m_m(0), m_dMeanY(0.0), m_pDesign(nullptr), m_pNormal(nullptr),
      m_pCoef(nullptr)
{
}

CFitting::CFitting(const CFitting& source)
    : m_pX(nullptr), m_pY(nullptr), m_n(source.m_n), m_m(source.m_m), m_dMeanY(source.m_dMeanY),
      m_pDesign(nullptr), m_pNormal(nullptr), m_pCoef(nullptr)
{
    CopyWorkArrays(source);
}

CFitting& CFitting::operator=(const CFitting& source)
{
    if (this == &source) {
        return *this;
    }
    // CopyWorkArrays overwrites the pointers and takes its lengths from m_n and m_m, so the old
    // arrays go first and the sizes are set before the copy.
    FreeWorkArrays();
    m_n = source.m_n;
    m_m = source.m_m;
    m_dMeanY = source.m_dMeanY;
    CopyWorkArrays(source);
    return *this;
}

CFitting::~CFitting()
{
    FreeWorkArrays();
}

// The arrays are either all null or all sized for the stored n and m; a copy that cannot
// get memory for every array keeps none.
void CFitting::CopyWorkArrays(const CFitting& source)
{
    bool ok = true;
    m_pX = CopyOfArray(source.m_pX, m_n, ok);
    m_pY = CopyOfArray(source.m_pY, m_n, ok);
    m_pDesign = CopyOfArray(source.m_pDesign, ArraySize(m_n, m_m), ok);
    m_pNormal = CopyOfArray(source.m_pNormal, ArraySize(m_m, m_m + 1LL), ok);
    m_pCoef = CopyOfArray(source.m_pCoef, m_m, ok);
    if (!ok) {
        FreeWorkArrays();
    }
}

void CFitting::FreeWorkArrays()
{
    FreeArray(m_pX);
    FreeArray(m_pY);
    FreeArray(m_pDesign);
    FreeArray(m_pNormal);
    FreeArray(m_pCoef);
}

// The m x (m + 1) system is row-major with the right-hand side in its last column: for m = 3, row
// 1, column 3 is element 1 * 4 + 3 = 7.
double& CFitting::NormalAt(int row, int col)
{
    return m_pNormal[static_cast<long long>(row) * (m_m + 1LL) + col];
}

double CFitting::SolutionCLEG(double* x, double* y, double* coef, int n, int m)
{
    // The largest int is refused for m because the loops that run an int column up to and
    // including m could not end.
    if (n < 0 || m < 0 || m == std::numeric_limits<int>::max()) {
        return 0.0;
    }
    m_n = n;
    m_m = m;
    if (!ReplaceArray(m_pX, n) || !ReplaceArray(m_pY, n) || !ReplaceArray(m_pCoef, m)) {
        FreeWorkArrays();
        return 0.0;
    }
    std::copy(x, x + n, m_pX);
    std::copy(y, y + n, m_pY);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += m_pY[i];
    }
    m_dMeanY = sum / n;
    if (FormCLEG() == 0 || FormNormalEquation() == 0) {
        FreeWorkArrays();
        return 0.0;
    }
    if (Gauss() > kGaussSolved) {
        return kSingularResult;
    }
    for (int i = 0; i < m; ++i) {
        m_pCoef[i] = NormalAt(i, m);
    }
    const double result = RelatedCoef();
    std::copy(m_pCoef, m_pCoef + m, coef);
    return result;
}

int CFitting::FormCLEG()
{
    if (!ReplaceArray(m_pDesign, ArraySize(m_n, m_m))) {
        return 0;
    }
    // A row is built by repeated multiplication, so x = 2 with m = 3 gives 1, 2, 4.
    for (long long i = 0; i < m_n; ++i) {
        double power = 1.0;
        for (long long j = 0; j < m_m; ++j) {
            m_pDesign[i * m_m + j] = power;
            power *= m_pX[i];
        }
    }
    return 1;
}

int CFitting::FormNormalEquation()
{
    if (!ReplaceArray(m_pNormal, ArraySize(m_m, m_m + 1LL))) {
        return 0;
    }
    // The matrix is symmetric, so one half is summed and mirrored. For the points (0, 1), (1, 3),
    // (2, 5) and m = 2 the finished rows are 3, 3, 9 and 3, 5, 13.
    for (int i = 0; i < m_m; ++i) {
        for (int j = i; j < m_m; ++j) {
            double sum = 0.0;
            for (long long k = 0; k < m_n; ++k) {
                sum += m_pDesign[k * m_m + i] * m_pDesign[k * m_m + j];
            }
            NormalAt(i, j) = sum;
            NormalAt(j, i) = sum;
        }
    }
    for (int j = 0; j < m_m; ++j) {
        double sum = 0.0;
        for (long long k = 0; k < m_n; ++k) {
            sum += m_pY[k] * m_pDesign[k * m_m + j];
        }
        NormalAt(j, m_m) = sum;
    }
    return 1;
}

// Reduces the rows to a unit diagonal from the top, then substitutes back from the bottom, which
// leaves the coefficients in the last column. The rows 3, 3, 9 and 3, 5, 13 become 1, 1, 3 and 0,
// 1, 2; after substitution the last column reads 1, 2, so y = 1 + 2x.
int CFitting::Gauss()
{
    const double tolerance = kSumRoundingFactor * (static_cast<double>(m_n) + m_m);
    for (int i = 0; i < m_m; ++i) {
        // The diagonal before elimination is the sum of squares of column i.
        double columnSquares = 0.0;
        for (long long k = 0; k < m_n; ++k) {
            columnSquares += m_pDesign[k * m_m + i] * m_pDesign[k * m_m + i];
        }
        const double pivot = NormalAt(i, i);
        // Elimination shrinks the diagonal, so it is measured against the column sum taken afresh
        // from the design matrix. A NaN pivot would pass the comparison, hence the separate finite
        // test.
        if (!std::isfinite(pivot) || std::fabs(pivot) <= tolerance * columnSquares) {
            return kGaussSingular;
        }
        for (int c = i; c <= m_m; ++c) {
            NormalAt(i, c) /= pivot;
        }
        for (int j = i + 1; j < m_m; ++j) {
            const double factor = NormalAt(j, i);
            for (int c = i; c <= m_m; ++c) {
                NormalAt(j, c) -= factor * NormalAt(i, c);
            }
        }
    }
    for (int i = m_m - 1; i >= 1; --i) {
        for (int k = i - 1; k >= 0; --k) {
            NormalAt(k, m_m) -= NormalAt(k, i) * NormalAt(i, m_m);
            NormalAt(k, i) = 0.0;
        }
    }
    // An infinite or NaN y enters just the last column, which the pivot test does not look at.
    for (int i = 0; i < m_m; ++i) {
        if (!std::isfinite(NormalAt(i, m_m))) {
            return kGaussSingular;
        }
    }
    return kGaussSolved;
}

double CFitting::RelatedCoef()
{
    double sse = 0.0;
    double sst = 0.0;
    for (long long i = 0; i < m_n; ++i) {
        double predicted = 0.0;
        for (long long j = 0; j < m_m; ++j) {
            predicted += m_pDesign[i * m_m + j] * m_pCoef[j];
        }
        sse += (predicted - m_pY[i]) * (predicted - m_pY[i]);
        sst += (m_pY[i] - m_dMeanY) * (m_pY[i] - m_dMeanY);
    }
    if (sst == 0.0) {
        sst = kTinyTotal;
    }
    return 1.0 - sse / sst;
}
