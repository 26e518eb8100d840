/*
 * Solves linear least squares in two steps: FormNormalEquations condenses n rows into a small
 * symmetric system with the right-hand side as its last column, and GaussJordan reduces that in
 * place, calling MainElement for each column's pivot. On success the last column holds the
 * solution; on failure the system may be left partly reduced.
 */
#include "regrava/NormalEquations.h"

#include <cmath>
#include <utility>

namespace regrava {

void FormNormalEquations(const double* a, const double* y, long long n, int m, double* system)
{
    const long long columns = m + 1;
    for (long long i = 0; i < m; ++i) {
        for (long long j = 0; j < columns; ++j) {
            system[i * columns + j] = 0.0;
        }
    }
    // One sweep over the rows: every sum still adds its terms in row order.
    for (long long k = 0; k < n; ++k) {
        const double* row = a + k * m;
        for (long long i = 0; i < m; ++i) {
            double* sums = system + i * columns;
            // The matrix part is symmetric, so the sweep sums only the diagonal and what lies
            // right of it; the loop after the sweep mirrors the rest.
            for (long long j = i; j < m; ++j) {
                sums[j] += row[i] * row[j];
            }
            sums[m] += y[k] * row[i];
        }
    }
    for (long long i = 0; i < m; ++i) {
        for (long long j = i + 1; j < m; ++j) {
            system[j * columns + i] = system[i * columns + j];
        }
    }
}

// Only rows from col down are searched: the rows above already hold reduced pivots.
double MainElement(double* system, int order, int columns, int col)
{
    const auto at = [&](int row, int c) -> double& {
        return system[static_cast<long long>(row) * columns + c];
    };
    int pivotRow = col;
    double magnitude = std::fabs(at(col, col));
    for (int row = col + 1; row < order; ++row) {
        if (std::fabs(at(row, col)) > magnitude) {
            magnitude = std::fabs(at(row, col));
            pivotRow = row;
        }
    }
    if (pivotRow != col) {
        for (int c = 0; c < columns; ++c) {
            std::swap(at(col, c), at(pivotRow, c));
        }
    }
    return magnitude;
}

// Rows [2 4 | 2] and [4 2 | 10]: the 4 is swapped up, giving [1 0.5 | 2.5] and [0 3 | -3], then [1
// 0 | 3] and [0 1 | -1], so the solution is 3, -1.
int GaussJordan(double* system, int order, int columns, double threshold)
{
    const auto at = [&](int row, int c) -> double& {
        return system[static_cast<long long>(row) * columns + c];
    };
    for (int i = 0; i < order; ++i) {
        // A NaN pivot is no more usable than a tiny one.
        if (!(MainElement(system, order, columns, i) >= threshold)) {
            return -1;
        }
        const double pivot = at(i, i);
        for (int c = i; c < columns; ++c) {
            at(i, c) /= pivot;
        }
        for (int j = 0; j < order; ++j) {
            if (j == i) {
                continue;
            }
            // Read before the loop, whose first pass overwrites at(j, i).
            const double factor = at(j, i);
            for (int c = i; c < columns; ++c) {
                at(j, c) -= factor * at(i, c);
            }
        }
    }
    return 1;
}

} // namespace regrava
