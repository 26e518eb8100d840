/*
 * Scales the time elapsed on the base clock since construction, and converts sleeps and timed
 * waits back into base time before handing them on. With factor 4 and a start at 1000, a base
 * reading of 1500 becomes 3000.
 */
#include "platform/CScaledClock.h"

#include <algorithm>
#include <cmath>

CScaledClock::CScaledClock(CClock& base, double factor)
    : m_base(base), m_factor(factor >= 1.0 ? factor : 1.0), m_baseStartMs(base.NowMs())
{
}

ULONGLONG CScaledClock::NowMs()
{
    const ULONGLONG base = m_base.NowMs();
    // The subtraction is unsigned, so a base reading before the start would wrap to a huge value.
    const ULONGLONG elapsed = base > m_baseStartMs ? base - m_baseStartMs : 0;
    return m_baseStartMs + static_cast<ULONGLONG>(static_cast<double>(elapsed) * m_factor);
}

LONGLONG CScaledClock::WallMs()
{
    return m_base.WallMs();
}

DWORD CScaledClock::BaseMs(ULONGLONG ms) const
{
    const double base = std::ceil(static_cast<double>(ms) / m_factor);
    // Capped one below INFINITE, so a long finite wait never turns into an endless one; SleepMs
    // loops to cover the rest.
    return static_cast<DWORD>(std::min(base, static_cast<double>(INFINITE - 1)));
}

void CScaledClock::SleepMs(DWORD ms)
{
    if (ms == 0) {
        m_base.SleepMs(0);
        return;
    }
    // Until this clock has passed the deadline: rounding never makes a sleep short.
    const ULONGLONG deadline = NowMs() + ms;
    for (ULONGLONG now = NowMs(); now < deadline; now = NowMs()) {
        m_base.SleepMs(std::max<DWORD>(BaseMs(deadline - now), 1));
    }
}

bool CScaledClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                           const std::function<bool()>& ready)
{
    if (timeoutMs == INFINITE) {
        return m_base.WaitFor(lock, cv, INFINITE, ready);
    }
    return m_base.WaitFor(lock, cv, BaseMs(timeoutMs), ready);
}

ULONGLONG CScaledClock::RealMs(ULONGLONG clockMs) const
{
    return static_cast<ULONGLONG>(std::ceil(static_cast<double>(clockMs) / m_factor));
}
