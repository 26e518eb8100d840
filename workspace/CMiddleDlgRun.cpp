// The experiment window's run: the start/stop toggle, the run messages of its controller (the
// live view, the power-off record and the saves as the run goes, the end of the run) and the
// window's end when it closes during a run.

#include "workspace/CMiddleDlg.h"

#include "workspace/CAddCycleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CLogManager.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/FileSystem.h"
#include "platform/UiLoop.h"
#include "shell/CAmploraApp.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/ProtocolRules.h"
#include "workspace/RunMessages.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr int kTextFinished = 155;
constexpr int kTextStopped = 157;
constexpr int kTextFailed = 387;
constexpr int kTextCommRestored = 528;
constexpr int kTextCommGaveUp = 527;
constexpr int kMiddleRunTextSaveFailed = 530;
constexpr int kTextKeptInBackup = 1583;
constexpr int kTextOneSegment = 437;
constexpr int kTextSegmentPassed = 442;
constexpr int kTextMeltSegment = 443;
constexpr int kTextBeforeCurrentCycle = 444;
constexpr int kTextCyclesNotAdded = 445;
constexpr int kTextCyclesAdded = 446;
constexpr int kRunningStatus = 4;
constexpr int kFinishedStatus = 1;
constexpr int kEditWhileRunning = 2;
constexpr int kEditAfterRun = 3;
constexpr int kCommRestored = 1;
constexpr int kCommGaveUp = 2;
constexpr int kMiddleRunTurbidityDropLevel = 1;
constexpr int kDefaultCycleAxis = 41;
constexpr double kDefaultMeltFrom = 60.0;
constexpr double kDefaultMeltTo = 90.0;
// The shown temperature is drawn four fifths of the way to the target once it is this close.
constexpr double kNearTarget = 3.0;
constexpr double kPullDivisor = 5.0;
constexpr double kTempChartFactor = 1.2;
constexpr double kCurveFactor = 1.3;
constexpr double kHundredths = 100.0;
constexpr int kFilteredCurve = 5;

double MeanOf(const CLinkList<double>& samples)
{
    double sum = 0.0;
    for (const CLinkNode<double>* node = samples.head; node != nullptr; node = node->next) {
        sum += node->value;
    }
    return samples.GetCount() > 0 ? sum / samples.GetCount() : 0.0;
}

// The folder part of a path, with its last separator.
CString FolderOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return slash >= 0 ? path.Left(slash + 1) : path;
}

CString FormatDegrees(double value)
{
    CString text;
    text.Format(u"%.1lf℃", value);
    return text;
}

// Segments of templates and assays carry no name; the add-cycle dialog then names the segment as
// the editors number a new one, so that the user sees which segment gets the cycles.
CString ShownSegmentName(const CSegItemInfo& segment, int index)
{
    return segment.m_strSegName.IsEmpty() ? MakeSegmentName(CLanguageInfo::GetInstance(), index + 1)
                                          : segment.m_strSegName;
}

} // namespace

int CMiddleDlg::ToggleRun()
{
    return m_bRunning ? StopRun() : StartRun();
}

LRESULT CMiddleDlg::OnRunMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bClosing && message != WM_RUN_FINISHED) {
        // The document still gets saved as the run ends; nothing shows.
        return 0;
    }
    switch (message) {
    case WM_RUN_STARTED:
        return OnRunStarted();
    case WM_RUN_FINISHED:
        return OnRunFinished(static_cast<int>(wParam));
    case WM_RUN_TEMP_SAMPLE:
        return OnTempSample();
    case WM_RUN_DATA_POINT:
        return OnDataPoint(static_cast<int>(wParam), static_cast<int>(lParam));
    case WM_RUN_STEP_CHANGED:
        return OnStepChanged();
    case WM_RUN_PROGRAM_END:
        // The record stays until the run's end is saved (OnRunFinished): killed between the two,
        // the run is resumed and ends with its end written.
        return 0;
    case WM_RUN_MELT_TEMP:
        theApp.m_powerOffStore.SetMeltTemp(m_nPageId,
                                           static_cast<float>(static_cast<unsigned>(wParam) / kHundredths));
        return 0;
    case WM_RUN_COMM_STATE:
        return OnCommState(static_cast<int>(wParam));
    default:
        return 0;
    }
}

