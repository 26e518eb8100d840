#pragma once

// The comma-separated copy of a workbook's first sheet that goes beside the report.

#include "platform/CString.h"

#include <string>

enum eCsvResult
{
    CSV_OK = 0,
    CSV_CANNOT_WRITE = -1, // the CSV file could not be written (read-only, no folder, disk)
    CSV_NO_BOOK = -2,
    CSV_CANNOT_LOAD = -3,
    CSV_NO_SHEET = -4,
};

// Rows from 1 down to the first whose cell in column 1 is empty, columns 1 to the last used;
// row 0 and column 0 hold the sheet's title and are left out. Numbers print as "%.15g", text is
// quoted where it holds a comma, quote or line break, and text a spreadsheet would take for a
// formula (starting with =, +, -, @, tab or CR) gets a leading apostrophe. UTF-8 with a byte
// order mark and CRLF line ends, so spreadsheets open Chinese text right. The file is replaced
// whole; a read-only file is refused. Failures are shown to the user.
int SaveBookSheetAsCsv(const CString& workbookPath, const CString& csvPath);

// One text field as it stands in a line (quoted and neutralised as above), in UTF-8.
std::string FormatCsvText(const CString& text);
std::string FormatCsvNumber(double value);

// The CSV path beside a report workbook: a trailing ".xlsx" of any case becomes ".csv", any other
// name gets ".csv" appended, so the CSV never replaces the workbook.
CString MakeCsvPath(const CString& reportPath);
