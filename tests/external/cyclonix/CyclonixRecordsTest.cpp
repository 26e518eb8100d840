/*
 * Checks the plain record types behind an experiment: analysis parameters, wells, protocol
 * segments, turbidity calibration, axis ranges and sample groups. Much of it is about ownership: a
 * test copies a record, changes the copy and confirms that the original kept its values. The rest
 * pins down defaults, the text shown for values, and what lookups return when nothing matches. The
 * records are built in memory, so no test depends on a file or on another test.
 */
#include "external/cyclonix/CAxisInfo.h"
#include "external/cyclonix/CCalibrateParaTurbidity.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CSamIdSiteRelation.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CTubeInfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CyclonixRecordsTest, AmplifyRowDefaultsMatchTheParameterDialogs)
{
    const tagAnaAmplifyPara row;
    EXPECT_TRUE(row.strTarget.IsEmpty());
    EXPECT_TRUE(row.strDye.IsEmpty());
    EXPECT_EQ(row.nChannelNo, 0);
    EXPECT_EQ(row.bAutoBaseline, 1);
    EXPECT_EQ(row.nBaselineStart, 3);
    EXPECT_EQ(row.nBaselineEnd, 15);
    EXPECT_EQ(row.nThresholdMode, 2);
    EXPECT_DOUBLE_EQ(row.dNormThreshold, 0.1);
    EXPECT_DOUBLE_EQ(row.dDeltaRnThreshold, 1000.0);
    EXPECT_DOUBLE_EQ(row.dManualPara1, 0.1);
    EXPECT_DOUBLE_EQ(row.dManualPara2, 0.1);
    EXPECT_DOUBLE_EQ(row.dLimitPara, 7.0);
    EXPECT_DOUBLE_EQ(row.dCutOff, 50.0);

    tagAnaAmplifyPara mot;
    // The dye name alone decides, and the comparison is case-sensitive.
    mot.strDye = u"MOT";
    tagAnaAmplifyPara lower;
    lower.strDye = u"mot";
    EXPECT_TRUE(mot.IsTurbidityRow());
    EXPECT_FALSE(lower.IsTurbidityRow());

    const tagAnaMeltCurvePara melt;
    EXPECT_DOUBLE_EQ(melt.dMinTemp, 60.0);
    EXPECT_DOUBLE_EQ(melt.dMaxTemp, 90.0);
    EXPECT_DOUBLE_EQ(melt.dPeakThreshold, 10.0);
}

TEST(CyclonixRecordsTest, AnalysisParaCopiesOwnTheirRows)
{
    CDataAnalysisPara original;
    EXPECT_EQ(original.SetAmplifyParaCount(3), 3);
    EXPECT_EQ(original.SetMeltCurveParaCount(2), 2);
    // A negative count is refused with -1 and leaves the three rows in place, as the count checked
    // after the copy confirms.
    EXPECT_EQ(original.SetAmplifyParaCount(-1), -1);
    EXPECT_EQ(original.GetAmplifyParaBy(3), nullptr);
    // Rows made by setting the count get channel numbers starting at 1, so index 1 has channel 2.
    // A row constructed on its own has channel 0.
    EXPECT_EQ(original.GetMeltCurveParaBy(1)->nChannelNo, 2);
    original.GetAmplifyParaBy(1)->strDye = u"VIC";
    original.GetAmplifyParaBy(1)->strTarget = u"基因B";

    CDataAnalysisPara copy(original);
    EXPECT_TRUE(copy == original);
    copy.GetAmplifyParaBy(1)->dCutOff = 35.0;
    // Removing row 0 moves the VIC row from index 1 to 0 in the copy, which is why the lookup
    // below expects it there while the original still has it at 1.
    copy.DeleteOneAmplifyPara(0);
    copy.GetMeltCurveParaBy(0)->dMinTemp = 70.0;

    EXPECT_EQ(original.GetAmplifyParaCount(), 3);
    EXPECT_DOUBLE_EQ(original.GetAmplifyParaBy(1)->dCutOff, 50.0);
    EXPECT_DOUBLE_EQ(original.GetMeltCurveParaBy(0)->dMinTemp, 60.0);
    // Compares addresses: the lookup returns the stored row, so edits through it change the
    // record.
    EXPECT_EQ(copy.GetAmplifyParaByTarget(u"基因B", u"VIC"), copy.GetAmplifyParaBy(0));
    EXPECT_EQ(original.GetAmplifyParaByDye(u"ROX"), nullptr);

    const CDataAnalysisPara& sameCopy = copy;
    // Self-assignment through a reference. An operator that dropped its own rows before copying
    // would lose both of them here.
    copy = sameCopy;
    EXPECT_EQ(copy.GetAmplifyParaCount(), 2);
    original = copy;
    EXPECT_TRUE(original == copy);
}

