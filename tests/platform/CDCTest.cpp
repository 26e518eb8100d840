/*
 * Checks what a device context leaves in the pixels for fills, lines, text and copies, and what a
 * window's context holds when painting begins. The drawing tests work on a Canvas, whose Ink gives
 * the rectangle of drawn pixels and whose untouched pixels are white. Where a drawing has two
 * routes, the same picture is made both ways and compared pixel by pixel. The window tests create
 * real windows, let UiTestKit::Pump run the waiting paints and then look at the colour a window
 * recorded while painting. The fixture starts the toolkit before each test.
 */
#include "platform/CDC.h"
#include "Canvas.h"
#include "SolidWnd.h"
#include "platform/CClientDC.h"
#include "platform/CPaintDC.h"
#include "platform/CWnd.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay outside the unnamed namespace.
void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
}

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

CFont& TestFont(LPCTSTR face = u"Arial", int height = 16)
{
    // One font object serves all calls. A later call remakes the object that an earlier caller
    // still refers to, so two different faces or heights cannot be held at once.
    static CFont font;
    LOGFONTW logFont;
    logFont.lfHeight = height;
    logFont.lfWeight = FW_NORMAL;
    // The extra character is the terminating null; the face name including it has to fit into
    // lfFaceName.
    std::char_traits<char16_t>::copy(logFont.lfFaceName, face, std::char_traits<char16_t>::length(face) + 1);
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
    return font;
}

// Paints nothing; keeps what its context holds at (2, 2) when it paints: what lies beneath.
class PixelReaderWnd : public CWnd
{
public:
    // In the window's own client coordinates; a test moves it before the window paints to look
    // elsewhere.
    CPoint at{2, 2};
    // Starts as black, so a window that never painted fails a test that expects another colour.
    COLORREF seen = 0;

protected:
    // Claims the background as done without drawing, so nothing covers the pixels before OnPaint
    // reads them.
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnPaint() override
    {
        CPaintDC dc(this);
        seen = dc.GetPixel(at.x, at.y);
    }
};

class CDCTest : public ::testing::Test
{
protected:
    void SetUp() override { UiTestKit::Start(); }
};

} // namespace

TEST_F(CDCTest, FillsAndFramesLeaveOutTheRightAndBottomEdges)
{
    Canvas canvas(20, 20);
    // Right and bottom are one past the last pixel: columns 2 to 5 and rows 3 to 7 are filled. Ink
    // reports its rectangle in the same way.
    canvas.dc.FillSolidRect(CRect(2, 3, 6, 8), red);
    EXPECT_EQ(canvas.Ink(), CRect(2, 3, 6, 8));
    EXPECT_EQ(canvas.dc.GetBkColor(), red) << "filling sets the background colour, as the desktop does";

    Canvas frame(20, 20);
    CBrush brush(blue);
    frame.dc.FrameRect(CRect(1, 1, 11, 6), &brush);
    EXPECT_EQ(frame.Ink(), CRect(1, 1, 11, 6));
    EXPECT_EQ(frame.dc.GetPixel(5, 3), white) << "only the border is drawn";
    // The last pixel inside (1, 1, 11, 6), which is the frame's bottom right corner.
    EXPECT_EQ(frame.dc.GetPixel(10, 5), blue);

    Canvas line(20, 20);
    CPen pen(PS_SOLID, 1, black);
    line.dc.SelectObject(&pen);
    line.dc.MoveTo(2, 4);
    line.dc.LineTo(12, 4);
    // Columns 2 to 11 are inked, so the exclusive right edge is 12; a drawn end point would make
    // it 13.
    EXPECT_EQ(line.Ink(), CRect(2, 4, 12, 5)) << "the end point is not drawn";
}

