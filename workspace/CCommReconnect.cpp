/*
 * Waits out a lost link on the calling thread in a loop of one-second sleeps, with a reconnect
 * attempt on every even second. The counter and the stop flag are atomic, because another thread
 * reads the one and sets the other while Run is blocked.
 */
#include "workspace/CCommReconnect.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "platform/TimeFunctions.h"

namespace {
constexpr int kSliceMs = 100;
// The instrument needs this long after a reconnect before it takes commands.
constexpr int kSettleAfterReconnectMs = 5000;
} // namespace

CCommReconnect::CCommReconnect(CInstancePCR* instance, CExperimentData* document, int limitSec)
    : m_pInstance(instance), m_pExpData(document), m_nLimitSec(limitSec)
{
}

int CCommReconnect::Run()
{
    for (;;) {
        if (!SleepUnlessStopped(1000)) {
            m_nResult = RESULT_STOPPED;
            return m_nResult;
        }
        const int elapsed = ++m_nElapsedSec;
        // Tested before the attempt, so with a limit of 10 the attempts fall at 2, 4, 6 and 8.
        // Time spent inside an attempt is not counted.
        if (elapsed >= m_nLimitSec) {
            m_nResult = RESULT_TIMED_OUT;
            return m_nResult;
        }
        if (elapsed % 2 == 0 && TryReconnect()) {
            // A stop pressed during the attempt wins: the user no longer waits for the run.
            m_nResult = m_bStopRequested ? RESULT_STOPPED : RESULT_RESTORED;
            return m_nResult;
        }
    }
}

bool CCommReconnect::SleepUnlessStopped(int ms)
{
    for (int left = ms; left > 0; left -= kSliceMs) {
        if (m_bStopRequested) {
            return false;
        }
        Sleep(kSliceMs);
    }
    // Catches a stop that came during the last slice.
    return m_bStopRequested == 0;
}

bool CCommReconnect::TryReconnect()
{
    if (!m_pInstance->Reinitialize()) {
        return false;
    }
    // A stop here counts as a failed attempt; Run's next sleep then returns false and yields
    // RESULT_STOPPED.
    if (!SleepUnlessStopped(kSettleAfterReconnectMs)) {
        return false;
    }
    if (!RestoreRunSettings(m_pInstance, m_pExpData)) {
        return false;
    }
    const CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (info->m_nLidHeater != 0 && info->m_nThermalCtrl != 0 &&
        !m_pInstance->SetLidTemperature(info->m_fLidTemp)) {
        return false;
    }
    m_pInstance->SetInstanceStatus(1);
    return true;
}

int CCommReconnect::RestoreRunSettings(CInstancePCR* instance, CExperimentData* document)
{
    const CExperimentInfo* info = document->GetExpInfo();
    if (!instance->OpenInstrument()) {
        return 0;
    }
    if (info->m_nThermalCtrl != 0 && !instance->SetRunMode(2)) {
        return 0;
    }
    if (!instance->SetThermalControlMode(info->m_nThermalCtrl)) {
        return 0;
    }
    // The gain comes from a different setting for a 96-site instrument.
    const int gain = instance->GetBe96SiteQPCR() ? instance->GetMppcGainMiddle() : instance->GetPMTGain();
    return instance->SetDetectorGain(gain);
}
