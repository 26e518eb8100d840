#pragma once

// Plain point, size and rectangle records and the free rectangle functions of the program's
// shapes. Rectangles are half-open: right and bottom lie just outside.

#include "platform/WinTypes.h"

struct POINT
{
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE
{
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT target, LPCRECT source);
BOOL IsRectEmpty(LPCRECT rect);
BOOL EqualRect(LPCRECT a, LPCRECT b);
BOOL PtInRect(LPCRECT rect, POINT point);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Both return FALSE and leave an empty (all-zero) rectangle when the result is empty.
BOOL IntersectRect(LPRECT target, LPCRECT a, LPCRECT b);
BOOL UnionRect(LPRECT target, LPCRECT a, LPCRECT b);