TEST_F(CDCTest, DrawTextPlacesAndMeasuresTextByItsFlags)
{
    const CString text(u"Well A1");
    Canvas probe(10, 10);
    probe.dc.SelectObject(&TestFont());
    const CSize extent = probe.dc.GetTextExtent(text);
    // A text measured as nearly nothing would make the comparisons with extent below meaningless.
    ASSERT_GT(extent.cx, 20);

    struct Case
    {
        const char* name;
        UINT flags;
        bool inkRight;   // ink ends near the right edge
        bool inkCentred; // ink centred horizontally
        bool inkMiddle;  // ink centred vertically
    };
    const Case cases[] = {
        {"left top", DT_SINGLELINE, false, false, false},
        {"right", DT_SINGLELINE | DT_RIGHT, true, false, false},
        {"centre", DT_SINGLELINE | DT_CENTER | DT_VCENTER, false, true, true},
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 60);
        canvas.dc.SelectObject(&TestFont());
        canvas.dc.SetBkMode(TRANSPARENT);
        CRect rect(0, 0, 200, 60);
        canvas.dc.DrawText(text, &rect, c.flags);
        const CRect ink = canvas.Ink();
        ASSERT_FALSE(ink.IsRectEmpty()) << c.name;
        // Each check compares a position with a flag, so it also fails when an alignment appears
        // that was not asked for. For "right", ink starting left of 5 is an error just as ink
        // ending short of 194 is.
        EXPECT_EQ(ink.left < 5, !c.inkRight && !c.inkCentred) << c.name;
        EXPECT_EQ(ink.right > 194, c.inkRight) << c.name;
        // 100 is the middle of the 200 pixel width and 30 below that of the 60 pixel height. The
        // tolerances allow for the ink not filling the measured box evenly.
        EXPECT_EQ(std::abs((ink.left + ink.right) / 2 - 100) <= 3, c.inkCentred) << c.name;
        EXPECT_EQ(std::abs((ink.top + ink.bottom) / 2 - 30) <= 4, c.inkMiddle) << c.name;
    }

    Canvas canvas(200, 60);
    canvas.dc.SelectObject(&TestFont());
    // An empty rectangle away from the origin: measuring must keep its left and top, and move only
    // right and bottom.
    CRect calc(10, 10, 10, 10);
    EXPECT_EQ(canvas.dc.DrawText(text, &calc, DT_SINGLELINE | DT_CALCRECT), extent.cy);
    EXPECT_EQ(calc, CRect(10, 10, 10 + extent.cx, 10 + extent.cy));
    // An untouched canvas reports an inverted rectangle, with left and top at the canvas size and
    // right and bottom at 0.
    EXPECT_EQ(canvas.Ink(), CRect(200, 60, 0, 0)) << "DT_CALCRECT draws nothing";

    // Wide enough for one "Well A1" and 5 pixels more, so a third word does not fit and the six
    // words take three lines. The height starts at 0 and is worked out by the call.
    CRect wrapped(0, 0, extent.cx + 5, 0);
    canvas.dc.DrawText(CString(u"Well A1 Well A2 Well A3"), &wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(wrapped.Height(), 3 * extent.cy) << "one line per word pair";

    // A long single line is cut to fit and ends in dots.
    Canvas cut(60, 30);
    cut.dc.SelectObject(&TestFont());
    cut.dc.SetBkMode(TRANSPARENT);
    CRect box(0, 0, 60, 30);
    cut.dc.DrawText(CString(u"Amplification plot"), &box, DT_SINGLELINE | DT_END_ELLIPSIS);
    const CRect ink = cut.Ink();
    EXPECT_LE(ink.right, 60);
    EXPECT_GT(ink.right, 40);
    // Looks at the last 8 ink columns, upper half only. The tall letters at the start set the top
    // of the ink, while dots sit low on the baseline, so a letter reaching the end would leave ink
    // here.
    for (int x = ink.right - 8; x < ink.right; ++x) {
        for (int y = ink.top; y < ink.top + ink.Height() / 2; ++y) {
            ASSERT_EQ(cut.dc.GetPixel(x, y), white) << "only dots at the end, nothing tall";
        }
    }

    // Shortened in the middle, names that differ only at the end still look different; at the end
    // they look alike.
    auto drawn = [&](const char16_t* name, UINT ellipsis) {
        Canvas canvas(90, 30);
        canvas.dc.SelectObject(&TestFont());
        canvas.dc.SetBkMode(TRANSPARENT);
        CRect tab(0, 0, 90, 30);
        canvas.dc.DrawText(CString(name), &tab, DT_SINGLELINE | ellipsis);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 90; ++x) {
                pixels.push_back(canvas.dc.GetPixel(x, y));
            }
        }
        return pixels;
    };
    // The names differ only in the last digit, which the dots replace at this width.
    EXPECT_EQ(drawn(u"2026-12-18 10:32 run 11", DT_END_ELLIPSIS),
              drawn(u"2026-12-18 10:32 run 12", DT_END_ELLIPSIS));
    EXPECT_NE(drawn(u"2026-12-18 10:32 run 11", DT_PATH_ELLIPSIS),
              drawn(u"2026-12-18 10:32 run 12", DT_PATH_ELLIPSIS));
    EXPECT_NE(drawn(u"2026-12-18 10:32 run 11", DT_PATH_ELLIPSIS),
              drawn(u"2027-12-18 10:32 run 11", DT_PATH_ELLIPSIS))
        << "the start stays too";
    // Flags 0 draws without shortening, which shows that the ellipsis flag leaves a fitting text
    // untouched.
    EXPECT_EQ(drawn(u"run 11", DT_PATH_ELLIPSIS), drawn(u"run 11", 0)) << "a name that fits is whole";
}

