/*
 * Polls the instrument link until told to stop, and clears the shared communication state when the
 * link is down; it never sets the state back.
 */
#include "external/cyclonix/CExpDeviceStatusThread.h"

#include "external/cyclonix/CExpRunPara.h"
#include "external/devora/CInstancePCR.h"
#include "platform/TimeFunctions.h"

#include <algorithm>

namespace {
constexpr int kStatusSliceMs = 100;
} // namespace

int CExpDeviceStatusThread::Run()
{
    if (m_pInstance == nullptr || m_pRunPara == nullptr) {
        return 0;
    }
    while (m_bRun) {
        BOOL linked = FALSE;
        {
            // The inner block releases the instrument lock before the sleep, so other threads can
            // use the device between polls.
            const auto instrument = m_pRunPara->HoldInstance();
            linked = m_pInstance->IsLinked();
        }
        if (!linked) {
            m_pRunPara->SetCommunicationState(0);
        }
        for (int left = std::max(m_nIntervalMs, 1); left > 0 && m_bRun; left -= kStatusSliceMs) {
            Sleep(static_cast<DWORD>(std::min(left, kStatusSliceMs)));
        }
    }
    return 0;
}
