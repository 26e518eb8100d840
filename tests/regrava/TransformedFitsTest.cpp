// CExpFitting, CLnFitting and CPowerFitting: one road, three transforms, one table.
#include "regrava/CExpFitting.h"
#include "regrava/CLnFitting.h"
#include "regrava/CPowerFitting.h"

#include "FailingAllocation.h"
#include "ReferenceFits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Put into the coefficients before a fit, so that a call which writes nothing can be told from one
// that stores a result.
constexpr double kUntouchedCoefficient = -7.0;

// Runs the fit of the given kind ("exp", "ln" or "power") on a fresh object.
double FitKind(const std::string& kind, std::vector<double> x, std::vector<double> y, double* coef)
{
    // The points come in by value: the fits are handed writable pointers, and whatever they do
    // there stays out of the caller's vectors. A kind other than "exp" and "ln" falls through to
    // the power fit.
    const int n = static_cast<int>(x.size());
    if (kind == "exp") {
        return CExpFitting().ExpSolution(x.data(), y.data(), coef, n);
    }
    if (kind == "ln") {
        return CLnFitting().LnSolution(x.data(), y.data(), coef, n);
    }
    return CPowerFitting().PowSolution(x.data(), y.data(), coef, n);
}

const char* const kKinds[] = {"exp", "ln", "power"};

// y = model(x) with multiplicative noise, x from 0.5 to 12.
tagReferenceCase NoisyCase(const std::string& kind, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 0.03);
    tagReferenceCase c{kind + "_noisy", kind, 0, {}, {}};
    for (int i = 0; i < 30; ++i) {
        // i = 0 gives 0.5 and i = 29 gives 0.5 + 11.5 = 12, so x stays positive and its logarithm
        // exists for the ln and power fits.
        const double x = 0.5 + 11.5 * i / 29.0;
        const double exact = kind == "exp"  ? 2.0 * std::exp(0.3 * x)
                             : kind == "ln" ? 1.5 + 0.8 * std::log(x)
                                            : 3.0 * std::pow(x, 1.7);
        c.x.push_back(x);
        // The noise scales each value by a factor near 1 (standard deviation 0.03), so y keeps its
        // sign and the exp and power fits can take its logarithm.
        c.y.push_back(exact * (1.0 + noise(random)));
    }
    return c;
}

// The transformed line is a well-conditioned two-coefficient fit, so the normal-equation
// bound is tight; a = e^intercept carries the intercept's relative error.
TEST(TransformedFitsTest, MatchNumpyOnTheTransformedLine)
{
    std::vector<tagReferenceCase> cases;
    unsigned seed = 31;
    for (const char* kind : kKinds) {
        // The seeds run 31, 32, 33, so each kind has its own noise and every run sees the same
        // points.
        cases.push_back(NoisyCase(kind, seed++));
    }
    // These points lie on y = 2 * e^x, so the transformed line ln y = ln 2 + x is met without
    // scatter. The three table cases below give one set of points to all three transforms.
    cases.push_back({"exp_exact", "exp", 0, {0, 1, 2}, {2, 2 * std::exp(1.0), 2 * std::exp(2.0)}});
    cases.push_back({"exp_table", "exp", 0, {1, 2, 3, 4, 5}, {2.7, 7.4, 20.1, 54.6, 148.4}});
    cases.push_back({"ln_table", "ln", 0, {1, 2, 3, 4, 5}, {2.7, 7.4, 20.1, 54.6, 148.4}});
    cases.push_back({"power_table", "power", 0, {1, 2, 3, 4, 5}, {2.7, 7.4, 20.1, 54.6, 148.4}});
    const auto references = ComputeReferences(cases);
    for (const tagReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tagReference& reference = references.at(c.name);
        // For these linear fits the first extra is the condition number of the normal matrix, so
        // every case gets a bound that fits its own points.
        const double tolerance = NormalEquationTolerance(reference.extras.at(0));
        double coef[2] = {kUntouchedCoefficient, kUntouchedCoefficient};
        const double result = FitKind(c.kind, c.x, c.y, coef);
        // The bound is relative for coefficients above 1 in size and absolute below that: a
        // reference of 3 allows 3 * tolerance, one of 0.1 allows the plain tolerance. This keeps a
        // coefficient near zero from demanding an impossible precision.
        EXPECT_NEAR(coef[0], reference.coef[0], tolerance * std::max(1.0, std::fabs(reference.coef[0])));
        EXPECT_NEAR(coef[1], reference.coef[1], tolerance * std::max(1.0, std::fabs(reference.coef[1])));
        EXPECT_NEAR(result, reference.index, tolerance);
    }
}

