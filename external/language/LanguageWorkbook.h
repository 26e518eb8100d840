#pragma once

// Reading the language workbook: sheet 0, a header row naming the columns "Id", "English" and
// "Chinese" (in any order; without such a header the columns are taken as id, English, Chinese),
// then one row per text id.

#include <map>
#include <string>

struct LanguageTexts
{
    std::u16string english;
    std::u16string chinese;
};

using LanguageTable = std::map<int, LanguageTexts>;

// Results: 0 read; -1 the file cannot be loaded as a workbook; -2 the workbook has no sheet;
// -3 no row holds an id. Rows without a whole, non-negative id are skipped; a later row with
// the same id wins. The table is filled only on success.
int ReadLanguageWorkbook(const std::u16string& path, LanguageTable& table);
