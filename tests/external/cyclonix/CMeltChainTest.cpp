/*
 * Measures how well CMeltChain turns raw fluorescence over temperature into a melting temperature,
 * using synthetic melts whose answer is known beforehand. Plate and RunPlate fill two arrays of
 * equal shape, one with raw readings and one with temperatures; a test hands both to Process and
 * then asks for curves, noise or a Tm. Filters such as the median are added before Process, and
 * results are read only after it. A NaN from FindTm means that no melting temperature was found.
 * The random generators have fixed seeds, so a failing case fails again with the same data.
 */
#include "external/cyclonix/CMeltChain.h"

#include "SyntheticCurves.h"
#include "external/cyclonix/AnalysisParaRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

struct MeltPlate
{
    // Both arrays have the same wells, single channel and point count, so index i means the same
    // moment in each.
    CCurveArray raw;
    CCurveArray temperatures;
};

// One channel per well; the block's temperatures jitter by up to `jitter` degrees.
MeltPlate Plate(const std::vector<synthetic::Melt>& wells, double first, double step, int points,
                double jitter)
{
    MeltPlate plate{CCurveArray(static_cast<int>(wells.size()), 1, points),
                    CCurveArray(static_cast<int>(wells.size()), 1, points)};
    // One seeded generator serves the wells in turn, so a well appended at the end leaves the
    // jitter of the earlier ones unchanged.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wobble(-jitter, jitter);
    const std::vector<double> ideal = synthetic::Temperatures(first, step, points);
    for (std::size_t w = 0; w < wells.size(); ++w) {
        // The fluorescence is computed at the ideal temperatures and only the stored temperatures
        // wobble, so jitter acts as an error between the two arrays and not as a shift of the melt
        // itself.
        const std::vector<double> curve = synthetic::MeltCurve(wells[w], ideal);
        auto raw = plate.raw.Curve(static_cast<int>(w), 0);
        auto temps = plate.temperatures.Curve(static_cast<int>(w), 0);
        for (int i = 0; i < points; ++i) {
            raw[i] = curve[i];
            temps[i] = ideal[i] + wobble(random);
        }
    }
    return plate;
}

// A run's melt built from its parts: the dye's broad hump, the products, the quench and the
// noise (seeded), in any units, as whole counts or not, at even or uneven steps.
struct RunMelt
{
    // The contributions of the listed products are added up; an empty list leaves a melt without
    // product.
    std::vector<synthetic::Melt> products = {};
    double dHumpAt = 0.0; // 0: no hump of the dye
    double dScale = 1.0;
    bool bWholeCounts = false;
    double dStep = 1.0;
    bool bUnevenSteps = false; // a quarter of the step below 65 degrees
    double dNoise = 0.1;
    unsigned nSeed = 1;
};

MeltPlate RunPlate(const RunMelt& run)
{
    // The noise must stay above zero, because std::normal_distribution requires a positive
    // deviation.
    std::mt19937 random(run.nSeed);
    std::normal_distribution<double> noise(0.0, run.dNoise);
    // The steps are summed up, so the small margin in the loop keeps the 95 degree point in spite
    // of rounding errors. A step of 1 gives 61 points; with uneven steps it gives 120 points from
    // 35 to 64.75 and 31 from 65 to 95, 151 in all.
    std::vector<double> temps;
    // Uneven: a quarter of the step up to 65 degrees, then the step.
    for (double t = 35.0; t <= 95.0 + 1e-9; t += run.bUnevenSteps && t < 65.0 ? run.dStep / 4.0 : run.dStep) {
        temps.push_back(t);
    }
    const int points = static_cast<int>(temps.size());
    MeltPlate plate{CCurveArray(1, 1, points), CCurveArray(1, 1, points)};
    for (int i = 0; i < points; ++i) {
        const double t = temps[i];
        // The baseline falls by 8 counts per degree, from 2500 at 35 degrees to 2020 at 95, so the
        // negative slope is above zero even where nothing melts.
        double value = 2500.0 - 8.0 * (t - 35.0) + noise(random);
        // The dye's hump: a broad drop of some 150 counts over ten degrees.
        if (run.dHumpAt > 0.0) {
            value += 150.0 / (1.0 + std::exp((t - run.dHumpAt) / 2.5));
        }
        for (const synthetic::Melt& product : run.products) {
            value += product.dProduct / (1.0 + std::exp((t - product.dTm) / product.dWidth));
        }
        // Scaling comes after the noise and before the rounding: noise and signal keep their ratio
        // in any units, while the loss from whole counts depends on the scale.
        value *= run.dScale;
        plate.raw.Curve(0, 0)[i] = run.bWholeCounts ? std::round(value) : value;
        plate.temperatures.Curve(0, 0)[i] = t;
    }
    return plate;
}

