#include "regrava/CLogisticFit.h"

#include "regrava/LogisticParams.h"
#include "regrava/WorkArrays.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace regrava;

namespace {

constexpr int kDefaultPasses = 10000;
// Ten step factors each way: 2, 1, ..., 2^-8 and 2, 4, ..., 1024.
constexpr int kFactorsPerSearch = 10;
constexpr double kFirstFactor = 2.0;
// Stands in for an x <= 0 in the derivatives and for an SST of exactly 0.
constexpr double kTiny = 1e-10;

double LogisticValue(double x, const double* p)
{
    const double b = std::pow(x / p[kXo], p[kP]);
    return p[kYmin] + (p[kYmax] - p[kYmin]) / (1.0 + b);
}

// (x / Xo)^P from ln x and ln Xo: the step searches rate twenty trials a pass, and an
// exponential costs a fraction of a power. Only where both logarithms exist and P is
// finite; elsewhere the power itself keeps its edge values.
double PowerRatio(double x, double logX, double logXo, const double* p)
{
    if (x > 0.0 && std::isfinite(logXo) && std::isfinite(p[kP])) {
        return std::exp(p[kP] * (logX - logXo));
    }
    return std::pow(x / p[kXo], p[kP]);
}

bool LogisticStart(double c0, double c1, double& xo, double& power)
{
    if (c1 == 0.0) {
        return false;
    }
    xo = std::exp(-c0 / c1);
    power = -c1;
    return std::isfinite(xo) && xo > 0.0;
}

double PositiveOrTiny(double x)
{
    return x <= 0.0 ? kTiny : x;
}

} // namespace

CLogisticFit::CLogisticFit()
    : m_pX(nullptr), m_pY(nullptr), m_pZ(nullptr), m_pLnX(nullptr), m_pJacobian(nullptr),
      m_pResidual(nullptr), m_pParam(nullptr), m_pWeight(nullptr), m_dYmin(0.0), m_dYmax(0.0), m_dMeanY(0.0),
      m_dBestIndex(0.0), m_n(2), m_dTiny(kTiny)
{
}

CLogisticFit::CLogisticFit(const CLogisticFit& source)
    : CLeastSquare(source), m_pX(nullptr), m_pY(nullptr), m_pZ(nullptr), m_pLnX(nullptr),
      m_pJacobian(nullptr), m_pResidual(nullptr), m_pParam(nullptr), m_pWeight(nullptr)
{
    CopyScalars(source);
    CopyFitArrays(source);
}

CLogisticFit& CLogisticFit::operator=(const CLogisticFit& source)
{
    if (this == &source) {
        return *this;
    }
    CLeastSquare::operator=(source);
    FreeFitArrays();
    CopyScalars(source);
    CopyFitArrays(source);
    return *this;
}

CLogisticFit::~CLogisticFit()
{
    FreeFitArrays();
}

void CLogisticFit::CopyScalars(const CLogisticFit& source)
{
    m_dYmin = source.m_dYmin;
    m_dYmax = source.m_dYmax;
    m_dMeanY = source.m_dMeanY;
    m_dBestIndex = source.m_dBestIndex;
    m_n = source.m_n;
    m_dTiny = source.m_dTiny;
}

// Every array is null or sized for the stored n; a copy that cannot get memory for every
// array keeps none.
void CLogisticFit::CopyFitArrays(const CLogisticFit& source)
{
    bool ok = true;
    m_pX = CopyOfArray(source.m_pX, m_n, ok);
    m_pY = CopyOfArray(source.m_pY, m_n, ok);
    m_pZ = CopyOfArray(source.m_pZ, m_n, ok);
    m_pLnX = CopyOfArray(source.m_pLnX, m_n, ok);
    m_pJacobian = CopyOfArray(source.m_pJacobian, ArraySize(m_n, kParamCount), ok);
    m_pResidual = CopyOfArray(source.m_pResidual, m_n, ok);
    m_pParam = CopyOfArray(source.m_pParam, kParamCount, ok);
    m_pWeight = CopyOfArray(source.m_pWeight, m_n, ok);
    if (!ok) {
        FreeFitArrays();
    }
}

void CLogisticFit::FreeFitArrays()
{
    FreeArray(m_pX);
    FreeArray(m_pY);
    FreeArray(m_pZ);
    FreeArray(m_pLnX);
    FreeArray(m_pJacobian);
    FreeArray(m_pResidual);
    FreeArray(m_pParam);
    FreeArray(m_pWeight);
}

int CLogisticFit::InputXY(double* x, double* y)
{
    std::copy(x, x + m_n, m_pX);
    std::copy(y, y + m_n, m_pY);
    double sum = 0.0;
    m_dYmin = m_n > 0 ? y[0] : 0.0;
    m_dYmax = m_dYmin;
    for (int i = 0; i < m_n; ++i) {
        m_dYmin = std::min(m_dYmin, y[i]);
        m_dYmax = std::max(m_dYmax, y[i]);
        sum += y[i];
    }
    m_dMeanY = sum / m_n;
    return 1;
}

