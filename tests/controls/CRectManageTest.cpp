#include "controls/CRectManage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::vector<LONG>> Pieces(const CLinkList<RECT>& list)
{
    std::vector<std::vector<LONG>> out;
    for (auto* node = list.head; node; node = node->next)
        out.push_back({node->value.left, node->value.top, node->value.right, node->value.bottom});
    return out;
}

TEST(CRectManageTest, SubtractingAChildLeavesTheEightPiecesAroundItInOrder)
{
    CRectManage manage;
    CLinkList<RECT> out;
    EXPECT_EQ(manage.SubtractRects(RECT{0, 0, 100, 100}, RECT{10, 10, 20, 20}, &out), 0);
    EXPECT_EQ(Pieces(out), (std::vector<std::vector<LONG>>{{0, 0, 10, 10},
                                                           {0, 20, 10, 100},
                                                           {0, 10, 10, 20},
                                                           {20, 0, 100, 10},
                                                           {20, 20, 100, 100},
                                                           {20, 10, 100, 20},
                                                           {10, 0, 20, 10},
                                                           {10, 20, 20, 100}}));
    EXPECT_EQ(manage.SubtractRects(RECT{10, 10, 20, 20}, RECT{0, 0, 100, 100}, &out), -4);
    EXPECT_TRUE(Pieces(out).empty());
    EXPECT_EQ(manage.SubtractRects(RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10}, &out), -3);
    EXPECT_EQ(Pieces(out).size(), 1u);
}

TEST(CRectManageTest, PaintPiecesCoverTheClientOutsideEveryChild)
{
    CRectManage manage;
    manage.clientRect = RECT{0, 0, 0, 0};
    EXPECT_EQ(manage.CalcPaintRects(), 1);
    manage.clientRect = RECT{0, 0, 100, 50};
    EXPECT_EQ(manage.CalcPaintRects(), 2);
    manage.AddChildRect(10, 10, 20, 20);
    manage.AddChildRect(50, 0, 50, 50);
    EXPECT_EQ(manage.CalcPaintRects(), 0);
    int area = 0;
    for (auto* node = manage.paintRects.head; node; node = node->next) {
        const RECT& r = node->value;
        EXPECT_LE(r.right, 50);
        area += (r.right - r.left) * (r.bottom - r.top);
    }
    EXPECT_EQ(area, 50 * 50 - 20 * 20);
    EXPECT_EQ(manage.AddPaintRect(0, 0, 5, 5), 1);
}

} // namespace
