#pragma once

// A memory context on a white bitmap, for the drawing tests.

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CRect.h"
#include "tests/support/PixelBox.h"

#include <algorithm>

inline constexpr COLORREF white = RGB(255, 255, 255);

class Canvas
{
public:
    Canvas(int width, int height) : width(width), height(height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, white);
    }
    // The box around every pixel that is not white.
    CRect Ink() const
    {
        return PixelBox(CRect(0, 0, width, height),
                        [this](int x, int y) { return dc.GetPixel(x, y) != white; });
    }
    CDC dc;
    CBitmap bitmap;
    int width;
    int height;
};