TEST(CyclonixRecordsTest, WellCopiesAreIndependentAndResetsKeepTheLayout)
{
    // The index counts from 0 along rows of 12. 13 is row 1, column 1, shown as B2, and 95 = 7 *
    // 12 + 11 is H12.
    CTubeInfo well(13);
    well.InitDyeChannel(3);
    well.m_eSampleType = SAMPLE_TYPE_STANDARD;
    well.SetSampleID(u"S-1");
    well.SetPatientName(u"张三");
    well.GetTargetInfo(1)->SetDyeName(u"VIC");
    well.GetTargetInfo(1)->SetBeSelected(1);
    well.GetTargetInfo(1)->SetQuantity(1250.5, 1);
    well.GetTargetInfo(1)->m_dCt = 22.5;

    CTubeInfo copy = well;
    // The copy needs target objects of its own; shared ones would rename the dye in the first well
    // too.
    copy.GetTargetInfo(1)->SetDyeName(u"ROX");
    copy.SetPatientName(u"李四");
    EXPECT_EQ(well.GetDyeName(1), CString(u"VIC"));
    EXPECT_EQ(well.GetPatientName(), CString(u"张三"));

    EXPECT_EQ(well.GetTubeLabel(), CString(u"B2"));
    EXPECT_EQ(CTubeInfo(95).GetTubeLabel(), CString(u"H12"));
    // Channels count from 1 and targets from 0, so channel 2 is target 1. With three channels,
    // channel 4 and index 3 both give null.
    EXPECT_EQ(well.FindTargetInfoByChannel(2), well.GetTargetInfo(1));
    EXPECT_EQ(well.FindTargetInfoByChannel(4), nullptr);
    EXPECT_EQ(well.GetTargetInfo(3), nullptr);
    // Only one of the three targets has a quantity, and the other two add neither text nor
    // separators.
    EXPECT_EQ(well.GetAllChannelDensityString(), CString(u"1250.5"));

    // This reset clears what belongs to the sample, including the channel selection and the Ct,
    // but keeps the three targets and their dye names.
    well.Reset(CTubeInfo::RESET_SAMPLE);
    EXPECT_EQ(well.GetBeNoneSampleType(), 1);
    EXPECT_TRUE(well.GetSampleID().IsEmpty());
    EXPECT_TRUE(well.GetPatientName().IsEmpty());
    EXPECT_EQ(well.GetTargetCount(), 3);
    EXPECT_EQ(well.GetDyeName(1), CString(u"VIC"));
    EXPECT_EQ(well.GetSampleChannelSelectState(1), 0);
    EXPECT_DOUBLE_EQ(well.GetTargetInfo(1)->m_dCt, 0.0);
}

