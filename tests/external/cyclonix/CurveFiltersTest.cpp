/*
 * Checks the median filter and the zero-phase smoother on synthetic curves. Both filters change
 * the vector in place, so the tests keep a copy of the input and compare against it.
 * CCtFinder::FindCt measures whether smoothing shifted a curve along the cycle axis, while total
 * variation and the spread around a fitted line measure whether it became rougher. The last test
 * combines these measures over many curves, windows and repeat counts.
 */
#include "external/cyclonix/CurveFilters.h"
#include "external/cyclonix/CCtFinder.h"

#include "SyntheticCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

TEST(MedianFilterTest, RemovesIsolatedSpikes)
{
    // With no amplitude, the curve carries noise of 5 around its background. The two spikes are 21
    // cycles apart, so no window of 5 holds both, and the allowed error of 30 is six times the
    // noise.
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
    // In a rising curve the middle reading of a window is already its median, so exact equality is
    // expected. Window 2 has no middle reading and 200 is longer than the 45 readings; these must
    // leave the curve alone as well.
    const std::vector<double> curve = synthetic::Curve({.dDrift = 3.0}, 45);
    for (int window : {2, 3, 5, 9, 200}) {
        std::vector<double> filtered = curve;
        MedianFilter(filtered, window, 3);
        EXPECT_EQ(filtered, curve) << "window " << window;
    }
}

TEST(MedianFilterTest, KeepsNaNAndCopesWithTinyCurves)
{
    // Index 3 sees 1, 900, 1 and becomes 1, while the NaN at index 1 has to stay. Index 2 has both
    // the NaN and the spike beside it, and its result is left unchecked.
    std::vector<double> curve{1.0, std::numeric_limits<double>::quiet_NaN(), 1.0, 900.0, 1.0};
    MedianFilter(curve, 3, 1);
    EXPECT_TRUE(std::isnan(curve[1]));
    EXPECT_DOUBLE_EQ(curve[3], 1.0);
    // These curves are shorter than the window of 5, down to an empty one.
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
        // The background is zero because FindCt compares the values as they are with the threshold
        // of 1000.
        const synthetic::Amplification logistic{.dBackground = 0.0, .dSlope = c.dSlope};
        std::vector<double> curve = synthetic::Curve(logistic, 45);
        const double before = CCtFinder::FindCt(curve, 1000.0);
        ZeroPhaseSmooth(curve, c.nForward, c.nBackward, c.nTimes);
        const double after = CCtFinder::FindCt(curve, 1000.0);
        // The label prints the backward count first, the reverse of the field order: the row {1.2,
        // 1, 3, 3} appears as window 3/1 x3.
        EXPECT_NEAR(after, before, 0.1)
            << "slope " << c.dSlope << " window " << c.nBackward << "/" << c.nForward << " x" << c.nTimes;
    }
}

TEST(ZeroPhaseSmoothTest, ReducesNoiseAndKeepsLines)
{
    synthetic::Amplification flat{.dBackground = 100.0, .dAmplitude = 0.0, .dNoise = 10.0};
    std::vector<double> noisy = synthetic::Curve(flat, 45);
    // The 100.0 here is the background of the flat curve above, so the two must change together.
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

    // A straight line must survive at every index, including the ends where one side of the window
    // runs out of readings. The tolerance covers rounding only.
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
    // In turn: negative window sides, a window far wider than the 10 readings, a huge repeat count
    // and a negative one. Only finite output is required, not particular values.
    for (auto [forward, backward, times] :
         {std::tuple{-5, -5, 3}, {1000, 1000, 3}, {1, 3, 100000}, {1, 3, -4}}) {
        std::vector<double> values = curve;
        ZeroPhaseSmooth(values, forward, backward, times);
        for (double v : values) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}

namespace {

// A steadily rising curve scores just its last value minus its first, and every swing adds to
// that: 0, 1, 2 gives 2, but 0, 2, 1, 2 gives 4. Ringing therefore shows up even if the ends stay
// put. Empty and single-value curves give 0.
double TotalVariation(const std::vector<double>& values)
{
    double sum = 0.0;
    for (std::size_t k = 1; k < values.size(); ++k) {
        sum += std::fabs(values[k] - values[k - 1]);
    }
    return sum;
}

// Standard deviation around the curve's own least-squares line.
double SpreadAroundLine(const std::vector<double>& values)
{
    const double n = static_cast<double>(values.size());
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        sx += k;
        sy += values[k];
        sxx += static_cast<double>(k) * k;
        sxy += k * values[k];
    }
    // Needs at least two readings, or the denominator is zero. For 1, 3, 5 the sums are sx 3, sy
    // 9, sxx 5 and sxy 13, so the slope is (39 - 27) / (15 - 9) = 2, the intercept (9 - 6) / 3 = 1
    // and the spread 0.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    double sum = 0.0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double r = values[k] - intercept - slope * k;
        sum += r * r;
    }
    return std::sqrt(sum / n);
}

} // namespace