int CMiddleDlg::OnRunStarted()
{
    if (m_pExpData == nullptr) {
        return RUN_MESSAGE_NO_DOCUMENT;
    }
    m_pExpData->SetStatus(kRunningStatus);
    if (CInstancePCR* instance = m_pExpData->GetInstance()) {
        instance->SetInstanceStatus(1);
    }
    InitCycleAxes();
    double meltFrom = kDefaultMeltFrom;
    double meltTo = kDefaultMeltTo;
    m_pExpData->GetFirstMeltCollectStartAndEndTemperature(meltFrom, meltTo);
    m_runMonitor.SetMeltRange(meltFrom, meltTo);
    m_bRunning = 1;
    SetStartStopButton(TRUE);
    ShowRunningOnTab(TRUE);
    ShowPage(4);
    m_pExpData->SetMonitorChannelBtAllSelected();
    m_funcBar.SetChannelButtonStates(m_pExpData->GetMonitorChannelBtSelectState());
    m_runMonitor.SelectAllWells();
    m_runMonitor.UpdateCurveVisibility(TRUE);
    ShowTotalTime(m_pExpData->GetExpInfo()->GetTotalSec());
    m_runMonitor.ShowAddCyclesButton(TRUE);
    SetTimer(kRunClockTimer, 1000, nullptr);
    SaveRunFile(0);
    SetEditMode(kEditWhileRunning);
    return RUN_MESSAGE_DONE;
}

void CMiddleDlg::InitCycleAxes()
{
    int cycles = m_pExpData != nullptr ? m_pExpData->GetFirstEndCollectCycleNum() : 0;
    if (cycles <= 0) {
        cycles = kDefaultCycleAxis;
    }
    m_runMonitor.SetXCycles(cycles);
}

void CMiddleDlg::ShowTotalTime(int seconds)
{
    m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_TOTAL_TIME, FormatHms(seconds));
}

int CMiddleDlg::AddRunCycles(int segment, int count)
{
    if (m_pExpData == nullptr) {
        return ADD_CYCLES_NO_DOCUMENT;
    }
    CInstancePCR* instance = m_pExpData->GetInstance();
    const int secondsBefore = instance != nullptr ? PlannedSegmentSeconds(instance, segment) : 0;
    const int result = m_pExpData->AddCycle(segment, count);
    if (result != 0) {
        return result;
    }
    m_runMonitor.AddSegmentCycles(segment, count);
    if (instance != nullptr) {
        // The total grows by what the added cycles take, whether the run started here or was
        // resumed with the seconds it had run.
        CExperimentInfo* info = m_pExpData->GetExpInfo();
        info->SetTotalSec(info->GetTotalSec() + PlannedSegmentSeconds(instance, segment) - secondsBefore);
        info->SetRemainSec(std::max(0, info->GetTotalSec() - info->GetHasRunSec()));
        ShowTotalTime(info->GetTotalSec());
        m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_REMAIN_TIME, FormatHms(info->GetRemainSec()));
    }
    return 0;
}

int CMiddleDlg::AddRunCyclesByDialog(int segment)
{
    if (m_pExpData == nullptr) {
        return IDCANCEL;
    }
    tagSegEditPara para;
    {
        auto lock = m_pExpData->LockData();
        const CSegItemInfo* shown = m_pExpData->GetSegment().GetAt(segment);
        if (shown == nullptr) {
            return IDCANCEL;
        }
        para.strSegName = ShownSegmentName(*shown, segment);
        para.nCycleNum = shown->m_nCycleNum;
        para.bMelt = shown->GetBeMeltSeg();
    }
    CAddCycleDlg dialog(para);
    if (dialog.DoModal() != IDOK) {
        return IDCANCEL;
    }
    if (dialog.GetCountToAdd() != 0) {
        AddRunCycles(segment, dialog.GetCountToAdd());
    }
    return IDOK;
}

