/*
 * Checks the arithmetic that cuts child rectangles out of a client area and leaves the pieces to
 * paint. SubtractRects cuts one rectangle by one child, and CalcPaintRects leaves in paintRects
 * what lies outside all the children added. Frame pieces go into that same list. Most results are
 * compared in list order, so a change in the order of cutting fails these tests even if the same
 * area is covered.
 */
#include "controls/CRectManage.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {
using Rects = std::vector<std::tuple<int, int, int, int>>;

// RECT has no equality operator, so the nodes are copied into tuples, which the test macros can
// compare.
Rects ToVector(const CLinkList<RECT>& list)
{
    Rects rects;
    for (auto* node = list.head; node != nullptr; node = node->next) {
        rects.emplace_back(node->value.left, node->value.top, node->value.right, node->value.bottom);
    }
    return rects;
}

// Overlaps are not removed: a region covered by two pieces counts twice and raises the total.
long Area(const Rects& rects)
{
    long area = 0;
    for (const auto& [l, t, r, b] : rects) {
        area += static_cast<long>(r - l) * (b - t);
    }
    return area;
}

TEST(CRectManageTest, SubtractRectsCasesAndPieceOrder)
{
    CLinkList<RECT> out;
    // The child splits the piece into columns 0-10, 10-20 and 20-100. The left and right columns
    // each give top, bottom, then middle; the child's own column gives the parts above and below
    // it. The eight areas add up to 10000 - 100 = 9900.
    EXPECT_EQ(CRectManage::SubtractRects({0, 0, 100, 100}, {10, 10, 20, 20}, &out), 0);
    EXPECT_EQ(ToVector(out), (Rects{{0, 0, 10, 10},
                                    {0, 20, 10, 100},
                                    {0, 10, 10, 20},
                                    {20, 0, 100, 10},
                                    {20, 20, 100, 100},
                                    {20, 10, 100, 20},
                                    {10, 0, 20, 10},
                                    {10, 20, 20, 100}}));

    const struct
    {
        RECT piece;
        RECT child;
        // Negative codes and 2 mean nothing was cut. An empty child (-2) or no overlap (-3)
        // returns the piece whole; an exact match (2) or a larger child (-4) leaves nothing.
        int code;
        Rects pieces;
    } cases[] = {
        {{0, 0, 0, 10}, {0, 0, 5, 5}, -1, {}},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, -2, {{0, 0, 10, 10}}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, 2, {}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, -3, {{0, 0, 10, 10}}}, // touching edges do not overlap
        {{2, 2, 8, 8}, {0, 0, 10, 10}, -4, {}},
        // A child across the right edge leaves a left band only.
        {{0, 0, 100, 50}, {60, -5, 120, 70}, 0, {{0, 0, 60, 50}}},
        // A child in the top-right corner: left band with its top corner, then the bottom band.
        {{0, 0, 100, 100}, {50, 0, 100, 40}, 0, {{0, 40, 50, 100}, {0, 0, 50, 40}, {50, 40, 100, 100}}},
    };
    for (const auto& c : cases) {
        // The list is reused and still holds earlier pieces, so an exact match also shows that
        // each call replaces its contents.
        EXPECT_EQ(CRectManage::SubtractRects(c.piece, c.child, &out), c.code);
        EXPECT_EQ(ToVector(out), c.pieces);
    }
}

TEST(CRectManageTest, PaintPiecesCoverTheClientAreaOutsideTheChildren)
{
    CRectManage manage;
    // With no client area set the result is 1 and no pieces; with an area but no children it is 2
    // and the whole area.
    EXPECT_EQ(manage.CalcPaintRects(), 1);
    EXPECT_TRUE(ToVector(manage.paintRects).empty());

    manage.clientRect = {0, 0, 200, 100};
    EXPECT_EQ(manage.CalcPaintRects(), 2);
    EXPECT_EQ(ToVector(manage.paintRects), (Rects{{0, 0, 200, 100}}));

    // The arguments are left, top, width and height, and a zero width is refused. The next call
    // therefore describes the rectangle (10, 10, 60, 40) used below.
    EXPECT_EQ(manage.AddChildRect(10, 10, 0, 30), -1);
    EXPECT_EQ(manage.AddChildRect(10, 10, 50, 30), 0);
    EXPECT_EQ(manage.AddChildRect(40, 20, 100, 60), 0); // overlaps the first child
    EXPECT_EQ(manage.AddChildRect(150, 0, 50, 100), 0);
    EXPECT_EQ(manage.CalcPaintRects(), 0);
    const Rects pieces = ToVector(manage.paintRects);
    // Client 20000, children cover 1500 + 6000 + 5000 less their 400 overlap.
    EXPECT_EQ(Area(pieces), 20000 - (1500 + 6000 + 5000 - 400));
    for (const auto& [l, t, r, b] : pieces) {
        for (const RECT& child : {RECT{10, 10, 60, 40}, RECT{40, 20, 140, 80}, RECT{150, 0, 200, 100}}) {
            const RECT piece{l, t, r, b};
            RECT overlap{};
            // The total alone could match by chance, so each piece is also tested against each
            // child. Shared edges pass, since IntersectRect needs a common area.
            EXPECT_FALSE(IntersectRect(&overlap, &piece, &child));
        }
    }
}

TEST(CRectManageTest, FramePiecesSkipThoseAlreadyPainted)
{
    CRectManage manage;
    EXPECT_EQ(manage.AddFrameRects(0, 0, 100, 50), 0);
    // Four 8 by 8 corners come first, clockwise from the top left, then the one pixel edges
    // between them in the same direction.
    EXPECT_EQ(ToVector(manage.paintRects), (Rects{{0, 0, 8, 8},
                                                  {92, 0, 100, 8},
                                                  {92, 42, 100, 50},
                                                  {0, 42, 8, 50},
                                                  {8, 0, 92, 1},
                                                  {99, 8, 100, 42},
                                                  {8, 49, 92, 50},
                                                  {0, 8, 1, 42}}));
    // This rectangle lies within the top-left corner piece, so it is reported as covered and the
    // count stays at eight.
    EXPECT_EQ(manage.AddPaintRect(2, 2, 6, 6), 1);
    EXPECT_EQ(manage.paintRects.GetCount(), 8);

    CLinkList<RECT> empty;
    // An empty first list gives -2 and a null second list gives -1.
    EXPECT_EQ(CRectManage::AppendRects(&empty, &manage.paintRects), -2);
    EXPECT_EQ(CRectManage::AppendRects(&manage.paintRects, nullptr), -1);
}
} // namespace
