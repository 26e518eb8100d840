// Start-up and shut-down end to end, headless: the login, the start page and the main window are
// answered by the test kit, in a private program folder with its own single-instance lock.

#include "SettingsTestSupport.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CInstanceLock.h"
#include "platform/DesktopFunctions.h"
#include "platform/SyncFunctions.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"
#include "shell/CUserLoginDlg.h"
#include "simple/CVexaIvdDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lock of "AMPLORA_VEXA" lives in this test's folder, not the user's.
        ::setenv("XDG_RUNTIME_DIR", m_folder.File("").c_str(), 1);
        fs::create_directories(m_folder.File("language"));
        fs::copy_file(std::string(AMPLORA_PROGRAM_DIR) + "/language/language.xlsx",
                      m_folder.File("language/language.xlsx"));
        UiTestKit::Start();
        UiTestKit::Reset();
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
    }

    void TearDown() override
    {
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }

    // The login answered with a name and password typed into its fields and the login button.
    static void AnswerLogin(const CString& name, const CString& password)
    {
        UiTestKit::AnswerDialog([name, password](CDialog& dialog) {
            auto& login = dynamic_cast<CUserLoginDlg&>(dialog);
            login.m_strName = name;
            login.m_strPassword = password;
            login.TryLogin();
        });
    }

    // The main window answered by closing it; its class is recorded.
    void AnswerMainWindow()
    {
        UiTestKit::AnswerDialog([this](CDialog& dialog) {
            m_mainWindowClass = typeid(dialog).name();
            dialog.SendMessage(WM_CLOSE);
        });
    }

    bool Exists(const std::string& name) const { return fs::exists(m_folder.File(name)); }

    // TRUE when nobody holds the single-instance lock (it is taken and given back again).
    static bool LockIsFree()
    {
        HANDLE probe = CreateMutex(nullptr, TRUE, u"AMPLORA_VEXA");
        const bool free = GetLastError() != ERROR_ALREADY_EXISTS;
        CloseHandle(probe);
        return free;
    }

    std::string ReadLog() const
    {
        std::string all;
        if (!fs::exists(m_folder.File("Log"))) {
            return all;
        }
        for (const auto& entry : fs::directory_iterator(m_folder.File("Log"))) {
            const Bytes bytes = ReadBytes(entry.path().string());
            all.append(bytes.begin(), bytes.end());
        }
        return all;
    }

    ProgramFolderScope m_folder;
    std::string m_mainWindowClass;
};

struct LoginCase
{
    const char16_t* name;
    int level;
    const char* mainWindow;
};

TEST_F(StartupTest, LoginReachesTheMainWindowOfTheLevelAndShutsDownInOrder)
{
    const LoginCase cases[] = {
        {u"admin", 1, typeid(CAmploraDlg).name()},
        {u"user", 6, typeid(CVexaIvdDlg).name()},
        {u"KZTV", 3, typeid(CAmploraDlg).name()},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        m_mainWindowClass.clear();
        CAmploraApp app;
        AnswerLogin(c.name, u"580739");
        AnswerMainWindow();

        EXPECT_EQ(app.InitInstance(), FALSE);
        EXPECT_EQ(m_mainWindowClass, c.mainWindow);
        EXPECT_EQ(app.m_user.m_nLevel, c.level);
        EXPECT_EQ(app.m_nChannelCount, 6);
        EXPECT_FALSE(app.m_dyeList.empty()); // the dyes of "SYSTEM": built-in users have none
        EXPECT_FALSE(LockIsFree());

        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_TRUE(LockIsFree());
        EXPECT_TRUE(app.m_dyeList.empty());
        EXPECT_EQ(app.m_nChannelCount, 0);
        EXPECT_TRUE(Exists("Harlen.set"));
        EXPECT_TRUE(Exists("System/InstrumentPara.ini"));

        // The instruments are saved while the log still runs, and the database closes before it.
        const std::string log = ReadLog();
        const auto opened = log.rfind("Main window opened");
        const auto saved = log.rfind("Shut-down: instrument parameters saved");
        const auto closed = log.rfind("Shut-down: configuration database closed");
        ASSERT_NE(opened, std::string::npos);
        ASSERT_NE(saved, std::string::npos);
        ASSERT_NE(closed, std::string::npos);
        EXPECT_LT(opened, saved);
        EXPECT_LT(saved, closed);
    }
}

