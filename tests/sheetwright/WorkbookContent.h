#pragma once

// A workbook as openpyxl reads it back (tests/sheetwright/dump_workbook.py), so the tests check
// the files with a reader that is not ours.

#include <map>
#include <set>
#include <string>
#include <vector>

struct WorkbookContent
{
    bool loaded = false;
    std::vector<std::string> sheets;
    std::map<std::string, std::string> cells; // "Sheet!A1" -> value as text
    std::set<std::string> merges;             // "Sheet!A1:B1"

    static WorkbookContent Read(const std::string& path);
    std::string Cell(const std::string& sheet, const std::string& ref) const;
    bool Has(const std::string& sheet, const std::string& ref) const;
    // Rows of a sheet that hold at least one cell.
    int UsedRows(const std::string& sheet) const;
};

// The lines a Python script of tests/sheetwright/ prints, run by Debian's /usr/bin/python3;
// ok turns false when the script fails.
std::vector<std::string> ScriptLines(const std::string& script, const std::vector<std::string>& arguments,
                                     bool& ok);
