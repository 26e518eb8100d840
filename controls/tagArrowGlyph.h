#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

// The drop-down arrow of combo boxes, the split button, the grid and the protocol view. The
// owner lays it out before each paint and draws one triangle, filled or as a chevron.
struct tagArrowGlyph
{
    int width = 9;
    int height = 7;
    int size3 = 11;
    int penWidth = 2;
    DWORD fillColour = 0xFF808080;  // ARGB, filled triangle
    DWORD lineColour = 0xFF333333;  // ARGB, chevron pointing down
    DWORD lineColour2 = 0xFF333333; // ARGB, chevron pointing up
    POINT down[3] = {};
    POINT up[3] = {};
    POINT left[3] = {};
    POINT right[3] = {};
    int chevron = 0; // nonzero: draw the points as a line of penWidth

    // Centres the glyph box in the rectangle and computes the four triangles.
    void Layout(int rectLeft, int rectTop, int rectRight, int rectBottom);
};
