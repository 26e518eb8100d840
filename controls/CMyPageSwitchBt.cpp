/*
 * Draws a page tab with a close cross at its right end and turns mouse input into a button press
 * or a close request. Painting computes closeRect and the mouse handlers test against it, so the
 * hit area is that of the latest paint. A press on the cross only posts kCloseRequest with the
 * tab's serial number; closing is left to the parent. Other input goes to CKitButton, mostly
 * withheld while the tab shows the current page.
 */
#include "controls/CMyPageSwitchBt.h"

#include "controls/ScreenScale.h"
#include "platform/WindowDefs.h"

using namespace Gdiplus;

int CMyPageSwitchBt::lastSerialNumber = 0;

// Unlike the other kit buttons, the tab repaints without erasing on hover and leave.
CMyPageSwitchBt::CMyPageSwitchBt() : CKitButton(FALSE), serialNumber(++lastSerialNumber) {}

int CMyPageSwitchBt::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Sizes are scaled in place, so values assigned after creation must already be in screen
    // pixels, and a second pass would scale them twice.
    closeWidth = ScaleX(closeWidth);
    closeHeight = ScaleY(closeHeight);
    closeMargin = ScaleX(closeMargin);
    closeGap = ScaleX(closeGap);
    return CButton::OnCreate(lpCreateStruct);
}

void CMyPageSwitchBt::SetImage(CString path, int frames, int width, int x, int gap, BOOL redraw)
{
    SetButtonImage(*this, path, frames, width, x, gap, redraw);
}

void CMyPageSwitchBt::OnMouseMove(UINT nFlags, CPoint point)
{
    const BOOL hot = PtInRect(&closeRect, point);
    // Capture keeps moves coming when the pointer leaves the tab straight from the cross, so
    // closeHot can still be cleared. The flag marks a capture taken here; one already held by a
    // press is not released when the pointer moves off the cross.
    if (hot && GetCapture() != this) {
        SetCapture();
        m_bCloseCapture = 1;
    } else if (!hot && m_bCloseCapture) {
        m_bCloseCapture = 0;
        if (GetCapture() == this) {
            ReleaseCapture();
        }
    }
    if (hot != closeHot) {
        closeHot = hot;
        Invalidate(FALSE);
    }
    // The current page's tab ignores the mouse.
    if (state != BUTTON_CURRENT_PAGE) {
        CKitButton::OnMouseMove(nFlags, point);
    }
}

void CMyPageSwitchBt::OnMouseHover(UINT nFlags, CPoint point)
{
    if (state != BUTTON_CURRENT_PAGE) {
        CKitButton::OnMouseHover(nFlags, point);
    }
}

void CMyPageSwitchBt::OnMouseLeave()
{
    if (state != BUTTON_CURRENT_PAGE) {
        CKitButton::OnMouseLeave();
    }
}

void CMyPageSwitchBt::OnLButtonDown(UINT nFlags, CPoint point)
{
    // While running is set, a press on the cross falls through to the ordinary button press.
    if (PtInRect(&closeRect, point) && !running) {
        if (CWnd* parent = GetParent()) {
            parent->PostMessage(kCloseRequest, static_cast<WPARAM>(serialNumber), 0);
        }
        return;
    }
    // From here the press owns the capture.
    m_bCloseCapture = 0;
    if (state != BUTTON_CURRENT_PAGE) {
        CKitButton::OnLButtonDown(nFlags, point);
    }
}

// The first press of a double-click on the close box has already asked to close.
void CMyPageSwitchBt::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (PtInRect(&closeRect, point) && !running) {
        return;
    }
    CKitButton::OnLButtonDblClk(nFlags, point);
}

void CMyPageSwitchBt::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (state != BUTTON_CURRENT_PAGE) {
        CKitButton::OnLButtonUp(nFlags, point);
    }
}

void CMyPageSwitchBt::OnCaptureChanged(CWnd* pWnd)
{
    if (pWnd != this) {
        m_bCloseCapture = 0;
    }
    if (pWnd != this) {
        Invalidate(FALSE);
    }
    CButton::OnCaptureChanged(pWnd);
}