TEST_F(CDCTest, OpaqueTextFillsItsBackgroundAndTransparentTextDoesNot)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(100, 30);
        canvas.dc.SelectObject(&TestFont());
        canvas.dc.SetBkColor(blue);
        canvas.dc.SetBkMode(mode);
        canvas.dc.TextOut(0, 0, CString(u"i"));
        // The corner of the text's cell, which the thin letter leaves free, so only a filled
        // background can turn it blue.
        EXPECT_EQ(canvas.dc.GetPixel(0, 0) == blue, mode == OPAQUE);
    }
}

TEST_F(CDCTest, CjkTextDrawsGlyphsWithTheMappedFaces)
{
    for (LPCTSTR face : {u"微软雅黑", u"黑体"}) {
        Canvas canvas(120, 40);
        canvas.dc.SelectObject(&TestFont(face, 20));
        canvas.dc.SetBkMode(TRANSPARENT);
        CRect rect(0, 0, 120, 40);
        canvas.dc.DrawText(CString(u"荧光定量"), &rect, DT_SINGLELINE | DT_VCENTER);
        const CRect ink = canvas.Ink();
        // At height 20 four full-width glyphs take about 80 pixels, so 60 leaves room for their
        // side margins.
        EXPECT_GT(ink.Width(), 60) << "four glyphs, not empty boxes or nothing";
        int dark = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 120; ++x) {
                // The comparison adds 1 for each pixel darker than half, so faint edge pixels do
                // not count.
                dark += GetRValue(canvas.dc.GetPixel(x, y)) < 128;
            }
        }
        EXPECT_GT(dark, 80);
        // Each glyph is a full-width character: about the font height wide.
        const CSize one = canvas.dc.GetTextExtent(CString(u"荧"));
        EXPECT_NEAR(one.cx, 20, 4);
    }
}

