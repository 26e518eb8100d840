#pragma once

#include <atomic>

class CExperimentData;
class CInstancePCR;

// The waiting of the communication-loss dialog, apart from its window: it counts the
// seconds of an interruption, tries every two seconds to reconnect the instrument and
// restore its run settings, and ends restored, timed out or stopped. It runs on the
// run thread, so neither the 5 s settling pause nor the device calls ever block the
// user-interface thread; the dialog shows GetElapsedSec and calls RequestStop.
class CCommReconnect
{
public:
    enum eResult
    {
        RESULT_RESTORED = 0,
        RESULT_TIMED_OUT = 1,
        RESULT_STOPPED = 2,
    };

    CCommReconnect(CInstancePCR* instance, CExperimentData* document, int limitSec);

    // Blocks until one of the three endings; returns eResult.
    int Run();
    // The dialog's stop button; any thread.
    void RequestStop() { m_bStopRequested = 1; }
    int GetElapsedSec() const { return m_nElapsedSec; }
    int GetResult() const { return m_nResult; }

    // Opens the instrument again with the experiment's run settings (run mode, thermal
    // control, detector gain); the run start and every reconnect use it. Nonzero on success.
    static int RestoreRunSettings(CInstancePCR* instance, CExperimentData* document);

private:
    // Sleeps in short slices; false as soon as a stop is requested.
    bool SleepUnlessStopped(int ms);
    bool TryReconnect();

    CInstancePCR* m_pInstance;
    CExperimentData* m_pExpData;
    int m_nLimitSec;
    std::atomic<int> m_nElapsedSec{0};
    std::atomic<int> m_nResult{RESULT_RESTORED};
    std::atomic<int> m_bStopRequested{0};
};
