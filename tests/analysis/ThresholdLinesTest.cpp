/*
 * Checks the threshold lines of a chart against the analysis rows they are built from. Building
 * and reloading carry values from the rows to the lines; typing or dragging goes the other way,
 * storing the value in the row, making it manual and regenerating the channel's Ct. The tests
 * share a fixture with one amplifying well and compare row, line and Ct after each step, including
 * for refused input. The channel list and the choice of the next channel are checked at the end.
 */
#include "analysis/ThresholdLines.h"

#include "analysis/AnalysisParaRows.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/CLanguageInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kThresholdLinesCycles = 40;

// Six channels, the last the turbidity channel; rows for every channel but the fifth. Well 0
// has a rising curve on the first channel.
class ThresholdLinesTest : public testing::Test
{
protected:
    // Channel 2 has an empty dye name and channel 3 repeats FAM, which the naming test relies on.
    // Only channel 0 starts with an automatic threshold. Every row has its own values, 0.1 to 0.4
    // and 1000 to 4000, so a line that took its values from another channel's row would show.
    void SetUp() override
    {
        CLanguageInfo::GetInstance()->InitLanguageText(
            CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
        m_doc.InitDyeChannelInfo({u"FAM", u"VIC", u"", u"FAM", u"Cy5", u"MOT"}, {});
        m_doc.SetCalibrateChannel(6);
        CDataAnalysisPara* para = m_doc.GetAnalysisPara();
        const double thresholds[] = {0.1, 0.2, 0.3, 0.4};
        for (int c = 0; c < 4; ++c) {
            auto* row = new tagAnaAmplifyPara;
            row->strDye = m_doc.GetOneChannelDyeName(c);
            row->strTarget = u"T";
            row->nThresholdMode = c == 0 ? THRESHOLD_AUTO : THRESHOLD_MANUAL_DELTA_RN;
            row->dNormThreshold = thresholds[c];
            row->dDeltaRnThreshold = 1000.0 * (c + 1);
            para->AddAmplifyPara(row);
        }
        std::vector<double> curve(kThresholdLinesCycles);
        for (int k = 0; k < kThresholdLinesCycles; ++k) {
            // A sigmoid rising from 3000 to 12000, with k + 1 as the cycle number. Its midpoint is
            // cycle 20, where the value is 3000 + 4500 = 7500.
            curve[k] = 3000.0 + 9000.0 / (1.0 + std::exp(-(k + 1 - 20.0) / 1.5));
        }
        m_doc.GetTubeInfoAt(0)->SetSampleType(SAMPLE_TYPE_UNKNOWN);
        m_doc.SetAmplifyRawData(0, 0, curve);
        m_doc.ProcessAmplifyFluData(5);
    }
    // Only for channels that have a row: the result is dereferenced without a check.
    tagAnaAmplifyPara& Row(int c) { return *GetChannelAmplifyRow(&m_doc, c); }

    CExperimentData m_doc;
};

} // namespace

TEST_F(ThresholdLinesTest, BuildingGivesEveryChannelButTheTurbidityOneItsRowsLine)
{
    std::vector<CChanThreInfo> normalized;
    std::vector<CChanThreInfo> deltaRn;
    ASSERT_EQ(BuildThresholdLines(&m_doc, CChanThreInfo::kKindNormalized, normalized), kThresholdDone);
    ASSERT_EQ(BuildThresholdLines(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn), kThresholdDone);
    ASSERT_EQ(normalized.size(), 5u);
    ASSERT_EQ(deltaRn.size(), 5u);
    // Colours go by channel and not by dye: channels 0 and 3 are both FAM but differ in colour.
    const ARGB colours[] = {0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFF8A0000, 0xFFE1C715};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(normalized[c].m_nChannel, c);
        EXPECT_EQ(deltaRn[c].m_nKind, CChanThreInfo::kKindDeltaRn);
        EXPECT_EQ(normalized[c].m_lines[3].m_colour, colours[c]);
    }
    EXPECT_EQ(normalized[1].GetCurSelThreInfo(), &normalized[1].m_lines[0]);
    EXPECT_EQ(normalized[1].m_lines[0].m_dManualValue, 0.2);
    EXPECT_EQ(normalized[1].m_lines[0].m_bAuto, 0);
    EXPECT_EQ(normalized[0].m_lines[0].m_bAuto, 1); // an automatic row draws at its automatic value
    EXPECT_EQ(normalized[0].m_lines[0].Value(), 0.1);
    EXPECT_EQ(deltaRn[3].GetCurSelThreInfo()->m_dAutoValue, 4000.0);
    EXPECT_EQ(deltaRn[3].m_strDye, CString(u"FAM"));
    // The fifth channel has no row: its line keeps the defaults instead of the fourth's values.
    EXPECT_EQ(deltaRn[4].m_strDye, CString());
    EXPECT_EQ(deltaRn[4].GetCurSelThreInfo()->m_dManualValue, 1.0);

    // A document without channels and a null document are told apart by their return codes.
    CExperimentData empty;
    EXPECT_EQ(BuildThresholdLines(&empty, 0, normalized), kThresholdNoChannels);
    EXPECT_EQ(BuildThresholdLines(nullptr, 0, normalized), kThresholdNoDocument);
}

