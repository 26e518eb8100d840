/*
 * Runs synthetic plates with known truth through CAmplifyChain and checks the curves, baselines
 * and Ct values that come out. A test puts its settings on a chain, calls Process, then reads
 * results by curve code from GetCurves and by well and channel from GetBaseline. CCtFinder turns a
 * curve and a threshold into a Ct, with 0.0 meaning none; CAutoThreshold derives the threshold
 * where a test wants the plate's own. Curves are indexed from 0 while cycles count from 1, so
 * index k - 1 holds cycle k.
 */
#include "external/cyclonix/CAmplifyChain.h"
#include "external/cyclonix/CAutoThreshold.h"
#include "external/cyclonix/CCtFinder.h"

#include "SyntheticCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <numeric>
#include <string>

namespace {

constexpr int kCycles = 45;
const int kAllCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

// One row of wells becomes one well, and its readings are copied unchanged into each channel. A
// row shorter than points leaves zeros behind it, as 30 readings in a 45-point plate leave indices
// 30 to 44 at 0.0; a longer row is cut. Those zeros count as readings unless Process is told to
// stop before them.
CCurveArray Plate(const std::vector<std::vector<double>>& wells, int channels = 1, int points = kCycles)
{
    CCurveArray raw(static_cast<int>(wells.size()), channels, points, 0.0);
    for (std::size_t w = 0; w < wells.size(); ++w) {
        for (int c = 0; c < channels; ++c) {
            auto curve = raw.Curve(static_cast<int>(w), c);
            std::copy_n(wells[w].begin(), std::min<std::size_t>(wells[w].size(), curve.size()),
                        curve.begin());
        }
    }
    return raw;
}

// The application's default filter list: median 5 once, smoothing 1 forward / 3 back, three times.
void DefaultFilters(CAmplifyChain& chain)
{
    chain.AddMedian(5, 1);
    chain.AddSmoothing(1, 3, 3);
}

// Least-squares slope: the summed products of both deviations from the mean, divided by the summed
// squares of the x deviations. y needs at least as many values as x, and x needs two different
// values, since otherwise sxx is 0 and the quotient is undefined.
double Slope(const std::vector<double>& x, const std::vector<double>& y)
{
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / x.size();
    const double my = std::accumulate(y.begin(), y.end(), 0.0) / y.size();
    double sxy = 0.0, sxx = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return sxy / sxx;
}

} // namespace

TEST(CAmplifyChainTest, DriftIsRemovedAndBackgroundKept)
{
    const synthetic::Amplification a{.dBackground = 5000.0, .dDrift = 15.0, .dMidpoint = 28.0, .dNoise = 5.0};
    CAmplifyChain chain;
    DefaultFilters(chain);
    chain.SetBaselineWindow(0, 0, {.bAuto = false, .nStart = 3, .nEnd = 15});
    ASSERT_TRUE(chain.Process(Plate({synthetic::Curve(a, kCycles)}), kCycles));
    const auto adjusted = chain.GetCurves(3).Curve(0, 0);
    const auto deltaRn = chain.GetCurves(7).Curve(0, 0);
    const auto normalized = chain.GetCurves(6).Curve(0, 0);
    for (int k = 1; k <= 15; ++k) {
        // Cycle 9 is the middle of the window 3 to 15. The drift is expected to be taken out
        // around that point, which leaves the level 5000 + 15 * 9 = 5135 in code 3, while code 7
        // has that level removed too and lies near 0.
        EXPECT_NEAR(adjusted[k - 1], 5000.0 + 15.0 * 9, 25.0) << "cycle " << k;
        EXPECT_NEAR(deltaRn[k - 1], 0.0, 25.0) << "cycle " << k;
    }
    EXPECT_NEAR(deltaRn[kCycles - 1], 10000.0, 60.0);
    // Code 6 is the rise divided by the background kept above: 10000 / 5135, about 1.95.
    EXPECT_NEAR(normalized[kCycles - 1], 10000.0 / 5135.0, 0.02);
}

