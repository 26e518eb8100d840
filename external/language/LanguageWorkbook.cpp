/*
 * Reads the first sheet of a workbook into a map from text id to its English and Chinese texts.
 * FindColumns settles which column holds what, then ReadId and ReadText take the rows one by one.
 * The rows gather in a local map that reaches the caller at the very end, so an early return
 * leaves the caller's table as it was.
 */
#include "external/language/LanguageWorkbook.h"

#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"

#include <cmath>
#include <memory>

namespace {

struct Columns
{
    int id = 0;
    int english = 1;
    int chinese = 2;
};

// Only the cell text is folded to lower case, and only A to Z, so name must be passed in lower
// case.
bool SameNoCase(const char16_t* text, std::u16string_view name)
{
    if (text == nullptr) {
        return false;
    }
    std::u16string_view view(text);
    if (view.size() != name.size()) {
        return false;
    }
    for (size_t i = 0; i < view.size(); ++i) {
        char16_t c = view[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != name[i]) {
            return false;
        }
    }
    return true;
}

// Column order comes from the header when it names all three columns.
bool FindColumns(const libxl::Sheet& sheet, Columns& columns)
{
    // The value -1 marks a title not yet seen. With one missing, the caller's default order stays
    // in place and row 0 is read as data.
    Columns found{-1, -1, -1};
    for (int col = 0; col < sheet.lastCol(); ++col) {
        const char16_t* title = sheet.readStr(0, col);
        if (SameNoCase(title, u"id")) {
            found.id = col;
        } else if (SameNoCase(title, u"english")) {
            found.english = col;
        } else if (SameNoCase(title, u"chinese")) {
            found.chinese = col;
        }
    }
    if (found.id < 0 || found.english < 0 || found.chinese < 0) {
        return false;
    }
    columns = found;
    return true;
}

// A spreadsheet program may have turned an id into text; digits only are taken.
bool ParseDigits(const char16_t* text, int& id)
{
    if (text == nullptr || *text == 0) {
        return false;
    }
    long long value = 0;
    for (; *text != 0; ++text) {
        // The size test runs before the next digit is added. Nine digits reach at most 999999999,
        // which fits an int; a tenth digit after a nonzero first one is refused.
        if (*text < u'0' || *text > u'9' || value > 99999999) {
            return false;
        }
        value = value * 10 + (*text - u'0');
    }
    id = static_cast<int>(value);
    return true;
}

bool ReadId(const libxl::Sheet& sheet, int row, int col, int& id)
{
    const libxl::CellType type = sheet.cellType(row, col);
    if (type == libxl::CELLTYPE_STRING) {
        return ParseDigits(sheet.readStr(row, col), id);
    }
    if (type != libxl::CELLTYPE_NUMBER) {
        return false;
    }
    const double value = sheet.readNum(row, col);
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. The
    // range must hold before the cast to int below.
    if (!(value >= 0.0 && value <= 2147483647.0) || std::floor(value) != value) {
        return false;
    }
    id = static_cast<int>(value);
    return true;
}

std::u16string ReadText(const libxl::Sheet& sheet, int row, int col)
{
    const char16_t* text = sheet.readStr(row, col);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

} // namespace

int ReadLanguageWorkbook(const std::u16string& path, LanguageTable& table)
{
    libxl::BookPtr book(xlCreateXMLBookW());
    if (!book || !book->load(path.c_str())) {
        return -1;
    }
    const libxl::Sheet* sheet = book->getSheet(0);
    if (sheet == nullptr) {
        return -2;
    }
    Columns columns;
    const bool hasHeader = FindColumns(*sheet, columns);
    LanguageTable read;
    // Starts below the header if there was one. Rows whose id cell is blank or unusable are passed
    // over without ending the loop.
    for (int row = hasHeader ? 1 : 0; row < sheet->lastRow(); ++row) {
        int id = 0;
        if (!ReadId(*sheet, row, columns.id, id)) {
            continue;
        }
        read[id] =
            LanguageTexts{ReadText(*sheet, row, columns.english), ReadText(*sheet, row, columns.chinese)};
    }
    if (read.empty()) {
        return -3;
    }
    table = std::move(read);
    return 0;
}
