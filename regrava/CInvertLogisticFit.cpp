#include "regrava/CInvertLogisticFit.h"

#include "regrava/LogisticParams.h"
#include "regrava/WorkArrays.h"

#include <cmath>

using namespace regrava;

namespace {

// x <= 0 has no logarithm: the model takes ln(1e-6) for it, the start line ln(0.001).
const double kModelLogOfNonPositive = std::log(1e-6);
constexpr double kStartXForNonPositive = 0.001;
// Stands in for an SST of exactly 0.
constexpr double kTinyTotal = 1e-7;

double LogOrFloor(double x)
{
    return x <= 0.0 ? kModelLogOfNonPositive : std::log(x);
}

// e^-(P ln x + Xo)
double Exponential(double x, const double* p)
{
    return std::exp(-(p[kP] * LogOrFloor(x) + p[kXo]));
}

double InvertedValue(double x, const double* p)
{
    return p[kYmin] + (p[kYmax] - p[kYmin]) / (1.0 + Exponential(x, p));
}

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
    return InvertedValue(x, m_pParam);
}

double CInvertLogisticFit::PartialYmin(double x)
{
    return 1.0 - 1.0 / (1.0 + Exponential(x, m_pParam));
}

double CInvertLogisticFit::PartialYmax(double x)
{
    return 1.0 / (1.0 + Exponential(x, m_pParam));
}

double CInvertLogisticFit::PartialXo(double x)
{
    return SlopeFactor(Exponential(x, m_pParam)) * (m_pParam[kYmax] - m_pParam[kYmin]);
}

double CInvertLogisticFit::PartialP(double x)
{
    return SlopeFactor(Exponential(x, m_pParam)) * (m_pParam[kYmax] - m_pParam[kYmin]) * LogOrFloor(x);
}

int CInvertLogisticFit::FormCYMatrix()
{
    return CLogisticFit::FormCYMatrix();
}

double CInvertLogisticFit::Residual(double* p)
{
    ResetWeights();
    double sse = 0.0;
    for (int i = 0; i < m_n; ++i) {
        // The logarithms of the positive x are at hand from the start line.
        const double logX = m_pX[i] > 0.0 && m_pLnX != nullptr ? m_pLnX[i] : LogOrFloor(m_pX[i]);
        const double e = std::exp(-(p[kP] * logX + p[kXo]));
        const double difference = p[kYmin] + (p[kYmax] - p[kYmin]) / (1.0 + e) - m_pY[i];
        sse += difference * difference;
    }
    return sse;
}

double CInvertLogisticFit::RelativeIndex(double* p)
{
    return 1.0 - Residual(p) / TotalSquares(kTinyTotal);
}

double CInvertLogisticFit::LogisticFitSol(double* x, double* y, double* p, int n, int maxIter)
{
    return FitFromStart(x, y, p, n, maxIter, InvertedStart);
}
