/*
 * Checks CLeastSquare, which solves a linear least-squares problem from a design matrix, and the
 * inversion, multiplication and transposition it offers beside it. Matrices are flat vectors
 * stored row after row. Well-posed problems are compared with reference solutions, and small ones
 * with values worked out by hand. Further tests cover singular input, outputs that overlap their
 * operands, failed allocations and copied objects, where return codes and untouched outputs matter
 * as much as the numbers.
 */
#include "regrava/CLeastSquare.h"

#include "FailingAllocation.h"
#include "ReferenceFits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// The row count comes from y, so a must hold y.size() * m entries. {1, 0, 1, 1, 1, 2} with m = 2
// is the rows (1, 0), (1, 1), (1, 2); with y = 1, 3, 5 the solution is 1 and 2.
std::vector<double> Solve(CLeastSquare& solver, std::vector<double> a, std::vector<double> y, int m,
                          double& result)
{
    std::vector<double> coef(static_cast<std::size_t>(m), -7.0);
    result = solver.LeastSquareSolution(a.data(), y.data(), coef.data(), static_cast<int>(y.size()), m);
    return coef;
}

// A noisy linear model with the given number of well-spread columns.
tagReferenceCase NoisyDesign(const char* name, int rows, int columns, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> spread(-3.0, 3.0);
    std::normal_distribution<double> noise(0.0, 0.05);
    // For this kind of case x holds the whole design matrix and the parameter its column count.
    tagReferenceCase c{name, "lstsq", columns, {}, {}};
    for (int i = 0; i < rows; ++i) {
        double value = 0.0;
        for (int j = 0; j < columns; ++j) {
            // Column 0 is constant and so acts as the intercept.
            const double entry = j == 0 ? 1.0 : spread(random);
            c.x.push_back(entry);
            // The true coefficients are 0.5, 1.0, 1.5 and so on, one per column.
            value += (j + 1) * 0.5 * entry;
        }
        c.y.push_back(value + noise(random));
    }
    return c;
}

TEST(CLeastSquareTest, SolvesDesignMatricesAsNumpyDoes)
{
    const std::vector<tagReferenceCase> cases = {
        {"line_exact", "lstsq", 2, {1, 0, 1, 1, 1, 2}, {1, 3, 5}},
        NoisyDesign("three_columns", 30, 3, 11),
        NoisyDesign("four_columns", 45, 4, 12),
        NoisyDesign("six_columns", 96, 6, 13),
    };
    const auto references = ComputeReferences(cases);
    for (const tagReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tagReference& reference = references.at(c.name);
        // The allowed error follows the condition number the reference reports, since solving
        // through the normal equations loses accuracy as it grows.
        const double tolerance = NormalEquationTolerance(reference.extras.at(0));
        CLeastSquare solver;
        double result = 0.0;
        const std::vector<double> coef = Solve(solver, c.x, c.y, c.parameter, result);
        for (std::size_t k = 0; k < coef.size(); ++k) {
            // Relative for coefficients larger than 1 in size, absolute for smaller ones, so a
            // coefficient near 0 does not demand an impossible precision.
            EXPECT_NEAR(coef[k], reference.coef[k], tolerance * std::max(1.0, std::fabs(reference.coef[k])));
        }
        EXPECT_NEAR(result, reference.index, tolerance);
    }
}

