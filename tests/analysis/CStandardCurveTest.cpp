/*
 * Checks the fit of Ct against the logarithm of quantity and the quantities read back from that
 * line. A test fills wells with standards and unknowns, and Calculate groups the standards by
 * channel, averages equal quantities, fits one line per channel and stores results in the targets.
 * The curve keeps the sets, found by channel, while the document receives the quantities, so both
 * are checked after each call. CalculateChannel repeats this for one channel and must leave the
 * others alone. A real run is compared with the curve of the instrument at the end.
 */
#include "analysis/CStandardCurve.h"

#include "external/cyclonix/CExperimentData.h"

#include "StandardsRunSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Also the upper limit for a usable Ct: a value equal to it counts as no Ct.
constexpr int kStandardCurveCycles = 40;
// Marks expectations that do not apply. NaN is not equal even to itself, so the tests ask with
// std::isnan and not by comparing.
constexpr double kNoFit = std::numeric_limits<double>::quiet_NaN();

struct Standard
{
    double dQuantity;
    double dCt;
};

// Two channels, 40 cycles collected; wells are set up one by one by the tests.
class CStandardCurveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.InitDyeChannelInfo({u"FAM", u"VIC"}, {RGB(0, 0, 255), RGB(0, 255, 0)});
        // Gives the document its cycle count, without which Calculate refuses to work.
        m_doc.SetAmplifyRawData(0, 0, std::vector<double>(kStandardCurveCycles, 1.0));
        ASSERT_EQ(m_doc.GetAmplifyDataNum(), kStandardCurveCycles);
    }

    CDyeTargetInfo& Target(int well, int channel)
    {
        return *m_doc.GetTubeInfoAt(well)->GetTargetInfo(channel);
    }

    // Sets the type of the whole well but selects the target of one channel only, so a well can be
    // prepared for a second channel by another call.
    void SetWell(int well, int type, int channel, double ct, double quantity = 0.0)
    {
        m_doc.GetTubeInfoAt(well)->SetSampleType(type);
        CDyeTargetInfo& target = Target(well, channel);
        target.SetBeSelected(1);
        target.m_dCt = ct;
        target.SetQuantity(quantity, 0);
    }

    // Standards from well 0 on, and one unknown in the last well.
    void SetStandards(int channel, const std::vector<Standard>& standards, double unknownCt)
    {
        int well = 0;
        for (const Standard& s : standards) {
            SetWell(well++, SAMPLE_TYPE_STANDARD, channel, s.dCt, s.dQuantity);
        }
        // The unknown sits in the last well, so a series of up to 95 standards cannot run into it.
        SetWell(kLastWell, SAMPLE_TYPE_UNKNOWN, channel, unknownCt);
    }

    static constexpr int kLastWell = 95;
    CExperimentData m_doc;
    CStandardCurve m_curve;
};

// Each tenfold step lowers the Ct by 3.3, so the slope is -3.3. With 30 at quantity 10, whose
// logarithm is 1, the intercept is 30 + 3.3 = 33.3.
const std::vector<Standard> kTenFold = {{10, 30}, {100, 26.7}, {1000, 23.4}, {10000, 20.1}, {100000, 16.8}};