TEST_F(ThresholdLinesTest, ReloadingSkipsTheTurbidityChannelAndReportsAMissingElement)
{
    std::vector<CChanThreInfo> deltaRn;
    BuildThresholdLines(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn);
    // Set on the line alone, not in the document, so reloading has to put it back to 0.
    deltaRn[1].m_nLog = 1;
    Row(1).dDeltaRnThreshold = 1234.0;
    Row(1).nThresholdMode = THRESHOLD_AUTO;
    ASSERT_EQ(ReloadThresholdLines(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn), kThresholdDone);
    EXPECT_EQ(deltaRn[1].m_nLog, 0);
    EXPECT_EQ(deltaRn[1].GetCurSelThreInfo()->m_dAutoValue, 1234.0);
    EXPECT_EQ(deltaRn[1].GetCurSelThreInfo()->m_bAuto, 1);
    // Four elements are left for the five channels that need a line.
    deltaRn.pop_back();
    EXPECT_EQ(ReloadThresholdLines(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn), kThresholdMissingElement);

    std::vector<CChanThreInfo> normalized;
    BuildThresholdLines(&m_doc, CChanThreInfo::kKindNormalized, normalized);
    Row(2).dNormThreshold = 0.75;
    Row(2).dDeltaRnThreshold = 750.0;
    // deltaRn still has only four elements here. Loading both kinds returns kThresholdDone all the
    // same, where reloading reported the gap.
    ASSERT_EQ(LoadThresholdsFromPara(&m_doc, normalized, deltaRn), kThresholdDone);
    EXPECT_EQ(normalized[2].m_lines[0].m_dManualValue, 0.75);
    EXPECT_EQ(deltaRn[2].m_lines[1].m_dManualValue, 750.0);
}