TEST(CAmplifyChainTest, TurbidityRiseIsSubtractedOnlyWhenSwitchedOn)
{
    // Channel 1 is the turbidity channel: it steps up from cycle 20 and 0.8 of it leaks into channel 0.
    const synthetic::Amplification dye{.dBackground = 2000.0};
    std::vector<double> cloud(kCycles), reading = synthetic::Curve(dye, kCycles);
    for (int k = 1; k <= kCycles; ++k) {
        // The step lifts the turbidity channel from 1000 to 4000, so the leak adds 0.8 * 3000 =
        // 2400 to the dye reading from cycle 20 on and nothing before.
        cloud[k - 1] = 1000.0 + (k >= 20 ? 3000.0 : 0.0);
        reading[k - 1] += 0.8 * (cloud[k - 1] - 1000.0);
    }
    CCurveArray raw(1, 2, kCycles);
    std::copy(reading.begin(), reading.end(), raw.Curve(0, 0).begin());
    std::copy(cloud.begin(), cloud.end(), raw.Curve(0, 1).begin());
    struct Case
    {
        const char* name;
        bool bUse;
        // The step of 3000 over a start of 1000 lies between the two nonzero judge values, whether
        // it is taken as a rise of 3 or a level of 4 times the start: 2.0 lets the correction
        // through, 5.0 holds it back.
        double dJudge;
        bool bCorrected;
    };
    CAmplifyChain cleanChain;
    // The same dye curve without the leak is the reference. Neither chain has filters, so the
    // corrected curve can be compared with it point by point.
    ASSERT_TRUE(cleanChain.Process(Plate({synthetic::Curve(dye, kCycles)}, 2), kCycles));
    const auto clean = cleanChain.GetCurves(3).Curve(0, 0);
    for (const Case& c :
         {Case{"on", true, 0.0, true}, Case{"off", false, 0.0, false},
          Case{"rise below the judge value", true, 5.0, false}, Case{"rise above it", true, 2.0, true}}) {
        CAmplifyChain chain;
        chain.SetTurbidityChannel(1, c.dJudge);
        chain.SetTurbidityCorrection(0, {.bUse = c.bUse, .nAheadCycle = 5, .dRatio = 0.8});
        ASSERT_TRUE(chain.Process(raw, kCycles));
        const auto corrected = chain.GetCurves(4).Curve(0, 0);
        // Index 30 is cycle 31, past the step. Code 3 is the curve before the turbidity correction
        // and code 4 the one after it, so a difference above 1.0 there shows that a correction
        // took place; a full one is about 2400.
        EXPECT_EQ(std::fabs(corrected[30] - chain.GetCurves(3).Curve(0, 0)[30]) > 1.0, c.bCorrected)
            << c.name;
        if (c.bCorrected) {
            for (int k = 0; k < kCycles; ++k) {
                ASSERT_NEAR(corrected[k], clean[k], 1e-6) << c.name << " cycle " << k + 1;
            }
        }
        EXPECT_TRUE(std::equal(chain.GetCurves(4).Curve(0, 1).begin(), chain.GetCurves(4).Curve(0, 1).end(),
                               chain.GetCurves(3).Curve(0, 1).begin()))
            << "the turbidity channel itself stays as it is";
    }
}

