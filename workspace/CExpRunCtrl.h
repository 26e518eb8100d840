#pragma once

#include "platform/CString.h"
#include "platform/CStringArray.h"
#include "platform/WinTypes.h"
#include "workspace/RunMessages.h"

#include <atomic>
#include <mutex>

class CExpDeviceStatusThread;
class CExpRunPara;
class CExpTempDataThread;
class CExperimentData;
class CInstancePCR;
class CLanguageInfo;
class CRunMessageTarget;
class CSegItemInfo;
class CStepItemInfo;
class CWinThread;
template <class T> class CLinkList;

// Runs one experiment's thermal protocol on one instrument, on its own thread: it
// prepares the instrument, starts the two data threads, heats the lid, walks the
// segments, cycles and steps (holds, scans, melt ramps), cools the block at the end
// and reports everything to the window that owns it with the run messages
// (workspace/RunMessages.h). The window creates it once, starts it for every run and
// deletes it when it closes; the destructor stops and joins every thread.
class CExpRunCtrl
{
public:
    CExpRunCtrl(CInstancePCR* instance, CRunMessageTarget* window);
    virtual ~CExpRunCtrl();
    CExpRunCtrl(const CExpRunCtrl&) = delete;
    CExpRunCtrl& operator=(const CExpRunCtrl&) = delete;

    // Takes ownership of para. Posts the start message, creates the data threads and
    // starts the run thread. Returns the StartThreads result (0: the run ended failed).
    int Start(CExperimentData* data, CExpRunPara* para);
    static UINT RunThreadProc(LPVOID controller);

    // Asks the run to stop; the run ends as stopped at its next check.
    void StopRun() { m_bStop = 1; }
    // Position to resume from at the next Start (0-based indexes). With onlyEndLeft the data
    // file already holds every scan: the position is ignored and the run just finishes.
    void ResumeRun(int segment, int step, int cycle, BOOL onlyEndLeft = FALSE);
    void SetLanguage(CLanguageInfo* language) { m_pLanguage = language; }

    // A position (0-based) the protocol holds: a cycle within its segment's cycles (0 in a
    // segment of none) and a step within its steps.
    static BOOL IsValidRunPosition(const CLinkList<CSegItemInfo>& protocol, int segment, int step, int cycle);
    // Scans a melt ramp from start to end may take: one per increment with some to spare.
    static int MeltScanLimit(float start, float end, float increment);

    // The first warning of the run, once the deviation message has been logged.
    CString GetWarningText() const;
    int GetRunState() const { return m_nRunState; }
    int GetStopFlag() const { return m_bStop; }
    CExpRunPara* GetRunPara() const { return m_pRunPara; }
    // Waits for the run thread to end (after the finished message); the window calls it
    // before it starts another run or deletes the controller. Not before the finished
    // message on the user-interface thread: the run thread may be waiting on that thread
    // (a sent message, a question, the communication-loss dialog), and both would wait.
    // A window that must end a run early stops it and calls it with time-out 0 between
    // serving its messages. TRUE when no run thread is left.
    BOOL WaitRunThread(DWORD timeoutMs = INFINITE);