TEST_F(ThresholdLinesTest, ATypedOrDraggedThresholdIsStoredAndMovesTheChannelsCt)
{
    std::vector<CChanThreInfo> deltaRn;
    BuildThresholdLines(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn);
    CDyeTargetInfo& target = *m_doc.GetTubeInfoAt(0)->GetTargetInfo(0);
    // Above its base of 3000, the curve from SetUp reaches 1500 near cycle 17.6 and 6000 near
    // cycle 21.0, so the Ct must move by clearly more than one cycle.
    ASSERT_EQ(ApplyTypedThreshold(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn, 0, u"1500"), kThresholdDone);
    const double lowCt = target.m_dCt;
    ASSERT_EQ(ApplyTypedThreshold(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn, 0, u"6000"), kThresholdDone);
    EXPECT_GT(target.m_dCt, lowCt + 1.0);
    EXPECT_EQ(Row(0).dDeltaRnThreshold, 6000.0);
    EXPECT_EQ(Row(0).nThresholdMode, THRESHOLD_MANUAL_DELTA_RN);
    EXPECT_EQ(deltaRn[0].m_lines[1].m_bAuto, 0);
    EXPECT_EQ(deltaRn[0].m_lines[3].m_dManualValue, 1.0) << "the partner line is left alone";

    const double ct = target.m_dCt;
    // A marker no regeneration would produce: if it survives, the Ct was not recalculated.
    // "6000.00" equals the stored 6000, because the numbers are compared and not the texts.
    target.m_dCt = -7.0;
    EXPECT_EQ(ApplyTypedThreshold(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn, 0, u"6000.00"),
              kThresholdUnchanged);
    EXPECT_EQ(target.m_dCt, -7.0) << "nothing regenerated";
    // The real Ct is put back so that the later checks do not start from the marker.
    target.m_dCt = ct;

    std::vector<CChanThreInfo> normalized;
    BuildThresholdLines(&m_doc, CChanThreInfo::kKindNormalized, normalized);
    EXPECT_EQ(ApplyTypedThreshold(&m_doc, CChanThreInfo::kKindNormalized, normalized, 0, u"0.5"),
              kThresholdDone);
    EXPECT_EQ(Row(0).dNormThreshold, 0.5);
    EXPECT_EQ(Row(0).nThresholdMode, THRESHOLD_MANUAL_NORMALIZED);
    // Channel 4 has a line but no row to store into, and channel 5 has no line at all; both are
    // refused.
    EXPECT_EQ(ApplyTypedThreshold(&m_doc, CChanThreInfo::kKindNormalized, normalized, 4, u"1"),
              kThresholdRefused);
    EXPECT_EQ(ApplyTypedThreshold(&m_doc, CChanThreInfo::kKindNormalized, normalized, 5, u"1"),
              kThresholdRefused);

    // A drag: the chart has already moved the line.
    deltaRn[0].m_lines[1].m_dManualValue = 2500.0;
    double stored = 0.0;
    // The value is read from the line, stored in the row and handed back through the last
    // argument. 2500 is reached near cycle 18.6, earlier than the 6000 behind ct.
    ASSERT_EQ(StoreDraggedThreshold(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn, 0, stored), kThresholdDone);
    EXPECT_EQ(stored, 2500.0);
    EXPECT_EQ(Row(0).dDeltaRnThreshold, 2500.0);
    EXPECT_LT(target.m_dCt, ct);
    EXPECT_EQ(ThresholdCurveCode(m_doc, CChanThreInfo::kKindDeltaRn), DATA_DELTA_RN);
    m_doc.SetNormalizeSelectLogState(1);
    EXPECT_EQ(ThresholdCurveCode(m_doc, CChanThreInfo::kKindNormalized), DATA_NORMALIZED_LOG);
}

