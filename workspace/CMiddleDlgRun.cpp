// The experiment window's run: the start/stop toggle, the run controller it owns, the run
// messages of that controller and the window's end when it closes during a run.

#include "workspace/CMiddleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "external/language/LanguageText.h"
#include "platform/UiLoop.h"
#include "shell/CAmploraApp.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/RunMessages.h"

#include <thread>

namespace {

constexpr int kTextSegmentMissing = 224;
constexpr int kTextInstrumentRunning = 475;
constexpr int kTextStopQuestion = 156;
constexpr int kTextFinished = 155;
constexpr int kTextStopped = 157;
constexpr int kTextFailed = 387;
constexpr int kTextCommRestored = 528;
constexpr int kTextCommGaveUp = 527;
constexpr int kInstrumentBusy = 1;
constexpr int kRunningStatus = 4;
constexpr int kFinishedStatus = 1;
constexpr int kEditWhileRunning = 2;
constexpr int kEditAfterRun = 3;
constexpr int kCommRestored = 1;
constexpr int kCommGaveUp = 2;

} // namespace

int CMiddleDlg::ToggleRun()
{
    return m_bRunning ? StopRun() : StartRun();
}

// The least start: the experiment's instrument, a protocol and the document's own folder; the
// full checks of a start come with the start itself.
int CMiddleDlg::StartRun()
{
    m_nCurCycle = -1;
    m_nCurSegment = -1;
    m_nCurStep = -1;
    if (m_pExpData == nullptr) {
        return START_NO_DOCUMENT;
    }
    if (m_pExpData->GetExpInfo() == nullptr) {
        return START_NO_INFORMATION;
    }
    CInstancePCR* instance = FindExperimentInstrument();
    if (instance == nullptr) {
        return START_NO_INSTRUMENT;
    }
    if (instance->GetInstanceStatus() == kInstrumentBusy) {
        ShowWarning(Text(kTextInstrumentRunning));
        return START_NO_INSTRUMENT;
    }
    if (m_pExpData->GetSegmentCount() == 0) {
        ShowWarning(Text(kTextSegmentMissing));
        return START_NO_SEGMENT;
    }
    m_pExpData->SetFilePath(m_pExpData->GetExpInfo()->GetSaveDataFileName());
    return StartController(instance, FALSE);
}

int CMiddleDlg::ResumeRun()
{
    if (m_pExpData == nullptr) {
        return START_NO_DOCUMENT;
    }
    if (m_pExpData->GetExpInfo() == nullptr) {
        return START_NO_INFORMATION;
    }
    CInstancePCR* instance = FindExperimentInstrument();
    if (instance == nullptr) {
        return START_NO_INSTRUMENT;
    }
    if (m_pExpData->GetSegmentCount() == 0) {
        ShowWarning(Text(kTextSegmentMissing));
        return START_NO_SEGMENT;
    }
    m_pExpData->SetFilePath(m_pExpData->GetExpInfo()->GetSaveDataFileName());
    return StartController(instance, TRUE);
}

int CMiddleDlg::StartController(CInstancePCR* instance, int resume)
{
    m_pExpData->SetInstance(instance);
    m_nCommLossesBefore = m_pExpData->m_nCommLostCount;
    if (!m_pRunCtrl) {
        m_pRunCtrl = std::make_unique<CExpRunCtrl>(instance, &m_runTarget);
        m_pRunCtrl->SetLanguage(CLanguageInfo::GetInstance());
    }
    if (resume) {
        m_pRunCtrl->ResumeRun(m_resumeRecord.segment, m_resumeRecord.step, m_resumeRecord.cycle);
    }
    m_pRunCtrl->Start(m_pExpData, new CExpRunPara);
    return START_OK;
}

void CMiddleDlg::SetResumeRecord(const tagPowerOffRecord& record)
{
    m_resumeRecord = record;
    m_bResumed = 1;
}

int CMiddleDlg::StopRun()
{
    if (!m_pRunCtrl) {
        return -1;
    }
    if (ShowQuery(Text(kTextStopQuestion)) != IDYES) {
        return -3;
    }
    m_pRunCtrl->StopRun();
    m_startStop.EnableButton(FALSE);
    return 0;
}

LRESULT CMiddleDlg::OnRunMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (m_bClosing && message != WM_RUN_FINISHED) {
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
        return OnDataPoint();
    case WM_RUN_STEP_CHANGED:
        return OnStepChanged();
    case WM_RUN_PROGRAM_END:
        theApp.m_powerOffStore.RemoveById(m_nPageId);
        return 0;
    case WM_RUN_MELT_TEMP:
        theApp.m_powerOffStore.SetMeltTemp(m_nPageId, static_cast<float>(static_cast<unsigned>(wParam) / 100.0));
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
    m_bRunning = 1;
    SetStartStopButton(TRUE);
    ShowRunningOnTab(TRUE);
    ShowPage(4);
    m_pExpData->SetMonitorChannelBtAllSelected();
    m_funcBar.SetChannelButtonStates(m_pExpData->GetMonitorChannelBtSelectState());
    SetTimer(kRunClockTimer, 1000, nullptr);
    m_pExpData->SaveFile(0);
    SetEditMode(kEditWhileRunning);
    return RUN_MESSAGE_DONE;
}

int CMiddleDlg::OnRunFinished(int endType)
{
    KillTimer(kRunClockTimer);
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
    m_pExpData->SaveFile(0);
    m_pExpData->SaveFile(1);
    theApp.RemoveRunningDataFile(info->GetSaveDataFileName());
    m_bRunning = 0;
    // A failed run keeps its power-off record, so that it can be resumed.
    if (endType == RUN_STATE_FINISHED || endType == RUN_STATE_STOPPED) {
        theApp.m_powerOffStore.RemoveById(m_nPageId);
    }
    m_bResumed = 0;
    if (m_bClosing) {
        return RUN_MESSAGE_DONE;
    }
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

int CMiddleDlg::OnTempSample()
{
    return m_pExpData == nullptr ? 1 : 0;
}

int CMiddleDlg::OnDataPoint()
{
    if (m_pExpData == nullptr) {
        return 1;
    }
    m_pExpData->SaveFile(0);
    m_pExpData->SaveFile(1);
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
    theApp.m_powerOffStore.UpdatePosition(m_nPageId, m_nCurSegment, m_nCurStep, m_nCurCycle);
    if (m_pExpData != nullptr) {
        m_pExpData->SaveFile(0);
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
