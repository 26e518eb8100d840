#include "external/devora/DevoraClock.h"

#include "platform/CClock.h"

int64_t DevoraNowMs()
{
    return static_cast<int64_t>(CClock::Current().NowMs());
}

void DevoraSleepMs(int milliseconds)
{
    CClock::Current().SleepMs(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0));
}
