#pragma once

#include "regrava/RegravaExport.h"

// Polynomial least squares by the normal equations and Gauss elimination without
// pivoting. The object keeps copies of the points and its work arrays until the next
// fit replaces them; copies share no arrays.
class REGRAVA_API CFitting
{
public:
    CFitting();
    CFitting(const CFitting& source);
    CFitting& operator=(const CFitting& source);
    ~CFitting();

    // Fits y ~ coef[0] + coef[1] x + ... + coef[m-1] x^(m-1) to n points and writes the m
    // coefficients, lowest power first. Returns the coefficient of determination, 0 when
    // a work array cannot be allocated, -2 when the normal equations cannot be solved
    // (a vanishing or non-finite pivot, or coefficients that are not finite: fewer
    // distinct x than coefficients, or non-finite input); coef is untouched then.
    double SolutionCLEG(double* x, double* y, double* coef, int n, int m);

private:
    int FormCLEG();
    int FormNormalEquation();
    int Gauss();
    double RelatedCoef();

    double& NormalAt(int row, int col);
    void FreeWorkArrays();
    void CopyWorkArrays(const CFitting& source);

    double* m_pX;
    double* m_pY;
    int m_n;
    int m_m;
    double m_dMeanY;
    double* m_pDesign;
    double* m_pNormal;
    double* m_pCoef;
};
