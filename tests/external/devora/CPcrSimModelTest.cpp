/*
 * Checks a simulated PCR instrument whose time is a number passed in by the caller, so hours of
 * cycling run at once. The tests follow one pattern: set block targets, advance the model to an
 * absolute time, scan, then read a well and channel. They cover heating and cooling,
 * amplification, melting, spill-over between channels, and repeatability for a given seed.
 * Expected values come from simple arithmetic on rates and dilutions, with tolerances where noise
 * plays a part.
 */
#include "external/devora/CPcrSimModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kFamChannel = 0;

// Runs one denature/anneal pass of `seconds` each and scans at the anneal step.
void RunCycle(CPcrSimModel& model, double& now)
{
    // Targets must be set before AdvanceTo, which moves the block towards them over the elapsed
    // time. At full speed, 25 to 95 °C takes 14 s and 95 to 60 °C takes 8.75 s, so both holds are
    // long enough to arrive.
    model.SetBlockTargets(95.0f, 95.0f, 95.0f, 0.0f);
    now += 15.0;
    model.AdvanceTo(now);
    model.SetBlockTargets(60.0f, 60.0f, 60.0f, 0.0f);
    // The time is absolute and carried on by reference, so successive cycles continue on one time
    // line.
    now += 30.0;
    model.AdvanceTo(now);
    model.Scan();
}

// Turns the scans, each a list of wells, into one well's readings over the cycles. The well must
// have been recorded in every scan.
std::vector<double> Curve(const std::vector<std::vector<uint32_t>>& reads, int well)
{
    std::vector<double> curve;
    for (const auto& scan : reads) {
        curve.push_back(scan[well]);
    }
    return curve;
}

// Threshold crossing by linear interpolation, baseline = mean of cycles 3 to 12.
std::optional<double> CrossingCycle(const std::vector<double>& curve, double threshold)
{
    double baseline = 0.0;
    // Indices 2 to 11 are cycles 3 to 12. Dividing each of the ten values by 10 yields their mean;
    // the curve needs at least 12 points.
    for (int i = 2; i < 12; ++i) {
        baseline += curve[i] / 10.0;
    }
    for (size_t i = 1; i < curve.size(); ++i) {
        const double a = curve[i - 1] - baseline;
        const double b = curve[i] - baseline;
        // Takes the first upward crossing. Here b is greater than a, so the division below cannot
        // be by zero. With a threshold of 1000, a = 800 at cycle 20 and b = 1200 at cycle 21 give
        // 20 + 200 / 400 = 20.5.
        if (a < threshold && b >= threshold) {
            return static_cast<double>(i) + (threshold - a) / (b - a); // 1-based cycle of i-1 is i
        }
    }
    // A curve that stays below the threshold has no crossing, which is the expected result for a
    // well without template.
    return std::nullopt;
}

} // namespace

// One ramp. The expected time is the temperature difference divided by the rate really reached: 70
// °C at 2 °C/s is 35 s, 70 °C in 14 s means 5 °C/s, and 35 °C in 8.75 s means 4 °C/s although 10
// was asked for.
struct RampCase
{
    float start;
    float target;
    float rate;
    double expectedSeconds;
};

TEST(CPcrSimModelTest, BlockReachesTargetAtBoundedRateAndHolds)
{
    const RampCase cases[] = {
        {25.0f, 95.0f, 2.0f, 35.0},  // commanded rate
        {25.0f, 95.0f, 0.0f, 14.0},  // 0 = full heating speed
        {95.0f, 60.0f, 10.0f, 8.75}, // cooling bounded by its maximum
        {95.0f, 60.0f, 1.0f, 35.0},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " at " << c.rate);
        CPcrSimModel model;
        model.SetBlockTargets(c.start, c.start, c.start, 0.0f);
        // Long enough for the block to settle at the start temperature, so each ramp begins at
        // exactly 100 s.
        model.AdvanceTo(100.0);
        ASSERT_DOUBLE_EQ(model.GetBlockTemperature(), c.start);

        model.SetBlockTargets(c.target, c.target, c.target, c.rate);
        model.AdvanceTo(100.0 + c.expectedSeconds / 2.0);
        // The ramp is linear, so half the time gives the midpoint.
        EXPECT_NEAR(model.GetBlockTemperature(), (c.start + c.target) / 2.0, 1e-6);
        EXPECT_FALSE(model.IsBlockReached(0.5));
        // With 2% of the time left, the block is still 0.7 °C (of 35) or 1.4 °C (of 70) away,
        // outside the 0.1 tolerance.
        model.AdvanceTo(100.0 + c.expectedSeconds * 0.98);
        EXPECT_FALSE(model.IsBlockReached(0.1));
        model.AdvanceTo(100.0 + c.expectedSeconds);
        EXPECT_NEAR(model.GetBlockTemperature(), c.target, 1e-6);
        EXPECT_TRUE(model.IsBlockReached(0.1));
        // Far beyond the ramp, the block must hold its target without drifting or overshooting.
        model.AdvanceTo(1000.0);
        EXPECT_NEAR(model.GetBlockTemperature(), c.target, 1e-6);
    }
}

