/*
 * Runs an experiment on a thread of its own: it prepares the instrument, heats the lid, walks
 * segments, cycles and steps, then cools down and reports the end. Start, on the window's thread,
 * creates the two data threads and the run thread; Run resumes the data threads and drives the
 * walk. The waits poll temperatures and link state in m_pRunPara, while m_bStop and m_nRunState
 * can end them early. A step cut short by a stop does not count as failed, so the walkers test
 * Stopped after it. OnRunEnd saves the data and tells the window.
 */
#include "workspace/CExpRunCtrl.h"

#include "external/cyclonix/CExpDeviceStatusThread.h"
#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExpTempDataThread.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CUIntArray.h"
#include "platform/CWinThread.h"
#include "platform/TimeFunctions.h"
#include "workspace/CCommReconnect.h"
#include "workspace/CRunMessageTarget.h"
#include "workspace/RunMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
constexpr float kOff = 655.35f;
constexpr int kTextCycle = 238;
constexpr int kExpRunCtrlTextChannel = 51;
constexpr int kTextDeviation = 478;
constexpr int kTextResumedAt = 484;
constexpr int kExpRunCtrlTextSegment = 57;
constexpr int kTextStep = 58;
constexpr int kTextLidTimeout = 246;
constexpr int kTextBoxOpen = 260;

// Waits are cut into slices so a stop is seen within one.
constexpr int kExpRunCtrlSliceMs = 100;
constexpr int kSlicesPerSecond = 1000 / kExpRunCtrlSliceMs;
// Melt ramps.
constexpr int kResumeReachPolls = 60; // one a second for the block to get back to the melt
constexpr DWORD kResumeReachPollMs = 1000;
constexpr float kOpenLoopLowestStart = 50.0f;
constexpr float kClosedLoopLowestStart = 30.0f;
constexpr float kFineIncrement = 0.5f;
constexpr int kOpenLoopSettleSlices = 60; // between a duty change and its scan
constexpr int kScansWithoutIncrement = 6;
constexpr int kSpareMeltScans = 20;
constexpr float kMeltTempMessageScale = 100.0f; // WM_RUN_MELT_TEMP carries degrees x 100
// More scans than any melt from 0 to 100 degrees at a hundredth of a degree.
constexpr double kMostMeltScans = 100000.0;
constexpr float kDefaultPreMeltTemp = 60.0f;

// Float to the unsigned 16-bit duty the heater takes; out-of-range values wrap as
// the instrument's register does instead of being undefined.
int ToDuty(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    // The clamp keeps the conversion to 64 bits defined; the cut to 16 bits then wraps. 70000.9
    // becomes 70000 and then 70000 - 65536 = 4464, and -1 becomes 65535.
    const double clamped = std::clamp(value, -1.0e15, 1.0e15);
    return static_cast<uint16_t>(static_cast<int64_t>(clamped));
}
} // namespace

CExpRunCtrl::CExpRunCtrl(CInstancePCR* instance, CRunMessageTarget* window)
    : m_pInstance(instance), m_pWnd(window)
{
}

CExpRunCtrl::~CExpRunCtrl()
{
    // The order matters: the run thread uses the data threads, and both use m_pRunPara, so each
    // user is ended before what it depends on is deleted.
    m_bStop = 1;
    WaitRunThread();
    DeleteDataThreads();
    delete m_pRunPara;
}

BOOL CExpRunCtrl::WaitRunThread(DWORD timeoutMs)
{
    if (m_pRunThread != nullptr) {
        // Without a time-out the thread has ended however Join answers (a thread that never
        // started has nothing to wait for).
        if (!m_pRunThread->Join(timeoutMs) && timeoutMs != INFINITE) {
            // The thread object is kept after a time-out, so a later call can wait for it again.
            return FALSE;
        }
        delete m_pRunThread;
        m_pRunThread = nullptr;
    }
    return TRUE;
}

void CExpRunCtrl::ResumeRun(int segment, int step, int cycle, BOOL onlyEndLeft)
{
    // Only noted here, with indexes from zero; ApplyResumePosition takes the position over once,
    // when the walk begins.
    m_bResume = 1;
    m_bResumeEndOnly = onlyEndLeft ? 1 : 0;
    m_nResumeSegment = segment;
    m_nResumeStep = step;
    m_nResumeCycle = cycle;
}

CLanguageInfo* CExpRunCtrl::Language() const
{
    return m_pLanguage != nullptr ? m_pLanguage : CLanguageInfo::GetInstance();
}

CString CExpRunCtrl::GetWarningText() const
{
    std::lock_guard<std::mutex> guard(m_warningMutex);
    // CheckTempDeviation clears m_bLogOnce under this same lock after adding its message, so a
    // text is returned only for a deviation it has finished recording.
    if (m_bLogOnce == 0 && m_arrWarning.GetSize() > 0) {
        return m_arrWarning.GetAt(0);
    }
    return CString();
}

int CExpRunCtrl::Start(CExperimentData* data, CExpRunPara* para)
{
    // The previous run has reported its end; its thread is at most returning.
    WaitRunThread();
    // The data threads hold the old m_pRunPara, so they go before it may be deleted below.
    DeleteDataThreads();
    m_pExpData = data;
    // The controller owns the run parameters; passing the same object again must not delete it.
    if (para != m_pRunPara) {
        delete m_pRunPara;
        m_pRunPara = para;
    }
    m_pRunPara->SetMeltStepRunningState(0);
    // The melt return belongs to the resumed run that set it, never to a later one.
    m_bMeltResume = 0;
    m_fPreMeltTemp = kDefaultPreMeltTemp;
    // Cleared here rather than on the run thread, so that a stop pressed right after
    // the start is not lost.
    m_bStop = 0;
    m_nRunState = RUN_STATE_RUNNING;
    m_pWnd->PostRunMessage(WM_RUN_STARTED, 0, 0);
    // Until the run thread exists the end is reported on the caller's thread, which is the
    // window's own: a sent end would be handled before the start message still queued.
    m_bPostEnd = 1;
    const int result = StartThreads();
    if (result == 0) {
        return 0;
    }
    // Created suspended so that m_bPostEnd and m_bAutoDelete are set before the thread can end;
    // with automatic deletion WaitRunThread could join and delete an object already gone.
    m_pRunThread = AfxBeginThread(RunThreadProc, this, THREAD_PRIORITY_ABOVE_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pRunThread == nullptr) {
        FailRun(RUN_STATE_FAILED);
        return 0;
    }
    m_bPostEnd = 0;
    m_pRunThread->m_bAutoDelete = FALSE;
    m_pRunThread->ResumeThread();
    return result;
}

