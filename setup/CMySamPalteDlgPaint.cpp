// Painting of the plate, double-buffered: everything is drawn off-screen and copied at once.

#include "setup/CMySamPalteDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "platform/CPaintDC.h"
#include "platform/CPen.h"
#include "setup/SampleTypeTables.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the plate in layers on an off-screen canvas and copies the finished picture to the window.
// OnPaint fixes the order: frame, wells, headers, scroll bars, bottom border and finally the
// rubber band, each covering what lies beneath it. The wells and the upper header band get
// canvases of their own, so that they can be cut to shape when copied in. The painters take
// rectangles, visible ranges and bar positions from the layout members without computing them, so
// the layout must be up to date before a repaint.
constexpr ARGB kScrollArrowColour = 0xFF808080;
constexpr COLORREF kThumbOutline = RGB(0xA4, 0xA4, 0xA4);
// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Types without colours of their own.
constexpr tagTypeColors kDefaultTypeColours{0xFF000000, 0x33000000, RGB(0, 0, 0), RGB(0, 0, 0)};

void DrawTextIn(CDC& dc, const CString& text, CRect rect, CFont& font, COLORREF colour, UINT flags)
{
    // The previous font goes back in before returning, so the context does not hold on to the
    // caller's font. Text colour and background mode are not restored; each call sets its own.
    CFont* previous = dc.SelectObject(&font);
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &rect, flags);
    dc.SelectObject(previous);
}

// Takes exactly three points. GDI+ is used for the smooth slanted edges, and its drawing object
// lives only for this call on the same device context.
void FillTriangle(CDC& dc, const POINT (&points)[3])
{
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const Gdiplus::PointF corners[3] = {
        Gdiplus::PointF(static_cast<float>(points[0].x), static_cast<float>(points[0].y)),
        Gdiplus::PointF(static_cast<float>(points[1].x), static_cast<float>(points[1].y)),
        Gdiplus::PointF(static_cast<float>(points[2].x), static_cast<float>(points[2].y))};
    Gdiplus::SolidBrush brush{Gdiplus::Color(kScrollArrowColour)};
    graphics.FillPolygon(&brush, corners, 3);
}

} // namespace

BOOL CMySamPalteDlg::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Reporting the background as erased stops Windows from clearing it first, which would
    // flicker; PaintFrame covers the whole client area anyway.
    return TRUE;
}

void CMySamPalteDlg::OnPaint()
{
    // Constructing the paint context also validates the update region; without it Windows would
    // keep sending paint messages.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paint, client, false);
    CDC& dc = canvas.dc();
    // The frame fills the whole canvas and so must come first. The bottom border replaces part of
    // the frame line, and the band comes last to lie over wells, headers and bars.
    PaintFrame(dc, client);
    PaintWells(dc);
    PaintHeaderBand(dc, client);
    PaintRowHeaders(dc);
    PaintScrollBar(dc, m_hScroll);
    PaintScrollBar(dc, m_vScroll);
    PaintBottomBorder(dc, client);
    PaintBand(dc);
    canvas.CopyTo(&paint);
}

void CMySamPalteDlg::PaintFrame(CDC& dc, const CRect& client)
{
    // This colour stays visible outside the rounded corners drawn next.
    dc.FillSolidRect(&client, m_crOutside);
    const auto radius = static_cast<float>(m_nFrameRadius);
    DrawRoundRect(&dc, 0, 0, static_cast<float>(client.Width() - 1), static_cast<float>(client.Height() - 1),
                  radius, radius, 0, 0, TRUE, ColorRefToArgb(m_crFrame), static_cast<float>(m_nBorder), TRUE,
                  ColorRefToArgb(m_crInside));
}

