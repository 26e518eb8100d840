/*
 * The clock interface backed by the machine's own time; it holds no state of its own.
 */
#pragma once

#include "platform/CClock.h"

class CRealClock : public CClock
{
public:
    ULONGLONG NowMs() override;
    LONGLONG WallMs() override;
    void SleepMs(DWORD ms) override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                 const std::function<bool()>& ready) override;
};
