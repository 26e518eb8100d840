#pragma once

#include "platform/CString.h"

// One item of the drop-down lists. The four colours travel with the item but the lists draw
// with their own fixed colours.
struct tagSelItem
{
    enum State
    {
        kNormal = 0,
        kHovered = 1,
        kSelected = 2,
        kUnavailable = 3
    };

    CString text;
    int colours[4] = {0xFFFFFF, 0xFFFFFF, 0xFFF2E5, 0xF6F6F6};
    int height = 28;
    int state = kNormal;

    // Only normal and hovered swap; a selected or unavailable item keeps its state.
    void OnMouseEnter()
    {
        if (state == kNormal) {
            state = kHovered;
        }
    }
    void OnMouseLeave()
    {
        if (state == kHovered) {
            state = kNormal;
        }
    }
};
