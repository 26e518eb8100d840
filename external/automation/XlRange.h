#pragma once

// A rectangle of cells on one sheet (rows and columns 0-based, both ends included), with the
// range members the exports use. Assigning to a range needs its sheet; a default range has none.

#include "external/automation/XlIntBlock.h"
#include "external/automation/XlResult.h"

#include <cstdint>

namespace libxl {
class Sheet;
}

namespace automation {

class XlRange
{
public:
    XlRange() = default;
    XlRange(libxl::Sheet* sheet, int firstRow, int firstColumn, int lastRow, int lastColumn);

    bool IsValid() const { return m_sheet != nullptr; }
    int RowCount() const { return m_lastRow - m_firstRow + 1; }
    int ColumnCount() const { return m_lastColumn - m_firstColumn + 1; }
    int FirstRow() const { return m_firstRow; }
    int FirstColumn() const { return m_firstColumn; }

    // The stand-in keeps no number formats: texts and whole numbers show the same under the
    // general format, so the call is accepted and changes nothing in the file.
    XlResult SetNumberFormat(const char16_t* format);
    XlResult SetValue2(const char16_t* text);
    XlResult SetValue2(std::int32_t value);
    // The block must have the range's size.
    XlResult SetValue2(const XlIntBlock& block);
    XlResult ClearContents();
    // across: one merge per row instead of one for the whole range.
    XlResult Merge(bool across);
    // -4108 centres; -4131 left, -4152 right; anything else is the general alignment.
    XlResult SetHorizontalAlignment(int alignment);
    // Widens each column of the range to its longest cell text; a column already wider (a width
    // the workbook held) keeps its width.
    XlResult AutoFit();

private:
    libxl::Sheet* m_sheet = nullptr;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = -1;
    int m_lastColumn = -1;
};

} // namespace automation
