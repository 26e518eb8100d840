/*
 * Draws shapes, curves, gradients and images through a GDI+ style interface and judges them by
 * reading pixels back from the canvas. Two tests send the same curves along two routes and compare
 * the pictures, because wide smooth lines have their own stroker and splines are gathered before
 * they are drawn. Gathered curves reach the canvas on a Flush, before a later fill, or when their
 * Graphics object ends, so pixels must not be read earlier.
 */
#include "Canvas.h"
#include "platform/CDC.h"
#include "platform/Gdiplus.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// The rounded rectangle the program's drawing helpers build: four arcs joined by lines.
void AddRoundRect(GraphicsPath& path, REAL x, REAL y, REAL w, REAL h, REAL r)
{
    // An arc takes its bounding box, start angle and sweep, with angles running clockwise from the
    // right. The box is 2r wide, and 180 to 270 degrees is the top left corner. The other corners
    // follow clockwise, so every piece starts where the last one ended.
    path.AddArc(x, y, 2 * r, 2 * r, 180, 90);
    path.AddLine(x + r, y, x + w - r, y);
    path.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
    path.AddLine(x + w, y + r, x + w, y + h - r);
    path.AddArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 0, 90);
    path.AddLine(x + w - r, y + h, x + r, y + h);
    path.AddArc(x, y + h - 2 * r, 2 * r, 2 * r, 90, 90);
    // No line is added for the left side. Closing the figure draws it, from the end of the last
    // arc at (x, y + h - r) to the start of the first at (x, y + r).
    path.CloseFigure();
}

// Reading red alone is enough for black shapes on white. Values from 11 to 244 count as grey, so
// nearly black and nearly white pixels are left out.
int CountGreys(const CDC& dc, int width, int height)
{
    int greys = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int red = GetRValue(dc.GetPixel(x, y));
            greys += red > 10 && red < 245;
        }
    }
    return greys;
}

const std::string dataDir = AMPLORA_TEST_DATA_DIR;

std::u16string Path(const char* name)
{
    // The result is copied from the pointer while the temporary CString still exists, and it ends
    // at the first zero.
    return CString::FromUtf8(dataDir + "/" + name).View().data();
}

class GraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override { UiTestKit::Start(); }
};

} // namespace

TEST_F(GraphicsTest, RoundedPathsAreAntiAliasedOnlyWhenAsked)
{
    for (SmoothingMode mode : {SmoothingModeAntiAlias, SmoothingModeNone}) {
        Canvas canvas(40, 40);
        Graphics graphics(canvas.dc.GetSafeHdc());
        graphics.SetSmoothingMode(mode);
        GraphicsPath path;
        AddRoundRect(path, 5, 5, 30, 30, 10);
        SolidBrush black(Color(255, 0, 0, 0));
        EXPECT_EQ(graphics.FillPath(&black, &path), Ok);
        EXPECT_EQ(canvas.dc.GetPixel(20, 20), RGB(0, 0, 0)) << "inside is filled";
        // The corner arc is centred on (15, 15) with radius 10. Pixel (6, 6) lies about 12.7 away,
        // so it is inside the bounding square but outside the shape.
        EXPECT_EQ(canvas.dc.GetPixel(6, 6), white) << "the corner is cut round";
        EXPECT_EQ(canvas.dc.GetPixel(2, 20), white);
        const int greys = CountGreys(canvas.dc, 40, 40);
        if (mode == SmoothingModeAntiAlias) {
            EXPECT_GT(greys, 20) << "edge pixels are blended";
        } else {
            EXPECT_EQ(greys, 0);
        }
    }
}

