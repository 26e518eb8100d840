/*
 * Forwards worksheet operations to a libxl sheet that it points to, reporting failure through the
 * returned code, and leaves the caller's range untouched unless the call succeeds.
 */
#include "external/automation/XlWorksheet.h"

#include "external/automation/XlCellNames.h"
#include "external/libxl/Sheet.h"

#include <algorithm>

namespace automation {

XlResult XlWorksheet::SetName(const char16_t* name)
{
    if (!m_sheet) {
        return xlBadRange;
    }
    return m_sheet->setName(name) ? xlOk : xlBadName;
}

XlResult XlWorksheet::UsedRange(XlRange& range) const
{
    if (!m_sheet) {
        return xlBadRange;
    }
    // Row and column numbers in a range start at 0, so the extents lose one: 42 and 26 end at row
    // 41, column 25, while 0 is lifted to 1 and ends at 0.
    range = XlRange(m_sheet, 0, 0, std::max(m_sheet->lastRow(), 1) - 1, std::max(m_sheet->lastCol(), 1) - 1);
    return xlOk;
}

XlResult XlWorksheet::Range(const char16_t* cell1, const char16_t* cell2, XlRange& range) const
{
    int row1 = 0;
    int column1 = 0;
    int row2 = 0;
    int column2 = 0;
    if (!m_sheet || !cell1 || !cell2 || !ParseCellName(cell1, row1, column1) ||
        !ParseCellName(cell2, row2, column2)) {
        return xlBadRange;
    }
    range = XlRange(m_sheet, row1, column1, row2, column2);
    return xlOk;
}

XlResult XlWorksheet::Columns(XlRange& range) const
{
    if (!m_sheet) {
        return xlBadRange;
    }
    range = XlRange(m_sheet, 0, 0, libxl::kMaxRows - 1, libxl::kMaxCols - 1);
    return xlOk;
}

} // namespace automation
