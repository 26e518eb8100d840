/*
 * Adds constructors and value operators to SIZE without adding data.
 */
#pragma once

#include "platform/Geometry.h"

class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int width, int height) : SIZE{width, height} {}
    /* Implicit, so a plain SIZE works where a CSize is expected. */
    CSize(SIZE size) : SIZE(size) {}

    void SetSize(int width, int height)
    {
        cx = width;
        cy = height;
    }

    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(const CSize& a, const CSize& b) { return !(a == b); }
    friend CSize operator+(const CSize& a, const CSize& b) { return CSize(a.cx + b.cx, a.cy + b.cy); }
    /* Not clamped: a larger right-hand size gives negative extents. */
    friend CSize operator-(const CSize& a, const CSize& b) { return CSize(a.cx - b.cx, a.cy - b.cy); }
};
