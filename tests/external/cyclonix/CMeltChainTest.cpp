#include "external/cyclonix/CMeltChain.h"

#include "SyntheticCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

struct MeltPlate
{
    CCurveArray raw;
    CCurveArray temperatures;
};

// One channel per well; the block's temperatures jitter by up to `jitter` degrees.
MeltPlate Plate(const std::vector<synthetic::Melt>& wells, double first, double step, int points,
                double jitter)
{
    MeltPlate plate{CCurveArray(static_cast<int>(wells.size()), 1, points),
                    CCurveArray(static_cast<int>(wells.size()), 1, points)};
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wobble(-jitter, jitter);
    const std::vector<double> ideal = synthetic::Temperatures(first, step, points);
    for (std::size_t w = 0; w < wells.size(); ++w) {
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

double Tm(const CMeltChain& chain, int well)
{
    return CMeltChain::FindTm(chain.GetTemperatures(well), chain.GetCurves(14).Curve(well, 0), 60.0, 90.0,
                              10.0, chain.GetPeakNoise(well, 0));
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
        const int points = static_cast<int>(std::lround(35.0 / c.dStep)) + 1;
        const MeltPlate plate = Plate({c.melt}, 60.0, c.dStep, points, c.dJitter);
        CMeltChain chain;
        chain.AddMedian(5, 1);
        ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, points));
        EXPECT_NEAR(Tm(chain, 0), c.melt.dTm, 0.1) << c.name;
    }
}

TEST(CMeltChainTest, PeakIsInFluorescencePerDegree)
{
    const MeltPlate plate =
        Plate({{.dTm = 82.0, .dWidth = 1.5, .dProduct = 7000.0, .dQuench = 0.0}}, 60.0, 0.2, 176, 0.0);
    CMeltChain chain;
    ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, 176));
    const auto peak = chain.GetCurves(14).Curve(0, 0);
    const double top = *std::max_element(peak.begin(), peak.end());
    // Logistic of scale w drops by product / (4 w) per degree at its centre; the fitted
    // slopes round the top off a little.
    EXPECT_NEAR(top, 7000.0 / (4.0 * 1.5), 60.0);
    EXPECT_LT(chain.GetPeakNoise(0, 0), 0.01 * top) << "the bends of a noiseless peak are no noise";
}

TEST(CMeltChainTest, NoPeakNoTm)
{
    const MeltPlate plate =
        Plate({{.dProduct = 0.0, .dQuench = 20.0, .dNoise = 15.0}, {.dTm = 88.0}}, 60.0, 0.2, 176, 0.0);
    CMeltChain chain;
    chain.AddMedian(5, 1);
    ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, 176));
    EXPECT_TRUE(std::isnan(Tm(chain, 0))) << "quenching alone is no product";
    // The quench alone lies above the threshold: its noise would pass for peaks.
    EXPECT_FALSE(std::isnan(CMeltChain::FindTm(chain.GetTemperatures(0), chain.GetCurves(14).Curve(0, 0),
                                               60.0, 90.0, 10.0, 0.0)));
    const auto peak = chain.GetCurves(14).Curve(1, 0);
    const double noise = chain.GetPeakNoise(1, 0);
    EXPECT_TRUE(std::isnan(CMeltChain::FindTm(chain.GetTemperatures(1), peak, 60.0, 85.0, 10.0, noise)))
        << "the peak is outside the window";
    EXPECT_TRUE(std::isnan(CMeltChain::FindTm(chain.GetTemperatures(1), peak, 90.0, 60.0, 10.0, noise)))
        << "an inverted window holds nothing";
    EXPECT_FALSE(std::isnan(CMeltChain::FindTm(chain.GetTemperatures(1), peak, 60.0, 90.0, 10.0, noise)));
}

// A taller peak whose top lies just below the window's start is not the window's Tm.
TEST(CMeltChainTest, TopOutsideTheWindowGivesWayToThePeakInside)
{
    const std::vector<double> temps = synthetic::Temperatures(50.0, 0.5, 91);
    const std::vector<double> low = synthetic::MeltCurve({.dTm = 59.8, .dWidth = 1.5, .dQuench = 0.0}, temps);
    const std::vector<double> high =
        synthetic::MeltCurve({.dTm = 80.0, .dProduct = 3000.0, .dBackground = 0.0, .dQuench = 0.0}, temps);
    CCurveArray raw(1, 1, 91), temperatures(1, 1, 91);
    for (int i = 0; i < 91; ++i) {
        raw.Curve(0, 0)[i] = low[i] + high[i];
        temperatures.Curve(0, 0)[i] = temps[i];
    }
    CMeltChain chain;
    ASSERT_TRUE(chain.Process(raw, temperatures, 91));
    EXPECT_NEAR(CMeltChain::FindTm(chain.GetTemperatures(0), chain.GetCurves(14).Curve(0, 0), 60.0, 90.0,
                                   10.0, chain.GetPeakNoise(0, 0)),
                80.0, 0.1);
}

TEST(CMeltChainTest, PartlyCollectedAndHostileMelts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MeltPlate plate = Plate({{}, {}, {}, {}}, 60.0, 0.2, 100, 0.0);
    std::fill(plate.raw.Curve(1, 0).begin(), plate.raw.Curve(1, 0).end(), 0.0);
    std::fill(plate.temperatures.Curve(2, 0).begin(), plate.temperatures.Curve(2, 0).end(), 72.0);
    plate.raw.Curve(3, 0)[10] = nan;
    plate.temperatures.Curve(3, 0)[11] = nan;
    for (int points : {1, 2, 3, 100}) {
        CMeltChain chain;
        chain.AddMedian(5, 1);
        ASSERT_TRUE(chain.Process(plate.raw, plate.temperatures, points));
        for (int w = 0; w < 4; ++w) {
            for (int code : {5, 14})
                for (double v : chain.GetCurves(code).Curve(w, 0))
                    EXPECT_FALSE(std::isinf(v)) << "code " << code << " well " << w << " points " << points;
            (void)Tm(chain, w);
        }
    }
    CMeltChain chain;
    EXPECT_FALSE(chain.Process(plate.raw, plate.temperatures, 0));
}
