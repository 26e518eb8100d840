/*
 * Paints an owner-drawn push button in one of several looks and keeps its enabled state in step
 * with its window. DrawItem picks the look from the mode flags in a fixed order, draws it on a
 * canvas whose origin is the button's corner and copies the result to the item's DC at the end;
 * the bitmap look alone draws straight to that DC. The looks read their colours from four-entry
 * tables indexed by StateIndex(). The setters also work before the window exists: they store the
 * value and skip the repaint. The functions at the end fill in the fields for pop-up dialogs.
 */
#include "controls/CMyButton.h"

#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "platform/CBrush.h"
#include "platform/CPen.h"
#include "platform/WindowDefs.h"

#include <algorithm>

using namespace Gdiplus;

CMyButton::CMyButton(BOOL isTransparent) : transparent(isTransparent) {}

void CMyButton::SetImage(CString path, int frames, int width, int x, int gap, BOOL redraw)
{
    SetButtonImage(*this, path, frames, width, x, gap, redraw);
}

// Before the window exists only the state is stored. Enabling goes back to normal from whatever
// state the button was in, hovered and pressed included. Disabling first drops the mouse tracking
// that belongs to the live window, then clears its flag, and only then sets the disabled state.
void CMyButton::EnableButton(BOOL enable)
{
    if (enable) {
        state = BUTTON_NORMAL;
    } else {
        if (m_hWnd) {
            CancelHoverAndLeave(m_hWnd);
        }
        tracking = 0;
        state = BUTTON_DISABLED;
    }
    if (m_hWnd) {
        EnableWindow(enable);
        Invalidate();
    }
}

void CMyButton::SetIconPath(CString path, BOOL redraw)
{
    look.iconPath = path;
    // Only the rounded look draws this icon, so in the other looks a new path changes nothing on
    // screen.
    if (redraw && roundedLook && m_hWnd) {
        Invalidate();
    }
}

void CMyButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* itemDC = CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // The order of these tests decides between flags set together. Bitmap mode beats everything,
    // lampMode counts only with imageMode, and roundedLook beats stateStyle. With imageMode set,
    // stateStyle does not choose the look but serves as the background inside DrawPng.
    if (bitmapMode) {
        DrawBitmapStyle(*itemDC, rect, selected);
        return;
    }
    KitCanvas canvas(itemDC, rect, true);
    CDC& dc = canvas.dc();
    const CRect local(0, 0, rect.Width(), rect.Height());
    if (imageMode && lampMode) {
        DrawLamp(dc, local);
    } else if (imageMode) {
        DrawPng(dc, local, selected);
    } else if (roundedLook) {
        // The item's own DC goes along because a transparent button must copy what lies behind it
        // from there; the canvas does not hold those pixels.
        DrawRounded(dc, itemDC, local);
    } else if (stateStyle) {
        DrawStateRect(dc, local);
    } else if (captionMode) {
        DrawCaptionGlyph(dc, itemDC, local);
    } else {
        DrawPlain(dc, local);
    }
    canvas.CopyTo(itemDC);
}

// The program ships no bitmap resources, so a bitmap-mode button shows only its text.
void CMyButton::DrawBitmapStyle(CDC& dc, const CRect& item, bool selected)
{
    CRect text(item);
    text.right -= rightInset;
    // Multiplying before dividing keeps the integer result exact: a width of 30 on a screen 2560
    // wide gives 76800 / 1920 = 40, while 2560 / 1920 taken first would give 1.
    text.left = imageWidth * g_nScreenWidth / 1920 + imageX;
    if (selected) {
        text.OffsetRect(1, 1);
    }
    DrawKitText(dc, GetWindowTextString(), text, font, textColours[StateIndex()], kTextCentredLine);
}