UINT CExpRunCtrl::RunThreadProc(LPVOID controller)
{
    static_cast<CExpRunCtrl*>(controller)->Run();
    return 0;
}

int CExpRunCtrl::StartThreads()
{
    DeleteDataThreads();
    {
        std::lock_guard<std::mutex> guard(m_warningMutex);
        m_arrWarning.RemoveAll();
    }
    m_bLogOnce = 1;
    m_pTempThread = AfxBeginThread<CExpTempDataThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    m_pStatusThread = AfxBeginThread<CExpDeviceStatusThread>(THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    // When just one of the two was created, the end of the run that FailRun triggers deletes it.
    if (m_pTempThread == nullptr || m_pStatusThread == nullptr) {
        return FailRun(RUN_STATE_FAILED);
    }
    m_pTempThread->m_bAutoDelete = FALSE;
    m_pTempThread->SetInstance(m_pInstance);
    m_pTempThread->SetExperimentData(m_pExpData);
    // The callback captures the window pointer alone and posts, so the temperature thread does not
    // wait for the window.
    CRunMessageTarget* window = m_pWnd;
    m_pTempThread->SetNotifyWindow([window](UINT message, WPARAM wParam, LPARAM lParam) {
        window->PostRunMessage(message, wParam, lParam);
    });
    m_pTempThread->SetRunPara(m_pRunPara);
    m_pTempThread->SetCollectInterval(m_pExpData->GetTempCollectInterval());
    m_pStatusThread->m_bAutoDelete = FALSE;
    m_pStatusThread->SetInstance(m_pInstance);
    m_pStatusThread->SetRunPara(m_pRunPara);
    return 1;
}

void CExpRunCtrl::StopDataThreads()
{
    if (m_pTempThread != nullptr) {
        m_pTempThread->StopRun();
    }
    if (m_pStatusThread != nullptr) {
        m_pStatusThread->StopRun();
    }
}

void CExpRunCtrl::DeleteDataThreads()
{
    // Both threads are asked to stop before either is joined, so they wind down side by side.
    StopDataThreads();
    // A thread that was never resumed has nothing to join.
    for (CWinThread* thread :
         {static_cast<CWinThread*>(m_pTempThread), static_cast<CWinThread*>(m_pStatusThread)}) {
        if (thread != nullptr) {
            thread->Join();
            delete thread;
        }
    }
    m_pTempThread = nullptr;
    m_pStatusThread = nullptr;
}

// Ends the run and returns 0, so a caller can report a failure and return it in one statement. The
// caller must not report the end a second time.
int CExpRunCtrl::FailRun(int state)
{
    m_nRunState = state;
    OnRunEnd();
    return 0;
}

void CExpRunCtrl::OnRunEnd()
{
    // The data threads end before the window hears of it, so nothing samples a finished run.
    DeleteDataThreads();
    const __time64_t now = _time64(nullptr);
    m_pExpData->SetEndTime(now);
    m_pExpData->SaveFile(0);
    // Read once, so the run mode decision and the message to the window rest on the same state.
    const int state = m_nRunState;
    if ((state == RUN_STATE_FINISHED || state == RUN_STATE_STOPPED) &&
        m_pExpData->GetExpInfo()->m_nLidHeater != 0) {
        m_pInstance->SetRunMode(1);
    }
    m_pInstance->SetInstanceStatus(0);
    // With m_bPostEnd clear the run thread waits here until the window has handled the end.
    if (m_bPostEnd) {
        m_pWnd->PostRunMessage(WM_RUN_FINISHED, static_cast<WPARAM>(state), 0);
    } else {
        m_pWnd->SendRunMessage(WM_RUN_FINISHED, static_cast<WPARAM>(state), 0);
    }
}

void CExpRunCtrl::PostRunStatus()
{
    m_pWnd->PostRunMessage(WM_RUN_STATUS, 0, 0);
}

int CExpRunCtrl::PreRunCheck()
{
    const int result = m_pInstance->PrepareRun(2, 255);
    if (!result) {
        return FailRun(RUN_STATE_FAILED);
    }
    return result;
}

int CExpRunCtrl::PrepareInstrument()
{
    if (m_pInstance->HasBox()) {
        int state = 0;
        if (!m_pInstance->ReadBoxState(&state)) {
            return FailRun(RUN_STATE_FAILED);
        }
        // State 1 needs the user's consent before the box is closed. Any answer but yes ends the
        // run as stopped rather than failed.
        if (state == 1) {
            if (m_pWnd->AskRunQuestion(Language()->GetText(kTextBoxOpen)) != IDYES) {
                return FailRun(RUN_STATE_STOPPED);
            }
            if (!m_pInstance->CloseBox()) {
                return FailRun(RUN_STATE_FAILED);
            }
        }
    }
    const int result = CCommReconnect::RestoreRunSettings(m_pInstance, m_pExpData);
    if (!result) {
        return FailRun(RUN_STATE_FAILED);
    }
    return result;
}

int CExpRunCtrl::WaitLidHeat()
{
    const CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (info->m_nLidHeater == 0 || info->m_nThermalCtrl == 0) {
        return 1;
    }
    m_pRunPara->m_nLidWait = 0;
    // The block is held at this reading while the lid heats up.
    const float hold = m_pInstance->GetSysTemp(4);
    if (!m_pInstance->SetLidTemperature(info->m_fLidTemp) || !SetBlockTemp(hold, hold, hold, 0.0f, 0)) {
        return FailRun(RUN_STATE_FAILED);
    }
    const int limit = m_pInstance->GetLidHeatTimeoutSec();
    int count = 0;
    int result = 1;
    if (info->m_fLidTemp > 5.0f) {
        for (;;) {
            if (Stopped() || m_pInstance->GetInstanceStatus() == 2) {
                break;
            }
            const float lid = m_pRunPara->m_fLidTemp;
            ++count;
            // Each pass takes about a second, so a limit of 300 gives up after 299 sleeps. A lost
            // link also ends the wait with 0, but without the question below unless the limit was
            // reached in the same pass.
            if (count >= limit || m_pRunPara->GetCommunicationState() == 0) {
                result = 0;
                break;
            }
            Sleep(1000);
            // Five degrees below the target is enough: for a lid at 105 the wait ends with a
            // reading of 100 or more.
            if (lid + 5.0f >= info->m_fLidTemp) {
                break;
            }
        }
    }
    if (count >= limit && !Stopped()) {
        m_pExpData->m_nLidHeatTimeout = 0;
        // The user may go on with a lid that is still too cold; yes replaces the 0 left by the
        // time-out.
        result = m_pWnd->AskRunQuestion(Language()->GetText(kTextLidTimeout)) == IDYES ? 1 : 0;
    }
    if (result == 0) {
        if (Stopped()) {
            // The run still ends, as stopped, through the normal end of the walk.
            return 1;
        }
        return FailRun(RUN_STATE_FAILED);
    }
    return result;
}

// RunStep calls this before it runs a step, so an opening during a hold is acted on when the next
// step begins.
void CExpRunCtrl::CheckDoorLid()
{
    if (m_pInstance->m_byDoorOpen == 1) {
        m_pInstance->SetRunMode(5);
        m_pWnd->ShowRunNotice(u"Please do not open the door during running !");
        m_pInstance->SetRunMode(2);
    }
    if (m_pInstance->m_byLidOpen == 1) {
        m_pInstance->SetRunMode(5);
        m_pWnd->ShowRunNotice(u"Please do not open the lid during running !");
        if (m_pExpData->GetExpInfo()->m_nLidHeater != 0) {
            m_pInstance->SetRunMode(2);
        }
    }
}

void CExpRunCtrl::Run()
{
    m_nRunState = RUN_STATE_RUNNING;
    m_pRunPara->ExpRun();
    m_pExpData->SetLidHeater(m_pExpData->GetExpInfo()->m_nLidHeater);
    m_pInstance->SetInstanceStatus(1);
    // The data threads start before the lid wait, which polls m_pRunPara for the lid temperature
    // and the link state.
    m_pTempThread->ResumeThread();
    m_pStatusThread->ResumeThread();
    // Both report their own failure through FailRun, so nothing is left to finish here.
    if (!PrepareInstrument() || !WaitLidHeat()) {
        return;
    }
    FinishRun(WalkProtocol());
}

BOOL CExpRunCtrl::IsValidRunPosition(const CLinkList<CSegItemInfo>& protocol, int segment, int step,
                                     int cycle)
{
    if (segment < 0 || step < 0 || cycle < 0 || segment >= protocol.GetCount()) {
        return FALSE;
    }
    const CSegItemInfo* walked = protocol.GetAt(segment);
    // Cycle 0 passes even in a segment with a cycle count of 0; with 40 cycles the indexes 0 to 39
    // are valid.
    return walked != nullptr && step < walked->GetStepNum() && (cycle < walked->m_nCycleNum || cycle == 0);
}

BOOL CExpRunCtrl::ApplyResumePosition(int& segment, int& step, int& cycle)
{
    segment = m_nResumeSegment;
    step = m_nResumeStep;
    cycle = m_nResumeCycle;
    const BOOL endOnly = m_bResumeEndOnly;
    // The stored position is used up here, so a later run begins at the start of its protocol.
    m_bResume = 0;
    m_bResumeEndOnly = 0;
    m_nResumeSegment = m_nResumeStep = m_nResumeCycle = -1;
    const CLinkList<CSegItemInfo>& segments = m_pExpData->GetSegment();
    if (endOnly) {
        // Every scan is in the file: the walk takes no step and the run goes to its end.
        segment = segments.GetCount();
        step = 0;
        cycle = 0;
        return TRUE;
    }
    if (!IsValidRunPosition(segments, segment, step, cycle)) {
        // A damaged power-off record: the walk would reach for a segment or step that is not there.
        CString line;
        line.Format(u"Resume position outside the protocol: segment %d, step %d, cycle %d", segment + 1,
                    step + 1, cycle + 1);
        m_pExpData->AddLog(line, 1);
        return FALSE;
    }
    LogResumePosition(segment + 1, step + 1, cycle + 1);
    const CSegItemInfo* melt = segments.GetAt(segment);
    // A melt is taken again from its first step, whatever step was recorded. The position check
    // has proved that the segment has at least one step, so there is a step 0 to look at.
    if (melt->GetBeMeltSeg()) {
        step = 0;
        cycle = 0;
        if (melt->GetStepAt(0)->GetBeCollectAll()) {
            m_bMeltResume = 1;
            // The last step before the melt gives the temperature the block returns to; the
            // default of 60 degrees serves when there is none.
            const CSegItemInfo* before = segments.GetAt(segment - 1);
            const CStepItemInfo* last =
                before != nullptr ? before->GetStepAt(before->GetStepNum() - 1) : nullptr;
            m_fPreMeltTemp = last != nullptr ? last->m_fTemperature : kDefaultPreMeltTemp;
        }
    }
    return TRUE;
}

// Returns the walk result (0 a failed step) or -1 when a stop ended it early.
int CExpRunCtrl::WalkProtocol()
{
    // Further results are 1 when the walk got through the protocol and -2 when it did not begin.
    tagRunPosition position = m_pRunPara->GetCurPosition();
    int segmentIndex = position.nSegment;
    int step = position.nStep;
    int cycle = position.nCycle;
    // The first step has no predecessor, so the measured block temperature stands in for it; a
    // melt ramp starts from this value.
    float previousTemp = m_pRunPara->m_fBlockTemp;
    if (Stopped()) {
        return -1;
    }
    if (m_bResume && !ApplyResumePosition(segmentIndex, step, cycle)) {
        m_nRunState = RUN_STATE_FAILED;
        return 0;
    }
    if (!PreRunCheck() || !CanRunLoop()) {
        return -2;
    }
    m_pExpData->m_bRunning = 1;
    const int count = m_pExpData->GetSegmentCount();
    for (; segmentIndex < count; ++segmentIndex) {
        // A copy: the window may change the protocol (added cycles) while this runs.
        const CSegItemInfo segment = CopySegment(segmentIndex);
        m_pRunPara->SetCurSegment(segmentIndex);
        const int result = segment.GetBeMeltSeg()
                               ? WalkMeltSegment(segmentIndex, segment, step, previousTemp)
                               : WalkCycleSegment(segmentIndex, segment, cycle, step, previousTemp);
        // Zero and the negative results are passed on unchanged, so FinishRun can tell a failure
        // from a stop.
        if (result <= 0) {
            return result;
        }
        // Only the first segment walked may begin in its middle; the later ones begin at step 0
        // and cycle 0.
        step = 0;
        cycle = 0;
    }
    m_pWnd->PostRunMessage(WM_RUN_PROGRAM_END, static_cast<WPARAM>(m_nRunState.load()), 0);
    return 1;
}

CSegItemInfo CExpRunCtrl::CopySegment(int segmentIndex) const
{
    auto lock = m_pExpData->LockData();
    // The copy is complete before the lock is released on return.
    return *m_pExpData->GetSegment().GetAt(segmentIndex);
}

// Cycles added while the segment runs count from the next pass on.
int CExpRunCtrl::LiveCycleCount(int segmentIndex) const
{
    auto lock = m_pExpData->LockData();
    const CSegItemInfo* segment = m_pExpData->GetSegment().GetAt(segmentIndex);
    // A segment no longer there counts 0 cycles, which ends the loop in WalkCycleSegment.
    return segment != nullptr ? segment->m_nCycleNum : 0;
}

int CExpRunCtrl::WalkMeltSegment(int segmentIndex, const CSegItemInfo& segment, int firstStep,
                                 float& previousTemp)
{
    m_pRunPara->SetCurCycle(0);
    for (int index = std::max(firstStep, 0); index < segment.GetStepNum(); ++index) {
        float stepTemp = 0.0f;
        // Unlike in a cycle segment, a failed step ends the walk without a try to reconnect.
        if (RunStep(segmentIndex, segment, index, 0, previousTemp, stepTemp) == 0) {
            return 0;
        }
        if (Stopped()) {
            return -1;
        }
        if (!Running()) {
            return 1;
        }
        previousTemp = stepTemp;
    }
    return 1;
}

int CExpRunCtrl::WalkCycleSegment(int segmentIndex, const CSegItemInfo& segment, int firstCycle,
                                  int firstStep, float& previousTemp)
{
    m_bSettlePending = 1;
    int stepStart = std::max(firstStep, 0);
    m_bReplaceScan = 0;
    for (int cycle = std::max(firstCycle, 0); cycle < LiveCycleCount(segmentIndex); ++cycle) {
        m_pRunPara->SetCurCycle(cycle);
        m_bCycleScanned = 0;
        bool repeat = false;
        for (int index = stepStart; index < segment.GetStepNum() && !repeat; ++index) {
            float stepTemp = 0.0f;
            if (RunStep(segmentIndex, segment, index, cycle, previousTemp, stepTemp) == 0) {
                // A failed step is treated as a lost link. OnCommInterrupt returns 0 when the link
                // stays lost or the user gives up waiting. It returns nonzero when the link is
                // restored or when a stop was already set, which the test below turns into -1.
                if (OnCommInterrupt() == 0) {
                    return 0;
                }
                // Restored: the interrupted cycle runs again from its first step, and its scan,
                // when it had one, is taken again in place of the first.
                m_bReplaceScan = m_bReplaceScan || m_bCycleScanned;
                repeat = true;
            }
            if (Stopped()) {
                return -1;
            }
            if (!Running()) {
                return 1;
            }
            previousTemp = stepTemp;
        }
        // A resumed position skips steps in its first cycle alone.
        stepStart = 0;
        if (repeat) {
            // Cancels the loop's increment: after an interruption in cycle index 7 the next pass
            // is 7 again, from step 0.
            --cycle;
        }
    }
    return 1;
}

// Announces one step and runs it the way its segment runs it: holds everywhere, melt
// ramps only in a melt segment, scans only outside one; any other step is passed over.
// Returns 0 when the step failed; stepTemp is the step's temperature.
int CExpRunCtrl::RunStep(int segmentIndex, const CSegItemInfo& segment, int index, int cycle,
                         float previousTemp, float& stepTemp)
{
    CheckDoorLid();
    const CStepItemInfo step = *segment.GetStepAt(index);
    // Set before the message is sent, so that the window finds the new step when it reads the
    // position.
    m_pRunPara->SetCurStep(index);
    m_pWnd->SendRunMessage(WM_RUN_STEP_CHANGED, 0, 0);
    stepTemp = step.m_fTemperature;
    if (step.GetBeNoneCollect()) {
        return HoldStep(step);
    }
    if (segment.GetBeMeltSeg()) {
        return step.GetBeCollectAll()
                   ? MeltStep(step, previousTemp, m_pExpData->GetPreStepDelay(segmentIndex, index))
                   : 1;
    }
    if (step.GetBeCollect()) {
        // WaitTempSettle uses this to choose its tolerance before the first cycle's scan.
        m_bFirstCycle = cycle == 0 ? 1 : 0;
        return CollectStep(step, cycle);
    }
    return 1;
}

void CExpRunCtrl::FinishRun(int walkResult)
{
    if (walkResult == -2) {
        // PreRunCheck has reported the end already.
        return;
    }
    m_pExpData->m_bRunning = 0;
    const CExperimentInfo* info = m_pExpData->GetExpInfo();
    // A stopped walk (-1) counts as ok and goes through the same closing commands as a complete
    // one; only 0 is a failure. Once ok is false, the instrument commands that follow are passed
    // over.
    bool ok = walkResult != 0;
    if (ok && info->m_nLidHeater != 0) {
        ok = m_pInstance->SetLidTemperature(kOff) != 0;
    }
    if (ok && !m_pExpData->GetBeVEXAExperFile()) {
        ok = EndCooling() != 0;
    }
    StopDataThreads();
    if (ok && SetBlockTemp(kOff, kOff, kOff, 0.0f, 0)) {
        m_nRunState = Stopped() ? RUN_STATE_STOPPED : RUN_STATE_FINISHED;
    } else {
        m_nRunState = RUN_STATE_FAILED;
    }
    OnRunEnd();
}

int CExpRunCtrl::SetBlockTemp(float t1, float t2, float t3, float rate, int mode)
{
    // Without thermal control a temperature command counts as done, so the protocol runs on its
    // hold times alone.
    if (m_pExpData->GetExpInfo()->m_nThermalCtrl == 0) {
        return 1;
    }
    if (!m_pInstance->SetBlockTemperature(t1, t2, t3, rate, mode, nullptr)) {
        return 0;
    }
    // A reached state read until now was about the old target: a wait must not end on it.
    m_pRunPara->NewBlockTarget();
    m_pExpData->SetTempTarget(t1, t2, t3);
    return 1;
}

int CExpRunCtrl::HoldStep(const CStepItemInfo& step)
{
    const float t = step.m_fTemperature;
    if (!SetBlockTemp(t, t, t, step.m_fRampRate, 0)) {
        return 0;
    }
    if (!Stopped()) {
        WaitTempSettle(step);
    }
    if (!Stopped()) {
        // The hold is lengthened by a delay that depends on the step's temperature: a 30 s hold
        // with a 4 s delay lasts 34 s.
        HoldSeconds(m_pExpData->GetStepVolumeDelaySec(t) + step.m_nHoldSec);
    }
    // A stop returns 1 as well; 0 is kept for a failed command.
    return 1;
}

void CExpRunCtrl::WaitTempSettle(const CStepItemInfo& step)
{
    if (m_pExpData->GetExpInfo()->m_nThermalCtrl == 0) {
        return;
    }
    const int tempMode = m_pInstance->GetTempMode();
    float tolerance = m_pInstance->GetTempLegalGap();
    if (tempMode == 1) {
        // In mode 1 only the first settle in a cycle segment waits; WalkCycleSegment sets the flag
        // again for the next segment.
        if (m_bSettlePending == 0) {
            return;
        }
        if (m_bFirstCycle && step.GetBeCollect()) {
            tolerance = 0.5f;
        }
    }
    // Running past the deadline is no failure: the step goes on with the temperature the block has
    // by then.
    const __time64_t deadline = _time64(nullptr) + m_pInstance->GetMaxTempCtrlSecond();
    const float target = step.m_fTemperature;
    if (std::fabs(m_pRunPara->m_fBlockTemp - target) > tolerance) {
        for (;;) {
            if (Stopped()) {
                break;
            }
            Sleep(50);
            // Either sign is enough here, the reached report or a reading within the tolerance:
            // 0.5 around 95 accepts 94.5 to 95.5.
            if (_time64(nullptr) > deadline || !Running() || m_pRunPara->m_nTargetReached != 0 ||
                std::fabs(m_pRunPara->m_fBlockTemp - target) <= tolerance) {
                break;
            }
        }
    }
    if (tempMode == 1) {
        m_bSettlePending = 0;
    }
}

void CExpRunCtrl::WaitTempReach(float temperature)
{
    if (m_pExpData->GetExpInfo()->m_nThermalCtrl == 0 || temperature <= 0.0f) {
        return;
    }
    const float tolerance = m_pInstance->GetTempLegalGap();
    const __time64_t deadline = _time64(nullptr) + m_pInstance->GetMaxTempCtrlSecond();
    // Stricter than WaitTempSettle: the reading must lie within the tolerance and the target must
    // also be reported as reached.
    while (!(std::fabs(m_pRunPara->m_fBlockTemp - temperature) <= tolerance &&
             m_pRunPara->m_nTargetReached != 0)) {
        if (Stopped()) {
            return;
        }
        Sleep(50);
        if (_time64(nullptr) > deadline || !Running()) {
            return;
        }
    }
}

void CExpRunCtrl::HoldSeconds(int seconds)
{
    // Zero or negative seconds do not wait. A stop, a lost link or a run that has ended is noticed
    // within about a second.
    for (int pass = 0; pass < seconds; ++pass) {
        if (Stopped() || m_pRunPara->GetCommunicationState() == 0 || !Running()) {
            return;
        }
        Sleep(1000);
    }
}

int CExpRunCtrl::CollectStep(const CStepItemInfo& step, int cycle)
{
    const float t = step.m_fTemperature;
    if (m_pExpData->GetExpInfo()->m_nThermalCtrl != 0) {
        int ok = 0;
        if (step.m_bGradient) {
            float columns[CStepItemInfo::kGradientColumns];
            float lower = 0.0f;
            float upper = 0.0f;
            float columnStep = 0.0f;
            step.GetStepGradientInfo(columns, &lower, &upper, &columnStep);
            // The three set points are the lower end, the middle and the upper end: 55 and 65
            // degrees give 55, (110 + 10) / 2 = 60 and 65.
            const float span = upper - lower;
            ok = SetBlockTemp(lower, (2.0f * lower + span) * 0.5f, lower + span, 0.0f, 2);
        } else {
            ok = SetBlockTemp(t, t, t, step.m_fRampRate, 0);
        }
        if (!ok) {
            m_nRunState = RUN_STATE_FAILED;
            return 0;
        }
        WaitTempSettle(step);
    }
    if (Stopped()) {
        return 1;
    }
    int hold = 0;
    if (m_pInstance->GetTempMode() == 1) {
        int scanSec = m_pRunPara->GetScanDataSecond();
        if (scanSec <= 0) {
            scanSec = m_pInstance->GetScanOnceTime(1);
        }
        // In mode 1 the scan is part of the hold: 30 s with a scan of 8 s leaves 22 s to wait, and
        // a scan longer than the hold leaves no wait.
        hold = step.m_nHoldSec - scanSec;
    } else {
        hold = m_pExpData->GetStepVolumeDelaySec(t) + step.m_nHoldSec;
    }
    HoldSeconds(hold);
    if (Stopped()) {
        return 1;
    }
    const LONGLONG started = GetSteadyClockMs();
    int result = 1;
    if (step.GetBeCollect()) {
        // Kept to the end of this block, so that the data threads do not use the instrument
        // between the temperature check, the scan and the reading of its data.
        const auto instrument = m_pRunPara->HoldInstance();
        CheckTempDeviation(cycle, step);
        const DWORD firstTick = static_cast<DWORD>(GetTickCount64());
        // The scan is given the stop flag; when it returns after a stop, its data is not read.
        if (!m_pInstance->Scan(&m_bStop)) {
            m_nRunState = RUN_STATE_FAILED;
            result = 0;
        } else if (!Stopped()) {
            const DWORD lastTick = static_cast<DWORD>(GetTickCount64());
            if (m_bReplaceScan) {
                // The scan of the interrupted cycle goes before its replacement is added: of 12
                // stored scans 11 stay, and the new one becomes the 12th.
                m_pExpData->TruncateAmplifyData(m_pExpData->GetAmplifyDataNum() - 1);
                m_bReplaceScan = 0;
            }
            AddCycleX(firstTick, lastTick, cycle);
            if (!ReadFluorescence(0)) {
                m_nRunState = RUN_STATE_FAILED;
                result = 0;
            } else {
                // Set only after the data is stored; if a later step of this cycle fails,
                // WalkCycleSegment knows that the repeat must replace a scan.
                m_bCycleScanned = 1;
                m_pWnd->SendRunMessage(WM_RUN_DATA_POINT, static_cast<WPARAM>(cycle + 1), 0);
            }
        }
    }
    if (result != 0 && !Stopped()) {
        m_pRunPara->SetScanGetDataMs(static_cast<int>(GetSteadyClockMs() - started));
    }
    return result;
}

void CExpRunCtrl::CheckTempDeviation(int cycle, const CStepItemInfo& step)
{
    const float target = step.m_fTemperature;
    // The six zones are read only when the sampled block temperature is more than 1 degree off,
    // which spares the instrument a command otherwise.
    if (std::fabs(m_pRunPara->m_fBlockTemp - target) <= 1.0f) {
        return;
    }
    float zones[6] = {0, 0, 0, 0, 0, 0};
    int flag = 0;
    if (!m_pInstance->ReadZoneTemperatures(6, zones, &flag)) {
        return;
    }
    CString list;
    int deviated = 0;
    for (int zone = 0; zone < 6; ++zone) {
        if (std::fabs(zones[zone] - target) > 3.0f) {
            if (deviated++ > 0) {
                list += u", ";
            }
            list.AppendFormat(u"%d", zone + 1);
        }
    }
    // One entry is made per run; StartThreads sets the flag again.
    if (deviated == 0 || m_bLogOnce == 0) {
        return;
    }
    CLanguageInfo* language = Language();
    const bool english = language->GetBeEnglish() != FALSE;
    CString message = language->GetText(kTextCycle);
    message.AppendFormat(u" %d", cycle + 1);
    if (english) {
        message += u" ";
    }
    message += language->GetText(kExpRunCtrlTextChannel) + list;
    if (english) {
        message += u" ";
    }
    message += language->GetText(kTextDeviation);
    m_pExpData->AddLog(message);
    std::lock_guard<std::mutex> guard(m_warningMutex);
    // One or two deviating zones are only logged; from three on, GetWarningText can also return
    // the text as a warning.
    if (deviated >= 3) {
        m_arrWarning.Add(message);
    }
    m_bLogOnce = 0;
}

int CExpRunCtrl::ReadFluorescence(int kind)
{
    const int channels = m_pExpData->GetChannelCount();
    if (channels <= 0) {
        return 0;
    }
    std::vector<CUIntArray> arrays(static_cast<size_t>(channels));
    // All channels are read before the first is stored, so a failed read adds nothing.
    if (!m_pInstance->ReadAllWells(arrays.data(), channels)) {
        return 0;
    }
    for (int channel = 1; channel <= channels; ++channel) {
        const CUIntArray* values = &arrays[static_cast<size_t>(channel - 1)];
        if (kind == 0) {
            m_pExpData->AddAmplifyFluOriginalData(values, channel);
        } else {
            // A melt point is stored at the mean of the temperatures before and after its scan:
            // 70.0 and 70.4 give 70.2.
            m_pExpData->AddMeltFluOriginalData(values, channel, (m_dMeltStartTemp + m_dMeltEndTemp) * 0.5);
        }
    }
    return 1;
}

void CExpRunCtrl::AddCycleX(DWORD firstTick, DWORD lastTick, int cycle)
{
    const int wells = m_pExpData->GetTubeCount();
    if (wells <= 0) {
        return;
    }
    std::vector<double> values(static_cast<size_t>(wells));
    // In mode 0 every well gets the cycle number. Otherwise the scan time is spread evenly over
    // the wells: ticks 1000 to 10500 over 96 wells give 9500 / 95 = 100 per well, from 1000 for
    // the first to 10500 for the last.
    if (m_pInstance->GetTempMode() == 0) {
        std::fill(values.begin(), values.end(), static_cast<double>(cycle + 1));
    } else {
        // Unsigned arithmetic: the low 32 bits of the tick count may wrap during a scan.
        const DWORD spread = wells > 1 ? (lastTick - firstTick) / static_cast<DWORD>(wells - 1) : 0;
        for (int well = 0; well < wells; ++well) {
            values[static_cast<size_t>(well)] =
                static_cast<double>(firstTick + spread * static_cast<DWORD>(well));
        }
    }
    m_pExpData->AddAmplifyCycleX(values);
}

bool CExpRunCtrl::SleepSlices(int slices)
{
    for (int slice = 0; slice < slices; ++slice) {
        if (Stopped()) {
            return false;
        }
        Sleep(kExpRunCtrlSliceMs);
    }
    // Also catches a stop in the last slice, and answers a call with no slices to sleep.
    return !Stopped();
}

// What a melt ramp carries from one scan to the next.
struct CExpRunCtrl::tagMeltRamp
{
    // The 96-site block ramps open loop: each heater zone's duty follows its calibration line
    // duty = k * temperature + b instead of a temperature set point.
    bool openLoop = false;
    float k[3] = {};
    float b[3] = {};
    double base[3] = {};  // open loop: each zone's duty at the first scan
    float current = 0.0f; // the temperature commanded for the next scan
};

int CExpRunCtrl::MeltStep(const CStepItemInfo& step, float startTemp, int preDelaySec)
{
    float start = startTemp;
    if (m_bMeltResume) {
        if (ReturnToPreMeltTemp(step.m_fRampRate, start) == MELT_FAILED) {
            m_nRunState = RUN_STATE_FAILED;
            return 0;
        }
        preDelaySec = 0;
    } else if (step.m_fTemperature <= start) {
        // The block is already at or above the end of the ramp, so there is nothing to melt and
        // the step counts as done.
        return 1;
    }
    const int minDelay = m_pInstance->GetPreMeltMinSleepSec();
    // Only the rest of the minimum is slept: 30 s with a delay of 10 s before it leaves 20 s, or
    // 200 slices.
    if (preDelaySec < minDelay && !SleepSlices((minDelay - preDelaySec) * kSlicesPerSecond)) {
        return 1;
    }
    m_pRunPara->SetMeltStepRunningState(1);
    // WalkMeltRamp compares the mean of these with the end temperature; values left by an earlier
    // ramp could end this one before its first scan.
    m_dMeltStartTemp = 0.0;
    m_dMeltEndTemp = 0.0;

    tagMeltRamp ramp;
    eMeltOutcome outcome = StartMeltRamp(step, start, ramp);
    if (outcome == MELT_GOES_ON) {
        outcome = WalkMeltRamp(step, start, ramp);
    }
    if (outcome == MELT_FAILED) {
        m_nRunState = RUN_STATE_FAILED;
        return 0;
    }
    if (outcome == MELT_STOPPED) {
        return 1;
    }
    m_pWnd->PostRunMessage(WM_RUN_PROGRAM_END, static_cast<WPARAM>(m_nRunState.load()), 0);
    HoldSeconds(step.m_nHoldSec);
    m_pRunPara->SetMeltStepRunningState(0);
    return 1;
}

// A resumed melt first brings the block back to where the melt stopped; it starts from there,
// or from wherever the block got to when it did not reach it in time.
CExpRunCtrl::eMeltOutcome CExpRunCtrl::ReturnToPreMeltTemp(float rate, float& start)
{
    const float pre = m_fPreMeltTemp;
    if (!SetBlockTemp(pre, pre, pre, rate, 0)) {
        return MELT_FAILED;
    }
    float value = 0.0f;
    int reached = 0;
    for (int poll = 0; poll < kResumeReachPolls && !reached; ++poll) {
        Sleep(kResumeReachPollMs);
        if (!m_pInstance->ReadBlockTemperature(&value, &reached)) {
            return MELT_FAILED;
        }
    }
    start = reached ? pre : value;
    return MELT_GOES_ON;
}

// Raises start to the lowest temperature the ramp may begin at.
CExpRunCtrl::eMeltOutcome CExpRunCtrl::StartMeltRamp(const CStepItemInfo& step, float& start,
                                                     tagMeltRamp& ramp)
{
    ramp.openLoop = m_pInstance->GetBe96SiteQPCR() != FALSE;
    if (!ramp.openLoop) {
        return StartClosedLoopRamp(step.m_fRampRate, start, ramp);
    }
    const float k[3] = {m_pInstance->GetPwmK1(), m_pInstance->GetPwmK2(), m_pInstance->GetPwmK3()};
    const float b[3] = {m_pInstance->GetPwmB1(), m_pInstance->GetPwmB2(), m_pInstance->GetPwmB3()};
    std::copy(k, k + 3, ramp.k);
    std::copy(b, b + 3, ramp.b);
    return StartOpenLoopRamp(step.m_fTempIncrement, start, ramp);
}

// The block is driven at the start temperature's duties once to see how far it overshoots.
// The ramp then begins that far below the start plus one lead step c (the increment, doubled
// when it is finer than kFineIncrement), so its first scans fall at or below the start.
CExpRunCtrl::eMeltOutcome CExpRunCtrl::StartOpenLoopRamp(float increment, float& start, tagMeltRamp& ramp)
{
    const float* k = ramp.k;
    const float* b = ramp.b;
    const int initSlices = m_pInstance->GetPWMInitWaitMs() / kExpRunCtrlSliceMs;
    // Raised for the caller too, since WalkMeltRamp reckons its scan limit from this value.
    start = std::max(start, kOpenLoopLowestStart);
    if (!m_pInstance->SetHeaterPwm(start, start, start, ToDuty(k[0] * start + b[0]),
                                   ToDuty(k[1] * start + b[1]), ToDuty(k[2] * start + b[2]))) {
        return MELT_FAILED;
    }
    if (!SleepSlices(initSlices)) {
        return MELT_STOPPED;
    }
    float measured = 0.0f;
    int reached = 0;
    if (!m_pInstance->ReadBlockTemperature(&measured, &reached)) {
        return MELT_FAILED;
    }
    const float c = increment >= kFineIncrement ? increment : 2.0f * increment;
    // With a start of 60, a reading of 61.5 and an increment of 0.5 the ramp begins at 60 - 1.5 -
    // 0.5 = 58; an increment of 0.2 is doubled and gives 58.1.
    const float t0 = start - (measured - start) - c;
    for (int zone = 0; zone < 3; ++zone) {
        // Kept as unwrapped doubles; ToDuty cuts to 16 bits only when a duty is sent.
        ramp.base[zone] = static_cast<double>(k[zone]) * t0 + b[zone];
    }
    if (!m_pInstance->SetHeaterPwm(t0, t0, t0, ToDuty(ramp.base[0]), ToDuty(ramp.base[1]),
                                   ToDuty(ramp.base[2]))) {
        return MELT_FAILED;
    }
    if (!SleepSlices(initSlices)) {
        return MELT_STOPPED;
    }
    ramp.current = t0;
    return MELT_GOES_ON;
}

CExpRunCtrl::eMeltOutcome CExpRunCtrl::StartClosedLoopRamp(float rate, float& start, tagMeltRamp& ramp)
{
    start = std::max(start, kClosedLoopLowestStart);
    // No wait follows here, because WalkMeltRamp commands and awaits the temperature before its
    // first scan.
    if (!SetBlockTemp(start, start, start, rate, 0)) {
        return MELT_FAILED;
    }
    ramp.current = start;
    return MELT_GOES_ON;
}

// Scans until the block's mid temperature of a scan passes the end, or the scan count a ramp
// from start to end may take (with kSpareMeltScans to spare) runs out.
CExpRunCtrl::eMeltOutcome CExpRunCtrl::WalkMeltRamp(const CStepItemInfo& step, float start, tagMeltRamp& ramp)
{
    const float end = step.m_fTemperature;
    const float increment = step.m_fTempIncrement;
    const int limit = MeltScanLimit(start, end, increment);
    // ScanMeltPoint advances scan through its reference. The limit ends a ramp whose block does
    // not get past the end temperature.
    for (int scan = 0; (m_dMeltStartTemp + m_dMeltEndTemp) / 2.0 <= end && scan < limit;) {
        if (!CommandMeltTemp(step, ramp, scan)) {
            return MELT_FAILED;
        }
        if (Stopped()) {
            return MELT_STOPPED;
        }
        if (ramp.openLoop) {
            if (!SleepSlices(kOpenLoopSettleSlices)) {
                return MELT_STOPPED;
            }
        } else {
            WaitTempReach(ramp.current);
        }
        if (Stopped()) {
            return MELT_STOPPED;
        }
        if (const eMeltOutcome scanned = ScanMeltPoint(step, ramp.current, scan); scanned != MELT_GOES_ON) {
            return scanned;
        }
        ramp.current += increment;
    }
    return MELT_DONE;
}

int CExpRunCtrl::MeltScanLimit(float start, float end, float increment)
{
    if (increment == 0.0f) {
        return kScansWithoutIncrement;
    }
    // A tiny increment read from a file makes the quotient too large for an int.
    const double scans = std::trunc((static_cast<double>(end) - start) / increment);
    if (std::isnan(scans)) {
        return kScansWithoutIncrement;
    }
    // The lower clamp keeps the limit from falling below -20 + 20 = 0 when the end lies far below
    // the start.
    return static_cast<int>(std::clamp(scans, -static_cast<double>(kSpareMeltScans), kMostMeltScans)) +
           kSpareMeltScans;
}

// Open loop: every scan raises each zone's duty by k * increment above its first duty.
BOOL CExpRunCtrl::CommandMeltTemp(const CStepItemInfo& step, const tagMeltRamp& ramp, int scan)
{
    const float current = ramp.current;
    const float increment = step.m_fTempIncrement;
    if (ramp.openLoop) {
        // Reckoned from the first duty rather than the previous one, so rounding does not add up:
        // with k = 100 and an increment of 0.5, scan 4 lies 200 above the base.
        return m_pInstance->SetHeaterPwm(current, current, current,
                                         ToDuty(ramp.base[0] + scan * (increment * ramp.k[0])),
                                         ToDuty(ramp.base[1] + scan * (increment * ramp.k[1])),
                                         ToDuty(ramp.base[2] + scan * (increment * ramp.k[2])));
    }
    return SetBlockTemp(current, current, current, step.m_fRampRate, 0) != 0 ? TRUE : FALSE;
}

// One melt point, with the data threads kept off the instrument: the block temperatures read
// before and after the scan bracket the point. scan counts the points taken.
CExpRunCtrl::eMeltOutcome CExpRunCtrl::ScanMeltPoint(const CStepItemInfo& step, float commanded, int& scan)
{
    const LONGLONG started = GetSteadyClockMs();
    if (step.GetBeCollectAll()) {
        const auto instrument = m_pRunPara->HoldInstance();
        float before = 0.0f;
        float after = 0.0f;
        int reached = 0;
        // The order of the three calls is what brackets the scan; the first failure skips the
        // rest.
        if (!m_pInstance->ReadBlockTemperature(&before, &reached) || !m_pInstance->Scan(&m_bStop) ||
            !m_pInstance->ReadBlockTemperature(&after, &reached)) {
            return MELT_FAILED;
        }
        // Must be stored before ReadFluorescence, which files the data under their mean.
        m_dMeltStartTemp = before;
        m_dMeltEndTemp = after;
        if (Stopped()) {
            return MELT_STOPPED;
        }
        if (!ReadFluorescence(1)) {
            return MELT_FAILED;
        }
        // The scan number counts from 0 here, while CollectStep sends its cycle from 1; the last
        // argument is 1 for a melt point and 0 for a cycle.
        m_pWnd->SendRunMessage(WM_RUN_DATA_POINT, static_cast<WPARAM>(scan), 1);
        // A commanded 72.5 degrees travels as 7250.
        m_pWnd->PostRunMessage(WM_RUN_MELT_TEMP,
                               static_cast<WPARAM>(static_cast<int64_t>(commanded * kMeltTempMessageScale)),
                               0);
        ++scan;
    }
    m_pRunPara->SetScanGetDataMs(static_cast<int>(GetSteadyClockMs() - started));
    return MELT_GOES_ON;
}

int CExpRunCtrl::EndCooling()
{
    float block = 0.0f;
    int reached = 0;
    if (!m_pInstance->ReadBlockTemperature(&block, &reached)) {
        m_nRunState = RUN_STATE_FAILED;
        return 0;
    }
    const float end = m_pInstance->GetEndCoolTemperature();
    // A block that is already cool enough gets no new target.
    if (block <= end) {
        return 1;
    }
    if (!SetBlockTemp(end, end, end, 4.0f, 0)) {
        m_nRunState = RUN_STATE_FAILED;
        return 0;
    }
    // The wait ends within 2 degrees of the target: for 25 it ends at 27.
    while (block - end > 2.0f) {
        Sleep(200);
        // A stop ends the cooling early but as a success, so FinishRun still sends its last block
        // command.
        if (Stopped()) {
            Sleep(1200);
            return 1;
        }
        if (!m_pInstance->ReadBlockTemperature(&block, &reached)) {
            m_nRunState = RUN_STATE_FAILED;
            return 0;
        }
    }
    if (!SleepSlices(m_pInstance->GetSleepMsAfterCool() / kExpRunCtrlSliceMs)) {
        Sleep(200);
    }
    return 1;
}

int CExpRunCtrl::OnCommInterrupt()
{
    if (Stopped()) {
        return 1;
    }
    m_pWnd->SendRunMessage(WM_RUN_COMM_STATE, 0, 0);
    m_pInstance->SetInstanceStatus(2);
    ++m_pExpData->m_nCommLostCount;
    // The wait for the link is limited to the run time still left. The object lives on this stack,
    // so ShowCommInterrupt must be done with it when it returns.
    CCommReconnect reconnect(m_pInstance, m_pExpData, m_pExpData->GetExpInfo()->GetRemainSec());
    const int result = m_pWnd->ShowCommInterrupt(reconnect);
    if (result == CCommReconnect::RESULT_RESTORED) {
        m_pExpData->m_nCommState = 1;
        m_pRunPara->SetCommunicationState(1);
        // CollectStep marks the run as failed when a command does not get through; a restored link
        // takes that back.
        m_nRunState = RUN_STATE_RUNNING;
        m_pWnd->SendRunMessage(WM_RUN_COMM_STATE, 1, 0);
        return 1;
    }
    if (result == CCommReconnect::RESULT_TIMED_OUT) {
        m_pExpData->m_nCommState = 2;
        return 0;
    }
    m_bStop = 1;
    return 0;
}

void CExpRunCtrl::LogResumePosition(int segment, int step, int cycle)
{
    // The arguments count from 1. A resume at a segment's first step and first cycle is not
    // logged.
    if (step == 1 && cycle == 1) {
        return;
    }
    CLanguageInfo* language = Language();
    CString position;
    position.Format(u"%s:%d, %s:%d, %s:%d", language->GetText(kExpRunCtrlTextSegment), segment,
                    language->GetText(kTextStep), step, language->GetText(kTextCycle), cycle);
    m_pExpData->AddLog(language->GetText(kTextResumedAt) + u" " + position);
}
