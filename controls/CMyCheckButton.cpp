/*
 * Draws a two-state button entirely by itself and holds the tick in its own field, since an
 * owner-drawn button has no check state in Windows. The mouse handlers flip that field and then
 * pass the message to CButton, so an owner handling the click reads the new value. DrawItem puts
 * the box and the caption together on a canvas, with the mode flags choosing the shape and the
 * tick and enabled state choosing frame and colours.
 */
#include "controls/CMyCheckButton.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "platform/CBrush.h"
#include "platform/WindowDefs.h"

#include <algorithm>

CMyCheckButton::CMyCheckButton() : CFontSet(TRUE) {}

void CMyCheckButton::PreSubclassWindow()
{
    // Windows asks for DrawItem only with the owner-draw type. The whole type field is cleared
    // first because button types are numbers, not separate bits, and a leftover one would combine
    // into another type.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

void CMyCheckButton::SetImage(std::u16string path, int frames, int width, BOOL redraw)
{
    imageMode = 1;
    imagePath = std::move(path);
    frameCount = frames;
    imageWidth = width;
    if (redraw && m_hWnd) {
        Invalidate();
    }
}

BOOL CMyCheckButton::OnEraseBkgnd(CDC*)
{
    // DrawItem covers the control from its canvas, so erasing first would only add flicker.
    return TRUE;
}

void CMyCheckButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A read-only box keeps the press from the base class, so no capture and no click follow.
    if (!readOnly) {
        CButton::OnLButtonDown(nFlags, point);
    }
}

// A release outside the box gives no click, so the box must not change either: the owner would
// never hear of the new state.
void CMyCheckButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (readOnly) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The capture shows that the press began on this box; a button held down elsewhere and
    // released here changes nothing. The flip comes before the base call, which sends the click.
    if (!noToggle && GetCapture() == this && client.PtInRect(point)) {
        checked = !checked;
        Invalidate();
    }
    CButton::OnLButtonUp(nFlags, point);
}

// Windows sends the second press of a quick pair as this message instead of another button-down,
// so the tick is flipped here too.
void CMyCheckButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (readOnly) {
        return;
    }
    if (!noToggle) {
        checked = !checked;
        Invalidate();
    }
    CButton::OnLButtonDblClk(nFlags, point);
}

int CMyCheckButton::PngFrame() const
{
    // Without an icon width the picture fills the control and has only two looks; being disabled
    // does not change the frame.
    if (!imageWidth) {
        return checked ? checkedFrame : 1;
    }
    const bool enabled = IsWindowEnabled() != FALSE;
    // Four frames are unticked, ticked, disabled unticked and disabled ticked. With three, both
    // disabled cases share frame 3; with two, being disabled does not show.
    switch (frameCount) {
    case 2:
        return checked ? 2 : 1;
    case 3:
        return !enabled ? 3 : (checked ? 2 : 1);
    case 4:
        return !enabled ? (checked ? 4 : 3) : (checked ? 2 : 1);
    default:
        return 1;
    }
}

CRect CMyCheckButton::IconRect(Gdiplus::Image& image, int height) const
{
    // A frame keeps its shape: on a screen scaled more across than down, a circle drawn into the
    // scaled width and the unscaled height would be an oval.
    const int frameW = static_cast<int>(image.GetWidth()) / std::max(frameCount, 1);
    const int frameH = static_cast<int>(image.GetHeight());
    if (frameW <= 0 || frameH <= 0) {
        return CRect(0, 0, 0, 0);
    }
    // The smallest ratio wins, and 1.0 stops enlargement. A 32 by 32 frame with imageWidth 24 and
    // height 40 gives 0.75, so it is drawn 24 by 24 at 0, 8.
    const double scale =
        std::min({1.0, static_cast<double>(imageWidth) / frameW, static_cast<double>(height) / frameH});
    const int width = std::max(1, static_cast<int>(frameW * scale + 0.5));
    const int drawnH = std::max(1, static_cast<int>(frameH * scale + 0.5));
    const int left = (imageWidth - width) / 2;
    const int top = (height - drawnH) / 2;
    return CRect(left, top, left + width, top + drawnH);
}

COLORREF CMyCheckButton::TextColour() const
{
    if (checked) {
        return checkedTextColour;
    }
    return IsWindowEnabled() ? textColour : disabledTextColour;
}

void CMyCheckButton::DrawBox(CDC& dc, const CRect& item)
{
    const int w = item.Width();
    const int h = item.Height();
    // The first mode set wins: picture, rounded fill, square box, circle, and last a plain fill of
    // the whole control.
    if (imageMode) {
        if (fillBack) {
            dc.FillSolidRect(&item, backColour);
        }
        auto image = LoadStrip(CString(imagePath));
        if (!image) {
            return;
        }
        const CRect dest = imageWidth ? IconRect(*image, h) : item;
        DrawStripFrame(dc, *image, PngFrame(), frameCount, dest);
    } else if (roundFill) {
        dc.FillSolidRect(&item, backColour);
        const ARGB fill = ColorRefToArgb(checked ? checkedColour : uncheckedColour);
        DrawRoundRect(&dc, 0.0f, 0.0f, static_cast<float>(w - 1), static_cast<float>(h - 1),
                      static_cast<float>(roundRadius), static_cast<float>(roundRadius),
                      static_cast<float>(roundRadius), static_cast<float>(roundRadius), FALSE, fill, 1.0f,
                      TRUE, fill);
    } else if (squareBox) {
        // The box is 14 pixels at every screen scale. In a 40 by 20 control it runs from 13, 3 to
        // 27, 17.
        const CRect box((w - 14) / 2, (h - 14) / 2, (w + 14) / 2, (h + 14) / 2);
        CBrush frame(RGB(0, 0, 0));
        dc.FrameRect(&box, &frame);
        CRect inside(box);
        inside.DeflateRect(1, 1);
        dc.FillSolidRect(&inside, checked ? 0xC55D01 : 0xFEFFFC);
    } else if (circleMode) {
        dc.FillSolidRect(&item, circleBack);
        if (checked) {
            DrawEllipseFilled(&dc, ColorRefToArgb(checkedColour), 1, ColorRefToArgb(checkedColour), 0, 0, w,
                              h);
        } else {
            DrawEllipseFilled(&dc, 0xFFD8D8D8, 1, ColorRefToArgb(uncheckedColour), 0, 0, w, h);
        }
    } else {
        dc.FillSolidRect(&item, checked ? checkedColour : uncheckedColour);
    }
}

void CMyCheckButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    // A frame count below 1 leaves the control undrawn, caption included, in the shape modes too.
    if (frameCount < 1) {
        return;
    }
    CDC* itemDC = CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    KitCanvas canvas(itemDC, rect, true);
    const CRect local(0, 0, rect.Width(), rect.Height());
    // The program ships no bitmap resources: a bitmap-mode box draws its text only.
    if (!bitmapMode) {
        DrawBox(canvas.dc(), local);
    }
    CRect text(local);
    text.left = textGap + imageWidth;
    text.right -= rightInset;
    DrawKitText(canvas.dc(), GetWindowTextString(), text, font, TextColour(), drawFlags);
    canvas.CopyTo(itemDC);
}
