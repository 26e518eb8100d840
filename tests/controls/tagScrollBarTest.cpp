/*
 * Checks the scroll bar record, which is pure geometry without a window. Owners set the visible
 * flag, orientation, rectangle and scroll numbers, then call Update, which derives the thumb, the
 * arrows and the scroll factor. HitTest compares a point with those derived rectangles and sets
 * the hover flags, so it has to follow an Update. A bar that is not visible ignores both calls.
 */
#include "controls/tagScrollBar.h"

#include <gtest/gtest.h>

namespace {
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(tagScrollBarTest, ConstructedAsTheOwnersExpect)
{
    const tagScrollBar bar;
    // An odd rectangle that no layout case produces, so the hidden-bar test can use it as proof
    // that Update wrote nothing.
    EXPECT_TRUE(SameRect(bar.rcThumb, {7, 3, 31, 8}));
    // Neither of the values 1 and 2 used by the layout cases, so an owner has to choose a
    // direction before Update.
    EXPECT_EQ(bar.orientation, 3);
    EXPECT_EQ(bar.arrowLength, 0);
    EXPECT_EQ(bar.backColour, 0xFEFFFFu);
    EXPECT_EQ(bar.thumbColour, 0xFFE3E3E3u);
    EXPECT_EQ(bar.glyph1.chevron, 1);
    EXPECT_EQ(bar.glyph2.chevron, 1);
    const int reserved[7] = {1, 1, 1, 0, 1, 1, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bar.reserved[i], reserved[i]);
    }
}

