/*
 * Runs CFitting::SolutionCLEG, a polynomial least-squares fit, against known answers, reference
 * results and inputs it must refuse. The tests reach it through the helper Fit, which fills the
 * coefficients with a marker value first, so that a failed call can be shown to have written none
 * of them. Return values carry the outcome: R² for a fit, -2 for unsolvable input and 0 for a
 * failed allocation. The later tests keep one object through several fits, a failure or a copy, to
 * show that nothing from earlier work leaks into the next result.
 */
#include "regrava/CFitting.h"

#include "FailingAllocation.h"
#include "ReferenceFits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kUntouched = -7.0;

// Takes x and y by value, so literals can be passed and the fit works on copies. The point count
// comes from x alone, so y must be at least as long.
std::vector<double> Fit(CFitting& fitting, std::vector<double> x, std::vector<double> y, int m,
                        double& result)
{
    std::vector<double> coef(static_cast<std::size_t>(m), kUntouched);
    result = fitting.SolutionCLEG(x.data(), y.data(), coef.data(), static_cast<int>(x.size()), m);
    return coef;
}

// Horner's scheme from the highest power down, with coef[k] belonging to x^k. For {1, -3, 2} at x
// = 2 the value runs 2, 2*2 - 3 = 1, 1*2 + 1 = 3.
double Polynomial(const std::vector<double>& coef, double x)
{
    double value = 0.0;
    for (auto c = coef.rbegin(); c != coef.rend(); ++c) {
        value = value * x + *c;
    }
    return value;
}

// Exact comparison is right here, as the marker is only stored and never computed with. An empty
// vector also counts as untouched.
bool Untouched(const std::vector<double>& coef)
{
    return std::all_of(coef.begin(), coef.end(), [](double v) { return v == kUntouched; });
}