// Small screens scale every font down; Chinese characters stay large enough to read whatever the
// face, Latin letters keep the size asked for (a dye name in a narrow cell still fits), and a
// line still measures as the sum of its characters and draws where they add up.
TEST_F(CDCTest, ChineseCharactersNeverDrawBelowAReadableSize)
{
    // A positive height is that of the whole line cell and a negative one that of the characters
    // alone, so both kinds are tried. The first four rows ask for Chinese glyphs of about 10
    // pixels or less and must still get 12 to 14. The row with 24 shows that a font already large
    // enough is not widened. Arial stands for a face chosen for Latin text that has to draw
    // Chinese too.
    const struct
    {
        LPCTSTR face;
        int height;
        int smallestWide;
        int largestWide;
        int largestLatin;
    } cases[] = {
        {u"黑体", 10, 12, 14, 7},  {u"微软雅黑", 9, 12, 14, 6}, {u"黑体", -8, 12, 14, 6},
        {u"Arial", 10, 12, 14, 7}, {u"黑体", 24, 17, 22, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.face).ToUtf8() + " " + std::to_string(c.height));
        Canvas canvas(200, 40);
        canvas.dc.SelectObject(&TestFont(c.face, c.height));
        const int wide = canvas.dc.GetTextExtent(CString(u"荧")).cx;
        EXPECT_GE(wide, c.smallestWide);
        EXPECT_LE(wide, c.largestWide);
        EXPECT_LE(canvas.dc.GetTextExtent(CString(u"n")).cx, c.largestLatin);
        const CString line(u"插入阶段 FAM");
        int sum = 0;
        for (int i = 0; i < line.GetLength(); ++i) {
            // Measured one character at a time, so the sum holds no kerning; the whole line has to
            // match it exactly, even though it mixes two scripts.
            sum += canvas.dc.GetTextExtent(line.Mid(i, 1)).cx;
        }
        EXPECT_EQ(canvas.dc.GetTextExtent(line).cx, sum);
        // The enlarged characters have to count in the line's height too, or a caller sizing a row
        // by it would cut them.
        EXPECT_GE(canvas.dc.GetTextExtent(line).cy, canvas.dc.GetTextExtent(CString(u"荧")).cy);
        canvas.dc.SetBkMode(TRANSPARENT);
        CRect rect(0, 0, 200, 40);
        canvas.dc.DrawText(line, &rect, DT_SINGLELINE | DT_VCENTER);
        // Ink may differ a little from the advance widths, because the first and last glyph have
        // margins of their own.
        EXPECT_NEAR(canvas.Ink().Width(), sum, 4);
        EXPECT_GT(canvas.Ink().Height(), 8) << "the characters' full height is drawn, not cut";
    }
}

TEST_F(CDCTest, ATextIsAsWideAsItsCharactersAndDrawnWhereTheyAdd)
{
    // Kerning pairs, narrow letters, digits and full-width characters in one line.
    const CString text(u"AVATar WAY To 17.5 Ct 样本名称 fl");
    for (LPCTSTR face : {u"Arial", u"微软雅黑"}) {
        Canvas whole(400, 40);
        whole.dc.SelectObject(&TestFont(face, -15));
        whole.dc.SetBkMode(TRANSPARENT);
        // Gets the same text one character at a time, while the other canvas gets it in a single
        // call.
        Canvas pieces(400, 40);
        pieces.dc.SelectObject(&TestFont(face, -15));
        pieces.dc.SetBkMode(TRANSPARENT);
        int sum = 0;
        for (int i = 0; i < text.GetLength(); ++i) {
            const CString one = text.Mid(i, 1);
            // Drawn before its own width is added, so each character starts at 2 plus the widths
            // of those before it.
            pieces.dc.TextOut(2 + sum, 5, one);
            sum += pieces.dc.GetTextExtent(one).cx;
        }
        EXPECT_EQ(whole.dc.GetTextExtent(text).cx, sum) << CString(face);
        whole.dc.TextOut(2, 5, text);
        int differing = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 400; ++x) {
                // Even one differing edge pixel counts, so a shift by part of a pixel is noticed
                // too.
                differing += whole.dc.GetPixel(x, y) != pieces.dc.GetPixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "a caret placed by the sums stands between the drawn characters";
    }
}

