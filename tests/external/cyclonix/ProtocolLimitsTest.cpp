// The editors' limits checked on a whole protocol, as the file readers check what they read:
// each case changes one value of a sound protocol to just inside or just outside its limit.

#include "external/cyclonix/ProtocolLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Hold, then 40 cycles of denature and a scanning anneal, then a melt scanning at all points.
CLinkList<CSegItemInfo> SoundProtocol()
{
    // The cases reach into this protocol by position: segment 0 is the hold, 1 the cycling with
    // denature at step 0 and anneal at step 1, 2 the melt. Changing the order here would make them
    // alter the wrong step.
    CLinkList<CSegItemInfo> protocol;
    CSegItemInfo hold;
    // Left at its defaults, so a default step must itself lie within the limits or the "sound"
    // case fails.
    hold.m_lnkStep.AddTail(CStepItemInfo());
    protocol.AddTail(hold);
    CSegItemInfo cycling;
    cycling.m_nCycleNum = 40;
    CStepItemInfo denature;
    denature.m_fTemperature = 95.0f;
    CStepItemInfo anneal;
    anneal.m_fTemperature = 60.0f;
    anneal.SetCollect();
    cycling.m_lnkStep.AddTail(denature);
    cycling.m_lnkStep.AddTail(anneal);
    protocol.AddTail(cycling);
    CSegItemInfo melt;
    CStepItemInfo all;
    all.m_fTemperature = 95.0f;
    all.SetCollectAll();
    melt.m_lnkStep.AddTail(all);
    protocol.AddTail(melt);
    return protocol;
}

// Returns a reference into the given protocol, so an assignment through it changes the protocol
// under test. Segment 1 with two steps must exist.
CStepItemInfo& Anneal(CLinkList<CSegItemInfo>& protocol)
{
    return *protocol.GetAt(1)->GetStepAt(1);
}

// Each case must break one limit at most; otherwise a rejection would not show which limit caused
// it.
TEST(ProtocolLimitsTest, EachLimitOfTheEditorsHoldsForAWholeProtocol)
{
    struct tagCase
    {
        const char* name;
        std::function<void(CLinkList<CSegItemInfo>&)> change;
        bool within;
    };
    // Every ordered comparison with NaN is false, so a check that only asks whether a value is
    // below the minimum or above the maximum would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const tagCase cases[] = {
        {"sound", [](auto&) {}, true},
        {"999 cycles", [](auto& p) { p.GetAt(1)->m_nCycleNum = 999; }, true},
        {"1000 cycles", [](auto& p) { p.GetAt(1)->m_nCycleNum = 1000; }, false},
        {"no cycle", [](auto& p) { p.GetAt(1)->m_nCycleNum = 0; }, false},
        {"largest int of cycles", [](auto& p) { p.GetAt(1)->m_nCycleNum = 2147483647; }, false},
        {"nine segments",
         [](auto& p) {
             // Three segments become nine by adding six copies of the hold. Copies of the melt
             // would not do, since a second step scanning at all points is refused by itself.
             while (p.GetCount() < 9) {
                 p.AddTail(*p.GetAt(0));
             }
         },
         true},
        {"ten segments",
         [](auto& p) {
             while (p.GetCount() < 10) {
                 p.AddTail(*p.GetAt(0));
             }
         },
         false},
        {"ten steps",
         [](auto& p) {
             // The hold starts with one step and receives nine more. Its default steps do not
             // scan, so only their number is out of bounds.
             while (p.GetAt(0)->GetStepNum() < 10) {
                 p.GetAt(0)->m_lnkStep.AddTail(CStepItemInfo());
             }
         },
         false},
        {"4 and 100 degrees",
         [](auto& p) {
             Anneal(p).m_fTemperature = 4.0f;
             p.GetAt(1)->GetStepAt(0)->m_fTemperature = 100.0f;
         },
         true},
        {"100.1 degrees", [](auto& p) { Anneal(p).m_fTemperature = 100.1f; }, false},
        {"temperature not a number", [nan](auto& p) { Anneal(p).m_fTemperature = nan; }, false},
        {"hold of 3600 s", [](auto& p) { Anneal(p).m_nHoldSec = 3600; }, true},
        {"hold of no time", [](auto& p) { Anneal(p).m_nHoldSec = 0; }, false},
        {"hold of 3601 s", [](auto& p) { Anneal(p).m_nHoldSec = 3601; }, false},
        {"ramp of 12", [](auto& p) { Anneal(p).m_fRampRate = 12.0f; }, true},
        {"ramp of 0", [](auto& p) { Anneal(p).m_fRampRate = 0.0f; }, false},
        {"ramp of 12.1", [](auto& p) { Anneal(p).m_fRampRate = 12.1f; }, false},
        {"melt increment 0.1", [](auto& p) { p.GetAt(2)->GetStepAt(0)->m_fTempIncrement = 0.1f; }, true},
        {"melt increment 0.05", [](auto& p) { p.GetAt(2)->GetStepAt(0)->m_fTempIncrement = 0.05f; }, false},
        {"unknown acquisition", [](auto& p) { Anneal(p).m_nCollectMode = 7; }, false},
        {"two steps scan once a cycle", [](auto& p) { p.GetAt(1)->GetStepAt(0)->SetCollect(); }, false},
        {"two steps scan at all points", [](auto& p) { p.AddTail(*p.GetAt(2)); }, false},
        {"gradient 60 to 84",
         [](auto& p) {
             // The gradient runs from the step's own temperature to the upper one. A span of 84 -
             // 60 = 24 degrees is accepted, while the next case has 25 and is refused.
             Anneal(p).m_bGradient = 1;
             Anneal(p).m_fGradientUpper = 84.0f;
         },
         true},
        {"gradient 60 to 85",
         [](auto& p) {
             Anneal(p).m_bGradient = 1;
             Anneal(p).m_fGradientUpper = 85.0f;
         },
         false},
        {"gradient upside down",
         [](auto& p) {
             // With the upper end at 59 and the step at 60 the span is -1, which a check of the
             // largest span alone would accept.
             Anneal(p).m_bGradient = 1;
             Anneal(p).m_fGradientUpper = 59.0f;
         },
         false},
        {"gradient from 39",
         [](auto& p) {
             // The span of 11 degrees is allowed and so is 39 for a plain step, as 4 degrees
             // passes above. What is refused is a gradient that starts this low.
             Anneal(p).m_bGradient = 1;
             Anneal(p).m_fTemperature = 39.0f;
             Anneal(p).m_fGradientUpper = 50.0f;
         },
         false},
    };
    for (const tagCase& c : cases) {
        // Built anew for each case, so that one change does not carry over into the next.
        CLinkList<CSegItemInfo> protocol = SoundProtocol();
        c.change(protocol);
        EXPECT_EQ(IsProtocolWithinLimits(protocol), c.within) << c.name;
    }
    // An empty list counts as within the limits, although a segment without any cycle does not.
    EXPECT_TRUE(IsProtocolWithinLimits(CLinkList<CSegItemInfo>())) << "a protocol not yet written";
}

} // namespace
