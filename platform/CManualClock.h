#pragma once

// A clock that moves only when told. Sleeping threads (and timed waits) park until Advance()
// carries the time past their deadline; WaitForSleepers() lets a test step a worker loop
// deterministically. With advance-on-sleep, Sleep moves the time itself and returns at once:
// a single-threaded loop then runs through hours instantly.

#include "platform/CClock.h"

#include <map>

class CManualClock : public CClock
{
public:
    // 2025-01-01 00:00:00 UTC, a fixed wall time for reproducible stamps.
    static constexpr LONGLONG kDefaultWallStartMs = 1735689600000LL;

    explicit CManualClock(LONGLONG wallStartMs = kDefaultWallStartMs, bool advanceOnSleep = false);

    ULONGLONG NowMs() override;
    LONGLONG WallMs() override;
    void SleepMs(DWORD ms) override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                 const std::function<bool()>& ready) override;

    void Advance(ULONGLONG ms);
    void SetAdvanceOnSleep(bool advance);
    // Number of threads parked in SleepMs or a timed wait whose deadline has not come.
    int GetSleeperCount();
    // Blocks (real time, at most realTimeoutMs) until at least count threads are parked.
    bool WaitForSleepers(int count, DWORD realTimeoutMs = 10000);

private:
    void advanceLocked(ULONGLONG ms);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    ULONGLONG m_nowMs = 0;
    LONGLONG m_wallStartMs;
    bool m_advanceOnSleep;
    // Parked threads by ticket, with their deadlines; Advance drops the ones that are due.
    std::map<ULONGLONG, ULONGLONG> m_parked;
    ULONGLONG m_nextTicket = 1;
};