TEST(CPcrSimModelTest, SwitchedOffBlockAndLidDriftToAmbient)
{
    CPcrSimModel model;
    model.SetBlockTargets(95.0f, 95.0f, 95.0f, 0.0f);
    model.SetLidTarget(105.0f);
    // One second short of the 80 s the lid needs, so it must still be below its target.
    model.AdvanceTo(79.0);
    EXPECT_LT(model.GetLidTemperature(), 105.0);
    model.AdvanceTo(80.0);
    EXPECT_NEAR(model.GetLidTemperature(), 105.0, 1e-6); // 80 °C at 1 °C/s
    EXPECT_DOUBLE_EQ(model.GetBlockTemperature(), 95.0);

    model.SetBlockTargets(CPcrSimModel::kOffTemperature, CPcrSimModel::kOffTemperature,
                          CPcrSimModel::kOffTemperature, 0.0f);
    model.SetLidTarget(CPcrSimModel::kOffTemperature);
    EXPECT_FALSE(model.IsBlockOn());
    EXPECT_FALSE(model.IsLidOn());
    // A block that is off has no target to reach, so even a tolerance of 100 °C gives false.
    EXPECT_FALSE(model.IsBlockReached(100.0));
    double lastBlock = model.GetBlockTemperature();
    double lastLid = model.GetLidTemperature();
    // Both temperatures must fall at every step, and the block must not drop below ambient on the
    // way.
    for (double t = 100.0; t <= 1500.0; t += 100.0) {
        model.AdvanceTo(t);
        EXPECT_LT(model.GetBlockTemperature(), lastBlock);
        EXPECT_LT(model.GetLidTemperature(), lastLid);
        EXPECT_GT(model.GetBlockTemperature(), CPcrSimModel::kAmbient);
        lastBlock = model.GetBlockTemperature();
        lastLid = model.GetLidTemperature();
    }
    model.AdvanceTo(5000.0);
    lastBlock = model.GetBlockTemperature();
    lastLid = model.GetLidTemperature();
    EXPECT_NEAR(lastBlock, CPcrSimModel::kAmbient, 0.1);
    EXPECT_NEAR(lastLid, CPcrSimModel::kAmbient, 1.0);
}

TEST(CPcrSimModelTest, GradientZonesHoldTheirOwnTargets)
{
    CPcrSimModel model;
    model.SetBlockTargets(55.0f, 60.0f, 65.0f, 0.0f);
    model.AdvanceTo(60.0);
    EXPECT_DOUBLE_EQ(model.GetZoneTemperature(0), 55.0);
    EXPECT_DOUBLE_EQ(model.GetZoneTemperature(1), 60.0);
    EXPECT_DOUBLE_EQ(model.GetZoneTemperature(2), 65.0);
    // The zones average 60, which is also the middle zone's value, so this check does not tell the
    // two apart.
    EXPECT_DOUBLE_EQ(model.GetBlockTemperature(), 60.0);
}

