#pragma once

#include <span>

// Filters applied along one curve. Windows and repeat counts come straight from the
// user's filter list, so both clamp whatever was typed to what the curve can hold.

// Running median of `window` points (an even width grows by one), repeated `times`.
// The window shrinks symmetrically at the ends, so monotone curves pass unchanged
// while isolated spikes are removed. NaN points are left as they are.
void MedianFilter(std::span<double> values, int window, int times);

// Smoothing over `backward` earlier and `forward` later points, repeated `times`.
// Each repeat fits a local cubic over the window and then over the mirrored window:
// the pair is symmetric, so a curve is not delayed, and the cubic keeps the bend of
// an amplification curve, so a threshold crossing stays where it was.
void ZeroPhaseSmooth(std::span<double> values, int forward, int backward, int times);
