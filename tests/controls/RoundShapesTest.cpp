/*
 * Draws rounded rectangles, ellipses and legends on small white canvases and judges them by
 * reading pixels back. The legend text is red and the circles are blue, green or purple, so a
 * colour test alone tells a name from its circle. A typical test fills the fixture's legend
 * through AddItem, calls DrawLegend, then compares the box returned by TextInk with positions
 * worked out from the strip. The remaining tests cover refusals, the font left in the context, the
 * translated names and the evenness of outlines.
 */
#include "controls/RoundShapes.h"
#include "controls/tagLegend.h"
#include "external/language/CLanguageInfo.h"
#include "platform/UiTestKit.h"
#include "tests/platform/Canvas.h"
#include "tests/support/PixelBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Compares channel by channel, leaving room for the rounding of blended and smoothed pixels.
bool Near(COLORREF actual, COLORREF expected, int tolerance = 3)
{
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

// Text ink in the legend's red text colour; nothing else drawn here is reddish.
bool IsTextInk(COLORREF colour)
{
    // Both comparisons are needed. The purple 9B51E0 has red 155 against green 81 and would pass
    // the first, but its blue of 224 fails the second. Half-covered text over the F7 frame is
    // about 233, 123, 123 and still counts; fainter edge pixels do not.
    return GetRValue(colour) > GetGValue(colour) + 60 && GetRValue(colour) > GetBValue(colour) + 60;
}

// The box around the text ink between columns from and to.
CRect TextInk(const Canvas& canvas, int from, int to)
{
    // Clipped to the canvas, so callers may pass columns beyond it. The end column is not
    // included.
    const CRect columns(std::max(from, 0), 0, std::min(to, canvas.width), canvas.height);
    return PixelBox(columns, [&](int x, int y) { return IsTextInk(canvas.dc.GetPixel(x, y)); });
}

// The outline defaults to opaque white. Passing 0 as the fill makes the circle take the outline
// colour instead.
void AddItem(tagLegend& legend, ARGB fill, const char16_t* text, ARGB outline = 0xFFFFFFFF)
{
    tagLegendItem item;
    item.outlineColour = outline;
    item.fillColour = fill;
    item.text = text;
    legend.items.AddTail(item);
}

// Opaque ARGB values. COLORREF stores its channels in the opposite order, so pixel comparisons go
// through ArgbToColorRef.
constexpr ARGB kBlue = 0xFF2F80ED;
constexpr ARGB kGreen = 0xFF219653;
constexpr ARGB kPurple = 0xFF9B51E0;

class RoundShapesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        // IsTextInk depends on this red; with a neutral text colour TextInk would find nothing.
        legend.textColour = RGB(220, 0, 0);
    }
    tagLegend legend;
};

// Strip (10, 4)-(490, 32): circles are 12 across at y 12, the first at x 51; a text starts 20
// pixels after its circle and takes its length times 14, then 20 more to the next circle.
const CRect kStrip(10, 4, 490, 32);
// The 12-pixel circle is centred in the 28-pixel strip: 4 + (28 - 12) / 2 = 12.
constexpr int kCircleTop = 12;
constexpr int kFirstCircle = 51;

} // namespace

TEST_F(RoundShapesTest, FillColourWithoutAlphaTakesTheOutlineColour)
{
    struct Case
    {
        // Alpha decides whether there is a fill at all. For 0x80FF0000 the alpha is 128, so white
        // keeps 127 of 255 in green and blue, which gives 255, 127, 127.
        ARGB fill;
        COLORREF centre;
    } cases[] = {
        {0, RGB(0, 0, 255)},              // outline colour
        {0x00FF0000, RGB(0, 0, 255)},     // alpha 0 counts as no fill colour
        {0xFF00FF00, RGB(0, 255, 0)},     // opaque fill
        {0x80FF0000, RGB(255, 127, 127)}, // half-transparent red over white
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        DrawRoundRect(&canvas.dc, 5, 5, 30, 30, 4, 4, 4, 4, TRUE, 0xFF0000FF, 1, TRUE, c.fill);
        EXPECT_TRUE(Near(canvas.dc.GetPixel(20, 20), c.centre, 2)) << std::hex << c.fill;
        Canvas ellipse(40, 40);
        // The two functions take their boxes differently: the rectangle above gets a width and
        // height of 30, the ellipse its right and bottom edges at 35. Both cover 5 to 35, so 20,
        // 20 is well inside the outline.
        DrawEllipseFilled(&ellipse.dc, 0xFF0000FF, 1, c.fill, 5, 5, 35, 35);
        EXPECT_TRUE(Near(ellipse.dc.GetPixel(20, 20), c.centre, 2)) << std::hex << c.fill;
    }
}

