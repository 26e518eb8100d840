#pragma once

// A memory context on a white bitmap, for the drawing tests.

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CRect.h"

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
        CRect box(width, height, 0, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (dc.GetPixel(x, y) != white) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        }
        return box;
    }
    CDC dc;
    CBitmap bitmap;
    int width;
    int height;
};
