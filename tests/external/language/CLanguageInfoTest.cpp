/*
 * Exercises CLanguageInfo on real files: the built workbook, checked against the source table, and
 * small ones that the helpers write through libxl or as raw bytes. InitLanguageText loads a file
 * and returns a status; GetText and its colon and capital forms then look texts up by id, in the
 * current language or a given one. The tests use local objects, except that one works on the
 * shared instance and empties it at the end, and the log test sets up and destroys the CLogManager
 * singleton.
 */
#include "external/language/CLanguageInfo.h"

#include "LanguageTestSupport.h"
#include "external/devora/CLogManager.h"
#include "external/libxl/libxl.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

CString PathText(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

std::string Utf8(const CString& text)
{
    return text.ToUtf8();
}

// Writes a workbook of one sheet "Texts"; fill writes the cells.
void WriteTextsWorkbook(const fs::path& path, const std::function<void(libxl::Sheet&)>& fill)
{
    libxl::Book* book = xlCreateXMLBookW();
    fill(*book->addSheet(u"Texts"));
    const bool saved = book->save(path.u16string().c_str());
    // EXPECT, not ASSERT: a failed save must not return early and skip release(). The message is
    // read before the book is released.
    EXPECT_TRUE(saved) << book->errorMessage();
    book->release();
}

// A workbook as a spreadsheet program might leave it: columns reordered, one id typed as text.
void WriteReorderedWorkbook(const fs::path& path)
{
    WriteTextsWorkbook(path, [](libxl::Sheet& sheet) {
        sheet.writeStr(0, 0, u"Chinese");
        sheet.writeStr(0, 1, u"ID");
        sheet.writeStr(0, 2, u"English");
        sheet.writeStr(1, 0, u"阈值");
        // This id is a number cell and the next one the text "2"; both must load. The third,
        // "note", must not.
        sheet.writeNum(1, 1, 1);
        sheet.writeStr(1, 2, u"threshold");
        sheet.writeStr(2, 0, u"孔位");
        sheet.writeStr(2, 1, u"2");
        sheet.writeStr(2, 2, u"Well");
        sheet.writeStr(3, 0, u"说明");
        sheet.writeStr(3, 1, u"note");
        sheet.writeStr(3, 2, u"Not an id");
    });
}

// Loads the reordered workbook, written into folder, into info.
void LoadReorderedWorkbook(const TempFolder& folder, CLanguageInfo& info)
{
    const fs::path path = folder.Path() / "texts.xlsx";
    WriteReorderedWorkbook(path);
    // A failed ASSERT only leaves this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    ASSERT_EQ(info.InitLanguageText(PathText(path)), CLanguageInfo::kLoaded);
}

// The file itself is valid, which sets its expected result, kNoTexts, apart from kFileUnreadable.
void WriteHeaderOnlyWorkbook(const fs::path& path)
{
    WriteTextsWorkbook(path, [](libxl::Sheet& sheet) {
        sheet.writeStr(0, 0, u"Id");
        sheet.writeStr(0, 1, u"English");
        sheet.writeStr(0, 2, u"Chinese");
    });
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anyone loads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error; callers check the size
    // where it matters.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(CLanguageInfo, BuiltWorkbookGivesEveryIdInBothLanguages)
{
    CLanguageInfo info;
    ASSERT_EQ(info.InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
    const auto& table = SourceTable();
    ASSERT_FALSE(table.empty());
    // The loop below visits only ids of the source table, so this count is what would reveal extra
    // ids in the workbook.
    EXPECT_EQ(info.GetTextCount(), static_cast<int>(table.size()));
    for (const auto& [id, row] : table) {
        EXPECT_EQ(Utf8(info.GetText(id, CLanguageInfo::kEnglish)), row.english) << "id " << id;
        EXPECT_EQ(Utf8(info.GetText(id, CLanguageInfo::kChinese)), row.chinese) << "id " << id;
    }
}

TEST(CLanguageInfo, LanguageNumberOneIsEnglishAnyOtherChinese)
{
    CLanguageInfo info;
    info.SetLanguage(0);
    ASSERT_EQ(info.InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
    EXPECT_EQ(info.GetLanguage(), 0) << "loading must keep the language chosen before";

    const struct
    {
        int language;
        bool english;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        info.SetLanguage(c.language);
        EXPECT_EQ(info.GetBeEnglish() != FALSE, c.english) << c.language;
        EXPECT_EQ(Utf8(info.GetText(149)), c.english ? "OK" : "确定") << c.language;
        // An explicit language wins over the current one.
        EXPECT_EQ(Utf8(info.GetText(150, CLanguageInfo::kEnglish)), "Cancel");
        EXPECT_EQ(Utf8(info.GetText(150, CLanguageInfo::kChinese)), "取消");
    }
}

TEST(CLanguageInfo, ReadsColumnsByHeaderAndIdsTypedAsText)
{
    TempFolder folder;
    CLanguageInfo info;
    ASSERT_NO_FATAL_FAILURE(LoadReorderedWorkbook(folder, info));
    EXPECT_EQ(info.GetTextCount(), 2) << "the row whose id is not a number is skipped";
    // The header row decides the columns: here Chinese comes first, the id second and English
    // third.
    EXPECT_EQ(Utf8(info.GetText(1, CLanguageInfo::kEnglish)), "threshold");
    EXPECT_EQ(Utf8(info.GetText(2, CLanguageInfo::kChinese)), "孔位");
}

TEST(CLanguageInfo, ColonAndCapitalForms)
{
    TempFolder folder;
    CLanguageInfo info;
    ASSERT_NO_FATAL_FAILURE(LoadReorderedWorkbook(folder, info));

    // Chinese takes the full-width colon, and capitals change only the first letter of
    // "threshold". Unknown id 99 must stay empty rather than become a lone colon.
    const struct
    {
        int language;
        std::function<CString(const CLanguageInfo&)> form;
        const char* expected;
    } cases[] = {
        {1, [](const CLanguageInfo& i) { return i.GetTextWithColon(1); }, "threshold:"},
        {1, [](const CLanguageInfo& i) { return i.GetCapitalText(1); }, "Threshold"},
        {1, [](const CLanguageInfo& i) { return i.GetCapitalTextWithColon(1); }, "Threshold:"},
        {0, [](const CLanguageInfo& i) { return i.GetTextWithColon(1); }, "阈值："},
        {0, [](const CLanguageInfo& i) { return i.GetCapitalTextWithColon(2); }, "孔位："},
        {1, [](const CLanguageInfo& i) { return i.GetTextWithColon(99); }, ""},
        {0, [](const CLanguageInfo& i) { return i.GetCapitalTextWithColon(99); }, ""},
    };
    for (const auto& c : cases) {
        info.SetLanguage(c.language);
        EXPECT_EQ(Utf8(c.form(info)), c.expected);
    }
}

TEST(CLanguageInfo, UnknownIdGivesEmptyText)
{
    CLanguageInfo info;
    ASSERT_EQ(info.InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
    for (int id : {-1, 0, 100000}) {
        EXPECT_TRUE(info.GetText(id).IsEmpty()) << id;
        EXPECT_TRUE(info.GetText(id, CLanguageInfo::kChinese).IsEmpty()) << id;
    }
}

TEST(CLanguageInfo, BrokenWorkbooksLeaveEmptyTextsAndAllowAReload)
{
    TempFolder folder;
    const std::string good = ReadBytes(BuiltWorkbook());
    // Guards the truncated case: if the built workbook could not be read, half of it would merely
    // repeat the empty case.
    ASSERT_GT(good.size(), 100u);
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> make;
        int expected;
    } cases[] = {
        {"missing", [](const fs::path&) {}, CLanguageInfo::kFileUnreadable},
        {"empty", [](const fs::path& p) { WriteBytes(p, ""); }, CLanguageInfo::kFileUnreadable},
        {"not a workbook", [](const fs::path& p) { WriteBytes(p, "id\tenglish\tchinese\n1\tA\tB\n"); },
         CLanguageInfo::kFileUnreadable},
        {"truncated", [&good](const fs::path& p) { WriteBytes(p, good.substr(0, good.size() / 2)); },
         CLanguageInfo::kFileUnreadable},
        {"header only", [](const fs::path& p) { WriteHeaderOnlyWorkbook(p); }, CLanguageInfo::kNoTexts},
    };
    for (const auto& c : cases) {
        const fs::path path = folder.Path() / (std::string(c.name) + ".xlsx");
        c.make(path);
        CLanguageInfo info;
        // A good load comes first so that the zero count below proves a failed load discards the
        // old texts, instead of passing because none were there. The last load shows that the
        // object recovers.
        ASSERT_EQ(info.InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
        EXPECT_EQ(info.InitLanguageText(PathText(path)), c.expected) << c.name;
        EXPECT_EQ(info.GetTextCount(), 0) << c.name;
        EXPECT_TRUE(info.GetText(149).IsEmpty()) << c.name;
        EXPECT_TRUE(info.GetTextWithColon(149).IsEmpty()) << c.name;
        EXPECT_EQ(info.InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded) << c.name;
        EXPECT_FALSE(info.GetText(149).IsEmpty()) << c.name;
    }
}

TEST(CLanguageInfo, PathWithBackslashesAsTheProgramBuildsIt)
{
    TempFolder folder;
    fs::create_directories(folder.Path() / "language");
    fs::copy_file(BuiltWorkbook(), folder.Path() / "language" / "language.xlsx");
    CLanguageInfo info;
    // On POSIX systems a backslash is an ordinary file name character, so the file is found only
    // if InitLanguageText treats it as a separator.
    const CString path = PathText(folder.Path()) + u"/" + u"language\\language.xlsx";
    EXPECT_EQ(info.InitLanguageText(path), CLanguageInfo::kLoaded);
}

TEST(CLanguageInfo, CleanUpEmptiesTheTextsButKeepsTheInstanceUsable)
{
    // This is the instance shared by the whole process, so the language is compared with the value
    // found here, not with a fixed number.
    CLanguageInfo* info = CLanguageInfo::GetInstance();
    ASSERT_NE(info, nullptr);
    const int language = info->GetLanguage();
    ASSERT_EQ(info->InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
    info->CleanUp();
    EXPECT_EQ(info->GetTextCount(), 0);
    EXPECT_TRUE(info->GetText(149).IsEmpty());
    EXPECT_EQ(info->GetLanguage(), language);
    ASSERT_EQ(info->InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
    EXPECT_FALSE(info->GetText(149).IsEmpty());
    // Leaves the shared instance without texts for whatever test runs next.
    info->CleanUp();
}

// The start page reads texts on its worker thread while the interface thread may switch language.
TEST(CLanguageInfo, ReadsFromSeveralThreadsWhileReloadingAndSwitching)
{
    CLanguageInfo info;
    ASSERT_EQ(info.InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const std::string text = Utf8(info.GetText(147));
                // Either language is right, as the switch may fall at any moment. An empty or
                // partial text counts as wrong, so a reload must never let readers see the table
                // half filled.
                if (text != "Prompt" && text != "提示") {
                    ++wrong;
                }
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        // Alternates Chinese (0) and English (1), each followed by a full reload while the four
        // readers keep looking texts up.
        info.SetLanguage(round % 2);
        info.InitLanguageText(PathText(BuiltWorkbook()));
    }
    // Must be set before the joins, since the readers loop until they see it. The count is final
    // only after they have ended.
    stop = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(CLanguageInfo, ProblemsReachTheProgramLogOncePerId)
{
    TempFolder folder;
    CLogManager* log = CLogManager::GetInstance();
    // The log has to be running before the failing load and lookups below, whose messages are
    // searched for later.
    ASSERT_TRUE(log->Initialize(PathText(folder.Path())));
    CLanguageInfo info;
    EXPECT_EQ(info.InitLanguageText(PathText(folder.Path() / "absent.xlsx")), CLanguageInfo::kFileUnreadable);
    ASSERT_EQ(info.InitLanguageText(PathText(BuiltWorkbook())), CLanguageInfo::kLoaded);
    // The same unknown id is asked for twice, once in the current language and once in Chinese,
    // yet may leave only one line.
    info.GetText(99999);
    info.GetText(99999, CLanguageInfo::kChinese);
    // The folder name is copied out first because the log pointer must not be used after
    // DestroyInstance.
    const fs::path logFolder(log->GetLogFolder().ToUtf8());
    CLogManager::DestroyInstance();

    std::string lines;
    // Joins every file in the folder, so the check does not depend on how the log names its files.
    for (const auto& entry : fs::directory_iterator(logFolder)) {
        lines += ReadBytes(entry.path());
    }
    EXPECT_NE(lines.find("absent.xlsx"), std::string::npos) << lines;
    const size_t first = lines.find("no text for id 99999");
    ASSERT_NE(first, std::string::npos) << lines;
    // Searching from one character past the first hit finds any second report of the id.
    EXPECT_EQ(lines.find("no text for id 99999", first + 1), std::string::npos) << lines;
}