// The code tells which argument was refused: -1 for a context that is null or has no handle, -2
// for a rectangle with no area, -3 for a legend that is null or has no items. Each call spoils a
// single argument, so the test does not fix which check comes first.
TEST_F(RoundShapesTest, LegendResultCodes)
{
    AddItem(legend, kBlue, u"Unknown");
    tagLegend empty;
    Canvas canvas(100, 40);
    CDC noHandle;

    EXPECT_EQ(DrawLegend(CRect(0, 0, 100, 30), nullptr, &legend), -1);
    EXPECT_EQ(DrawLegend(CRect(0, 0, 100, 30), &noHandle, &legend), -1);
    // Left equals right here; the next call has its top below its bottom.
    EXPECT_EQ(DrawLegend(CRect(10, 10, 10, 30), &canvas.dc, &legend), -2);
    EXPECT_EQ(DrawLegend(CRect(0, 30, 100, 0), &canvas.dc, &legend), -2);
    EXPECT_EQ(DrawLegend(CRect(0, 0, 100, 30), &canvas.dc, nullptr), -3);
    EXPECT_EQ(DrawLegend(CRect(0, 0, 100, 30), &canvas.dc, &empty), -3);
    EXPECT_TRUE(canvas.Ink().IsRectEmpty()) << "nothing is drawn when the legend is refused";
}

TEST_F(RoundShapesTest, LegendFrameHasNoTopBorderAndRoundedBottomCorners)
{
    AddItem(legend, kBlue, u"A");
    Canvas canvas(500, 40);
    ASSERT_EQ(DrawLegend(kStrip, &canvas.dc, &legend), 0);

    // Row 18, clear of the corners, so the side outlines are sampled where they run straight.
    // Column 300 used below is far right of the single short entry and free of ink.
    const int middleRow = (kStrip.top + kStrip.bottom) / 2;
    EXPECT_EQ(canvas.dc.GetPixel(kStrip.left, kStrip.top), RGB(0xF7, 0xF7, 0xF7));
    EXPECT_EQ(canvas.dc.GetPixel(300, kStrip.top), RGB(0xF7, 0xF7, 0xF7)) << "the top edge is covered";
    EXPECT_EQ(canvas.dc.GetPixel(kStrip.right - 1, kStrip.top), RGB(0xF7, 0xF7, 0xF7));
    // The right side is exclusive: column 489 belongs to the frame and column 490 is untouched.
    EXPECT_EQ(canvas.dc.GetPixel(kStrip.right, kStrip.top), white);
    // The fill darkens slightly on its way down, from F7 near the top to F5 near the bottom, so
    // the two rows expect different greys.
    EXPECT_TRUE(Near(canvas.dc.GetPixel(300, kStrip.top + 2), RGB(0xF7, 0xF7, 0xF7), 2));
    EXPECT_TRUE(Near(canvas.dc.GetPixel(300, kStrip.bottom - 4), RGB(0xF5, 0xF5, 0xF5), 2));
    // The outline runs along the sides and the bottom, darker than the fill.
    EXPECT_LT(GetRValue(canvas.dc.GetPixel(kStrip.left, middleRow)), 0xF0);
    EXPECT_LT(GetRValue(canvas.dc.GetPixel(kStrip.right - 1, middleRow)), 0xF0);
    EXPECT_LT(GetRValue(canvas.dc.GetPixel(300, kStrip.bottom - 1)), 0xF0);
    EXPECT_EQ(canvas.dc.GetPixel(300, kStrip.bottom), white) << "the frame is one pixel short of bottom";
    // Square top corners, rounded bottom ones.
    EXPECT_NE(canvas.dc.GetPixel(kStrip.left + 1, kStrip.top + 1), white);
    EXPECT_NE(canvas.dc.GetPixel(kStrip.right - 2, kStrip.top + 1), white);
    // One pixel in from both outlines is still outside the curve at the bottom, while the same
    // offset at the top is already filled.
    EXPECT_EQ(canvas.dc.GetPixel(kStrip.left + 1, kStrip.bottom - 2), white);
    EXPECT_EQ(canvas.dc.GetPixel(kStrip.right - 2, kStrip.bottom - 2), white);
}

