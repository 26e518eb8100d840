/*
 * Fits straight lines through small sets of points and checks the slope, intercept, R and return
 * codes. LineOf allocates a line for the points and fills its arrays. CalcStdCurveLine then reads
 * those arrays and writes its results into the same object, so allocation and filling must come
 * before the fit. Other cases cover input that has no line, and what happens to the arrays when a
 * line is allocated again, copied or assigned.
 */
#include "analysis/tagStdCurveLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The loop runs over x and reads y at the same index, so y must be at least as long as x. The code
// check is an EXPECT because gtest's ASSERT macros return void and cannot be used in a function
// that returns a value.
tagStdCurveLine LineOf(const std::vector<double>& x, const std::vector<double>& y)
{
    tagStdCurveLine line;
    EXPECT_EQ(AllocStdCurveLine(static_cast<int>(x.size()), line), ALLOC_LINE_OK);
    for (std::size_t i = 0; i < x.size(); ++i) {
        line.pX[i] = x[i];
        line.pY[i] = y[i];
    }
    return line;
}

TEST(tagStdCurveLineTest, FitsByClosedFormLeastSquares)
{
    struct Case
    {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        double dSlope;
        double dIntercept;
        double dR;
    };
    const Case cases[] = {
        {"ten-fold series", {1, 2, 3, 4, 5}, {30, 26.7, 23.4, 20.1, 16.8}, -3.3, 33.3, -1.0},
        {"two points", {0, 2}, {10, 14}, 2.0, 10.0, 1.0},
        // by hand: mean x 2, mean y 4, Sxy 3, Sxx 2, Syy 6
        {"scattered", {1, 2, 3}, {2, 5, 5}, 1.5, 1.0, 3.0 / std::sqrt(2.0 * 6.0)},
        // every y equal: the spread of y is 0, so R is 0, not NaN
        {"flat", {1, 2, 3}, {0.1, 0.1, 0.1}, 0.0, 0.1, 0.0},
    };
    for (const Case& c : cases) {
        tagStdCurveLine line = LineOf(c.x, c.y);
        ASSERT_EQ(CalcStdCurveLine(line), CALC_LINE_OK) << c.name;
        EXPECT_NEAR(line.dSlope, c.dSlope, 1e-9) << c.name;
        EXPECT_NEAR(line.dIntercept, c.dIntercept, 1e-9) << c.name;
        EXPECT_NEAR(line.dR, c.dR, 1e-9) << c.name;
        EXPECT_FALSE(std::isnan(line.dR)) << c.name;
    }
}

TEST(tagStdCurveLineTest, RefusesWhatHasNoLine)
{
    tagStdCurveLine empty;
    EXPECT_EQ(CalcStdCurveLine(empty), CALC_LINE_NO_X);
    tagStdCurveLine one = LineOf({1}, {30});
    EXPECT_EQ(CalcStdCurveLine(one), CALC_LINE_TOO_FEW);
    // log10(3) three times: the closed-form denominator is a rounding residue, not a zero
    const double x = std::log10(3.0);
    tagStdCurveLine same = LineOf({x, x, x}, {20, 21, 22});
    EXPECT_EQ(CalcStdCurveLine(same), CALC_LINE_SAME_X);
    // The refused fit leaves the slope at 0, with no half-computed value in it.
    EXPECT_EQ(same.dSlope, 0.0);
    tagStdCurveLine noY = LineOf({1, 2}, {3, 4});
    // The pointer is cleared after the delete so that nothing later uses or frees the old array.
    // With two different x values still present, the missing y is the only reason left to refuse.
    delete[] noY.pY;
    noY.pY = nullptr;
    EXPECT_EQ(CalcStdCurveLine(noY), CALC_LINE_NO_Y);
}

TEST(tagStdCurveLineTest, AllocationAndCopiesKeepTheLineWhole)
{
    tagStdCurveLine line;
    EXPECT_EQ(AllocStdCurveLine(0, line), ALLOC_LINE_BAD_COUNT);
    ASSERT_EQ(AllocStdCurveLine(3, line), ALLOC_LINE_OK);
    double* kept = line.pX;
    EXPECT_EQ(AllocStdCurveLine(3, line), ALLOC_LINE_OK);
    EXPECT_EQ(line.pX, kept) << "the same count keeps the arrays";

    tagStdCurveLine source = LineOf({1, 2, 3}, {2, 5, 5});
    ASSERT_EQ(CalcStdCurveLine(source), CALC_LINE_OK);
    tagStdCurveLine copy = source;
    // Changed after the copy was taken: the copy still reads 1.0, which shows that it holds its
    // own arrays.
    source.pX[0] = 99.0;
    EXPECT_EQ(copy.nCount, 3);
    EXPECT_EQ(copy.pX[0], 1.0);
    EXPECT_EQ(copy.dSlope, source.dSlope);
    // Assigned to itself through another name, as a caller holding two references would.
    const tagStdCurveLine& same = copy;
    // An assignment that released its target before reading the source would lose the points here.
    copy = same;
    EXPECT_EQ(copy.pY[2], 5.0);

    // Copying a line without points over a filled one must clear the pointer, the count and the
    // results together.
    CopyStdCurveLine(tagStdCurveLine(), copy);
    EXPECT_EQ(copy.pX, nullptr);
    EXPECT_EQ(copy.nCount, 0);
    EXPECT_EQ(copy.dSlope, 0.0);
}

} // namespace