// For two equal columns 1, 2, 3 every entry of AᵀA is 14, so eliminating the first column leaves
// exactly 0 as the second pivot. Small integers keep such zeros free of rounding.
TEST(CLeastSquareTest, SingularNormalEquationsReturnMinusOneAndLeaveTheCoefficients)
{
    const struct
    {
        const char* name;
        std::vector<double> a;
        std::vector<double> y;
        int m;
    } cases[] = {
        {"two equal columns", {1, 1, 2, 2, 3, 3}, {1, 2, 3}, 2},
        {"a zero column", {1, 0, 1, 0, 1, 0}, {1, 2, 3}, 2},
        {"fewer points than coefficients", {1, 3}, {2}, 2},
        {"no points", {}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLeastSquare solver;
        double result = 0.0;
        const std::vector<double> coef = Solve(solver, c.a, c.y, c.m, result);
        // Distinct from the 0 that a failed allocation gives, and from the -2 with which CFitting
        // refuses unsolvable input.
        EXPECT_EQ(result, -1.0);
        EXPECT_TRUE(std::all_of(coef.begin(), coef.end(), [](double v) { return v == -7.0; }));
    }
}

// The first case has determinant 1*2 - 5*5 = -23, the three by three one 9, which gives the
// fractions listed. The zero matrix shows that a singular input still writes to the output, unlike
// a failed allocation, though both return -1.
TEST(CLeastSquareTest, InvertsWithPartialPivotingOverTheRowsNotYetReduced)
{
    const struct
    {
        const char* name;
        std::vector<double> matrix;
        int result;
        std::vector<double> inverse;
    } cases[] = {
        {"rows swapped for the larger pivot", {1, 5, 5, 2}, 1, {-2.0 / 23, 5.0 / 23, 5.0 / 23, -1.0 / 23}},
        {"diagonal", {2, 0, 0, 4}, 1, {0.5, 0, 0, 0.25}},
        // After column 0 the 100 in row 0 must not be taken as the pivot of column 1.
        {"reduced rows are not searched", {1, 100, 0, 1}, 1, {1, -100, 0, 1}},
        {"three by three",
         {4, 7, 2, 3, 6, 1, 2, 5, 3},
         1,
         {13.0 / 9, -11.0 / 9, -5.0 / 9, -7.0 / 9, 8.0 / 9, 2.0 / 9, 1.0 / 3, -2.0 / 3, 1.0 / 3}},
        // The reduction stops at once; the right half is still the identity.
        {"zero matrix", {0, 0, 0, 0}, -1, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLeastSquare solver;
        std::vector<double> matrix = c.matrix;
        std::vector<double> inverse(matrix.size(), -7.0);
        // The side of the square matrix from its entry count: 4 gives 2, 9 gives 3.
        const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(matrix.size()))));
        EXPECT_EQ(solver.MatrixInversion(matrix.data(), inverse.data(), n), c.result);
        for (std::size_t k = 0; k < inverse.size(); ++k) {
            EXPECT_NEAR(inverse[k], c.inverse[k], 1e-14) << k;
        }
    }
}

TEST(CLeastSquareTest, TransposesAndMultipliesIntoTheirOwnOperands)
{
    CLeastSquare solver;
    std::vector<double> matrix = {1, 2, 3, 4, 5, 6};
    // Input and output are the same array. Writing directly would put 4 over the 2 before the 2
    // had been moved to its new place.
    EXPECT_EQ(solver.MatrixTranspose(matrix.data(), matrix.data(), 2, 3), 1);
    EXPECT_EQ(matrix, (std::vector<double>{1, 4, 2, 5, 3, 6}));

    const std::vector<double> a = {1, 2, 3, 4};
    const std::vector<double> b = {5, 6, 7, 8};
    const std::vector<double> product = {19, 22, 43, 50};
    std::vector<double> left = a;
    std::vector<double> right = b;
    // The output is the left operand. Storing 19 at once would spoil the next entry, giving 19*6 +
    // 2*8 = 130 instead of 22.
    EXPECT_EQ(solver.MatrixMultiply(left.data(), right.data(), left.data(), 2, 2, 2), 1);
    EXPECT_EQ(left, product);
    // The previous call overwrote left with the product, so it is restored before the right
    // operand becomes the output.
    left = a;
    EXPECT_EQ(solver.MatrixMultiply(left.data(), right.data(), right.data(), 2, 2, 2), 1);
    EXPECT_EQ(right, product);
    std::vector<double> row = {1, 2, 3};
    std::vector<double> column = {4, 5, 6};
    std::vector<double> dot = {0};
    // The sizes are the left rows, the shared dimension and the right columns: 1*4 + 2*5 + 3*6 =
    // 32.
    EXPECT_EQ(solver.MatrixMultiply(row.data(), column.data(), dot.data(), 1, 3, 1), 1);
    EXPECT_EQ(dot[0], 32.0);
}

