#pragma once

#include "platform/CString.h"
#include "platform/Colors.h"

// One change of the well editor's target table, passed by value to CInterfaceA. The channel
// number is row + 1; column names what changed (0 check, 2 dye, 3 target, 4 colour, 5 quantity).
struct tagTargetEdit
{
    int nRow = 0;
    int nColumn = 0;
    int nCheck = 0;
    double dValue = 0.0;
    int nDecimals = 4;
    CString strText;
    int nColour = 0xFF; // a COLORREF
};
