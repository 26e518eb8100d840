#pragma once

#include <cstdint>

// The one place the instrument library reads time and waits, so that the simulated
// instrument follows the platform clock (real in the product, manual in tests).
int64_t DevoraNowMs();
void DevoraSleepMs(int milliseconds);
