#pragma once

#include "external/cyclonix/CyclonixTypes.h"

#include <atomic>
#include <mutex>

// Run parameters shared by the run controller, the two run data threads and the
// user-interface thread. Plain fields are atomics because all three read them while
// one writes; the instrument lock keeps the data threads off the device during a scan.
class CExpRunPara
{
public:
    std::atomic<int> m_nCurSegment{0};
    std::atomic<int> m_nCurStep{0};
    std::atomic<int> m_nCurCycle{0};
    std::atomic<float> m_fBlockTemp{0.0f};
    std::atomic<float> m_fLidTemp{0.0f};
    std::atomic<int> m_nTargetReached{0};
    std::atomic<int> m_nLidWait{0};
    std::atomic<int> m_nMeltStepRunning{0};

    CExpRunPara() = default;
    CExpRunPara(const CExpRunPara&) = delete;
    CExpRunPara& operator=(const CExpRunPara&) = delete;

    // Prepares for a run: communication on, target not reached, no lid wait; the position is kept.
    void ExpRun();

    // Called right after a new block target has been sent: a reached state read before it
    // belongs to the old target and no longer counts, nor does one still being read.
    void NewBlockTarget();
    // The temperature thread's view of the target: take the generation before reading the
    // instrument and store what it said with it; a reading that a new target overtook is dropped.
    int GetTargetGeneration() const { return m_nTargetGeneration; }
    void SetTargetReached(int reached, int generation);

    void SetCurSegment(int segment) { m_nCurSegment = segment; }
    void SetCurStep(int step) { m_nCurStep = step; }
    void SetCurCycle(int cycle) { m_nCurCycle = cycle; }
    tagRunPosition GetCurPosition() const;

    int GetCommunicationState() const { return m_nCommState; }
    void SetCommunicationState(int state) { m_nCommState = state; }

    void LockInstance() { m_instanceLock.lock(); }
    void UnlockInstance() { m_instanceLock.unlock(); }
    // The instrument lock for the life of the returned guard, given back on every way out.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> HoldInstance()
    {
        return std::unique_lock<std::recursive_mutex>(m_instanceLock);
    }

    void SetMeltStepRunningState(int running) { m_nMeltStepRunning = running; }
    int GetMeltStepRunningState() const { return m_nMeltStepRunning; }

    // Seconds the last scan took, rounded up; 0 before the first scan.
    int GetScanDataSecond() const;
    void SetScanGetDataMs(int milliseconds) { m_nScanMs = milliseconds; }

private:
    std::atomic<int> m_nCommState{1};
    std::atomic<int> m_nScanMs{0};
    // Guards the generation and the reached flag as one: a stale store never lands after a clear.
    std::mutex m_targetMutex;
    std::atomic<int> m_nTargetGeneration{0};
    std::recursive_mutex m_instanceLock;
};
