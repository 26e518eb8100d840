#pragma once

#include "external/libxl/XmlPartParser.h"

#include <string>
#include <vector>

namespace libxl {

// Reads the workbook part: the sheets in their order with their relationship ids.
class WorkbookPartParser : public XmlPartParser
{
public:
    struct SheetEntry
    {
        std::string name;
        std::string relationshipId;
    };

    const std::vector<SheetEntry>& sheets() const { return m_sheets; }
    bool sawWorkbook() const { return m_sawWorkbook; }

protected:
    void onStart(std::string_view name, Attributes attributes) override;
    void onEnd(std::string_view) override {}

private:
    std::vector<SheetEntry> m_sheets;
    bool m_sawWorkbook = false;
};

} // namespace libxl