// Ten-fold dilutions over 40 cycles: threshold crossings ~3.3-3.5 cycles apart
// (1 / log10(1 + efficiency)), an untemplated well never crosses, curves plateau.
TEST(CPcrSimModelTest, DilutionSeriesShiftsCrossingsByAboutThreeCyclesPerDecade)
{
    CPcrSimModel model(42);
    const double copies[] = {1e6, 1e5, 1e4, 1e3, 1e2};
    for (int i = 0; i < 5; ++i) {
        model.SetWellCopies(i, kFamChannel, copies[i]);
    }
    // No copies are set for this well, so it shows background only.
    const int negativeWell = 5;

    std::vector<std::vector<uint32_t>> reads;
    double now = 0.0;
    for (int cycle = 0; cycle < 40; ++cycle) {
        RunCycle(model, now);
        std::vector<uint32_t> scan;
        for (int well = 0; well < 6; ++well) {
            scan.push_back(model.GetReading(well, kFamChannel));
        }
        reads.push_back(scan);
    }
    EXPECT_EQ(model.GetCycleCount(), 40);

    const double threshold = 1000.0;
    std::vector<double> cts;
    for (int i = 0; i < 5; ++i) {
        const std::optional<double> ct = CrossingCycle(Curve(reads, i), threshold);
        ASSERT_TRUE(ct.has_value()) << "well " << i;
        cts.push_back(*ct);
    }
    for (int i = 1; i < 5; ++i) {
        // Each well holds a tenth of the copies of the one before. With perfect doubling the shift
        // is 1 / log10(2) = 3.32 cycles; an efficiency of 0.9 gives 3.59. Both lie within the
        // limits below.
        const double shift = cts[i] - cts[i - 1];
        EXPECT_GT(shift, 3.2) << "between wells " << i - 1 << " and " << i;
        EXPECT_LT(shift, 3.7) << "between wells " << i - 1 << " and " << i;
    }
    // The earliest crossing must come after cycle 12, or the rise would already be part of the
    // baseline. The latest must fit within the 40 cycles run.
    EXPECT_GT(cts[0], 12.0);
    EXPECT_LT(cts[4], 38.0);

    EXPECT_FALSE(CrossingCycle(Curve(reads, negativeWell), threshold).has_value());

    const std::vector<double> top = Curve(reads, 0);
    // The rise over the last three cycles together must be smaller than the largest rise in a
    // single cycle.
    const double lateRise = top[39] - top[36];
    double steepest = 0.0;
    for (size_t i = 1; i < top.size(); ++i) {
        steepest = std::max(steepest, top[i] - top[i - 1]);
    }
    EXPECT_LT(lateRise, steepest) << "the strongest curve should have levelled off";
}

// After amplification a slow melt gives a -dF/dT peak at the target's Tm; the
// turbidity channel follows the product and does not melt.
TEST(CPcrSimModelTest, MeltScansPeakAtTheTargetMeltingTemperature)
{
    CPcrSimModel model(7);
    model.SetWellCopies(0, kFamChannel, 1e5);
    model.SetMeltTemperature(kFamChannel, 83.4);
    double now = 0.0;
    for (int cycle = 0; cycle < 40; ++cycle) {
        RunCycle(model, now);
    }
    // Taken before the melt, to compare with the value after it.
    const uint32_t turbidityBefore = model.GetReading(0, CPcrSimModel::kTurbidityChannel);

    std::vector<double> temps;
    std::vector<double> fam;
    // Steps of 0.5 are exact in binary, so the loop includes 95.0 and makes 61 scans.
    for (double t = 65.0; t <= 95.0; t += 0.5) {
        model.SetBlockTargets(static_cast<float>(t), static_cast<float>(t), static_cast<float>(t), 0.0f);
        // Ten seconds are ample for half a degree, so each scan is taken with the block at its new
        // target.
        now += 10.0;
        model.AdvanceTo(now);
        model.Scan();
        temps.push_back(model.GetBlockTemperature());
        fam.push_back(model.GetReading(0, kFamChannel));
    }
    size_t peak = 1;
    double best = -1e300;
    for (size_t i = 1; i < fam.size(); ++i) {
        // Fluorescence falls as the product melts, so the minus sign turns the steepest fall into
        // the highest peak. The temperature rises at every step, so the divisor is not zero.
        const double derivative = -(fam[i] - fam[i - 1]) / (temps[i] - temps[i - 1]);
        if (derivative > best) {
            best = derivative;
            peak = i;
        }
    }
    // A slope belongs to the middle of its interval: a peak between 83.0 and 83.5 counts as 83.25.
    // The tolerance is one step.
    EXPECT_NEAR((temps[peak] + temps[peak - 1]) / 2.0, 83.4, 0.5);
    EXPECT_GT(fam.front() - fam.back(), 10000.0);
    EXPECT_NEAR(model.GetReading(0, CPcrSimModel::kTurbidityChannel), turbidityBefore, turbidityBefore * 0.1);
}

