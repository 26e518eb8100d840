#pragma once

// Where a point falls in the grid or the plate. Row and column are -1 where they do not apply.
struct tagHitInfo
{
    // Codes of both controls; the grid uses 1 and 5 to 8, the plate 2 to 8.
    enum eHitCode
    {
        HIT_HEADER = 1,
        HIT_CORNER = 2,
        HIT_ROW_HEADER = 3,
        HIT_COLUMN_HEADER = 4,
        HIT_CELLS = 5,
        HIT_HSCROLL = 6,
        HIT_VSCROLL = 7,
        HIT_NOWHERE = 8,
    };

    int nCode = HIT_NOWHERE;
    int nRow = -1;
    int nCol = -1;
    int x = 0;
    int y = 0;
};
