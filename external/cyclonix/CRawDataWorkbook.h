#pragma once

#include "platform/CString.h"

#include <vector>

// The raw-data workbook: first sheet, row 0 headings, column 0 cycle numbers, then one
// column of raw values per well position (layout in README.md).
class CRawDataWorkbook
{
public:
    // Fills lists[0..listCount-1]; 0 done, else an eFileResult code.
    static int Read(const CString& path, std::vector<double>* lists, int listCount);
};
