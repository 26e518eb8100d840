/*
 * Runs a whole experiment document from raw readings to Ct and Tm. The fixture builds a plate
 * whose first twelve wells amplify in FAM while VIC stays constant; Collect feeds it cycle by
 * cycle, ProcessAmplifyFluData derives the curves and baselines, and GenerateCt then writes the
 * results into the wells' targets. Tests change curves, rows or filters before the step that reads
 * them. Melt data follow a similar path through ProcessMeltFluData. The last tests import recorded
 * runs and compare the Ct with the instrument's own Cq.
 */
#include "external/cyclonix/CExperimentCurves.h"
#include "external/cyclonix/CExperimentData.h"

#include "InstrumentData.h"
#include "SyntheticCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCurveCycles = 40;

// Makes a parameter row that is handed to the document through AddAmplifyPara. Some tests keep the
// pointer and later read from it the threshold that the document wrote back, so the document has
// to work on this very object and not on a copy. An empty target name makes the row serve wells
// without a row of their own.
tagAnaAmplifyPara* Row(int channelNo, const char16_t* dye, const char16_t* target = u"")
{
    auto* row = new tagAnaAmplifyPara;
    row->nChannelNo = channelNo;
    row->strDye = dye;
    row->strTarget = target;
    return row;
}
constexpr int kWells = kPlateWellCount;

// Well w's FAM curve: wells 0-11 amplify (mid-points 20..31), the rest stay flat.
synthetic::Amplification FamWell(int well)
{
    // The background differs by 10 counts from well to well, so a mix-up of wells would change the
    // normalized results.
    synthetic::Amplification a{.dBackground = 3000.0 + 10.0 * well, .dDrift = 3.0, .dNoise = 8.0};
    a.nSeed = static_cast<unsigned>(well + 1);
    if (well < 12) {
        a.dMidpoint = 20.0 + well;
    } else {
        a.dAmplitude = 0.0;
    }
    return a;
}

// A document filled the way a run fills it: one acquisition per cycle and channel.
class DocumentCurvesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.InitDyeChannelInfo({u"FAM", u"VIC"}, {RGB(0, 0, 255), RGB(0, 255, 0)});
        for (int w = 0; w < kWells; ++w) {
            m_doc.GetTubeInfoAt(w)->SetSampleType(SAMPLE_TYPE_UNKNOWN);
            m_curves.push_back(synthetic::Curve(FamWell(w), kCurveCycles));
        }
        // One row per channel, both with an empty target. Channel numbers in rows count from 1,
        // while GetAmplifyParaBy and Target count from 0.
        for (int channelNo = 1; channelNo <= 2; ++channelNo) {
            m_doc.GetAnalysisPara()->AddAmplifyPara(Row(channelNo, channelNo == 1 ? u"FAM" : u"VIC"));
        }
    }

    // Tops the document up to the given number of cycles, starting from what it already holds, so
    // Collect(2) followed by Collect(3) adds one cycle only. FAM is rounded to whole counts as it
    // is stored. A test that alters m_curves has to do so before this call, because collected
    // readings are not refreshed.
    void Collect(int cycles)
    {
        for (int k = m_doc.GetAmplifyDataNum(); k < cycles; ++k) {
            std::vector<unsigned int> fam(kWells), vic(kWells, 1500u);
            for (int w = 0; w < kWells; ++w) {
                fam[w] = static_cast<unsigned int>(std::lround(m_curves[w][k]));
            }
            m_doc.AddAmplifyFluOriginalData(fam.data(), kWells, 1);
            m_doc.AddAmplifyFluOriginalData(vic.data(), kWells, 2);
        }
    }

    // Both indexes count from 0, unlike the curve getters, whose well number counts from 1:
    // Target(0, 0) belongs to well 1 there.
    CDyeTargetInfo& Target(int well, int channel)
    {
        return *m_doc.GetTubeInfoAt(well)->GetTargetInfo(channel);
    }

    CExperimentData m_doc;
    std::vector<std::vector<double>> m_curves;
};

} // namespace

