#pragma once

// One sheet of a workbook, with the worksheet members the exports use.

#include "external/automation/XlRange.h"
#include "external/automation/XlResult.h"

namespace libxl {
class Sheet;
}

namespace automation {

class XlWorksheet
{
public:
    XlWorksheet() = default;
    explicit XlWorksheet(libxl::Sheet* sheet) : m_sheet(sheet) {}

    bool IsValid() const { return m_sheet != nullptr; }
    libxl::Sheet* Sheet() const { return m_sheet; }

    XlResult SetName(const char16_t* name);
    // From A1 to the last used cell; an empty sheet's used range is A1 alone.
    XlResult UsedRange(XlRange& range) const;
    // The rectangle between two cell names, such as Range("A3", "Z42").
    XlResult Range(const char16_t* cell1, const char16_t* cell2, XlRange& range) const;
    // Every column of the sheet, all rows.
    XlResult Columns(XlRange& range) const;

private:
    libxl::Sheet* m_sheet = nullptr;
};

} // namespace automation
