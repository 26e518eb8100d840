/*
 * Wraps RECT with value-style geometry and no extra data. Most edits change the rectangle in
 * place, and the size, point and rectangle overloads unpack their argument and forward to a
 * coordinate version. Nothing here keeps the edges ordered, so a rectangle may have a negative
 * width or height until NormalizeRect is called.
 */
#pragma once

// Rectangle with right and bottom exclusive: Width() is right - left, and a point on the right
// or bottom edge is outside.

#include "platform/CPoint.h"
#include "platform/CSize.h"
#include "platform/Geometry.h"

#include <utility>

class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // A null pointer gives the all-zero rectangle.
    CRect(LPCRECT rect) : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
    // The size is added to the corner: (10, 20) with 30 by 40 gives right 40 and bottom 60.
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half: edges 0 and 5 centre on 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than having no area: (5, 5, 5, 5) has none, yet is not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    BOOL EqualRect(LPCRECT other) const { return ::EqualRect(this, other); }

    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT source) { ::CopyRect(this, source); }

    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // Each side moves outward by its own amount, so positive values grow the rectangle and
    // negative ones shrink it.
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // The argument is four margins, not a position, and must not be null.
    void InflateRect(LPCRECT by) { InflateRect(by->left, by->top, by->right, by->bottom); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(LPCRECT by) { DeflateRect(by->left, by->top, by->right, by->bottom); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Moves by the difference, so width and height are kept: left 10 moved to 25 shifts right by
    // 15 as well.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    void NormalizeRect()
    {
        // The two axes are handled separately, so (30, 5, 10, 20) becomes (10, 5, 30, 20).
        if (left > right) {
            std::swap(left, right);
        }
        if (top > bottom) {
            std::swap(top, bottom);
        }
    }

    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }

    // Lets a CRect be passed straight to functions taking a rectangle pointer; the pointer is to
    // this object and lasts only as long as it does.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    friend bool operator==(const CRect& a, const CRect& b) { return ::EqualRect(&a, &b); }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
    CRect& operator&=(const RECT& other)
    {
        ::IntersectRect(this, this, &other);
        return *this;
    }
    CRect& operator|=(const RECT& other)
    {
        ::UnionRect(this, this, &other);
        return *this;
    }
    friend CRect operator&(const CRect& a, const CRect& b)
    {
        CRect result;
        ::IntersectRect(&result, &a, &b);
        return result;
    }
    friend CRect operator|(const CRect& a, const CRect& b)
    {
        CRect result;
        ::UnionRect(&result, &a, &b);
        return result;
    }
};
