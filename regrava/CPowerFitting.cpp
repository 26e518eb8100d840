/*
 * Fits y = a * x^b as a straight line through (ln x, ln y): coef receives e^intercept as a and the
 * slope as b. The transformed arrays exist only during the call.
 */
#include "regrava/CPowerFitting.h"

#include "regrava/TransformedLine.h"

using namespace regrava;

CPowerFitting::CPowerFitting() : m_pTx(nullptr), m_pTy(nullptr), m_pPair(nullptr), m_n(0) {}

// The transformed arrays are null between fits, so only the line fit has arrays to copy.
CPowerFitting::CPowerFitting(const CPowerFitting& source)
    : m_fitting(source.m_fitting), m_pTx(nullptr), m_pTy(nullptr), m_pPair(nullptr), m_n(source.m_n)
{
}

CPowerFitting& CPowerFitting::operator=(const CPowerFitting& source)
{
    m_fitting = source.m_fitting;
    m_n = source.m_n;
    return *this;
}

CPowerFitting::~CPowerFitting()
{
    FreeTransformedArrays(m_pTx, m_pTy, m_pPair);
}

double CPowerFitting::PowSolution(double* x, double* y, double* coef, int n)
{
    m_n = n;
    return FitTransformedLine(m_fitting, m_pTx, m_pTy, m_pPair, x, y, coef, n, true, [this] {
        Ln(m_pTx, m_n);
        Ln(m_pTy, m_n);
    });
}

int CPowerFitting::Ln(double* values, int count)
{
    // Zero becomes minus infinity and a negative value NaN; coef is written only if the line's
    // coefficients come out finite.
    TakeLogs(values, count);
    return 1;
}