TEST_F(GraphicsTest, CardinalCurvesPassThroughTheirPointsAndBendBetweenThem)
{
    Canvas canvas(100, 60);
    Graphics graphics(canvas.dc.GetSafeHdc());
    Pen pen(Color(255, 0, 0, 0), 2.0f);
    const PointF points[] = {{5, 50}, {50, 10}, {95, 50}};
    EXPECT_EQ(graphics.DrawCurve(&pen, points, 3), Ok);
    for (const PointF& p : points) {
        EXPECT_LT(GetRValue(canvas.dc.GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y))), 128);
    }
    // The straight chord at x = 27 is at y = 30; the curve lies above it.
    int top = -1;
    // The scan stops at the first dark pixel from above, the upper edge of the curve. If the
    // column is blank, top stays -1 and the lower bound below fails.
    for (int y = 0; y < 60 && top < 0; ++y) {
        if (GetRValue(canvas.dc.GetPixel(27, y)) < 128) {
            top = y;
        }
    }
    EXPECT_GE(top, 15);
    // The chord rises 40 over 45 columns, so at x = 27 it is at 50 - 22 * 40 / 45, about 30.4. The
    // pen lifts its upper edge to about 29, so only a curve that really bends gets above 28.
    EXPECT_LT(top, 28);
    // Tension 0 gives straight segments: the chord itself.
    Canvas straight(100, 60);
    Graphics flat(straight.dc.GetSafeHdc());
    flat.DrawCurve(&pen, points, 3, 0.0f);
    EXPECT_LT(GetRValue(straight.dc.GetPixel(27, 30)), 128);
}

// Wide anti-aliased curves and polylines take a faster stroker than general paths; they must
// look the same as the same shape stroked as a path.
TEST_F(GraphicsTest, WideSmoothLinesLookLikeTheSameShapeStrokedAsAPath)
{
    struct Case
    {
        const char* name;
        std::vector<PointF> points;
        bool spline;
        Color colour;
        REAL width;
        PixelOffsetMode offset;
    };
    std::vector<PointF> sigmoid;
    // The points run from x = 10 to x = 384. They climb from y near 185 to y near 15 and pass y =
    // 100 at i = 22, the steepest part.
    for (int i = 0; i < 45; ++i) {
        sigmoid.emplace_back(static_cast<REAL>(10 + i * 8.5),
                             static_cast<REAL>(185 - 170 / (1 + std::exp(-(i - 22) / 1.5))));
    }
    const std::vector<PointF> zigzag = {{10, 180}, {60, 20}, {110, 180}, {112, 30}, {300, 40}, {390, 100}};
    const std::vector<PointF> offCanvas = {{-50, 100}, {200, -40}, {450, 150}, {200, 260}};
    // A log axis can put a point absurdly far away; the rest of the line still draws.
    const std::vector<PointF> farOff = {{10, 100}, {200, 120}, {300, -4e9f}, {390, 150}};
    // Steep, turning back on itself and crossing many bands of rows.
    const std::vector<PointF> loop = {{50, 190}, {60, 10}, {200, 100}, {40, 120}, {380, 15}};
    const std::vector<PointF> nearlyUpright = {{100, 5}, {101, 195}, {103, 5}};
    const Case cases[] = {
        {"amplification curve", sigmoid, true, Color(255, 200, 30, 30), 2, PixelOffsetModeNone},
        {"sharp polyline", zigzag, false, Color(255, 0, 0, 0), 2, PixelOffsetModeNone},
        {"half-transparent thick", zigzag, false, Color(128, 0, 0, 255), 4, PixelOffsetModeHalf},
        {"off the canvas", offCanvas, true, Color(255, 0, 120, 0), 3, PixelOffsetModeNone},
        {"a point far off", farOff, false, Color(255, 0, 0, 0), 2, PixelOffsetModeNone},
        {"loop", loop, true, Color(255, 20, 20, 160), 2, PixelOffsetModeNone},
        {"loop, half-pixel offset", loop, true, Color(200, 20, 20, 160), 3, PixelOffsetModeHalf},
        {"nearly upright", nearlyUpright, true, Color(255, 0, 0, 0), 2, PixelOffsetModeNone},
    };
    for (const Case& c : cases) {
        Canvas fast(400, 200);
        Canvas general(400, 200);
        Graphics fastGraphics(fast.dc.GetSafeHdc());
        Graphics generalGraphics(general.dc.GetSafeHdc());
        for (Graphics* g : {&fastGraphics, &generalGraphics}) {
            g->SetSmoothingMode(SmoothingModeAntiAlias);
            g->SetPixelOffsetMode(c.offset);
        }
        Pen pen(c.colour, c.width);
        pen.SetLineJoin(LineJoinRound);
        const INT count = static_cast<INT>(c.points.size());
        GraphicsPath path;
        // The same points go down both routes with the same pen: straight to DrawCurve or
        // DrawLines, and as a path stroked by DrawPath.
        if (c.spline) {
            ASSERT_EQ(fastGraphics.DrawCurve(&pen, c.points.data(), count), Ok);
            path.AddCurve(c.points.data(), count);
        } else {
            ASSERT_EQ(fastGraphics.DrawLines(&pen, c.points.data(), count), Ok);
            path.AddLines(c.points.data(), count);
        }
        ASSERT_EQ(generalGraphics.DrawPath(&pen, &path), Ok);
        // Splines are held back until a flush, so without this the fast canvas could still be
        // blank when it is read.
        fastGraphics.Flush();
        double fastInk = 0;
        double generalInk = 0;
        int farApart = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 400; ++x) {
                const COLORREF a = fast.dc.GetPixel(x, y);
                const COLORREF b = general.dc.GetPixel(x, y);
                // 765 is three channels of 255, so white counts 0 and black 765. Summed over the
                // canvas this gives the total ink, while the limit of 400 per pixel catches
                // strokes that are missing or displaced.
                const int darkA = 765 - GetRValue(a) - GetGValue(a) - GetBValue(a);
                const int darkB = 765 - GetRValue(b) - GetGValue(b) - GetBValue(b);
                fastInk += darkA;
                generalInk += darkB;
                // Edge pixels may differ by a shade; a solid pixel against a blank one may not.
                farApart += std::abs(darkA - darkB) > 400;
            }
        }
        // Two blank canvases would agree with each other, so the reference must contain ink. It is
        // also the divisor of the ratio below.
        EXPECT_GT(generalInk, 0) << c.name;
        EXPECT_NEAR(fastInk / generalInk, 1.0, 0.04) << c.name;
        EXPECT_LE(farApart, 3) << c.name;
    }
}

