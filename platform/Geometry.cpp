/*
 * Does the arithmetic on half-open integer rectangles: setting, testing, moving and combining
 * them. A null pointer is answered with FALSE, except that IsRectEmpty treats a missing rectangle
 * as empty. IntersectRect and UnionRect build on IsRectEmpty and SetRectEmpty, so there is one
 * notion of emptiness.
 */
#include "platform/Geometry.h"

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT target, LPCRECT source)
{
    if (!target || !source) {
        return FALSE;
    }
    *target = *source;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT rect)
{
    // Inverted rectangles count as empty too, for instance left 10 and right 5.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(LPCRECT a, LPCRECT b)
{
    // Compares the numbers only, so two empty rectangles at different places are not equal.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(LPCRECT rect, POINT point)
{
    // For left 0 and right 10, x = 9 is inside and x = 10 is not, so adjoining rectangles never
    // share a point.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect) {
        return FALSE;
    }
    // Each side moves, so dx = 2 widens by 4. Negative values shrink, and may leave an inverted
    // rectangle that IsRectEmpty reports as empty.
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect) {
        return FALSE;
    }
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT target, LPCRECT a, LPCRECT b)
{
    if (!target || !a || !b) {
        return FALSE;
    }
    // Worked out in a local first, so target may be the same rectangle as a or b. Spans 0 to 10
    // and 5 to 20 give 5 to 10; rectangles that merely touch give nothing.
    const RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                      std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&result)) {
        SetRectEmpty(target);
        return FALSE;
    }
    *target = result;
    return TRUE;
}

BOOL UnionRect(LPRECT target, LPCRECT a, LPCRECT b)
{
    if (!target || !a || !b) {
        return FALSE;
    }
    const bool aEmpty = IsRectEmpty(a);
    const bool bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        SetRectEmpty(target);
        return FALSE;
    }
    // An empty rectangle adds nothing. Without this case one at (0, 0) would stretch the union to
    // the origin.
    if (aEmpty || bEmpty) {
        *target = aEmpty ? *b : *a;
        return TRUE;
    }
    *target = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                   std::max(a->bottom, b->bottom)};
    return TRUE;
}
