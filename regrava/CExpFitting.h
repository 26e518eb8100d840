#pragma once

#include "regrava/CFitting.h"
#include "regrava/RegravaExport.h"

// Exponential fit through a straight line on transformed points. Copies share no arrays.
class REGRAVA_API CExpFitting
{
public:
    CExpFitting();
    CExpFitting(const CExpFitting& source);
    CExpFitting& operator=(const CExpFitting& source);
    ~CExpFitting();

    // Fits y = a e^(b x): coef[0] = a, coef[1] = b, by a straight line through (x, ln y).
    // Returns the coefficient of determination of that line (0 when an array cannot be
    // allocated, -2 when it cannot be fitted, for example for a y <= 0; coef is untouched then).
    double ExpSolution(double* x, double* y, double* coef, int n);

private:
    int LnY();

    CFitting m_fitting;
    // Transformed x and y and the line's intercept and slope, held only during a fit.
    double* m_pTx;
    double* m_pTy;
    double* m_pPair;
    int m_n;
};