TEST_F(DocumentCurvesTest, RunDataGetsEveryCodeAndCt)
{
    Collect(kCurveCycles);
    ASSERT_NE(m_doc.ProcessAmplifyFluData(5), 0);
    ASSERT_NE(m_doc.GenerateCt(1, 1, DATA_DELTA_RN), 0);
    for (int w = 0; w < 12; ++w) {
        const double expected = synthetic::ExactCrossing(FamWell(w), 1000.0);
        EXPECT_NEAR(Target(w, 0).m_dCt, expected, 0.25) << "well " << w;
        EXPECT_EQ(Target(w, 0).m_bNegative, 0) << "well " << w;
    }
    // The first flat well, one in the middle and the last of the plate; no crossing is stored as a
    // Ct of 0 together with the negative flag.
    for (int w : {12, 50, 95}) {
        EXPECT_EQ(Target(w, 0).m_dCt, 0.0);
        EXPECT_EQ(Target(w, 0).m_bNegative, 1);
    }
    // Code 8 is left out on purpose: it has no curve, and the single-value getter answers NaN for
    // it below.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
        // Two entries longer than the run, so that the getter has to mark the uncollected tail
        // with NaN.
        std::vector<double> values(kCurveCycles + 2);
        ASSERT_EQ(m_doc.GetAmplifyChannelFluY(1, code, 0, kCurveCycles + 2, values.data()), 0);
        EXPECT_TRUE(std::isfinite(values[kCurveCycles - 1])) << "code " << code;
        EXPECT_TRUE(std::isnan(values[kCurveCycles])) << "code " << code << " past the run";
        EXPECT_EQ(m_doc.GetAmplifyChannelCycleFluY(1, code, 0, kCurveCycles - 1), values[kCurveCycles - 1]);
    }
    // Well 1 has its mid-point at cycle 20, so by cycle 40 it sits on its plateau of 10000 above
    // the baseline.
    EXPECT_NEAR(m_doc.GetAmplifyChannelCycleFluY(1, DATA_DELTA_RN, 0, kCurveCycles - 1), 10000.0, 200.0);
    // The single-value getter reports a bad well, code or channel as NaN, whereas the array getter
    // below returns -1. Well 0 is invalid because well numbers start at 1.
    EXPECT_TRUE(std::isnan(m_doc.GetAmplifyChannelCycleFluY(0, DATA_DELTA_RN, 0, 1)));
    EXPECT_TRUE(std::isnan(m_doc.GetAmplifyChannelCycleFluY(1, 8, 0, 1)));
    EXPECT_TRUE(std::isnan(m_doc.GetAmplifyChannelCycleFluY(1, DATA_DELTA_RN, 2, 1)));
    double out[2];
    EXPECT_EQ(m_doc.GetAmplifyChannelFluY(97, DATA_DELTA_RN, 0, 2, out), -1);
    EXPECT_EQ(m_doc.GetAmplifyChannelFluY(1, DATA_DELTA_RN, 0, 2, nullptr), -1);
}