TEST_F(CDCTest, CopiesBlendAndSkipTheKeyColour)
{
    Canvas source(10, 10);
    // Columns 0 to 4 are red and 5 to 9 blue; the checks below depend on where this border lands.
    source.dc.FillSolidRect(0, 0, 5, 10, red);
    source.dc.FillSolidRect(5, 0, 5, 10, blue);

    Canvas copy(20, 20);
    copy.dc.BitBlt(10, 10, 6, 4, &source.dc, 2, 3, SRCCOPY);
    EXPECT_EQ(copy.Ink(), CRect(10, 10, 16, 14));
    EXPECT_EQ(copy.dc.GetPixel(10, 10), red);
    // The copy starts at source column 2, so target columns 10 to 12 are red and 13, from source
    // column 5, is the first blue one.
    EXPECT_EQ(copy.dc.GetPixel(13, 10), blue);

    // Black at constant alpha 32 over white: 255 * (1 - 32/255) = 223.
    Canvas black10(10, 10);
    black10.dc.FillSolidRect(0, 0, 10, 10, black);
    Canvas dimmed(10, 10);
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = 32;
    dimmed.dc.AlphaBlend(0, 0, 10, 10, &black10.dc, 0, 0, 10, 10, blend);
    EXPECT_NEAR(GetRValue(dimmed.dc.GetPixel(5, 5)), 223, 1);
    // Equal red and blue mean that the blend gave a grey without a tint.
    EXPECT_EQ(GetRValue(dimmed.dc.GetPixel(5, 5)), GetBValue(dimmed.dc.GetPixel(5, 5)));

    Canvas keyed(10, 10);
    keyed.dc.FillSolidRect(0, 0, 10, 10, RGB(0, 255, 0));
    keyed.dc.TransparentBlt(0, 0, 10, 10, &source.dc, 0, 0, 10, 10, red);
    EXPECT_EQ(keyed.dc.GetPixel(1, 1), RGB(0, 255, 0)) << "key-coloured pixels leave the target alone";
    EXPECT_EQ(keyed.dc.GetPixel(8, 1), blue);

    Canvas stretched(20, 10);
    stretched.dc.StretchBlt(0, 0, 20, 10, &source.dc, 0, 0, 10, 10, SRCCOPY);
    // Doubled in width, source column 4 fills target columns 8 and 9 and column 5 fills 10 and 11,
    // so the border stays sharp between 9 and 10.
    EXPECT_EQ(stretched.dc.GetPixel(9, 5), red);
    EXPECT_EQ(stretched.dc.GetPixel(10, 5), blue);
}

// Unscaled copies between two images skip Qt's painter; they must leave the pixels the general
// drawing leaves (a stretch to the same size, a source block running past its image's edge).
TEST_F(CDCTest, UnscaledCopiesLeaveWhatTheGeneralDrawingLeaves)
{
    constexpr int kSize = 12;
    constexpr COLORREF key = RGB(0, 255, 0);
    // Premultiplied pixels: opaque colours, the key, half-transparent ones (one of them the key's
    // colour once unpremultiplied) and fully transparent ones.
    const std::uint32_t palette[] = {0xFFFF0000, 0xFF00FF00, 0xFF102030, 0x80400000,
                                     0x80008000, 0x00000000, 0x40101010, 0xFFFFFFFF};
    std::vector<std::uint32_t> bits(kSize * kSize);
    for (int i = 0; i < kSize * kSize; ++i) {
        // A step of 7 visits all 8 colours before repeating, so each row of 12 holds every kind of
        // pixel. The row number shifts the pattern: pixel 0 takes entry 0, and pixel 12, just
        // beneath it, takes (84 + 1) % 8 = 5. A copy that is off by a row or column therefore
        // shows.
        bits[static_cast<size_t>(i)] = palette[(i * 7 + i / kSize) % 8];
    }
    CDC sourceDc;
    sourceDc.CreateCompatibleDC(nullptr);
    CBitmap sourceBitmap;
    ASSERT_TRUE(sourceBitmap.CreateBitmap(kSize, kSize, 1, 32, bits.data()));
    sourceDc.SelectObject(&sourceBitmap);
    auto backdrop = [](Canvas& canvas) {
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                // Gives each pixel its own colour, so a pixel wrongly written or wrongly left
                // alone can be told. The highest value is 19 * 12 = 228, which fits a colour byte.
                canvas.dc.SetPixel(x, y, RGB(x * 12, y * 12, 200));
            }
        }
    };
    // Takes its bounds from the first canvas, so both must have the same size.
    auto same = [](const Canvas& a, const Canvas& b) {
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.dc.GetPixel(x, y) != b.dc.GetPixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    struct Block
    {
        const char* name;
        int x, y, width, height, xSrc, ySrc;
    };
    // Targets are 20 by 20 and the source is 12 by 12. The second and third blocks are clipped by
    // the target. The last reads source columns and rows 6 to 13, of which 12 and 13 do not exist.
    const Block blocks[] = {
        {"inside", 3, 4, 8, 6, 2, 1},
        {"off the left and top", -3, -2, 9, 9, 1, 0},
        {"off the right and bottom", 14, 15, 10, 10, 0, 2},
        {"whole source", 0, 0, kSize, kSize, 0, 0},
        {"past the source's edge", 2, 2, 8, 8, 6, 6},
    };
    for (const Block& b : blocks) {
        Canvas fast(20, 20), general(20, 20);
        backdrop(fast);
        backdrop(general);
        fast.dc.BitBlt(b.x, b.y, b.width, b.height, &sourceDc, b.xSrc, b.ySrc, SRCCOPY);
        general.dc.StretchBlt(b.x, b.y, b.width, b.height, &sourceDc, b.xSrc, b.ySrc, b.width, b.height,
                              SRCCOPY);
        EXPECT_TRUE(same(fast, general)) << "BitBlt " << b.name;

        Canvas keyedFast(20, 20), keyedGeneral(20, 20);
        backdrop(keyedFast);
        backdrop(keyedGeneral);
        keyedFast.dc.TransparentBlt(b.x, b.y, b.width, b.height, &sourceDc, b.xSrc, b.ySrc, b.width, b.height,
                                    key);
        // Down to one row past the source's bottom: the general way, the extra row transparent.
        const int taller = std::max(b.height, kSize - b.ySrc + 1);
        keyedGeneral.dc.TransparentBlt(b.x, b.y, b.width, taller, &sourceDc, b.xSrc, b.ySrc, b.width, taller,
                                       key);
        // Keep only what the block covers.
        for (int y = std::max(0, b.y + b.height); y < std::min(20, b.y + taller); ++y) {
            for (int x = 0; x < 20; ++x) {
                keyedGeneral.dc.SetPixel(x, y, keyedFast.dc.GetPixel(x, y));
            }
        }
        EXPECT_TRUE(same(keyedFast, keyedGeneral)) << "TransparentBlt " << b.name;
    }
}

