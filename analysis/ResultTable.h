#pragma once

// The result list as text for the "Result" sheet: the list's titles and the cell texts of the
// rows a plate selection gives (CResultList), so the sheet and its CSV copy show what the user
// sees on the analysis page.

#include "analysis/tagResultTable.h"

#include <vector>

class CExperimentData;

// selection: the plate's flags, one per well (1 selected); an empty vector selects every well.
tagResultTable BuildResultTable(const CExperimentData& document, std::vector<int> selection, int userLevel,
                                int quantityDigits);
