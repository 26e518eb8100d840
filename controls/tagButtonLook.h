#pragma once

#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

// The rounded look of a push button; owners fill one and copy it into the button.
struct tagButtonLook
{
    BOOL showIcon = 1;
    CString iconPath;
    int iconFrames = 1;
    // With two icon frames: the second belongs to pressed and disabled (set) or to normal and
    // hovered (clear).
    BOOL iconToggle = 1;
    int iconRect[4] = {0, 0, 0, 0};
    RECT textRect{0, 0, 0, 0};
    BOOL drawFrame = 1;
    int cornerRadius = 8;
    int borderWidth = 1;
    ARGB borderColours[4] = {0x33FFFFFF, 0x33FFFFFF, 0x3300575F, 0x3300575F};
    ARGB fillColours[4] = {0xFF06919D, 0xFF06919D, 0xFF00575F, 0xFF00575F};
    BOOL noFillNormal = 0;
    BOOL noFillHover = 0;
};
