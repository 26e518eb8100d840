#include "PlateTestSupport.h"

// Hosts size the cells to the plate, so scroll bars only show when columns or rows are made larger
// than the wells area; here every column is 120 pixels wide and every row 40 high.
class PlateScrollTest : public PlateTest
{
protected:
    void SetUp() override
    {
        PlateTest::SetUp();
        for (CLinkNode<tagColumnInfo>* node = plate.m_columns.head; node != nullptr; node = node->next) {
            node->value.nWidth = 120;
        }
        for (CLinkNode<tagRowInfo>* node = plate.m_rows.head; node != nullptr; node = node->next) {
            node->value.nHeight = 40;
        }
        plate.RecalcScrollState();
        plate.Invalidate();
        UiTestKit::Pump();
    }
    int MaxScrollX() const { return 12 * 120 - plate.GetWellsRect().Width(); }
};

TEST_F(PlateScrollTest, OnlyTheBarThatIsNeededShowsAndTakesItsRoomFromTheWells)
{
    EXPECT_TRUE(plate.m_hScroll.visible);
    EXPECT_FALSE(plate.m_vScroll.visible);
    EXPECT_EQ(plate.GetWellsRect().bottom, kHeight - 1 - CMySamPalteDlg::kScrollBarThickness);
    const CPoint onBar(kWidth / 2, kHeight - 10);
    EXPECT_EQ(plate.PlateHitTest(onBar).nCode, tagHitInfo::HIT_HSCROLL);
    // A press on the bar's track selects nothing and scrolls nothing.
    UiTestKit::Click(&plate, CPoint(kWidth - 40, kHeight - 10));
    EXPECT_EQ(plate.GetScrollX(), 0);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(PlateScrollTest, WheelScrollsTwoRowHeightsPerNotchWithinTheContent)
{
    UiTestKit::Wheel(&plate, Well(1, 1), -WHEEL_DELTA);
    EXPECT_EQ(plate.GetScrollX(), 80);
    // Hit test and clicks follow the scrolled content.
    const tagHitInfo hit = plate.PlateHitTest(CPoint(kHeader + 50, Well(1, 0).y));
    EXPECT_EQ(hit.nCol, 1);
    UiTestKit::Click(&plate, CPoint(kHeader + 50, 60));
    EXPECT_EQ(Selected(), std::set<int>{Index(0, 1)});

    for (int notch = 0; notch < 20; ++notch) {
        UiTestKit::Wheel(&plate, Well(1, 1), -WHEEL_DELTA);
    }
    EXPECT_EQ(plate.GetScrollX(), MaxScrollX());
    UiTestKit::Wheel(&plate, Well(1, 1), 3 * WHEEL_DELTA);
    EXPECT_EQ(plate.GetScrollX(), MaxScrollX() - 240);
    for (int notch = 0; notch < 20; ++notch) {
        UiTestKit::Wheel(&plate, Well(1, 1), WHEEL_DELTA);
    }
    EXPECT_EQ(plate.GetScrollX(), 0);
}

TEST_F(PlateScrollTest, DraggedThumbMovesTheContentAndStopsAtTheTrackEnds)
{
    const CPoint grab = CRect(plate.m_hScroll.rcThumb).CenterPoint();
    UiTestKit::LButtonDown(&plate, grab);
    UiTestKit::MouseMove(&plate, CPoint(grab.x + 100, grab.y));
    const tagScrollBar& bar = plate.m_hScroll;
    const int track = (bar.rcBar.right - bar.rcBar.left) - 2 * bar.arrowLength;
    EXPECT_EQ(plate.GetScrollX(), 100 * bar.range / track);
    UiTestKit::MouseMove(&plate, CPoint(grab.x + 2000, grab.y));
    EXPECT_NEAR(plate.GetScrollX(), MaxScrollX(), 2);
    UiTestKit::MouseMove(&plate, CPoint(grab.x - 2000, grab.y));
    EXPECT_EQ(plate.GetScrollX(), 0);
    UiTestKit::LButtonUp(&plate, CPoint(grab.x - 2000, grab.y));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(host.messages.empty());
}

// One notch puts column 6's pill across the plate's right edge: it must end at the wells area,
// not run over the frame.
TEST_F(PlateScrollTest, ScrolledWellsEndAtTheWellsArea)
{
    std::vector<CTubeInfo> records = Records(std::vector<int>(96, SAMPLE_TYPE_UNKNOWN));
    plate.SetTubes(Pointers(records), TRUE);
    UiTestKit::Wheel(&plate, Well(1, 1), -WHEEL_DELTA);
    ASSERT_EQ(plate.GetScrollX(), 80);
    const CImage image = UiTestKit::Render(&plate);
    const CRect wells = plate.GetWellsRect();
    for (int y = wells.top; y < wells.bottom; ++y) {
        ASSERT_EQ(image.GetPixel(kWidth - 1, y), plate.m_crFrame) << y;
    }
}