// Searches channel 0 between 60 and 90 degrees with a threshold of 10, and passes on NaN when
// there is no Tm.
double Tm(const CMeltChain& chain, int well)
{
    return chain.FindTm(well, 0, 60.0, 90.0, 10.0);
}

} // namespace

TEST(CMeltChainTest, FindsTheMeltingTemperature)
{
    struct Case
    {
        const char* name;
        synthetic::Melt melt;
        double dStep;
        double dJitter;
    };
    const Case cases[] = {
        {"clean, fine steps", {.dTm = 82.0}, 0.2, 0.0},
        {"noisy, fine steps", {.dTm = 82.0, .dNoise = 20.0}, 0.2, 0.0},
        {"very noisy", {.dTm = 78.3, .dNoise = 60.0}, 0.2, 0.0},
        {"jittering block", {.dTm = 85.55, .dNoise = 10.0}, 0.2, 0.15},
        {"coarse steps", {.dTm = 80.4, .dWidth = 1.2}, 0.5, 0.0},
        {"steep quench", {.dTm = 74.0, .dQuench = 60.0}, 0.3, 0.0},
    };
    for (const Case& c : cases) {
        // Covers about 35 degrees from 60 upwards: 176 points at steps of 0.2 and 71 at 0.5. Where
        // the step does not divide evenly the count is rounded, so 35 / 0.3 = 116.67 becomes 117
        // steps and the ramp ends at 95.1.
        const int points = static_cast<int>(std::lround(35.0 / c.dStep)) + 1;
        const MeltPlate plate = Plate({c.melt}, 60.0, c.dStep, points, c.dJitter);
        CMeltChain chain;
        chain.AddMedian(5, 1);
        ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, points));
        // The 0.1 degrees allowed are half of the finest step and a fifth of the coarsest. At
        // steps of 0.5 the true 80.4 lies between the samples at 80.0 and 80.5.
        EXPECT_NEAR(Tm(chain, 0), c.melt.dTm, 0.1) << c.name;
    }
}

TEST(CMeltChainTest, PeakIsInFluorescencePerDegree)
{
    const MeltPlate plate =
        Plate({{.dTm = 82.0, .dWidth = 1.5, .dProduct = 7000.0, .dQuench = 0.0}}, 60.0, 0.2, 176, 0.0);
    CMeltChain chain;
    ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, 176));
    // The expected top is 7000 / 6, about 1167 per degree, and the 60 allowed is some 5 percent of
    // it. No median is added here, so the check concerns the slope alone.
    const auto peak = chain.GetCurves(14).Curve(0, 0);
    const double top = *std::max_element(peak.begin(), peak.end());
    // Logistic of scale w drops by product / (4 w) per degree at its centre; the fitted
    // slopes round the top off a little.
    EXPECT_NEAR(top, 7000.0 / (4.0 * 1.5), 60.0);
    EXPECT_LT(chain.GetPeakNoise(0, 0), 0.01 * top) << "the bends of a noiseless peak are no noise";
}

