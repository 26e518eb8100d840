/*
 * Exports the first sheet of a saved workbook as CSV text. SaveBookSheetAsCsv loads the workbook,
 * BuildCsv assembles the whole text in memory by way of ReadField and the two formatters, and only
 * then is the target replaced. Each failure shows a message and returns its own code before
 * anything later is tried, so a workbook that cannot be read leaves an existing CSV alone.
 */
#include "analysis/CsvExport.h"

#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"
#include "platform/CAtomicFile.h"
#include "platform/CFileException.h"
#include "platform/CWnd.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kLineEnd = "\r\n";
constexpr const char16_t* kWorkbookExtension = u".xlsx";
constexpr const char16_t* kCsvExtension = u".csv";

// Applied to text cells only. A negative number goes through FormatCsvNumber and keeps its plain
// minus sign, while the text "-5" gets an apostrophe.
bool StartsLikeFormula(const CString& text)
{
    if (text.IsEmpty()) {
        return false;
    }
    const char16_t first = text[0];
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

bool NeedsQuotes(const std::string& field)
{
    return field.find_first_of(",\"\r\n") != std::string::npos;
}

// The cell as a field, or false for an empty cell.
bool ReadField(const libxl::Sheet* sheet, int row, int col, std::string& field)
{
    switch (sheet->cellType(row, col)) {
    case libxl::CELLTYPE_NUMBER:
        field = FormatCsvNumber(sheet->readNum(row, col));
        return true;
    case libxl::CELLTYPE_BOOLEAN:
        field = sheet->readNum(row, col) != 0.0 ? "TRUE" : "FALSE";
        return true;
    case libxl::CELLTYPE_STRING: {
        const char16_t* text = sheet->readStr(row, col);
        // A null string from the library is treated as an empty cell.
        field = FormatCsvText(CString(text != nullptr ? text : u""));
        return text != nullptr && *text != 0;
    }
    default:
        // The caller reuses one string for the whole row, so without clearing it an empty cell
        // would repeat its left neighbour.
        field.clear();
        return false;
    }
}

std::string BuildCsv(const libxl::Sheet* sheet)
{
    std::string content = kByteOrderMark;
    // libxl's lastRow and lastCol are one past the last used index, hence the strict comparisons.
    for (int row = 1; row < sheet->lastRow(); ++row) {
        std::string field;
        if (!ReadField(sheet, row, 1, field)) {
            break;
        }
        std::string line = field;
        for (int col = 2; col < sheet->lastCol(); ++col) {
            // The result is ignored on purpose: an empty cell still adds its comma, which keeps
            // the columns aligned.
            ReadField(sheet, row, col, field);
            line += ",";
            line += field;
        }
        content += line + kLineEnd;
    }
    return content;
}

void ReportFileError(int osError, const CString& path)
{
    CFileException error;
    error.Set(osError, path);
    AfxMessageBox(error.GetErrorMessage());
}

bool EndsWithNoCase(const CString& text, const CString& ending)
{
    return text.GetLength() >= ending.GetLength() &&
           text.Right(ending.GetLength()).CompareNoCase(ending) == 0;
}

} // namespace

std::string FormatCsvNumber(double value)
{
    char buffer[32];
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as 0.3. The
    // longest result, with sign and exponent, fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string FormatCsvText(const CString& text)
{
    // A leading apostrophe keeps a spreadsheet from running the field as a formula.
    std::string field;
    // The apostrophe must go in before the quoting, so that it ends up inside the quotes: =A1,B1
    // becomes "'=A1,B1".
    if (StartsLikeFormula(text)) {
        field.push_back('\'');
    }
    field.append(text.ToUtf8());
    if (!NeedsQuotes(field)) {
        return field;
    }
    std::string quoted = "\"";
    for (char ch : field) {
        quoted += ch;
        // A quote inside a quoted field is written twice, as CSV readers expect.
        if (ch == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

CString MakeCsvPath(const CString& reportPath)
{
    // Run.XLSX becomes Run.csv, while Run.xls becomes Run.xls.csv.
    if (EndsWithNoCase(reportPath, kWorkbookExtension)) {
        return reportPath.Left(reportPath.GetLength() - CString(kWorkbookExtension).GetLength()) +
               kCsvExtension;
    }
    return reportPath + kCsvExtension;
}

int SaveBookSheetAsCsv(const CString& workbookPath, const CString& csvPath)
{
    libxl::BookPtr book(xlCreateXMLBookW());
    if (!book) {
        AfxMessageBox(u"Fail to create excel book!");
        return CSV_NO_BOOK;
    }
    if (!book->load(workbookPath)) {
        AfxMessageBox(u"Fail to open excel file!");
        return CSV_CANNOT_LOAD;
    }
    // The sheet belongs to the book, so book must outlive every use of it.
    const libxl::Sheet* sheet = book->getSheet(0);
    if (sheet == nullptr) {
        AfxMessageBox(u"Fail to get sheet!");
        return CSV_NO_SHEET;
    }
    const DWORD attributes = GetFileAttributes(csvPath);
    // Invalid attributes usually mean the file does not exist yet, which is no obstacle to writing
    // it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ReportFileError(EACCES, csvPath);
        return CSV_CANNOT_WRITE;
    }
    const std::string content = BuildCsv(sheet);
    // Cleared so that an error left by an earlier call is not reported as this one's. If the write
    // fails without setting it, EIO stands in.
    errno = 0;
    if (!ReplaceFileAtomically(csvPath, content.data(), content.size())) {
        ReportFileError(errno != 0 ? errno : EIO, csvPath);
        return CSV_CANNOT_WRITE;
    }
    return CSV_OK;
}
