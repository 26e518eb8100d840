/*
 * Copies the result list into a plain table of texts by asking CResultList for its titles, its
 * rows and then every cell, so column order and wording stay those of the list.
 */
#include "analysis/ResultTable.h"

#include "analysis/CResultList.h"
#include "external/cyclonix/CExperimentData.h"

tagResultTable BuildResultTable(const CExperimentData& document, std::vector<int> selection, int userLevel,
                                int quantityDigits)
{
    // The selection is a copy, so filling it with ones leaves the caller's vector as it was.
    if (selection.empty()) {
        selection.assign(static_cast<size_t>(document.GetTubeCount()), 1);
    }
    tagResultTable table;
    for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
        table.arrTitle.push_back(CResultList::GetColumnTitle(column, &document));
    }
    const std::vector<CResultList::tagRowRef> rows = CResultList::CollectRows(document, selection, userLevel);
    for (size_t index = 0; index < rows.size(); ++index) {
        std::vector<CString> cells;
        for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
            // The row's position in the collected list is passed along with its reference, so it
            // counts from 0 over the rows shown and not over the wells of the plate.
            cells.push_back(CResultList::GetCellText(document, rows[index], static_cast<int>(index), column,
                                                     quantityDigits));
        }
        table.arrRow.push_back(std::move(cells));
    }
    return table;
}
