/*
 * Saves experiments to disk, opens them in fresh documents and compares the result with what was
 * saved. Populate fills a document with telling values, and the ExpectSame helpers compare setup
 * and run data separately. Other tests alter a saved file before opening it, to check the returned
 * code and that a refused file leaves the document as it was. The last ones kill a process in the
 * middle of a save and save from two threads during a run. Each test keeps its files in its own
 * TempFolder, and a file is always saved intact before it is altered.
 */
#include "tests/support/TempFolder.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CExperimentFile.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CSqliteDb.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Document calls take a CString while the file helpers below take std::string; the UTF-8
// conversion lets names such as the Chinese one in the first test through unchanged.
CString Path(const TempFolder& folder, const std::string& name)
{
    return CString::FromUtf8(folder.File(name));
}

// The name is a parameter so that steps can be told apart after loading; an empty one is used too,
// for the first melt step.
CStepItemInfo Step(float temperature, int hold, int mode, const char16_t* name)
{
    CStepItemInfo step;
    step.m_fTemperature = temperature;
    step.m_nHoldSec = hold;
    step.m_nCollectMode = mode;
    step.m_strStepName = name;
    return step;
}

// An experiment with every kind of content, stopped after 12 of 40 cycles.
void Populate(CExperimentData& doc)
{
    // Channels come first: the well targets, the selection states and the scans for channels 1 to
    // 4 further down need them.
    doc.InitDyeChannelInfo({u"FAM", u"VIC", u"ROX", u"MOT"},
                           {RGB(0, 128, 255), RGB(0, 200, 0), RGB(255, 0, 0), 0});
    doc.SetFileName(u"实验 一");
    doc.SetBeVEXAExperFile(1);
    // Differs from the status of a new document, so the template test can see that a template does
    // not carry it over.
    doc.m_nDataStatus = DATA_STATUS_IDLE;
    doc.SetUserName(u"操作员");
    doc.SetTester(u"Tester");
    doc.SetReviewer(u"审核");
    doc.SetProjectName(u"新冠 N/ORF1ab");
    doc.SetTemplateNane(u"模板");
    doc.m_pReagentItem->m_nType = 2;
    doc.m_pReagentItem->m_nReactionVolume = 25;
    doc.m_pReagentItem->SetUnit(u"copies/µL");
    // Four values form a 2 x 2 matrix; the second argument is the side of the matrix, not the
    // number of values.
    const double projectCross[4] = {0, 0.1, 0.2, 0};
    doc.m_pReagentItem->SetCrossTalk(projectCross, 2);
    doc.SetReactionVolume(25);
    doc.SetIVDFileRstSaveFolder(u"/data/报告");
    doc.SetIVDFileRstSaveName(u"run-7");
    doc.SetHRSampleCategory(u"咽拭子");
    doc.SetHRProductBatchNumber(u"B-2026");
    doc.SetHRSampleCount(u"96");
    doc.SetHRSampleState(u"良好");
    doc.SetHRComment(u"注释");
    doc.SetHRTestItem(u"检测");
    doc.SetHRCollectDate(u"2026-12-01");
    doc.SetTempChannelCount(3);
    doc.SetScanStartPos(2);
    doc.SetCalibrateMethod(1);
    doc.SetCalibrateChannel(4);
    doc.SetNormalizeSelectLogState(1);
    doc.SetThresholdLogUnits(1, 1);
    doc.SetSplineThresholdType(1);
    doc.SetMonitorChannelBtSelectState(2, 0);
    doc.SetDataAnaChannelBtSelectState(0, 0);

    // A reference to the document's own object, so these assignments change the document directly,
    // with no setter call.
    CExperimentInfo& info = *doc.m_pExpInfo;
    info.m_strExpName = u"2026-12-17 10-00-00_001#";
    info.m_strFilePath = u"/data/实验";
    info.m_strComments = u"备注 comments";
    info.m_strOperator = u"王五";
    info.m_strInstrument = u"Amplora-Sim";
    info.m_strInstrumentSN = u"SIM000001";
    info.m_nLidHeater = 0;
    info.m_fLidTemp = 103.5f;
    info.m_nThermalCtrl = 1;
    // The times agree with each other: 1200 seconds run plus 2400 remaining make 3600.
    info.m_nTotalSec = 3600;
    info.m_nHasRunSec = 1200;
    info.m_nRemainSec = 2400;
    info.m_tStartTime = 1800000000;

    CHardwareInfo hardware;
    hardware.m_strName = u"Amplora-Sim";
    hardware.m_strSN = u"SIM000001";
    hardware.m_strCode = u"C1";
    hardware.m_strVersion = u"2.0";
    hardware.m_strSoftwareVersion = u"1.4";
    // At least two entries are needed, because ExpectSameSetup reads the second one.
    hardware.m_arrChannel = {{1, 470, 520}, {2, 530, 560}};
    doc.SetHardwareInfo(hardware);

    // Well 13 is B2: 13 / 12 = 1 is the second row and 13 % 12 = 1 the second column. Its text
    // fields all hold different values, so two columns swapped in the file would show.
    CTubeInfo* well = doc.GetTubeInfoAt(13);
    well->m_eSampleType = SAMPLE_TYPE_STANDARD;
    well->m_strTubeLabel = u"B2";
    well->m_strTubeFlag = u"管";
    well->m_strSampleName = u"标准品 1";
    well->m_strSampleID = u"S-001";
    well->m_strComments = u"稀释 10×";
    well->m_nTubeField = 4;
    well->m_nRepeatNo = 2;
    well->m_bProcessed = 1;
    well->m_strPatientName = u"张三";
    well->m_strPatientID = u"P-9";
    well->m_nSex = 2;
    well->m_nAge = 41;
    well->m_strCollectDate = u"2026-12-16 08:30:00";
    well->m_strProposer = u"李医生";
    well->m_strDepartment = u"检验科";
    well->m_strCaseID = u"C-1";
    well->m_strBedNo = u"12";
    well->m_strHospital = u"第一医院";
    well->m_strClinicID = u"门诊 7";
    well->m_strAreaNo = u"A";
    well->m_strRoomNo = u"3";
    well->m_strApplyDate = u"2026-12-15";
    well->m_nAgeUnit = 1;
    // Target 1 belongs to VIC, the second channel. It exists because the channels were set up
    // above.
    CDyeTargetInfo* target = well->GetTargetInfo(1);
    target->m_bSelected = 1;
    target->m_strTargetName = u"基因 N";
    target->SetQuantity(1.5e5, 1);
    target->m_dCt = 21.375;
    target->m_bNegative = 0;
    target->m_dTm1 = 82.15;
    // Close to the entered quantity of 150000 but not equal, so a mix-up of entered and calculated
    // quantity is noticed.
    target->SetCalcValue(CDyeTargetInfo::CALC_QUANTITY, 148000.25);
    // The last well of the plate, which shows that saving and loading reach the end.
    doc.GetTubeInfoAt(95)->m_eSampleType = SAMPLE_TYPE_NTC;

    CLinkList<CSegItemInfo> protocol;
    CSegItemInfo hold;
    hold.m_strSegName = u"程序段1";
    hold.m_lnkStep.AddTail(Step(95, 120, 1, u"步骤1"));
    protocol.AddTail(hold);
    CSegItemInfo cycling;
    cycling.m_strSegName = u"程序段2";
    cycling.m_nCycleNum = 40;
    cycling.m_lnkStep.AddTail(Step(95, 10, 1, u"步骤1"));
    // The only step here with a gradient, its own ramp rate and the selected flag; the others
    // carry the defaults through the file.
    CStepItemInfo gradient = Step(60, 30, 2, u"步骤2");
    gradient.m_bGradient = 1;
    gradient.m_fGradientUpper = 72.5f;
    gradient.m_fRampRate = 2.5f;
    gradient.m_bSelected = 1;
    cycling.m_lnkStep.AddTail(gradient);
    protocol.AddTail(cycling);
    CSegItemInfo melt;
    melt.m_strSegName = u"程序段3";
    CStepItemInfo all = Step(95, 10, 3, u"步骤3");
    all.m_fTempIncrement = 0.3f;
    melt.m_lnkStep.AddTail(Step(60, 30, 1, u""));
    melt.m_lnkStep.AddTail(all);
    protocol.AddTail(melt);
    // The list is complete before it is handed over, since the document keeps its own copy and
    // later changes to this one would not reach it.
    doc.SetSegment(protocol);

    // The count is set first, as the rows have to exist before one can be fetched. Only row 1 is
    // changed, so the comparison covers default rows as well.
    doc.m_pAnalysisPara->SetAmplifyParaCount(4);
    tagAnaAmplifyPara* row = doc.m_pAnalysisPara->GetAmplifyParaBy(1);
    row->strTarget = u"基因 N";
    row->strDye = u"VIC";
    row->nThresholdMode = 0;
    row->dDeltaRnThreshold = 812.5;
    row->dCutOff = 38.0;
    row->nBaselineEnd = 12;
    doc.m_pAnalysisPara->SetMeltCurveParaCount(4);
    doc.m_pAnalysisPara->GetMeltCurveParaBy(2)->dPeakThreshold = 12.5;
    doc.GetFilterBy(3)->bEnable = 1;
    const double cross[9] = {0, 0.14, 0, 0, 0, 0.03, 0.01, 0, 0};
    doc.SetChannelCrossTalkParam(cross, 3);
    // The same array with side 2 instead of 3, so the amplification and melt matrices differ and
    // cannot be exchanged unnoticed.
    doc.SetMeltCrossTalkParam(cross, 2);
    CCalibrateParaTurbidity calib;
    // The calibration entries are addressed by dye name, so the three calls have to use the same
    // one.
    calib.SetDye(u"FAM", 1);
    calib.EnableUseCalibrate(u"FAM", 1);
    calib.SetAdjustRatio(u"FAM", 0.75f);
    calib.m_fCurveJudgeValue = 0.2f;
    doc.SetTurbidityCalib(&calib);
    // The entries are set by index, so the count comes first. Indexes 0 and 5 get values and the
    // ones between stay as they are.
    doc.SetDefaultAxisCount(kDefaultAxisCount);
    doc.SetDefaultAxisInfoAt(0, 1, 40, -100, 5000);
    doc.SetDefaultAxisInfoAt(5, 0, 8, 10, 40);

    std::vector<unsigned int> scan(96);
    for (int cycle = 0; cycle < 12; ++cycle) {
        for (int channel = 1; channel <= 4; ++channel) {
            for (int w = 0; w < 96; ++w) {
                // The value tells where it belongs: channel 2, well 13, cycle 5 gives 2000 + 130 +
                // 5 = 2135.
                scan[w] = static_cast<unsigned int>(1000 * channel + 10 * w + cycle);
            }
            doc.AddAmplifyFluOriginalData(scan.data(), 96, channel);
        }
        // Offset by 1.25 so that the stored x values differ from the plain cycle numbers used when
        // none are recorded: the first cycle is 1.25, not 1.
        doc.AddAmplifyCycleX(std::vector<double>(96, cycle + 1.25));
        // Three values per sample, in line with the temperature channel count of 3 set above.
        doc.AddTemperatureData(cycle * 1000.0, {60.0 + cycle, 104.5, 59.75});
    }
    for (int point = 0; point < 3; ++point) {
        // The scan still holds the last amplification readings, channel 4 at cycle 11, so well 0
        // reads 4011. Melt data goes to channel 1 alone, which leaves the other channels with
        // empty melt curves to save.
        doc.AddMeltFluOriginalData(scan.data(), 96, 1, 60.0 + 0.3 * point);
    }
    doc.AddLog(u"开始运行");
    // The 1 marks the entry as abnormal; after reopening, the abnormal log has to consist of this
    // text alone.
    doc.AddLog(u"通信中断", 1);
    doc.AddLog(u"已恢复");
}

