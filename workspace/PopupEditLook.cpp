/*
 * Gives popup edits and labels their common font scaling and text colour. Edits also get border,
 * background and selection colours for each of four states.
 */
#include "workspace/PopupEditLook.h"

#include "controls/CMyNewEdit.h"
#include "controls/CMyStatic.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"

namespace {
// COLORREF holds blue in the high byte: this is red 0x39, green 0x45, blue 0x65. The ARGB tables
// below put red before blue.
constexpr COLORREF kLabelText = 0x654539;
}

void StylePopupEdit(CMyNewEdit& edit, int fontSize)
{
    edit.SetFont(g_strUiFontFace, ScaleMean(fontSize), 400, 1);
    const ARGB borders[4] = {0xFFD8D8D8, 0xFF06919D, 0xFF06919D, 0xFFD8D8D8};
    const ARGB backs[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF7F7F7};
    const COLORREF texts[4] = {kLabelText, kLabelText, kLabelText, 0x979797};
    for (int state = 0; state < 4; ++state) {
        edit.borderColours[state] = borders[state];
        edit.backColours[state] = backs[state];
        edit.textColours[state] = texts[state];
        edit.selectionColours[state] = 0xDBD37E;
    }
}

void StylePopupLabel(CMyStatic& label, int fontSize)
{
    StyleCardText(label, ScaleMean(fontSize), kTextLeftLine);
    // Set after StyleCardText so that this colour is the one that remains.
    label.textColour = kLabelText;
}
