/*
 * Creates books and wraps each in a workbook that the collection owns; callers receive plain
 * pointers.
 */
#include "external/automation/XlWorkbooks.h"

#include "external/libxl/libxl.h"

namespace automation {

XlResult XlWorkbooks::Open(const char16_t* path, XlWorkbook*& workbook)
{
    libxl::Book* book = xlCreateXMLBookW();
    if (!book) {
        return xlNotAWorkbook;
    }
    if (!path || !book->load(path) || book->sheetCount() == 0) {
        // No XlWorkbook owns the book yet, so it must be released here.
        book->release();
        return xlNotAWorkbook;
    }
    m_workbooks.push_back(std::make_unique<XlWorkbook>(book));
    // The pointer survives later growth of the vector, because only the unique_ptr moves.
    workbook = m_workbooks.back().get();
    return xlOk;
}

XlResult XlWorkbooks::Add(XlWorkbook*& workbook)
{
    libxl::Book* book = xlCreateXMLBookW();
    if (!book || !book->addSheet(u"Sheet1")) {
        if (book) {
            book->release();
        }
        return xlNoWorkbook;
    }
    m_workbooks.push_back(std::make_unique<XlWorkbook>(book));
    workbook = m_workbooks.back().get();
    return xlOk;
}

XlResult XlWorkbooks::Close()
{
    // Destroying the workbooks releases their books and invalidates the pointers handed out.
    m_workbooks.clear();
    return xlOk;
}

} // namespace automation
