/*
 * Checks that the corrector undoes spill-over between dye channels: fractions are set, Prepare
 * runs once they are complete, and Correct or CorrectCurves then changes the values in place.
 * Measure mixes known true signals from plain fractions, independently of the corrector's own
 * matrix, so the result can be compared with the truth. The other tests cover a matrix of zeros, a
 * stored diagonal, a channel beyond the dyes and a matrix that has no inverse.
 */
#include "external/cyclonix/CCrosstalkCorrector.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The instrument's shipped spill-over: FAM into VIC, Cy5 into Cy5.5, VIC into ROX.
CCrosstalkCorrector ShippedMatrix()
{
    CCrosstalkCorrector corrector(5);
    corrector.SetFraction(0, 2, 0.14);
    corrector.SetFraction(1, 3, 0.15);
    corrector.SetFraction(2, 4, 0.03);
    corrector.Prepare();
    return corrector;
}

// What the instrument reads for the true dye signals.
std::vector<double> Measure(const CCrosstalkCorrector& corrector, const std::vector<double>& truth,
                            const std::array<std::array<double, 5>, 5>& fractions)
{
    std::vector<double> measured = truth;
    for (int j = 0; j < corrector.GetDyeCount(); ++j) {
        for (int i = 0; i < corrector.GetDyeCount(); ++i) {
            if (i != j) {
                // Adds from truth, not from measured, so spill never chains: with FAM alone at
                // 10000, VIC reads 1400 and ROX stays 0 although VIC itself spills into ROX.
                measured[j] += fractions[i][j] * truth[i];
            }
        }
    }
    return measured;
}

} // namespace

TEST(CCrosstalkCorrectorTest, AllZeroMatrixLeavesCurvesBitForBit)
{
    std::array<float, 6> zeros{};
    std::array<const float*, 6> rows{};
    rows.fill(zeros.data());
    CCrosstalkCorrector corrector;
    corrector.SetFractions(rows.data(), 5);
    EXPECT_TRUE(corrector.Prepare());
    CCurveArray curves(2, 6, 3);
    double value = 0.1;
    for (int w = 0; w < 2; ++w) {
        for (int c = 0; c < 6; ++c) {
            for (double& v : curves.Curve(w, c)) {
                v = (value *= 1.37);
            }
        }
    }
    const CCurveArray before = curves;
    corrector.CorrectCurves(curves, 3);
    for (int w = 0; w < 2; ++w) {
        for (int c = 0; c < 6; ++c) {
            EXPECT_TRUE(
                std::equal(curves.Curve(w, c).begin(), curves.Curve(w, c).end(), before.Curve(w, c).begin()));
        }
    }
}

TEST(CCrosstalkCorrectorTest, RecoversTrueSignalsExactly)
{
    // The row is the source dye and the column the channel it leaks into; the two rows left out
    // are zero by aggregate initialization. The fractions must match ShippedMatrix, or the
    // correction would undo a different mix.
    const std::array<std::array<double, 5>, 5> shipped{
        {{0, 0, 0.14, 0, 0}, {0, 0, 0, 0.15, 0}, {0, 0, 0, 0, 0.03}}};
    const CCrosstalkCorrector corrector = ShippedMatrix();
    struct Case
    {
        const char* name;
        std::vector<double> truth;
    };
    const Case cases[] = {
        {"FAM only", {10000, 0, 0, 0, 0}},
        {"VIC only", {0, 0, 8000, 0, 0}},
        {"FAM and VIC", {10000, 0, 8000, 0, 0}},
        {"every dye", {10000, 2000, 8000, 500, 3000}},
    };
    for (const Case& c : cases) {
        std::vector<double> values = Measure(corrector, c.truth, shipped);
        corrector.Correct(values);
        for (int j = 0; j < 5; ++j) {
            EXPECT_NEAR(values[j], c.truth[j], 1e-9) << c.name << " channel " << j;
        }
    }
}

TEST(CCrosstalkCorrectorTest, DiagonalIsIgnoredAndTurbidityChannelUntouched)
{
    CCrosstalkCorrector corrector(2);
    corrector.SetFraction(0, 0, 5.0); // a stored diagonal is never a gain
    corrector.SetFraction(0, 1, 0.5);
    ASSERT_TRUE(corrector.Prepare());
    CCurveArray curves(1, 3, 1);
    curves.Curve(0, 0)[0] = 100.0;
    curves.Curve(0, 1)[0] = 50.0;
    // The third channel lies outside the two-dye matrix and has to come through unchanged.
    curves.Curve(0, 2)[0] = 777.0;
    corrector.CorrectCurves(curves, 1);
    EXPECT_DOUBLE_EQ(curves.Curve(0, 0)[0], 100.0);
    EXPECT_DOUBLE_EQ(curves.Curve(0, 1)[0], 0.0);
    EXPECT_DOUBLE_EQ(curves.Curve(0, 2)[0], 777.0);
}

TEST(CCrosstalkCorrectorTest, SingularMatrixFallsBackToFirstOrder)
{
    CCrosstalkCorrector corrector(2);
    corrector.SetFraction(0, 1, 1.0);
    corrector.SetFraction(1, 0, 1.0);
    EXPECT_FALSE(corrector.Prepare());
    std::vector<double> values{10.0, 4.0};
    corrector.Correct(values);
    // Both results come from the measured pair: 10 - 4 = 6 and 4 - 10 = -6. Reusing the already
    // corrected 6 would give -2 for the second, and negative results are not clamped.
    EXPECT_DOUBLE_EQ(values[0], 6.0);
    EXPECT_DOUBLE_EQ(values[1], -6.0);
}
