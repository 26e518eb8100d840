
/*
 * Checks file access, path translation, folder searches, atomic replacement and INI reading
 * against real files. Most tests use a fixture that points the program folder at a private folder,
 * so relative backslash paths given to the tested calls land there. The readAll and writeAll
 * helpers reach the same files by native paths with standard streams, which keeps the checks
 * independent of the code under test.
 */
#include "platform/CAtomicFile.h"
#include "platform/CFile.h"
#include "platform/CFileFind.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFunctions.h"
#include "tests/support/ProgramFolderScope.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, not an error.
std::string readAll(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    return content.str();
}

// The stream is a temporary, so it is closed and flushed at the end of the statement and the next
// call sees the whole content. An existing file is truncated first.
void writeAll(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Points the program folder at a private folder for one test.
class ProgramFolderTest : public ::testing::Test
{
protected:
    std::string file(const std::string& name) const { return m_folder.File(name); }

    // GoogleTest builds a new fixture object for each test, so this scope begins before the test
    // body and ends after it. The tests that count folder entries depend on starting with an empty
    // folder.
    ProgramFolderScope m_folder;
};

} // namespace

TEST(ProgramFolder, IsTheExecutablesFolderWithTrailingSeparator)
{
    const CString folder = GetProgramFolder();
    EXPECT_EQ(folder.Right(1), u"/");
    // Seven is the length of "/tests/". Find gives the first match, so this holds only if the path
    // ends with that folder and has no earlier one of the same name.
    EXPECT_EQ(folder.Find(u"/tests/"), folder.GetLength() - 7) << folder;
    char16_t module[MAX_PATH];
    EXPECT_GT(GetModuleFileName(nullptr, module, MAX_PATH), 0u);
    EXPECT_EQ(CString(module).Left(folder.GetLength()), folder);
}

