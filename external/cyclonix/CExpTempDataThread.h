#pragma once

#include "platform/CWinThread.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <functional>

class CExperimentData;
class CExpRunPara;
class CInstancePCR;

// Samples the block and lid temperatures during a run. Every interval it reads the
// instrument (under the run parameters' instrument lock, so it never meets a scan),
// keeps the run parameters' measured temperatures, target-reached flag and
// communication state current, appends a sample to the document's temperature record
// and posts the temperature message to the experiment window.
//
// Created suspended with m_bAutoDelete cleared, resumed when the run starts, ended by
// StopRun and then joined by its owner.
class CExpTempDataThread : public CWinThread
{
public:
    // The temperature sample message the window handles.
    static constexpr UINT kTempSampleMessage = 1528;
    // (message, wParam, lParam): must only queue the message, never wait for the window.
    using PostFunction = std::function<void(UINT, WPARAM, LPARAM)>;

    void SetInstance(CInstancePCR* instance) { m_pInstance = instance; }
    void SetExperimentData(CExperimentData* document) { m_pExpData = document; }
    void SetNotifyWindow(PostFunction post) { m_post = std::move(post); }
    void SetRunPara(CExpRunPara* para) { m_pRunPara = para; }
    void SetCollectInterval(int milliseconds) { m_nIntervalMs = milliseconds; }

    // Clears the run flag; the thread leaves within one sleep slice.
    void StopRun() { m_bRun = 0; }
    int GetBeRunning() const { return m_bRun; }

    BOOL InitInstance() override { return TRUE; }
    int Run() override;

private:
    void SampleOnce(double runTimeMs);
    void SleepInterval();

    CInstancePCR* m_pInstance = nullptr;
    CExperimentData* m_pExpData = nullptr;
    CExpRunPara* m_pRunPara = nullptr;
    PostFunction m_post;
    int m_nIntervalMs = 1000;
    std::atomic<int> m_bRun{1};
};
