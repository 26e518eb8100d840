/*
 * Applies one operation to each cell, row or column of a rectangle on a sheet. The constructor
 * orders the corners, and the methods then walk from first to last, both included. The sheet is
 * held by a plain pointer and not owned, so it must outlive the range. Calls on a range without a
 * sheet return xlBadRange.
 */
#include "external/automation/XlRange.h"

#include "external/libxl/Format.h"
#include "external/libxl/Sheet.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace automation {

namespace {

constexpr int kCentre = -4108;
constexpr int kLeft = -4131;
constexpr int kRight = -4152;
constexpr double kMaxColumnWidth = 255.0;

// Counts UTF-16 units for a text and the characters of up to 15 significant digits for a number;
// other cell types count as 0 and so do not affect the fitted width.
std::size_t CellTextLength(const libxl::Sheet& sheet, int row, int column)
{
    switch (sheet.cellType(row, column)) {
    case libxl::CELLTYPE_STRING: {
        const char16_t* text = sheet.readStr(row, column);
        return text ? std::char_traits<char16_t>::length(text) : 0;
    }
    case libxl::CELLTYPE_NUMBER: {
        char digits[32];
        const int length = std::snprintf(digits, sizeof(digits), "%.15g", sheet.readNum(row, column));
        return length > 0 ? static_cast<std::size_t>(length) : 0;
    }
    default:
        return 0;
    }
}

} // namespace

// The corners may come in any order: rows 5 and 2 are stored as 2 and 5, so the counts are at
// least 1.
XlRange::XlRange(libxl::Sheet* sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
    : m_sheet(sheet), m_firstRow(std::min(firstRow, lastRow)),
      m_firstColumn(std::min(firstColumn, lastColumn)), m_lastRow(std::max(firstRow, lastRow)),
      m_lastColumn(std::max(firstColumn, lastColumn))
{
}

XlResult XlRange::SetNumberFormat(const char16_t* format)
{
    return m_sheet && format ? xlOk : xlBadRange;
}

XlResult XlRange::SetValue2(const char16_t* text)
{
    if (!m_sheet) {
        return xlBadRange;
    }
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
        for (int column = m_firstColumn; column <= m_lastColumn; ++column) {
            if (!m_sheet->writeStr(row, column, text)) {
                // The first refused cell ends the call, and the cells before it keep the new text.
                return xlBadValue;
            }
        }
    }
    return xlOk;
}

XlResult XlRange::SetValue2(std::int32_t value)
{
    if (!m_sheet) {
        return xlBadRange;
    }
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
        for (int column = m_firstColumn; column <= m_lastColumn; ++column) {
            m_sheet->writeNum(row, column, value);
        }
    }
    return xlOk;
}

XlResult XlRange::SetValue2(const XlIntBlock& block)
{
    if (!m_sheet) {
        return xlBadRange;
    }
    // Checked before anything is written, so a block of the wrong size leaves the sheet unchanged.
    if (block.rows != RowCount() || block.columns != ColumnCount()) {
        return xlBadValue;
    }
    for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
            // Block indexes start at 0 and are shifted to the range's corner: for a range starting
            // at row 4, column 2, block cell (1, 0) goes to row 5, column 2.
            m_sheet->writeNum(m_firstRow + row, m_firstColumn + column, block.At(row, column));
        }
    }
    return xlOk;
}

XlResult XlRange::ClearContents()
{
    // Uses the text overload, so its result codes and its stop at the first refused cell apply
    // here too.
    return SetValue2(u"");
}

XlResult XlRange::Merge(bool across)
{
    if (!m_sheet) {
        return xlBadRange;
    }
    if (!across) {
        return m_sheet->setMerge(m_firstRow, m_lastRow, m_firstColumn, m_lastColumn) ? xlOk : xlBadRange;
    }
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
        // A range one column wide has nothing to merge across and succeeds untouched. If a row
        // fails, the rows merged before it stay merged.
        if (m_firstColumn < m_lastColumn && !m_sheet->setMerge(row, row, m_firstColumn, m_lastColumn)) {
            return xlBadRange;
        }
    }
    return xlOk;
}

XlResult XlRange::SetHorizontalAlignment(int alignment)
{
    if (!m_sheet) {
        return xlBadRange;
    }
    const libxl::AlignH align = alignment == kCentre  ? libxl::ALIGNH_CENTER
                                : alignment == kLeft  ? libxl::ALIGNH_LEFT
                                : alignment == kRight ? libxl::ALIGNH_RIGHT
                                                      : libxl::ALIGNH_GENERAL;
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
        for (int column = m_firstColumn; column <= m_lastColumn; ++column) {
            // Cells for which the sheet returns no format are skipped, and the call still
            // succeeds.
            if (libxl::Format* format = m_sheet->cellFormat(row, column)) {
                format->setAlignH(align);
            }
        }
    }
    return xlOk;
}

XlResult XlRange::AutoFit()
{
    if (!m_sheet) {
        return xlBadRange;
    }
    // Limits the scan to the used area, so a range spanning whole columns does not visit a million
    // empty rows. The sheet's last row and column are one past the end, hence the - 1.
    const int lastRow = std::min(m_lastRow, m_sheet->lastRow() - 1);
    const int lastColumn = std::min(m_lastColumn, m_sheet->lastCol() - 1);
    for (int column = m_firstColumn; column <= lastColumn; ++column) {
        std::size_t longest = 0;
        for (int row = m_firstRow; row <= lastRow; ++row) {
            longest = std::max(longest, CellTextLength(*m_sheet, row, column));
        }
        // One character of room is added: a longest text of 9 gives width 10, while 300 is capped
        // at 255.
        const double fitted = std::min(kMaxColumnWidth, static_cast<double>(longest) + 1.0);
        if (longest > 0 && fitted > m_sheet->colWidth(column)) {
            m_sheet->setCol(column, column, fitted);
        }
    }
    return xlOk;
}

} // namespace automation
