/*
 * Fits a logarithmic curve by handing FitTransformedLine a hook that takes the logs of the
 * transformed x, because y = a + b ln x is a straight line in ln x.
 */
#include "regrava/CLnFitting.h"

#include "regrava/TransformedLine.h"

using namespace regrava;

CLnFitting::CLnFitting() : m_pTx(nullptr), m_pTy(nullptr), m_pPair(nullptr), m_n(0) {}

// The transformed arrays are null between fits, so only the line fit has arrays to copy.
CLnFitting::CLnFitting(const CLnFitting& source)
    : m_fitting(source.m_fitting), m_pTx(nullptr), m_pTy(nullptr), m_pPair(nullptr), m_n(source.m_n)
{
}

// The transformed arrays of this object stay as they are; the line fit copies its own.
CLnFitting& CLnFitting::operator=(const CLnFitting& source)
{
    m_fitting = source.m_fitting;
    m_n = source.m_n;
    return *this;
}

CLnFitting::~CLnFitting()
{
    FreeTransformedArrays(m_pTx, m_pTy, m_pPair);
}

double CLnFitting::LnSolution(double* x, double* y, double* coef, int n)
{
    m_n = n;
    return FitTransformedLine(m_fitting, m_pTx, m_pTy, m_pPair, x, y, coef, n, false, [this] { LnX(); });
}

int CLnFitting::LnX()
{
    TakeLogs(m_pTx, m_n);
    return 1;
}