// The document keeps one chain for every plate it processes: what one plate set (filters,
// turbidity, baseline windows, crosstalk) must not reach the next, larger or smaller, plate.
TEST(CAmplifyChainTest, AChainClearedOfItsSettingsProcessesLikeANewOne)
{
    const synthetic::Amplification dye{
        .dBackground = 2000.0, .dDrift = 8.0, .dMidpoint = 24.0, .dNoise = 6.0};
    CCurveArray large(3, 3, kCycles);
    for (int w = 0; w < 3; ++w) {
        for (int c = 0; c < 3; ++c) {
            const auto curve = synthetic::Curve(dye, kCycles);
            std::copy(curve.begin(), curve.end(), large.Curve(w, c).begin());
        }
    }
    CCrosstalkCorrector crosstalk(2);
    crosstalk.SetFraction(0, 1, 0.2);
    crosstalk.Prepare();
    CAmplifyChain reused;
    reused.SetCrosstalk(crosstalk);
    DefaultFilters(reused);
    reused.SetTurbidityChannel(2, 0.0);
    reused.SetTurbidityCorrection(0, {.bUse = true, .nAheadCycle = 5, .dRatio = 0.5});
    // After clearing, the window of (0, 0) is not set again while that of (1, 1) is. This covers
    // both ways an old window could survive: staying in force, or winning over its replacement.
    reused.SetBaselineWindow(0, 0, {.bAuto = false, .nStart = 5, .nEnd = 12});
    reused.SetBaselineWindow(1, 1, {.bAuto = false, .nStart = 3, .nEnd = 9});
    ASSERT_TRUE(reused.Process(large, kCycles));
    const CCurveArray small = Plate({synthetic::Curve(dye, kCycles), synthetic::Curve(dye, 30)}, 2);
    // ClearSettings has to come before the new settings, because it would drop them as well if it
    // came later. The new filter differs from the old list, median 3 against median 5 with
    // smoothing, so an old filter still in place would change the curves.
    reused.ClearSettings();
    reused.AddMedian(3, 1);
    reused.SetBaselineWindow(1, 1, {.bAuto = false, .nStart = 4, .nEnd = 10});
    CAmplifyChain fresh;
    fresh.AddMedian(3, 1);
    fresh.SetBaselineWindow(1, 1, {.bAuto = false, .nStart = 4, .nEnd = 10});
    // The second well holds 30 readings and then zeros from Plate. Stopping at 30 cycles keeps
    // those zeros out of the processing.
    ASSERT_TRUE(reused.Process(small, 30));
    ASSERT_TRUE(fresh.Process(small, 30));
    for (int code : kAllCodes) {
        const CCurveArray& a = reused.GetCurves(code);
        const CCurveArray& b = fresh.GetCurves(code);
        ASSERT_EQ(a.GetWellCount(), b.GetWellCount()) << "code " << code;
        for (int w = 0; w < b.GetWellCount(); ++w) {
            for (int c = 0; c < b.GetChannelCount(); ++c) {
                for (int k = 0; k < b.GetPointCount(); ++k) {
                    const double x = a.Curve(w, c)[k], y = b.Curve(w, c)[k];
                    // Both chains do the same arithmetic on the same data, so equality is exact.
                    // NaN never equals itself, hence the separate test for points that are
                    // undefined in both.
                    ASSERT_TRUE(x == y || (std::isnan(x) && std::isnan(y)))
                        << "code " << code << " well " << w << " channel " << c << " point " << k;
                }
            }
        }
    }
    EXPECT_EQ(reused.GetBaseline(1, 1).GetStart(), fresh.GetBaseline(1, 1).GetStart());
    EXPECT_EQ(reused.GetBaseline(0, 0).GetEnd(), fresh.GetBaseline(0, 0).GetEnd());
}

TEST(CAmplifyChainTest, NegativeWellsStayFarBelowTheDefaultThresholds)
{
    std::vector<std::vector<double>> wells;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        wells.push_back(
            synthetic::Curve({.dDrift = 8.0, .dAmplitude = 0.0, .dNoise = 30.0, .nSeed = seed}, kCycles));
    }
    wells.push_back(synthetic::Curve({.dBackground = 0.5, .dAmplitude = 0.0}, kCycles)); // dark well
    CAmplifyChain chain;
    DefaultFilters(chain);
    ASSERT_TRUE(chain.Process(Plate(wells), kCycles));
    for (int w = 0; w < static_cast<int>(wells.size()); ++w) {
        EXPECT_EQ(CCtFinder::FindCt(chain.GetCurves(7).Curve(w, 0), 1000.0), 0.0) << "well " << w;
        EXPECT_EQ(CCtFinder::FindCt(chain.GetCurves(6).Curve(w, 0), 0.1), 0.0) << "well " << w;
    }
}