// Compares the wells field by field, so that a failure names the field. An ASSERT in a helper like
// this one leaves the helper but not the calling test, which goes on with its next check.
void ExpectSameWells(const CExperimentData& a, const CExperimentData& b)
{
    // Has to stop here on a difference: GetTubeInfoAt returns null past the plate, and the loop
    // dereferences its result.
    ASSERT_EQ(a.GetTubeCount(), b.GetTubeCount());
    for (int w = 0; w < a.GetTubeCount(); ++w) {
        const CTubeInfo& x = *a.GetTubeInfoAt(w);
        const CTubeInfo& y = *b.GetTubeInfoAt(w);
        // Adds the well index to failure messages, which would otherwise look alike for all 96
        // wells.
        SCOPED_TRACE(w);
        EXPECT_EQ(x.m_nTubeIndex, y.m_nTubeIndex);
        EXPECT_EQ(x.m_eSampleType, y.m_eSampleType);
        EXPECT_EQ(x.m_strTubeLabel, y.m_strTubeLabel);
        EXPECT_EQ(x.m_strTubeFlag, y.m_strTubeFlag);
        EXPECT_EQ(x.m_strSampleName, y.m_strSampleName);
        EXPECT_EQ(x.m_strSampleID, y.m_strSampleID);
        EXPECT_EQ(x.m_strComments, y.m_strComments);
        EXPECT_EQ(x.m_nTubeField, y.m_nTubeField);
        EXPECT_EQ(x.m_nRepeatNo, y.m_nRepeatNo);
        EXPECT_EQ(x.m_bProcessed, y.m_bProcessed);
        EXPECT_EQ(x.m_strPatientName, y.m_strPatientName);
        EXPECT_EQ(x.m_strPatientID, y.m_strPatientID);
        EXPECT_EQ(x.m_nSex, y.m_nSex);
        EXPECT_EQ(x.m_nAge, y.m_nAge);
        EXPECT_EQ(x.m_strCollectDate, y.m_strCollectDate);
        EXPECT_EQ(x.m_strProposer, y.m_strProposer);
        EXPECT_EQ(x.m_strDepartment, y.m_strDepartment);
        EXPECT_EQ(x.m_strCaseID, y.m_strCaseID);
        EXPECT_EQ(x.m_strBedNo, y.m_strBedNo);
        EXPECT_EQ(x.m_strHospital, y.m_strHospital);
        EXPECT_EQ(x.m_strClinicID, y.m_strClinicID);
        EXPECT_EQ(x.m_strAreaNo, y.m_strAreaNo);
        EXPECT_EQ(x.m_strRoomNo, y.m_strRoomNo);
        EXPECT_EQ(x.m_strApplyDate, y.m_strApplyDate);
        EXPECT_EQ(x.m_nAgeUnit, y.m_nAgeUnit);
        // Both target arrays are indexed with the count of the first, so unequal counts must end
        // the comparison.
        ASSERT_EQ(x.GetTargetCount(), y.GetTargetCount());
        for (int c = 0; c < x.GetTargetCount(); ++c) {
            const CDyeTargetInfo& s = x.m_arrTarget[c];
            const CDyeTargetInfo& t = y.m_arrTarget[c];
            EXPECT_EQ(s.m_nChannelNo, t.m_nChannelNo);
            EXPECT_EQ(s.m_bSelected, t.m_bSelected);
            EXPECT_EQ(s.m_strDyeName, t.m_strDyeName);
            EXPECT_EQ(s.m_strTargetName, t.m_strTargetName);
            EXPECT_EQ(s.m_clrTarget, t.m_clrTarget);
            // Doubles are compared exactly, without a tolerance: a value such as 82.15 has to come
            // back from the file unchanged.
            EXPECT_EQ(s.m_dQuantity, t.m_dQuantity);
            EXPECT_EQ(s.m_nQuantityDecimals, t.m_nQuantityDecimals);
            EXPECT_EQ(s.m_dCt, t.m_dCt);
            EXPECT_EQ(s.m_bNegative, t.m_bNegative);
            EXPECT_EQ(s.m_dTm1, t.m_dTm1);
            EXPECT_EQ(s.m_dTm2, t.m_dTm2);
            EXPECT_EQ(s.m_dCalcQuantity, t.m_dCalcQuantity);
            EXPECT_EQ(s.m_bHasCalcQuantity, t.m_bHasCalcQuantity);
        }
    }
}

