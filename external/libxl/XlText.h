#pragma once

#include <string>
#include <string_view>

// Text and cell-reference helpers shared by the workbook reader and writer.
namespace libxl {

std::string ToUtf8(std::u16string_view text);
// Invalid UTF-8 becomes U+FFFD rather than failing: a workbook with one bad byte stays readable.
std::u16string FromUtf8(std::string_view text);

// Replaces the _xHHHH_ escapes that workbooks use for control characters.
std::u16string DecodeXmlEscapes(std::u16string_view text);
// Protects text that itself looks like such an escape, so that it reads back as written.
std::u16string ProtectLiteralEscapes(std::u16string_view text);

// "B12" -> row 11, column 1; false for anything outside the sheet limits.
bool ParseCellRef(std::string_view ref, int& row, int& col);

// What a spreadsheet application accepts as a sheet name.
bool IsValidSheetName(std::u16string_view name);
bool SameSheetName(std::u16string_view a, std::u16string_view b);

} // namespace libxl