int CLogisticFit::LnXLogistY()
{
    if (!ReplaceArray(m_pZ, m_n) || !ReplaceArray(m_pLnX, m_n)) {
        return 0;
    }
    for (int i = 0; i < m_n; ++i) {
        m_pZ[i] = std::log((m_pY[i] - (m_dYmin - kStartBelowYmin)) / ((m_dYmax + kStartAboveYmax) - m_pY[i]));
        m_pLnX[i] = std::log(PositiveOrTiny(m_pX[i]));
    }
    return 1;
}

double CLogisticFit::FunctionValue(double x)
{
    return LogisticValue(x, m_pParam);
}

double CLogisticFit::PartialYmin(double x)
{
    return 1.0 - 1.0 / (1.0 + std::pow(x / m_pParam[kXo], m_pParam[kP]));
}

double CLogisticFit::PartialYmax(double x)
{
    return 1.0 / (1.0 + std::pow(x / m_pParam[kXo], m_pParam[kP]));
}

double CLogisticFit::PartialXo(double x)
{
    const double* p = m_pParam;
    const double b = std::pow(PositiveOrTiny(x) / p[kXo], p[kP]);
    return (p[kYmax] - p[kYmin]) * SlopeFactor(b) * p[kP] / p[kXo];
}

double CLogisticFit::PartialP(double x)
{
    const double* p = m_pParam;
    const double ratio = PositiveOrTiny(x) / p[kXo];
    const double b = std::pow(ratio, p[kP]);
    return std::log(ratio) * SlopeFactor(b) * (p[kYmin] - p[kYmax]);
}

int CLogisticFit::FormCYMatrix()
{
    if (m_pX == nullptr || m_pParam == nullptr || m_pWeight == nullptr) {
        return 0;
    }
    if ((m_pJacobian == nullptr && !ReplaceArray(m_pJacobian, ArraySize(m_n, kParamCount))) ||
        (m_pResidual == nullptr && !ReplaceArray(m_pResidual, m_n))) {
        return 0;
    }
    for (long long i = 0; i < m_n; ++i) {
        const double weight = m_pWeight[i];
        double* row = m_pJacobian + i * kParamCount;
        row[kYmin] = PartialYmin(m_pX[i]) * weight;
        row[kYmax] = PartialYmax(m_pX[i]) * weight;
        row[kXo] = PartialXo(m_pX[i]) * weight;
        row[kP] = PartialP(m_pX[i]) * weight;
        m_pResidual[i] = m_pY[i] - FunctionValue(m_pX[i]);
    }
    return 1;
}

void CLogisticFit::ResetWeights()
{
    if (m_pWeight == nullptr) {
        return;
    }
    std::fill(m_pWeight, m_pWeight + m_n, 1.0);
}

double CLogisticFit::Residual(double* p)
{
    ResetWeights();
    const double logXo = p[kXo] > 0.0 && m_pLnX != nullptr ? std::log(p[kXo]) : std::nan("");
    double sse = 0.0;
    for (int i = 0; i < m_n; ++i) {
        const double b = PowerRatio(m_pX[i], m_pLnX != nullptr ? m_pLnX[i] : 0.0, logXo, p);
        const double difference = p[kYmin] + (p[kYmax] - p[kYmin]) / (1.0 + b) - m_pY[i];
        sse += difference * difference;
    }
    return sse;
}

double CLogisticFit::TotalSquares(double tinyTotal) const
{
    double sst = 0.0;
    for (int i = 0; i < m_n; ++i) {
        sst += (m_pY[i] - m_dMeanY) * (m_pY[i] - m_dMeanY);
    }
    return sst == 0.0 ? tinyTotal : sst;
}

double CLogisticFit::RelativeIndex(double* p)
{
    return 1.0 - Residual(p) / TotalSquares(m_dTiny);
}

// T * W for the 4 x n matrix T: W is a diagonal, so each column j is scaled by W[j].
void CLogisticFit::WeighColumns(double* transposed) const
{
    for (long long k = 0; k < kParamCount; ++k) {
        for (long long j = 0; j < m_n; ++j) {
            transposed[k * m_n + j] *= m_pWeight[j];
        }
    }
}

int CLogisticFit::IterParam(double step, double* dst)
{
    if (FormCYMatrix() == 0) {
        return 0;
    }
    const long long n = m_n;
    double* transposed = NewArray(ArraySize(kParamCount, n));
    double* normal = NewArray(kParamCount * kParamCount);
    double* inverse = NewArray(kParamCount * kParamCount);
    double* gain = NewArray(ArraySize(kParamCount, n));
    double* delta = NewArray(kParamCount);
    const bool transposedJacobian = transposed != nullptr && normal != nullptr && inverse != nullptr &&
                                    gain != nullptr && delta != nullptr &&
                                    MatrixTranspose(m_pJacobian, transposed, m_n, kParamCount) == 1;
    if (transposedJacobian) {
        WeighColumns(transposed);
    }
    const bool done = transposedJacobian &&
                      MatrixMultiply(transposed, m_pJacobian, normal, kParamCount, m_n, kParamCount) == 1 &&
                      MatrixInversion(normal, inverse, kParamCount) == 1 &&
                      MatrixMultiply(inverse, transposed, gain, kParamCount, kParamCount, m_n) == 1 &&
                      MatrixMultiply(gain, m_pResidual, delta, kParamCount, m_n, 1) == 1;
    if (done) {
        for (int k = 0; k < kParamCount; ++k) {
            dst[k] = step * delta[k];
        }
    }
    FreeArray(transposed);
    FreeArray(normal);
    FreeArray(inverse);
    FreeArray(gain);
    FreeArray(delta);
    return done ? 1 : 0;
}