// Whatever number of repeats the filter list allows, and past it: a repeat never leaves a curve
// rougher than one repeat less, a clean curve keeps its threshold crossing, a flat curve stays
// flat. Before, repeats of the asymmetric default window rang (a 100-fold repeat swung a clean
// curve by +-40000 and moved its crossing by 16 cycles).
TEST(ZeroPhaseSmoothTest, MorePassesNeverRoughenOrMoveACleanCurve)
{
    // Selects the check: a clean curve may move its crossing by 0.1 cycle, a noisy one by 0.25,
    // and a flat one must not gain a crossing or spread.
    enum Kind
    {
        kClean,
        kNoisy,
        kFlat
    };
    struct Case
    {
        std::string strName;
        Kind kind;
        synthetic::Amplification curve;
    };
    const Case cases[] = {
        {"clean steep", kClean, {.dSlope = 1.2}},
        {"clean default", kClean, {}},
        {"clean late and shallow", kClean, {.dMidpoint = 36.0, .dSlope = 3.0}},
        {"clean drifting", kClean, {.dDrift = 12.0, .dMidpoint = 20.0}},
        {"noisy", kNoisy, {.dNoise = 50.0}},
        {"very noisy", kNoisy, {.dSlope = 2.0, .dNoise = 200.0, .nSeed = 7}},
        {"flat noisy", kFlat, {.dAmplitude = 0.0, .dNoise = 30.0, .nSeed = 3}},
        {"flat drifting", kFlat, {.dDrift = -4.0, .dAmplitude = 0.0, .dNoise = 10.0, .nSeed = 5}},
        {"flat without noise", kFlat, {.dAmplitude = 0.0}},
    };
    struct Window
    {
        int nForward, nBackward;
    };
    // Forward count first: lopsided both ways, symmetric, and one window with no forward reading
    // at all.
    const Window windows[] = {{1, 3}, {3, 1}, {2, 2}, {3, 3}, {5, 5}, {0, 6}};
    constexpr double kThreshold = 1000.0;
    for (const Case& c : cases) {
        const std::vector<double> readings = synthetic::Curve(c.curve, 45);
        // The threshold counts from the background, so the background comes off before FindCt.
        // Total variation ignores a constant offset and can use the raw readings.
        std::vector<double> aboveBackground = readings;
        for (double& v : aboveBackground) {
            v -= c.curve.dBackground;
        }
        const double readCt = CCtFinder::FindCt(aboveBackground, kThreshold);
        for (const Window& w : windows) {
            const std::string label =
                c.strName + " window " + std::to_string(w.nBackward) + "/" + std::to_string(w.nForward);
            // Starting from the unsmoothed readings makes the first comparison one pass against
            // none. Later ones compare with the previous entry in the list, so 12 passes are
            // measured against 10.
            double previous = TotalVariation(readings);
            for (int times :
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 99, 100, 1000}) {
                // Every repeat count starts from the raw readings again; smoothing the previous
                // result would add the counts up.
                std::vector<double> smoothed = readings;
                ZeroPhaseSmooth(smoothed, w.nForward, w.nBackward, times);
                const double roughness = TotalVariation(smoothed);
                // The relative slack absorbs rounding once further passes hardly change the curve.
                EXPECT_LE(roughness, previous * (1.0 + 1e-12)) << label << " x" << times;
                previous = roughness;
                for (double& v : smoothed) {
                    v -= c.curve.dBackground;
                }
                if (c.kind == kClean) {
                    EXPECT_NEAR(CCtFinder::FindCt(smoothed, kThreshold), readCt, 0.1)
                        << label << " x" << times;
                } else if (c.kind == kNoisy) {
                    EXPECT_NEAR(CCtFinder::FindCt(smoothed, kThreshold), readCt, 0.25)
                        << label << " x" << times;
                } else {
                    EXPECT_LE(SpreadAroundLine(smoothed), SpreadAroundLine(readings) + 1e-9)
                        << label << " x" << times;
                    // FindCt returns exactly 0 when nothing crosses. The line is lower than
                    // kThreshold to make this stricter, yet ten times the largest noise among the
                    // flat cases.
                    EXPECT_EQ(CCtFinder::FindCt(smoothed, 300.0), 0.0) << label << " x" << times;
                }
            }
        }
    }
}
