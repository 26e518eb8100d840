#include "external/cyclonix/CBaselineFit.h"
#include "external/cyclonix/CurveFilters.h"

#include "SyntheticCurves.h"

#include <gtest/gtest.h>

TEST(CBaselineFitTest, FitsTheDriftOfTheWindow)
{
    const std::vector<double> curve = synthetic::Curve({.dDrift = 12.0, .dMidpoint = 30.0}, 45);
    const CBaselineFit fit = CBaselineFit::FitWindow(curve, 3, 15);
    ASSERT_TRUE(fit.IsValid());
    EXPECT_NEAR(fit.GetSlope(), 12.0, 0.05);
    EXPECT_NEAR(fit.At(9), 5000.0 + 12.0 * 9, 1.0);
}

TEST(CBaselineFitTest, TypedWindowsAreClampedAndSwapped)
{
    const std::vector<double> curve = synthetic::Curve({.dDrift = 1.0, .dAmplitude = 0.0}, 20);
    struct Case
    {
        int nStart, nEnd, nFitStart, nFitEnd;
    };
    for (const Case& c : {Case{15, 3, 3, 15}, Case{-4, 200, 1, 20}, Case{0, 0, 1, 1}, Case{50, 60, 20, 20}}) {
        const CBaselineFit fit = CBaselineFit::FitWindow(curve, c.nStart, c.nEnd);
        EXPECT_TRUE(fit.IsValid());
        EXPECT_EQ(fit.GetStart(), c.nFitStart);
        EXPECT_EQ(fit.GetEnd(), c.nFitEnd);
        EXPECT_NEAR(fit.At(c.nFitStart), curve[c.nFitStart - 1], 1e-6) << c.nStart << ".." << c.nEnd;
    }
}

// The automatic window must end before the curve rises, whatever the Ct.
TEST(CBaselineFitTest, AutomaticWindowEndsBeforeTheRise)
{
    for (double midpoint : {22.0, 25.0, 35.0}) {
        const synthetic::Amplification a{.dDrift = 4.0, .dMidpoint = midpoint, .dNoise = 5.0};
        const std::vector<double> curve = synthetic::Curve(a, 45);
        const CBaselineFit fit = CBaselineFit::FitAuto(curve, 3);
        const int rise = static_cast<int>(synthetic::ExactCrossing(a, 20.0));
        EXPECT_LT(fit.GetEnd(), rise) << "midpoint " << midpoint;
        EXPECT_GE(fit.GetEnd(), 5);
        EXPECT_NEAR(fit.GetSlope(), 4.0, 1.5) << "midpoint " << midpoint;
    }
}

// A flat curve has no rise: its window is the whole curve. A window ended early by a run
// of noise would carry a wrong slope over the later cycles and give the well a false Ct.
TEST(CBaselineFitTest, FlatCurvesKeepTheWholeWindow)
{
    for (unsigned seed = 1; seed <= 96; ++seed) {
        const std::vector<double> readings =
            synthetic::Curve({.dDrift = 3.0, .dAmplitude = 0.0, .dNoise = 8.0, .nSeed = seed}, 40);
        std::vector<double> flat = readings;
        MedianFilter(flat, 5, 1); // as the processing hands it over, with the readings
        const CBaselineFit fit = CBaselineFit::FitAuto(flat, 3, readings);
        EXPECT_EQ(fit.GetEnd(), 40) << "seed " << seed;
        EXPECT_FALSE(fit.HasGrowth()) << "seed " << seed;
    }
}

