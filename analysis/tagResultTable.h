#pragma once

#include "platform/CString.h"

#include <vector>

// The result list as text: its column titles and, per row, one text per column. The "Result"
// sheet of an ordinary experiment is copied from it.
struct tagResultTable
{
    std::vector<CString> arrTitle;
    std::vector<std::vector<CString>> arrRow;
};
