/*
 * Runs Python helpers through a shell and turns what they print into data the tests can query.
 * Read parses the tab-separated records of dump_workbook.py into containers keyed by sheet and
 * reference, and the lookups rebuild the same key to search them; ScriptLines hands back the raw
 * lines instead. Both drain the pipe before closing it and take success from the exit status.
 */
#include "WorkbookContent.h"

#include <cstdio>
#include <sstream>

WorkbookContent WorkbookContent::Read(const std::string& path)
{
    WorkbookContent content;
    const std::string command =
        "/usr/bin/python3 '" AMPLORA_SOURCE_DIR "/tests/sheetwright/dump_workbook.py' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return content;
    }
    std::string output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
        output.append(buffer, got);
    }
    // pclose waits for the script, and only exit status 0 counts as loaded. Whatever was printed
    // is parsed either way, so check loaded before the contents.
    content.loaded = pclose(pipe) == 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) {
            fields.push_back(field);
        }
        // Tag and field count must both match, so error text that 2>&1 mixes in is passed over.
        if (fields.size() == 2 && fields[0] == "sheet") {
            content.sheets.push_back(fields[1]);
        } else if (fields.size() == 4 && fields[0] == "cell") {
            content.cells[fields[1] + "!" + fields[2]] = fields[3];
        } else if (fields.size() == 3 && fields[0] == "merge") {
            content.merges.insert(fields[1] + "!" + fields[2]);
        }
    }
    return content;
}

std::string WorkbookContent::Cell(const std::string& sheet, const std::string& ref) const
{
    const auto found = cells.find(sheet + "!" + ref);
    return found == cells.end() ? std::string() : found->second;
}

bool WorkbookContent::Has(const std::string& sheet, const std::string& ref) const
{
    return cells.count(sheet + "!" + ref) != 0;
}

int WorkbookContent::UsedRows(const std::string& sheet) const
{
    std::set<int> rows;
    for (const auto& [key, value] : cells) {
        if (key.rfind(sheet + "!", 0) == 0) {
            const std::string ref = key.substr(sheet.size() + 1);
            // "Data!B12" leaves "B12" and gives row 12; "Data!C12" gives 12 again, which the set
            // counts once.
            rows.insert(std::stoi(ref.substr(ref.find_first_of("0123456789"))));
        }
    }
    return static_cast<int>(rows.size());
}

std::vector<std::string> ScriptLines(const std::string& script, const std::vector<std::string>& arguments,
                                     bool& ok)
{
    std::string command = "/usr/bin/python3 '" AMPLORA_SOURCE_DIR "/tests/sheetwright/" + script + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ok = false;
        return lines;
    }
    std::string output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
        output.append(buffer, got);
    }
    // The lines are returned on failure too, with the script's error text among them.
    ok = pclose(pipe) == 0;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}
