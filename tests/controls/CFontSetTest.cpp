/*
 * Checks the font description a CFontSet starts with and how SetFont, SetFont2 and SetFaceName
 * change it. The object is changed step by step, so later expectations depend on the calls before
 * them.
 */
#include "controls/CFontSet.h"
#include "controls/CFtSetDensity.h"

#include <gtest/gtest.h>

namespace {
TEST(CFontSetTest, DefaultsAndHeights)
{
    CFontSet fonts;
    EXPECT_EQ(fonts.logFont.lfHeight, 16);
    EXPECT_EQ(fonts.fontHeight, 17);
    EXPECT_EQ(fonts.logFont.lfWeight, 400);
    EXPECT_EQ(fonts.logFont.lfQuality, 2);
    EXPECT_EQ(fonts.logFont.lfPitchAndFamily, 0x42);
    EXPECT_EQ(CString(fonts.logFont.lfFaceName), CString(u"微软雅黑"));
    EXPECT_NE(fonts.font.GetSafeHandle(), nullptr);
    EXPECT_EQ(fonts.font2.GetSafeHandle(), nullptr);

    // Unit 2 gives four thirds of the size, rounded down: 12 becomes 16, and 11 becomes 14.67 and
    // then 14. Units 0 and 1 take the size as the height.
    const struct
    {
        int size;
        int unit;
        int height;
    } cases[] = {{12, 2, 16}, {12, 1, 12}, {11, 2, 14}, {11, 0, 11}};
    for (const auto& c : cases) {
        fonts.SetFont(u"Arial", c.size, 700, c.unit);
        EXPECT_EQ(fonts.logFont.lfHeight, c.height) << c.size << " unit " << c.unit;
        EXPECT_EQ(fonts.fontHeight, c.height);
        EXPECT_EQ(fonts.logFont.lfWeight, 700);
        EXPECT_EQ(fonts.font.LogFont().lfHeight, c.height);
    }

    fonts.SetFaceName(u"黑体");
    EXPECT_EQ(CString(fonts.logFont.lfFaceName), CString(u"黑体"));
    // Changing the face keeps the height of 11 left by the last row of the table.
    EXPECT_EQ(fonts.fontHeight, 11);
    // A face longer than the description holds is cut, not written past it.
    fonts.SetFaceName(CString(std::u16string(40, u'F')));
    // LF_FACESIZE counts the terminating null, so one character less is left for the name.
    EXPECT_EQ(CString(fonts.logFont.lfFaceName).GetLength(), LF_FACESIZE - 1);

    CFontSet twoFonts(TRUE);
    EXPECT_EQ(twoFonts.fontHeight2, 17);
    // 9 in unit 2 is 12. Only the second height moves; the first stays at 17.
    twoFonts.SetFont2(u"Arial", 9, 400, 2);
    EXPECT_EQ(twoFonts.fontHeight2, 12);
    EXPECT_EQ(twoFonts.fontHeight, 17);

    CFtSetDensity density;
    density.SetFont(u"Arial", 12, 700, 2);
    EXPECT_EQ(density.logFont.lfHeight, 16);
}
} // namespace