double CLogisticFit::LogisticFitSol(double* x, double* y, double* p, int n, int maxIter)
{
    return FitFromStart(x, y, p, n, maxIter, LogisticStart);
}

// The start line z = c0 + c1 w through the linearised points. A line that cannot be
// fitted (fewer than two distinct w, singular normal equations, or start values that
// are not finite) gives no start: 0.
int CLogisticFit::StartParameters(double* p, StartRule startRule)
{
    if (std::any_of(p, p + kParamCount, [](double value) { return value != 0.0; })) {
        std::copy(p, p + kParamCount, m_pParam);
        return 1;
    }
    const auto [lowest, highest] = std::minmax_element(m_pLnX, m_pLnX + m_n);
    if (m_n < 2 || !(*lowest < *highest)) {
        return 0;
    }
    double* design = NewArray(ArraySize(m_n, 2));
    if (design == nullptr) {
        return 0;
    }
    for (long long i = 0; i < m_n; ++i) {
        design[2 * i] = 1.0;
        design[2 * i + 1] = m_pLnX[i];
    }
    // A failed solve leaves the line unwritten.
    double line[2] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    LeastSquareSolution(design, m_pZ, line, m_n, 2);
    FreeArray(design);
    double xo = 0.0;
    double power = 0.0;
    if (!std::isfinite(line[0]) || !std::isfinite(line[1]) || !startRule(line[0], line[1], xo, power)) {
        return 0;
    }
    m_pParam[kYmin] = m_dYmin - kStartBelowYmin;
    m_pParam[kYmax] = m_dYmax + kStartAboveYmax;
    m_pParam[kXo] = xo;
    m_pParam[kP] = power;
    return 1;
}

// Relative index of the best trial among the factors 2, 2 * ratio, 2 * ratio^2, ... that
// beats start strictly; start itself (factor 2) when none does.
double CLogisticFit::SearchStepFactor(double ratio, const double* step, double start, double& factor,
                                      double* trial)
{
    double best = start;
    factor = kFirstFactor;
    double candidate = kFirstFactor;
    for (int f = 0; f < kFactorsPerSearch; ++f, candidate *= ratio) {
        for (int k = 0; k < kParamCount; ++k) {
            trial[k] = m_pParam[k] + candidate * step[k];
        }
        const double index = RelativeIndex(trial);
        if (index > best) {
            best = index;
            factor = candidate;
        }
    }
    return best;
}

double CLogisticFit::FitFromStart(double* x, double* y, double* p, int n, int maxIter, StartRule startRule)
{
    if (n < 0) {
        return 0.0;
    }
    m_n = n;
    FreeFitArrays();
    double* step = NewArray(kParamCount);
    double* trial = NewArray(kParamCount);
    const bool allocated = step != nullptr && trial != nullptr && ReplaceArray(m_pX, n) &&
                           ReplaceArray(m_pY, n) && ReplaceArray(m_pParam, kParamCount) &&
                           ReplaceArray(m_pWeight, n);
    double result = 0.0;
    bool fitted = allocated && InputXY(x, y) == 1 && LnXLogistY() == 1 && StartParameters(p, startRule) == 1;
    if (fitted) {
        m_dBestIndex = RelativeIndex(m_pParam);
        const int passes = maxIter == 0 ? kDefaultPasses : maxIter;
        for (int i = 0; i < passes; ++i) {
            const double start = m_dBestIndex;
            if (FormCYMatrix() == 0) {
                fitted = false;
                break;
            }
            // Singular normal equations leave the step as it was.
            LeastSquareSolution(m_pJacobian, m_pResidual, step, m_n, kParamCount);
            double halvingFactor = 0.0;
            double doublingFactor = 0.0;
            const double halvingBest = SearchStepFactor(0.5, step, start, halvingFactor, trial);
            const double doublingBest = SearchStepFactor(2.0, step, start, doublingFactor, trial);
            const bool doubling = doublingBest > halvingBest;
            result = doubling ? doublingBest : halvingBest;
            if (i > 0 && !(result > m_dBestIndex)) {
                break;
            }
            // The first pass always moves, even when no factor improved.
            const double factor = doubling ? doublingFactor : halvingFactor;
            m_dBestIndex = result;
            for (int k = 0; k < kParamCount; ++k) {
                m_pParam[k] += factor * step[k];
            }
        }
    }
    // A fit that fails keeps no arrays, so nothing half-built outlives it.
    if (fitted) {
        std::copy(m_pParam, m_pParam + kParamCount, p);
    } else {
        FreeFitArrays();
        result = 0.0;
    }
    FreeArray(step);
    FreeArray(trial);
    return result;
}
