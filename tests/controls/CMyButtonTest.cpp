/*
 * Drives a push button that sits on a recording page: mouse messages are sent to the page, and the
 * tests then read the button's state, the clicks the page noted and single rendered pixels. The
 * fixture creates the button before each test with id 21, the number a recorded click must carry.
 * The mouse tests walk through the states, while the drawing tests write the button's fields
 * directly and call Invalidate before sampling. Where a change depends on time, the test clock is
 * advanced by hand. The glyph test also changes the global scale factors and puts them back at its
 * end.
 */
#include "controls/CMyButton.h"

#include "KitTestSupport.h"
#include "controls/ScreenScale.h"
#include "platform/CDialog.h"
#include "tests/support/PixelBox.h"

namespace {

class CMyButtonTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The button is 100 x 40, so (50, 20) in its own coordinates is the centre that later
        // tests sample. A failed creation ends the test here, before its body runs.
        ASSERT_TRUE(button.Create(u"Run", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 50), &page, 21));
    }
    CMyButton button;
};

TEST_F(CMyButtonTest, HoverPressAndReleaseWalkTheStatesAndClickOnce)
{
    Hover(button, CPoint(5, 5));
    EXPECT_EQ(button.state, BUTTON_HOVERED);
    UiTestKit::LButtonDown(&page, InPage(button, CPoint(5, 5)));
    EXPECT_EQ(button.state, BUTTON_PRESSED);
    UiTestKit::LButtonUp(&page, InPage(button, CPoint(5, 5)));
    EXPECT_EQ(button.state, BUTTON_HOVERED);
    EXPECT_EQ(page.clicks, std::vector<UINT>{21});
    // The page point (300, 200) lies well outside the button, which ends at (110, 50). The state
    // is read only after the clock has moved on.
    UiTestKit::MouseMove(&page, CPoint(300, 200));
    UiTestKit::AdvanceClock(clock, 5);
    EXPECT_EQ(button.state, BUTTON_NORMAL);
}

TEST_F(CMyButtonTest, APressBeforeTheHoverNoticeStaysNormalButStillClicks)
{
    // No hover comes first, so the press finds the button in its normal state. The click must
    // reach the page all the same.
    UiTestKit::Click(&page, InPage(button, CPoint(5, 5)));
    EXPECT_EQ(button.state, BUTTON_NORMAL);
    EXPECT_EQ(page.clicks, std::vector<UINT>{21});
}

TEST_F(CMyButtonTest, DraggingOffAPressedButtonReturnsItToNormalWithoutAClick)
{
    Hover(button, CPoint(5, 5));
    UiTestKit::LButtonDown(&page, InPage(button, CPoint(5, 5)));
    UiTestKit::MouseMove(&page, CPoint(300, 200));
    UiTestKit::AdvanceClock(clock, 5);
    UiTestKit::LButtonUp(&page, CPoint(300, 200));
    EXPECT_EQ(button.state, BUTTON_NORMAL);
    EXPECT_TRUE(page.clicks.empty());
}

TEST_F(CMyButtonTest, ADisabledButtonIgnoresTheMouseUntilEnabledAgain)
{
    button.EnableButton(FALSE);
    Hover(button, CPoint(5, 5));
    UiTestKit::Click(&page, InPage(button, CPoint(5, 5)));
    EXPECT_EQ(button.state, BUTTON_DISABLED);
    EXPECT_TRUE(page.clicks.empty());
    // Enabling gives the normal state, not the hovered one, although the last mouse message was
    // over the button.
    button.EnableButton(TRUE);
    EXPECT_EQ(button.state, BUTTON_NORMAL);
}

// Each frame of the generated strips has its own colour, so the rendered centre tells which
// frame a state chose.
TEST_F(CMyButtonTest, ImageStripsShowTheFrameOfEachState)
{
    struct Case
    {
        int frames;
        int expected[4]; // frame per state 1-4; 0 the whole image (its middle pixel)
    };
    // With two frames, states 1 and 2 share the first and states 3 and 4 the second. With three,
    // state 4 reuses frame 3, and with five only frames 1 and 4 are used.
    const Case cases[] = {{2, {1, 1, 2, 2}}, {3, {1, 2, 3, 3}}, {4, {1, 2, 3, 4}}, {5, {1, 1, 4, 4}}};
    for (const Case& c : cases) {
        button.SetImage(MakeStrip(c.frames, 20, 40), c.frames, 0, 0, 0, TRUE);
        button.SetWindowText(u"");
        for (int state = 1; state <= 4; ++state) {
            button.state = state;
            button.Invalidate();
            // States and frames count from 1, the arrays from 0. For four frames and state 3,
            // expected[2] is 3, so the centre must have the colour kStripColours[2].
            EXPECT_EQ(PixelOf(button, 50, 20), kStripColours[c.expected[state - 1] - 1])
                << c.frames << " frames, state " << state;
        }
    }
}