TEST_F(RoundShapesTest, LegendEntriesRunLeftToRightOnOneRow)
{
    AddItem(legend, kPurple, u"AB");
    AddItem(legend, 0, u"CDE", kGreen); // no fill colour: filled with its outline colour
    AddItem(legend, kBlue, u"F");
    Canvas canvas(500, 40);
    ASSERT_EQ(DrawLegend(kStrip, &canvas.dc, &legend), 0);

    // Circle left edges and text boxes: 51 [71, 99) 119 [139, 181) 201 [221, 235).
    const struct
    {
        // Worked from the rule above kStrip: the text starts at 51 + 20 = 71 and ends at 71 + 2 *
        // 14 = 99, and the next circle is at 119. "CDE" then runs from 139 to 139 + 3 * 14 = 181,
        // which puts the last circle at 201.
        int circle;
        int textLeft;
        int textRight;
        ARGB colour;
    } entries[] = {{kFirstCircle, 71, 99, kPurple}, {119, 139, 181, kGreen}, {201, 221, 235, kBlue}};
    for (const auto& entry : entries) {
        const int centreX = entry.circle + 5;
        const int centreY = kCircleTop + 5;
        EXPECT_EQ(canvas.dc.GetPixel(centreX, centreY), ArgbToColorRef(entry.colour)) << entry.circle;
        EXPECT_TRUE(Near(canvas.dc.GetPixel(entry.circle + 1, kCircleTop + 1), RGB(0xF6, 0xF6, 0xF6), 1))
            << "the corner of the circle's square stays frame";
        EXPECT_NE(canvas.dc.GetPixel(entry.circle, centreY), RGB(0xF7, 0xF7, 0xF7))
            << "circle reaches its left";
        EXPECT_NE(canvas.dc.GetPixel(entry.circle + 10, centreY), RGB(0xF7, 0xF7, 0xF7));
        EXPECT_TRUE(Near(canvas.dc.GetPixel(entry.circle + 12, centreY), RGB(0xF7, 0xF7, 0xF7), 2));

        // The search runs on to where the next circle would begin, past the end of the text box.
        // Text that overran its box is therefore measured and fails the right-hand check instead
        // of being cropped away.
        const CRect ink = TextInk(canvas, entry.circle + 12, entry.textRight + 20);
        ASSERT_FALSE(ink.IsRectEmpty()) << entry.circle;
        EXPECT_GE(ink.left, entry.textLeft);
        // Glyphs may start a little inside their box, hence the 3 pixels.
        EXPECT_LE(ink.left, entry.textLeft + 3) << "left-aligned in its box";
        EXPECT_LE(ink.right, entry.textRight);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (kStrip.top + kStrip.bottom) / 2.0, 3.0)
            << "vertically centred";
    }
}

TEST_F(RoundShapesTest, LegendDoesNotWrapPastItsRectangle)
{
    for (int i = 0; i < 6; ++i) {
        AddItem(legend, kBlue, u"AB");
    }
    legend.leftMargin = 4;
    legend.textGap = 6;
    Canvas canvas(400, 60);
    ASSERT_EQ(DrawLegend(CRect(0, 0, 100, 30), &canvas.dc, &legend), 0);

    // Too many for the strip: the ones past x 100 keep the same row, each circle after the last.
    int circles = 0;
    // Counts the changes from not blue to blue, so a circle adds one however many pixels wide it
    // is. The row is 14: a circle centred in the 30-pixel strip starts at (30 - 12) / 2 = 9, and 5
    // more is near its middle.
    bool inCircle = false;
    for (int x = 0; x < 400; ++x) {
        const bool blue = canvas.dc.GetPixel(x, 9 + 5) == ArgbToColorRef(kBlue);
        circles += blue && !inCircle ? 1 : 0;
        inCircle = blue;
    }
    EXPECT_EQ(circles, 6);
    // Row 40 is below the strip's bottom at 30. The canvas is 60 high so that a wrapped row would
    // have room to show.
    for (int x = 0; x < 400; ++x) {
        EXPECT_FALSE(IsTextInk(canvas.dc.GetPixel(x, 40))) << "no second row";
    }
}

