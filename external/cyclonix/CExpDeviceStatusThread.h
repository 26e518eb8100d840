#pragma once

#include "platform/CWinThread.h"

#include <atomic>

class CExpRunPara;
class CInstancePCR;

// Watches the instrument's link during a run: once a second, under the run
// parameters' instrument lock, it asks whether the instrument still answers and
// marks the communication lost in the run parameters when it does not. The door and
// lid indicators are kept by the instrument itself.
//
// Created suspended with m_bAutoDelete cleared, resumed when the run starts, ended by
// StopRun and then joined by its owner.
class CExpDeviceStatusThread : public CWinThread
{
public:
    void SetInstance(CInstancePCR* instance) { m_pInstance = instance; }
    void SetRunPara(CExpRunPara* para) { m_pRunPara = para; }
    void SetPollInterval(int milliseconds) { m_nIntervalMs = milliseconds; }

    void StopRun() { m_bRun = 0; }
    int GetBeRunning() const { return m_bRun; }

    BOOL InitInstance() override { return TRUE; }
    int Run() override;

private:
    CInstancePCR* m_pInstance = nullptr;
    CExpRunPara* m_pRunPara = nullptr;
    int m_nIntervalMs = 1000;
    std::atomic<int> m_bRun{1};
};