// A late positive rises only in the last cycles of the run: a rise of some twenty times
// the noise hardly bends a line drawn through the whole curve, but a baseline window
// that takes in that rise swallows it and loses the Ct. Drifting negatives beside them
// must still get no Ct at all.
TEST(CAmplifyChainTest, LatePositivesKeepTheirCtAndDriftingNegativesGetNone)
{
    constexpr int kRunCycles = 40;
    constexpr double kNoise = 5.0;
    constexpr double kThreshold = 10.0 * kNoise; // where the automatic line puts it
    struct Case
    {
        double dCt;
        double dAmplitude; // 100-137: the run ends only some 20 noise widths up
        double dDrift;
    };
    const Case cases[] = {{33.0, 100.0, 0.0},  {34.0, 100.0, 3.0}, {34.0, 137.0, 3.0},
                          {35.0, 137.0, -4.0}, {36.0, 137.0, 0.0}, {36.0, 300.0, 8.0},
                          {37.0, 137.0, 3.0},  {38.0, 137.0, 0.0}, {38.0, 600.0, -4.0}};
    std::vector<std::vector<double>> wells;
    std::vector<double> trueCts;
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            synthetic::Amplification a{
                .dDrift = c.dDrift, .dAmplitude = c.dAmplitude, .dNoise = kNoise, .nSeed = seed};
            // Solves amplitude / (1 + exp(-(cycle - midpoint) / slope)) = threshold for the
            // midpoint, so that the curve without noise crosses 50 at dCt. With amplitude 100 the
            // logarithm is ln(1) = 0 and the midpoint is dCt itself; with 137 it is ln(1.74),
            // about 0.55, and the midpoint moves 0.55 slopes later. An amplitude at or below the
            // threshold has no solution.
            a.dMidpoint = c.dCt + a.dSlope * std::log(c.dAmplitude / kThreshold - 1.0);
            wells.push_back(synthetic::Curve(a, kRunCycles));
            trueCts.push_back(c.dCt);
        }
    }
    // Taken before the negatives are appended, so wells below this index, 9 cases times 10 seeds =
    // 90, are positives and the 40 after them negatives.
    const int positives = static_cast<int>(wells.size());
    for (double drift : {0.0, 3.0, -4.0, 8.0}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            wells.push_back(synthetic::Curve(
                {.dDrift = drift, .dAmplitude = 0.0, .dNoise = kNoise, .nSeed = 100 + seed}, kRunCycles));
        }
    }
    CAmplifyChain chain;
    DefaultFilters(chain);
    ASSERT_TRUE(chain.Process(Plate(wells, 1, kRunCycles), kRunCycles));
    for (int w = 0; w < static_cast<int>(wells.size()); ++w) {
        const double ct = CCtFinder::FindCt(chain.GetCurves(7).Curve(w, 0), kThreshold);
        if (w < positives) {
            // Within a cycle and a half: a run of noise can still end a window a few
            // cycles early and tilt the line a little.
            EXPECT_NEAR(ct, trueCts[w], 1.5)
                << "positive " << w << ", baseline to cycle " << chain.GetBaseline(w, 0).GetEnd();
            // A window that ran past the true Ct would have fitted part of the rise as background,
            // even if the Ct still fell inside the tolerance.
            EXPECT_LT(chain.GetBaseline(w, 0).GetEnd(), trueCts[w]) << "positive " << w;
        } else {
            EXPECT_EQ(ct, 0.0) << "negative " << w - positives;
        }
    }
}

