/*
 * Drives a tab button with simulated mouse input sent through its parent page, then checks the
 * tab's state, the mouse capture and what the page received. Selecting the tab shows up in
 * page.clicks as control id 41, while asking to close it shows up in page.custom as message 7032.
 * The tests pump the queue before they read page.custom, because a posted message is not delivered
 * until then.
 */
#include "controls/CMyPageSwitchBt.h"

#include "KitTestSupport.h"

namespace {

class CMyPageSwitchBtTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(tab.Create(u"Experiment 1", WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 40), &page, 41));
        UiTestKit::Pump(); // the first paint places the close box
    }
    // Centre of the box in tab coordinates. It can be passed straight to the page because the tab
    // sits at the page's (0, 0).
    CPoint CloseBox() const
    {
        return CPoint((tab.closeRect.left + tab.closeRect.right) / 2,
                      (tab.closeRect.top + tab.closeRect.bottom) / 2);
    }
    CMyPageSwitchBt tab;
};

TEST_F(CMyPageSwitchBtTest, SerialNumbersFollowOneAnother)
{
    CMyPageSwitchBt next;
    CMyPageSwitchBt after;
    // Numbers are handed out at construction, without a window. The counter is static and runs on
    // from test to test, so only distances from the fixture's tab are checked.
    EXPECT_EQ(next.serialNumber, tab.serialNumber + 1);
    EXPECT_EQ(after.serialNumber, tab.serialNumber + 2);
    EXPECT_EQ(CMyPageSwitchBt::lastSerialNumber, after.serialNumber);
}

TEST_F(CMyPageSwitchBtTest, TheCloseBoxPostsACloseRequestInsteadOfPressing)
{
    EXPECT_EQ(tab.closeRect.right, 160 - 11);
    Hover(tab, CloseBox());
    EXPECT_EQ(tab.closeHot, 1);
    UiTestKit::Click(&page, CloseBox());
    UiTestKit::Pump();
    ASSERT_EQ(page.custom.size(), 1u);
    EXPECT_EQ(page.custom[0].message, 7032u);
    EXPECT_EQ(page.custom[0].wParam, static_cast<WPARAM>(tab.serialNumber));
    EXPECT_EQ(page.custom[0].lParam, 0);
    // The request replaces the selection: the same click must not reach the page as id 41 as well.
    EXPECT_TRUE(page.clicks.empty());
}

TEST_F(CMyPageSwitchBtTest, ARunningPageIsPressedByItsCloseBoxNotClosed)
{
    // With running set, the box acts like the rest of the tab: it goes down, and its release sends
    // a normal click.
    tab.running = 1;
    Hover(tab, CloseBox());
    UiTestKit::LButtonDown(&page, CloseBox());
    EXPECT_EQ(tab.state, BUTTON_PRESSED);
    UiTestKit::LButtonUp(&page, CloseBox());
    UiTestKit::Pump();
    EXPECT_TRUE(page.custom.empty());
    EXPECT_EQ(page.clicks, std::vector<UINT>{41});
}

TEST_F(CMyPageSwitchBtTest, TheSelectedTabIgnoresHoverPressAndRelease)
{
    tab.state = BUTTON_CURRENT_PAGE;
    Hover(tab, CPoint(20, 20));
    UiTestKit::Click(&page, CPoint(20, 20));
    // This point is outside the 160 by 40 tab. The clock then runs on, so a state change that
    // comes late is caught too.
    UiTestKit::MouseMove(&page, CPoint(300, 200));
    UiTestKit::AdvanceClock(clock, 5);
    EXPECT_EQ(tab.state, BUTTON_CURRENT_PAGE);
    EXPECT_TRUE(page.clicks.empty());
    tab.Invalidate();
    EXPECT_EQ(PixelOf(tab, 5, 5), COLORREF(0xF5F4E6));
}

// A caption too long for its tab is shortened in the middle and stops short of the close box, so
// its last character never runs into the cross.
TEST_F(CMyPageSwitchBtTest, AShortenedCaptionStopsShortOfTheCloseBox)
{
    for (const char16_t* caption : {u"2026-12-18-12-08-26_001#", u"Experiment 1"}) {
        tab.SetWindowText(caption);
        tab.Invalidate();
        UiTestKit::Pump();
        const CImage image = UiTestKit::Render(&tab);
        int inkRight = 0;
        for (int x = 0; x < tab.closeRect.left - 2; ++x) { // the cross's own edge aside
            for (int y = 0; y < image.GetHeight(); ++y) {
                if (image.GetPixel(x, y) != tab.backColour) {
                    // Columns are scanned left to right, so the last hit wins. Adding 1 gives an
                    // exclusive edge comparable with closeRect.left: ink in column 120 gives 121.
                    inkRight = x + 1;
                }
            }
        }
        // Without this, a caption that was not drawn at all would pass the next check.
        EXPECT_GT(inkRight, 0);
        EXPECT_LE(inkRight, tab.closeRect.left - 6) << CString(caption).ToUtf8();
    }
}

TEST_F(CMyPageSwitchBtTest, HoverAndPressStatesOfAnOrdinaryTab)
{
    Hover(tab, CPoint(20, 20));
    EXPECT_EQ(tab.state, BUTTON_HOVERED);
    UiTestKit::LButtonDown(&page, CPoint(20, 20));
    EXPECT_EQ(tab.state, BUTTON_PRESSED);
    UiTestKit::LButtonUp(&page, CPoint(20, 20));
    // The pointer is still over the tab after the release, so it returns to hovered.
    EXPECT_EQ(tab.state, BUTTON_HOVERED);
    EXPECT_EQ(page.clicks, std::vector<UINT>{41});
}

TEST_F(CMyPageSwitchBtTest, APressThatMovesAPixelStillSelectsTheTab)
{
    Hover(tab, CPoint(20, 20));
    UiTestKit::LButtonDown(&page, CPoint(20, 20));
    UiTestKit::MouseMove(&page, CPoint(21, 20));
    UiTestKit::LButtonUp(&page, CPoint(21, 20));
    UiTestKit::Pump();
    EXPECT_EQ(page.clicks, std::vector<UINT>{41});
}

TEST_F(CMyPageSwitchBtTest, LeavingTheCloseBoxGivesBackOnlyItsOwnCapture)
{
    Hover(tab, CloseBox());
    EXPECT_EQ(CWnd::GetCapture(), &tab);
    UiTestKit::MouseMove(&page, CPoint(20, 20));
    // The point (20, 20) is still inside the tab, so leaving the box alone is enough to release
    // the capture taken on entering it.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(tab.closeHot, 0);
}

TEST_F(CMyPageSwitchBtTest, ADoubleClickOnTheCloseBoxAsksToCloseOnce)
{
    Hover(tab, CloseBox());
    UiTestKit::DoubleClick(&page, CloseBox());
    UiTestKit::Pump();
    EXPECT_EQ(page.custom.size(), 1u);
    EXPECT_TRUE(page.clicks.empty());
}

} // namespace
