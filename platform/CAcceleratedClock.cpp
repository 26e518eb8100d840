/*
 * Derives tick time and wall time from one steady starting instant, so both advance together at
 * m_factor times real speed, whatever happens to the system clock later.
 */
#include "platform/CAcceleratedClock.h"

#include "platform/CRealClock.h"

#include <algorithm>
#include <thread>

// The factor is held at 0.001 or more because SleepMs divides by it. A negative wallStartMs starts
// from the real wall time.
CAcceleratedClock::CAcceleratedClock(double factor, LONGLONG wallStartMs)
    : m_factor(std::max(factor, 1e-3)), m_start(std::chrono::steady_clock::now()),
      m_wallStartMs(wallStartMs >= 0 ? wallStartMs : CRealClock().WallMs())
{
}

ULONGLONG CAcceleratedClock::NowMs()
{
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
    return static_cast<ULONGLONG>(elapsed.count() * m_factor);
}

LONGLONG CAcceleratedClock::WallMs()
{
    return m_wallStartMs + static_cast<LONGLONG>(NowMs());
}

void CAcceleratedClock::SleepMs(DWORD ms)
{
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    // Sleep until this clock has passed the deadline; rounding never makes a sleep short.
    const ULONGLONG deadline = NowMs() + ms;
    // With factor 10, 500 ms left on this clock is a real sleep of 50 ms.
    for (ULONGLONG now = NowMs(); now < deadline; now = NowMs()) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>((deadline - now) / m_factor));
    }
}
