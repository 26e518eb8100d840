/*
 * Paints a label and reads its pixels back, first as a lamp showing one frame of an image strip,
 * then as multi-line text. The tests write the label's fields directly and call Invalidate to have
 * the new values painted. Frames count from 1, so frame 3 has the colour kStripColours[2].
 */
#include "controls/CMyStatic.h"

#include "KitTestSupport.h"

namespace {

class CMyStaticTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(label.Create(u"", WS_VISIBLE, CRect(10, 10, 110, 50), &page, 61));
    }
    CMyStatic label;
};

TEST_F(CMyStaticTest, ALampShowsItsFrameOrDarkGreyWithoutOne)
{
    label.SetImage(MakeStrip(5, 20, 40), 0, 0, 0, TRUE, 5);
    struct Case
    {
        int frameIndex;
        COLORREF colour;
    };
    // The strip has five frames, so -1 and 6 fall outside 1 to 5 and give the dark grey.
    const Case cases[] = {{3, kStripColours[2]}, {-1, 0x262626}, {6, 0x262626}};
    for (const Case& c : cases) {
        label.frameIndex = c.frameIndex;
        label.Invalidate();
        EXPECT_EQ(PixelOf(label, 50, 20), c.colour) << "frame " << c.frameIndex;
    }
}

TEST_F(CMyStaticTest, TimerThreeBlinksALampBetweenItsFrameAndTheOffFrame)
{
    label.SetImage(MakeStrip(5, 20, 40), 0, 0, 0, FALSE, 5);
    label.blinkMode = 1;
    label.frameIndex = 3;
    label.Invalidate();
    EXPECT_EQ(PixelOf(label, 50, 20), kStripColours[2]);
    label.SendMessage(WM_TIMER, 3);
    EXPECT_EQ(label.blinkOn, 0);
    EXPECT_EQ(PixelOf(label, 50, 20), kStripColours[3]); // 3 and 5 blink to frame 4
    // blinkOn is still 0 here, so the off frame is painted for the new index without another timer
    // message.
    label.frameIndex = 1;
    label.Invalidate();
    EXPECT_EQ(PixelOf(label, 50, 20), kStripColours[1]); // the others to frame 2
}

TEST_F(CMyStaticTest, AMultiLineTextIsCentredVertically)
{
    label.MoveWindow(10, 10, 200, 150);
    label.opaque = 1;
    label.backColour = 0xFFFFFF;
    label.textColour = 0;
    label.singleLine = 0;
    label.SetWindowText(u"one\ntwo\nthree");
    label.Invalidate();
    UiTestKit::Pump();
    CImage image = UiTestKit::Render(&label);
    int firstInk = -1;
    int lastInk = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Black text on white: a red value below 128 counts as ink, which ignores faint
            // smoothed edges.
            if (GetRValue(image.GetPixel(x, y)) < 128) {
                if (firstInk < 0) {
                    firstInk = y;
                }
                lastInk = y;
            }
        }
    }
    ASSERT_GE(firstInk, 0);
    EXPECT_GT(firstInk, 20);
    // Compares the blank rows above and below the text. In a 150 row image with lastInk at 110, 39
    // rows are left below. The tolerance allows for uneven space around the glyphs.
    EXPECT_NEAR(firstInk, image.GetHeight() - 1 - lastInk, 8);
}

} // namespace