TEST(CyclonixRecordsTest, CalculatedQuantityTextKeepsNoValueApartFromNone)
{
    CTubeInfo well;
    well.InitDyeChannel(1);
    struct Case
    {
        bool set;
        double value;
        const char16_t* expected;
    };
    // Four outcomes must stay distinct: never set gives empty text, -1 gives N/A, and zero is a
    // real result shown as 0. Otherwise up to 8 decimals appear without trailing zeros, so
    // 327.454916291 loses its last digit and 100.0 becomes 100.
    const Case cases[] = {
        {false, 0.0, u""},     {true, -1.0, u"N/A"}, {true, 327.454916291, u"327.45491629"},
        {true, 100.0, u"100"}, {true, 0.0, u"0"},
    };
    for (const auto& c : cases) {
        // Clears the value left by the case before, so that an unset case would really be unset in
        // any order.
        well.ResetChannelCalculatedDensity(0);
        if (c.set) {
            well.GetTargetInfo(0)->SetCalcValue(CDyeTargetInfo::CALC_QUANTITY, c.value);
        }
        EXPECT_EQ(well.GetCalculatedDensityString(0, 8), CString(c.expected)) << c.value;
    }
}

TEST(CyclonixRecordsTest, SegmentCopiesCarryTheirOwnSteps)
{
    CSegItemInfo segment;
    segment.m_strSegName = u"Segment 2";
    CStepItemInfo step;
    step.m_fTemperature = 95.0f;
    segment.m_lnkStep.AddTail(step);
    // The same object is changed and added again, which works only because the list stores a copy
    // of each step.
    step.SetCollectAll();
    segment.m_lnkStep.AddTail(step);

    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(segment);
    CLinkList<CSegItemInfo> copy(protocol);
    copy.GetAt(0)->GetStepAt(0)->m_fTemperature = 60.0f;
    // The removed step is the one set to collect throughout. Without it the copied segment no
    // longer counts as a melt segment, while the original still does.
    copy.GetAt(0)->m_lnkStep.RemoveTail();

    const CSegItemInfo& kept = *protocol.GetAt(0);
    EXPECT_FLOAT_EQ(kept.GetStepAt(0)->m_fTemperature, 95.0f);
    EXPECT_EQ(kept.GetStepNum(), 2);
    EXPECT_EQ(kept.GetBeMeltSeg(), 1);
    EXPECT_EQ(copy.GetAt(0)->GetBeMeltSeg(), 0);

    CSegItemInfo renamed = kept;
    renamed.CorrectNameLanguage(u"Segment", u"程序段");
    EXPECT_EQ(renamed.m_strSegName, CString(u"程序段 2"));
    // A second call must change nothing: the old word is gone from the name, and the number has to
    // survive both calls.
    renamed.CorrectNameLanguage(u"Segment", u"程序段");
    EXPECT_EQ(renamed.m_strSegName, CString(u"程序段 2"));
}

TEST(CyclonixRecordsTest, DefaultStepPassesTheStepDialogRules)
{
    const CStepItemInfo step;
    EXPECT_EQ(step.GetBeNoneCollect(), 1);
    EXPECT_GT(step.m_fRampRate, 0.0f);
    EXPECT_LE(step.m_fRampRate, 12.0f);
    EXPECT_GT(step.m_fTempIncrement, 0.1f);
    EXPECT_EQ(CSegItemInfo().m_nCycleNum, 1);

    CStepItemInfo gradient;
    gradient.m_bGradient = 1;
    gradient.m_fTemperature = 55.0f;
    gradient.m_fGradientUpper = 66.0f;
    float columns[CStepItemInfo::kGradientColumns];
    float lower = 0, upper = 0, increment = 0;
    // Twelve columns have eleven gaps, so the increment is (66 - 55) / 11 = 1. The first column
    // gets the step's own temperature and the last one the upper limit.
    gradient.GetStepGradientInfo(columns, &lower, &upper, &increment);
    EXPECT_FLOAT_EQ(columns[0], 55.0f);
    EXPECT_FLOAT_EQ(columns[11], 66.0f);
    EXPECT_FLOAT_EQ(increment, 1.0f);
}

