// Writes the language workbook from the plain text table.
//
// Table: UTF-8, tab-separated, one text per line: id, English, Chinese. Lines that are empty or start
// with '#' are skipped; the first other line is the header. In a text, "\n", "\t" and "\\" stand for a
// line break, a tab and a backslash; blanks at either end are kept (some texts are joined to others).
//
// Workbook: one sheet "Texts"; row 0 the header, then one row per id in ascending order:
// column 0 the id as a number, column 1 English, column 2 Chinese.

#include "tools/TabFields.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Texts
{
    std::string english;
    std::string chinese;
};

bool Unescape(const std::string& field, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) {
            return false;
        }
        switch (field[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

// The workbook writer needs well-formed UTF-8; a stray byte would give an unreadable file.
bool IsUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        if (extra == 9 || i + extra >= s.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

bool ParseId(const std::string& field, int& id)
{
    if (field.empty() || field.size() > 6) {
        return false;
    }
    id = 0;
    for (char c : field) {
        if (c < '0' || c > '9') {
            return false;
        }
        id = id * 10 + (c - '0');
    }
    return true;
}

bool ParseRow(const std::string& line, int& id, Texts& texts, std::string& why)
{
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 3) {
        why = "expected 3 tab-separated fields, found " + std::to_string(fields.size());
        return false;
    }
    if (!ParseId(fields[0], id)) {
        why = "the id is not a whole number";
        return false;
    }
    if (!Unescape(fields[1], texts.english) || !Unescape(fields[2], texts.chinese)) {
        why = "unknown escape (only \\n, \\t and \\\\ are known)";
        return false;
    }
    if (texts.english.empty() || texts.chinese.empty()) {
        why = "a text is empty";
        return false;
    }
    if (!IsUtf8(texts.english) || !IsUtf8(texts.chinese)) {
        why = "a text is not UTF-8";
        return false;
    }
    return true;
}

bool ReadTable(const char* path, std::map<int, Texts>& table)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return false;
    }
    std::string line;
    bool headerSeen = false;
    bool ok = true;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        int id = 0;
        Texts texts;
        std::string why;
        if (!ParseRow(line, id, texts, why)) {
            std::fprintf(stderr, "%s:%d: %s\n", path, lineNo, why.c_str());
            ok = false;
        } else if (!table.emplace(id, texts).second) {
            std::fprintf(stderr, "%s:%d: id %d appears twice\n", path, lineNo, id);
            ok = false;
        }
    }
    if (table.empty()) {
        std::fprintf(stderr, "%s: no texts\n", path);
        ok = false;
    }
    return ok;
}

bool WriteWorkbook(const char* path, const std::map<int, Texts>& table)
{
    lxw_workbook* book = workbook_new(path);
    if (book == nullptr) {
        std::fprintf(stderr, "%s: cannot be created\n", path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Texts");
    worksheet_set_column(sheet, 0, 0, 8, nullptr);
    worksheet_set_column(sheet, 1, 2, 60, nullptr);
    worksheet_write_string(sheet, 0, 0, "Id", nullptr);
    worksheet_write_string(sheet, 0, 1, "English", nullptr);
    worksheet_write_string(sheet, 0, 2, "Chinese", nullptr);
    lxw_row_t row = 1;
    for (const auto& [id, texts] : table) {
        worksheet_write_number(sheet, row, 0, id, nullptr);
        worksheet_write_string(sheet, row, 1, texts.english.c_str(), nullptr);
        worksheet_write_string(sheet, row, 2, texts.chinese.c_str(), nullptr);
        ++row;
    }
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        std::fprintf(stderr, "%s: %s\n", path, lxw_strerror(result));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <texts.tsv> <language.xlsx>\n", argv[0]);
        return 2;
    }
    std::map<int, Texts> table;
    if (!ReadTable(argv[1], table)) {
        return 1;
    }
    if (!WriteWorkbook(argv[2], table)) {
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
