#include "platform/UiClock.h"

#include "platform/CClock.h"

// Window timers follow the process clock, so a test's manual clock drives them too.
std::uint64_t UiNowMs()
{
    return CClock::Current().NowMs();
}