TEST_F(StartupTest, TypedLoginWithAWrongPasswordWarnsAndTheRightOneGetsIn)
{
    CAmploraApp app;
    UiTestKit::AnswerMessageBox(IDOK);
    UiTestKit::AnswerDialog([](CDialog& dialog) {
        auto& login = dynamic_cast<CUserLoginDlg&>(dialog);
        login.m_strName = CString();
        login.m_nField = CUserLoginDlg::FIELD_NAME;
        UiTestKit::TypeText(u"admin");
        UiTestKit::PressKey(VK_TAB);
        UiTestKit::TypeText(u"58073");
        UiTestKit::Pump();
        login.TryLogin(); // wrong password: warned, still open
        EXPECT_FALSE(login.HasEnded());
        UiTestKit::TypeText(u"9");
        UiTestKit::Pump();
        login.TryLogin();
    });
    AnswerMainWindow();

    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(m_mainWindowClass, typeid(CAmploraDlg).name());
    EXPECT_EQ(app.m_user.GetName(), CString(u"admin"));
    const auto texts = UiTestKit::MessageBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CString(u"Incorrect password.")); // language.set missing: English
}

TEST_F(StartupTest, CancelledLoginStillRunsTheFullShutDown)
{
    CAmploraApp app;
    UiTestKit::AnswerDialog([](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, CUserLoginDlg::IDC_EXIT); });

    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_TRUE(m_mainWindowClass.empty());
    EXPECT_TRUE(UiTestKit::MessageBoxTexts().empty());
    EXPECT_EQ(app.m_bStarted, 1);

    app.ExitInstance();
    EXPECT_TRUE(LockIsFree());
    EXPECT_TRUE(Exists("Harlen.set"));
    // No user folder was made; the instruments' parameters go to the program's own folder.
    EXPECT_TRUE(Exists("System/InstrumentPara.ini"));
    EXPECT_FALSE(Exists("User"));
}

TEST_F(StartupTest, SecondCopyIsRefusedWhileTheFirstHoldsTheLock)
{
    HANDLE first = CreateMutex(nullptr, TRUE, u"AMPLORA_VEXA");
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    UiTestKit::AnswerMessageBox(IDOK);

    CAmploraApp app;
    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_EQ(app.m_bStarted, 0);
    app.ExitInstance();

    const auto texts = UiTestKit::MessageBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CString(u"The software has been opened!")); // language.set missing: English
    EXPECT_TRUE(Exists("language.set"));
    EXPECT_FALSE(Exists("Configure.db"));
    EXPECT_FALSE(Exists("Harlen.set"));
    EXPECT_FALSE(LockIsFree()); // the first copy keeps it
    CloseHandle(first);
    EXPECT_TRUE(LockIsFree());
}

TEST_F(StartupTest, MissingLanguageWorkbookEndsBeforeAnythingIsTaken)
{
    fs::remove(m_folder.File("language/language.xlsx"));
    ::setenv("LANGUAGE", "en_US", 1);
    UiTestKit::AnswerMessageBox(IDOK);

    CAmploraApp app;
    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_EQ(app.m_bStarted, 0);
    app.ExitInstance();
    ::unsetenv("LANGUAGE");

    const auto texts = UiTestKit::MessageBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CString(u"Failed to initialize LanguageInfo.dll!"));
    EXPECT_TRUE(LockIsFree());
    EXPECT_FALSE(Exists("language.set"));
    EXPECT_FALSE(Exists("Harlen.set"));
}

TEST_F(StartupTest, UnopenableDatabaseEndsWithItsMessageAndTheFullShutDown)
{
    // A folder where the database file should be: it cannot be opened.
    fs::create_directories(m_folder.File(CString(CConfigureDB::FileName()).ToUtf8()) + "/x");
    UiTestKit::AnswerMessageBox(IDOK);

    CAmploraApp app;
    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_EQ(app.m_bStarted, 1);
    app.ExitInstance();

    const auto texts = UiTestKit::MessageBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CString(u"打开数据库失败!"));
    EXPECT_TRUE(LockIsFree());
    EXPECT_TRUE(Exists("Harlen.set"));
    EXPECT_EQ(app.m_nChannelCount, 0);
}

TEST(StartupScreenTest, ScalesFollowTheScreenAndItsWorkArea)
{
    struct Case
    {
        int width, height;
        RECT workArea;
        double x, y, mean;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1030}, 1.0, 1.0, 1.0},
        {1280, 1024, {0, 0, 1280, 984}, 0.6667, 0.9553, 0.8110},
    };
    for (const Case& c : cases) {
        SetScreenMetricsForTesting(c.width, c.height, c.workArea);
        CAmploraApp app;
        app.InitScreenMetrics();
        EXPECT_NEAR(g_dScaleX, c.x, 1e-4);
        EXPECT_NEAR(g_dScaleY, c.y, 1e-4);
        EXPECT_NEAR(g_dScaleMean, c.mean, 1e-4);
        EXPECT_EQ(app.m_rcWorkArea.bottom, c.workArea.bottom);
    }
    SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
}

} // namespace