// Filters and baseline must keep the spacing of a dilution series: the standard curve's
// slope is what the user's quantities rest on.
TEST(CAmplifyChainTest, DilutionSeriesKeepsItsStandardCurveSlope)
{
    // Far below its plateau a logistic curve grows by exp(1 / slope) per cycle, so a slope of 1 /
    // ln(1.9), about 1.56, gives a factor of 1.9.
    const double scale = 1.0 / std::log(1.9); // 90 % efficiency
    // A ten-fold dilution is made up in ln(10) / ln(1.9) cycles, about 3.59, so the Ct falls by
    // that much for each unit of log quantity.
    const double expected = -scale * std::log(10.0);
    std::vector<std::vector<double>> wells;
    std::vector<double> logQuantity;
    for (int step = 0; step < 6; ++step) {
        for (unsigned replicate = 0; replicate < 3; ++replicate) {
            const synthetic::Amplification a{.dBackground = 4000.0 + 300.0 * replicate,
                                             .dDrift = 5.0,
                                             .dAmplitude = 9000.0,
                                             .dMidpoint = 18.0 + step * scale * std::log(10.0),
                                             .dSlope = scale,
                                             .dNoise = 15.0,
                                             .nSeed = 10u * step + replicate};
            wells.push_back(synthetic::Curve(a, kCycles));
            logQuantity.push_back(7.0 - step);
        }
    }
    CAmplifyChain chain;
    DefaultFilters(chain);
    ASSERT_TRUE(chain.Process(Plate(wells), kCycles));
    struct Case
    {
        int nCode;
        double dThreshold;
    };
    // Each code gets a threshold in its own units, so the Ct values may differ from code to code.
    // A shift common to the whole plate leaves the slope alone, which is why the slope and not the
    // Ct is compared. A missed Ct would enter as 0.0 and throw the slope off.
    for (const Case& c : {Case{7, 1000.0}, Case{6, 0.1}, Case{11, 3.0}, Case{10, -1.0}}) {
        std::vector<double> cts;
        for (int w = 0; w < static_cast<int>(wells.size()); ++w) {
            cts.push_back(CCtFinder::FindCt(chain.GetCurves(c.nCode).Curve(w, 0), c.dThreshold));
        }
        EXPECT_NEAR(Slope(logQuantity, cts), expected, 0.05) << "code " << c.nCode;
    }
}

TEST(CAmplifyChainTest, PartlyCollectedRunsGiveFiniteOrUndefinedValues)
{
    const CCurveArray raw = Plate({synthetic::Curve({.dNoise = 10.0}, kCycles)}, 3);
    CCrosstalkCorrector crosstalk(2);
    crosstalk.SetFraction(0, 1, 0.1);
    crosstalk.Prepare();
    // These lengths cover runs shorter than the median width of 5 and runs no longer than the 10
    // cycles given to the turbidity correction.
    for (int cycles : {1, 2, 3, 4, 10}) {
        CAmplifyChain chain;
        DefaultFilters(chain);
        chain.SetCrosstalk(crosstalk);
        chain.SetTurbidityChannel(2, 0.1);
        chain.SetTurbidityCorrection(0, {.bUse = true, .nAheadCycle = 10, .dRatio = 0.5});
        ASSERT_TRUE(chain.Process(raw, cycles));
        for (int code : kAllCodes) {
            for (int c = 0; c < 3; ++c) {
                const auto curve = chain.GetCurves(code).Curve(0, c);
                // The arrays keep the length of the raw plate, 45 points, however few cycles were
                // collected. With 3 cycles, indices 0 to 2 may hold values and 3 to 44 must be
                // NaN.
                ASSERT_EQ(curve.size(), static_cast<std::size_t>(kCycles));
                for (int k = 0; k < kCycles; ++k) {
                    EXPECT_FALSE(std::isinf(curve[k])) << "code " << code << " cycles " << cycles;
                    if (k >= cycles) {
                        EXPECT_TRUE(std::isnan(curve[k])) << "code " << code << " past the collected cycles";
                    }
                }
            }
        }
    }
    CAmplifyChain chain;
    // Zero cycles and an array without wells are refused through the return value, not by an
    // exception.
    EXPECT_FALSE(chain.Process(raw, 0));
    EXPECT_FALSE(chain.Process(CCurveArray(), 10));
    EXPECT_EQ(chain.GetCurves(8).GetPointCount(), 0);
}

