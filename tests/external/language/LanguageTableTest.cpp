// Checks of the text table itself: every id the code asks for has texts, formatted texts carry the
// specs their callers fill, names that must map back to one meaning are distinct, and the
// generator refuses a broken table instead of shipping it.

#include "external/language/CLanguageInfo.h"

#include "LanguageTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

void SkipSpaces(const std::string& code, size_t& k)
{
    while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) {
        ++k;
    }
}

// A second argument makes GetText the language form only when it names a language: a number, or
// an expression that mentions the language. List controls have a GetText(index, text) of their own.
bool IsLanguageArgument(const std::string& code, size_t k)
{
    const size_t end = code.find(')', k);
    const std::string argument = code.substr(k, end == std::string::npos ? std::string::npos : end - k);
    if (!argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || std::isspace(static_cast<unsigned char>(c));
        })) {
        return true;
    }
    for (const char* hint : {"ang", "English", "Chinese"}) {
        if (argument.find(hint) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Ids passed literally to the text calls, or through the TextId marker.
std::set<int> IdsUsedIn(const std::string& code)
{
    static const char* const names[] = {
        "GetText", "Text", "GetTextWithColon", "GetCapitalText", "GetCapitalTextWithColon", "TextId"};
    std::set<int> ids;
    for (const char* name : names) {
        const std::string word(name);
        for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
            size_t k = at + word.size();
            if ((at > 0 && IsIdentifierChar(code[at - 1])) ||
                (k < code.size() && IsIdentifierChar(code[k]))) {
                continue;
            }
            SkipSpaces(code, k);
            if (k >= code.size() || code[k] != '(') {
                continue;
            }
            ++k;
            SkipSpaces(code, k);
            const size_t digits = k;
            while (k < code.size() && std::isdigit(static_cast<unsigned char>(code[k]))) {
                ++k;
            }
            const size_t length = k - digits;
            SkipSpaces(code, k);
            if (length == 0 || length > 8 || k >= code.size()) {
                continue;
            }
            const bool alone = code[k] == ')';
            const bool withLanguage = code[k] == ',' && word == "GetText" && IsLanguageArgument(code, k + 1);
            if (alone || withLanguage) {
                ids.insert(std::stoi(code.substr(digits, length)));
            }
        }
    }
    return ids;
}

bool IsSourceFile(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h";
}

// The program's sources: everything but tests, build output and hidden folders.
std::map<int, std::string> IdsUsedInProgram()
{
    std::map<int, std::string> used;
    const fs::path root(AMPLORA_SOURCE_DIR);
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && it.depth() == 0 && (name == "tests" || name.rfind("build", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory() && name[0] == '.') {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsSourceFile(it->path())) {
            continue;
        }
        std::ifstream in(it->path());
        std::stringstream code;
        code << in.rdbuf();
        for (int id : IdsUsedIn(code.str())) {
            used.emplace(id, fs::relative(it->path(), root).string());
        }
    }
    return used;
}

// The conversions of a printf-style text, each as its kind: 'i' whole number, 'r' real, 's' text.
std::string ConversionKinds(const std::string& text)
{
    std::string kinds;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        size_t k = i + 1;
        while (k < text.size() && std::string("-+ #0123456789.*hlLqjzt").find(text[k]) != std::string::npos) {
            ++k;
        }
        if (k >= text.size()) {
            kinds += '?';
            break;
        }
        const char conversion = text[k];
        if (conversion == '%' && k == i + 1) {
            i = k;
            continue;
        }
        kinds += std::string("diuxXoc").find(conversion) != std::string::npos    ? 'i'
                 : std::string("fFeEgGaA").find(conversion) != std::string::npos ? 'r'
                 : conversion == 's'                                             ? 's'
                                                                                 : '?';
        i = k;
    }
    return kinds;
}

struct FormattedText
{
    int id;
    std::string kinds;
};

