#include "external/cyclonix/CurveFilters.h"
#include "external/cyclonix/CCtFinder.h"

#include "SyntheticCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(MedianFilterTest, RemovesIsolatedSpikes)
{
    synthetic::Amplification flat{.dAmplitude = 0.0, .dNoise = 5.0};
    std::vector<double> curve = synthetic::Curve(flat, 40);
    const std::vector<double> clean = curve;
    curve[9] += 5000.0;
    curve[30] -= 3000.0;
    MedianFilter(curve, 5, 1);
    for (int k : {9, 30}) {
        EXPECT_NEAR(curve[k], clean[k], 30.0) << "cycle " << k + 1;
    }
}

TEST(MedianFilterTest, LeavesMonotoneCurvesBitForBit)
{
    const std::vector<double> curve = synthetic::Curve({.dDrift = 3.0}, 45);
    for (int window : {2, 3, 5, 9, 200}) {
        std::vector<double> filtered = curve;
        MedianFilter(filtered, window, 3);
        EXPECT_EQ(filtered, curve) << "window " << window;
    }
}

TEST(MedianFilterTest, KeepsNaNAndCopesWithTinyCurves)
{
    std::vector<double> curve{1.0, std::numeric_limits<double>::quiet_NaN(), 1.0, 900.0, 1.0};
    MedianFilter(curve, 3, 1);
    EXPECT_TRUE(std::isnan(curve[1]));
    EXPECT_DOUBLE_EQ(curve[3], 1.0);
    for (int n : {0, 1, 2}) {
        std::vector<double> tiny(n, 4.0);
        MedianFilter(tiny, 5, 5);
        EXPECT_EQ(tiny, std::vector<double>(n, 4.0));
    }
}

// The user's windows and repeat counts must not move a clean curve's threshold crossing.
TEST(ZeroPhaseSmoothTest, KeepsThresholdCrossingInPlace)
{
    struct Case
    {
        double dSlope;
        int nForward, nBackward, nTimes;
    };
    const Case cases[] = {{1.2, 1, 3, 3}, {1.44, 1, 3, 3}, {1.6, 1, 3, 3}, {1.6, 3, 1, 3},
                          {2.0, 1, 3, 5}, {1.6, 2, 2, 1},  {1.44, 1, 3, 1}};
    for (const Case& c : cases) {
        const synthetic::Amplification logistic{.dBackground = 0.0, .dSlope = c.dSlope};
        std::vector<double> curve = synthetic::Curve(logistic, 45);
        const double before = CCtFinder::FindCt(curve, 1000.0);
        ZeroPhaseSmooth(curve, c.nForward, c.nBackward, c.nTimes);
        const double after = CCtFinder::FindCt(curve, 1000.0);
        EXPECT_NEAR(after, before, 0.1)
            << "slope " << c.dSlope << " window " << c.nBackward << "/" << c.nForward << " x" << c.nTimes;
    }
}

TEST(ZeroPhaseSmoothTest, ReducesNoiseAndKeepsLines)
{
    synthetic::Amplification flat{.dBackground = 100.0, .dAmplitude = 0.0, .dNoise = 10.0};
    std::vector<double> noisy = synthetic::Curve(flat, 45);
    auto spread = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) {
            sum += (x - 100.0) * (x - 100.0);
        }
        return std::sqrt(sum / v.size());
    };
    const double before = spread(noisy);
    ZeroPhaseSmooth(noisy, 1, 3, 3);
    EXPECT_LT(spread(noisy), 0.95 * before);

    std::vector<double> line = synthetic::Curve({.dDrift = 2.5, .dAmplitude = 0.0}, 30);
    const std::vector<double> original = line;
    ZeroPhaseSmooth(line, 4, 4, 10);
    for (std::size_t k = 0; k < line.size(); ++k) {
        EXPECT_NEAR(line[k], original[k], 1e-6);
    }
}

TEST(ZeroPhaseSmoothTest, HostileSettingsAreClamped)
{
    const std::vector<double> curve = synthetic::Curve({}, 10);
    for (auto [forward, backward, times] :
         {std::tuple{-5, -5, 3}, {1000, 1000, 3}, {1, 3, 100000}, {1, 3, -4}}) {
        std::vector<double> values = curve;
        ZeroPhaseSmooth(values, forward, backward, times);
        for (double v : values) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}
