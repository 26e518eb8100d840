/*
 * Exercises an in-memory CExperimentData: the plate a new document starts with, channel and dye
 * setup, scans appended as run data, protocol queries, imported values, and appending from threads
 * while another reads. Each test builds its own document, so no state passes between tests, and
 * the input comes from small helpers with predictable numbers. The append calls take channel
 * numbers counted from 1, while the raw data is read back with zero-based well and channel
 * indexes. Channels have to be set up before scans are appended, because a channel number above
 * the count is turned down.
 */
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CDBDyeInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Gives every well its own reading, so a value stored under the wrong well shows: Scan(1000) holds
// 1005 for well 5 and 1095 for well 95.
std::vector<unsigned int> Scan(unsigned int base)
{
    std::vector<unsigned int> values(kPlateWellCount);
    for (int well = 0; well < kPlateWellCount; ++well) {
        values[well] = base + static_cast<unsigned int>(well);
    }
    return values;
}

// Fields not passed in keep their defaults; the delay check in the protocol test relies on the
// default ramp rate.
CStepItemInfo Step(float temperature, int hold, int mode)
{
    CStepItemInfo step;
    step.m_fTemperature = temperature;
    step.m_nHoldSec = hold;
    step.m_nCollectMode = mode;
    return step;
}

// Steps are appended in the order written, so a position in the braces is the step index the
// protocol queries take.
CSegItemInfo Segment(int cycles, std::initializer_list<CStepItemInfo> steps)
{
    CSegItemInfo segment;
    segment.m_nCycleNum = cycles;
    for (const auto& step : steps) {
        segment.m_lnkStep.AddTail(step);
    }
    return segment;
}

// The amplification-and-melt template of the protocol view.
CLinkList<CSegItemInfo> AmplifyMeltProtocol()
{
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(Segment(1, {Step(95, 120, 1)}));
    // Mode 2 occurs only in this segment and mode 3 only in the next, which leaves each collection
    // query a single answer.
    protocol.AddTail(Segment(45, {Step(95, 10, 1), Step(60, 30, 2)}));
    protocol.AddTail(Segment(1, {Step(95, 15, 1), Step(60, 30, 1), Step(95, 10, 3)}));
    protocol.AddTail(Segment(1, {Step(40, 10, 1)}));
    return protocol;
}

TEST(CExperimentDataTest, NewDocumentHasAPlateOfEmptyWellsInPlateOrder)
{
    CExperimentData doc;
    EXPECT_EQ(doc.GetTubeCount(), 96);
    EXPECT_EQ(doc.GetRowCount(), 8);
    EXPECT_EQ(doc.GetColCount(), 12);
    // Plate order runs along the rows: 95 / 12 = 7 gives row H, and 95 % 12 = 11 gives column 12.
    EXPECT_EQ(doc.GetTubeInfoAt(95)->GetTubeLabel(doc.GetColCount()), CString(u"H12"));
    EXPECT_EQ(doc.GetTubeInfoAt(96), nullptr);
    EXPECT_EQ(doc.IsAllNoneSampleType(), 1);
    EXPECT_NE(doc.m_pAnalysisPara, nullptr);
    EXPECT_NE(doc.m_pExpInfo, nullptr);
    EXPECT_EQ(doc.GetBeNewExperFile(), 1);
    EXPECT_EQ(doc.GetFilterCount(), 6);
    EXPECT_EQ(*doc.GetFilterBy(0), (tagFilterItem{1, 1, 1, 5, 0}));
    EXPECT_EQ(*doc.GetFilterBy(1), (tagFilterItem{1, 2, 3, 1, 3}));
    EXPECT_EQ(*doc.GetFilterBy(5), (tagFilterItem{0, 2, 3, 1, 3}));
    EXPECT_EQ(doc.HasRunData(), 0);
}