TEST(CFittingTest, ExactPointsGiveExactCoefficients)
{
    const struct
    {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        // Lowest power first; its length is also the coefficient count passed to the fit.
        std::vector<double> coef;
    } cases[] = {
        {"rising line", {0, 1, 2}, {1, 3, 5}, {1, 2}},
        // SST is 0 and stands in as 1e-9, so the exact fit still gives 1.
        {"constant y", {1, 2, 3}, {2, 2, 2}, {2, 0}},
        {"parabola", {-1, 0, 1, 2}, {6, 1, 0, 3}, {1, -3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFitting fitting;
        double result = 0.0;
        const std::vector<double> coef = Fit(fitting, c.x, c.y, static_cast<int>(c.coef.size()), result);
        EXPECT_NEAR(result, 1.0, 1e-12);
        for (std::size_t k = 0; k < coef.size(); ++k) {
            EXPECT_NEAR(coef[k], c.coef[k], 1e-12) << k;
        }
    }
}

// Degrees 1 to 4 on a noisy polynomial and on real amplification curves. Coefficients
// are compared where the normal matrix's condition number bounds their error (Gauss
// elimination on XᵀX loses about cond(XᵀX) times the machine precision); over cycles 1
// to 40 a quartic's coefficients are not determined that well (cond ~ 3e13), so there the
// fitted values are compared, whose error is bounded by sqrt(cond(XᵀX)) times the
// precision of y. R² is second order in the fitted values' error.
TEST(CFittingTest, PolynomialsMatchNumpy)
{
    std::vector<tagReferenceCase> cases;
    // A fixed seed repeats the same noise on each run, so a failure can be reproduced.
    std::mt19937 random(21);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 25; ++i) {
        x.push_back(3.0 * i / 24.0);
        y.push_back(1 + 0.5 * x.back() - 0.8 * std::pow(x.back(), 2) + 0.3 * std::pow(x.back(), 3) -
                    0.05 * std::pow(x.back(), 4) + noise(random));
    }
    // m counts coefficients, not the degree: 2 is a line and 5 a quartic.
    for (int m = 2; m <= 5; ++m) {
        // The name is the key under which the reference is looked up later, so no two cases may
        // share one.
        cases.push_back({"noisy_m" + std::to_string(m), "poly", m, x, y});
    }
    for (const tagDilutionCurve& curve : LoadDilutionSeries()) {
        for (int m = 2; m <= 5; ++m) {
            cases.push_back(
                {"dilution" + std::to_string(static_cast<int>(curve.quantity)) + "_m" + std::to_string(m),
                 "poly", m, curve.cycles, curve.fluorescence});
        }
    }
    const auto references = ComputeReferences(cases);
    for (const tagReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tagReference& reference = references.at(c.name);
        const double cond = reference.extras.at(0);
        CFitting fitting;
        double result = 0.0;
        const std::vector<double> coef = Fit(fitting, c.x, c.y, c.parameter, result);
        // The y of largest magnitude, sign kept, which is why the tolerance takes its absolute
        // value.
        const double yScale = *std::max_element(
            c.y.begin(), c.y.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
        // With cond = 3e13 the root is about 5.5e6, which allows about 1.2e-7 times the largest y.
        const double valueTolerance = 100.0 * std::sqrt(cond) * DBL_EPSILON * std::fabs(yScale);
        for (double at : c.x) {
            EXPECT_NEAR(Polynomial(coef, at), Polynomial(reference.coef, at), valueTolerance) << at;
        }
        // Where the bound is looser than this, comparing coefficients would say little, and the
        // fitted values above carry the check alone.
        if (NormalEquationTolerance(cond) < 1e-6) {
            for (std::size_t k = 0; k < coef.size(); ++k) {
                EXPECT_NEAR(coef[k], reference.coef[k],
                            NormalEquationTolerance(cond) * std::max(1.0, std::fabs(reference.coef[k])));
            }
        }
        EXPECT_NEAR(result, reference.index, 1e-9);
    }
}

TEST(CFittingTest, UnsolvableInputsReturnMinusTwoAndLeaveTheCoefficients)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        int m;
    } cases[] = {
        {"fewer points than coefficients", {1, 2}, {1, 4}, 3},
        {"all x equal", {0.1, 0.1, 0.1, 0.1, 0.1}, {1, 2, 3, 4, 5}, 2},
        {"all x equal, quadratic", {7, 7, 7, 7}, {1, 2, 3, 4}, 3},
        {"x all zero", {0, 0, 0}, {1, 2, 3}, 2},
        {"no points", {}, {}, 2},
        {"an infinite x", {1, inf, 3}, {1, 2, 3}, 2},
        {"a NaN y", {1, 2, 3}, {1, std::nan(""), 3}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFitting fitting;
        double result = 0.0;
        const std::vector<double> coef = Fit(fitting, c.x, c.y, c.m, result);
        EXPECT_EQ(result, -2.0);
        EXPECT_TRUE(Untouched(coef));
    }
}

TEST(CFittingTest, ASecondFitReplacesTheFirst)
{
    CFitting fitting;
    double result = 0.0;
    // These points lie on 1 + x², so four coefficients fit them exactly. The next fit has fewer
    // points and fewer coefficients, so stale sums or sizes from this one would show in its
    // result.
    Fit(fitting, {0, 1, 2, 3, 4, 5}, {1, 2, 5, 10, 17, 26}, 4, result);
    EXPECT_NEAR(result, 1.0, 1e-12);
    const std::vector<double> coef = Fit(fitting, {0, 1, 2}, {1, 3, 5}, 2, result);
    EXPECT_NEAR(result, 1.0, 1e-12);
    EXPECT_NEAR(coef[0], 1.0, 1e-12);
    EXPECT_NEAR(coef[1], 2.0, 1e-12);
}

TEST(CFittingTest, FailedAllocationsReturnZeroAndLeaveTheObjectUsable)
{
    const std::vector<double> x = {0, 1, 2, 3};
    const std::vector<double> y = {1, 3, 5, 7};
    double result = 0.0;
    CFitting counter;
    const int count = failing_allocation::CountAllocations([&] { Fit(counter, x, y, 2, result); });
    EXPECT_EQ(count, 5);
    // Fails the first allocation, then the second, and so on, each time on a new object.
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(k);
        CFitting fitting;
        // Gives the object arrays of another size before the failure. It also leaves result at
        // about 0.995, so the 0 expected below must come from the failed call.
        Fit(fitting, {0, 1, 2, 3, 4}, {1, 1, 2, 3, 5}, 3, result);
        std::vector<double> coef;
        failing_allocation::RunWithFailure(k, [&] { coef = Fit(fitting, x, y, 2, result); });
        EXPECT_EQ(result, 0.0);
        EXPECT_TRUE(Untouched(coef));
        // The same object, not a new one, must recover from the failure.
        coef = Fit(fitting, x, y, 2, result);
        EXPECT_NEAR(result, 1.0, 1e-12);
        EXPECT_NEAR(coef[1], 2.0, 1e-12);
    }
}

TEST(CFittingTest, CopiesOwnTheirArrays)
{
    double result = 0.0;
    CFitting assigned;
    // Fills the target with a larger fit first, so the assignment below has existing arrays to
    // replace.
    Fit(assigned, {0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7}, 4, result);
    {
        CFitting original;
        Fit(original, {0, 1, 2}, {1, 3, 5}, 2, result);
        CFitting copied(original);
        assigned = original;
        CFitting& self = assigned;
        // Self-assignment must keep the arrays: freeing them before copying would read freed
        // memory.
        assigned = self;
        // Uses the copy with a different shape while the original still exists; sharing arrays
        // would disturb both.
        Fit(copied, {0, 1, 2, 3}, {0, 1, 4, 9}, 3, result);
        EXPECT_NEAR(result, 1.0, 1e-12);
    }
    // The original and its copy are destroyed by now, so this works only if assigned owns its
    // arrays.
    const std::vector<double> coef = Fit(assigned, {0, 1, 2}, {1, 3, 5}, 2, result);
    EXPECT_NEAR(coef[1], 2.0, 1e-12);
}

} // namespace