// Where a logarithm is taken, x or y <= 0 has none: the line cannot be fitted.
TEST(TransformedFitsTest, InputsWithoutALineReturnMinusTwoAndLeaveTheCoefficients)
{
    // Each kind is given bad values only on an axis whose logarithm it takes: y for exp, x for ln,
    // either for power. The other rows have no spread in x (all equal, a single point, no points),
    // which leaves the slope undetermined.
    const struct
    {
        const char* kind;
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
    } cases[] = {
        {"exp", "a zero y", {1, 2, 3}, {1, 0, 3}},
        {"exp", "a negative y", {1, 2, 3}, {1, -2, 3}},
        {"exp", "all x equal", {2, 2, 2}, {1, 2, 3}},
        {"ln", "a zero x", {0, 2, 3}, {1, 2, 3}},
        {"ln", "a negative x", {1, -2, 3}, {1, 2, 3}},
        {"ln", "a single point", {2}, {1}},
        {"power", "a zero x", {0, 2, 3}, {1, 2, 3}},
        {"power", "a negative y", {1, 2, 3}, {1, -2, 3}},
        {"power", "no points", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.name);
        double coef[2] = {kUntouchedCoefficient, kUntouchedCoefficient};
        EXPECT_EQ(FitKind(c.kind, c.x, c.y, coef), -2.0);
        EXPECT_EQ(coef[0], kUntouchedCoefficient);
        EXPECT_EQ(coef[1], kUntouchedCoefficient);
    }
}

TEST(TransformedFitsTest, FailedAllocationsReturnZeroAndLeaveTheCoefficients)
{
    const std::vector<double> x = {1, 2, 3, 4};
    const std::vector<double> y = {2, 4, 8, 16};
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        double coef[2] = {kUntouchedCoefficient, kUntouchedCoefficient};
        // The first run succeeds and tells how many allocations there are to fail; the loop then
        // fails each of them in turn, one per run.
        const int count = failing_allocation::CountAllocations([&] { FitKind(kind, x, y, coef); });
        EXPECT_EQ(count, 8);
        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(k);
            coef[0] = coef[1] = kUntouchedCoefficient;
            // Starts at a value other than 0, so the 0.0 expected below must have come from the
            // call.
            double result = 1.0;
            failing_allocation::RunWithFailure(k, [&] { result = FitKind(kind, x, y, coef); });
            EXPECT_EQ(result, 0.0);
            EXPECT_EQ(coef[0], kUntouchedCoefficient);
            EXPECT_EQ(coef[1], kUntouchedCoefficient);
        }
    }
}

// The points are y = 2^x, which is a = 1 and b = ln 2 without scatter, hence an index of 1. The
// inner block destroys the original and its copy before the assigned object is used again, so
// arrays shared between them would be released while still needed.
TEST(TransformedFitsTest, CopiesOwnTheirArrays)
{
    std::vector<double> x = {1, 2, 3};
    std::vector<double> y = {2, 4, 8};
    double coef[2];
    CPowerFitting power;
    CLnFitting ln;
    CExpFitting assigned;
    {
        CExpFitting original;
        original.ExpSolution(x.data(), y.data(), coef, 3);
        CExpFitting copied(original);
        assigned = original;
        // The temporary copy dies at the end of this statement, so power must not be left holding
        // its arrays.
        power = CPowerFitting(power);
        ln = CLnFitting(ln);
        EXPECT_NEAR(copied.ExpSolution(x.data(), y.data(), coef, 3), 1.0, 1e-12);
    }
    EXPECT_NEAR(assigned.ExpSolution(x.data(), y.data(), coef, 3), 1.0, 1e-12);
    EXPECT_NEAR(coef[0], 1.0, 1e-12);
    EXPECT_NEAR(coef[1], std::log(2.0), 1e-12);
}

} // namespace