void CMyButton::DrawLamp(CDC& dc, const CRect& item)
{
    // Pressed and disabled share the fixed frame 5, so blinking shows only in the other two
    // states, where blinkPhase switches between the on and off frames.
    const int frame =
        (state == BUTTON_PRESSED || state == BUTTON_DISABLED) ? 5 : (blinkPhase ? lampFrameOn : lampFrameOff);
    // A frame of -1, or one past the end of the strip, gives a plain filled lamp. A strip with
    // fewer than five frames therefore turns into this fill while pressed or disabled.
    if (frame == -1 || frame > frameCount) {
        dc.FillSolidRect(&item, 0xC75B03);
        return;
    }
    auto image = LoadStrip(imagePath);
    if (!image || frameCount < 1) {
        return;
    }
    const int frameWidth = static_cast<int>(image->GetWidth()) / frameCount;
    DrawStripFrame(dc, *image, frame, frameCount,
                   IconDestination(item, 0, frameWidth, frameWidth, static_cast<int>(image->GetHeight())));
}

void CMyButton::DrawPng(CDC& dc, const CRect& item, bool selected)
{
    if (stateStyle) {
        DrawStateRect(dc, item);
    } else {
        dc.FillSolidRect(&item, 0xFFFFFF);
    }
    const int frame = ButtonStripFrame(frameCount, state, true);
    auto image = LoadStrip(imagePath);
    // Frame 0 means no picture at all. A negative frame means the whole image is one picture, so
    // its width is not divided by the frame count.
    if (image && frame != 0) {
        const int imageW = static_cast<int>(image->GetWidth());
        const int imageH = static_cast<int>(image->GetHeight());
        const int frameWidth = frame < 0 ? imageW : imageW / frameCount;
        CRect dest;
        // The first setting that applies places the picture: an icon column of imageWidth, then
        // centred at its own size, then stretched across the button at its own height, then
        // stretched over the whole button. Centring a 24 by 24 frame in a 100 by 40 button puts it
        // at 38, 8.
        if (imageWidth) {
            dest = IconDestination(item, imageX, imageWidth, frameWidth, imageH);
        } else if (centreImage) {
            dest = CRect(CPoint((item.Width() - frameWidth) / 2, (item.Height() - imageH) / 2),
                         CSize(frameWidth, imageH));
        } else if (imageBackdrop) {
            dc.FillSolidRect(&item, 0xFBF7F6);
            dest = CRect(0, 0, item.Width(), imageH);
        } else {
            dest = item;
        }
        DrawStripFrame(dc, *image, frame, frameCount, dest);
    }
    CRect text(item);
    if (selected && pressOffset) {
        text.OffsetRect(1, 1);
    }
    // The caption starts to the right of the icon column: imageX 10, imageWidth 24 and textGap 6
    // move its left edge by 40.
    text.left += textGap + imageX + imageWidth;
    DrawKitText(dc, GetWindowTextString(), text, font, textColours[StateIndex()], drawFlags);
}

// The item's DC shows the parent's background only until the button has first been painted there,
// so the copy is taken once, before the canvas reaches the DC, and reused. After a change behind
// the button firstPaint must be set again, or the old background stays. A resized button gets the
// old copy stretched.
void CMyButton::FillSnapshotBackground(CDC& dc, CDC* itemDC, const CRect& item)
{
    if (firstPaint) {
        snapshot.Take(itemDC, item.Width(), item.Height());
        firstPaint = 0;
    }
    snapshot.StretchInto(&dc, item.Width(), item.Height());
}

