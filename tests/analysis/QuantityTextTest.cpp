/*
 * Checks how a quantity is turned into text with a given number of significant digits, including
 * the change from fixed point to scientific notation and values that are not finite.
 */
#include "analysis/QuantityText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(QuantityTextTest, ThreeSignificantDigitsInFixedPointOrScientific)
{
    // 0.00327 stays in fixed point while 0.00099949 turns scientific, its 9.9949 rounding to 9.99.
    // 1234.5678 keeps all four whole digits although three are asked for.
    const struct
    {
        double value;
        const char16_t* shown;
    } cases[] = {
        {327.454912345678, u"327"},
        {32.7454912345678, u"32.7"},
        {3.27454912345678, u"3.27"},
        {0.327454912345678, u"0.327"},
        {0.00327454912345678, u"0.00327"},
        {0.00099949, u"9.99E-04"},
        {1.5, u"1.50"}, // the zero is significant
        {1234.5678, u"1235"},
        {99.96, u"100"},       // rounding reaches the next power of ten
        {9999.7, u"1.00E+04"}, // and leaves fixed point
        {12345678.9, u"1.23E+07"},
        {-0.5234, u"-0.523"},
        {0.0, u"0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSignificant(c.value, kShownQuantityDigits), CString(c.shown)) << c.value;
    }
    EXPECT_EQ(FormatSignificant(0.012345, 1), CString(u"0.01"));
    EXPECT_EQ(FormatSignificant(12.345, 1), CString(u"12")) << "whole numbers keep their digits";
    // NaN and infinity give an empty text.
    EXPECT_TRUE(FormatSignificant(std::numeric_limits<double>::quiet_NaN(), 3).IsEmpty());
    EXPECT_TRUE(FormatSignificant(HUGE_VAL, 3).IsEmpty());
}

} // namespace