// Kept apart from the setup comparison because the template test calls it alone. Both counts are
// asserted before the nested loops, since the second document is read at the indexes of the first.
void ExpectSameProtocol(const CExperimentData& a, const CExperimentData& b)
{
    ASSERT_EQ(a.GetSegmentCount(), b.GetSegmentCount());
    for (int s = 0; s < a.GetSegmentCount(); ++s) {
        const CSegItemInfo& x = *a.GetSegment().GetAt(s);
        const CSegItemInfo& y = *b.GetSegment().GetAt(s);
        EXPECT_EQ(x.m_strSegName, y.m_strSegName);
        EXPECT_EQ(x.m_nCycleNum, y.m_nCycleNum);
        EXPECT_EQ(x.m_bSelected, y.m_bSelected);
        ASSERT_EQ(x.GetStepNum(), y.GetStepNum());
        for (int k = 0; k < x.GetStepNum(); ++k) {
            const CStepItemInfo& p = *x.GetStepAt(k);
            const CStepItemInfo& q = *y.GetStepAt(k);
            EXPECT_EQ(p.m_strStepName, q.m_strStepName);
            EXPECT_EQ(p.m_bSelected, q.m_bSelected);
            EXPECT_EQ(p.m_bGradient, q.m_bGradient);
            // The float fields are compared exactly too, so 0.3f has to survive storage without
            // picking up a rounding difference.
            EXPECT_EQ(p.m_fTemperature, q.m_fTemperature);
            EXPECT_EQ(p.m_fGradientUpper, q.m_fGradientUpper);
            EXPECT_EQ(p.m_nHoldSec, q.m_nHoldSec);
            EXPECT_EQ(p.m_fRampRate, q.m_fRampRate);
            EXPECT_EQ(p.m_nCollectMode, q.m_nCollectMode);
            EXPECT_EQ(p.m_fTempIncrement, q.m_fTempIncrement);
        }
    }
}

