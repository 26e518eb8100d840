/*
 * Gathers standard points into one set per key and reduces a set to one averaged point per
 * distinct x. AddReplicatePoint keeps arrX and arrReplicates the same length and in the same
 * order, and AverageReplicates relies on that pairing to fill the set's line, so it has to run
 * again after points are added. Nothing here fits the line or stores dEfficiency.
 */
#include "analysis/ReplicateSet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void AddReplicatePoint(std::vector<ReplicateSet>& sets, int key, double x, double y)
{
    // This points into the vector, so it must not be used once sets has grown or lost an element.
    ReplicateSet* set = FindReplicateSet(sets, key);
    if (set == nullptr) {
        ReplicateSet fresh;
        fresh.nKey = key;
        fresh.arrX.push_back(x);
        fresh.arrReplicates.push_back({y});
        sets.push_back(std::move(fresh));
        return;
    }
    const auto known = std::find(set->arrX.begin(), set->arrX.end(), x);
    if (known != set->arrX.end()) {
        set->arrReplicates[static_cast<size_t>(known - set->arrX.begin())].push_back(y);
        return;
    }
    set->arrX.push_back(x);
    set->arrReplicates.push_back({y});
}

namespace {

double Mean(const std::vector<double>& values)
{
    if (values.empty()) {
        return 0.0;
    }
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

} // namespace

int AverageReplicates(ReplicateSet& set)
{
    const size_t n = set.arrX.size();
    if (n == 0) {
        return AVERAGE_NO_X;
    }
    if (n != set.arrReplicates.size()) {
        return AVERAGE_SIZES_DIFFER;
    }
    // The line needs room for n points before the loop writes to pX and pY.
    if (AllocStdCurveLine(static_cast<int>(n), set.line) != ALLOC_LINE_OK) {
        return AVERAGE_NO_MEMORY;
    }
    for (size_t i = 0; i < n; ++i) {
        set.line.pX[i] = set.arrX[i];
        set.line.pY[i] = Mean(set.arrReplicates[i]);
    }
    return AVERAGE_OK;
}

ReplicateSet* FindReplicateSet(std::vector<ReplicateSet>& sets, int key)
{
    const auto found =
        std::find_if(sets.begin(), sets.end(), [key](const ReplicateSet& s) { return s.nKey == key; });
    return found != sets.end() ? &*found : nullptr;
}

int RemoveReplicateSet(std::vector<ReplicateSet>& sets, int key)
{
    const auto found =
        std::find_if(sets.begin(), sets.end(), [key](const ReplicateSet& s) { return s.nKey == key; });
    if (found == sets.end()) {
        return REMOVE_SET_NONE;
    }
    sets.erase(found);
    return REMOVE_SET_DONE;
}

double EfficiencyOfSlope(double slope)
{
    // A slope of about -3.32 gives 10^0.301 - 1, which is 1: the product doubles in each cycle. A
    // slope of -1 would give 9.
    return std::pow(10.0, -1.0 / slope) - 1.0;
}
