/*
 * Solves linear least squares and offers the matrix transpose, product and inverse.
 * LeastSquareSolution copies A and y, forms the normal equations in m_pSystem, reduces them
 * through Jordan and reads the coefficients from the last column. MatrixInversion reduces the same
 * member array at a different width, so either call replaces the other's system. MatrixMultiply
 * works on local arrays and leaves the members alone.
 */
#include "regrava/CLeastSquare.h"

#include "regrava/NormalEquations.h"
#include "regrava/WorkArrays.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace regrava;

namespace {
// Stands in for a total sum of squares of exactly 0, so a constant y fitted exactly gives 1.
constexpr double kTinyTotalSquares = 1e-9;
constexpr int kMaxCount = std::numeric_limits<int>::max();
} // namespace

// The starting sizes describe no array; the public methods that use them set them first.
CLeastSquare::CLeastSquare()
    : m_pCoef(nullptr), m_pY(nullptr), m_n(6), m_m(4), m_nOrder(4), m_nColumns(5),
      m_dThreshold(kPivotThreshold), m_dMeanY(1.0), m_pA(nullptr), m_pSystem(nullptr), m_dR2(0.0),
      m_nCoefCount(0), m_nYCount(0)
{
}

CLeastSquare::CLeastSquare(const CLeastSquare& source)
    : m_pCoef(nullptr), m_pY(nullptr), m_n(source.m_n), m_m(source.m_m), m_nOrder(source.m_nOrder),
      m_nColumns(source.m_nColumns), m_dThreshold(source.m_dThreshold), m_dMeanY(source.m_dMeanY),
      m_pA(nullptr), m_pSystem(nullptr), m_dR2(source.m_dR2), m_nCoefCount(source.m_nCoefCount),
      m_nYCount(source.m_nYCount)
{
    CopyWorkArrays(source);
}

CLeastSquare& CLeastSquare::operator=(const CLeastSquare& source)
{
    if (this == &source) {
        return *this;
    }
    // Freeing zeroes the two counts, so it has to precede their assignment; the counts in turn
    // must be set before CopyWorkArrays, which uses them as lengths.
    FreeWorkArrays();
    m_n = source.m_n;
    m_m = source.m_m;
    m_nOrder = source.m_nOrder;
    m_nColumns = source.m_nColumns;
    m_dThreshold = source.m_dThreshold;
    m_dMeanY = source.m_dMeanY;
    m_dR2 = source.m_dR2;
    m_nCoefCount = source.m_nCoefCount;
    m_nYCount = source.m_nYCount;
    CopyWorkArrays(source);
    return *this;
}

CLeastSquare::~CLeastSquare()
{
    FreeWorkArrays();
}

// A copy that cannot get memory for every array keeps none, as after construction.
void CLeastSquare::CopyWorkArrays(const CLeastSquare& source)
{
    bool ok = true;
    m_pCoef = CopyOfArray(source.m_pCoef, m_nCoefCount, ok);
    m_pY = CopyOfArray(source.m_pY, m_nYCount, ok);
    m_pA = CopyOfArray(source.m_pA, ArraySize(m_n, m_m), ok);
    m_pSystem = CopyOfArray(source.m_pSystem, ArraySize(m_nOrder, m_nColumns), ok);
    if (!ok) {
        FreeWorkArrays();
    }
}

void CLeastSquare::FreeWorkArrays()
{
    FreeArray(m_pCoef);
    FreeArray(m_pY);
    FreeArray(m_pA);
    FreeArray(m_pSystem);
    m_nCoefCount = 0;
    m_nYCount = 0;
}

double& CLeastSquare::SystemAt(int row, int col)
{
    return m_pSystem[static_cast<long long>(row) * m_nColumns + col];
}

double CLeastSquare::LeastSquareSolution(double* A, double* y, double* coef, int n, int m)
{
    // The system has m + 1 columns, a count that must fit in an int, so the largest int is refused
    // for m.
    if (n < 0 || m < 0 || m == kMaxCount) {
        return 0.0;
    }
    m_n = n;
    m_m = m;
    m_nOrder = m;
    m_nColumns = m + 1;
    if (!ReplaceArray(m_pCoef, m) || !ReplaceArray(m_pY, n)) {
        FreeWorkArrays();
        return 0.0;
    }
    // The counts are recorded once both arrays exist, so they match what a later copy reads.
    m_nCoefCount = m;
    m_nYCount = n;
    std::copy(y, y + n, m_pY);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += m_pY[i];
    }
    m_dMeanY = sum / n;
    if (FormCMatrix(A) == 0 || FormNormalEquation() == 0) {
        FreeWorkArrays();
        return 0.0;
    }
    if (Jordan() == -1) {
        return -1.0;
    }
    for (int k = 0; k < m; ++k) {
        m_pCoef[k] = SystemAt(k, m);
    }
    m_dR2 = RelatedCoef();
    std::copy(m_pCoef, m_pCoef + m, coef);
    return m_dR2;
}