// The corner and the column headers are drawn apart and copied onto the frame with the outside
// colour as the transparent key, so the frame's rounded top corners show through.
void CMySamPalteDlg::PaintHeaderBand(CDC& dc, const CRect& client)
{
    // The canvas has the size of the client area, so the same coordinates work on both and no
    // offset is needed when copying.
    KitCanvas band(&dc, client, false);
    CDC& bandDc = band.dc();
    PaintCorner(bandDc);
    PaintColumnHeaders(bandDc);
    // Pixel centres lie on integer coordinates, so the frame's arcs are centred on (r, r) and
    // (width - 1 - r, r); every pixel from the frame line outwards is keyed.
    const double inner = m_nFrameRadius - 0.5;
    for (int y = 0; y < m_nFrameRadius; ++y) {
        for (int x = 0; x < m_nFrameRadius; ++x) {
            const double dx = m_nFrameRadius - x;
            const double dy = m_nFrameRadius - y;
            // With radius 8 the limit is 7.5. Pixel (2, 2) is 6 away in both directions, about
            // 8.49, and gets the key colour; pixel (3, 3), at about 7.07, keeps the header. The
            // second SetPixel mirrors the result to the right corner.
            if (std::sqrt(dx * dx + dy * dy) > inner) {
                bandDc.SetPixel(x, y, m_crOutside);
                bandDc.SetPixel(client.Width() - 1 - x, y, m_crOutside);
            }
        }
    }
    const CRect area(m_rcCorner.left, m_rcCorner.top, m_rcColHeaders.right, m_rcColHeaders.bottom);
    if (!area.IsRectEmpty()) {
        // Every pixel in the key colour is left out, so m_crOutside has to differ from the header
        // and header text colours, or those parts would vanish. The copied area starts inside the
        // border and leaves the frame line alone.
        dc.TransparentBlt(area.left, area.top, area.Width(), area.Height(), &bandDc, area.left, area.top,
                          area.Width(), area.Height(), m_crOutside);
    }
}

void CMySamPalteDlg::PaintCorner(CDC& dc)
{
    dc.FillSolidRect(&m_rcCorner, m_bAllSelected ? m_crHeaderMarked : m_crHeader);
    DrawTextIn(dc, u"All", m_rcCorner, m_headerFont.font, m_crHeaderText, kCentredLine);
}

void CMySamPalteDlg::PaintColumnHeaders(CDC& dc)
{
    // The whole band is filled first because the columns need not reach its end: a division
    // remainder or the vertical bar can leave a strip uncovered.
    dc.FillSolidRect(&m_rcColHeaders, m_crHeader);
    for (int col = std::max(m_nFirstCol, 0); m_nFirstCol >= 0 && col <= m_nLastCol; ++col) {
        const CRect cell = CellRect(0, col);
        CRect header(cell.left, m_rcColHeaders.top, cell.right, m_rcColHeaders.bottom);
        const CRect band(m_rcWells.left, m_rcColHeaders.top, m_rcWells.right, m_rcColHeaders.bottom);
        // Cuts a partly scrolled header to the width of the wells, which keeps it off the corner.
        // The number is then centred in what remains: a column from 20 to 130 is cut to 50 to 130,
        // and its number sits around 90.
        header.IntersectRect(&header, &band);
        dc.FillSolidRect(&header, GetBeColumnMarked(col) ? m_crHeaderMarked : m_crHeader);
        CString text;
        text.Format(u"%d", col + 1);
        DrawTextIn(dc, text, header, m_headerFont.font, m_crHeaderText, kCentredLine);
    }
}

void CMySamPalteDlg::PaintRowHeaders(CDC& dc)
{
    dc.FillSolidRect(&m_rcRowHeaders, m_crHeader);
    for (int row = std::max(m_nFirstRow, 0); m_nFirstRow >= 0 && row <= m_nLastRow; ++row) {
        const CRect cell = CellRect(row, 0);
        CRect header(m_rcRowHeaders.left, cell.top, m_rcRowHeaders.right, cell.bottom);
        const CRect band(m_rcRowHeaders.left, m_rcWells.top, m_rcRowHeaders.right, m_rcWells.bottom);
        // Same trimming as for the columns, here against the top and bottom of the wells, so a
        // scrolled row does not run into the corner.
        header.IntersectRect(&header, &band);
        dc.FillSolidRect(&header, GetBeRowMarked(row) ? m_crHeaderMarked : m_crHeader);
        CString text;
        // Row 0 is A and row 7 is H; the letters hold up to row 25.
        text.Format(u"%c", static_cast<char16_t>(u'A' + row));
        DrawTextIn(dc, text, header, m_headerFont.font, m_crHeaderText, kCentredLine);
    }
}

