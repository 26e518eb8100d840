/*
 * Serves time, sleeps and condition waits from the standard library, with a steady clock for
 * intervals and the system clock for the time of day.
 */
#include "platform/CRealClock.h"

#include <chrono>
#include <thread>

ULONGLONG CRealClock::NowMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

LONGLONG CRealClock::WallMs()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void CRealClock::SleepMs(DWORD ms)
{
    // Zero gives up the processor without a timed sleep.
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CRealClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                         const std::function<bool()>& ready)
{
    if (timeoutMs == INFINITE) {
        cv.wait(lock, ready);
        return true;
    }
    // Returns what ready() says at the end, so false means the time ran out with the condition
    // unmet.
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}
