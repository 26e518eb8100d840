/*
 * Checks a whole protocol against fixed limits and answers only yes or no. IsProtocolWithinLimits
 * walks the segments and their steps, stops at the first value out of range, and counts the
 * acquiring steps across all segments. A protocol without segments, or a segment without steps,
 * can pass.
 */
#include "external/cyclonix/ProtocolLimits.h"

#include <cmath>

namespace {

// NaN fails every comparison, so each range is written as "inside".
bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}

bool IsStepWithinLimits(const CStepItemInfo& step)
{
    // The increment has no upper limit, hence the extra test against infinity. 0.1 held as a float
    // widens to slightly more than the double 0.1 and so still passes the strict comparison.
    if (!Within(step.m_fTemperature, kMinStepTemperature, kMaxStepTemperature) ||
        step.m_nHoldSec < kMinHoldSec || step.m_nHoldSec > kMaxHoldSec ||
        !(step.m_fRampRate > 0.0f && step.m_fRampRate <= kMaxRampRate) ||
        !(static_cast<double>(step.m_fTempIncrement) > kMinMeltIncrement &&
          std::isfinite(step.m_fTempIncrement))) {
        return false;
    }
    if (step.m_nCollectMode != CStepItemInfo::COLLECT_NONE &&
        step.m_nCollectMode != CStepItemInfo::COLLECT_ONCE &&
        step.m_nCollectMode != CStepItemInfo::COLLECT_ALL) {
        return false;
    }
    if (step.m_bGradient != 0) {
        const float lower = step.m_fTemperature;
        const float upper = step.m_fGradientUpper;
        // A gradient from 60 to 84 just fits the span of 24; an upper value below the lower one
        // gives a negative difference and fails.
        if (!Within(lower, kMinGradientTemperature, kMaxGradientTemperature) ||
            !Within(upper, kMinGradientTemperature, kMaxGradientTemperature) ||
            !Within(upper - lower, 0.0f, kMaxGradientSpan)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsProtocolWithinLimits(const CLinkList<CSegItemInfo>& protocol)
{
    if (protocol.GetCount() > kMaxSegmentCount) {
        return false;
    }
    int collectOnce = 0;
    int collectAll = 0;
    for (const CLinkNode<CSegItemInfo>* segment = protocol.head; segment != nullptr;
         segment = segment->next) {
        const CSegItemInfo& s = segment->value;
        if (s.m_nCycleNum < kMinCycleCount || s.m_nCycleNum > kMaxCycleCount ||
            s.GetStepNum() > kMaxStepCount) {
            return false;
        }
        for (const CLinkNode<CStepItemInfo>* step = s.m_lnkStep.head; step != nullptr; step = step->next) {
            if (!IsStepWithinLimits(step->value)) {
                return false;
            }
            collectOnce += step->value.GetBeCollect();
            collectAll += step->value.GetBeCollectAll();
        }
    }
    return collectOnce <= 1 && collectAll <= 1;
}