// The setup page's add-cycle command: the segment whose steps are selected in its protocol view.
int CMiddleDlg::AddCyclesToSelectedSegment()
{
    if (m_pExpData == nullptr || !m_bRunning) {
        return ADD_SELECTED_NOT_RUNNING;
    }
    CMySegDlg& view = m_procSet.GetProtocolView();
    const int segment = view.CountSegmentsWithSelection() == 1 ? view.GetSelectedSegment() : -1;
    if (segment < 0 || view.Segments().GetAt(segment) == nullptr) {
        ShowTip(Text(kTextOneSegment));
        return ADD_SELECTED_NO_SEGMENT;
    }
    return AskAndAddRunCycles(segment);
}

int CMiddleDlg::AddCyclesToRunningSegment()
{
    if (m_pExpData == nullptr || !m_bRunning) {
        return ADD_SELECTED_NOT_RUNNING;
    }
    return AskAndAddRunCycles(std::max(m_nCurSegment, 0));
}

// Checked against the run's position before and after the count is asked for.
int CMiddleDlg::AskAndAddRunCycles(int segment)
{
    CMySegDlg& view = m_procSet.GetProtocolView();
    CSegItemInfo* shown = view.Segments().GetAt(segment);
    if (shown == nullptr) {
        ShowTip(Text(kTextOneSegment));
        return ADD_SELECTED_NO_SEGMENT;
    }
    if (shown->GetBeMeltSeg()) {
        ShowTip(Text(kTextMeltSegment));
        return ADD_SELECTED_MELT;
    }
    if (segment < m_nCurSegment) {
        ShowTip(Text(kTextSegmentPassed));
        return ADD_SELECTED_PASSED;
    }
    tagSegEditPara para;
    para.strSegName = ShownSegmentName(*shown, segment);
    para.nCycleNum = shown->m_nCycleNum;
    CAddCycleDlg dialog(para);
    if (dialog.DoModal() != IDOK || dialog.GetCountToAdd() == 0) {
        return ADD_SELECTED_CANCELLED;
    }
    const int count = dialog.GetCountToAdd();
    // The running segment cannot end before the cycle that runs.
    if (segment == m_nCurSegment && static_cast<long long>(shown->m_nCycleNum) + count < m_nCurCycle + 1) {
        ShowWarning(Text(kTextBeforeCurrentCycle));
        return ADD_SELECTED_BEFORE_CURRENT;
    }
    if (AddRunCycles(segment, count) != 0) {
        ShowWarning(Text(kTextCyclesNotAdded));
        return ADD_SELECTED_REFUSED;
    }
    shown->m_nCycleNum += count;
    view.Invalidate(FALSE);
    InitCycleAxes();
    ShowTip(Text(kTextCyclesAdded));
    return ADD_SELECTED_DONE;
}

int CMiddleDlg::OnRunFinished(int endType)
{
    KillTimer(kRunClockTimer);
    ReleaseBackupBook();
    if (m_pExpData == nullptr) {
        return RUN_MESSAGE_NO_DOCUMENT;
    }
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (info == nullptr) {
        return RUN_MESSAGE_NO_INFORMATION;
    }
    m_pExpData->SetStatus(kFinishedStatus);
    if (CInstancePCR* instance = m_pExpData->GetInstance()) {
        instance->SetInstanceStatus(0);
    }
    m_pExpData->SetInstance(nullptr);
    SetFinishedTimes(endType);
    m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_END_TIME, info->GetEndTime());
    ShowTotalTime(info->GetTotalSec());
    m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_REMAIN_TIME, FormatHms(info->GetRemainSec()));
    m_dataAna.ReloadAfterRun();
    m_dataAna.SaveDefaultAxes();
    // The last saves of the run are reported whether or not an earlier one was.
    m_bSaveFailureShown = 0;
    SaveRunFile(0);
    SaveRunFile(1);
    theApp.RemoveRunningDataFile(info->GetSaveDataFileName());
    // A run that ended before its first data point leaves the data of the run before under the
    // name they were put aside with.
    m_strAsideDataFile.Empty();
    m_bRunning = 0;
    m_runMonitor.ShowAddCyclesButton(FALSE);
    // A failed run keeps its power-off record, so that it can be resumed.
    if (endType == RUN_STATE_FINISHED || endType == RUN_STATE_STOPPED) {
        theApp.m_powerOffStore.RemoveById(m_nPageId);
    }
    m_bResumed = 0;
    if (m_bClosing) {
        return RUN_MESSAGE_DONE;
    }
    // The run's file holds the experiment as it stands now.
    NoteSavedState();
    SetStartStopButton(FALSE);
    ShowRunningOnTab(FALSE);
    TellHowTheRunEnded(endType);
    SetEditMode(kEditAfterRun);
    return RUN_MESSAGE_DONE;
}