// Covers what is configured before a run, plus the wells with their results and the protocol
// through the two helpers above. The first document must come from Populate, as its hardware
// channels and its calibration are used without a check.
void ExpectSameSetup(CExperimentData& a, CExperimentData& b)
{
    EXPECT_EQ(a.m_nChannelCount, b.m_nChannelCount);
    EXPECT_EQ(a.GetChannelDyeName(), b.GetChannelDyeName());
    for (int c = 0; c < a.m_nChannelCount; ++c) {
        EXPECT_EQ(a.GetChannelColor(c), b.GetChannelColor(c));
    }
    EXPECT_EQ(a.GetMonitorChannelBtSelectState(), b.GetMonitorChannelBtSelectState());
    EXPECT_EQ(a.GetDataAnaChannelBtSelectState(), b.GetDataAnaChannelBtSelectState());
    EXPECT_EQ(a.GetFileName(), b.GetFileName());
    EXPECT_EQ(a.GetBeVEXAExperFile(), b.GetBeVEXAExperFile());
    EXPECT_EQ(a.GetUserName(), b.GetUserName());
    EXPECT_EQ(a.GetTester(), b.GetTester());
    EXPECT_EQ(a.GetReviewer(), b.GetReviewer());
    EXPECT_EQ(a.GetProjectName(), b.GetProjectName());
    EXPECT_TRUE(*a.m_pReagentItem == *b.m_pReagentItem);
    EXPECT_EQ(a.GetTempateName(), b.GetTempateName());
    EXPECT_EQ(a.GetReactionVolume(), b.GetReactionVolume());
    EXPECT_EQ(a.GetIVDResultFileSavePath(), b.GetIVDResultFileSavePath());
    EXPECT_EQ(a.GetHRSampleCategory(), b.GetHRSampleCategory());
    EXPECT_EQ(a.GetHRProductBatchNumber(), b.GetHRProductBatchNumber());
    EXPECT_EQ(a.GetHRSampleCount(), b.GetHRSampleCount());
    EXPECT_EQ(a.GetHRSampleState(), b.GetHRSampleState());
    EXPECT_EQ(a.GetHRComment(), b.GetHRComment());
    EXPECT_EQ(a.GetHRTestItem(), b.GetHRTestItem());
    EXPECT_EQ(a.GetHRCollectDate(), b.GetHRCollectDate());
    EXPECT_EQ(a.GetTempChannelCount(), b.GetTempChannelCount());
    EXPECT_EQ(a.GetScanStartPos(), b.GetScanStartPos());
    EXPECT_EQ(a.GetCalibrateMethod(), b.GetCalibrateMethod());
    EXPECT_EQ(a.GetCalibrateChannel(), b.GetCalibrateChannel());
    EXPECT_EQ(a.GetNormalizeSelectLogState(), b.GetNormalizeSelectLogState());
    EXPECT_EQ(a.GetThresholdLogUnits(1), b.GetThresholdLogUnits(1));
    EXPECT_EQ(a.GetSplineThresholdType(), b.GetSplineThresholdType());

    // The run times and the start and end time of this object are left to ExpectSameRunData.
    const CExperimentInfo& x = *a.m_pExpInfo;
    const CExperimentInfo& y = *b.m_pExpInfo;
    EXPECT_EQ(x.m_strExpName, y.m_strExpName);
    EXPECT_EQ(x.m_strFilePath, y.m_strFilePath);
    EXPECT_EQ(x.m_strComments, y.m_strComments);
    EXPECT_EQ(x.m_strOperator, y.m_strOperator);
    EXPECT_EQ(x.m_strInstrument, y.m_strInstrument);
    EXPECT_EQ(x.m_strInstrumentSN, y.m_strInstrumentSN);
    EXPECT_EQ(x.m_nLidHeater, y.m_nLidHeater);
    EXPECT_EQ(x.m_fLidTemp, y.m_fLidTemp);
    EXPECT_EQ(x.m_nThermalCtrl, y.m_nThermalCtrl);

    const CHardwareInfo h = a.GetHardwareInfo();
    const CHardwareInfo k = b.GetHardwareInfo();
    // Indexes 0 to 4 stand for the five hardware texts that Populate fills.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h.GetTextAt(i), k.GetTextAt(i));
    }
    // The next line reads element 1 of both lists, so their sizes have to agree first.
    ASSERT_EQ(h.m_arrChannel.size(), k.m_arrChannel.size());
    EXPECT_EQ(h.m_arrChannel[1].nValue2, k.m_arrChannel[1].nValue2);

    ExpectSameWells(a, b);
    ExpectSameProtocol(a, b);

    // Comparing through a null pointer would crash the test program; the assertion turns a missing
    // object into an ordinary failure.
    ASSERT_NE(b.m_pAnalysisPara, nullptr);
    EXPECT_TRUE(*a.m_pAnalysisPara == *b.m_pAnalysisPara);
    ASSERT_EQ(a.GetFilterCount(), b.GetFilterCount());
    for (int i = 0; i < a.GetFilterCount(); ++i) {
        EXPECT_EQ(*a.GetFilterBy(i), *b.GetFilterBy(i));
    }
    // Walks the full matrices and not just the 3 x 3 and 2 x 2 corners that were set, so stray
    // values outside them are found as well.
    for (int r = 0; r < kMaxChannelCount; ++r) {
        for (int c = 0; c < kMaxChannelCount; ++c) {
            EXPECT_EQ(a.m_ppAmpCrosstalk[r][c], b.m_ppAmpCrosstalk[r][c]);
            EXPECT_EQ(a.m_ppMeltCrosstalk[r][c], b.m_ppMeltCrosstalk[r][c]);
        }
    }
    ASSERT_NE(b.m_pTurbidityCalib, nullptr);
    EXPECT_TRUE(*a.m_pTurbidityCalib == *b.m_pTurbidityCalib);
    ASSERT_EQ(a.GetDefaultAxisCount(), b.GetDefaultAxisCount());
    for (int i = 0; i < a.GetDefaultAxisCount(); ++i) {
        EXPECT_TRUE(a.GetDefaultAxisInfoAt(i) == b.GetDefaultAxisInfoAt(i));
    }
}

