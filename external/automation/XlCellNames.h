#pragma once

// Cell names as the spreadsheet application writes them: column letters (A..Z, AA..ZZ, AAA..)
// followed by the 1-based row, such as "A12" or "AZ3".

#include <string>

namespace automation {

// The size of a sheet.
inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetColumns = 16384;

// 0-based column index to its letters; empty for a negative index.
std::u16string ColumnName(int column);
// "B7" for 0-based row 6, column 1.
std::u16string CellName(int row, int column);
// 0-based row and column of a cell name; false when it names no cell of a sheet.
bool ParseCellName(std::u16string_view name, int& row, int& column);

} // namespace automation