TEST(CExperimentDataTest, ChannelsGiveEveryWellATargetPerDye)
{
    CExperimentData doc;
    // Two colours for three dyes: the colour list may be shorter than the dye list.
    doc.InitDyeChannelInfo({u"FAM", u"Cy5", u"VIC"}, {RGB(0, 0, 255), RGB(255, 0, 0)});
    EXPECT_EQ(doc.m_nChannelCount, 3);
    EXPECT_EQ(doc.GetTubeInfoAt(40)->GetTargetCount(), 3);
    EXPECT_EQ(doc.GetTubeInfoAt(40)->GetDyeName(2), CString(u"VIC"));
    EXPECT_EQ(doc.GetTubeInfoAt(40)->GetSampleDyeTargetColor(1), RGB(255, 0, 0));
    // Index 2 carries channel number 3, as indexes count from 0 and channel numbers from 1.
    EXPECT_EQ(doc.GetTubeInfoAt(40)->GetTargetInfo(2)->m_nChannelNo, 3);
    EXPECT_EQ(doc.GetBeValidChannelDyeName(), 1);

    // The third channel now repeats the name of the first, which makes the set of names invalid.
    doc.SetOneChannelDyeName(2, u"FAM");
    EXPECT_EQ(doc.GetBeValidChannelDyeName(), 0);
    // The fourth channel starts without a name, so only that one takes its entry from the list.
    // The channels already named ignore x, y and z.
    doc.SetChannelCount(4);
    doc.SetChannelDyeNameIfEmpty({u"x", u"y", u"z", u"ROX"});
    EXPECT_EQ(doc.GetOneChannelDyeName(3), CString(u"ROX"));
    EXPECT_EQ(doc.GetOneChannelDyeName(0), CString(u"FAM"));
    EXPECT_EQ(doc.GetTubeInfoAt(0)->GetDyeName(3), CString(u"ROX"));

    doc.SetTubeChannelSelectState(1, 1);
    EXPECT_EQ(doc.GetTubeInfoAt(7)->GetSampleChannelSelectState(1), 1);
    doc.SetDataAnaChannelBtSelectState(2, 0);
    // Channels never set read as selected. After the reset the list is empty, not four ones.
    EXPECT_EQ(doc.GetDataAnaChannelBtSelectState(), (std::vector<int>{1, 1, 0, 1}));
    doc.ResetDataAnaChannelBtSelectState();
    EXPECT_TRUE(doc.GetDataAnaChannelBtSelectState().empty());
}

TEST(CExperimentDataTest, RowsMadeFromTheWellsKeepTheChannelRowsFirst)
{
    CDBDyeInfo fam(u"SYSTEM", 1, u"FAM", RGB(0, 0, 255));
    CDBDyeInfo vic(u"SYSTEM", 2, u"VIC", RGB(0, 255, 0));
    CExperimentData doc;
    // The dyes are passed as VIC, FAM, yet the channels come out as FAM, VIC, matching the numbers
    // 1 and 2 in the dye records.
    doc.InitDyeChannelInfo(std::vector<CDBDyeInfo*>{&vic, &fam});
    EXPECT_EQ(doc.GetChannelDyeName(), (std::vector<CString>{u"FAM", u"VIC"}));
    EXPECT_EQ(doc.GetChannelColor(1), RGB(0, 255, 0));

    doc.GetTubeInfoAt(0)->GetTargetInfo(0)->SetTargetName(u"N");
    doc.GetTubeInfoAt(1)->GetTargetInfo(0)->SetTargetName(u"ORF1ab");
    doc.GetTubeInfoAt(2)->GetTargetInfo(0)->SetTargetName(u"N");
    doc.m_pAnalysisPara->RemoveAllAmplifyPara();
    // Wells 0 and 2 share N on channel 1 and give one row, which is the FAM channel row. VIC has
    // no target name but keeps its row, and ORF1ab follows as a third row, again on channel 1.
    EXPECT_EQ(doc.CreateAmplifyParaFromTubeTargets(), 3);
    const CDataAnalysisPara& para = *doc.m_pAnalysisPara;
    EXPECT_EQ(para.GetAmplifyParaBy(0)->strDye, CString(u"FAM"));
    EXPECT_EQ(para.GetAmplifyParaBy(0)->strTarget, CString(u"N"));
    EXPECT_EQ(para.GetAmplifyParaBy(1)->strDye, CString(u"VIC"));
    EXPECT_TRUE(para.GetAmplifyParaBy(1)->strTarget.IsEmpty());
    EXPECT_EQ(para.GetAmplifyParaBy(2)->strTarget, CString(u"ORF1ab"));
    EXPECT_EQ(para.GetAmplifyParaBy(2)->nChannelNo, 1);
    // Rows already present are kept as they are.
    EXPECT_EQ(doc.CreateAmplifyParaFromTubeTargets(), 3);
}

