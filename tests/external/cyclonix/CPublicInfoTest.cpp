/*
 * Exercises the program-wide settings object: which paths it gives before and after a user is set,
 * how user names become folder names, and how a user's report templates are loaded. Initialize
 * takes the program folder and the user name, and the user paths and templates follow from these
 * two. The object is a singleton, so the fixture discards it after each test and keeps its files
 * in a temporary folder. A second Initialize on the same object switches to another user.
 */
#include "external/cyclonix/CPublicInfo.h"

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

class PublicInfoTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends the test early, so the next test begins with an uninitialized
    // instance. The temporary folder is removed only afterwards, with the fixture.
    void TearDown() override { CPublicInfo::CleanUp(); }
    // Ends in a slash because the expected paths are compared as text, and GetStartupPath gives
    // its folder with one.
    CString Folder() const { return CString::FromUtf8(m_folder.Path().string() + "/"); }

    TempFolder m_folder;
};

TEST_F(PublicInfoTest, BeforeInitializeEverythingAnswersWithoutAUser)
{
    CPublicInfo* info = CPublicInfo::GetInstance();
    EXPECT_FALSE(info->IsInitialized());
    EXPECT_TRUE(info->GetUserPath().IsEmpty());
    EXPECT_TRUE(info->GetUserDataSavePath().IsEmpty());
    EXPECT_TRUE(info->GetUserNameW().IsEmpty());
    EXPECT_TRUE(info->GetReportTemplateFilePath().IsEmpty());
    // The template object exists without a user, but it has no file to go to, so saving reports 0.
    EXPECT_EQ(info->GetReportTemplateData()->SaveFile(), 0);
    // The shut-down after a failed start-up still gets a usable settings path.
    EXPECT_EQ(info->GetStartupPath(), GetProgramFolder());
    EXPECT_EQ(info->GetIniFilePath(0, 0), GetProgramFolder() + u"System/InstrumentPara.ini");
    // A second argument of 1 asks for the user's own file; without a user the answer falls back to
    // the one in the program folder.
    EXPECT_EQ(info->GetIniFilePath(0, 1), info->GetIniFilePath(0, 0)) << "no user folder to prefer";
}

TEST_F(PublicInfoTest, InitializeCreatesTheUserFolders)
{
    CPublicInfo* info = CPublicInfo::GetInstance();
    // The folder without its trailing slash is taken as well.
    ASSERT_EQ(info->Initialize(CString::FromUtf8(m_folder.Path().string()), u"李明"), CPublicInfo::PI_OK);
    info->m_nUserLevel = 1;
    EXPECT_EQ(info->GetStartupPath(), Folder());
    EXPECT_EQ(info->GetUserNameW(), CString(u"李明"));
    EXPECT_EQ(info->GetUserPath(), Folder() + u"User/李明/");
    EXPECT_EQ(info->GetUserDataSavePath(), Folder() + u"User/李明/Data/");
    EXPECT_TRUE(fs::is_directory(info->GetUserDataSavePath().ToUtf8()));

    EXPECT_EQ(info->GetIniFilePath(CPublicInfo::INI_INSTRUMENT, 0), Folder() + u"System/InstrumentPara.ini");
    EXPECT_EQ(info->GetIniFilePath(CPublicInfo::INI_ALGORITHM, 1), Folder() + u"User/李明/AlgorithmPara.ini");
    // An unknown kind of settings file gives an empty path, not a guess.
    EXPECT_TRUE(info->GetIniFilePath(7, 0).IsEmpty());

    // The path is set without a slash at its end and comes back with one, so callers can append a
    // file name directly.
    info->SetUserDataSavePath(Folder() + u"elsewhere");
    EXPECT_EQ(info->GetUserDataSavePath(), Folder() + u"elsewhere/");

    // A user folder removed while the program runs comes back when asked for.
    fs::remove_all(m_folder.Path() / "User");
    // The whole User tree is gone at this point, so the getter has to create the parent folder as
    // well as the user's.
    EXPECT_TRUE(fs::is_directory(info->GetUserPath().ToUtf8()));
    EXPECT_EQ(info->Initialize(CString(), u"x"), CPublicInfo::PI_NO_FOLDER);
}

