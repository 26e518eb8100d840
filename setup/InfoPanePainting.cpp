/*
 * Paints the background, heading and labels of information panes and sets the look of the fields,
 * lists and buttons on them. Positions are given in design units and scaled while drawing, and the
 * styling functions only set properties on controls the caller owns.
 */
#include "setup/InfoPanePainting.h"

#include "controls/CMyButton.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "platform/CBrush.h"
#include "platform/CDC.h"

#include <algorithm>
#include <iterator>

namespace {

// Scales the four edges instead of position and size, so rectangles that share an edge in the
// design still meet after rounding.
CRect Scaled(const CRect& design)
{
    return CRect(ScaleX(design.left), ScaleY(design.top), ScaleX(design.right), ScaleY(design.bottom));
}

} // namespace

void PaintInfoPanel(CDC& dc, const CRect& client)
{
    CBrush page(kPageBackColour);
    dc.FillRect(&client, &page);
    // The page colour filled first stays visible outside the rounded corners. One pixel is taken
    // off each side so that the outline's right and bottom edges fall inside the client area.
    DrawRoundRectSimple(&dc, 0.0f, 0.0f, static_cast<float>(client.Width() - 1),
                        static_cast<float>(client.Height() - 1), 8.0f, 0xFFD8D8D8, 1.0f, 0xFFFFFFFF);
}

void PaintInfoPane(CDC& dc, const CRect& client, const CString& heading,
                   const std::vector<tagPaneLabel>& labels, CFont& font)
{
    PaintInfoPanel(dc, client);
    CBrush accent(kPaneAccentColour);
    // Bar and stem are both centred on (34, 35) and together form a plus sign in front of the
    // heading.
    const CRect bar = Scaled(CRect(28, 33, 40, 37));
    const CRect stem = Scaled(CRect(32, 29, 36, 41));
    dc.FillRect(&bar, &accent);
    dc.FillRect(&stem, &accent);
    DrawKitText(dc, heading, Scaled(CRect(44, 24, 316, 46)), font, kPaneAccentColour, kTextLeftLine);
    for (const tagPaneLabel& label : labels) {
        DrawKitText(dc, label.text, Scaled(label.designRect), font, kPaneLabelColour, kTextLeftLine);
    }
}

void StyleInfoField(CMyNewEdit& field)
{
    // Each list has one entry per field state; the last one is the greyed look.
    const ARGB borders[4] = {0xFFD8D8D8, 0xFF06919D, 0xFF06919D, 0xFFD8D8D8};
    const ARGB backs[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF7F7F7};
    const COLORREF texts[4] = {kPaneLabelColour, kPaneLabelColour, kPaneLabelColour, 0x979797};
    std::copy(std::begin(borders), std::end(borders), field.borderColours);
    std::copy(std::begin(backs), std::end(backs), field.backColours);
    std::copy(std::begin(texts), std::end(texts), field.textColours);
    std::copy(std::begin(texts), std::end(texts), field.selectedTextColours);
    field.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
}

void StyleSampleField(CMyNewEdit& field, int fontSize)
{
    StyleInfoField(field);
    std::fill(std::begin(field.selectionColours), std::end(field.selectionColours), RGB(0x7E, 0xD3, 0xDB));
    // Replaces the font that StyleInfoField has just set, so it has to come after that call.
    field.SetFont(g_strUiFontFace, fontSize, 400, 1);
}

void StyleSampleDropList(CMyNewCb& list, int fontSize)
{
    list.readOnly = 1;
    // Keeps the text clear of the drop arrow at the right.
    list.rightMargin = ScaleX(44);
    list.arrow.width = ScaleX(12);
    list.arrow.height = ScaleY(8);
    list.list.SetFont(g_strUiFontFace, fontSize, 400, 1);
}

void StyleInfoButton(CMyButton& button)
{
    button.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    button.stateStyle = 1;
    button.gradient = 1;
    button.backColour = 0xFFFFFF;
}