// Growth is a rise that leaves the noise band and stays out, however it goes on: steeply,
// slowly without a plateau, or sinking again after its top. Noise, drift and a sagging
// background are no growth, with the automatic window or a typed one.
TEST(CBaselineFitTest, GrowthVerdict)
{
    const auto sagging = [] {
        std::vector<double> curve = synthetic::Curve({.dAmplitude = 0.0, .dNoise = 3.0}, 45);
        for (int k = 1; k <= 45; ++k) {
            curve[k - 1] -= 0.4 * (k - 1) * (k - 1);
        }
        return curve;
    };
    const auto decaying = [] { // rises to 127 by cycle 15, then sinks back to 12 by cycle 41
        std::vector<double> curve =
            synthetic::Curve({.dBackground = 0.0, .dAmplitude = 0.0, .dNoise = 3.0}, 41);
        for (int k = 10; k <= 41; ++k) {
            curve[k - 1] += k <= 15 ? 127.0 / (1.0 + std::exp(-(k - 12.0) / 0.9)) : 127.0 - 4.4 * (k - 15);
        }
        return curve;
    };
    synthetic::SlowAssay slow{.dEfficiency = 0.5, .dCapacity = 8000.0};
    struct Case
    {
        const char* name;
        std::vector<double> curve;
        int nTypedEnd; // a typed window that ends before the rise
        bool bGrowth;
    };
    const Case cases[] = {
        {"steep rise", synthetic::Curve({.dDrift = 4.0, .dNoise = 5.0}, 40), 15, true},
        {"late rise", synthetic::Curve({.dAmplitude = 150.0, .dMidpoint = 38.0, .dNoise = 3.0}, 40), 15,
         true},
        {"slow rise without a plateau", synthetic::SlowCurve(slow, 45), 12, true},
        {"rise that sinks again", decaying(), 8, true},
        {"noise", synthetic::Curve({.dAmplitude = 0.0, .dNoise = 5.0}, 40), 15, false},
        {"drift", synthetic::Curve({.dDrift = 12.0, .dAmplitude = 0.0, .dNoise = 5.0}, 40), 15, false},
        {"sagging background", sagging(), 15, false},
    };
    for (const Case& c : cases) {
        std::vector<double> filtered = c.curve;
        MedianFilter(filtered, 5, 1);
        EXPECT_EQ(CBaselineFit::FitAuto(filtered, 3, c.curve).HasGrowth(), c.bGrowth) << c.name;
        EXPECT_EQ(CBaselineFit::FitTypedWindow(filtered, 3, c.nTypedEnd, c.curve).HasGrowth(), c.bGrowth)
            << c.name;
        EXPECT_EQ(CBaselineFit::FitAuto(filtered, 3, c.curve).RefitTo(c.curve).HasGrowth(), c.bGrowth)
            << c.name << ": a refit keeps the verdict";
    }
    EXPECT_FALSE(CBaselineFit::FitWindow(synthetic::Curve({}, 40), 3, 15).HasGrowth())
        << "a plain fit gives no verdict";
}

TEST(CBaselineFitTest, ShortAndEmptyCurves)
{
    EXPECT_FALSE(CBaselineFit::FitWindow({}, 3, 15).IsValid());
    EXPECT_FALSE(CBaselineFit::FitAuto({}, 3).IsValid());
    const std::vector<double> one{42.0};
    const CBaselineFit fit = CBaselineFit::FitAuto(one, 3);
    EXPECT_TRUE(fit.IsValid());
    EXPECT_DOUBLE_EQ(fit.GetSlope(), 0.0);
    EXPECT_DOUBLE_EQ(fit.At(1), 42.0);
}

// Bleaching bends the background down; only the rise of amplification ends the window.
TEST(CBaselineFitTest, SaggingBackgroundStaysInTheWindow)
{
    const synthetic::Amplification a{.dMidpoint = 32.0, .dNoise = 3.0};
    std::vector<double> curve = synthetic::Curve(a, 45);
    for (int k = 1; k <= 45; ++k) {
        curve[k - 1] -= 0.4 * (k - 1) * (k - 1);
    }
    const CBaselineFit fit = CBaselineFit::FitAuto(curve, 3);
    EXPECT_GE(fit.GetEnd(), 18);
    EXPECT_LE(fit.GetEnd(), static_cast<int>(synthetic::ExactCrossing(a, 20.0)));
}
