#pragma once

// Private to platform/: the time window timers and hover tracking run on.

#include <cstdint>

std::uint64_t UiNowMs();
// The real time a wait of ms on that clock lasts.
std::uint64_t UiRealWaitMs(std::uint64_t ms);
