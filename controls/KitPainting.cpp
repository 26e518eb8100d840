/*
 * Holds the drawing steps that kit controls combine while painting. A control draws into a
 * KitCanvas and copies it to the window at the end, and a KitSnapshot keeps background pixels for
 * later paints. For images, LoadStrip opens the file, ButtonStripFrame turns a state into a frame
 * number, IconDestination places it and DrawStripFrame draws it. The text helpers select the
 * caller's font only for the duration of a call and put the old one back, since a font must not be
 * deleted while selected.
 */
#include "controls/KitPainting.h"

#include "platform/CFont.h"
#include "platform/CWnd.h"
#include "platform/WindowDefs.h"

using namespace Gdiplus;

KitCanvas::KitCanvas(CDC* target, const CRect& rect, bool startFromTarget) : m_rect(rect)
{
    m_dc.CreateCompatibleDC(target);
    // Made compatible with the target, because a new memory context holds a monochrome bitmap and
    // would yield another. The minimum of 1 gives an empty rectangle a bitmap too.
    m_bitmap.CreateCompatibleBitmap(target, std::max(1, rect.Width()), std::max(1, rect.Height()));
    m_dc.SelectObject(&m_bitmap);
    if (startFromTarget) {
        // The canvas has its origin at the rectangle's corner, so drawing on it uses coordinates
        // from 0,0 and CopyTo adds the offset back.
        m_dc.BitBlt(0, 0, rect.Width(), rect.Height(), target, rect.left, rect.top, SRCCOPY);
    }
}

void KitCanvas::CopyTo(CDC* target)
{
    target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dc, 0, 0, SRCCOPY);
}

void KitSnapshot::Take(CDC* source, int w, int h)
{
    // Replacing the context first releases the old one before the bitmap that was selected into it
    // is deleted.
    dc = std::make_unique<CDC>();
    bitmap = std::make_unique<CBitmap>();
    dc->CreateCompatibleDC(source);
    bitmap->CreateCompatibleBitmap(source, std::max(1, w), std::max(1, h));
    dc->SelectObject(bitmap.get());
    dc->BitBlt(0, 0, w, h, source, 0, 0, SRCCOPY);
    width = w;
    height = h;
}

void KitSnapshot::StretchInto(CDC* dest, int w, int h)
{
    // Nothing is drawn until Take has run. A size other than the captured one stretches the old
    // pixels.
    if (dc) {
        dest->StretchBlt(0, 0, w, h, dc.get(), 0, 0, width, height, SRCCOPY);
    }
}

std::unique_ptr<Image> LoadStrip(const CString& path)
{
    if (path.IsEmpty()) {
        return nullptr;
    }
    auto image = std::make_unique<Image>(path.GetString());
    // The GDI+ constructor reports a failed load only through its status.
    if (image->GetLastStatus() != Ok || image->GetWidth() == 0) {
        return nullptr;
    }
    return image;
}

int ButtonStripFrame(int frameCount, int state, bool pngStrip)
{
    // Rows are the frame count, columns the state. A three-frame strip in state 4 reuses frame 3,
    // while a five-frame strip shows frame 4 for both states 3 and 4.
    static constexpr int kFrames[5][4] = {
        {-1, -1, -1, -1}, {1, 1, 2, 2}, {1, 2, 3, 3}, {1, 2, 3, 4}, {1, 1, 4, 4}};
    if (state < 1 || state > 4 || frameCount < 1 || frameCount > 5 || (frameCount == 5 && !pngStrip)) {
        return 0;
    }
    return kFrames[frameCount - 1][state - 1];
}

