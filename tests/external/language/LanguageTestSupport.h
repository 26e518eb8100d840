#pragma once

// Shared by the language tests: the text table as the repository holds it, the workbook as the
// build wrote it.

#include <filesystem>
#include <map>
#include <string>

struct TableRow
{
    std::string english;
    std::string chinese;
};

// The rows of external/language/texts.tsv by id (escapes resolved, blanks kept).
const std::map<int, TableRow>& SourceTable();

std::filesystem::path BuiltWorkbook();