// Ct generation measures from the baselines the processing found, and gives no Ct to a
// curve that never grew out of its background, however low the line is drawn.
TEST_F(DocumentCurvesTest, CtRestsOnTheProcessingsBaselines)
{
    Collect(kCurveCycles);
    ASSERT_NE(m_doc.ProcessAmplifyFluData(5), 0);
    const CExperimentData::BaselineSet& baselines = m_doc.GetAmplifyBaselines();
    // Indexed by channel first and by well second.
    ASSERT_EQ(baselines.size(), 2u);
    ASSERT_EQ(baselines[0].size(), static_cast<std::size_t>(kWells));
    for (int w = 0; w < kWells; ++w) {
        EXPECT_TRUE(baselines[0][w].IsValid()) << "well " << w;
        EXPECT_EQ(baselines[0][w].HasGrowth(), w < 12) << "well " << w;
    }
    // At 4 counts the noise of 8 alone crosses the line in flat wells, so only the growth verdict
    // kept with the baseline can hold their Ct at 0.
    m_doc.GetAmplifyParaBy(0)->dDeltaRnThreshold = 4.0; // half the noise
    m_doc.GenerateCt(1, 1, DATA_DELTA_RN);
    for (int w = 0; w < kWells; ++w) {
        EXPECT_EQ(Target(w, 0).m_dCt > 0.0, w < 12) << "well " << w;
        EXPECT_EQ(Target(w, 0).m_bNegative, w < 12 ? 0 : 1) << "well " << w;
    }
    m_doc.GetAmplifyParaBy(0)->dDeltaRnThreshold = 1000.0;
    // Replaces one stored baseline with an empty one after processing. Ct generation must not fit
    // a new one in its place, so well 0 loses its Ct while well 1 keeps its own. Processing again
    // here would restore the baseline and defeat the check.
    m_doc.AmplifyBaselines()[0][0] = CBaselineFit();
    m_doc.GenerateCt(1, 1, DATA_DELTA_RN);
    EXPECT_EQ(Target(0, 0).m_dCt, 0.0) << "no baseline from the processing, no Ct";
    EXPECT_NEAR(Target(1, 0).m_dCt, synthetic::ExactCrossing(FamWell(1), 1000.0), 0.25);
    m_doc.ClearProcessedCurves();
    EXPECT_TRUE(m_doc.GetAmplifyBaselines().empty());
}

TEST_F(DocumentCurvesTest, ThresholdComesFromTheWellsRow)
{
    Collect(kCurveCycles);
    // Well 3's target has its own row with a higher threshold and a cut-off.
    Target(3, 0).SetTargetName(u"GeneX");
    // A second row for channel 1, which only the target name tells apart from the first, so the
    // lookup has to match both channel and target.
    tagAnaAmplifyPara* own = Row(1, u"FAM", u"GeneX");
    own->dDeltaRnThreshold = 5000.0;
    own->dCutOff = 22.0;
    m_doc.GetAnalysisPara()->AddAmplifyPara(own);
    m_doc.ProcessAmplifyFluData(5);
    m_doc.GenerateCt(1, 1, DATA_DELTA_RN);
    // 5000 is half the plateau, so the curve crosses near its mid-point at cycle 23. That is past
    // the row's cut-off of 22: the Ct is kept, yet the well is flagged negative.
    EXPECT_NEAR(Target(3, 0).m_dCt, synthetic::ExactCrossing(FamWell(3), 5000.0), 0.25);
    EXPECT_EQ(Target(3, 0).m_bNegative, 1) << "Ct beyond the row's cut-off";
    EXPECT_NEAR(Target(4, 0).m_dCt, synthetic::ExactCrossing(FamWell(4), 1000.0), 0.25);

    // Normalized: dF/F0 over each well's own background.
    m_doc.GenerateCt(1, 1, DATA_NORMALIZED);
    const double background = 3000.0 + 10.0 * 4 + 3.0 * 9; // about the middle of the automatic window
    // The background comes to 3000 + 40 + 27 = 3067, so the normalized threshold of 0.1
    // corresponds to about 307 counts. The background is only estimated here, hence the wider
    // tolerance.
    EXPECT_NEAR(Target(4, 0).m_dCt, synthetic::ExactCrossing(FamWell(4), 0.1 * background), 0.4);
}