// The hostile inputs of every numeric field: a refused text changes neither the row, nor the line,
// nor the Ct; an accepted one is stored as the number shown.
TEST_F(ThresholdLinesTest, ATypedThresholdIsReadWholeOrRefusedWithNothingChanged)
{
    // stored is what both row and line must hold afterwards; for a refused text that is the 1000
    // set before each case.
    struct Case
    {
        const char16_t* typed;
        int result;
        double stored;
    };
    // "1e3" is a valid way to write 1000 and therefore counts as unchanged. The upper limit is
    // inclusive: 1000000 is accepted and 1000000.01 is not. "50,5" is refused as a whole instead
    // of being read as 50, while full-width digits and surrounding spaces are accepted.
    const Case cases[] = {
        {u"", kThresholdNotANumber, 1000.0},
        {u"abc", kThresholdNotANumber, 1000.0},
        {u"nan", kThresholdNotANumber, 1000.0},
        {u"inf", kThresholdNotANumber, 1000.0},
        {u"1e999", kThresholdNotANumber, 1000.0},
        {u"0", kThresholdNotANumber, 1000.0},
        {u"-0", kThresholdNotANumber, 1000.0},
        {u"50,5", kThresholdNotANumber, 1000.0},
        {u"1000000.01", kThresholdNotANumber, 1000.0},
        {u"1e3", kThresholdUnchanged, 1000.0},
        {u"２５００", kThresholdDone, 2500.0},
        {u"1000000", kThresholdDone, 1000000.0},
        {u" 0.01 ", kThresholdDone, 0.01},
    };
    CDyeTargetInfo& target = *m_doc.GetTubeInfoAt(0)->GetTargetInfo(0);
    for (const Case& c : cases) {
        // An accepted case changes the row, so each case first restores it, rebuilds the lines
        // from it and regenerates the Ct. Without that, ct would belong to the previous case's
        // threshold.
        Row(0).nThresholdMode = THRESHOLD_MANUAL_DELTA_RN;
        Row(0).dDeltaRnThreshold = 1000.0;
        std::vector<CChanThreInfo> deltaRn;
        BuildThresholdLines(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn);
        m_doc.GenerateOneChannelCt(1, DATA_DELTA_RN, 1);
        const double ct = target.m_dCt;
        const std::string typed = CString(c.typed).ToUtf8();
        EXPECT_EQ(ApplyTypedThreshold(&m_doc, CChanThreInfo::kKindDeltaRn, deltaRn, 0, c.typed), c.result)
            << typed;
        EXPECT_EQ(Row(0).dDeltaRnThreshold, c.stored) << typed;
        EXPECT_EQ(deltaRn[0].m_lines[1].m_dManualValue, c.stored) << typed;
        // The Ct may differ only when a new threshold was stored; refused and unchanged inputs
        // must leave it exactly equal.
        EXPECT_EQ(target.m_dCt == ct, c.result != kThresholdDone) << typed;
        // An empty text means there is nothing to object to, which includes a value equal to the
        // stored one.
        EXPECT_EQ(TypedThresholdRefusal(m_doc, CChanThreInfo::kKindDeltaRn, c.typed).IsEmpty(),
                  c.result != kThresholdNotANumber)
            << typed;
    }
    // On the logarithmic scale the threshold is a logarithm: 0 and negatives are thresholds there.
    m_doc.SetThresholdLogUnits(CChanThreInfo::kKindDeltaRn, 1);
    EXPECT_TRUE(TypedThresholdRefusal(m_doc, CChanThreInfo::kKindDeltaRn, u"-0.5").IsEmpty());
    // 7 lies between the accepted 0.01 and 1000000 of the cases above but is refused here, so the
    // limits change with the scale.
    EXPECT_FALSE(TypedThresholdRefusal(m_doc, CChanThreInfo::kKindDeltaRn, u"7").IsEmpty());
}

TEST_F(ThresholdLinesTest, ChannelListEntriesStayUniqueSoThatEntryIIsChannelI)
{
    const std::vector<CString> names = ThresholdChannelNames(m_doc);
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], CString(u"FAM"));
    // A channel without a dye name is called by its number counted from 1, so index 2 ends in 3. A
    // repeated name gets its number in brackets, and the first FAM stays plain.
    EXPECT_TRUE(names[2].Right(1) == u"3") << names[2];
    EXPECT_EQ(names[3], CString(u"FAM (4)"));
    EXPECT_EQ(names[5], CString(u"MOT"));
    m_doc.SetBeVEXAExperFile(1);
    EXPECT_EQ(ThresholdChannelNames(m_doc).size(), 5u);
}

TEST(NextThresholdChannelTest, TheListFollowsTheSwitchedOnChannels)
{
    struct Case
    {
        std::vector<int> states;
        int channel;
        int state;
        int expected;
        int target;
    };
    // The states already include the click being handled. In the second case channel 0 has just
    // been switched off and channel 2 is the one still on, so the selection moves there. Where no
    // channel can be chosen, target keeps its -9.
    const Case cases[] = {
        {{1, 1, 1}, 1, 1, kChannelSelected, 1},    {{0, 0, 1}, 0, 0, kOtherChannelSelected, 2},
        {{0, 0, 0}, 1, 0, kNoChannelOn, -9},       {{1, 1}, -1, 1, kBadChannel, -9},
        {{1, 1}, 2, 1, kChannelBeyondButtons, -9},
    };
    for (const Case& c : cases) {
        int target = -9;
        EXPECT_EQ(NextThresholdChannel(c.states, c.channel, c.state, target), c.expected);
        EXPECT_EQ(target, c.target);
    }
}