// Drawn apart and copied in, so that wells cut by a scroll position end at the wells area.
void CMySamPalteDlg::PaintWells(CDC& dc)
{
    if (m_rcWells.IsRectEmpty()) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    KitCanvas wells(&dc, client, false);
    CDC& wellsDc = wells.dc();
    wellsDc.FillSolidRect(&m_rcWells, m_crWells);
    // A missing record array or a visible range of -1 skips the loop, and only the plain
    // background is copied in.
    for (int row = m_nFirstRow; m_pTubes && m_nFirstCol >= 0 && row >= 0 && row <= m_nLastRow; ++row) {
        for (int col = m_nFirstCol; col <= m_nLastCol; ++col) {
            PaintWell(wellsDc, row, col);
        }
    }
    // Only the wells rectangle is copied, which cuts off pills that reach beyond it.
    dc.BitBlt(m_rcWells.left, m_rcWells.top, m_rcWells.Width(), m_rcWells.Height(), &wellsDc, m_rcWells.left,
              m_rcWells.top, SRCCOPY);
}

void CMySamPalteDlg::PaintWell(CDC& dc, int row, int col)
{
    const int well = row * kColumnCount + col;
    if (!CheckedWell(well)) {
        return;
    }
    const CTubeInfo& tube = m_pTubes[well];
    const CRect pill = GetPillRect(well);
    // The lookup can return null for a type; the default colours then stand in.
    const tagTypeColors* found = GetSampleTypeColors(tube.GetSampleType());
    const tagTypeColors& colours = found != nullptr ? *found : kDefaultTypeColours;
    // The selection reaches the drawing only through the flag passed before colours.light; outline
    // and texts are the same for selected and unselected wells.
    const bool selected = m_pSelFlags && m_pSelFlags[well] != 0;
    const float r = m_fPillRadius;
    DrawRoundRect(&dc, static_cast<float>(pill.left), static_cast<float>(pill.top),
                  static_cast<float>(pill.Width()), static_cast<float>(pill.Height()), r, r, r, r, TRUE,
                  colours.fill, 2.0f, selected ? TRUE : FALSE, colours.light);
    PaintWellTexts(dc, tube, pill, colours.text);
}

