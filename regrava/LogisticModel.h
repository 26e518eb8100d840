#pragma once

// The two logistic models, point by point and over all points. The fits' virtual hooks
// (value, partial derivatives, residual) and their fused sweeps evaluate the same
// expressions from here, so both roads give the same numbers to the last bit.
namespace regrava {

// Stands in for an x <= 0 in the logistic derivatives and for an SST of exactly 0.
constexpr double kLogisticTiny = 1e-10;
// Stands in for an SST of exactly 0 in the ln x form.
constexpr double kInvertedTinyTotal = 1e-7;

// The points of a fit, as the fit holds them.
struct tagFitPoints
{
    const double* x;
    // ln x of the points (with the start line's stand-in for x <= 0), or null.
    const double* lnX;
    const double* y;
    // The diagonal of the weight matrix.
    const double* weight;
    int n;
};

// A sum of squares may stop once the relative index 1 - sum / sst can no longer exceed
// floor: adding squares only lowers it.
struct tagSquaresBound
{
    double sst;
    double floor;
};

// One model over all points at once.
struct tagLogisticModel
{
    // Row i of the n x 4 Jacobian (the partial derivatives at x_i times weight i) and the
    // residual y_i - f(x_i), for the parameters p.
    void (*formJacobian)(const tagFitPoints& points, const double* p, double* jacobian, double* residual);
    // Σ (f(x_i; p) - y_i)², added in point order. With a bound it may return a partial sum,
    // and then only one whose index is not above the bound's floor.
    double (*squares)(const tagFitPoints& points, const double* p, const tagSquaresBound* bound);
    // The SST that stands in for a total of exactly 0.
    double tinyTotal;
};

extern const tagLogisticModel kLogisticModel;
extern const tagLogisticModel kInvertedModel;

// y = Ymin + (Ymax - Ymin) / (1 + b): b is (x / Xo)^P, or e^-(P ln x + Xo) in the ln x form.
double ValueFromRatio(double b, const double* p);

// (x / Xo)^P.
double LogisticRatio(double x, const double* p);
// ∂f/∂Xo and ∂f/∂P of the logistic model at x, from the ratio (x / Xo) with x <= 0
// replaced by the tiny value, and from b = that ratio to the power P.
double LogisticPartialXo(double b, const double* p);
double LogisticPartialP(double ratio, double b, const double* p);
// x, or the tiny value for x <= 0.
double PositiveOrTiny(double x);

// ln x, or ln(1e-6) for x <= 0.
double InvertedLog(double x);
// e^-(P ln x + Xo) from ln x.
double InvertedRatio(double logX, const double* p);
// ∂f/∂Xo and ∂f/∂P of the ln x model, from e = e^-(P ln x + Xo) and ln x.
double InvertedPartialXo(double e, const double* p);
double InvertedPartialP(double e, double logX, const double* p);

} // namespace regrava
