/*
 * Turns the Ct values of the standard wells into calculated quantities for the other wells. For a
 * channel the order is fixed: reset the old quantities, gather the standards into m_sets, then
 * average, fit and write the results into the document. Calculate does this for every channel,
 * CalculateChannel for one while the other sets stay. Because the reset precedes the fit, a
 * channel that cannot be fitted shows no results from an earlier curve.
 */
#include "analysis/CStandardCurve.h"

#include "external/cyclonix/CExperimentData.h"

#include <cmath>

namespace {

// The cycle window inside which a Ct is a measured crossing.
bool IsUsableCt(double ct, int cycles)
{
    // Both bounds are exclusive: with 40 cycles, 1.0 and 40.0 are rejected. A NaN fails the
    // comparisons too.
    return ct > 1.0 && ct < cycles;
}

// A known quantity the logarithm can take; anything else would poison the whole channel's fit.
bool IsUsableQuantity(double quantity)
{
    return std::isfinite(quantity) && quantity > 0.0;
}

} // namespace

int CStandardCurve::Calculate(CExperimentData* document)
{
    if (document == nullptr) {
        return CALC_NO_DOCUMENT;
    }
    if (document->GetAmplifyDataNum() < 1) {
        return CALC_NO_CYCLES;
    }
    const int channels = document->m_nChannelCount;
    if (channels < 1) {
        return CALC_NO_CHANNELS;
    }
    if (document->GetTubeCount() < 1) {
        return CALC_NO_WELLS;
    }
    // Cleared only after the checks, so a rejected document leaves the earlier sets in place.
    m_sets.clear();
    for (int c = 0; c < channels; ++c) {
        ResetQuantities(*document, c);
    }
    for (int c = 0; c < channels; ++c) {
        CollectStandards(*document, c);
    }
    // Taken by reference, since the line and efficiency must remain in m_sets for FindSet and
    // GetSets.
    for (ReplicateSet& set : m_sets) {
        FitSet(*document, set);
    }
    return CALC_OK;
}

int CStandardCurve::CalculateChannel(CExperimentData* document, int channel)
{
    if (document == nullptr) {
        return CALC_CHANNEL_NO_DOCUMENT;
    }
    if (channel < 0) {
        return CALC_CHANNEL_NEGATIVE;
    }
    if (document->GetAmplifyDataNum() < 1) {
        return CALC_CHANNEL_NO_CYCLES;
    }
    if (document->m_nChannelCount < 1) {
        return CALC_CHANNEL_NO_CHANNELS;
    }
    if (channel >= document->m_nChannelCount) {
        return CALC_CHANNEL_PAST_LAST;
    }
    if (document->GetTubeCount() < 1) {
        return CALC_CHANNEL_NO_WELLS;
    }
    // Without this the new points would join those gathered with the previous threshold.
    RemoveReplicateSet(m_sets, channel);
    ResetQuantities(*document, channel);
    CollectStandards(*document, channel);
    // A channel without a usable standard has no set, and its quantities stay reset.
    if (ReplicateSet* set = FindReplicateSet(m_sets, channel)) {
        FitSet(*document, *set);
    }
    return CALC_CHANNEL_OK;
}

void CStandardCurve::CollectStandards(const CExperimentData& document, int channel)
{
    const int cycles = document.GetAmplifyDataNum();
    for (int w = 0; w < document.GetTubeCount(); ++w) {
        const CTubeInfo* tube = document.GetTubeInfoAt(w);
        if (tube == nullptr || tube->GetSampleType() != SAMPLE_TYPE_STANDARD) {
            continue;
        }
        const CDyeTargetInfo* target = tube->GetTargetInfo(channel);
        if (target == nullptr || !IsUsableQuantity(target->GetQuantity()) ||
            !IsUsableCt(target->m_dCt, cycles)) {
            continue;
        }
        // A standard of quantity 1000 with Ct 25 becomes the point x = 3, y = 25.
        AddReplicatePoint(m_sets, channel, std::log10(target->GetQuantity()), target->m_dCt);
    }
}

void CStandardCurve::ResetQuantities(CExperimentData& document, int channel)
{
    for (int w = 0; w < document.GetTubeCount(); ++w) {
        if (CTubeInfo* tube = document.GetTubeInfoAt(w)) {
            tube->ResetChannelCalculatedDensity(channel);
        }
    }
}

void CStandardCurve::FitSet(CExperimentData& document, ReplicateSet& set)
{
    if (AverageReplicates(set) != AVERAGE_OK || CalcStdCurveLine(set.line) != CALC_LINE_OK) {
        return;
    }
    // WriteQuantities divides by the slope.
    if (set.line.dSlope == 0.0) {
        return;
    }
    set.dEfficiency = EfficiencyOfSlope(set.line.dSlope);
    WriteQuantities(document, set);
}

void CStandardCurve::WriteQuantities(CExperimentData& document, const ReplicateSet& set)
{
    const int cycles = document.GetAmplifyDataNum();
    for (int w = 0; w < document.GetTubeCount(); ++w) {
        CTubeInfo* tube = document.GetTubeInfoAt(w);
        if (tube == nullptr || tube->GetBeNoneSampleType() || tube->GetSampleType() == SAMPLE_TYPE_STANDARD) {
            continue;
        }
        CDyeTargetInfo* target = tube->GetTargetInfo(set.nKey);
        if (target == nullptr || !target->GetBeSelected()) {
            continue;
        }
        double quantity = kNoQuantity;
        if (IsUsableCt(target->m_dCt, cycles)) {
            // Solves Ct = slope * log10(quantity) + intercept for the quantity: with slope -3.3,
            // intercept 38 and Ct 28.1 the exponent is -9.9 / -3.3 = 3, so the quantity is 1000.
            quantity = std::pow(10.0, (target->m_dCt - set.line.dIntercept) / set.line.dSlope);
        }
        // A slope near 0 sends the power past the double range.
        target->SetCalcValue(CDyeTargetInfo::CALC_QUANTITY, std::isfinite(quantity) ? quantity : kNoQuantity);
    }
}
