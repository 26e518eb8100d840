#pragma once

#include "platform/CString.h"

// The number-format option of a grid column.
struct tagNumFormat
{
    int nKind = 0; // 2 a real number
    int nDecimals = 0;
    int bEnabled = 0;
};

// 1 option not enabled; -1 kind is not 2; 2 the text already has that many decimals;
// 0 the text rewritten with the option's decimals.
int FormatToDecimals(tagNumFormat format, CString& text);