void CMiddleDlg::SetFinishedTimes(int endType)
{
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (endType == RUN_STATE_FINISHED && info->GetRemainSec() > 0) {
        info->SetRemainSec(0);
    }
    if (!m_bResumed && (endType == RUN_STATE_FINISHED || endType == RUN_STATE_STOPPED)) {
        const int seconds = static_cast<int>(m_pExpData->GetEndTime() - m_pExpData->GetStartTime());
        info->SetTotalSec(seconds);
        info->SetHasRunSec(seconds);
    }
}

void CMiddleDlg::TellHowTheRunEnded(int endType)
{
    // The document's state says how the last loss ended; it speaks of this run only when the
    // link was lost during it.
    if (m_pExpData->m_nCommLostCount > m_nCommLossesBefore) {
        if (m_pExpData->m_nCommState == kCommRestored) {
            ShowWarning(Text(kTextCommRestored));
        } else if (m_pExpData->m_nCommState == kCommGaveUp) {
            ShowWarning(Text(kTextCommGaveUp));
        }
    }
    if (endType == RUN_STATE_FAILED) {
        ShowWarning(Text(kTextFailed));
        // A stop pressed before the failure left the button disabled; the instrument's state
        // decides again whether it can be used.
        SetCanRun(m_bCanRun);
    } else {
        m_startStop.EnableButton(TRUE);
        ShowTip(Text(endType == RUN_STATE_STOPPED ? kTextStopped : kTextFinished));
    }
    const CString warning = m_pRunCtrl ? m_pRunCtrl->GetWarningText() : CString();
    if (!warning.IsEmpty()) {
        ShowTip(warning);
    }
}

// Saves the data file (0) or the run's backup copy (1). A failure is logged and, once a run,
// shown: the run goes on, and the user knows the file is behind.
int CMiddleDlg::SaveRunFile(int which)
{
    const int result = m_pExpData->SaveFile(which);
    if (result == CExperimentData::FILE_OK) {
        return result;
    }
    const CString path = which == 0 ? m_pExpData->GetFilePath() : m_pExpData->GetBackupFilePath();
    CString line;
    line.Format(u"Run file could not be saved to %s (code %d)", path, result);
    CLogManager::GetInstance()->WriteLog(line);
    if (!m_bSaveFailureShown && !m_bClosing) {
        m_bSaveFailureShown = 1;
        CString message = Text(kMiddleRunTextSaveFailed) + u" " + path;
        // The backup copy is written apart from the data file; while it is saved, nothing of the
        // run is lost and the user knows where to find it.
        if (which == 0 && m_pExpData->SaveFile(1) == CExperimentData::FILE_OK) {
            message += u"\n" + Text(kTextKeptInBackup) + u" " + FolderOf(m_pExpData->GetBackupFilePath());
        }
        ShowWarning(message);
    }
    return result;
}

