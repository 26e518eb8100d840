#pragma once

// The two steps of a least-squares solve by the normal equations, shared by CLeastSquare
// and the logistic fits' passes, so that both round the same way.
namespace regrava {

// Pivots smaller than this end an elimination as singular.
constexpr double kPivotThreshold = 1e-30;

// Writes the m x (m + 1) system [AᵀA | Aᵀy] of the n x m matrix A (row-major) into system.
// Each sum runs over the rows in order, from 0.
void FormNormalEquations(const double* a, const double* y, long long n, int m, double* system);

// Pivot search of column col among the rows col to order - 1 of the system: swaps the row
// of the largest magnitude (the first of equal ones) into row col and returns the magnitude.
double MainElement(double* system, int order, int columns, int col);

// Gauss-Jordan reduction with partial pivoting of the order x columns system, in place:
// for each column the largest magnitude among the rows not yet reduced is the pivot (a
// later row only when strictly larger). 1, or -1 for a pivot below threshold (or NaN).
int GaussJordan(double* system, int order, int columns, double threshold);

} // namespace regrava
