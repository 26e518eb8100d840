/*
 * Runs one table of awkward numeric texts through both the real and the integer reader, then
 * checks null and overlong texts, and last the number of decimals a text needs when written out
 * without an exponent. The two columns of expectations show where the readers part ways. Output
 * variables start with a marker value, so the tests can tell a refused text from one that was
 * read.
 */
#include "platform/NumberParsing.h"

#include "platform/CString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Pairs a text with the outcome expected of each reader. A value counts only beside kWholeNumber;
// in the other rows the test looks for its own marker, so the zeros there are fillers.
struct WholeCase
{
    const char16_t* text;
    int realResult;
    double real;
    // Kept apart from the real outcome because a good real may be no int: 2.5E-1 reads as 0.25 but
    // gives kNotWholeNumber, and 2147483648 fits a double but gives kNumberOverflow.
    int integerResult;
    int integer;
};

// The hostile inputs every numeric field is checked with, read whole.
const WholeCase kWholeCases[] = {
    {u"", kNoNumberText, 0, kNoNumberText, 0},
    {u"   ", kNoNumberText, 0, kNoNumberText, 0},
    {u"abc", kNotANumber, 0, kNotANumber, 0},
    {u"nan", kNotANumber, 0, kNotANumber, 0},
    {u"NaN", kNotANumber, 0, kNotANumber, 0},
    {u"inf", kNotANumber, 0, kNotANumber, 0},
    {u"-infinity", kNotANumber, 0, kNotANumber, 0},
    {u"1e999", kNumberOverflow, 0, kNumberOverflow, 0},
    {u"-1e999", kNumberOverflow, 0, kNumberOverflow, 0},
    {u"1e-999", kNumberOverflow, 0, kNumberOverflow, 0},
    {u"0e-999", kWholeNumber, 0.0, kWholeNumber, 0},
    {u"-0", kWholeNumber, 0.0, kWholeNumber, 0},
    {u"1e3", kWholeNumber, 1000.0, kWholeNumber, 1000},
    {u"2.5E-1", kWholeNumber, 0.25, kNotWholeNumber, 0},
    {u"50,5", kNotANumber, 0, kNotANumber, 0},
    {u"1,000", kNotANumber, 0, kNotANumber, 0},
    {u"12 s", kNotANumber, 0, kNotANumber, 0},
    {u"12 34", kNotANumber, 0, kNotANumber, 0},
    {u"2.5℃", kNotANumber, 0, kNotANumber, 0},
    {u"0x10", kNotANumber, 0, kNotANumber, 0},
    {u"1e", kNotANumber, 0, kNotANumber, 0},
    {u"-", kNotANumber, 0, kNotANumber, 0},
    {u".", kNotANumber, 0, kNotANumber, 0},
    {u"- 5", kNotANumber, 0, kNotANumber, 0},
    {u"1.2.3", kNotANumber, 0, kNotANumber, 0},
    {u"１２．５", kWholeNumber, 12.5, kNotWholeNumber, 0},
    {u"－３", kWholeNumber, -3.0, kWholeNumber, -3},
    {u"\u3000７\u3000", kWholeNumber, 7.0, kWholeNumber, 7},
    {u" 95.5\t", kWholeNumber, 95.5, kNotWholeNumber, 0},
    {u".5", kWholeNumber, 0.5, kNotWholeNumber, 0},
    {u"+3.", kWholeNumber, 3.0, kWholeNumber, 3},
    {u"12.0", kWholeNumber, 12.0, kWholeNumber, 12},
    {u"007", kWholeNumber, 7.0, kWholeNumber, 7},
    {u"2147483647", kWholeNumber, 2147483647.0, kWholeNumber, 2147483647},
    {u"2147483648", kWholeNumber, 2147483648.0, kNumberOverflow, 0},
    {u"-2147483649", kWholeNumber, -2147483649.0, kNumberOverflow, 0},
    {u"99999999999", kWholeNumber, 99999999999.0, kNumberOverflow, 0},
};

TEST(NumberParsingTest, ReadsTheWholeTextOrNothing)
{
    for (const WholeCase& c : kWholeCases) {
        // No row expects -7, so finding it afterwards proves that the reader wrote nothing.
        double real = -7.0;
        EXPECT_EQ(ReadWholeReal(c.text, real), c.realResult) << CString(c.text);
        if (c.realResult == kWholeNumber) {
            EXPECT_EQ(real, c.real);
            // 0.0 and -0.0 compare equal, so the check above cannot tell them apart; the sign bit
            // can.
            EXPECT_FALSE(std::signbit(real) && real == 0.0) << "-0 is read as 0";
        } else {
            EXPECT_EQ(real, -7.0) << "a refused text leaves the value alone";
        }
        int integer = -7;
        EXPECT_EQ(ReadWholeInteger(c.text, integer), c.integerResult);
        EXPECT_EQ(integer, c.integerResult == kWholeNumber ? c.integer : -7);
    }
}

TEST(NumberParsingTest, RefusesNullAndOverlongTexts)
{
    double real = 1.0;
    EXPECT_EQ(ReadWholeReal(nullptr, real), kNoNumberText);
    // 200 ones are about 1.1e199, well within a double, so the refusal comes from the length and
    // is kNotANumber, not kNumberOverflow.
    const std::u16string longDigits(200, u'1');
    EXPECT_EQ(ReadWholeReal(longDigits.c_str(), real), kNotANumber);
    EXPECT_EQ(real, 1.0);
}

// Written out without an exponent, a number shows these decimals: the quantity cell stores them,
// so that a well shows the number as it was taken.
TEST(NumberParsingTest, DecimalsOfANumberWrittenOutInFull)
{
    // The count is the digits after the point less the exponent, but not below zero: 1.25e1 gives
    // 2 - 1 = 1, 2.5E-2 gives 1 + 2 = 3 and 1.5e3 gives 0. Trailing zeros count, so 2.50 gives 2.
    const struct
    {
        const char16_t* text;
        int decimals;
    } cases[] = {
        {u"12", 0},     {u"2.50", 2}, {u" 7.25 ", 2},   {u"1e3", 0},      {u"1.5e3", 0},
        {u"1.25e1", 1}, {u"1e-3", 3}, {u"2.5E-2", 3},   {u"１２．５", 1}, {u"-0.5", 1},
        {u"abc", 0},    {u"", 0},     {u"1e-320", 320}, {u"1.", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeRealDecimals(c.text), c.decimals) << CString(c.text);
    }
}

} // namespace
