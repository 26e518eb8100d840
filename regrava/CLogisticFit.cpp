/*
 * Fits a four-parameter logistic curve by repeated linearisation: a pass solves a small linear
 * system for a step, then searches for how far to follow it. FitFromStart drives this: it copies
 * the points, linearises them, finds start parameters, then alternates SolveStep and
 * SearchStepFactor until a pass brings no gain or the passes run out. Given a model, the passes
 * compute through it; without one they go through the virtual methods, so a derived class keeps
 * its own formulas. The base class solves the start line and keeps its own private arrays and
 * sizes beside the ones here.
 */
#include "regrava/CLogisticFit.h"

#include "regrava/LogisticModel.h"
#include "regrava/LogisticParams.h"
#include "regrava/NormalEquations.h"
#include "regrava/WorkArrays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

using namespace regrava;

namespace {

constexpr int kDefaultPasses = 10000;
// Ten step factors each way: 2, 1, ..., 2^-8 and 2, 4, ..., 1024.
constexpr int kFactorsPerSearch = 10;
constexpr double kFirstFactor = 2.0;

// The line is z = P ln Xo - P ln x, so P = -c1 and ln Xo = -c0 / c1: c0 = 4 and c1 = -2 give P = 2
// and Xo = e^2, about 7.39. The exponential can overflow or reach 0, and Xo is later a divisor,
// hence the last test.
bool LogisticStart(double c0, double c1, double& xo, double& power)
{
    if (c1 == 0.0) {
        return false;
    }
    xo = std::exp(-c0 / c1);
    power = -c1;
    return std::isfinite(xo) && xo > 0.0;
}

} // namespace

CLogisticFit::CLogisticFit()
    : m_pX(nullptr), m_pY(nullptr), m_pZ(nullptr), m_pLnX(nullptr), m_pJacobian(nullptr),
      m_pResidual(nullptr), m_pParam(nullptr), m_pWeight(nullptr), m_dYmin(0.0), m_dYmax(0.0), m_dMeanY(0.0),
      m_dBestIndex(0.0), m_n(2), m_dTiny(kLogisticTiny)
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

// Needs m_n set and both arrays allocated. The extremes found here are the bounds LnXLogistY uses,
// so this runs first. For no points the bounds are 0 and the mean is NaN.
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
        // Without the two offsets, y = Ymin would give the logarithm of 0 and y = Ymax a division
        // by 0.
        m_pZ[i] = std::log((m_pY[i] - (m_dYmin - kStartBelowYmin)) / ((m_dYmax + kStartAboveYmax) - m_pY[i]));
        m_pLnX[i] = std::log(PositiveOrTiny(m_pX[i]));
    }
    return 1;
}

double CLogisticFit::FunctionValue(double x)
{
    return ValueFromRatio(LogisticRatio(x, m_pParam), m_pParam);
}

double CLogisticFit::PartialYmin(double x)
{
    // With ratio r the curve is Ymin (1 - 1 / (1 + r)) + Ymax / (1 + r), so this and PartialYmax
    // add up to 1: r = 3 gives 0.75 and 0.25.
    return 1.0 - 1.0 / (1.0 + LogisticRatio(x, m_pParam));
}

double CLogisticFit::PartialYmax(double x)
{
    return 1.0 / (1.0 + LogisticRatio(x, m_pParam));
}

double CLogisticFit::PartialXo(double x)
{
    return LogisticPartialXo(LogisticRatio(PositiveOrTiny(x), m_pParam), m_pParam);
}

double CLogisticFit::PartialP(double x)
{
    // The derivative by P contains ln(x / Xo), so x has to be positive here.
    const double ratio = PositiveOrTiny(x) / m_pParam[kXo];
    return LogisticPartialP(ratio, std::pow(ratio, m_pParam[kP]), m_pParam);
}

bool CLogisticFit::JacobianArrays()
{
    if (m_pX == nullptr || m_pParam == nullptr || m_pWeight == nullptr) {
        return false;
    }
    return (m_pJacobian != nullptr || ReplaceArray(m_pJacobian, ArraySize(m_n, kParamCount))) &&
           (m_pResidual != nullptr || ReplaceArray(m_pResidual, m_n));
}

