/*
 * Draws a two-part button, text at the left and a drop arrow at the right, in a plain or an image
 * look. DrawItem paints on a canvas whose origin is the button's corner and then copies the result
 * to the item's DC. In both looks StateIndex picks the entry of the four-colour arrays.
 */
#include "controls/CMyInsertBt.h"

#include "controls/RoundShapes.h"
#include "platform/CPen.h"
#include "platform/WindowDefs.h"

using namespace Gdiplus;

namespace {
constexpr UINT kTextFlags = kTextCentredLine | DT_WORD_ELLIPSIS;
}

void CMyInsertBt::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* itemDC = CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    KitCanvas canvas(itemDC, rect, true);
    const CRect local(0, 0, rect.Width(), rect.Height());
    if (imageMode) {
        DrawImageLook(canvas.dc(), local, (item->itemState & ODS_SELECTED) != 0);
    } else {
        DrawDefaultLook(canvas.dc(), local);
    }
    canvas.CopyTo(itemDC);
}

void CMyInsertBt::DrawDefaultLook(CDC& dc, const CRect& item)
{
    const int i = StateIndex();
    // Fills the whole item first, so the corners outside the rounded shape show backColour.
    dc.FillSolidRect(&item, ArgbToColorRef(backColour));
    if (rounded) {
        const auto r = static_cast<float>(cornerRadius);
        DrawRoundRect(&dc, 0, 0, static_cast<float>(item.Width() - 1), static_cast<float>(item.Height() - 1),
                      r, r, r, r, state == BUTTON_DISABLED, borderColours[i], 1, TRUE, fillColours[i]);
    }
    glyph.Layout(splitX, item.top, item.right, item.bottom);
    {
        // The inner block ends the Graphics object before plain GDI drawing goes on with the same
        // DC.
        Graphics graphics(dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        Point points[3];
        for (int k = 0; k < 3; ++k) {
            points[k] = Point(glyph.down[k].x, glyph.down[k].y);
        }
        if (glyph.chevron) {
            const Color colour(glyphColours[i]);
            Pen pen(colour, static_cast<REAL>(glyph.penWidth));
            graphics.DrawLines(&pen, points, 3);
        } else {
            const Color colour(glyphColours[i]);
            SolidBrush brush(colour);
            graphics.FillPolygon(&brush, points, 3);
        }
    }
    CPen white(PS_SOLID, 1, 0xFFFFFF);
    CPen* old = dc.SelectObject(&white);
    dc.MoveTo(splitX, item.top + 3);
    dc.LineTo(splitX + 1, item.bottom - 3);
    // The old pen goes back before white is destroyed, since a selected pen must not be deleted.
    dc.SelectObject(old);
    DrawKitText(dc, GetWindowTextString(), CRect(0, item.top, splitX, item.bottom), font, textColours[i],
                kTextFlags);
}

void CMyInsertBt::DrawImageLook(CDC& dc, const CRect& item, bool selected)
{
    const int i = StateIndex();
    if (rounded) {
        DrawRoundRectSimple(&dc, 1, 1, static_cast<float>(item.Width() - 2),
                            static_cast<float>(item.Height() - 2), 10, backColour, 1, backColour);
    }
    const int frame = ButtonStripFrame(frameCount, state, true);
    auto image = LoadStrip(CString(imagePath));
    if (image && frame != 0) {
        const int imageW = static_cast<int>(image->GetWidth());
        const int imageH = static_cast<int>(image->GetHeight());
        // A negative frame stands for the whole image, and frame 0 draws none. A strip 120 wide
        // with 4 frames gives 30 for each.
        const int frameWidth = frame < 0 ? imageW : imageW / frameCount;
        CRect dest = item;
        if (imageWidth) {
            dc.FillSolidRect(&item, 0xFFFFFF);
            dest = IconDestination(item, imageX, imageWidth, frameWidth, imageH);
        } else if (centreImage) {
            dest = CRect(CPoint((item.Width() - frameWidth) / 2, (item.Height() - imageH) / 2),
                         CSize(frameWidth, imageH));
        }
        DrawStripFrame(dc, *image, frame, frameCount, dest);
    }
    const int r = item.right;
    // Centres the triangle, 8 high: in an item 40 high from top 0 it runs from 16 to 24.
    const int y = item.top + (item.Height() - 8) / 2;
    {
        Graphics graphics(dc.GetSafeHdc());
        SolidBrush grey(Color(0xFF808080));
        const Point triangle[3] = {Point(r - 22, y), Point(r - 12, y), Point(r - 17, y + 8)};
        graphics.FillPolygon(&grey, triangle, 3);
        Pen separator(Color(0xFFA4A4A4), 2);
        graphics.DrawLine(&separator, r - 28, item.top + 5, r - 28, item.bottom - 5);
    }
    // The text lies between the icon's area and the separator, 28 from the right edge.
    CRect text(imageX + imageWidth, item.top, r - 28, item.bottom);
    if (textAtBottom) {
        text.top = text.bottom - 18;
    }
    if (selected) {
        // Moves the text by one pixel while the button is held down.
        text.OffsetRect(1, 1);
    }
    DrawKitText(dc, GetWindowTextString(), text, font, textColours[i], kTextFlags);
}
