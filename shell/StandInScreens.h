#pragma once

// What the two main windows share: the theme's bands, the program's pictures, the product's
// caption and logo, and the caption buttons.
// Lengths are design pixels of the 1920 x 1030 layout unless a parameter says it is already
// scaled.

#include "external/cyclonix/CLinkList.h"
#include "platform/CDC.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"

namespace Gdiplus {
class Image;
}

// The caption of the product, shown beside the logo.
inline constexpr const char16_t* kProductCaption = u"VEXA V2.1.14";
// The product's logo, in the tab strip's corner.
inline constexpr const char16_t* kLogoPath = u".\\BkPic\\logo.png";

// A picture of BkPic, loaded once by its window (first frame of a strip of frameCount), stretched
// into dest; FALSE when there is none (the file did not load).
BOOL DrawProgramPicture(CDC& dc, Gdiplus::Image* picture, const CRect& dest, int frameCount = 1);
// Left-to-right gradient over rect.
void FillHorizontalGradient(CDC& dc, const CRect& rect, ARGB from, ARGB to);

// Copies the paint regions of a window from its off-screen picture; the whole client area while it
// has none.
void CopyPaintRects(CDC* target, CDC& source, const CLinkList<RECT>& rects, const CRect& client);

class CMyButton;

// A caption button (glyph 1 minimise, 2 maximise, 3 close) of the given fills per state and a
// glyph white when normal and hovered, black when pressed and disabled.
void StyleCaptionButton(CMyButton& button, int glyph, const ARGB (&fills)[4], int fontSize);
// Shows button as the chosen one of a row (state 3, or 4 for a row whose chosen button is
// disabled) and every other button of the row as normal.
void ChooseInRow(CMyButton* const* row, int count, const CMyButton* chosen, int chosenState);
