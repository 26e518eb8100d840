#pragma once

#include "platform/CString.h"

// What the well editor changed in one channel: passed by value to CInterfaceA.
struct tagTargetEdit
{
    int nRow = 0;
    int nColumn = 0;
    int nCheck = 0;
    int nReserved1 = 0;
    double dValue = 0.0;
    int nDecimals = 0;
    CString strText;
    int nReserved2 = 0;
};