// What the callers pass: the kinds of their arguments in order.
const FormattedText kFormattedTexts[] = {
    {159, "i"},                    // open experiments limit: 10
    {229, "rr"},                   // temperature range: 4.0, 100.0
    {232, "i"},                    // ramp rate limit: 12
    {236, "ii"},                   // cycle count range: 1, 999
    {244, "i"},                    // steps per segment: 9
    {250, "i"},                    // segments per protocol: 9
    {275, "iiii"},                 // lid temperature range: 25, 105, 25, 105
    {278, "ii"},                   // reaction volume range: 10, 50
    {297, "s"},                    // report path
    {310, "ii"},                   // gradient temperature range: 40, 90
    {343, "s"},                    // instrument serial number
    {430, "iiii"},                 // second temperature range: 25, 105, 25, 105
    {438, "ii"},                   // total cycle count range: 1, 999
    {1460, "s"},                   // refused number: field
    {1461, "ss"},                  // refused number: field, typed text
    {1462, "ssss"},                // refused number: field, typed text, range
    {1463, "ssss"}, {1464, "sss"}, // refused number: field, typed text, minimum
    {1467, "is"},                  // grid field: row, column title
    {1468, "ss"},                  // refused whole number: field, typed text
    {1593, "s"},                   // experiment name of a changed experiment
    {1596, "s"},                   // data file the next run writes
    {1641, "ss"},                  // user database not opened: database file, log folder
    {1642, "s"},                   // dyes not read: database file
    {1643, "s"},                   // log not written: log file
};

CString FormatWithSamples(const CString& format, const std::string& kinds)
{
    CString out;
    const CString text(u"SN-0042");
    if (kinds == "i") {
        out.Format(format, 10);
    } else if (kinds == "ii") {
        out.Format(format, 1, 999);
    } else if (kinds == "iiii") {
        out.Format(format, 25, 105, 25, 105);
    } else if (kinds == "rr") {
        out.Format(format, 4.0, 100.0);
    } else if (kinds == "s") {
        out.Format(format, text);
    } else if (kinds == "ss") {
        out.Format(format, text, text);
    } else if (kinds == "sss") {
        out.Format(format, text, text, text);
    } else if (kinds == "ssss") {
        out.Format(format, text, text, text, text);
    } else if (kinds == "is") {
        out.Format(format, 10, text);
    }
    return out;
}

std::string SampleValues(const std::string& kinds)
{
    return kinds == "i"      ? "10"
           : kinds == "ii"   ? "999"
           : kinds == "iiii" ? "105"
           : kinds == "rr"   ? "100.0"
           : kinds == "is"   ? "10"
                             : "SN-0042";
}

// English words match whole words only ("whole" does not hold "hole"), ignoring case.
bool ContainsWord(const std::string& text, const std::string& word)
{
    std::string lower = text;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
        const size_t end = at + word.size();
        const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
        const bool endsWord = end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]));
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