// Wells of a plate that hold no readings at all are left undefined and do not change
// the wells beside them.
TEST(CAmplifyChainTest, WellsWithoutReadingsAreSkipped)
{
    const std::vector<double> positive = synthetic::Curve({.dDrift = 5.0, .dNoise = 10.0}, kCycles);
    CCurveArray raw = Plate({positive, positive, positive}, 2);
    std::fill(raw.Curve(1, 0).begin(), raw.Curve(1, 0).end(), std::numeric_limits<double>::quiet_NaN());
    std::fill(raw.Curve(1, 1).begin(), raw.Curve(1, 1).end(), std::numeric_limits<double>::quiet_NaN());
    CAmplifyChain chain, alone;
    DefaultFilters(chain);
    DefaultFilters(alone);
    ASSERT_TRUE(chain.Process(raw, kCycles));
    ASSERT_TRUE(alone.Process(Plate({positive}, 2), kCycles));
    for (int code : kAllCodes) {
        for (double v : chain.GetCurves(code).Curve(1, 0)) {
            EXPECT_TRUE(std::isnan(v)) << "code " << code;
        }
        // Well 2 comes after the empty well, so anything carried over from it would show here
        // against the same readings processed on a plate of their own.
        const auto processed = chain.GetCurves(code).Curve(2, 0);
        const auto reference = alone.GetCurves(code).Curve(0, 0);
        EXPECT_TRUE(std::equal(processed.begin(), processed.end(), reference.begin(),
                               [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }))
            << "code " << code;
    }
    EXPECT_FALSE(chain.GetBaseline(1, 0).IsValid());
    EXPECT_TRUE(chain.GetBaseline(2, 0).HasGrowth());
}

TEST(CAmplifyChainTest, HostileReadingsNeverProduceInfinities)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> holes = synthetic::Curve({}, kCycles);
    holes[4] = nan;
    holes[20] = inf;
    holes[30] = -inf;
    std::vector<double> saturated = synthetic::Curve({}, kCycles);
    for (double& v : saturated) {
        v = std::min(v, 8000.0);
    }
    // Wells 0 to 5 are, in order: dark, flat at 65535, with holes, clipped, and two at -1e300 and
    // 1e300. The last two are finite, yet the square of either is about 1e600, beyond the range of
    // a double, so arithmetic that squared them would reach infinity.
    const CCurveArray raw =
        Plate({std::vector<double>(kCycles, 0.0), std::vector<double>(kCycles, 65535.0), holes, saturated,
               std::vector<double>(kCycles, -1e300), std::vector<double>(kCycles, 1e300)});
    CAmplifyChain chain;
    DefaultFilters(chain);
    ASSERT_TRUE(chain.Process(raw, kCycles));
    for (int code : kAllCodes) {
        for (int w = 0; w < raw.GetWellCount(); ++w) {
            for (double v : chain.GetCurves(code).Curve(w, 0)) {
                EXPECT_FALSE(std::isinf(v)) << "code " << code << " well " << w;
            }
        }
    }
    // A flat well has no background to normalise by only when it is dark.
    EXPECT_TRUE(std::isnan(chain.GetCurves(6).Curve(0, 0)[10]));
    // The bright flat well has a background of 65535 to divide by, and (65535 - 65535) / 65535 is
    // 0, while the dark well would divide 0 by 0.
    EXPECT_NEAR(chain.GetCurves(6).Curve(1, 0)[10], 0.0, 1e-9);
}

namespace {

// Ct of every well on delta Rn with the plate's automatic threshold, as the document
// generates it: no Ct for a curve that never leaves its background.
std::vector<double> AutomaticCts(const CAmplifyChain& chain, int wells, double* threshold = nullptr)
{
    // The threshold belongs to the whole plate, so the first loop feeds in every well, with its
    // background window of code 1 and its curve of code 7, before the second loop reads it. Asking
    // for it inside the first loop would give early wells a threshold from part of the plate.
    CAutoThreshold automatic;
    for (int w = 0; w < wells; ++w) {
        const CBaselineFit& baseline = chain.GetBaseline(w, 0);
        automatic.AddBaseline(chain.GetCurves(1).Curve(w, 0), baseline.GetStart(), baseline.GetEnd(), false);
        automatic.AddCurve(chain.GetCurves(7).Curve(w, 0));
    }
    std::vector<double> cts;
    for (int w = 0; w < wells; ++w) {
        // Noise can cross the threshold too, so the growth verdict is asked first and a well
        // without growth gets 0.0 whatever its curve does.
        cts.push_back(chain.GetBaseline(w, 0).HasGrowth()
                          ? CCtFinder::FindCt(chain.GetCurves(7).Curve(w, 0), automatic.GetThreshold())
                          : 0.0);
    }
    if (threshold != nullptr) {
        *threshold = automatic.GetThreshold();
    }
    return cts;
}

// The capacity that makes a well starting its rise at cycle 15 end `rise` times its
// background at the last cycle.
double CapacityFor(const synthetic::SlowAssay& a, double rise, int cycles)
{
    // The rise counts the background itself, so a rise of 10 means 9 backgrounds of signal on top
    // of it.
    const double last = (rise - 1.0) * a.dBackground;
    // Rearranges ln(last / onset level) + (last - onset level) / capacity = rate * (cycles -
    // onset) for the capacity. The divisor has to be above 0, so the rise asked for must stay
    // below what pure exponential growth would reach by the last cycle.
    return (last - a.dOnsetLevel) / (a.Rate() * (cycles - a.dOnset) - std::log(last / a.dOnsetLevel));
}

} // namespace

