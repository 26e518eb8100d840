/*
 * Checks the protocol rules by calling each rule function directly and comparing the text id it
 * returns with RULE_OK or the expected message. Single limits and the order of the step dialog's
 * checks run from tables of lambdas, while rules that look at several steps get small protocols
 * built by hand. The last two tests use a fixture that first loads the English texts, because they
 * compare finished messages and load the built-in protocols, which take the language object. Those
 * protocols are then fed back through the same rule functions.
 */
#include "workspace/ProtocolRules.h"

#include "external/language/CLanguageInfo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each inner list is one segment and each number the collect mode of one step, so {{1, 2}, {1, 1,
// 3}} gives two segments of two and three steps. The other step and segment fields keep their
// defaults, so only rules about modes and counts can be tested with it.
CLinkList<CSegItemInfo> ProtocolWith(std::initializer_list<std::initializer_list<int>> modes)
{
    CLinkList<CSegItemInfo> protocol;
    for (const auto& segmentModes : modes) {
        CSegItemInfo segment;
        for (int mode : segmentModes) {
            CStepItemInfo step;
            step.m_nCollectMode = mode;
            segment.m_lnkStep.AddTail(step);
        }
        protocol.AddTail(segment);
    }
    return protocol;
}

struct tagValueCase
{
    const char* name;
    // The function type lets lambdas with and without captures stand in one array.
    std::function<int()> check;
    int expected;
};

TEST(ProtocolRulesTest, EachLimitReportsItsMessageAndItsBoundsPass)
{
    // Exactly 20 characters, the longest name that passes; adding one more gives the 21 that is
    // refused. Some lambdas below capture it by reference, so it has to live as long as the table.
    const CString twenty(u"abcdefghijabcdefghij");
    // Most limits are tried on both sides, such as 999 and 1000 cycles. The gradient from 39 to 90
    // breaks the span rule too (51 degrees), so its expected text shows that the range is checked
    // first; 70 to 91 spans only 21, so there only the range can refuse it.
    const tagValueCase cases[] = {
        {"9 segments refuse a tenth", [] { return CheckSegmentInsert(9); }, RULE_TEXT_TOO_MANY_SEGMENTS},
        {"8 segments take a ninth", [] { return CheckSegmentInsert(8); }, RULE_OK},
        {"full segment refuses a step", [] { return CheckStepInsert(3, 9); }, RULE_TEXT_TOO_MANY_STEPS},
        {"segment of 8 takes a step", [] { return CheckStepInsert(3, 8); }, RULE_OK},
        {"no segment, no step", [] { return CheckStepInsert(0, 0); }, RULE_TEXT_NO_SEGMENT},
        {"nothing selected to delete", [] { return CheckDeleteSelection(0); }, RULE_TEXT_NOTHING_SELECTED},
        {"cycles 0", [] { return CheckCycleCount(0); }, RULE_TEXT_CYCLES},
        {"cycles 1000", [] { return CheckCycleCount(1000); }, RULE_TEXT_CYCLES},
        {"cycles 999", [] { return CheckCycleCount(999); }, RULE_OK},
        {"cycles 1", [] { return CheckCycleCount(1); }, RULE_OK},
        {"temperature 3.9", [] { return CheckStepTemperature(3.9f); }, RULE_TEXT_TEMPERATURE},
        {"temperature 100.1", [] { return CheckStepTemperature(100.1f); }, RULE_TEXT_TEMPERATURE},
        {"temperature 4", [] { return CheckStepTemperature(4.0f); }, RULE_OK},
        {"temperature 100", [] { return CheckStepTemperature(100.0f); }, RULE_OK},
        {"hold 0", [] { return CheckHoldTime(0); }, RULE_TEXT_HOLD},
        {"hold 3601", [] { return CheckHoldTime(3601); }, RULE_TEXT_HOLD},
        {"hold 3600", [] { return CheckHoldTime(3600); }, RULE_OK},
        {"ramp 0", [] { return CheckRampRate(0.0f); }, RULE_TEXT_RAMP},
        {"ramp 12.1", [] { return CheckRampRate(12.1f); }, RULE_TEXT_RAMP},
        {"ramp 12", [] { return CheckRampRate(12.0f); }, RULE_OK},
        {"segment name empty", [] { return CheckSegmentName(CString()); }, RULE_TEXT_SEGMENT_NAME},
        {"segment name 21", [&] { return CheckSegmentName(twenty + u"x"); }, RULE_TEXT_SEGMENT_NAME},
        {"segment name 20", [&] { return CheckSegmentName(twenty); }, RULE_OK},
        {"step name 21", [&] { return CheckStepName(twenty + u"x"); }, RULE_TEXT_STEP_NAME},
        {"step name 20", [&] { return CheckStepName(twenty); }, RULE_OK},
        {"gradient span 25", [] { return CheckGradient(60.0f, 85.0f); }, RULE_TEXT_GRADIENT_SPAN},
        {"gradient span 24", [] { return CheckGradient(60.0f, 84.0f); }, RULE_OK},
        {"gradient span 0", [] { return CheckGradient(60.0f, 60.0f); }, RULE_OK},
        {"gradient upper below", [] { return CheckGradient(60.0f, 59.0f); }, RULE_TEXT_GRADIENT_SPAN},
        {"gradient 39 before span", [] { return CheckGradient(39.0f, 90.0f); }, RULE_TEXT_GRADIENT_RANGE},
        {"gradient upper 91", [] { return CheckGradient(70.0f, 91.0f); }, RULE_TEXT_GRADIENT_RANGE},
        {"melt increment 0.1", [] { return CheckMeltIncrement(0.1f); }, RULE_OK},
        {"melt increment 0.09", [] { return CheckMeltIncrement(0.09f); }, RULE_TEXT_MELT_INCREMENT},
        {"melt increment 0.05", [] { return CheckMeltIncrement(0.05f); }, RULE_TEXT_MELT_INCREMENT},
    };
    for (const tagValueCase& c : cases) {
        // EXPECT lets the remaining cases run after a failure, and the name tells which one
        // failed.
        EXPECT_EQ(c.check(), c.expected) << c.name;
    }
}