TEST(CMeltChainTest, NoPeakNoTm)
{
    // Well 0 has quench and noise but no product; well 1 has a product melting at 88 degrees for
    // the window checks.
    const MeltPlate plate =
        Plate({{.dProduct = 0.0, .dQuench = 20.0, .dNoise = 15.0}, {.dTm = 88.0}}, 60.0, 0.2, 176, 0.0);
    CMeltChain chain;
    chain.AddMedian(5, 1);
    ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, 176));
    EXPECT_TRUE(std::isnan(Tm(chain, 0))) << "quenching alone is no product";
    // The quench alone lies above the threshold: its noise would pass for peaks.
    const CMeltChain::tagMeltCurveView noNoise{chain.GetTemperatures(0), chain.GetCurves(5).Curve(0, 0),
                                               chain.GetCurves(14).Curve(0, 0)};
    EXPECT_FALSE(std::isnan(CMeltChain::FindTm(noNoise, 60.0, 90.0, 10.0)));
    EXPECT_TRUE(std::isnan(chain.FindTm(1, 0, 60.0, 85.0, 10.0))) << "the peak is outside the window";
    EXPECT_TRUE(std::isnan(chain.FindTm(1, 0, 90.0, 60.0, 10.0))) << "an inverted window holds nothing";
    EXPECT_FALSE(std::isnan(chain.FindTm(1, 0, 60.0, 90.0, 10.0)));
}

// A taller peak whose top lies just below the window's start is not the window's Tm.
TEST(CMeltChainTest, TopOutsideTheWindowGivesWayToThePeakInside)
{
    // The ramp starts at 50 degrees, so the peak at 59.8 is measured on both flanks although its
    // top is outside the window.
    const std::vector<double> temps = synthetic::Temperatures(50.0, 0.5, 91);
    // At 60.0 this peak is only 0.2 / 1.5 = 0.13 widths past its centre and still has over 99
    // percent of its height. Taking the highest point within the window would therefore give about
    // 60 instead of 80.
    const std::vector<double> low = synthetic::MeltCurve({.dTm = 59.8, .dWidth = 1.5, .dQuench = 0.0}, temps);
    // The background is zero here because the two curves are added and the first already brings
    // its own.
    const std::vector<double> high =
        synthetic::MeltCurve({.dTm = 80.0, .dProduct = 3000.0, .dBackground = 0.0, .dQuench = 0.0}, temps);
    CCurveArray raw(1, 1, 91), temperatures(1, 1, 91);
    for (int i = 0; i < 91; ++i) {
        raw.Curve(0, 0)[i] = low[i] + high[i];
        temperatures.Curve(0, 0)[i] = temps[i];
    }
    CMeltChain chain;
    ASSERT_TRUE(chain.Process(raw, temperatures, 91));
    EXPECT_NEAR(chain.FindTm(0, 0, 60.0, 90.0, 10.0), 80.0, 0.1);
}