// Thin lines along a row or a column are laid straight into the pixels; they must be the lines
// the painter draws (a two-point polyline goes through the painter).
TEST_F(CDCTest, ThinStraightLinesAreThePaintersLines)
{
    struct Line
    {
        const char* name;
        int width;
        CPoint from, to;
    };
    // The canvases are 18 by 18, so the ends at 40 and the column at 20 lie outside. "one pixel"
    // inks just (8, 8), as the end point is left out. Width 0 is drawn as a one pixel line, and
    // width 2 is there as a line that is not thin.
    const Line lines[] = {
        {"rightwards", 1, {2, 3}, {15, 3}},       {"leftwards", 1, {15, 5}, {2, 5}},
        {"downwards", 1, {4, 1}, {4, 16}},        {"upwards", 0, {6, 16}, {6, 1}},
        {"one pixel", 1, {8, 8}, {9, 8}},         {"off the left", 1, {-5, 9}, {7, 9}},
        {"off the end", 1, {10, 10}, {40, 10}},   {"on a row outside", 1, {0, -1}, {15, -1}},
        {"column outside", 1, {20, 0}, {20, 15}}, {"wide", 2, {1, 12}, {14, 12}},
    };
    for (const Line& line : lines) {
        Canvas straight(18, 18);
        Canvas painted(18, 18);
        CPen pen(PS_SOLID, line.width, RGB(200, 30, 60));
        straight.dc.SelectObject(&pen);
        painted.dc.SelectObject(&pen);
        straight.dc.MoveTo(line.from);
        straight.dc.LineTo(line.to);
        const POINT both[] = {line.from, line.to};
        painted.dc.Polyline(both, 2);
        int inked = 0;
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 18; ++x) {
                EXPECT_EQ(straight.dc.GetPixel(x, y), painted.dc.GetPixel(x, y))
                    << line.name << " at " << x << "," << y;
                inked += painted.dc.GetPixel(x, y) != white;
            }
        }
        // Two blank canvases would also agree, so lines that touch the canvas must leave some ink.
        // For the two outside lines blank is the right result.
        if (std::string(line.name).find("outside") == std::string::npos) {
            EXPECT_GT(inked, 0) << line.name;
        }
    }
}