// A dye's light reaches the other channels as the default crosstalk matrix says (FAM into VIC
// 0.14, Cy5 into Cy5.5 0.15, VIC into ROX 0.03) and nowhere else; the turbidity channel
// follows the product.
TEST(CPcrSimModelTest, SpillOverIsWhatTheDefaultMatrixRemoves)
{
    // A dye and the share of its light expected in each channel, relative to its own channel at
    // 1.0. The turbidity entry is not compared, since that channel is checked separately.
    struct Case
    {
        int nDye;
        std::array<double, CPcrSimModel::kChannelCount> spill;
    };
    const Case cases[] = {{0, {1.0, 0.0, 0.14, 0.0, 0.0, 0.0}},
                          {1, {0.0, 1.0, 0.0, 0.15, 0.0, 0.0}},
                          {2, {0.0, 0.0, 1.0, 0.0, 0.03, 0.0}},
                          {3, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}},
                          {4, {0.0, 0.0, 0.0, 0.0, 1.0, 0.0}}};
    for (const Case& c : cases) {
        CPcrSimModel model(3);
        model.SetWellCopies(0, c.nDye, 1e6);
        // An untemplated model with the same seed and the same cycles supplies the background to
        // subtract.
        CPcrSimModel blank(3);
        double now = 0.0;
        double blankNow = 0.0;
        for (int cycle = 0; cycle < 35; ++cycle) {
            RunCycle(model, now);
            RunCycle(blank, blankNow);
        }
        const auto gain = [&](int channel) {
            // The cast makes this a floating-point subtraction, so a reading slightly below the
            // blank gives a small negative gain instead of wrapping round.
            return static_cast<double>(model.GetReading(0, channel)) - blank.GetReading(0, channel);
        };
        const double own = gain(c.nDye);
        EXPECT_GT(own, 10000.0) << "dye " << c.nDye;
        for (int channel = 0; channel < CPcrSimModel::kTurbidityChannel; ++channel) {
            // Dividing by the dye's own gain removes the absolute brightness, leaving a ratio that
            // can be compared with the matrix.
            EXPECT_NEAR(gain(channel) / own, c.spill[channel], 0.002)
                << "dye " << c.nDye << " channel " << channel;
        }
        EXPECT_GT(gain(CPcrSimModel::kTurbidityChannel), 1000.0) << "dye " << c.nDye;
    }
}

TEST(CPcrSimModelTest, ReadingsDependOnlyOnTheSeed)
{
    auto run = [](uint64_t seed) {
        CPcrSimModel model(seed);
        model.SetWellCopies(10, kFamChannel, 1e4);
        double now = 0.0;
        std::vector<uint32_t> values;
        for (int cycle = 0; cycle < 5; ++cycle) {
            RunCycle(model, now);
            // Every well is recorded, including those without template, so the comparison covers
            // background as well as amplification.
            for (int well = 0; well < CPcrSimModel::kWellCount; ++well) {
                values.push_back(model.GetReading(well, kFamChannel));
            }
        }
        return values;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST(CPcrSimModelTest, ResetAmplificationRestartsFromStartingCopies)
{
    CPcrSimModel model;
    model.SetWellCopies(0, kFamChannel, 1e3);
    double now = 0.0;
    for (int cycle = 0; cycle < 10; ++cycle) {
        RunCycle(model, now);
    }
    // Ten perfect doublings would multiply the copies by 1024; a hundredfold rise leaves room for
    // lower efficiency while proving growth before the reset.
    EXPECT_GT(model.GetProductFraction(0, kFamChannel), 1e3 / CPcrSimModel::kPlateauCopies * 100.0);
    model.ResetAmplification();
    EXPECT_EQ(model.GetCycleCount(), 0);
    // The reset keeps the copies set for the well; only the amplification and the cycle count go
    // back.
    EXPECT_DOUBLE_EQ(model.GetProductFraction(0, kFamChannel), 1e3 / CPcrSimModel::kPlateauCopies);
}