TEST(CyclonixRecordsTest, TurbidityCalibrationIsKeptPerDye)
{
    CCalibrateParaTurbidity calib;
    calib.SetDye(u"FAM", 1);
    calib.SetDye(u"VIC", 3);
    calib.EnableUseCalibrate(u"VIC", 1);
    calib.SetAheadCycle(u"VIC", 5);
    calib.SetAdjustRatio(u"VIC", 0.8f);
    // ROX was never registered with SetDye, so enabling it must not create an entry: the count
    // stays at 2 and its channel reads -1.
    calib.EnableUseCalibrate(u"ROX", 1);
    EXPECT_EQ(calib.GetParaCount(), 2);
    EXPECT_EQ(calib.GetChannel(u"VIC"), 3);
    EXPECT_EQ(calib.GetChannel(u"ROX"), -1);
    EXPECT_EQ(calib.UseCalibrate(u"VIC"), 1);
    EXPECT_EQ(calib.UseCalibrate(u"FAM"), 0);
    EXPECT_EQ(calib.GetAheadCycle(u"VIC"), 5);
    EXPECT_FLOAT_EQ(calib.GetAdjustRatio(u"VIC"), 0.8f);
}

TEST(CyclonixRecordsTest, LogAxisConvertsOnlyPositiveEnds)
{
    const CAxisInfo axis(1, 40, -5, 1000);
    // The upper end 1000 becomes log10(1000) = 3, while -5 has no logarithm and is kept. The x
    // range stays linear: its lower end is still 1, where a conversion would give 0. The result is
    // a new object, and the source axis is unchanged.
    const CAxisInfo log = axis.CalculateLogValaue();
    EXPECT_EQ(log.m_dXMin, 1);
    EXPECT_EQ(log.m_dYMin, -5);
    EXPECT_DOUBLE_EQ(log.m_dYMax, 3.0);
    EXPECT_TRUE(axis == CAxisInfo(1, 40, -5, 1000));
    EXPECT_FALSE(axis == log);
}

TEST(CyclonixRecordsTest, SampleIdGroupsFollowTheWalkOrder)
{
    // 2 x 3 plate: IDs  a b a / b "" a
    std::vector<CTubeInfo> wells;
    const char16_t* ids[] = {u"a", u"b", u"a", u"b", u"", u"a"};
    for (int i = 0; i < 6; ++i) {
        wells.emplace_back(i);
        wells.back().SetSampleID(ids[i]);
    }
    // Addresses are taken only after all wells are added, because a growing vector may move its
    // elements and leave earlier pointers dangling.
    std::vector<const CTubeInfo*> pointers;
    for (const auto& well : wells) {
        pointers.push_back(&well);
    }
    struct Case
    {
        bool horizontal;
        std::vector<std::pair<const char16_t*, std::vector<int>>> groups;
    };
    // Groups appear in the order their IDs are first met, and the empty ID forms a group too. By
    // rows the walk is 0, 1, 2, 3, 4, 5, giving b the wells 1, 3. By columns it is 0, 3, 1, 4, 2,
    // 5, so b gets 3, 1 while a still gets 0, 2, 5.
    const Case cases[] = {
        {true, {{u"a", {0, 2, 5}}, {u"b", {1, 3}}, {u"", {4}}}},
        {false, {{u"a", {0, 2, 5}}, {u"b", {3, 1}}, {u"", {4}}}},
    };
    for (const auto& c : cases) {
        CSamIdSiteRelation relation;
        relation.Build(pointers, 2, 3, c.horizontal);
        ASSERT_EQ(relation.GetRelationCount(), static_cast<int>(c.groups.size()));
        for (size_t g = 0; g < c.groups.size(); ++g) {
            CString id;
            std::vector<int> members;
            ASSERT_EQ(relation.GetRelationAt(static_cast<int>(g), id, members), 0);
            EXPECT_EQ(id, CString(c.groups[g].first));
            EXPECT_EQ(members, c.groups[g].second) << "horizontal " << c.horizontal << " group " << g;
        }
        CString id;
        std::vector<int> members;
        // Index 3 equals the group count, one past the last group, and is answered with -1 instead
        // of 0.
        EXPECT_EQ(relation.GetRelationAt(3, id, members), -1);
    }
}

} // namespace
