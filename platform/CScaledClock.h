#pragma once

// Another clock's steady time run faster by a factor, continuing from where that clock stood:
// the simulated instrument's speed. Sleeps and timed waits end after 1/factor of the base clock's
// time. The time of day stays the base clock's, so what is written with a date (log lines,
// files, a run's start and end) stays true.

#include "platform/CClock.h"

class CScaledClock : public CClock
{
public:
    // A factor below 1 counts as 1. The base clock must outlive this one.
    CScaledClock(CClock& base, double factor);

    ULONGLONG NowMs() override;
    LONGLONG WallMs() override;
    void SleepMs(DWORD ms) override;
    // How many real milliseconds clockMs of this clock last, for waits the OS times.
    ULONGLONG RealMs(ULONGLONG clockMs) const;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD timeoutMs,
                 const std::function<bool()>& ready) override;

    double GetFactor() const { return m_factor; }

private:
    // Base time for scaled time ms, rounded up so that a wait never ends early.
    DWORD BaseMs(ULONGLONG ms) const;

    CClock& m_base;
    double m_factor;
    ULONGLONG m_baseStartMs;
};