void CMyButton::DrawRounded(CDC& dc, CDC* itemDC, const CRect& item)
{
    const int i = StateIndex();
    const ARGB fillColour = look.fillColours[i];
    // Only the normal and hovered states can go without a fill; pressed and disabled are filled
    // whatever the flags say.
    const bool noFill =
        (state == BUTTON_NORMAL && look.noFillNormal) || (state == BUTTON_HOVERED && look.noFillHover);
    if (transparent) {
        FillSnapshotBackground(dc, itemDC, item);
    } else {
        dc.FillSolidRect(&item, ArgbToColorRef(fillColour));
    }
    if (look.drawFrame) {
        const auto r = static_cast<float>(look.cornerRadius);
        // Taking the border width off both sides keeps the right and bottom edges of the outline
        // inside the button.
        DrawRoundRect(&dc, 0, 0, static_cast<float>(item.Width() - look.borderWidth),
                      static_cast<float>(item.Height() - look.borderWidth), r, r, r, r, TRUE,
                      look.borderColours[i], static_cast<float>(look.borderWidth), !noFill, fillColour);
    } else if (!noFill) {
        dc.FillSolidRect(&item, ArgbToColorRef(fillColour));
    }
    if (look.showIcon) {
        if (auto icon = LoadStrip(look.iconPath)) {
            int frame = 1;
            if (look.iconFrames == 2) {
                const bool pressedOrDisabled = state == BUTTON_PRESSED || state == BUTTON_DISABLED;
                // With iconToggle 0 a pressed or disabled button shows frame 1 and the others
                // frame 2; a nonzero iconToggle swaps them.
                frame = (pressedOrDisabled == (look.iconToggle != 0)) ? 2 : 1;
            }
            // The four numbers are left, top, width and height, so {10, 5, 20, 20} becomes the
            // rectangle 10, 5, 30, 25.
            const int* r = look.iconRect;
            DrawStripFrame(dc, *icon, frame, std::max(1, look.iconFrames),
                           CRect(r[0], r[1], r[0] + r[2], r[1] + r[3]));
        }
    }
    if (wrapText) {
        DrawWrappedCaption(dc, textColours[i]);
    } else {
        DrawKitText(dc, GetWindowTextString(), look.textRect, font, textColours[i], kTextCentredLine);
    }
}

// DT_VCENTER works for single lines only, so the wrapped text is measured first and its top worked
// out by hand. An area 60 high with text 36 high starts 12 lower; text taller than the area starts
// at its top.
void CMyButton::DrawWrappedCaption(CDC& dc, COLORREF colour)
{
    const CString caption = GetWindowTextString();
    const CRect area(look.textRect);
    CRect needed = area;
    // DT_CALCRECT measures with the font selected in the DC and draws nothing, so the button's
    // font must be in place before the call.
    CFont* old = dc.SelectObject(&font);
    dc.DrawText(caption, &needed, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    dc.SelectObject(old);
    const int top = area.top + std::max(0, (area.Height() - needed.Height()) / 2);
    DrawKitText(dc, caption, CRect(area.left, top, area.right, area.bottom), font, colour,
                DT_CENTER | DT_WORDBREAK);
}

void CMyButton::DrawStateRect(CDC& dc, const CRect& item)
{
    const int i = StateIndex();
    // This colour stays visible in the four corners outside the rounded shape, so it should match
    // the surface the button lies on.
    dc.FillSolidRect(&item, backColour);
    const auto w = static_cast<float>(item.Width() - 1);
    const auto h = static_cast<float>(item.Height() - 1);
    if (gradient) {
        DrawRoundRectGradient(&dc, 0, 0, w, h, 4, 4, 4, 4, borderColours[i], 1, fillColours[i],
                              bottomColours[i]);
    } else {
        DrawRoundRect(&dc, 0, 0, w, h, 4, 4, 4, 4, TRUE, borderColours[i], 1, TRUE, fillColours[i]);
    }
    // For an image button this is only the background; DrawPng draws the caption later, over the
    // picture.
    if (!imageMode) {
        DrawKitText(dc, GetWindowTextString(), item, font, textColours[i], kTextCentredLine);
    }
}

void CMyButton::DrawCaptionGlyph(CDC& dc, CDC* itemDC, const CRect& item)
{
    if (transparent) {
        FillSnapshotBackground(dc, itemDC, item);
    }
    const int i = StateIndex();
    const int w = item.Width();
    const int h = item.Height();
    // A normal button gets no fill, so the glyph stands directly on the background; hovered,
    // pressed and disabled ones get a rounded patch.
    if (state >= 2) {
        DrawRoundRect(&dc, 0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1), 4, 4, 4, 4, FALSE, 0,
                      1, TRUE, fillColours[i]);
    }
    // One side for both directions: on a screen scaled unevenly the square stays a square and the
    // cross keeps its right angles.
    const int s = std::min(ScaleX(12), ScaleY(12));
    const int left = (w - s) / 2;
    const int top = (h - s) / 2;
    Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    if (captionGlyph == 1) {
        Pen pen(Color(0xFFFFFFFF), 2);
        graphics.DrawLine(&pen, left, (h - 2) / 2, left + s, (h - 2) / 2);
    } else if (captionGlyph == 2) {
        Pen pen(Color(0xFFFFFFFF), 1);
        graphics.DrawRectangle(&pen, left, top, s, s);
        // The second rectangle, one pixel further in, makes the outline two pixels thick like the
        // strokes of the other glyphs.
        graphics.DrawRectangle(&pen, left + 1, top + 1, s - 2, s - 2);
    } else if (captionGlyph == 3) {
        Pen pen(Color(0xFFFFFFFF), 2);
        graphics.DrawLine(&pen, left, top, left + s, top + s);
        graphics.DrawLine(&pen, left + s, top, left, top + s);
    }
    DrawKitText(dc, GetWindowTextString(), item, font, textColourNow, kTextCentredLine);
}