int RunGenerator(const std::string& table, const fs::path& folder)
{
    const fs::path source = folder / "texts.tsv";
    const fs::path target = folder / "language.xlsx";
    std::ofstream(source, std::ios::binary) << table;
    const std::string command = std::string("\"") + AMPLORA_LANGUAGE_TOOL + "\" \"" + source.string() +
                                "\" \"" + target.string() + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(LanguageTable, IdScannerFindsEveryFormOfUse)
{
    const std::string code =
        "a = lang->GetText(147);\n"
        "b = GetTextWithColon( 504 ) + GetCapitalText(398) + GetCapitalTextWithColon(66);\n"
        "c = GetText(57, 1); const int titles[] = {TextId(111), TextId(447)};\n"
        "d = GetText(id); e = MyGetText(5); f = GetTextCount(); g = GetText(12 + 3);\n"
        "h = lang->GetText(238, m_nLanguage) + GetText(341, IsEnglish() ? 0 : 1);\n"
        "m_list.GetText(0, strItem); m_combo.GetText(3, out);\n"
        "i = Text(77) + Text(12, 1); SetWindowText(9); DrawText(8);\n";
    EXPECT_EQ(IdsUsedIn(code), (std::set<int>{57, 66, 77, 111, 147, 238, 341, 398, 447, 504}));
}

TEST(LanguageTable, EveryIdTheProgramUsesHasTexts)
{
    const auto& table = SourceTable();
    for (const auto& [id, file] : IdsUsedInProgram()) {
        const auto found = table.find(id);
        EXPECT_TRUE(found != table.end())
            << "text id " << id << " used in " << file << " has no row in external/language/texts.tsv";
    }
}

TEST(LanguageTable, FormattedTextsCarryTheSpecsTheirCallersFill)
{
    CLanguageInfo info;
    ASSERT_EQ(info.InitLanguageText(CString::FromUtf8(BuiltWorkbook().string())), CLanguageInfo::kLoaded);
    for (const auto& f : kFormattedTexts) {
        for (int language : {CLanguageInfo::kEnglish, CLanguageInfo::kChinese}) {
            const CString format = info.GetText(f.id, language);
            EXPECT_EQ(ConversionKinds(format.ToUtf8()), f.kinds) << "id " << f.id << " language " << language;
            const std::string filled = FormatWithSamples(format, f.kinds).ToUtf8();
            EXPECT_EQ(filled.find('%'), std::string::npos) << filled;
            EXPECT_NE(filled.find(SampleValues(f.kinds)), std::string::npos) << filled;
        }
    }
}

// A stray '%' in a plain text would be taken for a conversion by anyone who later formats it.
TEST(LanguageTable, PlainTextsHoldNoConversions)
{
    std::set<int> formatted;
    for (const auto& f : kFormattedTexts) {
        formatted.insert(f.id);
    }
    for (const auto& [id, row] : SourceTable()) {
        if (formatted.count(id) == 0) {
            EXPECT_EQ(ConversionKinds(row.english), "") << "id " << id;
            EXPECT_EQ(ConversionKinds(row.chinese), "") << "id " << id;
        }
    }
}

// The plate maps a sample-type name in either language back to its type.
TEST(LanguageTable, SampleTypeNamesAreDistinctAcrossBothLanguages)
{
    const auto& table = SourceTable();
    std::map<std::string, int> owner;
    for (int id : {292, 211, 212, 213, 214, 215, 216, 217, 218, 457}) {
        ASSERT_TRUE(table.count(id)) << id;
        for (const std::string& name : {table.at(id).english, table.at(id).chinese}) {
            const auto [it, added] = owner.emplace(name, id);
            EXPECT_TRUE(added || it->second == id)
                << "\"" << name << "\" names ids " << it->second << " and " << id;
        }
    }
}

// One term per concept: these words name things the table calls otherwise.
TEST(LanguageTable, UsesTheAgreedTerms)
{
    const struct
    {
        const char* avoid;
        const char* use;
        bool chinese;
    } terms[] = {
        {"gene", "target", false},  {"probe", "dye", false}, {"hole", "well", false},
        {"目标", "靶标", true},     {"基因", "靶标", true},  {"熔融", "熔解", true},
        {"荧光通道", "通道", true},
    };
    for (const auto& [id, row] : SourceTable()) {
        for (const auto& term : terms) {
            const bool found = term.chinese ? row.chinese.find(term.avoid) != std::string::npos
                                            : ContainsWord(row.english, term.avoid);
            EXPECT_FALSE(found) << "id " << id << ": \"" << term.avoid << "\" where the table says \""
                                << term.use << "\"";
        }
    }
}

TEST(LanguageTable, GeneratorRefusesABrokenTable)
{
    const std::string header = "# comment\nid\tenglish\tchinese\n";
    const struct
    {
        const char* name;
        std::string body;
        int expected;
    } cases[] = {
        {"valid", "1\tOK\t确定\n2\tCancel\\nnow\t取消\n", 0},
        {"repeated id", "1\tOK\t确定\n1\tYes\t是\n", 1},
        {"missing column", "1\tOK\n", 1},
        {"extra column", "1\tOK\t确定\tx\n", 1},
        {"empty Chinese", "1\tOK\t\n", 1},
        {"id not a number", "x1\tOK\t确定\n", 1},
        {"unknown escape", "1\tO\\qK\t确定\n", 1},
        {"not UTF-8", "1\tOK\t\xE7\xA1\n", 1},
        {"no rows", "", 1},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        EXPECT_EQ(RunGenerator(header + c.body, folder.Path()), c.expected) << c.name;
        EXPECT_EQ(fs::exists(folder.Path() / "language.xlsx"), c.expected == 0) << c.name;
    }
}

// An independent reader opens the shipped workbook and sees every row of the table.
TEST(LanguageTable, BuiltWorkbookOpensInAnotherSpreadsheetReader)
{
    TempFolder folder;
    const fs::path out = folder.Path() / "rows.txt";
    const std::string script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "rows=[r for r in ws.iter_rows(min_row=2,values_only=True)]\n"
        "open(sys.argv[2],'w',encoding='utf-8').write('%d\\n%s\\n%s\\n'%("
        "len(rows),[r for r in rows if r[0]==147][0][1],[r for r in rows if r[0]==147][0][2]))\n";
    const fs::path scriptPath = folder.Path() / "read.py";
    std::ofstream(scriptPath) << script;
    const std::string command = "/usr/bin/python3 \"" + scriptPath.string() + "\" \"" +
                                BuiltWorkbook().string() + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string count, english, chinese;
    std::getline(in, count);
    std::getline(in, english);
    std::getline(in, chinese);
    EXPECT_EQ(count, std::to_string(SourceTable().size()));
    EXPECT_EQ(english, SourceTable().at(147).english);
    EXPECT_EQ(chinese, SourceTable().at(147).chinese);
}
