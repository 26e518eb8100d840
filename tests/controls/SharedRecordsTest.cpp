/*
 * Checks three small records that hold plain data: the corner points of an arrow, a table of
 * per-channel flags, and the rule for rewriting a number to a set count of decimals. The tests
 * need no window and share no state, since each builds its own records.
 */
#include "controls/CEditModeAbs.h"
#include "controls/CInterfaceA.h"
#include "controls/CInterfaceB.h"
#include "controls/CInterfaceC.h"
#include "controls/tagArrowGlyph.h"
#include "controls/tagChannelFlags.h"
#include "controls/tagNumFormat.h"

#include <gtest/gtest.h>

namespace {
// Point order matters. The expected list drives the loop, so it must not hold more than three
// points.
bool Same(const POINT (&points)[3], std::initializer_list<POINT> expected)
{
    int i = 0;
    for (const POINT& p : expected) {
        if (points[i].x != p.x || points[i].y != p.y) {
            return false;
        }
        ++i;
    }
    return true;
}

TEST(SharedRecordsTest, ArrowGlyphIsCentredInItsRectangle)
{
    tagArrowGlyph glyph;
    glyph.Layout(0, 0, 29, 21);
    // The box is 29 by 21 with its middle at 14, 10 after whole-number halving. The tips lie on
    // that middle, and the glyph spans 10 to 19 across and 7 to 14 down.
    EXPECT_TRUE(Same(glyph.down, {{10, 7}, {14, 14}, {19, 7}}));
    EXPECT_TRUE(Same(glyph.up, {{10, 14}, {14, 7}, {19, 14}}));
    EXPECT_TRUE(Same(glyph.left, {{19, 7}, {10, 10}, {19, 14}}));
    EXPECT_TRUE(Same(glyph.right, {{10, 7}, {19, 10}, {10, 14}}));
}

TEST(SharedRecordsTest, ChannelFlags)
{
    tagChannelFlags flags;
    EXPECT_EQ(flags.SetCount(-1), -1);
    EXPECT_EQ(flags.AnyChanged(), 0);
    EXPECT_EQ(flags.SetCount(3), 0);
    flags.flags[2][1] = 1;
    EXPECT_EQ(flags.AnyChanged(), 1);
    // Setting the same count again returns 1 and keeps the flags.
    EXPECT_EQ(flags.SetCount(3), 1);
    EXPECT_EQ(flags.flags[2][1], 1);
    flags.Clear();
    // Clearing resets the flags but not the count.
    EXPECT_EQ(flags.count, 3);
    EXPECT_EQ(flags.AnyChanged(), 0);
}

TEST(SharedRecordsTest, FormatToDecimals)
{
    const struct
    {
        tagNumFormat format;
        const char16_t* text;
        // In these rows the text is rewritten for code 0 alone; -1, 1 and 2 leave it as it was. A
        // decimals value of -4 acts like 0, so "1.6" becomes "2".
        int code;
        const char16_t* result;
    } cases[] = {
        {{2, 2, 1}, u"3.14159", 0, u"3.14"},    {{2, 2, 1}, u"3.10", 2, u"3.10"},
        {{2, 2, 0}, u"3.14159", 1, u"3.14159"}, {{1, 2, 1}, u"3.14159", -1, u"3.14159"},
        {{2, 0, 1}, u"2.6", 0, u"3"},           {{2, 3, 1}, u"7", 0, u"7.000"},
        {{2, -4, 1}, u"1.6", 0, u"2"},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        EXPECT_EQ(FormatToDecimals(c.format, text), c.code) << CString(c.text);
        EXPECT_EQ(text, CString(c.result)) << CString(c.text);
    }
}
} // namespace
