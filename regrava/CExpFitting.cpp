/*
 * Fits an exponential by handing FitTransformedLine a hook that takes the logs of the transformed
 * y, because ln y = ln a + b x is a straight line.
 */
#include "regrava/CExpFitting.h"

#include "regrava/TransformedLine.h"

using namespace regrava;

CExpFitting::CExpFitting() : m_pTx(nullptr), m_pTy(nullptr), m_pPair(nullptr), m_n(0) {}

// The transformed arrays are null between fits, so only the line fit has arrays to copy.
CExpFitting::CExpFitting(const CExpFitting& source)
    : m_fitting(source.m_fitting), m_pTx(nullptr), m_pTy(nullptr), m_pPair(nullptr), m_n(source.m_n)
{
}

CExpFitting& CExpFitting::operator=(const CExpFitting& source)
{
    m_fitting = source.m_fitting;
    m_n = source.m_n;
    return *this;
}

CExpFitting::~CExpFitting()
{
    FreeTransformedArrays(m_pTx, m_pTy, m_pPair);
}

double CExpFitting::ExpSolution(double* x, double* y, double* coef, int n)
{
    // LnY, run through the hook, takes its length from m_n, so the count is stored before the
    // call.
    m_n = n;
    return FitTransformedLine(m_fitting, m_pTx, m_pTy, m_pPair, x, y, coef, n, true, [this] { LnY(); });
}

int CExpFitting::LnY()
{
    TakeLogs(m_pTy, m_n);
    return 1;
}