TEST(tagScrollBarTest, UpdateLaysOutThumbAndArrows)
{
    // In "horizontal midway" the arrows leave a track of 200 - 2 * 20 = 160. The thumb gets 160 *
    // 100 / 400 = 40, which leaves 120 free. The scrollable 300 over 120 gives a factor of 2.5, so
    // position 150 puts the thumb 60 into the track, at 20 + 60 = 80.
    const struct
    {
        const char* name;
        int orientation;
        RECT bar;
        int arrow, page, range, position;
        // Scales the side inset and the width that selects it. At 1.0 a bar 30 wide gets inset 8
        // and one 20 wide gets 4. At 1.5 the limit of 24 becomes 36, so the 30-wide bar counts as
        // narrow and its inset is 4 * 1.5 = 6.
        double scaleX;
        RECT thumb, arrow1, arrow2;
        // The free track may be negative: a bar of 30 with two arrows of 20 gives -10. The thumb
        // then has no length and the offset stays 0, although the position is 50.
        int offset, freeTrack;
        // Scroll units per pixel of thumb travel. It is 0 when the thumb has nowhere to go, which
        // avoids dividing by a free track of 0.
        double factor;
    } cases[] = {
        {"horizontal at start",
         1,
         {0, 0, 200, 30},
         20,
         100,
         400,
         0,
         1.0,
         {20, 8, 60, 22},
         {0, 0, 20, 30},
         {180, 0, 200, 30},
         0,
         120,
         2.5},
        {"horizontal midway",
         1,
         {0, 0, 200, 30},
         20,
         100,
         400,
         150,
         1.0,
         {80, 8, 120, 22},
         {0, 0, 20, 30},
         {180, 0, 200, 30},
         60,
         120,
         2.5},
        {"horizontal at end",
         1,
         {0, 0, 200, 30},
         20,
         100,
         400,
         300,
         1.0,
         {140, 8, 180, 22},
         {0, 0, 20, 30},
         {180, 0, 200, 30},
         120,
         120,
         2.5},
        {"page equals range",
         1,
         {0, 0, 200, 30},
         20,
         400,
         400,
         0,
         1.0,
         {20, 8, 180, 22},
         {0, 0, 20, 30},
         {180, 0, 200, 30},
         0,
         0,
         0.0},
        {"narrow vertical, inset 4",
         2,
         {99, 1, 119, 201},
         20,
         200,
         400,
         100,
         1.0,
         {103, 61, 115, 141},
         {99, 1, 119, 21},
         {99, 181, 119, 201},
         40,
         80,
         2.5},
        {"wide vertical, inset 8",
         2,
         {0, 0, 30, 200},
         0,
         100,
         200,
         50,
         1.0,
         {8, 50, 22, 150},
         {0, 0, 30, 0},
         {0, 200, 30, 200},
         50,
         100,
         1.0},
        {"scaled vertical narrower than 24 scaled",
         2,
         {0, 0, 30, 200},
         0,
         100,
         200,
         50,
         1.5,
         {6, 50, 24, 150},
         {0, 0, 30, 0},
         {0, 200, 30, 200},
         50,
         100,
         1.0},
        // Guarded: nothing to divide by, the thumb takes the whole (or no) track.
        {"empty page",
         1,
         {0, 0, 200, 30},
         20,
         0,
         400,
         0,
         1.0,
         {20, 8, 180, 22},
         {0, 0, 20, 30},
         {180, 0, 200, 30},
         0,
         0,
         0.0},
        {"bar shorter than its arrows",
         1,
         {0, 0, 30, 30},
         20,
         100,
         400,
         50,
         1.0,
         {20, 8, 20, 22},
         {0, 0, 20, 30},
         {10, 0, 30, 30},
         0,
         -10,
         0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar for each row, so nothing derived for one case carries over to the next.
        tagScrollBar bar;
        // Has to be set before Update, which otherwise leaves the rectangles as constructed.
        bar.visible = 1;
        bar.orientation = c.orientation;
        bar.rcBar = c.bar;
        bar.arrowLength = c.arrow;
        bar.page = c.page;
        bar.range = c.range;
        bar.position = c.position;
        bar.scaleX = c.scaleX;
        bar.Update();
        // The comparison yields a plain true or false, so the actual rectangle is printed to make
        // a failure readable.
        EXPECT_TRUE(SameRect(bar.rcThumb, c.thumb)) << bar.rcThumb.left << "," << bar.rcThumb.top << ","
                                                    << bar.rcThumb.right << "," << bar.rcThumb.bottom;
        EXPECT_TRUE(SameRect(bar.rcArrow1, c.arrow1));
        EXPECT_TRUE(SameRect(bar.rcArrow2, c.arrow2));
        EXPECT_EQ(bar.thumbOffset, c.offset);
        EXPECT_EQ(bar.freeTrack, c.freeTrack);
        EXPECT_DOUBLE_EQ(bar.pixelsPerThumbPixel, c.factor);
    }
}

TEST(tagScrollBarTest, HiddenBarIgnoresUpdateAndHitTest)
{
    tagScrollBar bar;
    bar.rcBar = {0, 0, 200, 30};
    bar.page = 100;
    bar.range = 400;
    // The bar was never made visible, so the thumb must keep its constructed rectangle even though
    // the other inputs would give a layout.
    bar.Update();
    EXPECT_TRUE(SameRect(bar.rcThumb, {7, 3, 31, 8}));
    // Planted so that a change can be seen: on a visible bar a point this far outside clears the
    // flags, as the "outside" case of the next test shows.
    bar.hoverArrow1 = 1;
    bar.HitTest(500, 500);
    EXPECT_EQ(bar.hoverArrow1, 1);
}

TEST(tagScrollBarTest, HitTestSetsOneHoverFlag)
{
    tagScrollBar horizontal;
    horizontal.visible = 1;
    horizontal.orientation = tagScrollBar::kHorizontal;
    horizontal.rcBar = {0, 0, 200, 30};
    horizontal.arrowLength = 20;
    horizontal.page = 100;
    horizontal.range = 400;
    horizontal.position = 150; // thumb 80..120
    horizontal.Update();
    // The copy keeps page, range and position, so its thumb also spans 80 to 120, now downwards.
    // It needs its own Update because the copied rectangles are still those of the horizontal bar.
    tagScrollBar vertical = horizontal;
    vertical.orientation = tagScrollBar::kVertical;
    vertical.rcBar = {0, 0, 30, 200};
    vertical.Update();

    enum
    {
        kNone,
        kArrow1,
        kBefore,
        kThumb,
        kAfter,
        kArrow2
    };
    const struct
    {
        const char* name;
        bool vertical;
        // Measured from the bar's start and from its side, so the two directions share the same
        // numbers. Points exactly on a border, such as 20 or 120, belong to no part. The thumb is
        // inset by 8, so 3 across misses it.
        int along, across;
        int expected;
    } cases[] = {
        {"first arrow", false, 10, 15, kArrow1},
        {"second arrow", false, 190, 15, kArrow2},
        {"thumb", false, 100, 15, kThumb},
        {"track before", false, 50, 15, kBefore},
        {"track after", false, 150, 15, kAfter},
        {"on the first arrow's end", false, 20, 15, kNone},
        {"on the thumb's end", false, 120, 15, kNone},
        {"beside the thumb", false, 100, 3, kNone},
        {"outside", false, 250, 15, kNone},
        {"vertical thumb", true, 100, 15, kThumb},
        {"vertical track before", true, 50, 15, kBefore},
        {"vertical second arrow", true, 195, 15, kArrow2},
        {"vertical outside", true, 100, 40, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagScrollBar& bar = c.vertical ? vertical : horizontal;
        // All five flags start at 1, so a case passes only if HitTest clears the ones that do not
        // apply as well as setting the right one.
        bar.hoverArrow1 = bar.hoverTrackBefore = bar.thumbHover = bar.hoverTrackAfter = bar.hoverArrow2 = 1;
        if (c.vertical) {
            // For a vertical bar the distance along it is y, so the two arguments change places.
            bar.HitTest(c.across, c.along);
        } else {
            bar.HitTest(c.along, c.across);
        }
        EXPECT_EQ(bar.hoverArrow1, c.expected == kArrow1);
        EXPECT_EQ(bar.hoverTrackBefore, c.expected == kBefore);
        EXPECT_EQ(bar.thumbHover, c.expected == kThumb);
        EXPECT_EQ(bar.hoverTrackAfter, c.expected == kAfter);
        EXPECT_EQ(bar.hoverArrow2, c.expected == kArrow2);
    }
}
} // namespace
