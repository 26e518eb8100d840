/*
 * Checks the shared log writer against real files: it refuses to write before Initialize, puts
 * stamped lines into one file per day under Log, limits their size, and accounts for lines it
 * could not write. The tests read the files back through small helpers and compare names and
 * stamps with digit patterns. Day changes come from a manual clock, so no test waits. The fixture
 * destroys the shared instance after each test, so the next one starts uninitialised. The last
 * test needs no files and checks the masking of secrets alone.
 */
#include "external/devora/CLogManager.h"

#include "platform/CManualClock.h"
#include "platform/TimeFunctions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The order of directory entries is unspecified, so a caller that cares about it must sort the
// result.
std::vector<fs::path> LogFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder / "Log")) {
        files.push_back(entry.path());
    }
    return files;
}

// Digits where the pattern has '9', the same character elsewhere.
bool Matches(const std::string& text, const std::string& pattern)
{
    // Equal lengths make the indexing below valid for both strings and rule out trailing text.
    if (text.size() != pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool ok = pattern[i] == '9' ? (text[i] >= '0' && text[i] <= '9') : text[i] == pattern[i];
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class CLogManagerTest : public testing::Test
{
protected:
    // Runs before the temporary folder is destroyed, so the log is gone before its files are
    // removed.
    void TearDown() override { CLogManager::DestroyInstance(); }
    TempFolder folder;
};

} // namespace

TEST_F(CLogManagerTest, RefusesToWriteBeforeInitialize)
{
    EXPECT_FALSE(CLogManager::GetInstance()->WriteLog("early"));
    EXPECT_FALSE(CLogManager::GetInstance()->Initialize(CString()));
}

// Lines from many threads all arrive whole, in one dated file under Log/.
TEST_F(CLogManagerTest, ConcurrentAppendsLandWholeInTheDatedFile)
{
    CLogManager* log = CLogManager::GetInstance();
    ASSERT_TRUE(log->Initialize(CString::FromUtf8(folder.Path().string())));
    constexpr int kThreads = 6;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([log, t] {
            for (int i = 0; i < kLines; ++i) {
                // The result is not checked here; a lost line shows up later as a wrong line
                // count.
                log->WriteLog(
                    ("thread " + std::to_string(t) + " line " + std::to_string(i) + " 孔板").c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::vector<fs::path> files = LogFiles(folder.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(Matches(files[0].filename().string(), "9999-99-99.log")) << files[0];
    const std::vector<std::string> lines = Lines(files[0]);
    // 6 threads with 200 lines each give 1200. Torn or merged lines would change this count or
    // fail the stamp and suffix checks below.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::set<std::string> seen;
    const std::string stamp = "9999-99-99 99:99:99.999 ";
    const std::string suffix = " 孔板";
    for (const std::string& line : lines) {
        // Also protects the unsigned subtraction below. The stamp has 24 bytes and the suffix 7 (a
        // space and two three-byte characters), so a shorter line would wrap round.
        ASSERT_GT(line.size(), stamp.size() + suffix.size()) << line;
        EXPECT_TRUE(Matches(line.substr(0, stamp.size()), stamp)) << line;
        ASSERT_EQ(line.substr(line.size() - suffix.size()), suffix) << line;
        seen.insert(line.substr(stamp.size(), line.size() - stamp.size() - suffix.size()));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

TEST_F(CLogManagerTest, FullFileIsRolledOverSoTheLogStaysBounded)
{
    CLogManager* log = CLogManager::GetInstance();
    ASSERT_TRUE(log->Initialize(CString::FromUtf8(folder.Path().string())));
    // Each line takes 24 bytes of stamp and 100 of text plus its line end, so 100 lines exceed
    // 12,400 bytes, about six times this limit.
    log->SetMaxFileBytes(2048);
    const std::string line(100, 'x');
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(log->WriteLog(line.c_str()));
    }
    const std::vector<fs::path> files = LogFiles(folder.Path());
    // Several rollovers leave only two files, so older content is discarded rather than piling up.
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        // The extra 200 bytes leave room for a line that takes the file just past the limit.
        EXPECT_LT(fs::file_size(file), 2048u + 200u) << file;
    }
}

TEST_F(CLogManagerTest, ANewDayStartsANewFile)
{
    CManualClock clock;
    // Declared after the clock, so it is destroyed first and never refers to a dead clock.
    CClockOverride useClock(clock);
    CLogManager* log = CLogManager::GetInstance();
    ASSERT_TRUE(log->Initialize(CString::FromUtf8(folder.Path().string())));
    ASSERT_TRUE(log->WriteLog("first day"));
    // The clock counts milliseconds, so this is 86,400,000 ms, exactly one day.
    clock.Advance(24ull * 3600ull * 1000ull);
    ASSERT_TRUE(log->WriteLog("second day"));
    std::vector<fs::path> files = LogFiles(folder.Path());
    ASSERT_EQ(files.size(), 2u);
    // The names are dates with the year first, so alphabetical order is also time order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(Lines(files[0]).size(), 1u);
    EXPECT_NE(Lines(files[1]).at(0).find("second day"), std::string::npos);
}

// A day's file that cannot be written (here a folder in its place) loses lines: that is said
// once on standard error, and the next line that can be written is preceded by a note of them.
TEST_F(CLogManagerTest, LinesThatCannotBeWrittenAreReportedOnceAndNotedLater)
{
    CManualClock clock;
    CClockOverride useClock(clock);
    CLogManager* log = CLogManager::GetInstance();
    ASSERT_TRUE(log->Initialize(CString::FromUtf8(folder.Path().string())));
    ASSERT_TRUE(log->WriteLog("before"));
    clock.Advance(24ull * 3600ull * 1000ull);
    SYSTEMTIME now{};
    // Read after the clock has moved, so the name built below is the one the log will try next.
    GetLocalTime(&now);
    char day[32];
    std::snprintf(day, sizeof(day), "%04u-%02u-%02u.log", now.wYear, now.wMonth, now.wDay);
    const fs::path blocked = folder.Path() / "Log" / day;
    fs::create_directory(blocked);

    std::vector<CString> told;
    log->SetLostLineObserver([&told](const CString& file) { told.push_back(file); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(log->WriteLog("lost 1"));
    EXPECT_FALSE(log->WriteLog("lost 2"));
    const std::string said = testing::internal::GetCapturedStderr();
    // Comparing the whole text shows that two lost lines produced a single message.
    EXPECT_EQ(said, "The log " + blocked.string() + " cannot be written; its lines are lost until it can.\n");
    EXPECT_EQ(told, std::vector<CString>{CString::FromUtf8(blocked.string())});

    // The folder is empty, so it can be removed, which frees the path for a regular file.
    fs::remove(blocked);
    ASSERT_TRUE(log->WriteLog("after"));
    const std::vector<std::string> lines = Lines(blocked);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("The log could not be written from "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(": 2 line(s) lost"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("after"), std::string::npos);
    ASSERT_TRUE(log->WriteLog("later"));
    // Only one line was added: the note is not repeated once the loss has been recorded.
    EXPECT_EQ(Lines(blocked).size(), 3u);

    // A new run of lost lines (the next day's file is a folder) is told again.
    clock.Advance(24ull * 3600ull * 1000ull);
    GetLocalTime(&now);
    std::snprintf(day, sizeof(day), "%04u-%02u-%02u.log", now.wYear, now.wMonth, now.wDay);
    fs::create_directory(folder.Path() / "Log" / day);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(log->WriteLog("lost 3"));
    // Ends the capture and drops the text; only the observer's count matters this time.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.size(), 2u);
    // The observer holds a reference to the local vector, which dies before TearDown destroys the
    // log.
    log->SetLostLineObserver(nullptr);
}

TEST(CLogManagerMaskTest, SecretValuesAreMasked)
{
    // A value is masked only after a separator (=, : or the full-width colon) and ends at a space,
    // a semicolon or the closing quote. Case does not matter. The word alone, or a longer word
    // such as "passwords", leaves the text unchanged.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"login user=admin password=580739 ok", "login user=admin password=*** ok"},
        {"Password: hunter2", "Password: ***"},
        {"pwd=abc;next=1", "pwd=***;next=1"},
        {"token = 'tok'", "token = '***'"},
        {"用户 admin 密码：123456", "用户 admin 密码：***"},
        {"passwords differ", "passwords differ"},
        {"password changed", "password changed"},
        {"lid temperature 105.0", "lid temperature 105.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CLogManager::MaskSecrets(CString::FromUtf8(c.in)).ToUtf8(), c.out) << c.in;
    }
}