TEST(ProtocolRulesTest, AppendingGoesToTheLastSegmentAndNeverIntoAMeltSegment)
{
    EXPECT_EQ(CheckStepAppend(CLinkList<CSegItemInfo>()), RULE_TEXT_NO_SEGMENT);
    // A single step of mode 3 in the last segment is enough to refuse the append.
    EXPECT_EQ(CheckStepAppend(ProtocolWith({{1}, {1, 3}})), RULE_TEXT_APPEND_TO_MELT);
    // The same melt segment in first place does no harm, since only the last segment would receive
    // the step.
    EXPECT_EQ(CheckStepAppend(ProtocolWith({{1, 3}, {1}})), RULE_OK);
    // The first segment has room, but the nine steps of the last one decide.
    EXPECT_EQ(CheckStepAppend(ProtocolWith({{1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}})), RULE_TEXT_TOO_MANY_STEPS);
}

TEST(ProtocolRulesTest, EachAcquiringModeBelongsToOneStepOfTheWholeProtocol)
{
    // Positions below are zero-based, segment first: mode 2 sits at (0, 1) and mode 3 at (1, 2).
    // The expected results match them with COLLECT_ONCE and COLLECT_ALL.
    const CLinkList<CSegItemInfo> protocol = ProtocolWith({{1, 2}, {1, 1, 3}});
    // Another step, also in another segment, already has the mode.
    EXPECT_EQ(CheckCollectMode(protocol, 1, 0, CStepItemInfo::COLLECT_ONCE), RULE_TEXT_COLLECT_ONCE_TAKEN);
    EXPECT_EQ(CheckCollectMode(protocol, 0, 0, CStepItemInfo::COLLECT_ALL), RULE_TEXT_COLLECT_ALL_TAKEN);
    // With -1, -1 no step of the protocol is the one being edited, so none is exempt and the mode
    // counts as taken.
    EXPECT_EQ(CheckCollectMode(protocol, -1, -1, CStepItemInfo::COLLECT_ONCE), RULE_TEXT_COLLECT_ONCE_TAKEN);
    // The step that has it may keep it; no acquisition is never refused.
    EXPECT_EQ(CheckCollectMode(protocol, 0, 1, CStepItemInfo::COLLECT_ONCE), RULE_OK);
    EXPECT_EQ(CheckCollectMode(protocol, 1, 2, CStepItemInfo::COLLECT_ALL), RULE_OK);
    EXPECT_EQ(CheckCollectMode(protocol, 0, 0, CStepItemInfo::COLLECT_NONE), RULE_OK);
}

