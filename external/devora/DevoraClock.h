#pragma once

#include <cstdint>

// The one place the instrument library reads time and waits, so that the simulated
// instrument follows the platform clock (real in the product, manual in tests).
int64_t DevoraNowMs();
void DevoraSleepMs(int milliseconds);

// Runs the steady clock of the whole process factor times faster than it runs now, from now on,
// once per process: the simulated instrument's speed (holds, ramps, scans and the run's timers
// alike). A factor of 1 or below changes nothing; a later, different factor is ignored.
void DevoraUseSpeed(double factor);
// The factor in use: 1 until DevoraUseSpeed changed it.
double DevoraSpeed();
