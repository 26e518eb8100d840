#pragma once

#include "platform/CString.h"
#include "platform/Colors.h"

// One entry of a legend: a circle in its colours and its text. A fill colour whose alpha byte is
// 0 means the circle is filled with the outline colour.
struct tagLegendItem
{
    ARGB outlineColour = 0xFFFFFFFF;
    ARGB fillColour = 0;
    int penWidth = 1;
    CString text;
};