// Calls the virtual derivatives and FunctionValue point by point, so a subclass changes the matrix
// by overriding those. The residual is y minus the curve, which makes the solved step one to add
// to the parameters.
int CLogisticFit::FormCYMatrix()
{
    if (!JacobianArrays()) {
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
    return kLogisticModel.squares(Points(), p, nullptr);
}

tagFitPoints CLogisticFit::Points() const
{
    return {m_pX, m_pLnX, m_pY, m_pWeight, m_n};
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

// Computes dst = step * (T W J)^-1 T W r, with T the transposed J. The products shrink from 4 x n
// times n x 4 to 4 x 4, and end as 4 x 1. The chain stops at the first call that does not return
// 1, and dst is then left as it was.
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
    // An object of a derived class has another dynamic type, gets no model and so keeps its
    // overridden methods in use.
    const bool ownHooks = typeid(*this) == typeid(CLogisticFit);
    return FitFromStart(x, y, p, n, maxIter, LogisticStart, ownHooks ? &kLogisticModel : nullptr);
}

// The start line z = c0 + c1 w through the linearised points. A line that cannot be
// fitted (fewer than two distinct w, singular normal equations, or start values that
// are not finite) gives no start: 0.
int CLogisticFit::StartParameters(double* p, StartRule startRule)
{
    // One non-zero value is enough for all four to be taken as the caller's start; four zeros ask
    // for a computed one.
    if (std::any_of(p, p + kParamCount, [](double value) { return value != 0.0; })) {
        std::copy(p, p + kParamCount, m_pParam);
        return 1;
    }
    const auto [lowest, highest] = std::minmax_element(m_pLnX, m_pLnX + m_n);
    // The count is tested first so that the iterators of an empty range are not read. The negated
    // comparison also refuses a NaN extreme.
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
    // The returned value is not used: 0 can mean a failed allocation or a line that explains
    // nothing.
    LeastSquareSolution(design, m_pZ, line, m_n, 2);
    FreeArray(design);
    double xo = 0.0;
    double power = 0.0;
    if (!std::isfinite(line[0]) || !std::isfinite(line[1]) || !startRule(line[0], line[1], xo, power)) {
        return 0;
    }
    // The line was fitted to z computed with these same moved bounds, so Xo and P belong to them.
    m_pParam[kYmin] = m_dYmin - kStartBelowYmin;
    m_pParam[kYmax] = m_dYmax + kStartAboveYmax;
    m_pParam[kXo] = xo;
    m_pParam[kP] = power;
    return 1;
}

// The trial's relative index. The fit's own model rates it in one sweep and stops adding
// squares once the trial cannot beat floor (it is then not taken, whatever its full sum);
// a class derived from outside gets its RelativeIndex called.
double CLogisticFit::RateTrial(const tagPassContext& pass, double* trial, double floor)
{
    if (pass.model == nullptr) {
        return RelativeIndex(trial);
    }
    // With sst = 10 and floor = 0.9 a trial has to keep its squares below 1, so the sweep can end
    // there. The index of a trial ended early says no more than that it did not win.
    const tagSquaresBound bound = {pass.sst, floor};
    return 1.0 - pass.model->squares(Points(), trial, &bound) / pass.sst;
}

// Relative index of the best trial among the factors 2, 2 * ratio, 2 * ratio^2, ... that
// beats start strictly; start itself (factor 2) when none does. Both searches begin with
// the same trial, factor 2, against the same start: the fit's own model rates it once.
double CLogisticFit::SearchStepFactor(tagPassContext& pass, double ratio, double start, double& factor)
{
    double best = start;
    factor = kFirstFactor;
    double candidate = kFirstFactor;
    for (int f = 0; f < kFactorsPerSearch; ++f, candidate *= ratio) {
        for (int k = 0; k < kParamCount; ++k) {
            pass.trial[k] = m_pParam[k] + candidate * pass.step[k];
        }
        double index = 0.0;
        // best still equals start at f = 0, so even a rating cut short at that floor holds for the
        // second search.
        if (f == 0 && pass.model != nullptr && pass.firstFactorRated) {
            index = pass.firstFactorIndex;
        } else {
            index = RateTrial(pass, pass.trial, best);
        }
        if (f == 0) {
            pass.firstFactorIndex = index;
            pass.firstFactorRated = true;
        }
        // The strict test keeps the earlier of two equal factors, and a NaN index never wins.
        if (index > best) {
            best = index;
            factor = candidate;
        }
    }
    return best;
}

// J and r at the current parameters, then the step d of J d ~ r through the normal
// equations, on the stack: a pass allocates nothing. Singular normal equations leave the
// step as it was.
bool CLogisticFit::SolveStep(const tagLogisticModel* model, double* step)
{
    if (model == nullptr) {
        if (FormCYMatrix() == 0) {
            return false;
        }
    } else {
        if (!JacobianArrays()) {
            return false;
        }
        model->formJacobian(Points(), m_pParam, m_pJacobian, m_pResidual);
    }
    constexpr int kColumns = kParamCount + 1;
    double system[kParamCount * kColumns];
    FormNormalEquations(m_pJacobian, m_pResidual, m_n, kParamCount, system);
    // In the first pass the step is still all zeros, so a singular system makes the trials repeat
    // the start parameters; later the previous step is tried again from the new parameters.
    if (GaussJordan(system, kParamCount, kColumns, kPivotThreshold) == 1) {
        for (int k = 0; k < kParamCount; ++k) {
            // The system is 4 x 5 with the solution in the last column, at 4, 9, 14 and 19.
            step[k] = system[k * kColumns + kParamCount];
        }
    }
    return true;
}

double CLogisticFit::FitFromStart(double* x, double* y, double* p, int n, int maxIter, StartRule startRule,
                                  const tagLogisticModel* model)
{
    if (n < 0) {
        return 0.0;
    }
    m_n = n;
    // JacobianArrays keeps what is not null, so arrays sized for an earlier n must go.
    FreeFitArrays();
    double step[kParamCount] = {0.0, 0.0, 0.0, 0.0};
    double trial[kParamCount] = {0.0, 0.0, 0.0, 0.0};
    const bool allocated = ReplaceArray(m_pX, n) && ReplaceArray(m_pY, n) &&
                           ReplaceArray(m_pParam, kParamCount) && ReplaceArray(m_pWeight, n);
    double result = 0.0;
    // The order matters: InputXY finds the bounds, LnXLogistY uses them, and StartParameters fits
    // a line to its result. A failed link skips the rest, and p stays as it was.
    bool fitted = allocated && InputXY(x, y) == 1 && LnXLogistY() == 1 && StartParameters(p, startRule) == 1;
    if (fitted) {
        // Besides rating the start, this call sets the weights to 1 through Residual, before the
        // first SolveStep reads them.
        m_dBestIndex = RelativeIndex(m_pParam);
        tagPassContext pass = {model, model != nullptr ? TotalSquares(model->tinyTotal) : 0.0, step, trial};
        // 0 asks for the default; a negative maxIter runs no pass, so p receives the start
        // parameters and the result is 0.
        const int passes = maxIter == 0 ? kDefaultPasses : maxIter;
        for (int i = 0; i < passes; ++i) {
            const double start = m_dBestIndex;
            if (!SolveStep(model, step)) {
                fitted = false;
                break;
            }
            // The step is new, so the index kept for factor 2 no longer applies.
            pass.firstFactorRated = false;
            double halvingFactor = 0.0;
            double doublingFactor = 0.0;
            const double halvingBest = SearchStepFactor(pass, 0.5, start, halvingFactor);
            const double doublingBest = SearchStepFactor(pass, 2.0, start, doublingFactor);
            const bool doubling = doublingBest > halvingBest;
            result = doubling ? doublingBest : halvingBest;
            // From the second pass on, a pass without gain ends the fit with the parameters
            // unmoved. The negated test also stops on NaN.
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
    return result;
}