// Compares what a run produces: status, times, curves, temperatures and logs. Wells and channels
// are counted from the first document, so it is meant to follow ExpectSameSetup, which compares
// those counts.
void ExpectSameRunData(CExperimentData& a, CExperimentData& b)
{
    EXPECT_EQ(a.m_nDataStatus, b.m_nDataStatus);
    EXPECT_EQ(a.m_pExpInfo->m_nTotalSec, b.m_pExpInfo->m_nTotalSec);
    EXPECT_EQ(a.m_pExpInfo->m_nHasRunSec, b.m_pExpInfo->m_nHasRunSec);
    EXPECT_EQ(a.m_pExpInfo->m_nRemainSec, b.m_pExpInfo->m_nRemainSec);
    EXPECT_EQ(a.m_pExpInfo->m_tStartTime, b.m_pExpInfo->m_tStartTime);
    EXPECT_EQ(a.m_pExpInfo->m_tEndTime, b.m_pExpInfo->m_tEndTime);
    EXPECT_EQ(a.GetAmplifyDataNum(), b.GetAmplifyDataNum());
    EXPECT_EQ(a.GetMeltDataNum(), b.GetMeltDataNum());
    for (int w = 0; w < a.GetTubeCount(); ++w) {
        for (int c = 0; c < a.m_nChannelCount; ++c) {
            EXPECT_EQ(a.GetAmplifyRawData(w, c), b.GetAmplifyRawData(w, c));
            EXPECT_EQ(a.GetMeltRawData(w, c), b.GetMeltRawData(w, c));
        }
        EXPECT_EQ(a.GetAmplifyCycleX(w + 1, 3), b.GetAmplifyCycleX(w + 1, 3));
        // Wells count from 1 in these calls. Index 2 is the last of the three melt points; past
        // the end the result is NaN, which never equals itself, so a document with fewer melt
        // points would fail here even if both sides agreed.
        EXPECT_EQ(a.GetMeltCycleX(w + 1, 2), b.GetMeltCycleX(w + 1, 2));
    }
    EXPECT_TRUE(*a.GetTemperatureData() == *b.GetTemperatureData());
    EXPECT_EQ(a.GetRunLog(), b.GetRunLog());
    EXPECT_EQ(a.GetAbnormalLog(), b.GetAbnormalLog());
}

