#include "external/cyclonix/CCtFinder.h"
#include "external/cyclonix/CAutoThreshold.h"
#include "external/cyclonix/CBaselineFit.h"

#include "SyntheticCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
std::vector<double> Log10(std::vector<double> values)
{
    for (double& v : values)
        v = v > 0.0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
    return values;
}
} // namespace

TEST(CCtFinderTest, InterpolatesTheCrossingOfALogistic)
{
    const synthetic::Amplification a{.dBackground = 0.0};
    const std::vector<double> curve = synthetic::Curve(a, 45);
    const double exact = synthetic::ExactCrossing(a, 1000.0);
    EXPECT_NEAR(CCtFinder::FindCt(curve, 1000.0), exact, 0.1);
    EXPECT_NEAR(CCtFinder::FindCt(Log10(curve), 3.0), exact, 0.02);
}

TEST(CCtFinderTest, CrossingsThatAreNotAmplification)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double dCt;
    };
    const Case cases[] = {
        {"noise above for one cycle", {0, 0, 0, 0, 1500, 0, 0, 0, 0, 0}, 0.0},
        {"noise above for two cycles", {0, 0, 1500, 1500, 0, 0, 0, 0}, 0.0},
        {"spike then real rise", {0, 1500, 0, 0, 0, 500, 1500, 2500, 3000, 3500}, 6.5},
        {"starts above, never crosses", {2000, 2100, 2200, 2300}, 0.0},
        {"never reaches", {0, 100, 200, 300}, 0.0},
        {"undefined before the rise", {nan, nan, 1200, 1400, 1600, 1800}, 3.0},
        {"crossing at the last collected cycle", {0, 0, 0, 2000}, 3.5},
        {"empty", {}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CCtFinder::FindCt(c.values, 1000.0), c.dCt, 1e-9) << c.name;
}

TEST(CCtFinderTest, NegativeFlagFromCrossingAndCutOff)
{
    struct Case
    {
        double dCt;
        int nCycles;
        double dCutOff;
        int nNegative;
    };
    const Case cases[] = {{25.0, 40, 50.0, 0},        {25.0, 40, 20.0, 1}, {25.0, 40, 25.0, 0},
                          {1.0, 40, 50.0, 1},         {40.0, 40, 50.0, 1}, {0.0, 40, 50.0, 1},
                          {std::nan(""), 40, 50.0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CCtFinder::IsNegative(c.dCt, c.nCycles, c.dCutOff), c.nNegative)
            << "Ct " << c.dCt << " cut-off " << c.dCutOff;
}

TEST(CAutoThresholdTest, TenTimesThePooledBaselineScatter)
{
    CAutoThreshold threshold;
    EXPECT_TRUE(std::isnan(threshold.GetThreshold()));
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::vector<double> residuals = synthetic::Curve(
            {.dBackground = 300.0, .dDrift = 4.0, .dAmplitude = 0.0, .dNoise = 20.0, .nSeed = seed}, 40);
        const CBaselineFit line = CBaselineFit::FitWindow(residuals, 3, 15);
        for (int k = 1; k <= 40; ++k)
            residuals[k - 1] -= line.At(k);
        threshold.AddCurve(residuals, 3, 15);
    }
    EXPECT_NEAR(threshold.GetThreshold(), 200.0, 20.0);
    CAutoThreshold silent;
    silent.AddCurve(std::vector<double>(40, 0.0), 3, 15);
    EXPECT_GT(silent.GetThreshold(), 0.0);
}
