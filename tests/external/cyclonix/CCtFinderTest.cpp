/*
 * Tests how a threshold crossing becomes a Ct and how a plate's automatic threshold is found.
 * FindCt and IsNegative are fed small value lists with hand-worked answers, plus a synthetic
 * logistic whose exact crossing is known. For the automatic threshold, PlateThreshold plays the
 * part of the processing: each well gives its raw baseline window first and its baseline-corrected
 * curve second, and the threshold is read once all wells are in.
 */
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
    for (double& v : values) {
        // The logarithm has no value at or below zero, so such points become NaN, which FindCt has
        // to accept as undefined cycles.
        v = v > 0.0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
    }
    return values;
}
} // namespace

TEST(CCtFinderTest, InterpolatesTheCrossingOfALogistic)
{
    const synthetic::Amplification a{.dBackground = 0.0};
    const std::vector<double> curve = synthetic::Curve(a, 45);
    const double exact = synthetic::ExactCrossing(a, 1000.0);
    EXPECT_NEAR(CCtFinder::FindCt(curve, 1000.0), exact, 0.1);
    // The same line in log units, log10(1000) = 3. Exponential growth is nearly straight on a log
    // scale, so linear interpolation between cycles lands closer there, hence the tighter
    // tolerance.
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
    // Cycles count from 1 and a Ct of 0 means none. In the spike case the curve goes from 500 at
    // cycle 6 to 1500 at cycle 7, so the crossing is 6 + 500/1000 = 6.5; the lone 1500 at cycle 2
    // is passed over because the curve falls back. After NaN there is nothing to interpolate from,
    // so the first defined cycle above the line, 3, is the Ct.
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
    for (const Case& c : cases) {
        EXPECT_NEAR(CCtFinder::FindCt(c.values, 1000.0), c.dCt, 1e-9) << c.name;
    }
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
    // A Ct equal to the cut-off still counts as positive; only one beyond it is negative.
    // Crossings at cycle 1 or at the last cycle are negative too, as are 0 and NaN.
    const Case cases[] = {{25.0, 40, 50.0, 0},        {25.0, 40, 20.0, 1}, {25.0, 40, 25.0, 0},
                          {1.0, 40, 50.0, 1},         {40.0, 40, 50.0, 1}, {0.0, 40, 50.0, 1},
                          {std::nan(""), 40, 50.0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CCtFinder::IsNegative(c.dCt, c.nCycles, c.dCutOff), c.nNegative)
            << "Ct " << c.dCt << " cut-off " << c.dCutOff;
    }
}

namespace {

// The automatic threshold of a plate of synthetic wells, each measured from its line over
// cycles 3..15 as the processing does; `relative` for normalized curves.
CAutoThreshold PlateThreshold(const std::vector<synthetic::Amplification>& wells, bool relative = false)
{
    CAutoThreshold threshold;
    for (const synthetic::Amplification& well : wells) {
        std::vector<double> values = synthetic::Curve(well, 40);
        // Must come before the loop below, which overwrites the raw values in place; the noise and
        // background are taken from the uncorrected window.
        threshold.AddBaseline(values, 3, 15, relative);
        const CBaselineFit line = CBaselineFit::FitWindow(values, 3, 15);
        for (int k = 1; k <= 40; ++k) {
            values[k - 1] = (values[k - 1] - line.At(k)) / (relative ? line.GetLevel() : 1.0);
        }
        threshold.AddCurve(values);
    }
    return threshold;
}

std::vector<synthetic::Amplification> Wells(int count, synthetic::Amplification well)
{
    std::vector<synthetic::Amplification> wells;
    for (int i = 0; i < count; ++i) {
        // Each well gets its own seed, so that the noise is not the same curve repeated across the
        // plate.
        well.nSeed = static_cast<unsigned>(wells.size() + 1);
        wells.push_back(well);
    }
    return wells;
}

std::vector<synthetic::Amplification> operator+(std::vector<synthetic::Amplification> a,
                                                const std::vector<synthetic::Amplification>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Both lists number their seeds from 1, so the joined plate is numbered afresh to keep the
        // seeds distinct.
        a[i].nSeed = static_cast<unsigned>(i + 1);
    }
    return a;
}

} // namespace

TEST(CAutoThresholdTest, NoiseLineRaisedToTheExponentialPhase)
{
    const synthetic::Amplification flat{.dDrift = 4.0, .dAmplitude = 0.0, .dNoise = 20.0};
    const synthetic::Amplification quiet{.dDrift = 4.0, .dNoise = 2.0};
    const synthetic::Amplification quietFlat{.dDrift = 4.0, .dAmplitude = 0.0, .dNoise = 2.0};
    struct Case
    {
        const char* name;
        std::vector<synthetic::Amplification> wells;
        double dExpected;
        double dTolerance;
    };
    // The line is the larger of ten times the noise and a tenth of the median plateau: noise 20
    // gives 200, noise 2 gives way to 1000, and noise 200 gives 2000. A weak well of amplitude
    // 1200 would meet 1000 close to its plateau, so the line drops to half its height, 600.
    const Case cases[] = {
        {"noise only: ten times the baseline noise", Wells(24, flat), 200.0, 25.0},
        {"quiet plate: a tenth of the median plateau", Wells(12, quiet) + Wells(12, quietFlat), 1000.0, 10.0},
        {"noisy plate: the noise line stays above", Wells(12, {.dNoise = 200.0}), 2000.0, 300.0},
        {"a weak well keeps the line in its exponential phase",
         Wells(11, quiet) + Wells(1, {.dAmplitude = 1200.0, .dNoise = 2.0}), 600.0, 10.0},
        {"a well creeping up in the last cycles does not pull the line down",
         Wells(11, quiet) + Wells(1, {.dMidpoint = 45.0, .dNoise = 2.0}), 1000.0, 10.0},
        {"a single well", Wells(1, quiet), 1000.0, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PlateThreshold(c.wells).GetThreshold(), c.dExpected, c.dTolerance) << c.name;
    }
    EXPECT_NEAR(PlateThreshold(Wells(24, flat), true).GetThreshold(), 10.0 * 20.0 / 5000.0, 0.005)
        << "normalized: relative to each well's background";
}

TEST(CAutoThresholdTest, DegenerateBaselines)
{
    EXPECT_TRUE(std::isnan(CAutoThreshold().GetThreshold()));
    const double noiseless = PlateThreshold(Wells(3, {.dAmplitude = 0.0})).GetThreshold();
    // Without noise the line is tiny but still above zero, so a flat curve lying exactly on its
    // baseline does not reach it.
    EXPECT_GT(noiseless, 0.0);
    EXPECT_LT(noiseless, 1e-6);
    EXPECT_TRUE(
        std::isnan(PlateThreshold(Wells(3, {.dBackground = 0.0, .dAmplitude = 0.0}), true).GetThreshold()))
        << "no background to be relative to";
    CAutoThreshold shortWindow;
    // A line through two points fits them exactly, so there are no residuals to measure noise
    // from.
    shortWindow.AddBaseline(std::vector<double>{1.0, 2.0, 4.0}, 2, 3, false);
    EXPECT_FALSE(shortWindow.HasNoise()) << "two cycles show no noise around their line";
}
