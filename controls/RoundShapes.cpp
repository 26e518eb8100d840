/*
 * Draws rounded rectangles and ellipses with GDI+, and builds the legend strip from them together
 * with plain GDI text. Each shape function makes its own Graphics object and lets it go on return,
 * so GDI calls on the same device context can follow at once. The rounded rectangles share one
 * path builder, and the fills share one rule for colours without alpha. DrawLegend draws the
 * frame, hides its top edge, plans the row and then places the entries from left to right.
 */
#include "controls/RoundShapes.h"

#include "controls/tagLegend.h"
#include "platform/CPen.h"
#include "platform/Gdiplus.h"

#include <algorithm>
#include <vector>

using namespace Gdiplus;

namespace {

ARGB FillOrOutline(ARGB fill, ARGB outline)
{
    // Only an alpha of exactly 0 is replaced: 0x00FFFFFF becomes the outline colour, while
    // 0x01FFFFFF stays an almost invisible white. To leave a shape unfilled, pass fill as FALSE to
    // DrawRoundRect.
    return (fill >> 24) == 0 ? outline : fill;
}

// Runs clockwise from the top edge, each corner being a quarter of a circle in a box of twice its
// radius. With x 0, w 100 and r2 8, the top line ends at 92 and the arc's box spans 84 to 100.
// Radii are used as given, so the two along one side should add up to no more than its length.
void AddRoundRect(GraphicsPath& path, float x, float y, float w, float h, float r1, float r2, float r3,
                  float r4)
{
    path.AddLine(x + r1, y, x + w - r2, y);
    // A radius of 0 adds no arc: the next line starts where this one ended, which leaves a square
    // corner.
    if (r2 > 0) {
        path.AddArc(x + w - 2 * r2, y, 2 * r2, 2 * r2, 270.0f, 90.0f);
    }
    path.AddLine(x + w, y + r2, x + w, y + h - r3);
    if (r3 > 0) {
        path.AddArc(x + w - 2 * r3, y + h - 2 * r3, 2 * r3, 2 * r3, 0.0f, 90.0f);
    }
    path.AddLine(x + w - r3, y + h, x + r4, y + h);
    if (r4 > 0) {
        path.AddArc(x, y + h - 2 * r4, 2 * r4, 2 * r4, 90.0f, 90.0f);
    }
    path.AddLine(x, y + h - r4, x, y + r1);
    if (r1 > 0) {
        path.AddArc(x, y, 2 * r1, 2 * r1, 180.0f, 90.0f);
    }
    path.CloseFigure();
}

bool Usable(CDC* dc)
{
    return dc && dc->GetSafeHdc();
}

} // namespace

void DrawRoundRect(CDC* dc, float x, float y, float width, float height, float r1, float r2, float r3,
                   float r4, BOOL outline, ARGB outlineColour, float penWidth, BOOL fill, ARGB fillColour)
{
    if (!Usable(dc)) {
        return;
    }
    Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    GraphicsPath path;
    AddRoundRect(path, x, y, width, height, r1, r2, r3, r4);
    // The pen is centred on the path, so filling first keeps the inner half of the outline
    // visible.
    if (fill) {
        SolidBrush brush(Color(FillOrOutline(fillColour, outlineColour)));
        graphics.FillPath(&brush, &path);
    }
    if (outline) {
        Pen pen(Color(outlineColour), penWidth);
        graphics.DrawPath(&pen, &path);
    }
}

void DrawRoundRectSimple(CDC* dc, float x, float y, float width, float height, float radius,
                         ARGB outlineColour, float penWidth, ARGB fillColour)
{
    if (!Usable(dc)) {
        return;
    }
    Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    GraphicsPath path;
    AddRoundRect(path, x, y, width, height, radius, radius, radius, radius);
    Pen pen(Color(outlineColour), penWidth);
    graphics.DrawPath(&pen, &path);
    // Filling last covers the inner half of the outline when the fill is opaque: a pen of 2 shows
    // about 1 pixel, outside the path. Swapping the steps would make outlines look thicker.
    SolidBrush brush(Color(FillOrOutline(fillColour, outlineColour)));
    graphics.FillPath(&brush, &path);
}

void DrawRoundRectGradient(CDC* dc, float x, float y, float width, float height, float r1, float r2, float r3,
                           float r4, ARGB outlineColour, float penWidth, ARGB topColour, ARGB bottomColour)
{
    if (!Usable(dc)) {
        return;
    }
    Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    GraphicsPath path;
    AddRoundRect(path, x, y, width, height, r1, r2, r3, r4);
    LinearGradientBrush brush(RectF(0, 0, width, height), Color(FillOrOutline(topColour, outlineColour)),
                              Color(FillOrOutline(bottomColour, outlineColour)), LinearGradientModeVertical);
    graphics.FillPath(&brush, &path);
    Pen pen(Color(outlineColour), penWidth);
    graphics.DrawPath(&pen, &path);
}

void DrawEllipseFilled(CDC* dc, ARGB outlineColour, float penWidth, ARGB fillColour, int left, int top,
                       int right, int bottom)
{
    if (!Usable(dc)) {
        return;
    }
    Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    // An outline of 1 pixel reaches one pixel past the given size, so a box from 0 to 12 gets an
    // ellipse of 11 and stays within its 12 pixels.
    const auto w = static_cast<REAL>(right - left - 1);
    const auto h = static_cast<REAL>(bottom - top - 1);
    SolidBrush brush(Color(FillOrOutline(fillColour, outlineColour)));
    graphics.FillEllipse(&brush, static_cast<REAL>(left), static_cast<REAL>(top), w, h);
    Pen pen(Color(outlineColour), penWidth);
    graphics.DrawEllipse(&pen, static_cast<REAL>(left), static_cast<REAL>(top), w, h);
}