TEST_F(DocumentCurvesTest, AutomaticThresholdIsWrittenBackInTheViewsUnits)
{
    Collect(kCurveCycles);
    tagAnaAmplifyPara* fam = m_doc.GetAmplifyParaBy(0);
    // Mode 0 makes Ct generation compute the threshold and store it in the row; the VIC row is
    // left in manual mode for comparison.
    fam->nThresholdMode = 0;
    m_doc.ProcessAmplifyFluData(5);
    m_doc.GenerateCt(1, 1, DATA_DELTA_RN);
    // A tenth of the plateau (10000): ten times the baseline noise (8) lies far below.
    EXPECT_NEAR(fam->dDeltaRnThreshold, 1000.0, 20.0);
    // Kept aside because generating Ct on the log curve writes the same field again, in log units.
    const double linear = fam->dDeltaRnThreshold;
    EXPECT_NEAR(Target(0, 0).m_dCt, synthetic::ExactCrossing(FamWell(0), linear), 0.25);
    EXPECT_EQ(Target(50, 0).m_dCt, 0.0);
    EXPECT_EQ(m_doc.GetAmplifyParaBy(1)->dDeltaRnThreshold, 1000.0) << "manual rows keep theirs";

    // The log state is switched before the transform, which converts thresholds to the scale now
    // selected: the manual 1000 becomes 3, and switching back below returns 1000. The automatic
    // FAM line is computed again by GenerateCt and must equal the logarithm of the linear one.
    m_doc.SetDeltaRnSelectLogState(1);
    EXPECT_EQ(m_doc.AutoTransformThresholdValue(1), 0);
    EXPECT_NEAR(m_doc.GetAmplifyParaBy(1)->dDeltaRnThreshold, 3.0, 1e-12);
    m_doc.GenerateCt(1, 1, DATA_DELTA_RN_LOG);
    EXPECT_NEAR(fam->dDeltaRnThreshold, std::log10(linear), 1e-9);
    m_doc.SetDeltaRnSelectLogState(0);
    m_doc.AutoTransformThresholdValue(1);
    EXPECT_NEAR(m_doc.GetAmplifyParaBy(1)->dDeltaRnThreshold, 1000.0, 1e-9);
}

// Without any amplification the automatic line is the noise line, and the drifting,
// noisy negatives stay under it.
TEST_F(DocumentCurvesTest, AllNegativePlateGetsNoCt)
{
    // The amplifying wells are flattened before Collect, which copies the curves into the
    // document.
    for (int w = 0; w < 12; ++w) {
        synthetic::Amplification flat = FamWell(w);
        flat.dAmplitude = 0.0;
        m_curves[w] = synthetic::Curve(flat, kCurveCycles);
    }
    Collect(kCurveCycles);
    tagAnaAmplifyPara* fam = m_doc.GetAmplifyParaBy(0);
    fam->nThresholdMode = 0;
    m_doc.ProcessAmplifyFluData(5);
    m_doc.GenerateCt(1, 1, DATA_DELTA_RN);
    // With no plateau to take a tenth of, ten times the noise of 8 gives a line of about 80
    // counts.
    EXPECT_NEAR(fam->dDeltaRnThreshold, 10.0 * 8.0, 15.0) << "ten times the baseline noise";
    for (int w = 0; w < kWells; ++w) {
        EXPECT_EQ(Target(w, 0).m_dCt, 0.0) << "well " << w;
        EXPECT_EQ(Target(w, 0).m_bNegative, 1) << "well " << w;
    }
}

TEST_F(DocumentCurvesTest, OneChannelCtLeavesTheOthers)
{
    Collect(kCurveCycles);
    m_doc.ProcessAmplifyFluData(5);
    // A marker value that the constant VIC signal could not produce: regenerating this channel as
    // well would replace it with 0.
    Target(0, 1).m_dCt = 33.0;
    EXPECT_NE(m_doc.GenerateOneChannelCt(1, DATA_DELTA_RN, 1), 0);
    EXPECT_GT(Target(0, 0).m_dCt, 1.0);
    EXPECT_EQ(Target(0, 1).m_dCt, 33.0);
    // Channel numbers count from 1 here and the document has two, so 3 is refused with 0, as is a
    // curve type that gives no Ct.
    EXPECT_EQ(m_doc.GenerateOneChannelCt(1, DATA_DELTA_RN, 3), 0);
    EXPECT_EQ(m_doc.GenerateCt(1, 1, 5), 0) << "no Ct on the filtered curve";
}

