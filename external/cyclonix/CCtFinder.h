#pragma once

#include <span>

// Threshold cycle of one curve. Cycles count from 1 (values[k - 1] is cycle k); on the
// log codes the curve and the threshold are both log10, so the same straight-line
// interpolation is log-linear there.
class CCtFinder
{
public:
    // Cycles after the crossing that must stay at or above the threshold, so noise
    // touching the line for a cycle or two does not count as amplification.
    static constexpr int kConfirmCycles = 3;

    // The interpolated crossing, or 0 when the curve never crosses (shown as no Ct).
    static double FindCt(std::span<const double> values, double threshold);
    // A target is negative unless 1 < Ct < cycles and Ct does not exceed the cut-off.
    static int IsNegative(double ct, int cycles, double cutOff);
};
