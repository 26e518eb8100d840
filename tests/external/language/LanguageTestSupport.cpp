/*
 * Parses the repository's tab-separated text table into rows by id and names where the built
 * workbook lies. The parse runs once, at the first request, so its failures land in whichever test
 * asks first.
 */
#include "LanguageTestSupport.h"

#include "tools/TabFields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char next = field[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::map<int, TableRow> ReadSourceTable()
{
    std::map<int, TableRow> table;
    std::ifstream in(fs::path(AMPLORA_SOURCE_DIR) / "external/language/texts.tsv");
    EXPECT_TRUE(in.good());
    std::string line;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        const std::vector<std::string> fields = SplitTabs(line);
        EXPECT_EQ(fields.size(), 3u) << line;
        if (fields.size() == 3) {
            // A repeated id replaces the earlier row.
            table[std::stoi(fields[0])] = TableRow{Unescape(fields[1]), Unescape(fields[2])};
        }
    }
    return table;
}

} // namespace

const std::map<int, TableRow>& SourceTable()
{
    static const std::map<int, TableRow> table = ReadSourceTable();
    return table;
}

fs::path BuiltWorkbook()
{
    return fs::path(AMPLORA_PROGRAM_DIR) / "language" / "language.xlsx";
}
