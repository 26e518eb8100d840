#pragma once

#include "regrava/RegravaExport.h"

// Linear least squares for any design matrix, by the normal equations and Gauss-Jordan
// elimination with partial pivoting, and the matrix operations the logistic fits build on.
// Matrices are row-major arrays of doubles owned by the caller; the object keeps its own
// work arrays until the next call replaces them. Copies share no arrays.
class REGRAVA_API CLeastSquare
{
public:
    CLeastSquare();
    CLeastSquare(const CLeastSquare& source);
    CLeastSquare& operator=(const CLeastSquare& source);
    // Not virtual: a logistic fit is never deleted through this class.
    ~CLeastSquare();

    // Solves A * coef ~ y for the n x m matrix A and writes m coefficients. Returns the
    // coefficient of determination, -1 when the normal equations are singular (coef
    // untouched), 0 when a work array cannot be allocated.
    double LeastSquareSolution(double* A, double* y, double* coef, int n, int m);
    // dst (cols x rows) = transpose of src (rows x cols); dst may be src. 1, or 0 when the
    // work copy cannot be allocated.
    int MatrixTranspose(double* src, double* dst, int rows, int cols);
    // dst (r x c) = a (r x k) * b (k x c); dst may be a or b. 1, or 0 when a work array
    // cannot be allocated.
    int MatrixMultiply(double* a, double* b, double* dst, int r, int k, int c);
    // dst = inverse of the n x n matrix src. 1; -1 when a pivot falls below the threshold
    // (dst then holds the right half as far as the reduction got) or when a work array
    // cannot be allocated (dst untouched).
    int MatrixInversion(double* src, double* dst, int n);

private:
    double GetMainElement(int col);
    int Jordan();
    int FormCMatrix(double* src);
    int FormNormalEquation();
    double Residual();
    double RelatedCoef();

    double& SystemAt(int row, int col);
    void FreeWorkArrays();
    void CopyWorkArrays(const CLeastSquare& source);

    double* m_pCoef;
    double* m_pY;
    int m_n;
    int m_m;
    int m_nOrder;
    int m_nColumns;
    double m_dThreshold;
    double m_dMeanY;
    double* m_pA;
    double* m_pSystem;
    double m_dR2;
    // The coefficient and y copies keep the lengths of the last solve, which the matrix
    // operations may leave out of step with m_m and m_n.
    int m_nCoefCount;
    int m_nYCount;
};
