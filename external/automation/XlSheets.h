#pragma once

// The sheet collection of a workbook. Sheets are numbered from 1. New sheets go after the last
// one (where this stand-in puts every new sheet) and are named "Sheet<n>" until renamed.

#include "external/automation/XlResult.h"
#include "external/automation/XlWorksheet.h"

namespace libxl {
class Book;
}

namespace automation {

class XlSheets
{
public:
    XlSheets() = default;
    explicit XlSheets(libxl::Book* book) : m_book(book) {}

    bool IsValid() const { return m_book != nullptr; }
    int Count() const;
    // By name, ignoring case as sheet names do.
    XlResult Item(const char16_t* name, XlWorksheet& sheet) const;
    XlResult Item(int number, XlWorksheet& sheet) const;
    // `after` may be null (no position asked for); the new sheet is the last either way.
    XlResult Add(const XlWorksheet* after, int count, XlWorksheet& added);

private:
    libxl::Book* m_book = nullptr;
};

} // namespace automation