TEST(CMeltChainTest, PartlyCollectedAndHostileMelts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Well 0 stays as built, well 1 has no signal, well 2 has no temperature change to divide by,
    // and well 3 has a NaN reading followed by a NaN temperature at the next point.
    MeltPlate plate = Plate({{}, {}, {}, {}}, 60.0, 0.2, 100, 0.0);
    std::fill(plate.raw.Curve(1, 0).begin(), plate.raw.Curve(1, 0).end(), 0.0);
    std::fill(plate.temperatures.Curve(2, 0).begin(), plate.temperatures.Curve(2, 0).end(), 72.0);
    plate.raw.Curve(3, 0)[10] = nan;
    plate.temperatures.Curve(3, 0)[11] = nan;
    // The arrays keep 100 points while only the first ones count as collected. One, two and three
    // points are fewer than the 5 given to AddMedian, yet Process must accept them.
    for (int points : {1, 2, 3, 100}) {
        CMeltChain chain;
        chain.AddMedian(5, 1);
        ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, points));
        for (int w = 0; w < 4; ++w) {
            for (int code : {5, 14}) {
                // Only infinity is refused; NaN may stand where no slope can be given.
                for (double v : chain.GetCurves(code).Curve(w, 0)) {
                    EXPECT_FALSE(std::isinf(v)) << "code " << code << " well " << w << " points " << points;
                }
            }
            (void)Tm(chain, w);
        }
    }
    // Zero points is the one count that Process turns down.
    CMeltChain chain;
    EXPECT_FALSE(chain.Process(plate.raw, plate.temperatures, 0));
}
// Seeded runs with the document's default row (60 to 90 degrees, threshold 10): the product's
// Tm, and none from the dye's hump, whatever the units, the rounding and the steps.
TEST(CMeltChainTest, SyntheticRunsGiveTheirProductsTmAndNoneElse)
{
    // NaN marks the cases without a Tm. It compares unequal even to itself, which is why the check
    // below goes through isnan.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // At its centre this product drops by 40 / (4 * 0.9), about 11 counts per degree, on top of
    // the baseline's 8. The weak product of 12 counts adds only about 3.3.
    const synthetic::Melt product{.dTm = 82.4, .dWidth = 0.9, .dProduct = 40.0};
    const struct
    {
        const char* name;
        RunMelt run;
        double tm;
    } cases[] = {
        {"dye hump only", {.dHumpAt = 56.0}, none},
        {"dye hump at the window's edge", {.dHumpAt = 60.5}, none},
        {"dye hump and a product", {.products = {product}, .dHumpAt = 58.0}, product.dTm},
        {"whole counts",
         {.products = {product}, .dHumpAt = 55.0, .bWholeCounts = true, .nSeed = 2},
         product.dTm},
        {"weak product in whole counts",
         {.products = {{.dTm = 80.6, .dWidth = 0.9, .dProduct = 12.0}}, .bWholeCounts = true, .nSeed = 3},
         80.6},
        {"uneven steps",
         {.products = {product}, .dHumpAt = 56.0, .bUnevenSteps = true, .nSeed = 4},
         product.dTm},
        {"fine steps", {.products = {product}, .dHumpAt = 56.0, .dStep = 0.2, .nSeed = 5}, product.dTm},
        {"two products, the taller wins",
         {.products = {{.dTm = 74.2, .dWidth = 0.9, .dProduct = 15.0},
                       {.dTm = 86.1, .dWidth = 0.9, .dProduct = 45.0}},
          .nSeed = 6},
         86.1},
        {"a thousandth of the units",
         {.products = {product}, .dHumpAt = 56.0, .dScale = 0.001, .nSeed = 7},
         product.dTm},
        {"a thousand times the units",
         {.products = {product}, .dHumpAt = 56.0, .dScale = 1000.0, .bWholeCounts = true, .nSeed = 8},
         product.dTm},
        {"no product, whole counts", {.dHumpAt = 57.0, .bWholeCounts = true, .nSeed = 9}, none},
    };
    // The same default threshold serves all scales. At a thousandth of the units the whole slope
    // at the product's centre is only about 0.019 per degree, and the Tm must still be found.
    const tagAnaMeltCurvePara row;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeltPlate plate = RunPlate(c.run);
        // The point count follows from the steps of the run: 61 at one degree, 151 uneven and 301
        // at 0.2.
        const int points = plate.raw.GetPointCount();
        CMeltChain chain;
        chain.AddMedian(5, 1);
        ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, points));
        const double tm = chain.FindTm(0, 0, row.dMinTemp, row.dMaxTemp, row.dPeakThreshold);
        if (std::isnan(c.tm)) {
            EXPECT_TRUE(std::isnan(tm)) << tm;
        } else {
            // With steps of one degree, 82.4 is 0.4 away from the nearest sample, so a Tm within
            // 0.3 has to come from between the samples.
            EXPECT_NEAR(tm, c.tm, 0.3);
        }
    }
}
