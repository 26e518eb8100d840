#pragma once

#include "platform/Colors.h"
#include "platform/Geometry.h"

// The drop-down arrow of combo boxes, the split button, the grid and the protocol view.
struct tagArrowGlyph
{
    int width = 9;
    int height = 7;
    int size3 = 11;
    int penWidth = 2;
    ARGB fillColour = 0xFF808080;
    ARGB lineColour = 0xFF333333;
    ARGB lineColour2 = 0xFF333333;
    POINT down[3]{};
    POINT up[3]{};
    POINT left[3]{};
    POINT right[3]{};
    int chevron = 0;

    // Centres the glyph box in the rectangle and computes the four triangles.
    void Layout(int l, int t, int r, int b)
    {
        const int x0 = l + (r - width - l) / 2;
        const int y0 = t + (b - height - t) / 2;
        const int w = width;
        const int h = height;
        down[0] = {x0, y0}, down[1] = {x0 + w / 2, y0 + h}, down[2] = {x0 + w, y0};
        up[0] = {x0, y0 + h}, up[1] = {x0 + w / 2, y0}, up[2] = {x0 + w, y0 + h};
        left[0] = {x0 + w, y0}, left[1] = {x0, y0 + h / 2}, left[2] = {x0 + w, y0 + h};
        right[0] = {x0, y0}, right[1] = {x0 + w, y0 + h / 2}, right[2] = {x0, y0 + h};
    }
};
