/*
 * Lists the workbook's sheets in file order with the relationship ids that lead to their parts,
 * and notes whether a workbook element was met at all.
 */
#include "external/libxl/WorkbookPartParser.h"

namespace libxl {

void WorkbookPartParser::onStart(std::string_view name, Attributes attributes)
{
    if (name == "workbook") {
        m_sawWorkbook = true;
    } else if (name == "sheet") {
        const char* sheetName = attribute(attributes, "name");
        const char* id = attribute(attributes, "id");
        if (!sheetName || !id) {
            fail("a sheet without name or relationship");
            return;
        }
        m_sheets.push_back({sheetName, id});
    }
}

} // namespace libxl
