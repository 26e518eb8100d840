// CLogisticFit and its ln x form CInvertLogisticFit share the fit; one table runs both.
#include "regrava/CLogisticFit.h"
#include "regrava/CInvertLogisticFit.h"

#include "FailingAllocation.h"
#include "ReferenceFits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Params = std::array<double, 4>;

// Opens the protected hooks of either fit to the tests.
template <typename Fit> class Probe : public Fit
{
public:
    using Fit::FunctionValue;
    using Fit::IterParam;
    using Fit::RelativeIndex;
    using Fit::Residual;
};

// Runs one fit of the given kind ("logistic" or "invlogistic") on a fresh object.
double FitKind(const std::string& kind, std::vector<double> x, std::vector<double> y, Params& p,
               int maxIter = 0)
{
    const int n = static_cast<int>(x.size());
    if (kind == "logistic") {
        return CLogisticFit().LogisticFitSol(x.data(), y.data(), p.data(), n, maxIter);
    }
    CInvertLogisticFit fit;
    return fit.LogisticFitSol(x.data(), y.data(), p.data(), n, maxIter);
}

double LogisticValue(const std::string& kind, const Params& p, double x)
{
    if (kind == "logistic") {
        return p[0] + (p[1] - p[0]) / (1.0 + std::pow(x / p[2], p[3]));
    }
    return p[0] + (p[1] - p[0]) / (1.0 + std::exp(-(p[3] * std::log(x) + p[2])));
}

const std::vector<double> kSpreadX = {0.1, 0.3, 1, 3, 10, 30, 100, 300};
const std::vector<double> kNoise = {0.01, -0.02, 0.015, -0.01, 0.02, -0.015, 0.01, -0.005};
const Params kLogisticTruth = {0.05, 2.0, 8.0, 1.2};
const Params kInvertedTruth = {0.05, 2.0, -2.5, 1.2};

std::vector<double> Curve(const std::string& kind, const Params& p, const std::vector<double>& x,
                          const std::vector<double>& noise = {})
{
    std::vector<double> y;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y.push_back(LogisticValue(kind, p, x[i]) + (noise.empty() ? 0.0 : noise[i]));
    }
    return y;
}

// An amplification curve of 45 cycles: baseline 100, plateau 5000, half way at cycle 24.
std::vector<double> AmplificationCurve(const std::string& kind, unsigned seed, std::vector<double>& cycles)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 15.0);
    cycles.clear();
    for (int c = 1; c <= 45; ++c) {
        cycles.push_back(c);
    }
    const Params truth =
        kind == "logistic" ? Params{100, 5000, 24, -11} : Params{100, 5000, -11 * std::log(24.0), 11};
    std::vector<double> y = Curve(kind, truth, cycles);
    for (double& value : y) {
        value += noise(random);
    }
    return y;
}

// One data set for the fit of the given kind ("logistic" or "invlogistic").
struct tagCurveSet
{
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
    // Whether the fit's steps reach the least-squares optimum on it.
    bool reachesOptimum = true;
};

// The dilution series comes in its export's units, around 1. The start line puts its
// asymptotes 0.1 below and 1 above the data in absolute terms, which suits instrument
// counts; in units around 1 that offset is half the curve's whole rise, the start lands
// far out (Xo ~ 100 cycles, P ~ -1) and the Gauss-Newton passes stall there (index
// ~0.5). In counts (x 1000) the start is close and the fit reaches the optimum, except
// for the latest standard, whose curve is still rising at cycle 40.
std::vector<tagCurveSet> CurveSets(const std::string& kind)
{
    const Params& truth = kind == "logistic" ? kLogisticTruth : kInvertedTruth;
    std::vector<tagCurveSet> sets = {
        {"clean", kSpreadX, Curve(kind, truth, kSpreadX)},
        {"noisy", kSpreadX, Curve(kind, truth, kSpreadX, kNoise)},
    };
    tagCurveSet amplification{"amplification", {}, {}};
    amplification.y = AmplificationCurve(kind, 41, amplification.x);
    sets.push_back(amplification);
    // A first reading at x = 0: no logarithm for it, and a far outlier in the start line.
    tagCurveSet fromZero = amplification;
    fromZero.name = "from_zero";
    fromZero.x.insert(fromZero.x.begin(), 0.0);
    fromZero.y.insert(fromZero.y.begin(), fromZero.y.front());
    fromZero.reachesOptimum = false;
    sets.push_back(fromZero);
    for (const tagDilutionCurve& curve : LoadDilutionSeries()) {
        const std::string quantity = std::to_string(static_cast<int>(curve.quantity));
        sets.push_back({"dilution" + quantity, curve.cycles, curve.fluorescence, false});
        std::vector<double> counts = curve.fluorescence;
        for (double& value : counts) {
            value *= 1000.0;
        }
        sets.push_back({"dilution" + quantity + "_counts", curve.cycles, counts, curve.quantity > 1000.0});
    }
    return sets;
}

