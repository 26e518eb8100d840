/*
 * Feeds hard-to-classify texts to the number field reader and checks three things: the result
 * code, the value written back, and the wording shown to the user. A table drives the reader, and
 * the code it returns goes on to NumberRefusalText together with the range that refused the text.
 * The messages come from a language workbook held by a shared instance, so set-up loads it and
 * selects English before a test body runs. The last test goes through a real warning box, which
 * has to have its answer queued beforehand.
 */
#include "controls/NumberEntry.h"

#include "KitTestSupport.h"
#include "TipAnswers.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"

#include <gtest/gtest.h>

namespace {

class NumberEntryTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // A fixed screen whose work area stops 50 pixels above the bottom, so window placement
        // does not depend on the machine running the tests. Tear-down puts zeros back before the
        // base class finishes.
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        CLanguageInfo::GetInstance()->InitLanguageText(
            CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
        // The instance outlives a test and one test switches it to Chinese, so English has to be
        // chosen again here.
        CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    }
    void TearDown() override
    {
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        KitTest::TearDown();
    }
};

struct FieldCase
{
    const char16_t* text;
    int integerResult; // against 1 to 100, whole numbers
    int realResult;    // against 0.00 to 1.00
    // Fragment the refusal must contain; null skips the search.
    const char* englishPart;
};

// The same hostile inputs every numeric field family is tested with.
const FieldCase kFieldCases[] = {
    {u"", kFieldEmpty, kFieldEmpty, "enter a number"},
    {u"abc", kFieldNotANumber, kFieldNotANumber, "\"abc\" is not a whole number from 1 to 100."},
    {u"nan", kFieldNotANumber, kFieldNotANumber, "\"nan\" is not a whole number from 1 to 100."},
    {u"inf", kFieldNotANumber, kFieldNotANumber, "\"inf\" is not a whole number from 1 to 100."},
    {u"1e999", kFieldOutOfRange, kFieldOutOfRange, "\"1e999\" is not a"},
    {u"-0", kFieldOutOfRange, kFieldNumber, "\"-0\" is not a whole number from 1 to 100"},
    {u"1e3", kFieldOutOfRange, kFieldOutOfRange, "\"1e3\" is not a"},
    {u"50,5", kFieldNotANumber, kFieldNotANumber, "\"50,5\" is not a whole number from 1 to 100."},
    {u"５０", kFieldNumber, kFieldOutOfRange, "\"５０\" is not a number from 0.00 to 1.00"},
    {u"101", kFieldOutOfRange, kFieldOutOfRange, "\"101\" is not a whole number from 1 to 100"},
    {u"1.01", kFieldNotWhole, kFieldOutOfRange, "\"1.01\" is not a"},
    {u"0", kFieldOutOfRange, kFieldNumber, "\"0\" is not a whole number from 1 to 100"},
    {u"100", kFieldNumber, kFieldOutOfRange, nullptr},
    {u"1", kFieldNumber, kFieldNumber, nullptr},
};

TEST_F(NumberEntryTest, RefusesEveryTextThatIsNotANumberInsideTheRange)
{
    const tagNumberRange integers = IntegerRange(1, 100);
    const tagNumberRange reals = RealRange(0.0, 1.0);
    for (const FieldCase& c : kFieldCases) {
        // -5 lies outside both ranges, so no accepted text can produce it. Finding it afterwards
        // proves nothing was written, even for "-0", whose accepted value still differs from -5.
        double value = -5.0;
        const int integerResult = ReadNumberField(c.text, integers, value);
        EXPECT_EQ(integerResult, c.integerResult) << CString(c.text);
        double real = -5.0;
        EXPECT_EQ(ReadNumberField(c.text, reals, real), c.realResult) << CString(c.text);
        EXPECT_EQ(real != -5.0, c.realResult == kFieldNumber) << "a refused text leaves the value alone";

        // The message is built for the range that refused, whole numbers first. "５０" passes 1 to
        // 100, so its message speaks of 0.00 to 1.00, while "1.01" is already refused as not whole
        // and its message uses the integer range.
        const int shown = integerResult != kFieldNumber ? integerResult : c.realResult;
        const tagNumberRange& range = integerResult != kFieldNumber ? integers : reals;
        const std::string message = NumberRefusalText(u"Baseline end", c.text, range, shown).ToUtf8();
        if (c.englishPart == nullptr) {
            // An empty message is demanded when both ranges accept, as for "1". "100" is refused
            // by the real range, so this line accepts whatever text it gets.
            EXPECT_TRUE(message.empty() || shown != kFieldNumber);
            continue;
        }
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix check.
        EXPECT_EQ(message.rfind("Baseline end: ", 0), 0U) << message;
        EXPECT_NE(message.find(c.englishPart), std::string::npos) << message;
    }
}

TEST_F(NumberEntryTest, MessagesNameTheRangeInBothLanguages)
{
    // Switched before the field name is built, because the row wording is translated as well.
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kChinese);
    // No space inside the row's name: the warning breaks Chinese lines only at spaces, and "第 3"
    // would stand alone on the first line.
    const CString field = GridFieldName(3, u"基线终点");
    EXPECT_EQ(NumberRefusalText(field, u"500", IntegerRange(1, 100), kFieldOutOfRange).ToUtf8(),
              "第3行，基线终点：“500”不是 1 到 100 之间的整数。");
    // A range with a lower limit alone gets its own wording, "greater than or equal to", instead
    // of a from-to pair.
    EXPECT_EQ(NumberRefusalText(u"阈值", u"0", RealFrom(0.01), kFieldOutOfRange).ToUtf8(),
              "阈值：“0”不是大于或等于 0.01 的数字。");
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    // The third argument sets the decimals of the printed limits: 3 gives 0.000 to 1.000, where
    // the table above shows 0.00 to 1.00 without it.
    EXPECT_EQ(NumberRefusalText(u"Crosstalk", u"1.7", RealRange(0.0, 1.0, 3), kFieldOutOfRange).ToUtf8(),
              "Crosstalk: \"1.7\" is not a number from 0.000 to 1.000.");
    EXPECT_EQ(NumberRefusalText(u"Ramp", u"a", AnyNumber(), kFieldNotANumber).ToUtf8(),
              "Ramp: \"a\" is not a number. Type digits, with a point (.) for decimals.");
    EXPECT_EQ(NumberRefusalText(u"Hold", u"1e99", AnyWholeNumber(), kFieldOutOfRange).ToUtf8(),
              "Hold: \"1e99\" is not a whole number.");
}

TEST_F(NumberEntryTest, WarnsOnceAndKeepsTheValueWhenRefused)
{
    std::vector<CString> seen;
    // Queued before the read, since the box appears inside ReadIntegerOrWarn. The callback holds
    // seen by reference, so the vector has to outlive the box.
    AnswerTips(1, IDOK, [&seen](const CString& text) { seen.push_back(text); });
    int value = 42;
    // "1e3" reads as 1000, above 999, so value must stay 42. The last argument is appended to the
    // refusal after a space.
    EXPECT_FALSE(
        ReadIntegerOrWarn(u"Cycles", u"1e3", IntegerRange(1, 999), value, u"The previous value is kept."));
    EXPECT_EQ(value, 42);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].ToUtf8(),
              "Cycles: \"1e3\" is not a whole number from 1 to 999. The previous value is kept.");
    // 40 is in range: the value is written, and no further box answer was queued for this call.
    EXPECT_TRUE(ReadIntegerOrWarn(u"Cycles", u"40", IntegerRange(1, 999), value, u""));
    EXPECT_EQ(value, 40);
}

} // namespace
