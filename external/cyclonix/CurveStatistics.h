#pragma once

#include <span>
#include <utility>
#include <vector>

// Small statistics of curves shared by the processing stages.

// The median (the mean of the two middle values for an even count); NaN when empty.
double MedianOf(std::vector<double> values);
// The two middle values (the same one twice for an odd count), found in place: the
// values are reordered. NaN when empty.
std::pair<double, double> MiddleOf(std::span<double> values);

// Whether `background` can carry values relative to it (dF/F0): positive and not
// vanishing next to the curve's largest size, as with data imported already
// baseline-subtracted or a dark well.
bool IsUsableBackground(std::span<const double> values, double background);