std::vector<tagReferenceCase> ReferenceCases(const std::string& suffix, bool onlyWhereOptimumIsReached)
{
    std::vector<tagReferenceCase> cases;
    for (const std::string kind : {"logistic", "invlogistic"}) {
        for (const tagCurveSet& set : CurveSets(kind)) {
            if (set.reachesOptimum || !onlyWhereOptimumIsReached) {
                cases.push_back({kind + "_" + set.name, kind + suffix, 0, set.x, set.y});
            }
        }
    }
    return cases;
}

// Runs the reference script once for all cases, fits each case the same way and hands
// both to check.
void CompareWithReferences(const std::vector<tagReferenceCase>& cases, int maxIter,
                           const std::function<void(const tagReference&, const Params&, double)>& check,
                           const Params& start = {0, 0, 0, 0})
{
    const auto references = ComputeReferences(cases);
    for (const tagReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Params p = start;
        const double result = FitKind(c.kind.substr(0, c.kind.find('-')), c.x, c.y, p, maxIter);
        check(references.at(c.name), p, result);
    }
}

// The reference is scipy's Levenberg-Marquardt run to its tightest tolerances from the
// same start. Both stop where the least-squares minimum is flat to rounding, so their
// parameters may differ by what rounding cannot tell apart: a thousandth of each
// parameter's standard error on noisy data, and 1e-6 relative on clean data, where the
// standard errors vanish. The relative index must be at least the reference's (equal or
// lower SSE) up to the rounding of the sums that form it.
void ExpectOptimum(const tagReference& reference, const Params& p, double result)
{
    for (int k = 0; k < 4; ++k) {
        const double tolerance =
            std::max(1e-6 * std::fabs(reference.coef[k]), 1e-3 * reference.extras.at(4 + k));
        EXPECT_NEAR(p[k], reference.coef[k], tolerance) << "parameter " << k;
    }
    EXPECT_GE(result, reference.index - 1e-12);
    EXPECT_NEAR(result, reference.index, 1e-9);
}

TEST(CLogisticFitTest, ReachesScipysLeastSquaresOptimum)
{
    CompareWithReferences(ReferenceCases("", true), 0, ExpectOptimum);
}

// Where the start line is far off (the dilution series in its units around 1), a rough
// start from the caller leads the same passes to the optimum.
TEST(CLogisticFitTest, ReachesTheOptimumFromARoughCallerStart)
{
    std::vector<tagReferenceCase> cases;
    for (const tagDilutionCurve& curve : LoadDilutionSeries()) {
        cases.push_back({"dilution" + std::to_string(static_cast<int>(curve.quantity)), "logistic", 0,
                         curve.cycles, curve.fluorescence});
    }
    CompareWithReferences(cases, 0, ExpectOptimum, {0.6, 3.0, 30.0, -10.0});
}

// Every data set, also those where the passes stall short of the optimum, against a numpy
// run of the same steps (start line, passes, factor searches, stopping rule). The two
// differ only in how their linear solves round, so their paths agree until the last
// passes, which move by amounts near rounding: 1e-6 relative on parameters, 1e-9 on the
// index.
TEST(CLogisticFitTest, TakesTheSameStepsAsAnIndependentRun)
{
    CompareWithReferences(
        ReferenceCases("-steps", false), 0,
        [](const tagReference& reference, const Params& p, double result) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(p[k], reference.coef[k], 1e-6 * std::max(1.0, std::fabs(reference.coef[k])))
                    << "parameter " << k;
            }
            EXPECT_NEAR(result, reference.index, 1e-9);
        });
}

