/*
 * Checks a check box on the recording page in two ways: by clicking through the page and comparing
 * the check state with the noted clicks, and by setting the box's fields and reading its pixels.
 * The fixture makes a new box for each test, but the table tests reuse it from row to row, so each
 * row sets the fields it depends on. Strip frames have different colours, which lets one pixel
 * tell which frame was drawn. Fields written directly are followed by Invalidate before the
 * picture is taken.
 */
#include "controls/CMyCheckButton.h"

#include "KitTestSupport.h"

namespace {

class CMyCheckButtonTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The box is 40 x 30, so (20, 15) is its centre.
        ASSERT_TRUE(box.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 40), &page, 31));
    }
    CMyCheckButton box;
};

TEST_F(CMyCheckButtonTest, ClicksToggleAndNotifyUnlessReadOnlyOrNoToggle)
{
    struct Case
    {
        BOOL readOnly;
        BOOL noToggle;
        BOOL checkedAfter;
        size_t clicks;
    };
    // A plain click toggles and notifies, a read-only box does neither, and a box with noToggle
    // notifies but leaves its check state to others.
    const Case cases[] = {{0, 0, 1, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        box.checked = 0;
        box.readOnly = c.readOnly;
        box.noToggle = c.noToggle;
        // Clicks from the previous row would otherwise be added to this row's count.
        page.clicks.clear();
        UiTestKit::Click(&page, InPage(box, CPoint(5, 5)));
        EXPECT_EQ(box.checked, c.checkedAfter) << "readOnly " << c.readOnly << " noToggle " << c.noToggle;
        EXPECT_EQ(page.clicks.size(), c.clicks);
    }
}

// Releasing outside gives the owner no click, so the box must not change behind its back.
TEST_F(CMyCheckButtonTest, AReleaseOutsideTheBoxNeitherTogglesNorClicks)
{
    UiTestKit::LButtonDown(&page, InPage(box, CPoint(5, 5)));
    UiTestKit::MouseMove(&page, CPoint(300, 200));
    UiTestKit::LButtonUp(&page, CPoint(300, 200));
    EXPECT_EQ(box.checked, 0);
    EXPECT_TRUE(page.clicks.empty());
}

TEST_F(CMyCheckButtonTest, ShapesShowTheCheckState)
{
    box.squareBox = 1;
    box.checked = 1;
    box.Invalidate();
    // The centre pixel alone separates the three looks tested here: ticked square, empty square
    // and empty box with squareBox off.
    EXPECT_EQ(PixelOf(box, 20, 15), COLORREF(0xC55D01));
    box.checked = 0;
    box.Invalidate();
    EXPECT_EQ(PixelOf(box, 20, 15), COLORREF(0xFEFFFC));
    box.squareBox = 0;
    box.Invalidate();
    EXPECT_EQ(PixelOf(box, 20, 15), COLORREF(0xF0FFFF));
}

TEST_F(CMyCheckButtonTest, AnIconStripPicksItsFrameByCheckAndEnabledState)
{
    struct Case
    {
        BOOL checked;
        BOOL enabled;
        int frame;
    };
    // The frame is 1, plus 1 when checked, plus 2 when disabled. Checked and disabled gives 1 + 1
    // + 2 = 4.
    const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {0, 0, 3}, {1, 0, 4}};
    box.SetImage(MakeStrip(4, 20, 20).Str(), 4, 20, FALSE);
    for (const Case& c : cases) {
        box.checked = c.checked;
        box.EnableWindow(c.enabled);
        box.Invalidate();
        EXPECT_EQ(PixelOf(box, 10, 15), kStripColours[c.frame - 1]) << c.checked << c.enabled;
    }
}

// On a screen scaled more across than down the icon column is narrower than the strip's frames:
// a frame is drawn smaller, its shape kept, centred, so a round choice stays round.
TEST_F(CMyCheckButtonTest, AnIconKeepsItsShapeInANarrowerColumn)
{
    // The frames are 20 x 20 but the column is only 13 wide, so a frame must shrink to 13 x 13.
    box.SetImage(MakeStrip(4, 20, 20).Str(), 4, 13, FALSE);
    box.checked = 1;
    box.Invalidate();
    UiTestKit::Pump();
    const CImage image = UiTestKit::Render(&box);
    ASSERT_EQ(image.GetHeight(), 30);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        // x 6 is the middle of the 13-pixel column. The first matching row fixes top, and later
        // matches only move bottom.
        if (image.GetPixel(6, y) == kStripColours[1]) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    EXPECT_EQ(bottom - top + 1, 13);
    // Centred in a height of 30, the icon starts at (30 - 13) / 2 = 8 and covers rows 8 to 20.
    EXPECT_EQ(top, 8);
}

// A choice that is not available (disabled, not ticked) has a greyed caption; the chosen member
// of a radio pair, disabled so it cannot be chosen again, keeps its chosen look.
TEST_F(CMyCheckButtonTest, ACaptionIsGreyedOnlyWhenTheBoxIsDisabledAndNotTicked)
{
    struct Case
    {
        BOOL checked;
        BOOL enabled;
        COLORREF caption;
    };
    constexpr COLORREF kText = RGB(86, 86, 86);
    constexpr COLORREF kChecked = RGB(6, 145, 157);
    const Case cases[] = {{0, 1, kText}, {1, 1, kChecked}, {0, 0, box.disabledTextColour}, {1, 0, kChecked}};
    box.SetImage(MakeStrip(4, 20, 20).Str(), 4, 20, FALSE);
    box.SetWindowText(u"IIII");
    box.SetFont(u"Arial", 24, 700, 1);
    box.textColour = kText;
    box.checkedTextColour = kChecked;
    box.MoveWindow(10, 10, 120, 30);
    for (const Case& c : cases) {
        box.checked = c.checked;
        box.EnableWindow(c.enabled);
        box.Invalidate();
        UiTestKit::Pump();
        const CImage image = UiTestKit::Render(&box);
        int caption = 0;
        int other = 0;
        // Counting starts to the right of the 20-pixel icon column, so the icon cannot add to
        // either total.
        for (int x = 22; x < image.GetWidth(); ++x) {
            for (int y = 0; y < image.GetHeight(); ++y) {
                const COLORREF pixel = image.GetPixel(x, y);
                // Blended pixels at the letter edges match none of the three text colours and
                // count in neither total. That is why the caption needs a minimum rather than an
                // exact number.
                caption += pixel == c.caption ? 1 : 0;
                other += pixel != c.caption &&
                                 (pixel == kText || pixel == kChecked || pixel == box.disabledTextColour)
                             ? 1
                             : 0;
            }
        }
        EXPECT_GT(caption, 20) << c.checked << c.enabled;
        EXPECT_EQ(other, 0) << c.checked << c.enabled;
    }
}

TEST_F(CMyCheckButtonTest, ABoxWithoutFramesPaintsNothing)
{
    CMyCheckButton empty;
    empty.frameCount = 0;
    empty.checked = 1;
    empty.checkedColour = RGB(1, 2, 3);
    ASSERT_TRUE(empty.Create(u"text", WS_CHILD | WS_VISIBLE, CRect(100, 100, 160, 140), &page, 32));
    // (130, 120) is the middle of the new box and (300, 250) is bare page. Equal colours mean that
    // neither the caption nor checkedColour was painted.
    EXPECT_EQ(PixelOf(page, 130, 120), PixelOf(page, 300, 250));
}

} // namespace