TEST(CExperimentDataTest, ACycleCountsOnceEveryChannelHasIt)
{
    CExperimentData doc;
    doc.SetChannelCount(2);
    const auto scan = Scan(1000);
    // With two channels, numbers 0 and 3 are both out of range. None of these three refused calls
    // may leave data behind, or the counts below would be off.
    EXPECT_EQ(doc.AddAmplifyFluOriginalData(scan.data(), 96, 0), -1);
    EXPECT_EQ(doc.AddAmplifyFluOriginalData(scan.data(), 96, 3), -1);
    EXPECT_EQ(doc.AddAmplifyFluOriginalData(nullptr, 96, 1), -2);

    EXPECT_EQ(doc.AddAmplifyFluOriginalData(scan.data(), 96, 1), 0);
    // Channel 2 has no data yet and is left out of the count, so one scan already gives 1.
    EXPECT_EQ(doc.GetAmplifyDataNum(), 1);
    EXPECT_EQ(doc.AddAmplifyFluOriginalData(scan.data(), 96, 2), 0);
    EXPECT_EQ(doc.AddAmplifyFluOriginalData(scan.data(), 96, 1), 0);
    // Channel 1 now holds two scans and channel 2 one; the shorter of the two decides.
    EXPECT_EQ(doc.GetAmplifyDataNum(), 1);
    // The run thread hands over the instrument's arrays as they are.
    CUIntArray wells;
    for (unsigned int value : scan) {
        wells.Add(value);
    }
    EXPECT_EQ(doc.AddAmplifyFluOriginalData(&wells, 2), 0);
    EXPECT_EQ(doc.GetAmplifyDataNum(), 2);
    EXPECT_EQ(doc.GetAmplifyRawData(5, 1), (std::vector<double>{1005, 1005}));
    // A short scan fills the wells it has.
    EXPECT_EQ(doc.AddAmplifyFluOriginalData(scan.data(), 10, 1), 0);
    // Wells 0 to 9 got a third reading, while well 10 stays at two.
    EXPECT_EQ(doc.GetAmplifyRawData(9, 0).size(), 3u);
    EXPECT_EQ(doc.GetAmplifyRawData(10, 0).size(), 2u);

    // Without recorded x values the cycle number from 1 is used. Wells count from 1 here, so well
    // 0 gives NaN.
    EXPECT_DOUBLE_EQ(doc.GetAmplifyCycleX(1, 0), 1.0);
    std::vector<double> x(96, 7.5);
    doc.AddAmplifyCycleX(x);
    EXPECT_DOUBLE_EQ(doc.GetAmplifyCycleX(1, 0), 7.5);
    EXPECT_TRUE(std::isnan(doc.GetAmplifyCycleX(0, 0)));
}

TEST(CExperimentDataTest, MeltPointsTakeTheirTemperatureFromTheFirstChannelScanned)
{
    CExperimentData doc;
    doc.SetChannelCount(2);
    const auto scan = Scan(500);
    for (int point = 0; point < 3; ++point) {
        const double temperature = 60.0 + 0.5 * point;
        doc.AddMeltFluOriginalData(scan.data(), 96, 1, temperature);
        // Channel 2 reports 0.1 more at each point; the exact 60.0 and 61.0 below show that its
        // temperature is not taken.
        doc.AddMeltFluOriginalData(scan.data(), 96, 2, temperature + 0.1);
    }
    EXPECT_EQ(doc.GetMeltDataNum(), 3);
    double temps[4];
    // Four slots for three points: the surplus slot is filled with NaN.
    EXPECT_EQ(doc.GetMeltCycleX(96, 4, temps), 0);
    EXPECT_DOUBLE_EQ(temps[0], 60.0);
    EXPECT_DOUBLE_EQ(temps[2], 61.0);
    EXPECT_TRUE(std::isnan(temps[3]));
    EXPECT_EQ(doc.GetMeltCycleX(97, 4, temps), -1);

    // Gives DeleteMeltData something it has to leave alone.
    doc.AddAmplifyFluOriginalData(scan.data(), 96, 1);
    doc.DeleteMeltData(1);
    EXPECT_EQ(doc.GetMeltDataNum(), 0);
    EXPECT_EQ(doc.GetAmplifyDataNum(), 1);
    doc.DeleteRunData(1);
    EXPECT_EQ(doc.HasRunData(), 0);
}

TEST(CExperimentDataTest, ProtocolQueriesReadTheSegments)
{
    CExperimentData doc;
    double start = -1;
    double end = -1;
    EXPECT_EQ(doc.GetFirstMeltCollectStartAndEndTemperature(start, end), 0);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(doc.CheckSegmentExistDataCollect(), 0);

    doc.SetSegment(AmplifyMeltProtocol());
    EXPECT_EQ(doc.GetSegmentCount(), 4);
    EXPECT_EQ(doc.CheckSegmentExistDataCollect(), 1);
    // One cycle of the first segment plus 45 of the second.
    EXPECT_EQ(doc.GetFirstEndCollectCycleNum(), 46);
    // The one-cycle segments do not count as amplification, or 15 would already match; 45 is below
    // 46 but not below 15.
    EXPECT_EQ(doc.IsExistAmpSegmentLessThanCycleNum(15), 0);
    EXPECT_EQ(doc.IsExistAmpSegmentLessThanCycleNum(46), 1);
    EXPECT_EQ(doc.GetFirstMeltCollectStartAndEndTemperature(start, end), 1);
    EXPECT_DOUBLE_EQ(start, 60.0);
    EXPECT_DOUBLE_EQ(end, 95.0);
    EXPECT_FLOAT_EQ(doc.GetPreStepTemperature(1, 1), 95.0f);
    EXPECT_FLOAT_EQ(doc.GetPreStepTemperature(0, 0), -1.0f);
    // 60 -> 95 at the default 4 degrees per second.
    EXPECT_EQ(doc.GetPreStepDelay(2, 2), 9);

    EXPECT_EQ(doc.AddCycle(1, 5), 0);
    EXPECT_EQ(doc.GetSegment().GetAt(1)->m_nCycleNum, 50);
    // The melt segment takes no extra cycles, index 7 is past the four segments, and 50 + 950 =
    // 1000 exceeds the cycle limit.
    EXPECT_EQ(doc.AddCycle(2, 1), -2);
    EXPECT_EQ(doc.AddCycle(7, 1), -1);
    EXPECT_EQ(doc.AddCycle(1, 950), -3);

    // The document keeps its own copy.
    CLinkList<CSegItemInfo> protocol = AmplifyMeltProtocol();
    doc.SetSegment(protocol);
    protocol.GetAt(1)->m_nCycleNum = 2;
    EXPECT_EQ(doc.GetSegment().GetAt(1)->m_nCycleNum, 45);
}

