/*
 * Adds constructors, in-place moves and value operators to POINT without adding data, so it can be
 * used where a POINT is expected.
 */
#pragma once

#include "platform/Geometry.h"

class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    /* Deliberately implicit, so a plain POINT can be passed where a CPoint is wanted. */
    CPoint(POINT point) : POINT(point) {}

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void SetPoint(int x0, int y0)
    {
        x = x0;
        y = y0;
    }

    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const CPoint& a, const CPoint& b) { return !(a == b); }
    friend CPoint operator+(const CPoint& a, const CPoint& b) { return CPoint(a.x + b.x, a.y + b.y); }
    friend CPoint operator-(const CPoint& a, const CPoint& b) { return CPoint(a.x - b.x, a.y - b.y); }
    CPoint& operator+=(const CPoint& other)
    {
        Offset(other.x, other.y);
        return *this;
    }
    CPoint& operator-=(const CPoint& other)
    {
        /* Subtracting is moving by the negated offset: (5, 5) minus (2, 3) gives (3, 2). */
        Offset(-other.x, -other.y);
        return *this;
    }
};