// Every allocation a call makes is failed in turn: the call reports it, leaves the
// caller's output alone, leaks nothing, and the object still works afterwards.
TEST(CLeastSquareTest, FailedAllocationsGiveTheirCodeAndLeaveTheObjectUsable)
{
    std::vector<double> a = {1, 0, 1, 1, 1, 2};
    std::vector<double> y = {1, 3, 5};
    std::vector<double> square = {1, 5, 5, 2};
    const struct
    {
        const char* name;
        // What the call returns when an allocation fails; a double, so that the integer codes and
        // the solver's index fit one table.
        double failed;
        std::function<double(CLeastSquare&, std::vector<double>&)> call;
        // How many elements the call writes, which sizes each output buffer below.
        std::size_t outputSize;
    } calls[] = {
        {"solve", 0.0,
         [&](CLeastSquare& s, std::vector<double>& out) {
             return s.LeastSquareSolution(a.data(), y.data(), out.data(), 3, 2);
         },
         2},
        {"invert", -1.0,
         [&](CLeastSquare& s, std::vector<double>& out) {
             return static_cast<double>(s.MatrixInversion(square.data(), out.data(), 2));
         },
         4},
        {"multiply", 0.0,
         [&](CLeastSquare& s, std::vector<double>& out) {
             return static_cast<double>(s.MatrixMultiply(square.data(), square.data(), out.data(), 2, 2, 2));
         },
         4},
        {"transpose", 0.0,
         [&](CLeastSquare& s, std::vector<double>& out) {
             return static_cast<double>(s.MatrixTranspose(a.data(), out.data(), 3, 2));
         },
         6},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        CLeastSquare fresh;
        std::vector<double> expected(c.outputSize, 0.0);
        const double success = c.call(fresh, expected);
        std::vector<double> scratch(c.outputSize);
        // The object has made this call once already, so the count is that of a repeated call. The
        // loop below brings each solver to the same state before failing its k-th allocation.
        const int count = failing_allocation::CountAllocations([&] { c.call(fresh, scratch); });
        // With a count of 0 the loop would not run and the test would pass without checking a
        // failure.
        ASSERT_GT(count, 0);
        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(k);
            CLeastSquare solver;
            c.call(solver, scratch);
            std::vector<double> out(c.outputSize, -7.0);
            // No call reports failure with 1, so the check below sees the code the call itself
            // returned.
            double result = 1.0;
            failing_allocation::RunWithFailure(k, [&] { result = c.call(solver, out); });
            EXPECT_EQ(result, c.failed);
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == -7.0; }));
            // Exact equality holds because the same input goes through the same arithmetic; a
            // difference would mean leftovers from the failed call.
            EXPECT_EQ(c.call(solver, out), success);
            EXPECT_EQ(out, expected);
        }
    }
}

// A shallow copy would free the same arrays twice or read freed ones (the sanitizers
// catch both); each copy must also go on working on its own.
TEST(CLeastSquareTest, CopiesOwnTheirArrays)
{
    std::vector<double> a = {1, 0, 1, 1, 1, 2};
    std::vector<double> y = {1, 3, 5};
    std::vector<double> coef(2);
    CLeastSquare assigned;
    // Gives the target arrays of its own, which the assignment below must release or reuse.
    assigned.LeastSquareSolution(a.data(), y.data(), coef.data(), 3, 2);
    {
        CLeastSquare original;
        std::vector<double> square = {1, 5, 5, 2};
        std::vector<double> inverse(4);
        original.MatrixInversion(square.data(), inverse.data(), 2);
        // Inversion and solve both run before the copy, so the object has been through more than
        // one kind of work.
        original.LeastSquareSolution(a.data(), y.data(), coef.data(), 3, 2);
        // Leaves the coefficient and y copies longer than the new counts say.
        original.MatrixTranspose(square.data(), inverse.data(), 4, 1);
        CLeastSquare copied(original);
        assigned = original;
        CLeastSquare& self = assigned;
        assigned = self;
        EXPECT_EQ(copied.LeastSquareSolution(a.data(), y.data(), coef.data(), 3, 2), 1.0);
    }
    // Runs after the original and the other copy are destroyed, so arrays shared with either would
    // be read after being freed.
    EXPECT_EQ(assigned.LeastSquareSolution(a.data(), y.data(), coef.data(), 3, 2), 1.0);
    EXPECT_NEAR(coef[0], 1.0, 1e-14);
    EXPECT_NEAR(coef[1], 2.0, 1e-14);
}

} // namespace
