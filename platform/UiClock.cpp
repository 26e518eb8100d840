#include "platform/UiClock.h"

#include "platform/CClock.h"
#include "platform/CScaledClock.h"

// Window timers follow the process clock, so a test's manual clock drives them too.
std::uint64_t UiNowMs()
{
    return CClock::Current().NowMs();
}

// A faster clock (the simulated instrument's speed) waits less real time.
std::uint64_t UiRealWaitMs(std::uint64_t ms)
{
    if (const auto* scaled = dynamic_cast<const CScaledClock*>(&CClock::Current())) {
        return scaled->RealMs(ms);
    }
    return ms;
}
