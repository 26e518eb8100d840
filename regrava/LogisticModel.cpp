#include "regrava/LogisticModel.h"

#include "regrava/ExpLanes.h"
#include "regrava/LogisticParams.h"

#include <algorithm>
#include <cmath>

namespace regrava {

namespace {

// How many points a bounded sum adds between two looks at its bound.
constexpr int kPointsPerBoundCheck = 8;
// A sum of squares works through its points in chunks of this many, on the stack.
constexpr int kChunk = 16;

const double kInvertedLogOfNonPositive = std::log(1e-6);

// (ValueFromRatio(b_i) - y_i)^2 of count points: one division each, side by side.
void SquaredDifferences(const double* ratios, const double* y, const double* p, int count, double* squares)
{
    for (int i = 0; i < count; ++i) {
        const double difference = ValueFromRatio(ratios[i], p) - y[i];
        squares[i] = difference * difference;
    }
}

bool BoundReached(const tagSquaresBound* bound, int i, double sum)
{
    return bound != nullptr && i % kPointsPerBoundCheck == kPointsPerBoundCheck - 1 &&
           !(1.0 - sum / bound->sst > bound->floor);
}

// Adds the squares of the points from first to the sum, in their order; true when the bound
// was reached on the way.
bool AddSquares(const double* squares, int first, int count, const tagSquaresBound* bound, double& sse)
{
    for (int i = 0; i < count; ++i) {
        sse += squares[i];
        if (BoundReached(bound, first + i, sse)) {
            return true;
        }
    }
    return false;
}

void LogisticJacobian(const tagFitPoints& points, const double* p, double* jacobian, double* residual)
{
    for (long long i = 0; i < points.n; ++i) {
        const double x = points.x[i];
        const double weight = points.weight[i];
        const double b = LogisticRatio(x, p);
        // The two slopes take the tiny value for x <= 0; the value and the first two
        // derivatives take x as it is.
        const double ratio = PositiveOrTiny(x) / p[kXo];
        const double slopeB = x <= 0.0 ? std::pow(ratio, p[kP]) : b;
        double* row = jacobian + i * kParamCount;
        row[kYmin] = (1.0 - 1.0 / (1.0 + b)) * weight;
        row[kYmax] = 1.0 / (1.0 + b) * weight;
        row[kXo] = LogisticPartialXo(slopeB, p) * weight;
        row[kP] = LogisticPartialP(ratio, slopeB, p) * weight;
        residual[i] = points.y[i] - ValueFromRatio(b, p);
    }
}

// (x / Xo)^P from ln x and ln Xo: the step searches rate twenty trials a pass, and an
// exponential costs a fraction of a power. Only where both logarithms exist and P is finite;
// elsewhere the power itself keeps its edge values.
double LogisticSquares(const tagFitPoints& points, const double* p, const tagSquaresBound* bound)
{
    const double logXo = p[kXo] > 0.0 && points.lnX != nullptr ? std::log(p[kXo]) : std::nan("");
    const bool exponential = std::isfinite(logXo) && std::isfinite(p[kP]);
    double ratios[kChunk];
    double squares[kChunk];
    double sse = 0.0;
    for (int first = 0; first < points.n; first += kChunk) {
        const int count = std::min(kChunk, points.n - first);
        const double* x = points.x + first;
        if (exponential) {
            for (int i = 0; i < count; ++i) {
                ratios[i] = p[kP] * (points.lnX[first + i] - logXo);
            }
            ExpLanes(ratios, ratios, count);
        }
        for (int i = 0; i < count; ++i) {
            if (!(exponential && x[i] > 0.0)) {
                ratios[i] = std::pow(x[i] / p[kXo], p[kP]);
            }
        }
        SquaredDifferences(ratios, points.y + first, p, count, squares);
        if (AddSquares(squares, first, count, bound, sse)) {
            break;
        }
    }
    return sse;
}

// ln x of a point: the logarithms of the positive x are at hand from the start line.
double InvertedLogAt(const tagFitPoints& points, long long i)
{
    const double x = points.x[i];
    return x > 0.0 && points.lnX != nullptr ? points.lnX[i] : InvertedLog(x);
}

void InvertedJacobian(const tagFitPoints& points, const double* p, double* jacobian, double* residual)
{
    for (long long i = 0; i < points.n; ++i) {
        const double weight = points.weight[i];
        const double logX = InvertedLogAt(points, i);
        const double e = InvertedRatio(logX, p);
        double* row = jacobian + i * kParamCount;
        row[kYmin] = (1.0 - 1.0 / (1.0 + e)) * weight;
        row[kYmax] = 1.0 / (1.0 + e) * weight;
        row[kXo] = InvertedPartialXo(e, p) * weight;
        row[kP] = InvertedPartialP(e, logX, p) * weight;
        residual[i] = points.y[i] - ValueFromRatio(e, p);
    }
}

double InvertedSquares(const tagFitPoints& points, const double* p, const tagSquaresBound* bound)
{
    double ratios[kChunk];
    double squares[kChunk];
    double sse = 0.0;
    for (int first = 0; first < points.n; first += kChunk) {
        const int count = std::min(kChunk, points.n - first);
        for (int i = 0; i < count; ++i) {
            ratios[i] = -(p[kP] * InvertedLogAt(points, first + i) + p[kXo]);
        }
        ExpLanes(ratios, ratios, count);
        SquaredDifferences(ratios, points.y + first, p, count, squares);
        if (AddSquares(squares, first, count, bound, sse)) {
            break;
        }
    }
    return sse;
}

} // namespace

const tagLogisticModel kLogisticModel = {LogisticJacobian, LogisticSquares, kLogisticTiny};
const tagLogisticModel kInvertedModel = {InvertedJacobian, InvertedSquares, kInvertedTinyTotal};

double ValueFromRatio(double b, const double* p)
{
    return p[kYmin] + (p[kYmax] - p[kYmin]) / (1.0 + b);
}

double LogisticRatio(double x, const double* p)
{
    return std::pow(x / p[kXo], p[kP]);
}

double LogisticPartialXo(double b, const double* p)
{
    return (p[kYmax] - p[kYmin]) * SlopeFactor(b) * p[kP] / p[kXo];
}

double LogisticPartialP(double ratio, double b, const double* p)
{
    return std::log(ratio) * SlopeFactor(b) * (p[kYmin] - p[kYmax]);
}

double PositiveOrTiny(double x)
{
    return x <= 0.0 ? kLogisticTiny : x;
}

double InvertedLog(double x)
{
    return x <= 0.0 ? kInvertedLogOfNonPositive : std::log(x);
}

double InvertedRatio(double logX, const double* p)
{
    return std::exp(-(p[kP] * logX + p[kXo]));
}

double InvertedPartialXo(double e, const double* p)
{
    return SlopeFactor(e) * (p[kYmax] - p[kYmin]);
}

double InvertedPartialP(double e, double logX, const double* p)
{
    return SlopeFactor(e) * (p[kYmax] - p[kYmin]) * logX;
}

} // namespace regrava
