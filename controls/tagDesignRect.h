#pragma once

#include "controls/ScreenScale.h"
#include "platform/CRect.h"

// A rectangle of a page's design (1920 x 1030), scaled to the screen when laid out.
struct tagDesignRect
{
    int x, y, width, height;

    CRect Scaled() const
    {
        const int left = ScaleX(x);
        const int top = ScaleY(y);
        return CRect(left, top, left + ScaleX(width), top + ScaleY(height));
    }
    // Bar controls keep their proportions: their height follows the x scale.
    CRect ScaledBar() const
    {
        const int left = ScaleX(x);
        const int top = ScaleY(y);
        return CRect(left, top, left + ScaleX(width), top + ScaleX(height));
    }
};

// The same rectangle as a plain call, for layouts written as lists of calls.
inline CRect DesignRect(int x, int y, int width, int height)
{
    return CRect(ScaleX(x), ScaleY(y), ScaleX(x + width), ScaleY(y + height));
}