TEST_F(DocumentCurvesTest, SettingsOfTheDocumentAreApplied)
{
    Collect(kCurveCycles);
    // FAM spills 10 % into VIC; with the matrix set, VIC of an amplifying well stays flat.
    m_doc.m_ppAmpCrosstalk[0][1] = 0.1f;
    for (int w = 0; w < 12; ++w) {
        std::vector<double> vic(kCurveCycles);
        for (int k = 0; k < kCurveCycles; ++k) {
            vic[k] = 1500.0 + 0.1 * m_curves[w][k];
        }
        // Has to follow Collect, which stored a flat 1500 for VIC; these values replace it with
        // the reading that includes the spill.
        m_doc.SetAmplifyRawData(w, 1, vic);
    }
    for (int i = 0; i < m_doc.GetFilterCount(); ++i) {
        m_doc.GetFilterBy(i)->bEnable = 0;
    }
    m_doc.ProcessAmplifyFluData(5);
    m_doc.GenerateCt(1, 1, DATA_DELTA_RN);
    for (int w = 0; w < 12; ++w) {
        EXPECT_EQ(Target(w, 1).m_dCt, 0.0) << "well " << w;
        // The run stored FAM rounded to whole counts.
        EXPECT_NEAR(m_doc.GetAmplifyChannelCycleFluY(w + 1, DATA_CROSSTALK, 1, kCurveCycles - 1), 1500.0, 0.06);
    }
    for (int k = 0; k < kCurveCycles; ++k) {
        // With all filters disabled, the filtered curve has to equal the curve of the step before
        // it exactly, with no tolerance.
        EXPECT_EQ(m_doc.GetAmplifyChannelCycleFluY(1, DATA_FILTERED, 0, k),
                  m_doc.GetAmplifyChannelCycleFluY(1, DATA_TURBIDITY, 0, k))
            << "filters switched off";
    }
}

TEST_F(DocumentCurvesTest, LiveProcessingOfAPartlyCollectedRun)
{
    // Processes after each of the first five cycles, as a live view would, including runs too
    // short for a baseline window starting at cycle 3. Exactly the collected cycles may be finite:
    // after two of them, entries 0 and 1 hold values and the other 38 are NaN.
    for (int cycles = 1; cycles <= 5; ++cycles) {
        Collect(cycles);
        ASSERT_NE(m_doc.ProcessAmplifyFluData(5), 0);
        std::vector<double> values(kCurveCycles);
        ASSERT_EQ(m_doc.GetAmplifyChannelFluY(1, DATA_FILTERED, 0, kCurveCycles, values.data()), 0);
        for (int k = 0; k < kCurveCycles; ++k) {
            EXPECT_EQ(std::isfinite(values[k]), k < cycles) << "cycle " << k + 1 << " of " << cycles;
        }
        // Whether a Ct can be given this early is left open; the call only has to cope with so few
        // cycles.
        m_doc.GenerateCt(1, 1, DATA_DELTA_RN);
    }
    // A document without data reports failure with 0 from each of these steps.
    CExperimentData empty;
    EXPECT_EQ(empty.ProcessAmplifyFluData(5), 0);
    EXPECT_EQ(empty.ProcessMeltFluData(), 0);
    EXPECT_EQ(empty.GenerateCt(1, 1, DATA_DELTA_RN), 0);
}

