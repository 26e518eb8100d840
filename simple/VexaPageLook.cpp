/*
 * Paints the page background and sets up rounded buttons by writing their look fields directly;
 * StyleVexaButton sets colours and font, PlaceVexaButton position and text area.
 */
#include "simple/VexaPageLook.h"

#include "controls/CMyButton.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"

#include <algorithm>
#include <iterator>

namespace {
// COLORREF stores blue, green, red and ARGB alpha, red, green, blue, so this and kPageFill are the
// same colour, RGB 230, 244, 245. Change both together.
constexpr COLORREF kVexaPageLookPageColour = 0xF5F4E6;
constexpr ARGB kPageFill = 0xFFE6F4F5;
constexpr ARGB kFrameColour = 0xFFD8D8D8;
} // namespace

void DrawVexaPageFrame(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, kVexaPageLookPageColour);
    // One pixel less each way keeps the right and bottom outline inside the client area.
    DrawRoundRect(&dc, 0, 0, static_cast<float>(client.Width() - 1), static_cast<float>(client.Height() - 1),
                  8, 8, 8, 8, TRUE, kFrameColour, 1, TRUE, kPageFill);
}

void StyleVexaButton(CMyButton& button, const ARGB (&fills)[4], ARGB border, const COLORREF (&texts)[4],
                     int fontSize)
{
    button.roundedLook = 1;
    button.look.showIcon = 0;
    std::copy(std::begin(fills), std::end(fills), button.look.fillColours);
    std::fill(std::begin(button.look.borderColours), std::end(button.look.borderColours), border);
    std::copy(std::begin(texts), std::end(texts), button.textColours);
    button.SetFont(g_strUiFontFace, ScaleMean(fontSize), 400, 1);
}

void PlaceVexaButton(CMyButton& button, const CRect& rect)
{
    button.MoveWindow(&rect);
    // Relative to the button, so it starts at 0, 0 and must be set again whenever the size
    // changes.
    button.look.textRect = RECT{0, 0, rect.Width(), rect.Height()};
    button.Invalidate();
}