// The plate's sample-type legend on a 1280-pixel screen: the designed boxes (each text its length
// times 6) are narrower than the texts and cut "NTC" off; every entry shows whole, in order.
TEST_F(RoundShapesTest, ALegendTooLongForItsStripShowsEveryEntryWhole)
{
    const char16_t* names[] = {u"Unknown", u"Standard", u"Positive control", u"Negative control", u"NTC"};
    for (const char16_t* name : names) {
        AddItem(legend, kBlue, name);
    }
    legend.leftMargin = 27;
    legend.textGap = 13;
    // Gives "Positive control" a designed box of 16 * 6 = 96 pixels and "NTC" one of 18.
    legend.charWidth = 6;
    legend.SetFont(u"Arial", 12, 400, 1);
    const CRect strip(0, 0, 540, 28);
    // Wider than the 540-pixel strip, so text running past its end would land on the canvas and be
    // seen.
    Canvas canvas(900, 40);
    ASSERT_EQ(DrawLegend(strip, &canvas.dc, &legend), 0);

    EXPECT_TRUE(TextInk(canvas, strip.right, 900).IsRectEmpty()) << "nothing drawn past the strip";
    // Five separate words of ink, the last one (NTC) ending inside the strip.
    std::vector<CRect> words;
    // Blank columns since the last ink. Starting above 6 makes the first inked column open a word,
    // so words.back() is never called on an empty vector. Gaps of up to 6 columns, such as those
    // between letters, stay inside a word; a circle is not red, so its 12 columns count as blank
    // and separate two names.
    int gapRun = 99;
    for (int x = 0; x < strip.right; ++x) {
        const bool ink = !TextInk(canvas, x, x + 1).IsRectEmpty();
        if (ink && gapRun > 6) {
            words.emplace_back(x, 0, x + 1, 1);
        } else if (ink) {
            words.back().right = x + 1;
        }
        gapRun = ink ? 0 : gapRun + 1;
    }
    ASSERT_EQ(words.size(), 5u);
    EXPECT_LE(words.back().right, strip.right - 4);
    // Measured with the legend's own font, since DrawLegend puts the previous one back.
    canvas.dc.SelectObject(&legend.font);
    for (size_t i = 0; i < words.size(); ++i) {
        // The measured extent includes the space at the sides of the glyphs and the ink does not,
        // hence the 3 pixels. A name cut short would miss by more.
        EXPECT_GE(words[i].Width(), canvas.dc.GetTextExtent(CString(names[i])).cx - 3) << "whole: " << i;
    }
}

TEST_F(RoundShapesTest, ANameWiderThanItsShareTakesTheRoomItNeeds)
{
    legend.charWidth = 2; // far less than a glyph: the designed boxes are narrower than the texts
    AddItem(legend, kBlue, u"WWWWWWWWWW");
    AddItem(legend, kGreen, u"WWWWWWWWWW");
    Canvas canvas(500, 40);
    ASSERT_EQ(DrawLegend(kStrip, &canvas.dc, &legend), 0);

    // Both names whole and alike, one each side of the second circle, inside the strip.
    int greenAt = -1;
    // Finds the second circle by colour, because its place now depends on the measured width of
    // the first name. The scan starts at 71, where the first text begins, and stops at the first
    // solid green pixel.
    for (int x = 71; x < 500 && greenAt < 0; ++x) {
        greenAt = canvas.dc.GetPixel(x, kCircleTop + 5) == ArgbToColorRef(kGreen) ? x : -1;
    }
    ASSERT_GT(greenAt, 0);
    // The second circle divides the two names: ink to its left belongs to the first, ink past its
    // 12 pixels to the second.
    const CRect first = TextInk(canvas, 0, greenAt);
    const CRect second = TextInk(canvas, greenAt + 12, 500);
    EXPECT_GE(first.left, 71);
    EXPECT_GT(first.Width(), 60) << "far wider than its 20-pixel share";
    EXPECT_LT(first.right, greenAt);
    // Both names are the same text, so unequal widths would mean one of them was cut.
    EXPECT_NEAR(second.Width(), first.Width(), 2);
    EXPECT_LE(second.right, kStrip.right);

    // A name far wider than the canvas is drawn without trouble.
    tagLegend wide;
    // 4000 wide letters on a 200-pixel canvas; the result code is the only thing checked.
    AddItem(wide, kBlue, CString(std::u16string(4000, u'W')).GetString());
    Canvas other(200, 40);
    EXPECT_EQ(DrawLegend(CRect(0, 0, 200, 30), &other.dc, &wide), 0);
}

