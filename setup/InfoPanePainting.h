#pragma once

// The look the two panes of the basic settings page share: a rounded white panel on the page
// colour, a teal accent cross before the heading, and single-line labels at design positions.

#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"

#include <vector>

class CDC;
class CFont;

struct tagPaneLabel
{
    CString text;
    CRect designRect; // design pixels, scaled when painted
};

constexpr COLORREF kPageBackColour = 0xF5F4E6;   // RGB E6F4F5 as written
constexpr COLORREF kPaneAccentColour = 0x9D9106; // RGB 06919D
constexpr COLORREF kPaneLabelColour = 0x654539;  // RGB 394565

// The rounded white panel with its grey outline, on the page colour, over the whole client area.
void PaintInfoPanel(CDC& dc, const CRect& client);
// The panel with the accent cross, the heading and the labels.
void PaintInfoPane(CDC& dc, const CRect& client, const CString& heading,
                   const std::vector<tagPaneLabel>& labels, CFont& font);

class CMyButton;
class CMyNewCb;
class CMyNewEdit;

// The fields' look (grey outline, teal when hovered or focused, grey fill and text when
// disabled) and the pane buttons' flat white look, in the pane font.
void StyleInfoField(CMyNewEdit& field);
void StyleInfoButton(CMyButton& button);

// The text of a disabled field of the sample forms, lighter than the panes' own.
constexpr COLORREF kSampleFieldDisabledText = 0xC6C6C6;
// A field of the sample forms (the well editor, the sample information form): the fields' look
// with selected text on teal, in a font of fontSize (scaled).
void StyleSampleField(CMyNewEdit& field, int fontSize);
// Their drop-down lists besides: read only, with room at the right for the arrow, and the list
// in the same font.
void StyleSampleDropList(CMyNewCb& list, int fontSize);