TEST_F(DocumentCurvesTest, MeltPeaksGiveTm)
{
    // 151 readings in steps of 0.2 span 60 to 90 degrees, which covers the melting points used,
    // 80.0 to 81.1.
    const std::vector<double> temps = synthetic::Temperatures(60.0, 0.2, 151);
    m_doc.GetAnalysisPara()->SetMeltCurveParaCount(2);
    std::vector<std::vector<double>> melts;
    for (int w = 0; w < kWells; ++w) {
        melts.push_back(
            synthetic::MeltCurve({.dTm = 80.0 + 0.1 * (w % 12), .dProduct = w < 12 ? 7000.0 : 0.0}, temps));
    }
    for (std::size_t i = 0; i < temps.size(); ++i) {
        std::vector<unsigned int> fam(kWells), vic(kWells, 2000u);
        for (int w = 0; w < kWells; ++w) {
            fam[w] = static_cast<unsigned int>(std::lround(melts[w][i]));
        }
        m_doc.AddMeltFluOriginalData(fam.data(), kWells, 1, temps[i]);
        m_doc.AddMeltFluOriginalData(vic.data(), kWells, 2, temps[i]);
        // Eleven readings are in at index 10. Processing part of the melt at this point must not
        // spoil the full processing after the loop.
        if (i == 10) {
            EXPECT_NE(m_doc.MonitorProcessMeltFluData(11), 0);
        }
    }
    ASSERT_NE(m_doc.ProcessMeltFluData(), 0);
    for (int w = 0; w < 12; ++w) {
        EXPECT_NEAR(Target(w, 0).m_dTm1, 80.0 + 0.1 * w, 0.1) << "well " << w;
    }
    // Well 20 has no product, so its Tm stays 0 and its text is empty rather than a printed zero.
    EXPECT_EQ(Target(20, 0).m_dTm1, 0.0);
    EXPECT_TRUE(Target(20, 0).GetTm1String().IsEmpty());
    // The VIC signal is constant over temperature, so its derivative has no peak.
    EXPECT_EQ(Target(0, 1).m_dTm1, 0.0);
    std::vector<double> peak(151);
    ASSERT_EQ(m_doc.GetMeltChannelFluY(1, DATA_MELT_PEAK, 0, 151, peak.data()), 0);
    EXPECT_GT(*std::max_element(peak.begin(), peak.end()), 10.0);

    // An upper limit of 75 lies below the lowest melting point of 80, and processing again must
    // clear the Tm found before.
    m_doc.GetMeltAnaParamAt(0)->dMaxTemp = 75.0; // the product melts outside the row's window
    m_doc.ProcessMeltFluData();
    EXPECT_EQ(Target(0, 0).m_dTm1, 0.0);

    // A typed window beyond the collected temperatures and the wrong way round finds nothing.
    m_doc.GetMeltAnaParamAt(0)->dMinTemp = 1000.0;
    m_doc.GetMeltAnaParamAt(0)->dMaxTemp = -5.0;
    // A threshold below zero would let even a flat stretch pass as a peak, so a Tm of 0 here has
    // to come from the impossible window.
    m_doc.GetMeltAnaParamAt(0)->dPeakThreshold = -1.0;
    ASSERT_NE(m_doc.ProcessMeltFluData(), 0);
    EXPECT_EQ(Target(0, 0).m_dTm1, 0.0);
}