// maxIter < 0 runs no pass: the start parameters come back, and the result is 0. The start
// line is a well-conditioned two-coefficient fit, so both agree to near rounding.
TEST(CLogisticFitTest, StartsFromTheLineThroughTheLinearisedPoints)
{
    CompareWithReferences(ReferenceCases("-steps", false), -1,
                          [](const tagReference& reference, const Params& p, double result) {
                              EXPECT_EQ(result, 0.0);
                              for (int k = 0; k < 4; ++k) {
                                  EXPECT_NEAR(p[k], reference.extras.at(k),
                                              1e-9 * std::max(1.0, std::fabs(reference.extras.at(k))))
                                      << "parameter " << k;
                              }
                          });
}

TEST(CLogisticFitTest, CallerParametersSkipTheStartLine)
{
    for (const std::string kind : {"logistic", "invlogistic"}) {
        SCOPED_TRACE(kind);
        const Params& truth = kind == "logistic" ? kLogisticTruth : kInvertedTruth;
        const std::vector<double> y = Curve(kind, truth, kSpreadX, kNoise);
        Params given = {0, 2.5, 0, 0};
        EXPECT_EQ(FitKind(kind, kSpreadX, y, given, -1), 0.0);
        EXPECT_EQ(given, (Params{0, 2.5, 0, 0}));

        Params fromLine = {0, 0, 0, 0};
        Params near = {truth[0] + 0.01, truth[1] - 0.01, truth[2] * 1.01, truth[3]};
        EXPECT_NEAR(FitKind(kind, kSpreadX, y, near), FitKind(kind, kSpreadX, y, fromLine), 1e-9);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(near[k], fromLine[k], 1e-5 * std::fabs(fromLine[k])) << k;
        }
    }
}

