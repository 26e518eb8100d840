#include "external/devora/DevoraClock.h"

#include "platform/CClock.h"
#include "platform/CScaledClock.h"

#include <atomic>
#include <mutex>

namespace {
std::once_flag g_speedOnce;
std::atomic<double> g_speed{1.0};
} // namespace

int64_t DevoraNowMs()
{
    return static_cast<int64_t>(CClock::Current().NowMs());
}

void DevoraSleepMs(int milliseconds)
{
    CClock::Current().SleepMs(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0));
}

void DevoraUseSpeed(double factor)
{
    if (!(factor > 1.0)) {
        return;
    }
    std::call_once(g_speedOnce, [factor] {
        // Never freed: threads of the instrument and the run read it until the process ends.
        auto* clock = new CScaledClock(CClock::Current(), factor);
        CClock::Install(clock);
        g_speed = clock->GetFactor();
    });
}

double DevoraSpeed()
{
    return g_speed;
}