std::vector<Standard> TenFoldWith(const std::vector<Standard>& more)
{
    std::vector<Standard> all = kTenFold;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

TEST_F(CStandardCurveTest, FitsTheAveragedStandardsAndQuantifiesTheUnknown)
{
    struct Case
    {
        const char* name;
        std::vector<Standard> standards;
        double dUnknownCt;
        double dSlope; // NaN: no line
        double dIntercept;
        double dR;        // NaN: not compared
        double dQuantity; // of the unknown; NaN: no value
    };
    const double nan = kNoFit;
    // For the ten-fold series an unknown at 25 gives (25 - 33.3) / -3.3 = 2.515, and 10 to that
    // power is 327.45. Cases with added bad standards must give the same line, which shows that
    // those standards are left out. In the flat case the exponent is (35 - 30) / 1e-7 = 5e7, far
    // beyond a double, so kNoQuantity is stored instead.
    const Case cases[] = {
        {"ten-fold series", kTenFold, 25.0, -3.3, 33.3, -1.0, 327.4549},
        {"equal replicates",
         {{10, 30.1}, {10, 29.9}, {100, 26.6}, {100, 26.8}},
         25.0,
         -3.3,
         33.3,
         -1.0,
         327.4549},
        // levels (1, 30), (2, 27), (3, 23.5) by hand: Sxx 2, Sxy -6.5, Syy 21.1667
        {"unequal replicates",
         {{10, 30.0}, {10, 30.3}, {10, 29.7}, {100, 27.0}, {1000, 23.0}, {1000, 24.0}},
         27.0,
         -3.25,
         100.0 / 3.0,
         -6.5 / std::sqrt(2.0 * (127.0 / 6.0)),
         std::pow(10.0, (27.0 - 100.0 / 3.0) / -3.25)},
        {"one level", {{10, 30.0}, {10, 30.2}, {10, 29.8}}, 25.0, nan, nan, nan, nan},
        {"no Ct, Ct 1 and Ct at the cycle count", TenFoldWith({{1e6, 0.0}, {1e6, 1.0}, {1e6, 40.0}}), 25.0,
         -3.3, 33.3, -1.0, 327.4549},
        {"zero, negative and unset quantities", TenFoldWith({{0.0, 14.0}, {-5.0, 13.0}, {nan, 12.0}}), 25.0,
         -3.3, 33.3, -1.0, 327.4549},
        {"unknown without a Ct", kTenFold, 0.0, -3.3, 33.3, -1.0, CStandardCurve::kNoQuantity},
        {"unknown at Ct 1", kTenFold, 1.0, -3.3, 33.3, -1.0, CStandardCurve::kNoQuantity},
        {"unknown at the cycle count", kTenFold, 40.0, -3.3, 33.3, -1.0, CStandardCurve::kNoQuantity},
        {"a slope too flat for a quantity",
         {{10, 30.0}, {100, 30.0000001}},
         35.0,
         1e-7,
         30.0 - 1e-7,
         nan,
         CStandardCurve::kNoQuantity},
    };
    for (const Case& c : cases) {
        // The cases share one document and differ in their number of standards, so wells left from
        // a longer series would join the next fit.
        for (int w = 0; w < m_doc.GetTubeCount(); ++w) {
            m_doc.GetTubeInfoAt(w)->Reset(CTubeInfo::RESET_ALL);
        }
        SetStandards(0, c.standards, c.dUnknownCt);
        ASSERT_EQ(m_curve.Calculate(&m_doc), CStandardCurve::CALC_OK) << c.name;
        const ReplicateSet* set = m_curve.FindSet(0);
        ASSERT_NE(set, nullptr) << c.name;
        const CDyeTargetInfo& unknown = Target(kLastWell, 0);
        // One level is no error: Calculate returns CALC_OK and the set exists, but it has no line,
        // its efficiency is 0 and the unknown gets no entry.
        if (std::isnan(c.dSlope)) {
            EXPECT_EQ(set->dEfficiency, 0.0) << c.name;
            EXPECT_EQ(unknown.m_bHasCalcQuantity, 0) << c.name;
            continue;
        }
        EXPECT_NEAR(set->line.dSlope, c.dSlope, 1e-9) << c.name;
        EXPECT_NEAR(set->line.dIntercept, c.dIntercept, 1e-6) << c.name;
        if (!std::isnan(c.dR)) {
            EXPECT_NEAR(set->line.dR, c.dR, 1e-9) << c.name;
        }
        // A slope of -3.3 gives 10 to the power 0.303 less 1, about 1.009, slightly more than a
        // doubling per cycle.
        EXPECT_NEAR(set->dEfficiency, std::pow(10.0, -1.0 / c.dSlope) - 1.0, 1e-9) << c.name;
        // kNoQuantity is a stored value with the flag set, unlike a target that was never given a
        // quantity, where the flag is 0.
        ASSERT_EQ(unknown.m_bHasCalcQuantity, 1) << c.name;
        EXPECT_NEAR(unknown.GetCalcValue(CDyeTargetInfo::CALC_QUANTITY), c.dQuantity, 1e-3) << c.name;
    }
}

TEST_F(CStandardCurveTest, QuantitiesGoOnlyToSelectedTargetsOfOtherSamples)
{
    SetStandards(0, kTenFold, 25.0);
    SetWell(80, SAMPLE_TYPE_NTC, 0, 0.0);
    SetWell(81, SAMPLE_TYPE_UNKNOWN, 0, 26.7);
    Target(81, 0).SetBeSelected(0);
    SetWell(82, SAMPLE_TYPE_UNKNOWN, 0, 26.7);
    // The target stays as it was set, with a Ct inside the curve, so only the sample type can keep
    // the quantity away.
    m_doc.GetTubeInfoAt(82)->SetSampleType(SAMPLE_TYPE_NONE);
    Target(0, 0).SetCalcValue(CDyeTargetInfo::CALC_QUANTITY, 5.0); // stale, from an earlier fit

    ASSERT_EQ(m_curve.Calculate(&m_doc), CStandardCurve::CALC_OK);
    EXPECT_EQ(Target(0, 0).m_bHasCalcQuantity, 0) << "standards get none, and the old one is gone";
    // A control is quantified like an unknown, and its Ct of 0 leads to the marker for no value.
    EXPECT_EQ(Target(80, 0).GetCalcValue(CDyeTargetInfo::CALC_QUANTITY), CStandardCurve::kNoQuantity);
    EXPECT_EQ(Target(81, 0).m_bHasCalcQuantity, 0) << "deselected target";
    EXPECT_EQ(Target(82, 0).m_bHasCalcQuantity, 0) << "empty well";
    EXPECT_EQ(Target(kLastWell, 1).m_bHasCalcQuantity, 0) << "a channel without standards";
    EXPECT_EQ(m_curve.GetSets().size(), 1u);
}

TEST_F(CStandardCurveTest, ChannelRecalculationLeavesOtherChannels)
{
    SetStandards(0, kTenFold, 25.0);
    for (int w = 0; w < 5; ++w) {
        // The second channel gets Ct 30 down to 18 for quantities 10 to 100000, a slope of -3.
        SetWell(10 + w, SAMPLE_TYPE_STANDARD, 1, 30.0 - 3.0 * w, std::pow(10.0, w + 1));
    }
    SetWell(kLastWell, SAMPLE_TYPE_UNKNOWN, 1, 24.0);
    ASSERT_EQ(m_curve.Calculate(&m_doc), CStandardCurve::CALC_OK);
    ASSERT_EQ(m_curve.GetSets().size(), 2u);
    const double vicSlope = m_curve.FindSet(1)->line.dSlope;
    EXPECT_NEAR(vicSlope, -3.0, 1e-9);

    // A new threshold on FAM moved every FAM Ct by one cycle; VIC moved too, but is not recalculated.
    for (int w = 0; w < 5; ++w) {
        Target(w, 0).m_dCt += 1.0;
        Target(10 + w, 1).m_dCt += 1.0;
    }
    // Read after the Ct values moved but before the recalculation, so it is still the quantity of
    // the first fit.
    const double vicQuantity = Target(kLastWell, 1).GetCalcValue(CDyeTargetInfo::CALC_QUANTITY);
    ASSERT_EQ(m_curve.CalculateChannel(&m_doc, 0), CStandardCurve::CALC_CHANNEL_OK);
    EXPECT_NEAR(m_curve.FindSet(0)->line.dIntercept, 34.3, 1e-9);
    // The line moved up by one cycle while the unknown stayed at 25, so the exponent is (25 -
    // 34.3) / -3.3 = 9.3 / 3.3 and the quantity rises from about 327 to 658.
    EXPECT_NEAR(Target(kLastWell, 0).GetCalcValue(CDyeTargetInfo::CALC_QUANTITY), std::pow(10.0, 9.3 / 3.3),
                1e-6);
    // Compared exactly, without a tolerance: the channel must be untouched, not merely fitted
    // again to a similar line.
    EXPECT_EQ(m_curve.FindSet(1)->line.dSlope, vicSlope);
    EXPECT_EQ(Target(kLastWell, 1).GetCalcValue(CDyeTargetInfo::CALC_QUANTITY), vicQuantity);
    EXPECT_EQ(m_curve.GetSets().back().nKey, 0) << "the recalculated set joins at the end";

    // With no usable standard left the call still succeeds. The old set has to disappear and the
    // old quantity has to be cleared, or stale results would remain.
    for (int w = 0; w < 5; ++w) {
        Target(w, 0).m_dCt = 0.0;
    }
    ASSERT_EQ(m_curve.CalculateChannel(&m_doc, 0), CStandardCurve::CALC_CHANNEL_OK);
    EXPECT_EQ(m_curve.FindSet(0), nullptr);
    EXPECT_EQ(Target(kLastWell, 0).m_bHasCalcQuantity, 0);
}

TEST_F(CStandardCurveTest, RefusesDocumentsWithoutCurves)
{
    EXPECT_EQ(m_curve.Calculate(nullptr), CStandardCurve::CALC_NO_DOCUMENT);
    EXPECT_EQ(m_curve.CalculateChannel(nullptr, 0), CStandardCurve::CALC_CHANNEL_NO_DOCUMENT);
    EXPECT_EQ(m_curve.CalculateChannel(&m_doc, -1), CStandardCurve::CALC_CHANNEL_NEGATIVE);
    // The plate has channels 0 and 1, so 2 is the first index past the last.
    EXPECT_EQ(m_curve.CalculateChannel(&m_doc, 2), CStandardCurve::CALC_CHANNEL_PAST_LAST);
    CExperimentData empty;
    EXPECT_EQ(m_curve.Calculate(&empty), CStandardCurve::CALC_NO_CYCLES);
    EXPECT_EQ(m_curve.CalculateChannel(&empty, 0), CStandardCurve::CALC_CHANNEL_NO_CYCLES);
}

// The two-fold standards of a real run, processed and given Ct by the document.
TEST(CStandardCurveRealRunTest, MatchesTheInstrumentsCurve)
{
    const std::vector<instrument::Reaction> reactions = ReadStandardsRun();
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(LoadStandardsRun(doc, reactions));

    CStandardCurve curve;
    ASSERT_EQ(curve.Calculate(&doc), CStandardCurve::CALC_OK);
    const ReplicateSet* set = curve.FindSet(0);
    ASSERT_NE(set, nullptr);
    // The count is of averaged levels, not of wells: fifteen standards make five points.
    EXPECT_EQ(set->line.nCount, 5) << "five levels in triplicate";
    EXPECT_NEAR(set->line.dSlope, -3.477, 0.05);
    // The instrument's slope of -3.477 gives 10 to the power 0.2876 less 1, which is 0.939.
    EXPECT_NEAR(set->dEfficiency * 100.0, 93.9, 2.0);
    // The correlation is negative because a larger quantity reaches the threshold earlier.
    EXPECT_LT(set->line.dR, -0.999);
    // The unknowns get about what the instrument's own curve gives for its own Cq.
    for (int w = 0; w < 24; ++w) {
        const instrument::Reaction& r = reactions[w];
        const double quantity =
            doc.GetTubeInfoAt(w)->GetTargetInfo(0)->GetCalcValue(CDyeTargetInfo::CALC_QUANTITY);
        if (r.strSampleType == "unkn") {
            const double instruments = std::pow(10.0, (r.dInstrumentCq - 40.77) / -3.477);
            // A ratio is compared because the quantities span several sizes, and a fixed
            // difference would be too strict for large ones or too loose for small ones.
            EXPECT_NEAR(quantity / instruments, 1.0, 0.1) << r.strPosition;
        } else if (r.strSampleType == "ntc") {
            EXPECT_EQ(quantity, CStandardCurve::kNoQuantity) << r.strPosition;
        }
    }
}

} // namespace