// Assays with a poor efficiency rise steadily to the last cycle without levelling off.
// Their growth must not be taken for background (which called every well negative), and
// a two-fold dilution series keeps its true, poor slope.
TEST(CAmplifyChainTest, SlowAssaysWithoutPlateauGetTheirCtAndSlope)
{
    struct Case
    {
        double dEfficiency;
        double dRise; // the strongest well's last reading over its background
        int nCycles;
    };
    const Case cases[] = {{0.5, 10.0, 40}, {0.5, 10.0, 45}, {0.5, 36.0, 45}, {0.6, 10.0, 45},
                          {0.6, 36.0, 40}, {0.6, 50.0, 45}, {0.7, 10.0, 40}, {0.7, 10.0, 45},
                          {0.7, 36.0, 45}, {0.7, 50.0, 40}};
    for (const Case& c : cases) {
        const std::string name = "efficiency " + std::to_string(c.dEfficiency) + ", rise " +
                                 std::to_string(c.dRise) + ", " + std::to_string(c.nCycles) + " cycles";
        synthetic::SlowAssay assay{.dEfficiency = c.dEfficiency};
        assay.dCapacity = CapacityFor(assay, c.dRise, c.nCycles);
        std::vector<std::vector<double>> wells;
        std::vector<synthetic::SlowAssay> truth;
        std::vector<double> logQuantity;
        for (int step = 0; step < 4; ++step) {
            for (unsigned replicate = 0; replicate < 3; ++replicate) {
                synthetic::SlowAssay well = assay;
                // Halving the quantity delays the onset by the time growth needs to double. At
                // efficiency 0.5, a factor of 1.5 per cycle, that is ln(2) / ln(1.5), about 1.71
                // cycles.
                well.dOnset += step * std::log(2.0) / assay.Rate();
                well.nSeed = 10u * step + replicate + 1;
                wells.push_back(synthetic::SlowCurve(well, c.nCycles));
                truth.push_back(well);
                logQuantity.push_back(-step * std::log10(2.0));
            }
        }
        CAmplifyChain chain;
        DefaultFilters(chain);
        ASSERT_TRUE(chain.Process(Plate(wells, 1, c.nCycles), c.nCycles));
        double threshold = 0.0;
        const std::vector<double> cts = AutomaticCts(chain, static_cast<int>(wells.size()), &threshold);
        for (std::size_t w = 0; w < wells.size(); ++w) {
            // The threshold is derived from the plate and changes with the case, so the expected
            // Ct is worked out from the well's own model at that same threshold rather than fixed
            // in the table.
            EXPECT_NEAR(cts[w], truth[w].Crossing(threshold), 0.5)
                << name << ", well " << w << ", baseline to cycle "
                << chain.GetBaseline(static_cast<int>(w), 0).GetEnd();
        }
        // Efficiency 0.5 gives -1 / log10(1.5), about -5.68, and 0.7 gives about -4.34.
        EXPECT_NEAR(Slope(logQuantity, cts), -1.0 / std::log10(1.0 + c.dEfficiency), 0.1) << name;
    }
}

