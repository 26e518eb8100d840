#pragma once

// One open workbook: an in-memory book of the workbook stand-in, written to a file by SaveAs.

#include "external/automation/XlResult.h"
#include "external/automation/XlSheets.h"

namespace libxl {
class Book;
}

namespace automation {

class XlWorkbook
{
public:
    explicit XlWorkbook(libxl::Book* book) : m_book(book) {}
    ~XlWorkbook();
    XlWorkbook(const XlWorkbook&) = delete;
    XlWorkbook& operator=(const XlWorkbook&) = delete;

    bool IsOpen() const { return m_book != nullptr; }
    XlResult Sheets(XlSheets& sheets) const;
    // Writes the book as an .xlsx file under `path`, replacing a file that is there. A workbook
    // opened from a file keeps all that file held: only what was written since changes.
    XlResult SaveAs(const char16_t* path);
    void SetSaved(bool saved) { m_saved = saved; }
    bool Saved() const { return m_saved; }
    // Closes without saving; later calls get xlNoWorkbook.
    XlResult Close();

private:
    libxl::Book* m_book;
    bool m_saved = false;
};

} // namespace automation