// A start line needs two distinct x (after x <= 0 is replaced); the logistic start also
// needs a slope. Without one the fit returns 0 and leaves p alone.
TEST(CLogisticFitTest, FitsWithoutAStartLineReturnZeroAndLeaveTheParameters)
{
    const struct
    {
        const char* kind;
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
    } cases[] = {
        {"logistic", "all x equal", {5, 5, 5, 5, 5}, {1, 2, 3, 4, 5}},
        {"invlogistic", "all x equal", {5, 5, 5, 5, 5}, {1, 2, 3, 4, 5}},
        {"logistic", "all x <= 0", {0, -1, -2, 0}, {1, 2, 3, 4}},
        {"invlogistic", "all x <= 0", {0, -1, -2, 0}, {1, 2, 3, 4}},
        {"logistic", "a single point", {2}, {1}},
        {"invlogistic", "no points", {}, {}},
        {"logistic", "all y equal (no slope)", {1, 2, 3, 4}, {3, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.name);
        Params p = {0, 0, 0, 0};
        EXPECT_EQ(FitKind(c.kind, c.x, c.y, p), 0.0);
        EXPECT_EQ(p, (Params{0, 0, 0, 0}));
    }
}

// All y equal: SST is 0 and stands in as 1e-10, or 1e-7 for the ln x form.
TEST(CLogisticFitTest, ConstantYRatesAgainstATinyTotal)
{
    std::vector<double> x = {1, 2, 3, 4, 5};
    std::vector<double> y = {3, 3, 3, 3, 3};
    Params trial = {2.9, 3.5, 2.0, 1.0};
    const auto check = [&](auto& fit, double tiny) {
        SCOPED_TRACE(tiny);
        Params start = trial;
        fit.LogisticFitSol(x.data(), y.data(), start.data(), 5, -1);
        EXPECT_DOUBLE_EQ(fit.RelativeIndex(trial.data()), 1.0 - fit.Residual(trial.data()) / tiny);
    };
    Probe<CLogisticFit> logistic;
    Probe<CInvertLogisticFit> inverted;
    check(logistic, 1e-10);
    check(inverted, 1e-7);
}

// Scripts the relative index each trial of the step search sees (while still computing
// it, so the weights are reset as the fit expects), to check which factor a pass takes.
class ScriptedIndex : public Probe<CLogisticFit>
{
public:
    std::vector<double> script;
    std::size_t call = 0;

protected:
    double RelativeIndex(double* p) override
    {
        CLogisticFit::RelativeIndex(p);
        return call < script.size() ? script[call++] : 0.0;
    }
};

// Call 0 rates the start; each pass then rates the factors 2, 1, ..., 2^-8 and then
// 2, 4, ..., 1024. The returned parameters show the factor the first pass took.
TEST(CLogisticFitTest, EachPassTakesTheBestStrictlyBetterFactor)
{
    const struct
    {
        const char* name;
        // Values for the halving and the doubling factors of the first pass, by factor.
        std::vector<std::pair<double, double>> halving;
        std::vector<std::pair<double, double>> doubling;
        double factor;
        double result;
    } cases[] = {
        {"nothing better: the first pass still moves by 2", {}, {}, 2.0, 0.5},
        {"the best halving factor", {{1.0, 0.6}, {0.25, 0.7}, {0.125, 0.65}}, {}, 0.25, 0.7},
        {"the best doubling factor", {{0.5, 0.6}}, {{8.0, 0.8}, {16.0, 0.75}}, 8.0, 0.8},
        {"a tie goes to halving", {{0.5, 0.7}}, {{4.0, 0.7}}, 0.5, 0.7},
        {"equal to the start is no better", {{1.0, 0.5}}, {{4.0, 0.5}}, 2.0, 0.5},
    };
    const std::vector<double> y = Curve("logistic", kLogisticTruth, kSpreadX, kNoise);
    std::vector<double> x = kSpreadX;
    std::vector<double> values = y;
    const Params start = {0.1, 1.8, 7.0, 1.1};

    // The step d from the start, through the explicit weighted Gauss-Newton formula.
    Probe<CLogisticFit> reference;
    Params unused = start;
    reference.LogisticFitSol(x.data(), values.data(), unused.data(), 8, -1);
    reference.Residual(unused.data());
    Params step = {0, 0, 0, 0};
    ASSERT_EQ(reference.IterParam(1.0, step.data()), 1);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedIndex fit;
        fit.script.assign(1 + 20 + 20, 0.5);
        for (const auto& [factor, value] : c.halving) {
            fit.script[1 + static_cast<std::size_t>(std::lround(1.0 - std::log2(factor)))] = value;
        }
        for (const auto& [factor, value] : c.doubling) {
            fit.script[11 + static_cast<std::size_t>(std::lround(std::log2(factor) - 1.0))] = value;
        }
        Params p = start;
        const double result = fit.LogisticFitSol(x.data(), values.data(), p.data(), 8, 0);
        EXPECT_EQ(result, c.result);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(p[k], start[k] + c.factor * step[k], 1e-9 * std::max(1.0, std::fabs(p[k]))) << k;
        }
    }
}

// The fit's own arrays (4), the linearised points (2), the start line's design matrix and
// solve (1 + 4) and the Jacobian (2) are all a fit allocates; the passes allocate nothing.
// A failure in any of them ends the fit with 0 and leaves p alone, and the object fits
// again afterwards.
constexpr int kAllocationsOfAFit = 13;

TEST(CLogisticFitTest, FailedAllocationsReturnZeroAndLeaveTheParameters)
{
    std::vector<double> x = kSpreadX;
    for (const std::string kind : {"logistic", "invlogistic"}) {
        SCOPED_TRACE(kind);
        const Params& truth = kind == "logistic" ? kLogisticTruth : kInvertedTruth;
        std::vector<double> y = Curve(kind, truth, kSpreadX, kNoise);
        CLogisticFit logistic;
        CInvertLogisticFit inverted;
        CLogisticFit& fit = kind == "logistic" ? logistic : inverted;
        Params p = {0, 0, 0, 0};
        const double expected = fit.LogisticFitSol(x.data(), y.data(), p.data(), 8, 0);
        for (const int passes : {3, 0}) {
            SCOPED_TRACE(passes);
            Params fromLine = {0, 0, 0, 0};
            EXPECT_EQ(failing_allocation::CountAllocations(
                          [&] { fit.LogisticFitSol(x.data(), y.data(), fromLine.data(), 8, passes); }),
                      kAllocationsOfAFit);
        }
        for (int k = 1; k <= kAllocationsOfAFit; ++k) {
            SCOPED_TRACE(k);
            Params failed = {0, 0, 0, 0};
            double result = 1.0;
            failing_allocation::RunWithFailure(
                k, [&] { result = fit.LogisticFitSol(x.data(), y.data(), failed.data(), 8, 3); });
            EXPECT_EQ(result, 0.0);
            EXPECT_EQ(failed, (Params{0, 0, 0, 0}));
            Params again = {0, 0, 0, 0};
            EXPECT_EQ(fit.LogisticFitSol(x.data(), y.data(), again.data(), 8, 0), expected);
        }
    }
}

