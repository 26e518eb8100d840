#pragma once

// The application's workbook collection: opens workbook files and makes new workbooks. It owns
// them; a workbook stays valid until the collection is closed.

#include "external/automation/XlResult.h"
#include "external/automation/XlWorkbook.h"

#include <memory>
#include <vector>

namespace automation {

class XlWorkbooks
{
public:
    // xlNotAWorkbook for a missing, empty or damaged file.
    XlResult Open(const char16_t* path, XlWorkbook*& workbook);
    // A new workbook with one sheet, "Sheet1".
    XlResult Add(XlWorkbook*& workbook);
    // Closes every workbook without saving.
    XlResult Close();
    int Count() const { return static_cast<int>(m_workbooks.size()); }

private:
    std::vector<std::unique_ptr<XlWorkbook>> m_workbooks;
};

} // namespace automation