namespace {

constexpr int kLegendCircle = 12;
// Margin and smallest gap of a legend squeezed into a narrow strip, pixels.
constexpr int kLegendNarrowMargin = 8;

// The frame's outline would show along the top; the strip reads as hanging from what is above it.
void HideTopEdge(CDC* dc, const CRect& rect, ARGB colour)
{
    // A GDI pen has no alpha, so the colour is drawn solid. This must come after the frame, whose
    // top line it paints over.
    CPen pen(PS_SOLID, 1, ArgbToColorRef(colour));
    CPen* previous = dc->SelectObject(&pen);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    dc->SelectObject(previous);
}

// Where a legend's entries go along a row width wide.
struct tagLegendRow
{
    int leftMargin;
    int textGap;
    std::vector<int> textWidths;
};

// Each text in its designed box (its length times charWidth), widened to the text where that is
// narrower, while the row fits; else the texts as wide as they are drawn and the room left shared
// out between the entries. So a narrow screen cuts no entry off, the last one included.
tagLegendRow PlanLegendRow(CDC& dc, int width, const tagLegend& legend)
{
    tagLegendRow row{legend.leftMargin, legend.textGap, {}};
    const int count = legend.items.count;
    const int circles = count * (kLegendCircle + legend.circleTextGap);
    int texts = 0;
    std::vector<int> measured;
    for (const CLinkNode<tagLegendItem>* node = legend.items.head; node != nullptr; node = node->next) {
        measured.push_back(dc.GetTextExtent(node->value.text).cx);
        row.textWidths.push_back(std::max(node->value.text.GetLength() * legend.charWidth, measured.back()));
        texts += row.textWidths.back();
    }
    // Only the left margin is counted here. Two entries with margin 20, circle gap 4, text gap 30
    // and boxes of 60 need 20 + 32 + 120 + 30 = 202 pixels, so a width of 202 still keeps the
    // designed layout.
    if (legend.leftMargin + circles + texts + (count - 1) * legend.textGap <= width) {
        return row;
    }
    row.textWidths = measured;
    texts = 0;
    for (int textWidth : measured) {
        texts += textWidth;
    }
    row.leftMargin = std::min(legend.leftMargin, kLegendNarrowMargin);
    // Counts a margin on both sides. The same two entries with drawn texts of 40 in a width of 150
    // leave 150 - 16 - 32 - 80 = 22 pixels, which becomes the gap between them.
    const int room = width - 2 * row.leftMargin - circles - texts;
    const int smallestGap = std::min(kLegendNarrowMargin, legend.textGap);
    // The gap never exceeds the designed one and never drops below the smallest, even when room is
    // negative; the row then runs past the right edge. A single entry has no gap, and the test
    // also avoids dividing by zero.
    row.textGap = count > 1 ? std::min(legend.textGap, std::max(smallestGap, room / (count - 1))) : 0;
    return row;
}

} // namespace

int DrawLegend(CRect rect, CDC* dc, tagLegend* legend)
{
    if (!Usable(dc)) {
        return -1;
    }
    if (rect.IsRectEmpty()) {
        return -2;
    }
    if (legend == nullptr || legend->items.count == 0) {
        return -3;
    }
    // Selected after the checks, so the early returns leave dc unchanged, and before
    // PlanLegendRow, which measures with it. At the end the font is put back, while text colour
    // and background mode stay as set here.
    CFont* previousFont = dc->SelectObject(&legend->font);
    dc->SetTextColor(legend->textColour);
    dc->SetBkMode(TRANSPARENT);

    // One pixel less each way keeps the right and bottom outlines inside rect.
    DrawRoundRectGradient(dc, static_cast<float>(rect.left), static_cast<float>(rect.top),
                          static_cast<float>(rect.Width() - 1), static_cast<float>(rect.Height() - 1), 0, 0,
                          8, 8, legend->frameColour, 1, legend->fillTopColour, legend->fillBottomColour);
    HideTopEdge(dc, rect, legend->fillTopColour);

    const tagLegendRow row = PlanLegendRow(*dc, rect.Width(), *legend);
    int x = rect.left + row.leftMargin;
    // Centres the circle in height: a strip 30 pixels high puts it 9 below the top.
    const int circleTop = rect.top + (rect.bottom - kLegendCircle - rect.top) / 2;
    size_t index = 0;
    for (const CLinkNode<tagLegendItem>* node = legend->items.head; node != nullptr;
         node = node->next, ++index) {
        const tagLegendItem& item = node->value;
        DrawEllipseFilled(dc, item.outlineColour, static_cast<float>(item.penWidth), item.fillColour, x,
                          circleTop, x + kLegendCircle, circleTop + kLegendCircle);
        x += kLegendCircle + legend->circleTextGap;
        // The plan holds one width per list node in list order, so index must advance together
        // with node.
        const int textWidth = row.textWidths[index];
        CRect textRect(x, rect.top, x + textWidth, rect.bottom);
        dc->DrawText(item.text, &textRect, DT_SINGLELINE | DT_VCENTER);
        x += textWidth + row.textGap;
    }
    dc->SelectObject(previousFont);
    return 0;
}
