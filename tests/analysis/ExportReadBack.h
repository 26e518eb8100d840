#pragma once

// Exported files as independent readers see them (tests/analysis/data/read_export.py: openpyxl
// for the workbooks, Python's csv module for the CSV), one fact per line.

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::set<std::string> ReadBackExport(const std::string& listing,
                                            const std::vector<std::string>& workbooks,
                                            const std::string& csvPath = {})
{
    std::string command =
        std::string("/usr/bin/python3 '") + AMPLORA_SOURCE_DIR + "/tests/analysis/data/read_export.py'";
    for (const std::string& book : workbooks) {
        command += " '" + book + "'";
    }
    if (!csvPath.empty()) {
        command += " --csv '" + csvPath + "'";
    }
    command += " > '" + listing + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> facts;
    std::ifstream in(listing);
    for (std::string line; std::getline(in, line);) {
        facts.insert(line);
    }
    return facts;
}

// "cell\t<book>\t<sheet>\t<ref>\t<n|s>\t<json>" for the lookups below.
inline std::string CellFact(const std::string& book, const std::string& sheet, const std::string& ref,
                            const std::string& kind, const std::string& json)
{
    return "cell\t" + book + "\t" + sheet + "\t" + ref + "\t" + kind + "\t" + json;
}
