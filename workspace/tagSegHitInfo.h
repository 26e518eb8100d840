#pragma once

#include "platform/Geometry.h"

// Where a point of the protocol view falls: the segment and step under it (-1 none), what it
// hit (the view's hit codes) and that item's rectangle, with the point itself.
struct tagSegHitInfo
{
    enum eHitCode
    {
        HIT_CYCLES = 1,
        HIT_TEMPERATURE = 2,
        HIT_HOLD = 3,
        HIT_CAMERA = 4,
        HIT_COLUMN = 5, // a step column outside its labels, or nothing (both indexes -1)
        HIT_PLATEAU = 6,
        HIT_SEGMENT_NAME = 7,
        HIT_HSCROLL = 8,
        HIT_VSCROLL = 9,
        HIT_HEADER = 10,
    };

    int nSeg = -1;
    int nStep = -1;
    int nCode = HIT_COLUMN;
    RECT rc{0, 0, 0, 0};
    int x = 0;
    int y = 0;
};