int CMiddleDlg::OnTempSample()
{
    if (m_pExpData == nullptr) {
        return 1;
    }
    m_blockSamples.AddTail(m_pExpData->GetCurTemp(0, 0) / kHundredths);
    const double block = ShownBlockTemperature(MeanOf(m_blockSamples));
    m_pExpData->m_dDisplayTemp = block;
    const double time = m_pExpData->GetCurTempCollectTime();
    m_runMonitor.AddLivePoint(CRunMonitorDlg::CHART_TEMPERATURE, 0, time, block, kTempChartFactor, TRUE);
    m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_BLOCK_TEMP, FormatDegrees(block));
    const CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (info->m_nLidHeater != 0) {
        m_lidSamples.AddTail(m_pExpData->GetCurTemp(1, 0) / kHundredths);
        const double mean = MeanOf(m_lidSamples);
        const double target = info->m_fLidTemp;
        const double lid = mean < target - kNearTarget ? mean : target - (target - mean) / kPullDivisor;
        m_runMonitor.AddLivePoint(CRunMonitorDlg::CHART_TEMPERATURE, 1, time, lid, kTempChartFactor, TRUE);
        m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_LID_TEMP, FormatDegrees(lid));
    }
    return 0;
}

// Near the temperature of the step that runs, the mean of the samples is shown drawn towards it;
// during a melt that scans at every increment, and away from the target, as it is.
double CMiddleDlg::ShownBlockTemperature(double mean) const
{
    const CExpRunPara* para = m_pRunCtrl ? m_pRunCtrl->GetRunPara() : nullptr;
    if (para == nullptr) {
        return mean;
    }
    const tagRunPosition position = para->GetCurPosition();
    const CLinkList<CSegItemInfo>& protocol = m_pExpData->GetSegment();
    if (!CExpRunCtrl::IsValidRunPosition(protocol, position.nSegment, position.nStep, position.nCycle)) {
        return mean;
    }
    const CStepItemInfo* step = protocol.GetAt(position.nSegment)->GetStepAt(position.nStep);
    const double target = step->m_fTemperature;
    if (step->GetBeCollectAll() || std::fabs(target - mean) > kNearTarget) {
        return mean;
    }
    return target - (target - mean) / kPullDivisor;
}

int CMiddleDlg::OnDataPoint(int count, int kind)
{
    if (m_pExpData == nullptr) {
        return 1;
    }
    const int result = kind == 0 ? ShowAmplifyPoints(count) : ShowMeltPoints(count + 1);
    if (result != 0) {
        return result;
    }
    AppendBackupPoint(kind);
    if (SaveRunFile(0) == CExperimentData::FILE_OK && !m_strAsideDataFile.IsEmpty()) {
        // The run's file holds its first data: the run before it is replaced.
        DeleteFile(m_strAsideDataFile);
        m_strAsideDataFile.Empty();
    }
    SaveRunFile(1);
    m_backupBook.Save();
    return 0;
}

// Channels whose curves are drawn live: level 1 does not see the last one.
int CMiddleDlg::LiveChannelCount() const
{
    const int channels = m_pExpData->GetChannelCount();
    return theApp.m_user.m_nLevel == kMiddleRunTurbidityDropLevel ? channels - 1 : channels;
}

int CMiddleDlg::ShowAmplifyPoints(int cycles)
{
    const int n = std::min(m_pExpData->GetAmplifyDataNum(), cycles);
    const int channels = LiveChannelCount();
    const int wells = m_pExpData->GetTubeCount();
    m_pExpData->ProcessAmplifyFluData(kFilteredCurve);
    m_runMonitor.ClearChart(CRunMonitorDlg::CHART_AMPLIFY, FALSE);
    if (n <= 0) {
        return 0;
    }
    std::vector<double> values;
    try {
        values.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return 2;
    }
    for (int c = 0; c < channels; ++c) {
        for (int w = 0; w < wells; ++w) {
            if (m_pExpData->GetAmplifyChannelFluY(w + 1, kFilteredCurve, c, n, values.data()) != 0) {
                continue;
            }
            for (int i = 1; i <= n; ++i) {
                m_runMonitor.AddLivePoint(CRunMonitorDlg::CHART_AMPLIFY, c * wells + w, i, values[i - 1],
                                          kCurveFactor, FALSE);
            }
        }
    }
    m_runMonitor.AutoScaleY(CRunMonitorDlg::CHART_AMPLIFY, TRUE, kTempChartFactor);
    return 0;
}

