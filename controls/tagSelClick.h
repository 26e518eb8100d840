#pragma once

// Where a press or move landed in a drop-down list.
struct tagSelClick
{
    enum Kind
    {
        kEdge = 0,
        kItem = 1,
        kScrollBar = 2,
        kElsewhere = 3
    };

    int kind = kElsewhere;
    int index = -1; // the item, -1 for none (also below the last visible item)
    int x = 0;
    int y = 0;
};
