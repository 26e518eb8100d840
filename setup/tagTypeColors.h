#pragma once

#include "platform/Colors.h"

// How wells of one sample type are drawn: the pill's outline (fill), its selected filling (light)
// and its texts.
struct tagTypeColors
{
    ARGB fill = 0xFF000000;
    ARGB light = 0x33000000;
    COLORREF text = 0;
    COLORREF selectedText = 0; // always equal to text
};
