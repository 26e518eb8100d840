#pragma once

#include "platform/CRect.h"

#include <algorithm>

// The smallest box in area around every pixel (x, y) that counts(x, y) accepts: where a drawing's
// ink lies. With no such pixel the box is inverted, so it is empty.
template <typename Counts> CRect PixelBox(const CRect& area, Counts counts)
{
    CRect box(area.right, area.bottom, area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (counts(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    return box;
}
