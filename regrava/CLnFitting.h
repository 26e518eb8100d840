#pragma once

#include "regrava/CFitting.h"
#include "regrava/RegravaExport.h"

// Logarithmic fit through a straight line on transformed points. Copies share no arrays.
class REGRAVA_API CLnFitting
{
public:
    CLnFitting();
    CLnFitting(const CLnFitting& source);
    CLnFitting& operator=(const CLnFitting& source);
    ~CLnFitting();

    // Fits y = a + b ln x: coef[0] = a, coef[1] = b, by a straight line through (ln x, y).
    // Returns the coefficient of determination of that line (0 when an array cannot be
    // allocated, -2 when it cannot be fitted, for example for an x <= 0; coef is untouched then).
    double LnSolution(double* x, double* y, double* coef, int n);

private:
    int LnX();

    CFitting m_fitting;
    // Transformed x and y and the line's intercept and slope, held only during a fit.
    double* m_pTx;
    double* m_pTy;
    double* m_pPair;
    int m_n;
};
