#pragma once

// Shared by the language tests: the text table as the repository holds it, the workbook as the
// build wrote it, and private temporary folders.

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

// A fresh folder under the system's temporary folder, removed when the object goes.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