int CMiddleDlg::ShowMeltPoints(int scans)
{
    const int n = std::min(m_pExpData->GetMeltDataNum(), scans);
    const int channels = LiveChannelCount();
    const int wells = m_pExpData->GetTubeCount();
    m_pExpData->MonitorProcessMeltFluData(n);
    m_runMonitor.ClearChart(CRunMonitorDlg::CHART_MELT, FALSE);
    if (n <= 0) {
        return 0;
    }
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> scanNumbers;
    try {
        x.resize(static_cast<size_t>(n));
        y.resize(static_cast<size_t>(n));
        scanNumbers.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return 3;
    }
    for (int i = 0; i < n; ++i) {
        scanNumbers[static_cast<size_t>(i)] = i + 1;
    }
    for (int c = 0; c < channels; ++c) {
        for (int w = 0; w < wells; ++w) {
            if (m_pExpData->GetMeltCycleX(w + 1, n, x.data()) != 0 ||
                m_pExpData->GetMeltChannelFluY(w + 1, kFilteredCurve, c, n, y.data()) != 0) {
                continue;
            }
            // The block's reading jitters from scan to scan; a straight line through them draws
            // the curve evenly.
            double slope = 0.0;
            double intercept = 0.0;
            if (n > 1 && FitLine(scanNumbers.data(), x.data(), n, slope, intercept) == 0) {
                for (int i = 0; i < n; ++i) {
                    x[static_cast<size_t>(i)] = slope * (i + 1) + intercept;
                }
            }
            for (int i = 0; i < n; ++i) {
                m_runMonitor.AddLivePoint(CRunMonitorDlg::CHART_MELT, c * wells + w,
                                          x[static_cast<size_t>(i)], y[static_cast<size_t>(i)], kCurveFactor,
                                          FALSE);
            }
        }
    }
    m_runMonitor.AutoScaleY(CRunMonitorDlg::CHART_MELT, TRUE, kTempChartFactor);
    return 0;
}

int CMiddleDlg::OnStepChanged()
{
    if (!m_pRunCtrl || m_pRunCtrl->GetRunPara() == nullptr) {
        return 1;
    }
    const tagRunPosition position = m_pRunCtrl->GetRunPara()->GetCurPosition();
    m_nCurSegment = position.nSegment;
    m_nCurCycle = position.nCycle;
    m_nCurStep = position.nStep;
    m_runMonitor.SetCurrentStep(m_nCurSegment, m_nCurStep, m_nCurCycle);
    theApp.m_powerOffStore.UpdatePosition(m_nPageId, m_nCurSegment, m_nCurStep, m_nCurCycle);
    if (m_pExpData != nullptr) {
        SaveRunFile(0);
    }
    return 0;
}

int CMiddleDlg::OnCommState(int connected)
{
    m_bCanRun = connected;
    SetCanRun(connected);
    m_startStop.EnableButton(TRUE);
    return 0;
}

void CMiddleDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRunClockTimer && m_bRunning && m_bCanRun) {
        m_runMonitor.TickRunClock();
    }
    CDialogEx::OnTimer(nIDEvent);
}

// The run thread may be waiting for this thread (a sent message, a question, the
// communication-loss dialog): joining it at once would wait for ever. The run is stopped, the
// controller's link stops reaching the window, and this thread serves what is queued until the
// run thread has ended.
void CMiddleDlg::EndRunBeforeClose()
{
    if (!m_pRunCtrl || m_bClosing) {
        return;
    }
    m_bClosing = 1;
    m_runTarget.Detach();
    m_pRunCtrl->StopRun();
    while (!m_pRunCtrl->WaitRunThread(0)) {
        PumpWaitingMessages();
        std::this_thread::yield();
    }
}