// Splines are gathered and drawn together, on several threads when there are many; the picture
// must be the one drawn curve by curve, and later drawing must still lie over earlier curves.
TEST_F(GraphicsTest, GatheredCurvesDrawAsTheyWouldOneByOne)
{
    // A size that leaves part-filled tiles along the right and bottom edges.
    constexpr int kWidth = 650, kHeight = 410, kCurves = 120, kPoints = 45;
    // Each curve is an S shape with a small ripple. Its middle lies at point 10 + c % 25, between
    // 10 and 34, and c % 7 shifts it vertically, so the curves cross and overlap widely.
    auto curve = [](int c) {
        std::vector<PointF> points;
        for (int i = 0; i < kPoints; ++i) {
            const double rise = 330 / (1 + std::exp(-(i - 10 - c % 25) / 1.5));
            points.emplace_back(static_cast<REAL>(10 + i * 14),
                                static_cast<REAL>(380 - rise - (c % 7) * 3 + 4 * std::sin(i * 1.3 + c)));
        }
        return points;
    };
    // Every third curve is partly transparent. Where such curves overlap, the blended colour
    // depends on the drawing order, so curves drawn out of order would show up as different
    // pixels.
    auto colour = [](int c) { return Color(c % 3 == 0 ? 160 : 255, (c * 40) % 256, (c * 90) % 256, 120); };
    Canvas together(kWidth, kHeight);
    Canvas oneByOne(kWidth, kHeight);
    {
        // One Graphics receives all 120 curves. The end of this block draws whatever is still
        // gathered, before the pixels are compared.
        Graphics graphics(together.dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        for (int c = 0; c < kCurves; ++c) {
            const Pen pen(colour(c), 2.0f);
            const auto points = curve(c);
            ASSERT_EQ(graphics.DrawCurve(&pen, points.data(), kPoints), Ok);
        }
    }
    // A new Graphics for each curve forces it onto the canvas before the next begins, which gives
    // the reference picture.
    for (int c = 0; c < kCurves; ++c) {
        Graphics graphics(oneByOne.dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        const Pen pen(colour(c), 2.0f);
        const auto points = curve(c);
        ASSERT_EQ(graphics.DrawCurve(&pen, points.data(), kPoints), Ok);
    }
    int different = 0;
    int inked = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            different += together.dc.GetPixel(x, y) != oneByOne.dc.GetPixel(x, y);
            inked += together.dc.GetPixel(x, y) != white;
        }
    }
    // No tolerance here: gathering may change the speed but not a single pixel. The ink check
    // below demands an average of over 20 marked pixels per column, so two empty canvases cannot
    // pass.
    EXPECT_EQ(different, 0);
    EXPECT_GT(inked, kWidth * 20);

    // A fill after a curve covers it; a curve after a fill lies over the fill.
    const PointF across[] = {{0, 20}, {40, 20}, {80, 20}};
    const Pen blackPen(Color(255, 0, 0, 0), 2.0f);
    const SolidBrush redBrush(Color(255, 255, 0, 0));
    // The line runs along y = 20 and the fill covers x from 30 to 49, so (40, 20) belongs to both
    // and (10, 20) to the line alone.
    Canvas curveThenFill(80, 40);
    Canvas fillThenCurve(80, 40);
    {
        Graphics graphics(curveThenFill.dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        graphics.DrawCurve(&blackPen, across, 3);
        // The fill has to push out the waiting curve first. Otherwise the curve would be drawn at
        // the end of the block, on top of the red.
        graphics.FillRectangle(&redBrush, 30, 10, 20, 20);
    }
    {
        Graphics graphics(fillThenCurve.dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        graphics.FillRectangle(&redBrush, 30, 10, 20, 20);
        graphics.DrawCurve(&blackPen, across, 3);
        EXPECT_EQ(fillThenCurve.dc.GetPixel(40, 20), RGB(255, 0, 0)) << "not drawn before a flush";
        graphics.Flush();
        EXPECT_EQ(fillThenCurve.dc.GetPixel(40, 20), RGB(0, 0, 0));
    }
    EXPECT_EQ(curveThenFill.dc.GetPixel(40, 20), RGB(255, 0, 0));
    EXPECT_EQ(curveThenFill.dc.GetPixel(10, 20), RGB(0, 0, 0));
}

TEST_F(GraphicsTest, LinearGradientsRunFromTheFirstColourToTheSecond)
{
    Canvas canvas(10, 100);
    Graphics graphics(canvas.dc.GetSafeHdc());
    LinearGradientBrush brush(Rect(0, 0, 10, 100), Color(255, 255, 0, 0), Color(255, 0, 0, 255),
                              LinearGradientModeVertical);
    graphics.FillRectangle(&brush, 0, 0, 10, 100);
    // The brush covers the same 100 rows as the canvas, so a row number is also a percentage of
    // the way. Row 2 is still about 98 percent red, which allows for the bound of 240.
    const COLORREF top = canvas.dc.GetPixel(5, 2);
    const COLORREF middle = canvas.dc.GetPixel(5, 50);
    const COLORREF bottom = canvas.dc.GetPixel(5, 97);
    EXPECT_GT(GetRValue(top), 240);
    EXPECT_GT(GetBValue(bottom), 240);
    EXPECT_NEAR(GetRValue(middle), 128, 12);
    EXPECT_NEAR(GetBValue(middle), 128, 12);
}

TEST_F(GraphicsTest, ImageStripsAreDrawnFrameByFrameFromASourceRectangle)
{
    Image strip(Path("strip3.png").c_str());
    ASSERT_EQ(strip.GetLastStatus(), Ok);
    EXPECT_EQ(strip.GetWidth(), 30u);
    const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int frame = 0; frame < 3; ++frame) {
        Canvas canvas(40, 40);
        Graphics graphics(canvas.dc.GetSafeHdc());
        graphics.SetInterpolationMode(InterpolationModeBicubic);
        ImageAttributes attributes;
        // Bicubic sampling also reads neighbours outside the image. This mode supplies mirrored
        // pixels there, so blank ones are not blended into the edges.
        attributes.SetWrapMode(WrapModeTileFlipXY);
        // One 10 x 10 frame stretched over 20 x 20 at (10, 10).
        graphics.DrawImage(&strip, Rect(10, 10, 20, 20), frame * 10, 0, 10, 10, UnitPixel, &attributes);
        // These two pixels lie just inside opposite corners of the target, which spans 10 to 29.
        // An exact match means that no colour from a neighbouring frame has bled in.
        EXPECT_EQ(canvas.dc.GetPixel(11, 11), expected[frame]) << frame;
        EXPECT_EQ(canvas.dc.GetPixel(28, 28), expected[frame]) << frame;
        EXPECT_EQ(canvas.dc.GetPixel(9, 9), white);
        EXPECT_EQ(canvas.dc.GetPixel(30, 30), white);
    }
    // A failed load throws nothing; it shows in the status and in a width of zero.
    Image missing(u"/nonexistent/none.png");
    EXPECT_NE(missing.GetLastStatus(), Ok);
    EXPECT_EQ(missing.GetWidth(), 0u);
}

TEST_F(GraphicsTest, AnimatedGifsGiveTheirFramesAndDelays)
{
    Image gif(Path("loading.gif").c_str());
    ASSERT_EQ(gif.GetLastStatus(), Ok);
    ASSERT_EQ(gif.GetFrameDimensionsCount(), 1u);
    GUID dimension;
    gif.GetFrameDimensionsList(&dimension, 1);
    ASSERT_EQ(gif.GetFrameCount(&dimension), 3u);

    // The size covers the PropertyItem and the data behind it, so the buffer is allocated in
    // bytes. The value pointer leads into that buffer and is valid only while it lives.
    const UINT size = gif.GetPropertyItemSize(PropertyTagFrameDelay);
    ASSERT_GT(size, sizeof(PropertyItem));
    std::vector<char> buffer(size);
    auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
    ASSERT_EQ(gif.GetPropertyItem(PropertyTagFrameDelay, size, item), Ok);
    ASSERT_EQ(item->length, 3 * sizeof(LONG));
    const LONG* delays = static_cast<const LONG*>(item->value);
    EXPECT_EQ(std::vector<LONG>(delays, delays + 3), (std::vector<LONG>{10, 25, 4}))
        << "hundredths of a second";

    const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)};
    for (UINT frame = 0; frame < 3; ++frame) {
        // The selected frame is state kept in the image, and DrawImage draws whichever is active.
        // Valid indexes are 0 to 2, so 3 is refused below.
        ASSERT_EQ(gif.SelectActiveFrame(&FrameDimensionTime, frame), Ok);
        Canvas canvas(8, 6);
        // The Graphics is a temporary and ends with this statement, before the pixel is read.
        Graphics(canvas.dc.GetSafeHdc()).DrawImage(&gif, 0, 0);
        EXPECT_EQ(canvas.dc.GetPixel(4, 3), expected[frame]) << frame;
    }
    EXPECT_EQ(gif.SelectActiveFrame(&FrameDimensionTime, 3), InvalidParameter);

    Image still(Path("strip3.png").c_str());
    EXPECT_EQ(still.GetPropertyItemSize(PropertyTagFrameDelay), 0u) << "a still image has no delays";
}
