/*
 * Gives edits and check boxes one common set of fonts and colours by writing them straight into
 * the control. Sizes go through the global screen scales at the moment of the call, so those must
 * be set first, and a later change of scale needs another call.
 */
#include "controls/ParamLooks.h"

#include "controls/CMyCheckButton.h"
#include "controls/CMyNewEdit.h"
#include "controls/ScreenScale.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kFontSize = 18;
constexpr int kFontWeight = 400;
// Per state: normal, hovered, focused, disabled.
constexpr ARGB kEditBorders[4] = {0xFFD8D8D8, 0xFF06919D, 0xFF06919D, 0xFFD8D8D8};
// Each of these tables is indexed by the same state order, so an entry must keep its place in all
// three.
constexpr ARGB kEditBacks[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF7F7F7};
constexpr COLORREF kEditTexts[4] = {RGB(57, 69, 101), RGB(57, 69, 101), RGB(57, 69, 101), RGB(198, 198, 198)};
constexpr COLORREF kEditSelection = RGB(126, 211, 219);

} // namespace

void SetParamEditLook(CMyNewEdit& edit)
{
    // ScaleMean cuts off the fraction: at a mean scale of 0.75 the 18 becomes 13, not 13.5.
    edit.SetFont(g_strUiFontFace, ScaleMean(kFontSize), kFontWeight, 1);
    edit.colour = RGB(86, 86, 86);
    // Each copy writes four entries, so the control's arrays must hold at least four.
    std::copy(std::begin(kEditBorders), std::end(kEditBorders), edit.borderColours);
    std::copy(std::begin(kEditBacks), std::end(kEditBacks), edit.backColours);
    std::copy(std::begin(kEditTexts), std::end(kEditTexts), edit.textColours);
    std::fill(std::begin(edit.selectionColours), std::end(edit.selectionColours), kEditSelection);
}

void SetParamCheckLook(CMyCheckButton& box)
{
    box.SetImage(u".\\BkPic\\CheckBox.png", 4, ScaleX(20), FALSE);
    box.textGap = ScaleX(8);
    box.textColour = RGB(96, 98, 102);
    box.checkedTextColour = RGB(6, 145, 157);
    box.SetFont(g_strUiFontFace, ScaleMean(kFontSize), kFontWeight, 1);
    // The second font repeats the first, so both font slots of the box have the same size and
    // weight.
    box.SetFont2(g_strUiFontFace, ScaleMean(kFontSize), kFontWeight, 1);
}
