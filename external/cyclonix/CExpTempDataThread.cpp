/*
 * Runs the temperature sampling loop: read the instrument under its lock, publish the values to
 * the run parameters, append them to the document, then post a message. A failed read marks the
 * communication lost and skips the rest of that sample, but the loop goes on.
 */
#include "external/cyclonix/CExpTempDataThread.h"

#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "platform/TimeFunctions.h"

#include <algorithm>
#include <vector>

namespace {
// Stop requests are seen within this slice even with a long interval.
constexpr int kTempSliceMs = 100;
} // namespace

int CExpTempDataThread::Run()
{
    if (m_pInstance == nullptr || m_pRunPara == nullptr) {
        return 0;
    }
    // A resumed run continues the temperature record after its last sample.
    const double offsetMs = m_pExpData != nullptr ? m_pExpData->GetCurTempCollectTime() : 0.0;
    const LONGLONG startMs = GetSteadyClockMs();
    while (m_bRun) {
        // If the record ended at 60000 ms, a sample 500 ms into this run is stored at 60500.
        SampleOnce(offsetMs + static_cast<double>(GetSteadyClockMs() - startMs));
        SleepInterval();
    }
    return 0;
}

void CExpTempDataThread::SampleOnce(double runTimeMs)
{
    float block = 0.0f;
    float lid = 0.0f;
    int reached = 0;
    BOOL blockRead = FALSE;
    BOOL lidRead = FALSE;
    // Must be taken before the instrument is read, otherwise an old target's reading could be
    // stored under the new generation.
    const int targetGeneration = m_pRunPara->GetTargetGeneration();
    {
        const auto instrument = m_pRunPara->HoldInstance();
        blockRead = m_pInstance->ReadBlockTemperature(&block, &reached);
        // The lid is not asked once the block read has failed.
        lidRead = blockRead ? m_pInstance->ReadLidTemperature(&lid) : FALSE;
    }
    if (!blockRead || !lidRead) {
        // Only the communication-loss path of the run restores the state.
        m_pRunPara->SetCommunicationState(0);
        return;
    }
    m_pRunPara->m_fBlockTemp = block;
    m_pRunPara->m_fLidTemp = lid;
    m_pRunPara->SetTargetReached(reached, targetGeneration);
    if (m_pExpData != nullptr) {
        m_pExpData->AddTemperatureData(runTimeMs, std::vector<double>{block, lid});
    }
    if (m_post) {
        // Posted last, so the window finds the new sample already stored.
        m_post(kTempSampleMessage, 0, 0);
    }
}

void CExpTempDataThread::SleepInterval()
{
    for (int left = std::max(m_nIntervalMs, 1); left > 0 && m_bRun; left -= kTempSliceMs) {
        Sleep(static_cast<DWORD>(std::min(left, kTempSliceMs)));
    }
}