void CMyButton::DrawPlain(CDC& dc, const CRect& item)
{
    const int i = StateIndex();
    CPen pen(PS_SOLID, state == BUTTON_NORMAL ? 1 : 2, ArgbToColorRef(borderColours[i]));
    CBrush brush(ArgbToColorRef(fillColours[i]));
    textColourNow = textColours[i];
    if (frameMode) {
        CPen* oldPen = dc.SelectObject(&pen);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.RoundRect(item.left, item.top, item.right, item.bottom, 5, 5);
        // The outer rounded frame is drawn with the state's pen on white; the inner rectangle, two
        // pixels in, has a black outline and the state's fill.
        dc.SelectStockObject(BLACK_PEN);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.Rectangle(item.left + 2, item.top + 2, item.right - 2, item.bottom - 2);
        // The local brush and pen must leave the DC before they are destroyed at the end of the
        // method.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    } else {
        dc.FillRect(&item, &brush);
    }
    DrawKitText(dc, GetWindowTextString(), item, font, textColourNow, kTextCentredLine);
}

namespace {

void StylePopupButton(CMyButton& button, int fontSize)
{
    button.SetFont(g_strUiFontFace, ScaleMean(fontSize), 400, 1);
    button.stateStyle = 1;
    button.gradient = 1;
    button.backColour = 0xFFFFFF;
}

} // namespace

void StyleOkButton(CMyButton& button, int fontSize)
{
    // The entries run normal, hovered, pressed, disabled. Fills and bottoms are ARGB, while the
    // text colours are COLORREF with blue in the high byte.
    static constexpr ARGB kFills[4] = {0xFF38E0EF, 0xFF3AEFFF, 0xFF06919D, 0xFFF1F1F1};
    static constexpr ARGB kBottoms[4] = {0xFF06919D, 0xFF38E0EF, 0xFF028D99, 0xFFD8D8D8};
    static constexpr COLORREF kTexts[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xC4C4C6};
    StylePopupButton(button, fontSize);
    std::copy(std::begin(kFills), std::end(kFills), button.fillColours);
    std::copy(std::begin(kBottoms), std::end(kBottoms), button.bottomColours);
    std::copy(std::begin(kTexts), std::end(kTexts), button.textColours);
}

// The second button gets only the shared style, so its colours stay as they are in its tables: the
// grey defaults unless the owner has changed them.
void StyleOkCancelButtons(CMyButton& first, CMyButton& second, int fontSize)
{
    StyleOkButton(first, fontSize);
    StylePopupButton(second, fontSize);
}
