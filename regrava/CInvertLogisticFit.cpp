/*
 * Supplies the logistic fit in ln x with its own linearised points, start rule, derivatives and
 * index, while the passes themselves run in FitFromStart of the base class. An object of exactly
 * this class has its passes computed by kInvertedModel; for a class derived from it they go
 * through the virtual methods.
 */
#include "regrava/CInvertLogisticFit.h"

#include "regrava/LogisticModel.h"
#include "regrava/LogisticParams.h"
#include "regrava/WorkArrays.h"

#include <cmath>
#include <typeinfo>

using namespace regrava;

namespace {

// x <= 0 has no logarithm: the start line takes ln(0.001) for it.
constexpr double kStartXForNonPositive = 0.001;

// z = ln((Ymax - y) / (y - Ymin)) equals -(Xo + P ln x), so both line coefficients change sign:
// 1.5 and -2 give Xo = -1.5 and P = 2.
bool InvertedStart(double c0, double c1, double& xo, double& power)
{
    xo = -c0;
    power = -c1;
    return true;
}

} // namespace

CInvertLogisticFit::CInvertLogisticFit() = default;
CInvertLogisticFit::CInvertLogisticFit(const CInvertLogisticFit& source) = default;
CInvertLogisticFit& CInvertLogisticFit::operator=(const CInvertLogisticFit& source) = default;
CInvertLogisticFit::~CInvertLogisticFit() = default;

int CInvertLogisticFit::LnXLogistY()
{
    if (!ReplaceArray(m_pZ, m_n) || !ReplaceArray(m_pLnX, m_n)) {
        return 0;
    }
    for (int i = 0; i < m_n; ++i) {
        m_pZ[i] = std::log(((m_dYmax + kStartAboveYmax) - m_pY[i]) / (m_pY[i] - (m_dYmin - kStartBelowYmin)));
        m_pLnX[i] = std::log(m_pX[i] <= 0.0 ? kStartXForNonPositive : m_pX[i]);
    }
    return 1;
}

double CInvertLogisticFit::FunctionValue(double x)
{
    return ValueFromRatio(InvertedRatio(InvertedLog(x), m_pParam), m_pParam);
}

double CInvertLogisticFit::PartialYmin(double x)
{
    // In this form an infinite ratio gives 1, where ratio / (1 + ratio) would give NaN.
    return 1.0 - 1.0 / (1.0 + InvertedRatio(InvertedLog(x), m_pParam));
}

double CInvertLogisticFit::PartialYmax(double x)
{
    return 1.0 / (1.0 + InvertedRatio(InvertedLog(x), m_pParam));
}

double CInvertLogisticFit::PartialXo(double x)
{
    return InvertedPartialXo(InvertedRatio(InvertedLog(x), m_pParam), m_pParam);
}

double CInvertLogisticFit::PartialP(double x)
{
    const double logX = InvertedLog(x);
    return InvertedPartialP(InvertedRatio(logX, m_pParam), logX, m_pParam);
}

int CInvertLogisticFit::FormCYMatrix()
{
    // The base loop calls the virtual derivatives, so the ones of this class fill the matrix.
    return CLogisticFit::FormCYMatrix();
}

double CInvertLogisticFit::Residual(double* p)
{
    ResetWeights();
    return kInvertedModel.squares(Points(), p, nullptr);
}

double CInvertLogisticFit::RelativeIndex(double* p)
{
    return 1.0 - Residual(p) / TotalSquares(kInvertedTinyTotal);
}

double CInvertLogisticFit::LogisticFitSol(double* x, double* y, double* p, int n, int maxIter)
{
    const bool ownHooks = typeid(*this) == typeid(CInvertLogisticFit);
    return FitFromStart(x, y, p, n, maxIter, InvertedStart, ownHooks ? &kInvertedModel : nullptr);
}
