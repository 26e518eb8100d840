/*
 * Gives parameter edits and check boxes one shared look by setting fonts, colours and scaled sizes
 * on the control passed in. The functions keep no state and do not depend on each other.
 */
#include "analysis/ParamFieldLook.h"

#include "controls/CMyCheckButton.h"
#include "controls/CMyNewEdit.h"
#include "controls/ScreenScale.h"
#include "platform/Colors.h"

namespace {

constexpr int kFontSize = 18;
// The three tables are indexed by the same control state, so their entries must stay in the same
// order. The last state is the greyed one, with pale text on an off-white back.
constexpr ARGB kEditBorders[4] = {0xFFD8D8D8, 0xFF06919D, 0xFF06919D, 0xFFD8D8D8};
constexpr ARGB kEditBacks[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF7F7F7};
constexpr COLORREF kEditTexts[4] = {RGB(57, 69, 101), RGB(57, 69, 101), RGB(57, 69, 101), RGB(198, 198, 198)};
constexpr COLORREF kSelection = RGB(126, 211, 219);

} // namespace

void SetParamEditLook(CMyNewEdit& edit)
{
    edit.SetFont(g_strUiFontFace, ScaleMean(kFontSize), 400, 1);
    // This is the single colour of the CFontSet base, separate from the per-state textColours set
    // below.
    edit.CFontSet::textColour = RGB(86, 86, 86);
    for (int state = 0; state < 4; ++state) {
        edit.borderColours[state] = kEditBorders[state];
        edit.backColours[state] = kEditBacks[state];
        edit.textColours[state] = kEditTexts[state];
        edit.selectionColours[state] = kSelection;
    }
}

void SetParamCheckLook(CMyCheckButton& check)
{
    // The image path is relative, so it is looked up from the current directory.
    check.SetImage(u".\\BkPic\\CheckBox.png", 4, ScaleX(20), FALSE);
    check.textGap = ScaleX(8);
    check.textColour = RGB(96, 98, 102);
    check.checkedTextColour = RGB(6, 145, 157);
    check.SetFont(g_strUiFontFace, ScaleMean(kFontSize), 400, 1);
    // Both fonts get the same face, size and weight, so changing from one to the other does not
    // alter the text's width.
    check.SetFont2(g_strUiFontFace, ScaleMean(kFontSize), 400, 1);
}