TEST_F(RoundShapesTest, LegendUsesItsFontAndPutsTheContextsFontBack)
{
    AddItem(legend, kBlue, u"A");
    Canvas canvas(500, 40);
    CFont* before = canvas.dc.GetCurrentFont();
    ASSERT_EQ(DrawLegend(kStrip, &canvas.dc, &legend), 0);
    EXPECT_EQ(canvas.dc.GetCurrentFont(), before);
    // Unlike the font, the text colour is left as the legend set it.
    EXPECT_EQ(canvas.dc.GetTextColor(), legend.textColour);

    CFont mine;
    LOGFONTW logFont = CFontSet::DefaultLogFont();
    mine.CreateFontIndirect(&logFont);
    // Repeated with a font chosen by the caller, so putting back a default font would not be
    // enough to pass.
    canvas.dc.SelectObject(&mine);
    ASSERT_EQ(DrawLegend(kStrip, &canvas.dc, &legend), 0);
    EXPECT_EQ(canvas.dc.GetCurrentFont(), &mine);

    // A larger font gives taller text in the same box.
    Canvas small(500, 40);
    Canvas large(500, 40);
    ASSERT_EQ(DrawLegend(kStrip, &small.dc, &legend), 0);
    legend.SetFont(u"Arial", 24, 400, 0);
    ASSERT_EQ(DrawLegend(kStrip, &large.dc, &legend), 0);
    // Both legends use the same strip and text, so the font height is the only difference between
    // the two ink boxes.
    EXPECT_GT(TextInk(large, 0, 500).Height(), TextInk(small, 0, 500).Height());
}

TEST_F(RoundShapesTest, SampleTypeTextsNeedFiveEntries)
{
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    // The expected names come from this workbook, so the test stops here if it does not load.
    ASSERT_EQ(language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
              CLanguageInfo::kLoaded);
    language->SetLanguage(CLanguageInfo::kEnglish);

    for (int i = 0; i < 4; ++i) {
        AddItem(legend, kBlue, u"x");
    }
    legend.SetSampleTypeTexts();
    // Four is one short of the five sample types, and the call must then change nothing; the head
    // item stands for the rest.
    EXPECT_EQ(legend.items.head->value.text, CString(u"x")) << "four entries are left alone";

    // With six entries the first five are renamed in order and the sixth keeps its own text.
    AddItem(legend, kBlue, u"x");
    AddItem(legend, kBlue, u"sixth");
    legend.SetSampleTypeTexts();
    const char16_t* expected[] = {u"Unknown",          u"Standard", u"Positive control",
                                  u"Negative control", u"NTC",      u"sixth"};
    int i = 0;
    // The index moves in step with the list. Four items plus two make six, matching the length of
    // expected.
    for (const CLinkNode<tagLegendItem>* node = legend.items.head; node != nullptr; node = node->next, ++i) {
        EXPECT_EQ(node->value.text, CString(expected[i])) << i;
    }
}

TEST_F(RoundShapesTest, OutlinesAreEvenlyThickRoundEveryCorner)
{
    // A well's outline at the sizes a 1280-pixel screen gives: radius 8 x 0.811, pen 2.
    for (float radius : {6.488f, 8.0f, 4.0f}) {
        Canvas canvas(80, 80);
        DrawRoundRect(&canvas.dc, 10, 10, 57, 59, radius, radius, radius, radius, TRUE, 0xFF808080, 2, FALSE,
                      0);
        // Ink across each straight edge, from its middle out to where the corners start.
        auto inkAcross = [&](int along, bool horizontalEdge, int edge) {
            // Adds up darkness over nine pixels across the edge, so the result does not depend on
            // how smoothing spreads the line. White adds 0 and the grey 0x80 adds 127, so a
            // 2-pixel pen gives about 254 whether it covers two pixels fully or three in part.
            int ink = 0;
            for (int d = -4; d <= 4; ++d) {
                const COLORREF c = horizontalEdge ? canvas.dc.GetPixel(along, edge + d)
                                                  : canvas.dc.GetPixel(edge + d, along);
                ink += 255 - GetRValue(c);
            }
            return ink;
        };
        // Where the straight part begins: radius 6.488 gives 6 + 1 = 7, so the top edge is checked
        // from 17 to 60.
        const int corner = static_cast<int>(radius) + 1;
        struct Edge
        {
            const char* name;
            bool horizontal;
            int edge;
            int from;
            int to;
        } edges[] = {{"top", true, 10, 10 + corner, 67 - corner},
                     {"bottom", true, 69, 10 + corner, 67 - corner},
                     {"left", false, 10, 10 + corner, 69 - corner},
                     {"right", false, 67, 10 + corner, 69 - corner}};
        for (const Edge& e : edges) {
            const int middle = inkAcross((e.from + e.to) / 2, e.horizontal, e.edge);
            for (int along = e.from; along <= e.to; ++along) {
                // The middle of the edge is the yardstick. About 254 there allows up to 317
                // elsewhere, so a bulge half a pen thicker where a corner joins would fail.
                EXPECT_LE(inkAcross(along, e.horizontal, e.edge), middle * 5 / 4)
                    << e.name << " edge at " << along << ", radius " << radius;
            }
        }
    }
}
