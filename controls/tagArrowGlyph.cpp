/*
 * Computes the corner points of an arrow box for four directions, with the tip as the middle point
 * of each, so a line through them in order forms a chevron.
 */
#include "controls/tagArrowGlyph.h"

void tagArrowGlyph::Layout(int rectLeft, int rectTop, int rectRight, int rectBottom)
{
    // A width of 9 in a rectangle from 0 to 30 starts at 10.
    const int x0 = rectLeft + (rectRight - width - rectLeft) / 2;
    const int y0 = rectTop + (rectBottom - height - rectTop) / 2;
    const int w = width;
    const int h = height;
    down[0] = {x0, y0};
    down[1] = {x0 + w / 2, y0 + h};
    down[2] = {x0 + w, y0};
    up[0] = {x0, y0 + h};
    up[1] = {x0 + w / 2, y0};
    up[2] = {x0 + w, y0 + h};
    left[0] = {x0 + w, y0};
    left[1] = {x0, y0 + h / 2};
    left[2] = {x0 + w, y0 + h};
    right[0] = {x0, y0};
    right[1] = {x0 + w, y0 + h / 2};
    right[2] = {x0, y0 + h};
}
