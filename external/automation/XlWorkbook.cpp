/*
 * Guards each operation on one owned book, which is released once, by Close or by the destructor.
 */
#include "external/automation/XlWorkbook.h"

#include "external/libxl/Book.h"

namespace automation {

XlWorkbook::~XlWorkbook()
{
    Close();
}

XlResult XlWorkbook::Sheets(XlSheets& sheets) const
{
    if (!m_book) {
        return xlNoWorkbook;
    }
    sheets = XlSheets(m_book);
    return xlOk;
}

XlResult XlWorkbook::SaveAs(const char16_t* path)
{
    if (!m_book) {
        return xlNoWorkbook;
    }
    if (!path || !m_book->saveKeepingParts(path)) {
        return xlSaveFailed;
    }
    m_saved = true;
    return xlOk;
}

XlResult XlWorkbook::Close()
{
    if (!m_book) {
        return xlNoWorkbook;
    }
    m_book->release();
    // Nulling the pointer makes the destructor's Close harmless after an explicit one. XlSheets
    // objects obtained earlier still hold the old pointer.
    m_book = nullptr;
    return xlOk;
}

} // namespace automation