    virtual int StartThreads();
    virtual void OnRunEnd();
    virtual int PrepareInstrument();
    virtual void PostRunStatus();
    virtual int WaitLidHeat();
    virtual int PreRunCheck();
    virtual int CanRunLoop() { return 1; }
    virtual void CheckDoorLid();

protected:
    void Run();
    int WalkProtocol();
    CSegItemInfo CopySegment(int segmentIndex) const;
    int LiveCycleCount(int segmentIndex) const;
    int WalkMeltSegment(int segmentIndex, const CSegItemInfo& segment, int firstStep, float& previousTemp);
    int WalkCycleSegment(int segmentIndex, const CSegItemInfo& segment, int firstCycle, int firstStep,
                         float& previousTemp);
    int RunStep(int segmentIndex, const CSegItemInfo& segment, int index, int cycle, float previousTemp,
                float& stepTemp);
    void FinishRun(int walkResult);
    // FALSE when the position lies outside the protocol; the walk then ends as failed.
    BOOL ApplyResumePosition(int& segment, int& step, int& cycle);
    int HoldStep(const CStepItemInfo& step);
    int CollectStep(const CStepItemInfo& step, int cycle);
    int MeltStep(const CStepItemInfo& step, float startTemp, int preDelaySec);
    void WaitTempSettle(const CStepItemInfo& step);
    void WaitTempReach(float temperature);
    void HoldSeconds(int seconds);
    // Every block target of the run goes through here: nothing without thermal control, and
    // the reached state starts over with each target sent.
    int SetBlockTemp(float t1, float t2, float t3, float rate, int mode);
    void CheckTempDeviation(int cycle, const CStepItemInfo& step);
    int ReadFluorescence(int kind);
    void AddCycleX(DWORD firstTick, DWORD lastTick, int cycle);
    int EndCooling();
    int OnCommInterrupt();
    void LogResumePosition(int segment, int step, int cycle);
    // Waits n slices of 100 ms; false when a stop came first.
    bool SleepSlices(int slices);
    void StopDataThreads();
    void DeleteDataThreads();
    int FailRun(int state);
    CLanguageInfo* Language() const;
    bool Stopped() const { return m_bStop != 0; }
    bool Running() const { return m_nRunState == RUN_STATE_RUNNING; }

    CInstancePCR* m_pInstance;
    CExperimentData* m_pExpData = nullptr;
    CExpRunPara* m_pRunPara = nullptr;
    CRunMessageTarget* m_pWnd;
    CWinThread* m_pRunThread = nullptr;
    CExpTempDataThread* m_pTempThread = nullptr;
    CExpDeviceStatusThread* m_pStatusThread = nullptr;
    std::atomic<int> m_nRunState{RUN_STATE_FINISHED};
    std::atomic<int> m_bStop{0};
    int m_bFirstCycle = 0;
    double m_dMeltStartTemp = 0.0;
    double m_dMeltEndTemp = 0.0;
    int m_bResume = 0;
    int m_bResumeEndOnly = 0;
    int m_nResumeSegment = -1;
    int m_nResumeStep = -1;
    int m_nResumeCycle = -1;
    CStringArray m_arrWarning;
    int m_bSettlePending = 0;
    std::atomic<int> m_bLogOnce{1};
    CLanguageInfo* m_pLanguage = nullptr;
    int m_bMeltResume = 0;
    // The scan of the cycle that runs has been stored; a cycle run again after a restored
    // link replaces that scan instead of adding one.
    int m_bCycleScanned = 0;
    int m_bReplaceScan = 0;
    float m_fPreMeltTemp = 60.0f;
    // Set while Start runs on the caller's thread: an end reported then is posted.
    std::atomic<int> m_bPostEnd{0};
    mutable std::mutex m_warningMutex;

private:
    // The melt step's parts: how each one leaves the step.
    enum eMeltOutcome
    {
        MELT_GOES_ON,
        MELT_DONE,
        MELT_STOPPED,
        MELT_FAILED,
    };
    struct tagMeltRamp;
    eMeltOutcome ReturnToPreMeltTemp(float rate, float& start);
    eMeltOutcome StartMeltRamp(const CStepItemInfo& step, float& start, tagMeltRamp& ramp);
    eMeltOutcome StartOpenLoopRamp(float increment, float& start, tagMeltRamp& ramp);
    eMeltOutcome StartClosedLoopRamp(float rate, float& start, tagMeltRamp& ramp);
    eMeltOutcome WalkMeltRamp(const CStepItemInfo& step, float start, tagMeltRamp& ramp);
    BOOL CommandMeltTemp(const CStepItemInfo& step, const tagMeltRamp& ramp, int scan);
    eMeltOutcome ScanMeltPoint(const CStepItemInfo& step, float commanded, int& scan);
};
