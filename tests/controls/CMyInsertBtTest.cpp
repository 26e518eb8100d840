/*
 * Puts one split button on a test page and checks it in two ways. The first test writes the state
 * directly, repaints and reads pixels. The second moves and clicks a simulated mouse, then checks
 * the resulting states and the click the page recorded under id 51.
 */
#include "controls/CMyInsertBt.h"

#include "KitTestSupport.h"

namespace {

class CMyInsertBtTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(split.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &page, 51));
    }
    CMyInsertBt split;
};

TEST_F(CMyInsertBtTest, EachStateHasItsFillAndTheDropPartItsTriangle)
{
    struct Case
    {
        int state;
        COLORREF fill;
    };
    const Case cases[] = {{BUTTON_NORMAL, RGB(0x06, 0x91, 0x9D)},
                          {BUTTON_HOVERED, RGB(0x0A, 0xB6, 0xC5)},
                          {BUTTON_PRESSED, RGB(0x00, 0x57, 0x5F)},
                          {BUTTON_DISABLED, RGB(0x6B, 0xAF, 0xB6)}};
    for (const Case& c : cases) {
        split.state = c.state;
        split.Invalidate();
        EXPECT_EQ(PixelOf(split, 30, 15), c.fill) << "state " << c.state;
    }
    split.state = BUTTON_NORMAL;
    split.Invalidate();
    // Laid out for the button's own 100 x 30 size, so that the triangle's corners can be read; the
    // point three pixels above down[1] must fall inside it.
    split.glyph.Layout(split.splitX, 0, 100, 30);
    const POINT tip = split.glyph.down[1];
    EXPECT_EQ(PixelOf(split, tip.x, tip.y - 3), COLORREF(0xFFFFFF)); // white triangle inside the drop part
}

TEST_F(CMyInsertBtTest, HoverPressReleaseAndClick)
{
    Hover(split, CPoint(80, 10));
    EXPECT_EQ(split.state, BUTTON_HOVERED);
    UiTestKit::LButtonDown(&page, InPage(split, CPoint(80, 10)));
    EXPECT_EQ(split.state, BUTTON_PRESSED);
    UiTestKit::LButtonUp(&page, InPage(split, CPoint(80, 10)));
    EXPECT_EQ(split.state, BUTTON_HOVERED);
    EXPECT_EQ(page.clicks, std::vector<UINT>{51});
}

} // namespace
