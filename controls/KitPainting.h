#pragma once

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/Gdiplus.h"
#include "platform/WindowDefs.h"

#include <memory>

class CFont;

// Painting helpers every kit control shares: the off-screen canvas that is copied to the window in
// one step, image strips of equal frames, and the kit's text and hover conventions.

// The text layouts the windows use most: one line, centred both ways or left-aligned.
constexpr UINT kTextCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kTextLeftLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

// An off-screen bitmap the size of a rectangle, optionally starting from a context's pixels.
class KitCanvas
{
public:
    KitCanvas(CDC* target, const CRect& rect, bool startFromTarget);
    CDC& dc() { return m_dc; }
    void CopyTo(CDC* target);

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CRect m_rect;
};

// Background snapshot of a transparent control: taken from the first paint's pixels and reused.
struct KitSnapshot
{
    std::unique_ptr<CDC> dc;
    std::unique_ptr<CBitmap> bitmap;
    int width = 0;
    int height = 0;

    void Take(CDC* source, int w, int h);
    void StretchInto(CDC* dest, int w, int h);
};

// A loaded image strip; null image when the file is missing or unreadable.
std::unique_ptr<Gdiplus::Image> LoadStrip(const CString& path);

// Frame (1-based) a push-button strip of frameCount frames shows in state 1-4: -1 the whole
// image, 0 nothing. Five-frame strips are known only to image strips (pngStrip).
int ButtonStripFrame(int frameCount, int state, bool pngStrip);

// Draws frame (1-based; -1 the whole image) of frameCount into dest, bicubic with flipped tiling
// at the edges, the way every kit control draws its strips.
void DrawStripFrame(CDC& dc, Gdiplus::Image& image, int frame, int frameCount, const CRect& dest);

// Destination of an icon of iconWidth at x: centred vertically when lower than the item, no
// wider than the frame or the room right of x.
CRect IconDestination(const CRect& item, int x, int iconWidth, int frameWidth, int imageHeight);

void DrawKitText(CDC& dc, const CString& text, CRect rect, CFont& font, COLORREF colour, UINT flags);
// Width in pixels of text drawn on one line in font: what a caption needs to show whole.
int KitTextWidth(CFont& font, const CString& text);

// Text broken between words (and between wide characters) to the rectangle's width: its size.
CSize MeasureWrappedText(CFont& font, const CString& text, int width);
// The widest word of a text: narrower than this, a column breaks inside a word.
int WidestWord(CFont& font, const CString& text);
// Text broken into lines to the rectangle's width and drawn as one block, centred vertically;
// flags give the horizontal alignment (DT_LEFT, DT_CENTER or DT_RIGHT).
void DrawWrappedKitText(CDC& dc, const CString& text, const CRect& rect, CFont& font, COLORREF colour,
                        UINT flags);

// Arms hover (1 ms) and leave notifications for wnd; the result of the request.
BOOL TrackHoverAndLeave(HWND wnd);
void CancelHoverAndLeave(HWND wnd);

// Esc keys are swallowed by the kit's buttons so that a focused button does not close its dialog.
bool IsEscapeKeyMessage(const MSG* msg);