TEST_F(ProgramFolderTest, ProgramPathsResolveAgainstTheProgramFolder)
{
    const CString root = GetProgramFolder();
    EXPECT_EQ(root, CString::FromUtf8(m_folder.Path().string() + "/"));
    struct Case
    {
        const char16_t* path;
        std::string expected;
    };
    // A leading ".\" or "./" is dropped, while ".." stays as written and is not folded into the
    // root. A trailing separator survives, turned into a slash.
    const Case cases[] = {
        {u".\\BkPic\\zoom.png", "BkPic/zoom.png"},
        {u"Template\\", "Template/"},
        {u"System\\LisSet.ini", "System/LisSet.ini"},
        {u"..\\BkPic\\x.png", "../BkPic/x.png"},
        {u"./a/b", "a/b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToSystemPath(c.path), root.ToUtf8() + c.expected);
    }
    // An absolute path is not placed under the program folder.
    EXPECT_EQ(ToSystemPath(u"/abs/olute"), "/abs/olute");
}

TEST_F(ProgramFolderTest, FileRoundTripWithSeekAndLength)
{
    CFile out;
    ASSERT_TRUE(out.Open(u"data.bin",
                         CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeBinary));
    const std::int32_t number = -123456;
    const double real = 2.5;
    EXPECT_TRUE(out.Write(&number, sizeof number));
    EXPECT_TRUE(out.Write(&real, sizeof real));
    // Four bytes of integer and eight of double make 12, with no padding between the two writes.
    EXPECT_EQ(out.GetLength(), 12u);
    EXPECT_EQ(out.GetFileName(), u"data.bin");
    EXPECT_EQ(out.GetFileTitle(), u"data");
    out.Close();

    CFile in(u".\\data.bin", CFile::modeRead);
    ASSERT_TRUE(in.IsOpen());
    // Skipping the four bytes of the integer lands on the double, so the values can be read in the
    // opposite order to their writing.
    EXPECT_EQ(in.Seek(4, CFile::begin), 4u);
    double readReal = 0;
    EXPECT_EQ(in.Read(&readReal, sizeof readReal), sizeof readReal);
    EXPECT_EQ(readReal, 2.5);
    EXPECT_EQ(in.Read(&readReal, sizeof readReal), 0u); // at the end
    in.SeekToBegin();
    std::int32_t readNumber = 0;
    EXPECT_EQ(in.Read(&readNumber, sizeof readNumber), sizeof readNumber);
    EXPECT_EQ(readNumber, number);

    CFile missing;
    CFileException error;
    EXPECT_FALSE(missing.Open(u"nowhere\\x.bin", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_NE(error.GetErrorMessage().Find(u"x.bin"), -1);
}

TEST_F(ProgramFolderTest, ExclusiveOpenIsRefusedWhileHeld)
{
    CFile first;
    ASSERT_TRUE(first.Open(u"book.xlsx", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    // Both objects belong to the same process, so the refusal has to work between separate opens
    // and not just between processes. Closing the first one releases the file.
    CFile second;
    EXPECT_FALSE(second.Open(u"book.xlsx", CFile::modeReadWrite | CFile::shareExclusive));
    first.Close();
    EXPECT_TRUE(second.Open(u"book.xlsx", CFile::modeReadWrite | CFile::shareExclusive));
}

TEST_F(ProgramFolderTest, FoldersExistenceAndWildcards)
{
    EXPECT_TRUE(CreateFolderTree(u"Data2\\2025\\run"));
    // Repeating the call succeeds because an existing tree counts as success. CreateDirectory
    // differs: for an existing folder it fails with ERROR_ALREADY_EXISTS, and the error must be
    // read before another call can change it.
    EXPECT_TRUE(CreateFolderTree(u"Data2\\2025\\run"));
    EXPECT_TRUE(PathIsDirectory(u"Data2\\2025"));
    EXPECT_FALSE(CreateDirectory(u"Data2"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectory(u"missing\\child"));
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);

    writeAll(file("Data2/a.qsts"), "x");
    writeAll(file("Data2/b.qstd"), "y");
    EXPECT_TRUE(FileExists(u"Data2\\*.qsts"));
    EXPECT_TRUE(FileExists(u"Data2\\?.qstd"));
    EXPECT_FALSE(FileExists(u"Data2\\*.qstp"));
    EXPECT_TRUE(FileExists(u"Data2\\a.qsts"));
    EXPECT_TRUE(FileExists(u"Data2\\"));
    EXPECT_FALSE(PathFileExists(u"Data2\\c.qsts"));

    CFileFind find;
    std::vector<CString> names;
    // FindFile only starts the search; a name can be read after the first FindNextFile. That call
    // returns whether more entries follow the current one, so the body must still handle the entry
    // when it returns FALSE, or the last name would be lost.
    for (BOOL more = find.FindFile(u"Data2\\*"); more;) {
        more = find.FindNextFile();
        if (!find.IsDots()) {
            names.push_back(find.GetFileName() + (find.IsDirectory() ? u"/" : u""));
        }
    }
    // The comparison covers order too: entries come sorted by name, and "2025" precedes "a.qsts"
    // because digits sort before letters.
    EXPECT_EQ(names, (std::vector<CString>{u"2025/", u"a.qsts", u"b.qstd"}));
    EXPECT_FALSE(CFileFind().FindFile(u"Data2\\*.none"));

    EXPECT_TRUE(SetFileAttributes(u"Data2\\a.qsts", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributes(u"Data2\\a.qsts") & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(SetFileAttributes(u"Data2\\a.qsts", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(u"Data2\\a.qsts"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(u"Data2\\none"), INVALID_FILE_ATTRIBUTES);

    // Moving replaces an existing target, so the "y" in b.qstd gives way to "x". CopyFile with
    // TRUE as its last argument refuses to overwrite, which is why the second copy fails.
    EXPECT_TRUE(MoveFile(u"Data2\\a.qsts", u"Data2\\b.qstd"));
    EXPECT_EQ(readAll(file("Data2/b.qstd")), "x");
    EXPECT_TRUE(CopyFile(u"Data2\\b.qstd", u"Data2\\c.qstd", TRUE));
    EXPECT_FALSE(CopyFile(u"Data2\\b.qstd", u"Data2\\c.qstd", TRUE));
    EXPECT_TRUE(DeleteFile(u"Data2\\c.qstd"));
    EXPECT_FALSE(DeleteFile(u"Data2\\c.qstd"));
}

TEST_F(ProgramFolderTest, BracketsInNamesAreLettersNotPatterns)
{
    ASSERT_TRUE(CreateFolderTree(u"Data2"));
    writeAll(file("Data2/run[2].qstd"), "x");
    writeAll(file("Data2/run2.qstd"), "y");
    EXPECT_TRUE(FileExists(u"Data2\\run[2].qstd"));
    EXPECT_TRUE(FileExists(u"Data2\\run[2].*"));
    EXPECT_TRUE(FileExists(u"Data2\\r?n[2].qstd"));
    EXPECT_FALSE(FileExists(u"Data2\\run[3].*")) << "a pattern character would match run2 or run3";
    CFileFind find;
    // Read as a pattern set, "[2]" would match the plain digit and find run2.qstd. Taken
    // literally, it leaves run[2].qstd.
    ASSERT_TRUE(find.FindFile(u"Data2\\*[2].qstd"));
    find.FindNextFile();
    EXPECT_EQ(find.GetFileName(), CString(u"run[2].qstd"));
}

TEST_F(ProgramFolderTest, AtomicReplaceSwapsContentOnlyOnCommit)
{
    writeAll(file("a.s"), "old settings");
    EXPECT_TRUE(ReplaceFileAtomically(u"a.s", "new", 3));
    EXPECT_EQ(readAll(file("a.s")), "new");

    {
        // The inner block makes the destructor run before the checks below, which is what discards
        // the uncommitted content.
        CAtomicFile rewrite;
        ASSERT_TRUE(rewrite.Open(u"a.s"));
        EXPECT_TRUE(rewrite.Write("half", 4));
        // Dropped without Commit, as when the caller fails half-way.
    }
    EXPECT_EQ(readAll(file("a.s")), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}),
              1); // no temporary left
}

TEST_F(ProgramFolderTest, AtomicReplaceKeepsTheOldFileWhenWritingFails)
{
    writeAll(file("power.off"), "last good state");
    // A file-size limit makes the write itself fail, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal would
    // end the test process.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. Eight bytes
    // cannot hold the 64 written below.
    tight.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const std::string big(64, 'z');
    const BOOL replaced = ReplaceFileAtomically(u"power.off", big.data(), big.size());
    // The limit applies to every file the process writes, so it is lifted before any check can
    // report a failure.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(readAll(file("power.off")), "last good state");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);

    EXPECT_FALSE(ReplaceFileAtomically(u"no\\such\\folder\\f", "x", 1));
}

TEST_F(ProgramFolderTest, ProfileReadingFollowsThePrivateProfileRules)
{
    std::filesystem::create_directory(m_folder.Path() / "System");
    // The text gathers the awkward cases: a byte-order mark, a comment, the same key in an earlier
    // section, blanks inside the brackets, a key in other letter case, a quoted value and a
    // repeated section.
    writeAll(file("System/LisSet.ini"),
             "\xEF\xBB\xBF; LIS link\r\n[Other]\r\nIpAddr=10.0.0.1\r\n"
             "[ lis ]\r\n  ipaddr =  192.168.1.20  \r\nPort=\"21111\"\r\nName=黑体\r\n"
             "[LIS]\r\nPort=9\r\n");
    struct Case
    {
        const char16_t* section;
        const char16_t* key;
        const char16_t* fallback;
        DWORD size;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"LIS", u"IpAddr", u"127.0.0.1", 1024, u"192.168.1.20"},
        {u"LIS", u"Port", u"21110", 1024, u"21111"}, // quotes removed; first section wins
        {u"LIS", u"Name", u"", 1024, u"黑体"},
        {u"LIS", u"Missing", u"21110  ", 1024, u"21110"}, // default, trailing blanks dropped
        {u"Nope", u"IpAddr", u"127.0.0.1", 1024, u"127.0.0.1"},
        {u"LIS", u"IpAddr", u"", 4, u"192"}, // cut to the buffer
    };
    for (const Case& c : cases) {
        char16_t buffer[1024];
        const DWORD length =
            GetPrivateProfileString(c.section, c.key, c.fallback, buffer, c.size, u"System\\LisSet.ini");
        EXPECT_EQ(CString(buffer), c.expected);
        // The returned length leaves out the terminator: a size of 4 holds "192" and the zero, so
        // the result is 3.
        EXPECT_EQ(length, static_cast<DWORD>(CString(c.expected).GetLength()));
    }
    char16_t buffer[16];
    // A file that does not exist is no error; the fallback is returned.
    GetPrivateProfileString(u"LIS", u"IpAddr", u"127.0.0.1", buffer, 16, u"System\\Absent.ini");
    EXPECT_EQ(CString(buffer), u"127.0.0.1");
    EXPECT_EQ(GetPrivateProfileInt(u"LIS", u"Port", 5, u"System\\LisSet.ini"), 21111u);
    // The key exists, but its value is not a number, so the default of 5 comes back.
    EXPECT_EQ(GetPrivateProfileInt(u"LIS", u"Name", 5, u"System\\LisSet.ini"), 5u);

    // UTF-16 files with a byte-order mark read the same.
    const std::u16string utf16 = u"\uFEFF[LIS]\r\nPort=4242\r\n";
    // Each unit is written low byte first, so the mark U+FEFF becomes the bytes FF FE, which
    // identify little-endian UTF-16.
    std::string bytes;
    for (char16_t c : utf16) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    writeAll(file("System/Wide.ini"), bytes);
    EXPECT_EQ(GetPrivateProfileInt(u"LIS", u"Port", 0, u"System\\Wide.ini"), 4242u);
}
