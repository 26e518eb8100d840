/*
 * Looks up and adds sheets in a book it points to but does not own. Results are handed out as
 * XlWorksheet values wrapping the book's sheets; failed lookups leave the caller's object alone.
 */
#include "external/automation/XlSheets.h"

#include "external/libxl/Book.h"
#include "external/libxl/Sheet.h"
#include "external/libxl/XlText.h"

#include <string>

namespace automation {

int XlSheets::Count() const
{
    return m_book ? m_book->sheetCount() : 0;
}

XlResult XlSheets::Item(const char16_t* name, XlWorksheet& sheet) const
{
    // A null name skips the loop and ends as xlNoSuchSheet; without a book the count is 0.
    for (int i = 0; name && i < Count(); ++i) {
        if (libxl::SameSheetName(m_book->getSheet(i)->name(), name)) {
            sheet = XlWorksheet(m_book->getSheet(i));
            return xlOk;
        }
    }
    return xlNoSuchSheet;
}

XlResult XlSheets::Item(int number, XlWorksheet& sheet) const
{
    if (number < 1 || number > Count()) {
        return xlNoSuchSheet;
    }
    sheet = XlWorksheet(m_book->getSheet(number - 1));
    return xlOk;
}

XlResult XlSheets::Add(const XlWorksheet* after, int count, XlWorksheet& added)
{
    if (!m_book || count < 1 || (after && !after->IsValid())) {
        return xlBadRange;
    }
    for (int made = 0; made < count; ++made) {
        libxl::Sheet* sheet = nullptr;
        // Numbers are tried until a name is accepted: with Sheet1 and Sheet3 present, Sheet3 is
        // refused and Sheet4 is used.
        for (int number = Count() + 1; !sheet; ++number) {
            const std::string name = "Sheet" + std::to_string(number);
            sheet = m_book->addSheet(std::u16string(name.begin(), name.end()).c_str());
        }
        // Overwritten on each pass, so the caller receives the last sheet made.
        added = XlWorksheet(sheet);
    }
    return xlOk;
}

} // namespace automation
