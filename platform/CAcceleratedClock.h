#pragma once

// Real time multiplied by a factor: a 10-minute hold with factor 600 takes a second. For tests
// that need threads to run freely against each other rather than in lock-step.

#include "platform/CClock.h"

#include <chrono>

class CAcceleratedClock : public CClock
{
public:
    explicit CAcceleratedClock(double factor, LONGLONG wallStartMs = -1);

    ULONGLONG NowMs() override;
    LONGLONG WallMs() override;
    void SleepMs(DWORD ms) override;

private:
    double m_factor;
    std::chrono::steady_clock::time_point m_start;
    LONGLONG m_wallStartMs;
};