TEST_F(CDCTest, AChildStartsFromItsParentsPixels)
{
    SolidWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    PixelReaderWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &parent, 1));
    UiTestKit::Pump();
    EXPECT_EQ(child.seen, RGB(10, 20, 30));
    const CImage shown = UiTestKit::Render(&parent);
    // The point lies within the child, which drew nothing, so the parent's colour must show in the
    // finished picture as well.
    EXPECT_EQ(shown.GetPixel(15, 15), RGB(10, 20, 30));

    // A child painted at once, before its new parent's first paint came round, starts from the
    // parent's pixels too (a status line updated as soon as its page opens).
    SolidWnd page(RGB(40, 50, 60));
    ASSERT_TRUE(page.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    PixelReaderWnd status;
    ASSERT_TRUE(status.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &page, 1));
    // Paints the child immediately. No Pump has run since the page was created, so the page's own
    // paint is still waiting at this moment.
    status.UpdateWindow();
    EXPECT_EQ(status.seen, RGB(40, 50, 60));
}

TEST_F(CDCTest, WhatLiesOutsideTheParentStartsWhite)
{
    SolidWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    PixelReaderWnd inside;
    PixelReaderWnd outside;
    // Only the child's first 20 columns and rows lie over the parent, which ends at 100. (30, 30)
    // falls on parent point (110, 110), outside it, while the default (2, 2) falls on (82, 82),
    // inside.
    outside.at = CPoint(30, 30);
    ASSERT_TRUE(inside.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(80, 80, 130, 130), &parent, 1));
    ASSERT_TRUE(outside.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(80, 80, 130, 130), &parent, 2));
    UiTestKit::Pump();
    EXPECT_EQ(inside.seen, RGB(10, 20, 30));
    EXPECT_EQ(outside.seen, RGB(255, 255, 255));
}

TEST_F(CDCTest, TheScreenContextShowsWhatLiesBeneathAPopupButNotThePopupItself)
{
    class Solid : public CWnd
    {
    public:
        COLORREF colour = RGB(10, 20, 30);
        COLORREF seenBeneath = 0;

    protected:
        BOOL OnEraseBkgnd(CDC* pDC) override
        {
            // The screen is read before the window fills itself, in screen coordinates, as a
            // CClientDC made for no window covers the whole screen.
            CRect window;
            GetWindowRect(&window);
            CClientDC screen(nullptr);
            seenBeneath = screen.GetPixel(window.left + 5, window.top + 5);
            CRect client;
            GetClientRect(&client);
            pDC->FillSolidRect(&client, colour);
            return TRUE;
        }
    };
    Solid below;
    ASSERT_TRUE(
        below.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    UiTestKit::Pump();
    Solid popup;
    popup.colour = RGB(200, 0, 0);
    ASSERT_TRUE(popup.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(20, 20, 60, 60), &below, 0));
    UiTestKit::Pump();
    EXPECT_EQ(popup.seenBeneath, RGB(10, 20, 30));
    // By now the popup's red is on display at the point it reads, so a screen context that
    // included the popup would give red.
    popup.Invalidate();
    UiTestKit::Pump();
    EXPECT_EQ(popup.seenBeneath, RGB(10, 20, 30)) << "a repaint does not see its own last image";
}

TEST_F(CDCTest, APopupStartsFromThePaintsStillWaitingBeneathIt)
{
    // A button deep in a page, as a page's Run button is, changes its face just before a
    // message pops up over it.
    SolidWnd window;
    ASSERT_TRUE(
        window.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    SolidWnd page;
    ASSERT_TRUE(page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &window, 1));
    SolidWnd button;
    ASSERT_TRUE(button.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 120), &page, 2));
    // Settles the first paints, so that afterwards only the button's repaint is waiting when the
    // popup appears.
    UiTestKit::Pump();
    button.colour = RGB(0, 200, 0);
    button.Invalidate();
    PixelReaderWnd popup;
    ASSERT_TRUE(
        popup.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(40, 40, 80, 80), &window, 0));
    // The popup reads its point (2, 2), which is (42, 42) in the window and lies over the button.
    UiTestKit::Pump();
    EXPECT_EQ(popup.seen, RGB(0, 200, 0)) << "the button's new face, not its last one";
}