TEST(CExperimentFileTest, AFullyPopulatedExperimentSurvivesSaveAndOpen)
{
    TempFolder folder;
    CExperimentData original;
    Populate(original);
    const CString path = Path(folder, "运行 1.qstd");
    ASSERT_EQ(original.SaveFile(path, CExperimentData::FILE_KIND_DATA), 0);
    // A data save binds the document to the path and ends its state as a new experiment.
    EXPECT_EQ(original.GetFilePath(), path);
    EXPECT_EQ(original.GetBeNewExperFile(), 0);

    CExperimentData reopened;
    ASSERT_EQ(reopened.OpenFile(path, 0), 0);
    EXPECT_EQ(reopened.GetFilePath(), path);
    ExpectSameSetup(original, reopened);
    ExpectSameRunData(original, reopened);
    // A literal count besides the comparison: two documents that had both lost their curves would
    // still be equal to each other.
    EXPECT_EQ(reopened.GetAmplifyDataNum(), 12);
    EXPECT_EQ(reopened.GetAbnormalLog(), CString(u"通信中断"));

    // Saving what was opened gives the same file content again.
    const CString again = Path(folder, "again.qstd");
    ASSERT_EQ(reopened.SaveFile(again, CExperimentData::FILE_KIND_DATA), 0);
    CExperimentData third;
    ASSERT_EQ(third.OpenFile(again, 0), 0);
    // Compared with the first document, not with the reopened one, so a loss in either of the two
    // rounds is found.
    ExpectSameSetup(original, third);
    ExpectSameRunData(original, third);
}

TEST(CExperimentFileTest, TemplatesKeepTheSetupAndDropRunDataAndResults)
{
    TempFolder folder;
    CExperimentData original;
    Populate(original);
    const CString dataPath = Path(folder, "run.qstd");
    // Saved as data first, to give the document a path that the template save must not replace.
    ASSERT_EQ(original.SaveFile(dataPath, CExperimentData::FILE_KIND_DATA), 0);
    const CString templatePath = Path(folder, "assay.qsts");
    ASSERT_EQ(original.SaveFile(templatePath, CExperimentData::FILE_KIND_TEMPLATE), 0);
    // A template save is a copy: the document stays bound to its data file.
    EXPECT_EQ(original.GetFilePath(), dataPath);

    CExperimentData assay;
    ASSERT_EQ(assay.OpenFile(templatePath, 1), 0);
    ExpectSameProtocol(original, assay);
    EXPECT_EQ(assay.GetTubeInfoAt(13)->m_strSampleID, CString(u"S-001"));
    // The entered quantity belongs to the setup and stays, while the Ct of 21.375 is a result and
    // comes back as 0.
    EXPECT_EQ(assay.GetTubeInfoAt(13)->GetTargetInfo(1)->m_dQuantity, 1.5e5);
    EXPECT_EQ(assay.GetTubeInfoAt(13)->GetTargetInfo(1)->m_dCt, 0.0);
    EXPECT_EQ(assay.HasRunData(), 0);
    EXPECT_EQ(assay.m_nDataStatus, DATA_STATUS_NEW);
    EXPECT_EQ(assay.GetTemperatureData()->GetDataCount(), 0);
    EXPECT_EQ(assay.m_pExpInfo->m_tStartTime, 0);
}

// ---- Damaged and foreign files ----

void Truncate(const std::string& path)
{
    // The first half still contains the SQLite header, so the file is recognised as a database and
    // has to be refused as damaged, not as foreign.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

// Leaves the first 4096 bytes alone. They hold the SQLite header with the application id and user
// version, so the file still identifies itself correctly and the loss shows only when its contents
// are read. The file has to be longer than 4096 bytes, as the size is unsigned.
void ZeroPagesAfterTheFirst(const std::string& path)
{
    const auto size = std::filesystem::file_size(path);
    // Opening for both reading and writing keeps the existing content; output mode alone would cut
    // the file to zero length.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const std::string zeros(static_cast<size_t>(size - 4096), '\0');
    file.seekp(4096);
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// The temporary stream is closed at the end of the statement, so the text is on file before the
// document opens it.
void Scribble(const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a database, just some text\n";
}

// Opening with trunc is enough to leave zero bytes; nothing has to be written.
void Empty(const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc);
}

void SetPragma(const std::string& path, const std::string& pragma)
{
    CSqliteDb db;
    ASSERT_EQ(db.Open(path, CExperimentFile::kApplicationId, CExperimentFile::kSchemaVersion,
                      CSqliteDb::OPEN_EXISTING),
              CSqliteDb::OPEN_OK);
    ASSERT_TRUE(db.Exec(pragma));
}

// Changes nothing but the id in the header. All tables stay readable, so the refusal can rest only
// on the id.
void OtherApplication(const std::string& path)
{
    SetPragma(path, "PRAGMA application_id = 1234");
}

void NewerSchema(const std::string& path)
{
    SetPragma(path, "PRAGMA user_version = 99");
}

// The header still matches, so the missing table is found only when the contents are read.
void DropTable(const std::string& path)
{
    SetPragma(path, "DROP TABLE wells");
}

// The row stays valid as SQL, but 500 is far beyond the 96 wells, so the reader has to check the
// range itself.
void WellOutsideThePlate(const std::string& path)
{
    SetPragma(path, "UPDATE targets SET well = 500 WHERE well = 13 AND channel = 1");
}

// Five bytes cannot be a whole number of 4-byte or 8-byte values, so the blob cannot be split into
// readings.
void BlobOfOddSize(const std::string& path)
{
    SetPragma(path, "UPDATE curves SET data = x'0102030405' WHERE well = 0");
}

void Remove(const std::string& path)
{
    std::filesystem::remove(path);
}

TEST(CExperimentFileTest, DamagedAndForeignFilesAreRefusedWithTheirCode)
{
    struct Case
    {
        const char* name;
        // Applied to an intact file just after it was saved, so the expected code results from
        // this one change.
        void (*spoil)(const std::string&);
        int expected;
    };
    // SQLite itself opens an empty file as a new database, yet here it has to be refused as not
    // ours. Wrong ids give codes of their own, while a file with the right ids and bad contents
    // counts as damaged.
    const Case cases[] = {
        {"missing", Remove, CExperimentData::FILE_NOT_FOUND},
        {"empty", Empty, CExperimentData::FILE_NOT_OURS},
        {"not SQLite", Scribble, CExperimentData::FILE_NOT_OURS},
        {"another application", OtherApplication, CExperimentData::FILE_NOT_OURS},
        {"newer schema", NewerSchema, CExperimentData::FILE_NEWER},
        {"truncated", Truncate, CExperimentData::FILE_DAMAGED},
        {"zeroed pages", ZeroPagesAfterTheFirst, CExperimentData::FILE_DAMAGED},
        {"table missing", DropTable, CExperimentData::FILE_DAMAGED},
        {"well outside the plate", WellOutsideThePlate, CExperimentData::FILE_DAMAGED},
        {"curve blob of odd size", BlobOfOddSize, CExperimentData::FILE_DAMAGED},
    };
    TempFolder folder;
    CExperimentData original;
    Populate(original);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".qstd");
        ASSERT_EQ(original.SaveFile(CString::FromUtf8(path), CExperimentData::FILE_KIND_DATA), 0);
        c.spoil(path);

        CExperimentData doc;
        // A marker set before opening: a load that changed the document before finding the damage
        // would overwrite it.
        doc.SetFileName(u"kept");
        EXPECT_EQ(doc.OpenFile(CString::FromUtf8(path), 0), c.expected);
        // A refused file changes nothing in the document.
        EXPECT_EQ(doc.GetFileName(), CString(u"kept"));
        // Still 1 and still 96 wells, as in a document that never tried to open a file.
        EXPECT_EQ(doc.GetBeNewExperFile(), 1);
        EXPECT_EQ(doc.GetTubeCount(), 96);
    }
}