// Over many seeds: flat and drifting negatives stay without a Ct, and noisy drifting
// positives do not get one early because a short, quiet stretch of background ended
// their baseline at a noise bump.
TEST(CAmplifyChainTest, FalsePositiveAndEarlyCtRatesOverManySeeds)
{
    constexpr int kRunCycles = 40;
    constexpr double kNoise = 5.0;
    constexpr double kThreshold = 10.0 * kNoise;
    // The four drifts make 12000 negatives, of which the limit of 0.03 percent allows 3. The ten
    // positive cases share 3000 wells, 300 seeds apiece, and 0.5 percent of those is 15, so at
    // most 14 may come early.
    constexpr unsigned kSeeds = 3000;
    int falsePositives = 0, negatives = 0;
    for (double drift : {0.0, 3.0, -4.0, 8.0}) {
        std::vector<std::vector<double>> wells;
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            wells.push_back(synthetic::Curve(
                {.dDrift = drift, .dAmplitude = 0.0, .dNoise = kNoise, .nSeed = 100000 + seed}, kRunCycles));
        }
        CAmplifyChain chain;
        DefaultFilters(chain);
        ASSERT_TRUE(chain.Process(Plate(wells, 1, kRunCycles), kRunCycles));
        for (int w = 0; w < static_cast<int>(wells.size()); ++w, ++negatives) {
            if (chain.GetBaseline(w, 0).HasGrowth() &&
                CCtFinder::FindCt(chain.GetCurves(7).Curve(w, 0), kThreshold) > 0.0) {
                ++falsePositives;
            }
        }
    }
    struct Case
    {
        double dCt, dAmplitude, dDrift;
    };
    const Case cases[] = {{33.0, 100.0, 0.0},   {34.0, 137.0, 3.0},  {35.0, 137.0, -4.0},
                          {36.0, 300.0, 8.0},   {38.0, 600.0, -4.0}, {25.0, 300.0, 3.0},
                          {28.0, 1000.0, -4.0}, {30.0, 137.0, 8.0},  {22.0, 10000.0, 5.0},
                          {30.0, 10000.0, -4.0}};
    int early = 0, positives = 0;
    for (const Case& c : cases) {
        std::vector<std::vector<double>> wells;
        for (unsigned seed = 1; seed <= kSeeds / std::size(cases); ++seed) {
            // The generator's seeds run from 7001 to 7300, so the seed printed in a failure
            // message below needs 7000 added.
            synthetic::Amplification a{
                .dDrift = c.dDrift, .dAmplitude = c.dAmplitude, .dNoise = kNoise, .nSeed = 7000 + seed};
            a.dMidpoint = c.dCt + a.dSlope * std::log(c.dAmplitude / kThreshold - 1.0);
            wells.push_back(synthetic::Curve(a, kRunCycles));
        }
        CAmplifyChain chain;
        DefaultFilters(chain);
        ASSERT_TRUE(chain.Process(Plate(wells, 1, kRunCycles), kRunCycles));
        for (int w = 0; w < static_cast<int>(wells.size()); ++w, ++positives) {
            const double ct = CCtFinder::FindCt(chain.GetCurves(7).Curve(w, 0), kThreshold);
            EXPECT_TRUE(chain.GetBaseline(w, 0).HasGrowth()) << "Ct " << c.dCt << ", seed " << w + 1;
            EXPECT_GT(ct, 0.0) << "Ct " << c.dCt << ", seed " << w + 1;
            // A Ct of 0.0 means a missing one and has already failed the check above, so it is not
            // counted as early too.
            if (ct > 0.0 && ct < c.dCt - 1.0) {
                ++early;
            }
        }
    }
    const double falsePositiveRate = 100.0 * falsePositives / negatives;
    const double earlyRate = 100.0 * early / positives;
    RecordProperty("false_positive_percent", std::to_string(falsePositiveRate));
    RecordProperty("early_ct_percent", std::to_string(earlyRate));
    std::cout << "false positives: " << falsePositives << " of " << negatives << " (" << falsePositiveRate
              << " %); Ct more than a cycle early: " << early << " of " << positives << " (" << earlyRate
              << " %)\n";
    EXPECT_LE(falsePositiveRate, 0.03);
    EXPECT_LT(earlyRate, 0.5);
}