void CMyPageSwitchBt::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* itemDC = CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    KitCanvas canvas(itemDC, rect, true);
    CDC& dc = canvas.dc();
    const int w = rect.Width();
    const int h = rect.Height();
    const CRect local(0, 0, w, h);
    if (transparent) {
        // The background is taken once, before this tab has painted; a later copy could contain
        // the tab's own pixels.
        if (firstPaint) {
            snapshot.Take(itemDC, w, h);
            firstPaint = 0;
        }
        snapshot.StretchInto(&dc, w, h);
    }
    const ARGB closeColour =
        closeHot ? 0xFF20447C : (running && state != BUTTON_CURRENT_PAGE ? 0xFF00575F : 0xFF8B8E93);
    if (state == BUTTON_CURRENT_PAGE) {
        dc.FillSolidRect(&local, selectedBack);
    } else if (running) {
        dc.FillSolidRect(&local, 0xFFFFFF);
        Graphics graphics(dc.GetSafeHdc());
        const int g = ScaleX(100);
        // With g = 100 and w = 240, opacity falls from 0xFF to 0x7F over the first 100 pixels,
        // then to 0 over the other 140. A tab no wider than g gets a single fade, since the second
        // brush would have no width.
        if (g < w) {
            LinearGradientBrush first(Rect(0, 0, g, h), Color(0xFF06919D), Color(0x7F06919D),
                                      LinearGradientModeHorizontal);
            graphics.FillRectangle(&first, 0, 0, g, h);
            LinearGradientBrush rest(Rect(g, 0, w - g, h), Color(0x7F06919D), Color(0x00FFFFFF),
                                     LinearGradientModeHorizontal);
            graphics.FillRectangle(&rest, g, 0, w - g, h);
        } else {
            LinearGradientBrush whole(Rect(0, 0, w, h), Color(0x8B06919D), Color(0x0006919D),
                                      LinearGradientModeHorizontal);
            graphics.FillRectangle(&whole, 0, 0, w - 6, h);
        }
    } else if (!transparent) {
        dc.FillSolidRect(&local, backColour);
    }
    if (imageMode && frameCount > 0) {
        if (auto image = LoadStrip(imagePath)) {
            const int frameWidth = static_cast<int>(image->GetWidth()) / frameCount;
            const int imageH = static_cast<int>(image->GetHeight());
            CRect dest = local;
            // With neither imageWidth nor centreImage set, the frame is stretched over the whole
            // tab.
            if (imageWidth) {
                dest = IconDestination(local, imageX, imageWidth, frameWidth, imageH);
            } else if (centreImage) {
                dest = CRect(CPoint((w - frameWidth) / 2, (h - imageH) / 2), CSize(frameWidth, imageH));
            }
            DrawStripFrame(dc, *image, 1, frameCount, dest);
        }
    }
    // With w = 200, closeWidth = 10 and closeMargin = 8 the cross spans x 182 to 192. Halves round
    // down separately: h = 30 and closeHeight = 9 give y 10 to 19.
    closeRect =
        RECT{w - closeWidth - closeMargin, (h - closeHeight) / 2, w - closeMargin, closeHeight / 2 + h / 2};
    {
        Graphics graphics(dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        Pen pen(Color(closeColour), static_cast<REAL>(2 * g_dScaleMean));
        graphics.DrawLine(&pen, closeRect.left, closeRect.top, closeRect.right, closeRect.bottom);
        graphics.DrawLine(&pen, closeRect.right, closeRect.top, closeRect.left, closeRect.bottom);
    }
    // A caption shortened to its room keeps a gap before the cross instead of running into it.
    const CRect text(textGap + imageX + imageWidth, 0, closeRect.left - closeGap, h);
    DrawKitText(dc, GetWindowTextString(), text, font, textColours[StateIndex()],
                drawFlags | DT_PATH_ELLIPSIS);
    canvas.CopyTo(itemDC);
}
