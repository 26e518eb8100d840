/*
 * Pins down rectangle arithmetic and colour packing with worked numbers. Left and top edges count
 * as inside a rectangle, right and bottom as outside, and width, hit testing, emptiness and
 * overlap all follow from that. One colour is then taken through both integer layouts and back.
 */
#include "platform/CRect.h"
#include "platform/Colors.h"

#include <gtest/gtest.h>

TEST(CRect, RightAndBottomAreExclusive)
{
    const CRect rect(10, 20, 30, 60);
    EXPECT_EQ(rect.Width(), 20);
    EXPECT_EQ(rect.Height(), 40);
    EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(rect.PtInRect(CPoint(29, 59)));
    EXPECT_FALSE(rect.PtInRect(CPoint(30, 30)));
    EXPECT_FALSE(rect.PtInRect(CPoint(15, 60)));
    EXPECT_EQ(rect.CenterPoint(), CPoint(20, 40));
    EXPECT_FALSE(rect.IsRectEmpty());
    // Zero width (5 to 5) and negative width (9 to 5) both count as empty.
    EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
    EXPECT_TRUE(CRect(9, 0, 5, 10).IsRectEmpty());
}

TEST(CRect, IntersectionAndUnion)
{
    struct Case
    {
        CRect a, b, intersection, unionRect;
        bool overlaps;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, true},
        {{0, 0, 10, 10},
         {10, 0, 20, 10},
         {0, 0, 0, 0},
         {0, 0, 20, 10},
         false}, // touching edges do not overlap
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10},
         {20, 20, 20, 30},
         {0, 0, 0, 0},
         {0, 0, 10, 10},
         false}, // empty rectangles add nothing
    };
    for (const Case& c : cases) {
        // The odd starting values show that IntersectRect overwrites its result with zeros when
        // nothing overlaps.
        CRect result(1, 2, 3, 4);
        EXPECT_EQ(result.IntersectRect(&c.a, &c.b), c.overlaps);
        EXPECT_EQ(result, c.intersection);
        EXPECT_EQ(c.a & c.b, c.intersection);
        EXPECT_EQ(c.a | c.b, c.unionRect);
    }
}

TEST(CRect, InflateDeflateOffsetAndMove)
{
    CRect rect(10, 10, 20, 20);
    rect.InflateRect(2, 3);
    EXPECT_EQ(rect, CRect(8, 7, 22, 23));
    // The four amounts apply to left, top, right and bottom: 8 + 1, 7 + 2, 22 - 3 and 23 - 4.
    rect.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(rect, CRect(9, 9, 19, 19));
    rect.OffsetRect(-9, 1);
    EXPECT_EQ(rect, CRect(0, 10, 10, 20));
    rect.MoveToXY(100, 200);
    EXPECT_EQ(rect, CRect(100, 200, 110, 210));
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));

    RECT plain{0, 0, 4, 4};
    InflateRect(&plain, -1, -1);
    EXPECT_TRUE(EqualRect(&plain, CRect(1, 1, 3, 3)));
}

TEST(Colors, BothEncodingsConvertWithoutSwappingChannels)
{
    // Three different channel values make any swap visible. COLORREF keeps red in the lowest byte,
    // whereas ARGB has blue there and alpha on top.
    const COLORREF orange = RGB(0xFF, 0x80, 0x10);
    EXPECT_EQ(orange, 0x001080FFu);
    EXPECT_EQ(GetRValue(orange), 0xFF);
    EXPECT_EQ(GetGValue(orange), 0x80);
    EXPECT_EQ(GetBValue(orange), 0x10);
    const ARGB translucent = ColorRefToArgb(orange, 0x33);
    EXPECT_EQ(translucent, 0x33FF8010u);
    EXPECT_EQ(ArgbAlpha(translucent), 0x33);
    EXPECT_EQ(ArgbToColorRef(translucent), orange);
    EXPECT_EQ(ColorRefToArgb(orange), 0xFFFF8010u);
}
