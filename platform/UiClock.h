#pragma once

// Private to platform/: the time window timers and hover tracking run on.

#include <cstdint>

std::uint64_t UiNowMs();
