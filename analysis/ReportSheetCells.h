#pragma once

// The cells and frame of a printable report sheet: bold labels, underlined values, outlined
// boxes, column widths and row heights derived from the sheet's defaults.

#include "platform/CString.h"

namespace libxl {
class Book;
class Sheet;
} // namespace libxl

// Where the report sheet puts things (rows and columns 0-based).
struct tagReportLayout
{
    static constexpr int kFirstCol = 1;
    static constexpr int kColCount = 10;
    static constexpr int kFirstRow = 0;
    static constexpr int kDateBoxTop = 6;
    static constexpr int kDateBoxBottom = 7;
    static constexpr int kPatientBoxTop = 9;
    static constexpr int kPatientBoxBottom = 13;
    static constexpr int kResultBoxTop = 15;
    static constexpr int kLastRow = 37;
};

// Columns 0 and 11 narrow margins, 1 to 10 the text columns; rows a little higher than the
// default, the row after the last a thin margin; three boxes; no gridlines.
void SetReportSheetLayout(libxl::Book* book, libxl::Sheet* sheet);
// Thin borders on the outer edges of the rectangle's edge cells, keeping their other formatting.
void DrawReportBoxes(libxl::Book* book, libxl::Sheet* sheet, int top, int bottom, int left, int right);
// Bold text, at fontSize points unless it is -1.
bool WriteReportLabelCell(int row, int col, const CString& text, int fontSize, libxl::Book* book,
                          libxl::Sheet* sheet);
// Single-underlined text.
bool WriteReportValueCell(int row, int col, const CString& text, libxl::Book* book, libxl::Sheet* sheet);
// Wrapped, left- and top-aligned text merged over the given rows and columns.
bool WriteReportBlockCell(int row, int col, int lastRow, int lastCol, const CString& text, libxl::Book* book,
                          libxl::Sheet* sheet);
// A template text as a cell holds it: each line break ("\r\n" as the editors keep it, or a lone
// "\r") one line feed, which is the spreadsheet's own.
CString ToCellLines(const CString& text);
// A cell whose text has several lines wraps them and its row grows to show them all.
void FitReportCellLines(int row, int col, const CString& text, libxl::Book* book, libxl::Sheet* sheet);
