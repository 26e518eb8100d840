#pragma once

#include <span>

// Filters applied along one curve. Windows and repeat counts come straight from the
// user's filter list, so both clamp whatever was typed to what the curve can hold.

// Running median of `window` points (an even width grows by one), repeated `times`.
// The window shrinks symmetrically at the ends, so monotone curves pass unchanged
// while isolated spikes are removed. NaN points are left as they are.
void MedianFilter(std::span<double> values, int window, int times);

// Smoothing over `backward` earlier and `forward` later points, repeated `times`.
// Each repeat fits a local polynomial over the window and then over the mirrored window:
// the pair is symmetric, so a curve is not delayed, and the polynomial (a cubic where it
// amplifies no wiggle) keeps the bend of an amplification curve. Repeats stay within the
// curve's own noise of its readings and end where one would leave the curve rougher, so
// more repeats never make a curve worse and a curve without noise is left as it is.
void ZeroPhaseSmooth(std::span<double> values, int forward, int backward, int times);
