/*
 * Finds the first upward crossing of a threshold that holds for the following cycles, places it
 * between two cycles by interpolation, and classes the resulting Ct as negative or not.
 */
#include "external/cyclonix/CCtFinder.h"

#include <algorithm>
#include <cmath>

namespace {

bool AtOrAbove(double value, double threshold)
{
    return !std::isnan(value) && value >= threshold;
}

} // namespace

double CCtFinder::FindCt(std::span<const double> values, double threshold)
{
    const int n = static_cast<int>(values.size());
    if (!std::isfinite(threshold)) {
        return 0.0;
    }
    for (int k = 1; k < n; ++k) {
        const double before = values[k - 1];
        const double after = values[k];
        if (AtOrAbove(before, threshold) || !AtOrAbove(after, threshold)) {
            continue;
        }
        // With k = 20, cycles 21 to 23 must hold. Near the end of the curve fewer cycles remain,
        // and those suffice.
        const int last = std::min(n, k + kConfirmCycles);
        bool stays = true;
        for (int j = k + 1; j <= last && stays; ++j) {
            stays = AtOrAbove(values[j - 1], threshold);
        }
        if (!stays) {
            continue;
        }
        // Nothing to interpolate from, so the first valid cycle is taken whole.
        if (std::isnan(before)) {
            return k + 1.0;
        }
        // For k = 20, values 80 and 120 and threshold 100 this gives 20.5.
        return k + (threshold - before) / (after - before);
    }
    return 0.0;
}

int CCtFinder::IsNegative(double ct, int cycles, double cutOff)
{
    // FindCt's 0 for no crossing falls outside this range and so counts as negative.
    const bool inRun = std::isfinite(ct) && ct > 1.0 && ct < cycles;
    return inRun && !(ct > cutOff) ? 0 : 1;
}