void DrawStripFrame(CDC& dc, Image& image, int frame, int frameCount, const CRect& dest)
{
    const int imageWidth = static_cast<int>(image.GetWidth());
    const int imageHeight = static_cast<int>(image.GetHeight());
    const int frameWidth = frameCount > 0 ? imageWidth / frameCount : 0;
    // Frame 2 of 3 in a strip 90 wide is read from x 30 at width 30. Integer division leaves any
    // remainder at the right edge unused.
    const int srcX = frame < 0 ? 0 : (frame - 1) * frameWidth;
    const int srcWidth = frame < 0 ? imageWidth : frameWidth;
    if (srcWidth <= 0 || dest.IsRectEmpty()) {
        return;
    }
    Graphics graphics(dc.GetSafeHdc());
    graphics.SetInterpolationMode(InterpolationModeBicubic);
    ImageAttributes attributes;
    // Bicubic sampling reads past the image border; mirrored pixels there keep the edges from
    // fading into transparency.
    attributes.SetWrapMode(WrapModeTileFlipXY);
    graphics.DrawImage(&image, Rect(dest.left, dest.top, dest.Width(), dest.Height()), srcX, 0, srcWidth,
                       imageHeight, UnitPixel, &attributes);
}

CRect IconDestination(const CRect& item, int x, int iconWidth, int frameWidth, int imageHeight)
{
    (void)iconWidth;
    const int height = std::min(imageHeight, item.Height());
    // An image 16 high in an item 30 high starts at 7. The item's own left and top are not added,
    // so the result suits an item that starts at 0,0.
    const int top = imageHeight < item.Height() ? (item.Height() - imageHeight) / 2 : 0;
    const int width = std::min(item.Width() - x, frameWidth);
    return CRect(x, top, x + width, top + height);
}

void DrawKitText(CDC& dc, const CString& text, CRect rect, CFont& font, COLORREF colour, UINT flags)
{
    if (text.IsEmpty()) {
        return;
    }
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    dc.DrawText(text, &rect, flags);
    dc.SelectObject(old);
}

int KitTextWidth(CFont& font, const CString& text)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font);
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

CSize MeasureWrappedText(CFont& font, const CString& text, int width)
{
    if (text.IsEmpty()) {
        return CSize(0, 0);
    }
    CDC dc;
    CFont* old = dc.SelectObject(&font);
    CRect needed(0, 0, std::max(1, width), 0);
    dc.DrawText(text, &needed, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    dc.SelectObject(old);
    return CSize(needed.Width(), needed.Height());
}

int WidestWord(CFont& font, const CString& text)
{
    // Broken at every chance, the widest line is the widest word.
    return static_cast<int>(MeasureWrappedText(font, text, 1).cx);
}

void DrawWrappedKitText(CDC& dc, const CString& text, const CRect& rect, CFont& font, COLORREF colour,
                        UINT flags)
{
    if (text.IsEmpty()) {
        return;
    }
    // Only the horizontal alignment is kept: DT_SINGLELINE from the caller would stop the
    // wrapping.
    const UINT across = flags & (DT_LEFT | DT_CENTER | DT_RIGHT);
    const int height = static_cast<int>(MeasureWrappedText(font, text, rect.Width()).cy);
    // A block 30 high in a rectangle 50 high starts 10 down; one that is too tall starts at the
    // top and loses its end.
    const int top = rect.top + std::max(0, (rect.Height() - height) / 2);
    DrawKitText(dc, text, CRect(rect.left, top, rect.right, rect.bottom), font, colour,
                across | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
}

BOOL TrackHoverAndLeave(HWND wnd)
{
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = wnd;
    track.dwHoverTime = 1;
    return TrackMouseEvent(&track);
}

void CancelHoverAndLeave(HWND wnd)
{
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_HOVER | TME_LEAVE | TME_CANCEL;
    track.hwndTrack = wnd;
    TrackMouseEvent(&track);
}

bool IsEscapeKeyMessage(const MSG* msg)
{
    // The range takes in the release of Esc as well as the press. A null message gives false.
    return msg && msg->message >= WM_KEYFIRST && msg->message <= 265 && msg->wParam == VK_ESCAPE;
}
