/*
 * Rewrites a cell's text with a fixed number of decimals, going through a double.
 */
#include "controls/tagNumFormat.h"

#include "controls/HelperFunctions.h"
#include "platform/NumberParsing.h"

#include <algorithm>

int FormatToDecimals(tagNumFormat format, CString& text)
{
    if (!format.bEnabled) {
        return 1;
    }
    if (format.nKind != 2) {
        return -1;
    }
    if (CountDecimals(text) == format.nDecimals) {
        return 2;
    }
    // Beyond 15 decimals a double has nothing more to show.
    const int decimals = std::clamp(format.nDecimals, 0, 15);
    CString pattern;
    // The pattern is built first: 2 decimals give "%.2lf", which turns 3.14159 into 3.14.
    pattern.Format(u"%%.%dlf", decimals);
    const double value = _wtof(text);
    text.Format(pattern, value);
    return 0;
}