TEST(PublicInfoFolderName, UserNamesNeverLeaveTheUserFolder)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* folder;
    };
    // Characters with a meaning in paths become percent escapes, and a dot is escaped only at the
    // start: ".." turns into "%2E." and can no longer climb. Percent and tilde are escaped too,
    // which keeps the lone "%" for the empty name and "~" for shortened names.
    const Case cases[] = {
        {u"alice", u"alice"},
        {u"张三", u"张三"},
        {u"..", u"%2E."},
        {u".hidden", u"%2Ehidden"},
        {u"a/../../etc", u"a%2F..%2F..%2Fetc"},
        {u"back\\slash:*?\"<>|", u"back%5Cslash%3A%2A%3F%22%3C%3E%7C"},
        {u"50%~", u"50%25%7E"},
        {u"", u"%"},
    };
    // Two names sharing a folder would share their data, so every result must be new to the set.
    std::set<std::u16string> seen;
    for (const Case& c : cases) {
        const CString folder = CPublicInfo::MakeSafeFolderName(c.name);
        EXPECT_EQ(folder, CString(c.folder)) << CString(c.name).ToUtf8();
        EXPECT_TRUE(seen.insert(folder.Str()).second);
    }

    // Very long names are shortened, stay valid UTF-8 and stay apart.
    CString longA, longB;
    // 150 characters of three UTF-8 bytes each make 450 bytes, about twice the 220 allowed.
    for (int i = 0; i < 150; ++i) {
        longA += u"长";
    }
    // The names differ only in the last character, far behind any cut at 220 bytes, so the kept
    // beginning alone cannot tell them apart.
    longB = longA + u"x";
    const CString a = CPublicInfo::MakeSafeFolderName(longA);
    const CString b = CPublicInfo::MakeSafeFolderName(longB);
    EXPECT_LE(a.ToUtf8().size(), 220u);
    EXPECT_NE(a, b);
    // A cut in the middle of a three-byte character would not survive the way through UTF-8 and
    // back.
    EXPECT_EQ(CString::FromUtf8(a.ToUtf8()), a);
    // 120 slashes grow to 360 bytes of escapes. The last whole escape is found at 177 = 59 * 3, so
    // 60 escapes or 180 bytes are kept before the tilde.
    const std::string escaped = CPublicInfo::MakeSafeFolderName(CString(std::u16string(120, u'/'))).ToUtf8();
    EXPECT_LE(escaped.size(), 220u);
    EXPECT_EQ(escaped.find("%2F~"), 177u) << "cut only between whole escapes: " << escaped;
}

TEST_F(PublicInfoTest, ReportTemplatesOfTheUserAreLoadedAtInitialize)
{
    CPublicInfo* info = CPublicInfo::GetInstance();
    ASSERT_EQ(info->Initialize(Folder(), u"user"), CPublicInfo::PI_OK);
    EXPECT_EQ(info->GetReportTemplateData()->GetTemplateCount(), 0);
    CReportTemplateData* shared = info->GetReportTemplateData();
    shared->AddTemplate(CReportTemplateData::DATA_NAME, u"Hospital A");
    shared->SetCurSel(u"Hospital A");
    ASSERT_TRUE(shared->SaveFile());
    // Drops everything held in memory, so the template found below can only come from the saved
    // file.
    CPublicInfo::CleanUp();

    info = CPublicInfo::GetInstance();
    ASSERT_EQ(info->Initialize(Folder(), u"user"), CPublicInfo::PI_OK);
    EXPECT_EQ(info->GetReportTemplateData()->GetStringBy(CReportTemplateData::DATA_NAME),
              CString(u"Hospital A"));
    ASSERT_EQ(info->Initialize(Folder(), u"other"), CPublicInfo::PI_OK);
    EXPECT_EQ(info->GetReportTemplateData()->GetTemplateCount(), 0) << "another user has own templates";

    // A damaged set is kept aside, so saving the new set does not destroy it.
    const std::string damaged = (m_folder.Path() / "User/user/ReportTemplates.qstr").string();
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Initialize reads it.
        std::ofstream(damaged) << "damaged: not a template file at all, only some text here\n";
    }
    ASSERT_EQ(info->Initialize(Folder(), u"user"), CPublicInfo::PI_OK);
    EXPECT_EQ(info->GetReportTemplateData()->GetTemplateCount(), 0);
    EXPECT_TRUE(fs::exists(damaged + ".unreadable-1"));
}

} // namespace
