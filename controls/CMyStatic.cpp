/*
 * Paints the whole label in OnPaint on an off-screen canvas that starts from the window's pixels
 * and is copied back in one step. The layers go down in a fixed order: rounded background,
 * transparent snapshot, image or flat colour, then text on top. SetImage only stores its settings,
 * and the strip is loaded from its path while painting. OnTimer flips blinkOn and invalidates, and
 * DrawImage reads that flag to choose the frame.
 */
#include "controls/CMyStatic.h"

#include "controls/RoundShapes.h"
#include "platform/CPaintDC.h"
#include "platform/WindowDefs.h"

CMyStatic::CMyStatic(BOOL isTransparent) : transparent(isTransparent) {}

void CMyStatic::PreSubclassWindow()
{
    ModifyStyle(0, SS_OWNERDRAW);
    CStatic::PreSubclassWindow();
}

void CMyStatic::SetImage(CString path, int width, int x, int gap, BOOL redraw, int frames)
{
    imageMode = 1;
    imagePath = path;
    imageWidth = width;
    imageX = x;
    textGap = gap;
    if (frames > 0) {
        frameCount = frames;
    }
    if (redraw && m_hWnd) {
        Invalidate();
    }
}

BOOL CMyStatic::OnEraseBkgnd(CDC*)
{
    // Claiming the erase is done keeps the system from filling the background before OnPaint,
    // which would flicker.
    return TRUE;
}

void CMyStatic::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 3) {
        blinkOn = !blinkOn;
        Invalidate(FALSE);
    }
    CStatic::OnTimer(nIDEvent);
}

void CMyStatic::OnPaint()
{
    CPaintDC paint(this);
    CRect rect;
    GetClientRect(&rect);
    KitCanvas canvas(&paint, rect, true);
    CDC& dc = canvas.dc();
    if (roundedBack) {
        dc.FillSolidRect(&rect, roundedCorner);
        const auto r = static_cast<float>(roundedRadius);
        DrawRoundRect(&dc, 0, 0, static_cast<float>(rect.Width() - 1), static_cast<float>(rect.Height() - 1),
                      r, r, r, r, FALSE, 0, 1, TRUE, roundedFill);
    }
    if (transparent) {
        if (firstPaint) {
            // The canvas already holds these pixels on the first paint, so only later paints need
            // to stretch the snapshot in.
            snapshot.Take(&paint, rect.Width(), rect.Height());
            firstPaint = 0;
        } else {
            snapshot.StretchInto(&dc, rect.Width(), rect.Height());
        }
    }
    // The program ships no bitmap resources: a bitmap-mode label shows its text only.
    if (!bitmapMode && imageMode) {
        DrawImage(dc, rect);
    } else if (!bitmapMode && opaque) {
        dc.FillSolidRect(&rect, backColour);
    }
    DrawLabelText(dc, rect);
    canvas.CopyTo(&paint);
}

void CMyStatic::DrawImage(CDC& dc, const CRect& item)
{
    const bool noFrame = frameIndex == -1 || frameIndex > frameCount;
    int frame = frameIndex;
    if (!blinkMode) {
        if (noFrame) {
            dc.FillSolidRect(&item, 0x262626);
            return;
        }
    } else if (!blinkOn) {
        dc.FillSolidRect(&item, 0xC75B03);
        if (noFrame) {
            return;
        }
        // The dark half of a blink swaps the frame: index 3 or 5 shows frame 4, any other index
        // shows frame 2.
        frame = (frameIndex == 3 || frameIndex == 5) ? 4 : 2;
    } else if (noFrame) {
        return;
    }
    auto image = LoadStrip(imagePath);
    if (!image || frameCount < 1 || frame < 1) {
        return;
    }
    const int frameWidth = static_cast<int>(image->GetWidth()) / frameCount;
    const int imageH = static_cast<int>(image->GetHeight());
    const CRect dest = imageWidth ? IconDestination(item, imageX, imageWidth, frameWidth, imageH) : item;
    DrawStripFrame(dc, *image, frame, frameCount, dest);
}

void CMyStatic::DrawLabelText(CDC& dc, const CRect& item)
{
    const CString text = GetWindowTextString();
    if (text.IsEmpty()) {
        return;
    }
    if (singleLine) {
        drawFlags |= DT_SINGLELINE;
    }
    CRect rect(item);
    // Text starts after the image: imageX 4, imageWidth 16 and textGap 6 put it at 26.
    rect.left = textGap + imageX + imageWidth;
    // DrawText centres vertically only for a single line, so a multi-line block is measured and
    // moved down by hand. In a height of 60, text 40 high leaves 20 spare and starts 10 lower.
    if (!(drawFlags & DT_SINGLELINE) && (drawFlags & DT_VCENTER)) {
        CRect measured(rect);
        CFont* old = dc.SelectObject(&font);
        dc.DrawText(text, &measured, drawFlags | DT_CALCRECT);
        dc.SelectObject(old);
        const int spare = rect.Height() - measured.Height();
        if (spare > 0) {
            rect.DeflateRect(0, spare / 2);
        }
    }
    DrawKitText(dc, text, rect, font, textColour, drawFlags);
}