TEST_F(CMyButtonTest, ALampWithoutAFrameForThePhaseIsSolidOrange)
{
    button.SetImage(MakeStrip(5, 20, 40), 5, 0, 0, 0, FALSE);
    button.lampMode = 1;
    // -1 names no frame, so this phase has to be drawn as a plain fill instead of a part of the
    // strip.
    button.lampFrameOn = -1;
    button.lampFrameOff = 2;
    button.Invalidate();
    EXPECT_EQ(PixelOf(button, 50, 20), COLORREF(0xC75B03));
    // Sending the timer message directly changes the phase without waiting. In phase 0 the lamp
    // shows lampFrameOff, here frame 2, whose colour is kStripColours[1].
    button.SendMessage(WM_TIMER, 6);
    EXPECT_EQ(button.blinkPhase, 0);
    EXPECT_EQ(PixelOf(button, 10, 20), kStripColours[1]);
}

TEST_F(CMyButtonTest, TheSharedPopUpLookFillsTheFirstButtonTeal)
{
    CMyButton second;
    ASSERT_TRUE(second.Create(u"No", WS_CHILD | WS_VISIBLE, CRect(120, 10, 220, 50), &page, 22));
    StyleOkCancelButtons(button, second, 18);
    button.state = BUTTON_PRESSED; // pressed: a flat 0xFF06919D -> 0xFF028D99 gradient
    button.SetWindowText(u"");
    button.Invalidate();
    const COLORREF pressed = PixelOf(button, 50, 3);
    // The tolerance spans the whole gradient: green runs from 0x91 to 0x8D and blue from 0x9D to
    // 0x99, a difference of 4 each.
    EXPECT_NEAR(GetGValue(pressed), 0x91, 4);
    EXPECT_NEAR(GetBValue(pressed), 0x9D, 4);
    const COLORREF grey = PixelOf(second, 5, 20); // the second keeps the grey default gradient
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_GT(GetRValue(grey), 0xC0);
}

// The window's minimise, maximise and close glyphs on the screens labs use: the design's and two
// scaled unevenly (x 0.667, y 0.944 at 1280 x 1024; the reverse for a tall screen). The square
// stays square and the cross as wide as it is tall.
TEST_F(CMyButtonTest, CaptionGlyphsKeepTheirShapeOnUnevenlyScaledScreens)
{
    const double scales[][2] = {{1.0, 1.0}, {1280.0 / 1920.0, 974.0 / 1030.0}, {1.0, 0.6}};
    for (const auto& scale : scales) {
        g_dScaleX = scale[0];
        g_dScaleY = scale[1];
        for (int glyph = 1; glyph <= 3; ++glyph) {
            SCOPED_TRACE("glyph " + std::to_string(glyph) + " at " + std::to_string(scale[0]) + " x " +
                         std::to_string(scale[1]));
            button.captionMode = 1;
            button.captionGlyph = glyph;
            // The fill colours are written as alpha, red, green, blue, so 0xFF06919D is the opaque
            // form of the RGB(0x06, 0x91, 0x9D) expected below.
            std::fill(std::begin(button.fillColours), std::end(button.fillColours), 0xFF06919D);
            button.SetWindowText(u"");
            // At 0.667 x 0.946 the 24 x 24 design becomes about 16 x 23 pixels, so a glyph
            // stretched with the button would lose its shape.
            button.MoveWindow(10, 10, ScaleX(24), ScaleY(24));
            UiTestKit::Pump();
            button.state = BUTTON_HOVERED; // filled, so the white glyph stands out
            button.Invalidate();
            const CImage image = UiTestKit::Render(&button);
            ASSERT_EQ(image.GetPixel(image.GetWidth() / 2, 1), RGB(0x06, 0x91, 0x9D));
            // Inside the rounded fill (its corners show the page) white shows as red above teal's.
            const CRect inside(3, 3, image.GetWidth() - 3, image.GetHeight() - 3);
            // The fill's red is 0x06 and white's is 0xFF. A limit of 0x60 therefore also counts
            // the blended pixels at the glyph's edges.
            const CRect ink =
                PixelBox(inside, [&](int x, int y) { return GetRValue(image.GetPixel(x, y)) > 0x60; });
            ASSERT_FALSE(ink.IsRectEmpty());
            // The smaller scale decides the size: at 0.667 x 0.946 the sides are about 8 and 11,
            // so the glyph is about 8 wide.
            const int side = std::min(ScaleX(12), ScaleY(12));
            EXPECT_NEAR(ink.Width(), side, 2);
            if (glyph != 1) {
                EXPECT_NEAR(ink.Height(), ink.Width(), 1);
            }
        }
    }
    g_dScaleX = g_dScaleY = 1.0;
}

TEST_F(CMyButtonTest, EscOnAFocusedButtonDoesNotCloseItsDialog)
{
    // The answer is set up first because DoModal does not return until the dialog ends.
    UiTestKit::AnswerDialog([](CDialog& dialog) {
        CMyButton inside;
        inside.Create(u"OK", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 30), &dialog, 5);
        inside.SetFocus();
        UiTestKit::PressKey(VK_ESCAPE);
        // Read before EndDialog, which would itself mark the dialog as ended. The verdict leaves
        // through the result: 77 if Esc left the dialog open, otherwise -1.
        const bool stillOpen = !dialog.HasEnded();
        inside.DestroyWindow();
        dialog.EndDialog(stillOpen ? 77 : -1);
    });
    CDialogEx dialog(130);
    EXPECT_EQ(dialog.DoModal(), 77);
}

} // namespace