TEST(CExperimentDataTest, ImportedValuesBecomeChannelOneOfTheFirstWells)
{
    CExperimentData doc;
    std::vector<std::vector<double>> lists(64);
    for (int well = 0; well < 64; ++well) {
        lists[well].assign(40, 100.0 + well);
    }
    // 16 x 4 = 64 lists go to wells 0 to 63, so well 63 holds 100 + 63 = 163.
    EXPECT_EQ(doc.SetTubeData(lists.data(), 16, 4), 0);
    EXPECT_EQ(doc.m_nChannelCount, 1);
    EXPECT_EQ(doc.GetAmplifyDataNum(), 40);
    EXPECT_EQ(doc.GetAmplifyRawData(63, 0)[39], 163.0);
    EXPECT_TRUE(doc.GetAmplifyRawData(64, 0).empty());
    doc.SetTubeInfoToBeAllProcessed();
    EXPECT_EQ(doc.GetTubeInfoAt(63)->GetBeUnknown(), 1);
    EXPECT_EQ(doc.GetTubeInfoAt(63)->GetSampleChannelSelectState(0), 1);
    EXPECT_EQ(doc.GetTubeInfoAt(64)->GetBeNoneSampleType(), 1);

    // 16 x 8 = 128 lists would not fit the 96 wells.
    EXPECT_EQ(doc.SetTubeData(lists.data(), 16, 8), -2);
    EXPECT_EQ(doc.SetTubeData(nullptr, 16, 4), -1);
}

TEST(CExperimentDataTest, RunThreadsAppendWhileTheInterfaceReads)
{
    CExperimentData doc;
    doc.SetChannelCount(2);
    constexpr int kCycles = 200;
    std::atomic<bool> done{false};
    std::thread run([&] {
        const auto scan = Scan(100);
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            doc.AddAmplifyFluOriginalData(scan.data(), 96, 1);
            doc.AddAmplifyFluOriginalData(scan.data(), 96, 2);
            doc.AddAmplifyCycleX(std::vector<double>(96, cycle + 1.0));
            doc.AddLog(u"cycle");
        }
    });
    std::thread temperature([&] {
        for (int sample = 0; sample < kCycles; ++sample) {
            doc.AddTemperatureData(sample * 1000.0, {60.0 + sample, 105.0});
        }
    });
    std::thread reader([&] {
        int last = 0;
        while (!done) {
            // The count is taken before the curve is read. Data is only appended here, so the
            // curve can be longer than the count but not shorter.
            const int n = doc.GetAmplifyDataNum();
            EXPECT_GE(n, last);
            last = n;
            // The first channel is appended first; the count covers only channels that have data,
            // so between the two appends of a cycle the second channel may still be behind.
            EXPECT_GE(doc.GetAmplifyRawData(95, 0).size(), static_cast<size_t>(n));
            doc.GetCurTemp(0, 0);
        }
    });
    run.join();
    temperature.join();
    // Set after both writers have finished; without it the reader would loop forever and its join
    // would not return.
    done = true;
    reader.join();
    EXPECT_EQ(doc.GetAmplifyDataNum(), kCycles);
    EXPECT_EQ(doc.GetTemperatureData()->GetDataCount(), kCycles);
    // The last sample is 60 + 199 = 259 degrees, returned in hundredths as 25900.
    EXPECT_EQ(doc.GetCurTemp(0, 0), static_cast<unsigned int>((60 + kCycles - 1) * 100));
    EXPECT_DOUBLE_EQ(doc.GetCurTempCollectTime(), (kCycles - 1) * 1000.0);
}

} // namespace
