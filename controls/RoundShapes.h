#pragma once

#include "platform/CDC.h"
#include "platform/Colors.h"

// Rounded shapes and ellipses drawn anti-aliased on a device context. Colours are ARGB; a fill
// colour whose alpha byte is 0 means "fill with the outline colour". Each does nothing without
// a device context.

// Radii in the order top-left, top-right, bottom-right, bottom-left; fills, then outlines.
void DrawRoundRect(CDC* dc, float x, float y, float width, float height, float r1, float r2, float r3,
                   float r4, BOOL outline, ARGB outlineColour, float penWidth, BOOL fill, ARGB fillColour);
// One radius; outlines first, then fills, both always.
void DrawRoundRectSimple(CDC* dc, float x, float y, float width, float height, float radius,
                         ARGB outlineColour, float penWidth, ARGB fillColour);
// Vertical gradient fill, then the outline. The gradient runs over (0, 0, width, height).
void DrawRoundRectGradient(CDC* dc, float x, float y, float width, float height, float r1, float r2, float r3,
                           float r4, ARGB outlineColour, float penWidth, ARGB topColour, ARGB bottomColour);
// An ellipse at (left, top) sized right - left - 1 by bottom - top - 1: filled, then outlined.
void DrawEllipseFilled(CDC* dc, ARGB outlineColour, float penWidth, ARGB fillColour, int left, int top,
                       int right, int bottom);

struct tagLegend;

// The legend in rect: the frame with square top and rounded bottom corners, then each entry's
// circle and text from left + leftMargin on one row, in the legend's font and text colour. A text
// wider than its designed box (tagLegend::charWidth) gets the room it needs; a row that would not
// fit the rect is drawn with narrower margin and gaps. Only a row too long even so runs past the
// right edge. -1 no device context, -2 empty rect, -3 no legend or no entries, 0 drawn.
int DrawLegend(CRect rect, CDC* dc, tagLegend* legend);
