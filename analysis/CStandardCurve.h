#pragma once

#include "analysis/ReplicateSet.h"

#include <vector>

class CExperimentData;

// The standard curves of an experiment, one per channel: the standards' Ct against
// log10 of their known quantity, replicates averaged per quantity, a least-squares line,
// its efficiency, and from it the calculated quantity of every other well's target.
// Standards count when 1 < Ct < cycle count and their quantity is a positive number.
// The caller draws the sets' lines (SetSeriesFit) in the standard-curve chart.
class CStandardCurve
{
public:
    // Results of Calculate.
    enum eCalcResult
    {
        CALC_OK = 0,
        CALC_NO_DOCUMENT = -1,
        CALC_NO_CYCLES = -2,
        CALC_NO_CHANNELS = -3,
        CALC_NO_WELLS = -4,
    };
    // Results of CalculateChannel.
    enum eCalcChannelResult
    {
        CALC_CHANNEL_OK = 0,
        CALC_CHANNEL_NO_DOCUMENT = -1,
        CALC_CHANNEL_NEGATIVE = -2,
        CALC_CHANNEL_NO_CYCLES = -3,
        CALC_CHANNEL_NO_CHANNELS = -4,
        CALC_CHANNEL_PAST_LAST = -5,
        CALC_CHANNEL_NO_WELLS = -6,
    };
    // The quantity stored for a well whose Ct gives no usable quantity.
    static constexpr double kNoQuantity = -1.0;

    // Every channel: the sets are rebuilt, every calculated quantity is reset and the
    // wells of each fitted channel get theirs.
    int Calculate(CExperimentData* document);
    // One channel, after its threshold changed; the other channels keep theirs.
    int CalculateChannel(CExperimentData* document, int channel);

    const std::vector<ReplicateSet>& GetSets() const { return m_sets; }
    ReplicateSet* FindSet(int channel) { return FindReplicateSet(m_sets, channel); }
    void Clear() { m_sets.clear(); }

private:
    void CollectStandards(const CExperimentData& document, int channel);
    static void ResetQuantities(CExperimentData& document, int channel);
    // Averages and fits the set; on success the wells of its channel get their quantities.
    static void FitSet(CExperimentData& document, ReplicateSet& set);
    static void WriteQuantities(CExperimentData& document, const ReplicateSet& set);

    std::vector<ReplicateSet> m_sets; // at most one per channel, in order of the first standard found
};