TEST(ProtocolRulesTest, StepDialogReportsTheFirstFailureInItsOrder)
{
    // The step under edit is (0, 0). Its neighbour (0, 1) already holds the single acquisition, so
    // choosing COLLECT_ONCE is a sure way to break the mode rule.
    const CLinkList<CSegItemInfo> protocol = ProtocolWith({{1, 2}});
    tagStepEditPara valid;
    valid.strSegName = u"Segment1";
    valid.strStepName = u"Step1";
    valid.nCollectMode = CStepItemInfo::COLLECT_NONE;
    // The fields not set above rely on their defaults being valid. If this baseline failed, the
    // cases below would prove nothing, so the test stops here.
    ASSERT_EQ(CheckStepEdit(valid, protocol, 0, 0), RULE_OK);

    struct tagCase
    {
        const char* name;
        std::function<void(tagStepEditPara&)> change;
        int expected;
    };
    // Apart from the gradient-off and last cases, each one breaks two rules at once and expects
    // the text of the one checked earlier. Together they fix two chains: temperature, hold, ramp,
    // segment name, step name; and gradient range, mode, increment. No case ties the end of the
    // first chain to the start of the second.
    const tagCase cases[] = {
        {"temperature before hold",
         [](auto& p) {
             p.fTemperature = 120.0f;
             p.nHoldSec = 0;
         },
         RULE_TEXT_TEMPERATURE},
        {"hold before ramp",
         [](auto& p) {
             p.nHoldSec = 0;
             p.fRampRate = 0.0f;
         },
         RULE_TEXT_HOLD},
        {"ramp before names",
         [](auto& p) {
             p.fRampRate = 13.0f;
             p.strSegName = u"";
         },
         RULE_TEXT_RAMP},
        {"segment name before step name",
         [](auto& p) {
             p.strSegName = u"";
             p.strStepName = u"";
         },
         RULE_TEXT_SEGMENT_NAME},
        {"gradient only when on",
         [](auto& p) {
             // 20 is a valid step temperature but lies below the gradient's minimum of 40, and 99
             // lies above its maximum of 90. The result stays RULE_OK because the gradient is off
             // by default.
             p.fTemperature = 20.0f;
             p.fGradientUpper = 99.0f;
         },
         RULE_OK},
        {"gradient range before mode",
         [](auto& p) {
             p.bGradient = 1;
             p.fTemperature = 39.0f;
             p.nCollectMode = CStepItemInfo::COLLECT_ONCE;
         },
         RULE_TEXT_GRADIENT_RANGE},
        {"mode before increment",
         [](auto& p) {
             p.nCollectMode = CStepItemInfo::COLLECT_ONCE;
             p.fTempIncrement = 0.05f;
         },
         RULE_TEXT_COLLECT_ONCE_TAKEN},
        {"increment checked whatever the mode", [](auto& p) { p.fTempIncrement = 0.05f; },
         RULE_TEXT_MELT_INCREMENT},
    };
    for (const tagCase& c : cases) {
        // A fresh copy for each case keeps one case's broken values out of the next.
        tagStepEditPara para = valid;
        c.change(para);
        EXPECT_EQ(CheckStepEdit(para, protocol, 0, 0), c.expected) << c.name;
    }

    // Name and cycle count are both invalid by default. The first check therefore shows that the
    // name comes first, and the second, with only the name filled in, that the default count is
    // refused as well.
    tagSegEditPara segment;
    EXPECT_EQ(CheckSegmentEdit(segment), RULE_TEXT_SEGMENT_NAME) << "name before cycles";
    segment.strSegName = u"Segment1";
    EXPECT_EQ(CheckSegmentEdit(segment), RULE_TEXT_CYCLES);
    segment.nCycleNum = 40;
    EXPECT_EQ(CheckSegmentEdit(segment), RULE_OK);
}

TEST(ProtocolRulesTest, MeltSegmentKeepsItsStepsInRisingOrder)
{
    CSegItemInfo melt;
    // Only the first element names std::pair; the list's type is deduced from it and the other
    // braces convert to it. The steps are 95, 60 and 95 degrees, the last with mode 3, which makes
    // this a melt segment.
    for (auto [temperature, mode] : {std::pair{95.0f, 1}, {60.0f, 1}, {95.0f, 3}}) {
        CStepItemInfo step;
        step.m_fTemperature = temperature;
        step.m_nCollectMode = mode;
        melt.m_lnkStep.AddTail(step);
    }
    // The arguments are the segment, the index of the edited step and its new temperature. 95
    // equals the next step's 95 and is refused, so the order is strict.
    EXPECT_EQ(CheckMeltOrder(melt, 1, 95.0f), RULE_TEXT_MELT_ORDER) << "a plain step stays below the next";
    // 94 passes although the step before is at 95: a plain step is held only against the one after
    // it.
    EXPECT_EQ(CheckMeltOrder(melt, 1, 94.0f), RULE_OK);
    EXPECT_EQ(CheckMeltOrder(melt, 2, 60.0f), RULE_TEXT_MELT_ORDER)
        << "the all-points step stays above the one before";
    EXPECT_EQ(CheckMeltOrder(melt, 2, 61.0f), RULE_OK);

    CSegItemInfo plain = melt;
    // Without its mode 3 step the segment no longer counts as melt, so 99 before a step of 95 is
    // accepted.
    plain.GetStepAt(2)->m_nCollectMode = CStepItemInfo::COLLECT_NONE;
    EXPECT_EQ(CheckMeltOrder(plain, 1, 99.0f), RULE_OK) << "outside a melt segment any order goes";
}

class ProtocolRulesTextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        language = CLanguageInfo::GetInstance();
        // A fatal failure in SetUp makes the test framework skip the test body, so no message is
        // compared without its texts loaded.
        ASSERT_EQ(
            language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
            CLanguageInfo::kLoaded);
        language->SetLanguage(CLanguageInfo::kEnglish);
    }
    // Points to the shared instance, which the fixture does not own and never deletes.
    CLanguageInfo* language = nullptr;
};

TEST_F(ProtocolRulesTextTest, FormatMessagesShowTheirLimits)
{
    EXPECT_EQ(RuleMessage(RULE_TEXT_TOO_MANY_SEGMENTS, language),
              CString(u"The protocol can hold at most 9 segments."));
    EXPECT_EQ(RuleMessage(RULE_TEXT_CYCLES, language),
              CString(u"The number of cycles must be between 1 and 999."));
    EXPECT_EQ(RuleMessage(RULE_TEXT_TEMPERATURE, language),
              CString(u"The temperature must be between 4.0 ℃ and 100.0 ℃."));
    EXPECT_EQ(RuleMessage(RULE_TEXT_RAMP, language),
              CString(u"The ramp rate must be greater than 0 and at most 12 ℃/s."));
    EXPECT_EQ(RuleMessage(RULE_TEXT_GRADIENT_RANGE, language),
              CString(u"With a gradient the temperature must be between 40 ℃ and 90 ℃."));
    // The hold message has no limits to fill in, so it must equal the stored text unchanged.
    EXPECT_EQ(RuleMessage(RULE_TEXT_HOLD, language), language->GetText(RULE_TEXT_HOLD));
}

TEST_F(ProtocolRulesTextTest, BuiltInProtocolsPassTheRulesAndReplaceTheList)
{
    CLinkList<CSegItemInfo> protocol;
    LoadAmplifyTemplate(protocol, language);
    LoadAmplifyMeltTemplate(protocol, language);
    // Four segments after two loads in a row, because the second replaces the first. The assertion
    // also guards the GetAt(3) below, which needs a fourth segment.
    ASSERT_EQ(protocol.GetCount(), 4);
    EXPECT_EQ(protocol.GetAt(0)->m_strSegName, CString(u"Segment1"));
    EXPECT_EQ(protocol.GetAt(3)->m_strSegName, CString(u"Segment4"));
    EXPECT_EQ(protocol.GetAt(1)->m_nCycleNum, 45);
    EXPECT_TRUE(protocol.GetAt(2)->GetBeMeltSeg());
    EXPECT_FALSE(protocol.GetAt(1)->GetBeMeltSeg());
    EXPECT_EQ(protocol.GetAt(1)->GetStepAt(1)->m_nCollectMode, CStepItemInfo::COLLECT_ONCE);

    // The three loaders share one signature, which lets them stand in one list. The melt template
    // comes last, and the final count of 4 depends on that.
    for (auto load : {LoadDefaultProgram, LoadAmplifyTemplate, LoadAmplifyMeltTemplate}) {
        load(protocol, language);
        int segmentIndex = 0;
        for (auto* seg = protocol.head; seg != nullptr; seg = seg->next, ++segmentIndex) {
            EXPECT_EQ(CheckCycleCount(seg->value.m_nCycleNum), RULE_OK);
            int stepIndex = 0;
            for (auto* node = seg->value.m_lnkStep.head; node != nullptr; node = node->next, ++stepIndex) {
                // Rebuilds what the step dialog would hand over for this step. The gradient fields
                // keep their defaults, so the gradient rules stay out of this check.
                tagStepEditPara para;
                para.strSegName = seg->value.m_strSegName;
                para.strStepName = MakeStepName(language, stepIndex + 1);
                para.fTemperature = node->value.m_fTemperature;
                para.nHoldSec = node->value.m_nHoldSec;
                para.fRampRate = node->value.m_fRampRate;
                para.nCollectMode = node->value.m_nCollectMode;
                para.fTempIncrement = node->value.m_fTempIncrement;
                // Passing the step's own indices matters: a step that acquires would otherwise
                // find its mode taken by itself.
                EXPECT_EQ(CheckStepEdit(para, protocol, segmentIndex, stepIndex), RULE_OK)
                    << "segment " << segmentIndex << " step " << stepIndex;
            }
        }
    }
    ASSERT_EQ(protocol.GetCount(), 4) << "the last template loaded replaced the others";
}

} // namespace
