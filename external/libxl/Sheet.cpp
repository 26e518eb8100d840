/*
 * Stores a sheet's cells in a sparse map of rows and columns, and keeps its widths, heights,
 * merges and name. The write methods check their arguments before they go through touchCell, so a
 * refused write leaves the sheet as it was. touchCell also grows the used range and lowers
 * m_firstChangedRow, which setRow and setMerge lower too; that mark tells an update of the source
 * file where its rewriting starts. Reads go through findCell, which creates nothing.
 */
#include "external/libxl/Sheet.h"

#include "external/libxl/Book.h"
#include "external/libxl/Format.h"
#include "external/libxl/XlText.h"

#include <algorithm>
#include <cmath>

namespace libxl {

namespace {

constexpr size_t kMaxTextLength = 32767;
constexpr double kMaxColWidth = 255.0;
constexpr double kMaxRowHeight = 409.0;

// Stops at limit + 1, which is enough to tell that the text is too long without walking all of it.
size_t TextLength(const char16_t* text, size_t limit)
{
    size_t n = 0;
    while (text[n] != 0 && n <= limit) {
        ++n;
    }
    return n;
}

} // namespace

const Sheet::Cell* Sheet::findCell(int row, int col) const
{
    const auto r = m_rows.find(row);
    if (r == m_rows.end()) {
        return nullptr;
    }
    const auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : &c->second;
}

// Returns the cell, made blank if it was missing. The position must already be known to lie in the
// sheet. The ends are one past the last index: a cell at row 4, column 2 raises them to at least 5
// and 3.
Sheet::Cell& Sheet::touchCell(int row, int col)
{
    m_firstChangedRow = std::min(m_firstChangedRow, row);
    m_lastRow = std::max(m_lastRow, row + 1);
    m_lastCol = std::max(m_lastCol, col + 1);
    return m_rows[row][col];
}

// Null passes, as it means that no format was given. A format of another book would dangle once
// that book is released.
bool Sheet::acceptsFormat(const Format* format) const
{
    return !format || format->owner() == m_book;
}

bool Sheet::writeStr(int row, int col, const char16_t* value, Format* format)
{
    if (!inSheet(row, col) || !value || !acceptsFormat(format)) {
        return false;
    }
    const size_t length = TextLength(value, kMaxTextLength);
    if (length > kMaxTextLength) {
        return false;
    }
    Cell& cell = touchCell(row, col);
    cell.type = CELLTYPE_STRING;
    cell.number = 0.0;
    cell.text.assign(value, length);
    if (format) {
        cell.format = format;
    }
    return true;
}

bool Sheet::writeNum(int row, int col, double value, Format* format)
{
    if (!inSheet(row, col) || !std::isfinite(value) || !acceptsFormat(format)) {
        return false;
    }
    Cell& cell = touchCell(row, col);
    cell.type = CELLTYPE_NUMBER;
    cell.number = value;
    cell.text.clear();
    if (format) {
        cell.format = format;
    }
    return true;
}

const char16_t* Sheet::readStr(int row, int col, Format** format) const
{
    const Cell* cell = findCell(row, col);
    if (format) {
        *format = cell && cell->format ? cell->format : m_book->defaultFormat();
    }
    return cell && cell->type == CELLTYPE_STRING ? cell->text.c_str() : nullptr;
}

double Sheet::readNum(int row, int col, Format** format) const
{
    const Cell* cell = findCell(row, col);
    if (format) {
        *format = cell && cell->format ? cell->format : m_book->defaultFormat();
    }
    if (cell && (cell->type == CELLTYPE_NUMBER || cell->type == CELLTYPE_BOOLEAN)) {
        return cell->number;
    }
    return 0.0;
}

CellType Sheet::cellType(int row, int col) const
{
    const Cell* cell = findCell(row, col);
    return cell ? cell->type : CELLTYPE_EMPTY;
}

// A position without a cell gets a new format that is not stored there, so asking does not widen
// the used range. A cell that exists gets it through touchCell, which also marks its row as
// changed.
Format* Sheet::cellFormat(int row, int col)
{
    if (!inSheet(row, col)) {
        return nullptr;
    }
    const Cell* found = findCell(row, col);
    if (found && found->format) {
        return found->format;
    }
    Format* own = m_book->addFormat();
    if (found) {
        touchCell(row, col).format = own;
    }
    return own;
}

void Sheet::setCellFormat(int row, int col, Format* format)
{
    if (!inSheet(row, col) || !acceptsFormat(format)) {
        return;
    }
    // Clearing the format of a missing cell would otherwise create a blank cell and widen the used
    // range.
    if (!format && !findCell(row, col)) {
        return;
    }
    touchCell(row, col).format = format;
}

double Sheet::colWidth(int col) const
{
    // The ranges are sorted, so one that starts past col ends the search.
    for (const ColRange& range : m_cols) {
        if (col < range.first) {
            break;
        }
        if (col <= range.last) {
            return range.width;
        }
    }
    return kDefaultColWidth;
}

double Sheet::rowHeight(int row) const
{
    const auto found = m_rowHeights.find(row);
    return found == m_rowHeights.end() ? kDefaultRowHeight : found->second;
}

// Cuts the new range out of the old ones, then adds it and sorts. With columns 0 to 9 at width 10,
// setting 3 to 5 to width 20 leaves 0 to 2 at 10, 3 to 5 at 20 and 6 to 9 at 10.
bool Sheet::setCol(int colFirst, int colLast, double width)
{
    // The width test is negated as a whole so that NaN, which fails both comparisons, is refused
    // too.
    if (colFirst < 0 || colLast < colFirst || colLast >= kMaxCols ||
        !(width >= 0.0 && width <= kMaxColWidth)) {
        return false;
    }
    std::vector<ColRange> kept;
    // At most one old range is split in two, and the new one is added, hence 2 more.
    kept.reserve(m_cols.size() + 2);
    for (const ColRange& range : m_cols) {
        if (range.last < colFirst || range.first > colLast) {
            kept.push_back(range);
            continue;
        }
        if (range.first < colFirst) {
            kept.push_back({range.first, colFirst - 1, range.width});
        }
        if (range.last > colLast) {
            kept.push_back({colLast + 1, range.last, range.width});
        }
    }
    kept.push_back({colFirst, colLast, width});
    std::sort(kept.begin(), kept.end(),
              [](const ColRange& a, const ColRange& b) { return a.first < b.first; });
    m_cols = std::move(kept);
    return true;
}

bool Sheet::setRow(int row, double height)
{
    if (row < 0 || row >= kMaxRows || !(height >= 0.0 && height <= kMaxRowHeight)) {
        return false;
    }
    m_rowHeights[row] = height;
    m_firstChangedRow = std::min(m_firstChangedRow, row);
    return true;
}

bool Sheet::setMerge(int rowFirst, int rowLast, int colFirst, int colLast)
{
    if (!inSheet(rowFirst, colFirst) || !inSheet(rowLast, colLast) || rowLast < rowFirst ||
        colLast < colFirst) {
        return false;
    }
    for (const Merge& m : m_merges) {
        // Two ranges are apart when one ends before the other starts, in rows or in columns;
        // sharing a single cell is an overlap.
        const bool apart =
            rowLast < m.rowFirst || rowFirst > m.rowLast || colLast < m.colFirst || colFirst > m.colLast;
        if (!apart) {
            return false;
        }
    }
    m_merges.push_back({rowFirst, rowLast, colFirst, colLast});
    m_firstChangedRow = std::min(m_firstChangedRow, rowFirst);
    return true;
}

bool Sheet::setName(const char16_t* name)
{
    if (!name || !IsValidSheetName(name)) {
        return false;
    }
    for (int i = 0; i < m_book->sheetCount(); ++i) {
        const Sheet* other = m_book->getSheet(i);
        // The sheet itself is skipped, so it can take its own name again or change only the case.
        if (other != this && SameSheetName(other->name(), name)) {
            return false;
        }
    }
    m_name = name;
    return true;
}

} // namespace libxl
