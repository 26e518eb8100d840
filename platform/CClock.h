#pragma once

// The one clock behind Sleep, tick counts, the steady millisecond clock and wall time. The
// program runs on the real clock, or on a scaled one when its simulated instrument is set to run
// fast (CScaledClock); tests install a manual or accelerated one so that code
// waiting for minutes runs in milliseconds. Timed waits of events and threads follow the same
// clock, so a manual clock controls every time-out in the process.

#include "platform/WinTypes.h"

#include <condition_variable>
#include <functional>
#include <mutex>

class CClock
{
public:
    virtual ~CClock() = default;

    // Milliseconds of a steady clock (never goes back).
    virtual ULONGLONG NowMs() = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual LONGLONG WallMs() = 0;
    virtual void SleepMs(DWORD ms) = 0;
    // Waits on cv (lock held by the caller) until ready() or timeoutMs of this clock's time
    // have passed; INFINITE waits for ready() only. Returns ready().
    virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                         const std::function<bool()>& ready);

    static CClock& Current();
    // Installs a clock for the whole process (tests; and the simulated instrument's speed, once,
    // with a clock that continues the current one's time). The clock must outlive every thread
    // that uses it. nullptr goes back to the real clock. Returns the previous.
    static CClock* Install(CClock* clock);
};

// Installs a clock for the lifetime of a test scope.
class CClockOverride
{
public:
    explicit CClockOverride(CClock& clock) : m_previous(CClock::Install(&clock)) {}
    ~CClockOverride() { CClock::Install(m_previous); }
    CClockOverride(const CClockOverride&) = delete;
    CClockOverride& operator=(const CClockOverride&) = delete;

private:
    CClock* m_previous;
};