// Parameters are stored as typed; the processing holds them to what the curves allow, so a typo
// neither reads out of range nor keeps the window busy for long.
TEST_F(DocumentCurvesTest, TypedParametersBeyondTheCurvesAreHeldToThem)
{
    struct Case
    {
        const char* name;
        int baselineStart, baselineEnd;
        int medianWindow, smoothForward, smoothBackward, passes;
    };
    // The curves have 40 cycles, so each case exceeds them or the filters' sensible range in its
    // own way. Taken literally, 10000 passes alone would mean 38.4 million point updates per
    // filter for one channel of 96 wells.
    const Case cases[] = {
        {"baseline 0 to 1000", 0, 1000, 5, 1, 3, 1},
        {"baseline swapped", 1000, 0, 5, 1, 3, 1},
        {"ten thousand passes of wide filters", 3, 15, 10000, 10000, 10000, 10000},
        {"negative filter values", -5, -1, -3, -7, -7, -2},
    };
    Collect(kCurveCycles);
    for (const Case& c : cases) {
        tagAnaAmplifyPara* fam = m_doc.GetAnalysisPara()->GetAmplifyParaBy(0);
        // Manual mode, since with an automatic baseline the typed start and end would not be put
        // to the test.
        fam->bAutoBaseline = 0;
        fam->nBaselineStart = c.baselineStart;
        fam->nBaselineEnd = c.baselineEnd;
        // Starts from the default list and replaces its first two entries, so any further filters
        // stay as they are by default. The first takes one window width, the second separate
        // forward and backward reaches.
        std::vector<tagFilterItem> filters = CExperimentData::DefaultFilterList();
        filters[0] = {.bEnable = 1, .nType = 1, .nTimes = c.passes, .nParam1 = c.medianWindow, .nParam2 = 0};
        filters[1] = {.bEnable = 1,
                      .nType = 2,
                      .nTimes = c.passes,
                      .nParam1 = c.smoothForward,
                      .nParam2 = c.smoothBackward};
        m_doc.SetFilterList(filters);
        ASSERT_NE(m_doc.ProcessAmplifyFluData(2), 0) << c.name;
        ASSERT_NE(m_doc.GenerateCt(1, 1, DATA_DELTA_RN), 0) << c.name;
        std::vector<double> values(kCurveCycles);
        ASSERT_EQ(m_doc.GetAmplifyChannelFluY(1, DATA_DELTA_RN, 0, kCurveCycles, values.data()), 0) << c.name;
        // Every cycle has to come out finite, so a limited baseline must still leave a usable line
        // to subtract.
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }))
            << c.name;
        // The limits apply during processing only; the document keeps the number the user typed.
        EXPECT_EQ(m_doc.GetFilterBy(0)->nTimes, c.passes) << "stored as typed";
    }
}

namespace {

// Imports one value list per well, as a workbook import does, with `row` as the only
// amplification row, and generates Ct on `code`.
void AnalyseImported(CExperimentData& doc, const std::vector<instrument::Reaction>& reactions,
                     tagAnaAmplifyPara* row, int code = DATA_DELTA_RN)
{
    std::vector<std::vector<double>> lists;
    for (const instrument::Reaction& r : reactions) {
        lists.push_back(r.values);
    }
    // The caller keeps its pointer to the row and may read the threshold from it after the
    // analysis.
    doc.GetAnalysisPara()->AddAmplifyPara(row);
    // A fatal assertion ends only this helper, not the test that called it, which is why the
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(doc.SetTubeData(lists.data(), static_cast<int>(lists.size()), 1), 0);
    doc.SetTubeInfoToBeAllProcessed();
    ASSERT_NE(doc.ProcessAmplifyFluData(5), 0);
    ASSERT_NE(doc.GenerateCt(1, 1, code), 0);
}

} // namespace

// An imported run (one value list per well) gives the instrument's own Cq.
TEST(DocumentImportTest, ImportedStandardsGiveTheInstrumentsCq)
{
    const std::vector<instrument::Reaction> reactions = instrument::ReadAmplification(
        std::string(AMPLORA_TEST_DATA_DIR) + "/standards_two_fold_amplification.csv");
    // Guards the loop below, which indexes 24 reactions without a further check.
    ASSERT_EQ(reactions.size(), 24u);
    CExperimentData doc;
    tagAnaAmplifyPara* row = Row(1, u"");
    row->dDeltaRnThreshold = 0.25;
    ASSERT_NO_FATAL_FAILURE(AnalyseImported(doc, reactions, row));
    for (int w = 0; w < 24; ++w) {
        const CDyeTargetInfo* target = doc.GetTubeInfoAt(w)->GetTargetInfo(0);
        ASSERT_NE(target, nullptr);
        // A Cq of 40 or more means that the instrument saw no amplification, so only the negative
        // flag is compared and not the Ct.
        if (reactions[w].dInstrumentCq < 40.0) {
            EXPECT_NEAR(target->m_dCt, reactions[w].dInstrumentCq, 0.1) << reactions[w].strPosition;
        } else {
            EXPECT_EQ(target->m_bNegative, 1) << reactions[w].strPosition;
        }
    }
}

