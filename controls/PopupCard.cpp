/*
 * Lays out and paints pop-up dialogs that cover the work area and show a card over a darkened
 * backdrop. A dialog is sized first, then its card is centred in the client area, children are
 * placed on the card, and the area around them is split into paint rectangles. PaintPopupCard
 * composes backdrop and card off screen and copies those rectangles alone, so the children are not
 * painted over. The backdrop snapshot belongs to the caller and must live as long as the dialog is
 * painted.
 */
#include "controls/PopupCard.h"

#include "controls/CMyStatic.h"
#include "controls/CRectManage.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "platform/CPen.h"
#include "platform/CWnd.h"
#include "platform/DesktopFunctions.h"

namespace {

// Weight of black out of 255: 32 turns a white 255 into about 223.
constexpr BYTE kBackdropDimming = 0x20;
constexpr ARGB kBodyFill = 0xFFFFFFFF;
constexpr ARGB kBodyBorder = 0xFFC5C5C5;
constexpr ARGB kTitleFill = 0xFF06919D;
constexpr COLORREF kSeparator = RGB(0xD8, 0xD8, 0xD8);
constexpr COLORREF kCardText = RGB(0x39, 0x45, 0x65);

void DimBackdrop(CDC& dc, CDC* pDC, const CRect& client, KitSnapshot& backdrop)
{
    // Taken once and then reused. A second snapshot would pick up the dialog's own darkened
    // picture and darken it again.
    if (!backdrop.dc) {
        backdrop.Take(pDC, client.Width(), client.Height());
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), backdrop.dc.get(), 0, 0, SRCCOPY);
    CDC black;
    CBitmap blackBitmap;
    black.CreateCompatibleDC(pDC);
    // One black pixel is enough, because AlphaBlend stretches it over the whole client area.
    blackBitmap.CreateCompatibleBitmap(pDC, 1, 1);
    black.SelectObject(&blackBitmap);
    black.FillSolidRect(0, 0, 1, 1, 0x000000);
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = kBackdropDimming;
    dc.AlphaBlend(0, 0, client.Width(), client.Height(), &black, 0, 0, 1, 1, blend);
}

void DrawCard(CDC& dc, const tagPopupCard& look)
{
    const CRect& card = look.card;
    const float r = look.cornerRadius;
    const BOOL outlined = look.borderWidth > 0.0f ? TRUE : FALSE;
    const float pen = outlined ? look.borderWidth : 1.0f;
    const auto left = static_cast<float>(card.left);
    const auto top = static_cast<float>(card.top);
    const auto width = static_cast<float>(card.Width());
    const auto title = static_cast<float>(look.titleHeight);
    // The body starts below the title band with square top corners and the band has square bottom
    // ones, so the two meet in a straight seam. The band is drawn second, so its outline lies on
    // top there.
    DrawRoundRect(&dc, left, top + title, width, static_cast<float>(card.Height()) - title, 0, 0, r, r,
                  outlined, outlined ? kBodyBorder : 0, pen, TRUE, kBodyFill);
    const float titlePen = look.titleBorderWidth > 0.0f ? look.titleBorderWidth : pen;
    DrawRoundRect(&dc, left, top, width, title, r, r, 0, 0, outlined, outlined ? look.titleBorder : 0, titlePen,
                  TRUE, kTitleFill);
    if (look.titleFont != nullptr) {
        CRect band(card.left, card.top, card.right, card.top + look.titleHeight);
        band.DeflateRect(10, 5);
        DrawKitText(dc, look.title, band, *look.titleFont, look.titleColour,
                    kTextCentredLine);
    }
    // The offset counts from the card's top, title band included. LineTo leaves out its end point,
    // so the line stops at the card's last pixel column.
    if (look.separatorY >= 0) {
        CPen line(PS_SOLID, 1, kSeparator);
        CPen* old = dc.SelectObject(&line);
        dc.MoveTo(card.left, card.top + look.separatorY);
        dc.LineTo(card.right, card.top + look.separatorY);
        dc.SelectObject(old);
    }
}

} // namespace

void CoverWorkArea(CWnd& dialog)
{
    RECT workArea{0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    // The work area is in screen pixels already and is not scaled. SWP_NOZORDER makes the null
    // window argument ignored.
    dialog.SetWindowPos(nullptr, workArea.left, workArea.top, workArea.right - workArea.left,
                        workArea.bottom - workArea.top, SWP_NOZORDER);
}

// Width and height are final pixels, unlike the design units of PlaceOnCard. In a 1920 x 1040
// client area a 600 x 400 card starts at (660, 320). The dialog must have its final size before
// this is called.
CRect CentredCard(const CWnd& dialog, int width, int height)
{
    CRect client;
    dialog.GetClientRect(&client);
    const int left = client.left + (client.Width() - width) / 2;
    const int top = client.top + (client.Height() - height) / 2;
    return CRect(left, top, left + width, top + height);
}

void PlaceOnCard(CWnd& child, const CRect& card, int x, int y, int width, int height)
{
    // The card's corner is in client pixels already, so only the offsets and sizes are scaled.
    child.MoveWindow(card.left + ScaleX(x), card.top + ScaleY(y), ScaleX(width), ScaleY(height));
}

void SplitAroundChildren(CRectManage& rects, const CWnd& dialog, std::initializer_list<const CWnd*> children)
{
    dialog.GetClientRect(&rects.clientRect);
    // Emptied first, so that a repeated call does not add the children twice. Call again after a
    // child moves, or the old rectangles stay in use.
    rects.childRects.RemoveAll();
    for (const CWnd* child : children) {
        CRect r;
        child->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, while the paint rectangles are in the
        // dialog's client coordinates.
        dialog.ScreenToClient(&r);
        rects.AddChildRect(r.left, r.top, r.Width(), r.Height());
    }
    rects.CalcPaintRects();
}

void StyleCardText(CMyStatic& label, int fontHeight, UINT drawFlags)
{
    // The opaque white matches the card's body, so the label suits the body and not the teal title
    // band. The font height is passed on unscaled.
    label.opaque = 1;
    label.backColour = 0xFFFFFF;
    label.textColour = kCardText;
    label.SetFont(g_strUiFontFace, fontHeight, 400, 1);
    label.drawFlags = drawFlags;
}

void PaintPopupCard(CDC* pDC, const CRect& client, KitSnapshot& backdrop, const tagPopupCard& look,
                    const CLinkList<RECT>& paintRects)
{
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    DimBackdrop(dc, pDC, client, backdrop);
    DrawCard(dc, look);
    // Source and target positions are the same, since the canvas covers the client area. With an
    // empty list nothing reaches the screen.
    for (auto* node = paintRects.head; node; node = node->next) {
        const RECT& p = node->value;
        pDC->BitBlt(p.left, p.top, p.right - p.left, p.bottom - p.top, &dc, p.left, p.top, SRCCOPY);
    }
}