// The library's own two classes evaluate their model in fused sweeps and rate a trial only
// as far as it can still win; a class derived from outside gets every virtual hook called.
// Both roads must take the same steps and give the same fit, to the last bit.
TEST(CLogisticFitTest, OwnModelAndVirtualHooksFitAlike)
{
    for (const std::string kind : {"logistic", "invlogistic"}) {
        for (const tagCurveSet& set : CurveSets(kind)) {
            for (const int passes : {1, 4, 0}) {
                SCOPED_TRACE(kind + " " + set.name + " passes " + std::to_string(passes));
                std::vector<double> x = set.x;
                std::vector<double> y = set.y;
                const int n = static_cast<int>(x.size());
                Params own = {0, 0, 0, 0};
                const double ownResult = FitKind(kind, x, y, own, passes);
                Params hooks = {0, 0, 0, 0};
                Probe<CLogisticFit> logistic;
                Probe<CInvertLogisticFit> inverted;
                CLogisticFit& derived = kind == "logistic" ? static_cast<CLogisticFit&>(logistic) : inverted;
                const double hooksResult =
                    derived.LogisticFitSol(x.data(), y.data(), hooks.data(), n, passes);
                EXPECT_EQ(ownResult, hooksResult);
                EXPECT_EQ(own, hooks);
            }
        }
    }
}

// The weights are a diagonal: no work array may grow with the square of the points, or a
// long series (30 000 readings) needs gigabytes. The largest array is the Jacobian, n x 4.
TEST(CLogisticFitTest, WorkArraysGrowLinearlyWithThePoints)
{
    constexpr int kPoints = 3000;
    for (const std::string kind : {"logistic", "invlogistic"}) {
        SCOPED_TRACE(kind);
        std::vector<double> x;
        for (int i = 1; i <= kPoints; ++i) {
            x.push_back(45.0 * i / kPoints);
        }
        const Params truth =
            kind == "logistic" ? Params{100, 5000, 24, -11} : Params{100, 5000, -11 * std::log(24.0), 11};
        const std::vector<double> y = Curve(kind, truth, x);
        Params p = {0, 0, 0, 0};
        double result = 0.0;
        const std::size_t largest =
            failing_allocation::LargestAllocation([&] { result = FitKind(kind, x, y, p, 2); });
        EXPECT_LE(largest, 4 * kPoints * sizeof(double));
        EXPECT_GT(result, 0.9);
    }
}

TEST(CLogisticFitTest, CopiesOwnTheirArrays)
{
    std::vector<double> x = kSpreadX;
    std::vector<double> y = Curve("invlogistic", kInvertedTruth, kSpreadX);
    Probe<CInvertLogisticFit> assigned;
    std::unique_ptr<Probe<CInvertLogisticFit>> copied;
    {
        Probe<CInvertLogisticFit> original;
        Params p = {0, 0, 0, 0};
        original.LogisticFitSol(x.data(), y.data(), p.data(), 8, 0);
        copied = std::make_unique<Probe<CInvertLogisticFit>>(original);
        assigned = original;
        Probe<CInvertLogisticFit>& self = assigned;
        assigned = self;
    }
    // The copies evaluate the fitted model from their own parameters.
    EXPECT_NEAR(copied->FunctionValue(10.0), LogisticValue("invlogistic", kInvertedTruth, 10.0), 1e-9);
    EXPECT_NEAR(assigned.FunctionValue(10.0), LogisticValue("invlogistic", kInvertedTruth, 10.0), 1e-9);
    Params again = {0, 0, 0, 0};
    EXPECT_NEAR(copied->LogisticFitSol(x.data(), y.data(), again.data(), 8, 0), 1.0, 1e-12);
}

} // namespace