// A protocol read from a file keeps the editors' limits, or the file counts as damaged: an
// experiment or template whose segment runs 2,147,483,647 cycles never reaches a run.
TEST(CExperimentFileTest, AProtocolBeyondTheEditorsLimitsIsRefusedAsDamaged)
{
    // Each statement breaks one value and leaves the rest sound. Segments and steps are numbered
    // from 0 in the tables, so segment 1 is the 40-cycle one. Collect mode 2 is valid in itself,
    // as the gradient step has it; the last statement gives it to the first step of that segment
    // as well, and this combination is refused.
    const char* spoilers[] = {
        "UPDATE segments SET cycles = 2147483647 WHERE segment = 1",
        "UPDATE steps SET hold_sec = 0 WHERE segment = 0",
        "UPDATE steps SET temperature = 250 WHERE segment = 1 AND step = 0",
        "UPDATE steps SET collect_mode = 2 WHERE segment = 1 AND step = 0",
    };
    TempFolder folder;
    CExperimentData original;
    Populate(original);
    for (const int kind : {CExperimentData::FILE_KIND_DATA, CExperimentData::FILE_KIND_TEMPLATE}) {
        for (const char* spoiler : spoilers) {
            SCOPED_TRACE(std::string(spoiler) +
                         (kind == CExperimentData::FILE_KIND_DATA ? " (data)" : " (template)"));
            const std::string path = folder.File("spoiled.qstd");
            // The name is the same in all rounds, so each save replaces the file spoiled before
            // it. Templates get the same extension here; the kind comes from the argument.
            ASSERT_EQ(original.SaveFile(CString::FromUtf8(path), kind), 0);
            SetPragma(path, spoiler);

            CExperimentData doc;
            doc.SetFileName(u"kept");
            EXPECT_EQ(doc.OpenFile(CString::FromUtf8(path), 0), CExperimentData::FILE_DAMAGED);
            EXPECT_EQ(doc.GetFileName(), CString(u"kept"));
            // A new document has no segments, so a count of 0 shows that no part of the refused
            // protocol was taken over.
            EXPECT_EQ(doc.GetSegmentCount(), 0);
        }
    }
}

// A later schema may add columns anywhere in a table; the reader takes its columns by name.
TEST(CExperimentFileTest, ATableWithAnAddedColumnReadsTheSame)
{
    TempFolder folder;
    CExperimentData original;
    Populate(original);
    const std::string path = folder.File("added.qstd");
    ASSERT_EQ(original.SaveFile(CString::FromUtf8(path), CExperimentData::FILE_KIND_DATA), 0);
    for (const char* table : {"wells", "targets", "steps", "amplify_rows", "melt_rows"}) {
        const std::string name(table);
        // Rebuilds the table with the extra column in front, which moves all the others one place
        // along; a reader going by position would take the 7 for the first field. The old table is
        // dropped last, since the new one is filled from it.
        SetPragma(path, "ALTER TABLE " + name + " RENAME TO old_" + name + "; CREATE TABLE " + name +
                            " AS SELECT 7 AS added, * FROM old_" + name + "; DROP TABLE old_" + name);
    }

    CExperimentData reopened;
    ASSERT_EQ(reopened.OpenFile(CString::FromUtf8(path), 0), 0);
    ExpectSameSetup(original, reopened);
    ExpectSameRunData(original, reopened);
}

