/*
 * Drawing and button helpers that keep no state of their own: each works on the device context,
 * picture or buttons handed to it. The caller owns these and decides when to call.
 */
#include "shell/StandInScreens.h"

#include "controls/CMyButton.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "platform/CDialog.h"
#include "platform/CFont.h"
#include "platform/CWnd.h"
#include "platform/DesktopFunctions.h"
#include "platform/GdiDefs.h"
#include "platform/Gdiplus.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"

#include <algorithm>
#include <iterator>

BOOL DrawProgramPicture(CDC& dc, Gdiplus::Image* picture, const CRect& dest, int frameCount)
{
    if (picture == nullptr) {
        return FALSE;
    }
    DrawStripFrame(dc, *picture, 1, frameCount, dest);
    return TRUE;
}

void FillHorizontalGradient(CDC& dc, const CRect& rect, ARGB from, ARGB to)
{
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    // The brush reaches one pixel past each side, because a linear gradient repeats beyond its
    // ends and could show the wrong colour at the border. For a rectangle from 0 to 100 it runs
    // from -1 to 101.
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(rect.left - 1, rect.top),
                                       Gdiplus::Point(rect.right + 1, rect.top), Gdiplus::Color(from),
                                       Gdiplus::Color(to));
    graphics.FillRectangle(&brush, rect.left, rect.top, rect.Width(), rect.Height());
}

void StyleCaptionButton(CMyButton& button, int glyph, const ARGB (&fills)[4], int fontSize)
{
    button.captionMode = 1;
    button.captionGlyph = glyph;
    std::copy(std::begin(fills), std::end(fills), button.fillColours);
    const COLORREF texts[4] = {0xFFFFFF, 0xFFFFFF, 0, 0};
    std::copy(std::begin(texts), std::end(texts), button.textColours);
    button.SetFont(g_strUiFontFace, ScaleMean(fontSize), 400, 1);
}

void ChooseInRow(CMyButton* const* row, int count, const CMyButton* chosen, int chosenState)
{
    for (int i = 0; i < count; ++i) {
        CMyButton* button = row[i];
        const int state = button == chosen ? chosenState : BUTTON_NORMAL;
        // The flag is set even when the state stays the same; only a changed state enables or
        // disables the window and repaints it, which spares the row needless redraws.
        button->chosen = button == chosen ? TRUE : FALSE;
        if (button->state != state) {
            button->state = state;
            button->EnableWindow(state != BUTTON_DISABLED);
            button->Invalidate();
        }
    }
}

void CopyPaintRects(CDC* target, CDC& source, const CLinkList<RECT>& rects, const CRect& client)
{
    if (rects.GetCount() == 0) {
        target->BitBlt(client.left, client.top, client.Width(), client.Height(), &source, client.left, client.top,
                       SRCCOPY);
        return;
    }
    for (const CLinkNode<RECT>* node = rects.head; node != nullptr; node = node->next) {
        const RECT& r = node->value;
        // Source and target share the same client coordinates, so the off-screen picture must
        // start at the window's own origin.
        target->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &source, r.left, r.top, SRCCOPY);
    }
}
