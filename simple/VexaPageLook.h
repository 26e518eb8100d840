#pragma once

// The look the sub-pages of a simplified experiment share: the page's rounded frame on the light
// theme colour, and rounded buttons whose text fills the button.

#include "platform/CDC.h"
#include "platform/CRect.h"
#include "platform/Colors.h"

class CMyButton;

// The page's background: the light theme colour inside a rounded grey frame (radius 8).
void DrawVexaPageFrame(CDC& dc, const CRect& client);
// A rounded button of one border colour in every state, the given fills (normal, hovered,
// pressed, disabled) and text colours, in the user-interface face at fontSize x the mean scale.
void StyleVexaButton(CMyButton& button, const ARGB (&fills)[4], ARGB border, const COLORREF (&texts)[4],
                     int fontSize);
// Moves a rounded button and lets its text take the whole button.
void PlaceVexaButton(CMyButton& button, const CRect& rect);