TEST(CExperimentFileTest, SavingToAFolderThatDoesNotExistFailsWithoutTouchingTheDocument)
{
    TempFolder folder;
    CExperimentData doc;
    Populate(doc);
    const CString path = Path(folder, "missing/run.qstd");
    // The save does not create the missing folder. The document must stay new and without a path,
    // as if the call had not been made.
    EXPECT_EQ(doc.SaveFile(path, CExperimentData::FILE_KIND_DATA), CExperimentData::FILE_CANNOT_WRITE);
    EXPECT_EQ(doc.GetBeNewExperFile(), 1);
    EXPECT_TRUE(doc.GetFilePath().IsEmpty());
    // Called without a path, SaveFile uses the one the document is bound to, and here there is
    // none.
    EXPECT_EQ(doc.SaveFile(0), CExperimentData::FILE_BAD_ARGUMENT);
}

// ---- Interrupted saves and saves during a run ----

void KillSelf()
{
    // SIGKILL cannot be caught, so no destructor, rollback or cleanup runs after it, much as in a
    // power cut for the process.
    std::raise(SIGKILL);
}

TEST(CExperimentFileTest, AProcessKilledInTheMiddleOfASaveLeavesTheLastSavedState)
{
    TempFolder folder;
    const CString path = Path(folder, "run.qstd");
    {
        // This document is gone before the fork, so the child has to start from the file.
        CExperimentData doc;
        Populate(doc);
        ASSERT_EQ(doc.SaveFile(path, CExperimentData::FILE_KIND_DATA), 0);
    }
    // The save is killed in a child process, so that the test program itself survives to look at
    // the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports through its exit code: 3 if the file did not open, 4 if the save ended
        // without the kill. It leaves with _exit, which runs no destructors, so the child's copy
        // of TempFolder does not delete the folder under the parent.
        CExperimentData doc;
        if (doc.OpenFile(path, 0) != 0) {
            _exit(3);
        }
        // Both the name and the run data change, so a half-written save would show in one or the
        // other.
        doc.SetFileName(u"changed");
        doc.DeleteRunData(1);
        // Set in the child after the fork, so it exists only in the child's memory and the
        // parent's later save is not interrupted.
        CExperimentFile::SetSaveInterruptHook(KillSelf);
        doc.SaveFile(0);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked before the signal number is read, which has a meaning only for a process ended by a
    // signal. The message shows the child's 3 or 4 otherwise.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    CExperimentData reopened;
    ASSERT_EQ(reopened.OpenFile(path, 0), 0);
    // The old name together with all 12 cycles: nothing of the child's changes reached the saved
    // file.
    EXPECT_EQ(reopened.GetFileName(), CString(u"实验 一"));
    EXPECT_EQ(reopened.GetAmplifyDataNum(), 12);

    // The next save still works beside what the killed one left behind.
    reopened.SetFileName(u"next");
    ASSERT_EQ(reopened.SaveFile(0), 0);
    CExperimentData last;
    ASSERT_EQ(last.OpenFile(path, 0), 0);
    EXPECT_EQ(last.GetFileName(), CString(u"next"));
}

TEST(CExperimentFileTest, SavesWhileTheRunAppendsAlwaysGiveReadableFiles)
{
    TempFolder folder;
    CExperimentData doc;
    doc.InitDyeChannelInfo({u"FAM", u"VIC"}, {});
    const CString path = Path(folder, "live.qstd");
    // Bound before the thread starts, because both threads save without naming a path.
    doc.SetFilePath(path);
    constexpr int kCycles = 60;
    std::thread run([&] {
        std::vector<unsigned int> scan(96, 500);
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            doc.AddAmplifyFluOriginalData(scan.data(), 96, 1);
            doc.AddAmplifyFluOriginalData(scan.data(), 96, 2);
            doc.AddTemperatureData(cycle * 100.0, {60.0, 105.0});
            doc.AddLog(u"cycle");
            // The run thread saves at every step too, while the interface saves below.
            if (cycle % 15 == 0) {
                // An EXPECT records the failure and lets the thread go on. An ASSERT would only
                // leave the lambda, and the remaining cycles would be missing.
                EXPECT_EQ(doc.SaveFile(0), 0);
            }
        }
    });
    int last = 0;
    for (int save = 0; save < 8; ++save) {
        ASSERT_EQ(doc.SaveFile(0), 0);
        CExperimentData copy;
        // The run thread may be saving to the same path at this moment, so a reader must find a
        // complete file at all times.
        ASSERT_EQ(copy.OpenFile(path, 0), 0);
        // Two threads save to one file, so this also requires that a save holding an older state
        // does not replace a newer one.
        EXPECT_GE(copy.GetAmplifyDataNum(), last);
        last = copy.GetAmplifyDataNum();
        const CTemperatureData& temps = *copy.GetTemperatureData();
        // The first saves can come before any temperature sample, and the last index would then be
        // -1.
        if (temps.GetDataCount() > 0) {
            EXPECT_EQ(temps.GetOneTempData(1, temps.GetDataCount() - 1), 105.0);
        }
    }
    run.join();
    // The run thread saves for the last time at cycle 45, so the cycles after that need this save,
    // made once the thread has ended.
    ASSERT_EQ(doc.SaveFile(0), 0);
    CExperimentData final;
    ASSERT_EQ(final.OpenFile(path, 0), 0);
    EXPECT_EQ(final.GetAmplifyDataNum(), kCycles);
    EXPECT_EQ(final.GetTemperatureData()->GetDataCount(), kCycles);
    // No temporary file is left behind by a finished save.
    int files = 0;
    // Counts everything in the folder, so the single entry has to be live.qstd, with no journal or
    // other side file beside it.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

} // namespace
