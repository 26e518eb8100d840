/*
 * Simulates time with a counter that starts at 0. A waiting thread parks a ticket with its
 * deadline in m_parked; advancing the counter erases the tickets that are due, and a missing
 * ticket tells its thread to go on. m_mutex guards this state, and m_changed signals both released
 * sleepers and changes in the number parked.
 */
#include "platform/CManualClock.h"

#include <chrono>

CManualClock::CManualClock(LONGLONG wallStartMs, bool advanceOnSleep)
    : m_wallStartMs(wallStartMs), m_advanceOnSleep(advanceOnSleep)
{
}

ULONGLONG CManualClock::NowMs()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_nowMs;
}

LONGLONG CManualClock::WallMs()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_wallStartMs + static_cast<LONGLONG>(m_nowMs);
}

void CManualClock::SleepMs(DWORD ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (ms == 0) {
        return;
    }
    if (m_advanceOnSleep) {
        advanceLocked(ms);
        return;
    }
    const ULONGLONG ticket = m_nextTicket++;
    // At time 100 a sleep of 50 parks until 150; Advance(50) erases the ticket and ends the wait.
    // The notification before waiting is for WaitForSleepers.
    m_parked[ticket] = m_nowMs + ms;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_parked.count(ticket) == 0; });
}

// The caller must hold lock on entry. ready can run while m_mutex is held, so it must not call
// back into this clock.
bool CManualClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                           const std::function<bool()>& ready)
{
    if (timeoutMs == INFINITE) {
        // An endless wait parks no ticket, so GetSleeperCount does not count it.
        cv.wait(lock, ready);
        return true;
    }
    ULONGLONG ticket = 0;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_advanceOnSleep && !ready()) {
            // Nobody else moves the time in this mode: the wait lasts its full time-out.
            advanceLocked(timeoutMs);
            return ready();
        }
        ticket = m_nextTicket++;
        m_parked[ticket] = m_nowMs + timeoutMs;
        m_changed.notify_all();
    }
    // The caller's lock is held while we look at ours; we never take theirs while holding ours.
    auto due = [&] {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_parked.count(ticket) == 0;
    };
    bool result = true;
    // ready is tested before the deadline, so a condition met just as time runs out still counts
    // as success.
    while (!ready()) {
        if (timeoutMs == 0 || due()) {
            result = false;
            break;
        }
        // Advance signals m_changed and not the caller's cv, so the deadline is polled every real
        // millisecond; the caller's lock is free meanwhile.
        cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    // The ticket is still there if ready came true before the deadline, or if the time-out was 0.
    if (m_parked.erase(ticket) != 0) {
        m_changed.notify_all();
    }
    return result;
}

void CManualClock::Advance(ULONGLONG ms)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    advanceLocked(ms);
}

// The caller must hold m_mutex. A deadline equal to the new time is already due.
void CManualClock::advanceLocked(ULONGLONG ms)
{
    m_nowMs += ms;
    for (auto it = m_parked.begin(); it != m_parked.end();) {
        if (it->second <= m_nowMs) {
            it = m_parked.erase(it);
        } else {
            ++it;
        }
    }
    m_changed.notify_all();
}

// Threads already parked stay so until the time moves past their deadlines.
void CManualClock::SetAdvanceOnSleep(bool advance)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_advanceOnSleep = advance;
}

int CManualClock::GetSleeperCount()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return static_cast<int>(m_parked.size());
}

bool CManualClock::WaitForSleepers(int count, DWORD realTimeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(realTimeoutMs),
                              [&] { return static_cast<int>(m_parked.size()) >= count; });
}
