/*
 * Holds the process-wide clock pointer, with the real clock standing in while it is null, and a
 * timed wait that measures its deadline on the clock it is called on.
 */
#include "platform/CClock.h"

#include "platform/CRealClock.h"

#include <atomic>
#include <chrono>

namespace {

CRealClock realClock;
std::atomic<CClock*> installed{nullptr};

} // namespace

bool CClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                     const std::function<bool()>& ready)
{
    if (timeoutMs == INFINITE) {
        cv.wait(lock, ready);
        return true;
    }
    // Another clock's time cannot be waited for by the OS: look at it often enough.
    const ULONGLONG deadline = NowMs() + timeoutMs;
    while (!ready()) {
        if (NowMs() >= deadline) {
            return false;
        }
        // The one-millisecond limit makes the loop read NowMs() again even if nobody signals cv.
        cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    return true;
}

CClock& CClock::Current()
{
    CClock* clock = installed.load(std::memory_order_acquire);
    return clock ? *clock : realClock;
}

CClock* CClock::Install(CClock* clock)
{
    return installed.exchange(clock, std::memory_order_acq_rel);
}