// The private copy serves RelatedCoef after the solve and lets MatrixTranspose write over its own
// source.
int CLeastSquare::FormCMatrix(double* src)
{
    const long long size = ArraySize(m_n, m_m);
    if (!ReplaceArray(m_pA, size)) {
        return 0;
    }
    std::copy(src, src + size, m_pA);
    return 1;
}

int CLeastSquare::FormNormalEquation()
{
    if (!ReplaceArray(m_pSystem, ArraySize(m_nOrder, m_nColumns))) {
        return 0;
    }
    FormNormalEquations(m_pA, m_pY, m_n, m_m, m_pSystem);
    return 1;
}

double CLeastSquare::GetMainElement(int col)
{
    return MainElement(m_pSystem, m_nOrder, m_nColumns, col);
}

int CLeastSquare::Jordan()
{
    return GaussJordan(m_pSystem, m_nOrder, m_nColumns, m_dThreshold);
}

double CLeastSquare::Residual()
{
    double sse = 0.0;
    for (long long i = 0; i < m_n; ++i) {
        double predicted = 0.0;
        for (long long j = 0; j < m_m; ++j) {
            predicted += m_pA[i * m_m + j] * m_pCoef[j];
        }
        sse += (predicted - m_pY[i]) * (predicted - m_pY[i]);
    }
    return sse;
}

// The total is taken about the mean even when A has no constant column, so the result can be
// negative: A = (1, -1) and y = (1, 2) give the coefficient -0.5, squares of 4.5 against a total
// of 0.5, and 1 - 9 = -8.
double CLeastSquare::RelatedCoef()
{
    double sst = 0.0;
    for (int i = 0; i < m_n; ++i) {
        sst += (m_pY[i] - m_dMeanY) * (m_pY[i] - m_dMeanY);
    }
    if (sst == 0.0) {
        sst = kTinyTotalSquares;
    }
    return 1.0 - Residual() / sst;
}

int CLeastSquare::MatrixTranspose(double* src, double* dst, int rows, int cols)
{
    // FormCMatrix takes its size from these two, and CopyWorkArrays later relies on them matching
    // m_pA.
    m_n = rows;
    m_m = cols;
    if (FormCMatrix(src) == 0) {
        return 0;
    }
    for (long long i = 0; i < rows; ++i) {
        for (long long j = 0; j < cols; ++j) {
            // In a 2 x 3 source, element (0, 2) moves from index 2 to index 4.
            dst[j * rows + i] = m_pA[i * cols + j];
        }
    }
    return 1;
}

int CLeastSquare::MatrixMultiply(double* a, double* b, double* dst, int r, int k, int c)
{
    bool ok = true;
    double* left = CopyOfArray(a, ArraySize(r, k), ok);
    double* right = CopyOfArray(b, ArraySize(k, c), ok);
    double* product = NewArray(ArraySize(r, c));
    const bool allocated = ok && left != nullptr && right != nullptr && product != nullptr;
    if (allocated) {
        // The sums need zeros to start from, which NewArray has to supply. Nothing reaches dst
        // until the product is complete.
        for (long long i = 0; i < r; ++i) {
            for (long long t = 0; t < k; ++t) {
                const double factor = left[i * k + t];
                for (long long j = 0; j < c; ++j) {
                    product[i * c + j] += factor * right[t * c + j];
                }
            }
        }
        std::copy(product, product + ArraySize(r, c), dst);
    }
    FreeArray(left);
    FreeArray(right);
    FreeArray(product);
    return allocated ? 1 : 0;
}

int CLeastSquare::MatrixInversion(double* src, double* dst, int n)
{
    if (n < 0 || n > kMaxCount / 2) {
        return -1;
    }
    m_nOrder = n;
    m_nColumns = 2 * n;
    bool ok = true;
    double* original = CopyOfArray(src, ArraySize(n, n), ok);
    if (!ok || original == nullptr || !ReplaceArray(m_pSystem, ArraySize(n, m_nColumns))) {
        FreeArray(original);
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            SystemAt(i, j) = original[static_cast<long long>(i) * n + j];
        }
        // Only the diagonal of the right half is written; the zeros beside it have to come from
        // ReplaceArray. A 1 x 1 source of 2 starts as 2, 1 and is reduced to 1, 0.5, whose right
        // half is the inverse.
        SystemAt(i, n + i) = 1.0;
    }
    const int result = Jordan();
    // dst is filled whatever Jordan returned, so a caller must test the result for 1 before using
    // it.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            dst[static_cast<long long>(i) * n + j] = SystemAt(i, n + j);
        }
    }
    FreeArray(original);
    return result;
}