void CMySamPalteDlg::PaintWellTexts(CDC& dc, const CTubeInfo& tube, const CRect& pill, COLORREF typeText)
{
    if (m_bShowNumber) {
        CString number;
        // The number comes from the record's own zero-based index and not from the position on the
        // plate, so a copied record shows the index it carries.
        number.Format(u"%d", tube.m_nTubeIndex + 1);
        DrawTextIn(dc, number, pill, font, typeText, kCentredLine);
    }
    // Without the number the sample texts take the plate's own text colour.
    const COLORREF sampleText = m_bShowNumber ? typeText : textColour;
    if (m_bShowName) {
        // The name takes the top third of the pill, 14 of the default 42 pixels.
        const CRect top(pill.left, pill.top, pill.right, pill.top + pill.Height() / 3);
        DrawTextIn(dc, tube.GetSampleName(), top, font, sampleText, kCentredLine | DT_END_ELLIPSIS);
    }
    int labelBottom = pill.bottom;
    if (m_bShowSampleID) {
        const CRect idStrip(pill.left, pill.bottom - ScaleY(30), pill.right, pill.bottom);
        DrawTextIn(dc, tube.GetSampleID(), idStrip, font, sampleText, kCentredLine | DT_END_ELLIPSIS);
        // The type label moves up to stand on the ID strip. With a pill bottom at 100 and unscaled
        // lengths, the strip runs from 70 to 100 and the label from 54 to 70; without the ID the
        // label runs from 84 to 100.
        labelBottom = idStrip.top;
    }
    const CString abbreviation = GetSampleTypeAbbr(tube.GetSampleType());
    if (!abbreviation.IsEmpty()) {
        const CRect label(pill.left + ScaleX(5), labelBottom - ScaleY(16), pill.right, labelBottom);
        DrawTextIn(dc, abbreviation, label, m_typeLabelFont.font, m_crTypeLabel,
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

void CMySamPalteDlg::PaintScrollBar(CDC& dc, const tagScrollBar& bar)
{
    if (!bar.visible) {
        return;
    }
    const CRect rect(bar.rcBar);
    dc.FillSolidRect(&rect, bar.backColour);
    CPen frame(PS_SOLID, 1, bar.lineColours[0]);
    CPen* previous = dc.SelectObject(&frame);
    // The empty brush makes Rectangle draw only the outline and keeps the fill beneath. The old
    // pen is selected again before the local one is destroyed.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&rect);
    dc.SelectObject(previous);
    // Arrow triangles, 7 by 9 pixels, pointing out of the bar at both ends.
    const CRect first(bar.rcArrow1);
    const CRect second(bar.rcArrow2);
    const CPoint a = first.CenterPoint();
    const CPoint b = second.CenterPoint();
    if (bar.orientation == tagScrollBar::kHorizontal) {
        FillTriangle(dc, {{a.x - 3, a.y}, {a.x + 4, a.y - 4}, {a.x + 4, a.y + 5}});
        FillTriangle(dc, {{b.x + 3, b.y}, {b.x - 4, b.y - 4}, {b.x - 4, b.y + 5}});
    } else {
        // The vertical bar uses the same triangle turned by a quarter, so it is 9 wide and 7 high.
        FillTriangle(dc, {{a.x, a.y - 3}, {a.x - 4, a.y + 4}, {a.x + 5, a.y + 4}});
        FillTriangle(dc, {{b.x, b.y + 3}, {b.x - 4, b.y - 4}, {b.x + 5, b.y - 4}});
    }
    const CRect thumb(bar.rcThumb);
    // One pixel less in each direction puts the right and bottom outline on the last pixels inside
    // rcThumb, the rectangle StartThumbDrag tests.
    DrawRoundRect(&dc, static_cast<float>(thumb.left), static_cast<float>(thumb.top),
                  static_cast<float>(thumb.Width() - 1), static_cast<float>(thumb.Height() - 1), 3, 3, 3, 3,
                  TRUE, ColorRefToArgb(kThumbOutline), 1, TRUE, bar.thumbColour);
}

// The bottom frame line gives way to the header colour and white: the plate reads as open towards
// what the host draws below it.
void CMySamPalteDlg::PaintBottomBorder(CDC& dc, const CRect& client)
{
    const int y = client.bottom - m_nBorder;
    // In a client 1000 wide with the default geometry, the header colour covers x 1 to 49 and the
    // wells colour 50 to 998. The outermost pixel on each side stays in the frame colour.
    dc.FillSolidRect(m_nBorder, y, m_nRowHeaderWidth - m_nBorder, m_nBorder, m_crHeader);
    dc.FillSolidRect(m_nRowHeaderWidth, y, client.Width() - m_nBorder - m_nRowHeaderWidth, m_nBorder,
                     m_crWells);
}

// The rubber band, dashed, over whatever it covers.
void CMySamPalteDlg::PaintBand(CDC& dc)
{
    // Both flags are needed, so a press that has not become a drag draws no band.
    if (!m_bBandStarted || !m_bBandDragged) {
        return;
    }
    CRect band(m_ptAnchor, m_ptBandEnd);
    // Dragging up or to the left puts the end point before the anchor; the edges are swapped so
    // that left and top are the smaller ones.
    band.NormalizeRect();
    // GDI draws this dashed style only with a pen width of 1.
    CPen pen(PS_DASH, 1, m_crBand);
    CPen* previous = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // Rectangle leaves out its right and bottom edges, so the extra pixel puts the line on the end
    // point itself.
    dc.Rectangle(band.left, band.top, band.right + 1, band.bottom + 1);
    dc.SelectObject(previous);
}