// The automatic threshold on real runs: every Ct next to the instrument's own Cq, and no
// Ct where the instrument found none (no-template controls among them).
TEST(DocumentImportTest, AutomaticThresholdGivesTheInstrumentsCq)
{
    struct Run
    {
        const char* file;
        const char* run; // the dye channel's run in a multi-channel file
        int nCode;
        double dLowest;
        double dHighest;
    };
    // The standards instrument drew its line at about 0.25 (0.4 of its background), the
    // EvaGreen one at about 27; the EvaGreen data come without their background, so
    // they have no normalized curves.
    const Run runs[] = {{"standards_two_fold_amplification.csv", "", DATA_DELTA_RN, 0.15, 0.25},
                        {"standards_two_fold_amplification.csv", "", DATA_NORMALIZED, 0.2, 0.4},
                        {"evagreen_amplification.csv", "_FAM", DATA_DELTA_RN, 15.0, 30.0}};
    for (const Run& run : runs) {
        std::vector<instrument::Reaction> reactions;
        for (const instrument::Reaction& r :
             instrument::ReadAmplification(std::string(AMPLORA_TEST_DATA_DIR) + "/" + run.file)) {
            // Searching for an empty string succeeds at once, so a file with an empty run name
            // keeps all its reactions, while "_FAM" selects one dye's run from the multi-channel
            // file.
            if (r.strRun.find(run.run) != std::string::npos) {
                reactions.push_back(r);
            }
        }
        ASSERT_FALSE(reactions.empty()) << run.file;
        CExperimentData doc;
        tagAnaAmplifyPara* row = Row(1, u"");
        row->nThresholdMode = 0;
        ASSERT_NO_FATAL_FAILURE(AnalyseImported(doc, reactions, row, run.nCode));
        // The automatic threshold is written to the field that belongs to the curve type, so the
        // code decides which one to read.
        const double threshold = run.nCode == DATA_NORMALIZED ? row->dNormThreshold : row->dDeltaRnThreshold;
        EXPECT_GT(threshold, run.dLowest) << run.file << " code " << run.nCode;
        EXPECT_LT(threshold, run.dHighest) << run.file << " code " << run.nCode;
        const int cycles = static_cast<int>(reactions[0].values.size());
        for (std::size_t w = 0; w < reactions.size(); ++w) {
            const instrument::Reaction& r = reactions[w];
            // Reactions were imported in list order, so the index of a reaction is also the index
            // of its tube.
            const CDyeTargetInfo* target = doc.GetTubeInfoAt(static_cast<int>(w))->GetTargetInfo(0);
            ASSERT_NE(target, nullptr);
            // A Cq of zero or below, or one at or past the last cycle, counts as none found. Such
            // a well must have no Ct at all, a stricter demand than the negative flag alone, which
            // a late crossing would also set.
            if (r.dInstrumentCq <= 0.0 || r.dInstrumentCq >= cycles) {
                EXPECT_EQ(target->m_dCt, 0.0) << run.file << " " << r.strPosition << " " << r.strSampleType;
                EXPECT_EQ(target->m_bNegative, 1) << run.file << " " << r.strPosition;
                continue;
            }
            // Curves rising by cycle 8 already grow inside the shortest automatic window
            // (cycles 3 to 8), which the instrument's own baseline did not include.
            const double tolerance = r.dInstrumentCq < 10.0 ? 1.5 : 0.6;
            EXPECT_NEAR(target->m_dCt, r.dInstrumentCq, tolerance)
                << run.file << " code " << run.nCode << " " << r.strPosition;
        }
    }
}
