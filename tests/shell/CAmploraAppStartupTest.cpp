// Start-up and shut-down end to end: which main window each login reaches, the early ends with
// their messages, and the order in which the shut-down gives back what start-up took.

#include "StartupTestSupport.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/LanguageText.h"
#include "platform/TimeFunctions.h"
#include "platform/ToolkitLanguage.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"
#include "shell/ShutdownSteps.h"
#include "shell/UserLevel.h"
#include "simple/CVexaIvdDlg.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFullShutDown = {
    "language released",
    "execution state restored",
    "instrument parameters saved",
    "configuration database closed",
    "log closed",
    "instruments released",
    "public information released",
    "project library released",
    "dye list freed",
    "channel tables freed",
    "single-instance lock released",
    "drawing shut down",
    "Harlen.set saved",
};

// What the shut-down did, step by step, with what could be seen right after each step.
class ShutdownRecorder
{
public:
    struct Seen
    {
        bool lockFree;
        bool harlenSaved;
        bool instrumentsSaved;
    };

    explicit ShutdownRecorder(const StartupTest& test)
    {
        SetShutdownObserver([this, &test](const char* step) {
            steps.push_back(step);
            seen[step] = {StartupTest::LockIsFree(), test.Exists("Harlen.set"),
                          test.Exists("System/InstrumentPara.ini")};
        });
    }
    ~ShutdownRecorder() { SetShutdownObserver(nullptr); }
    ShutdownRecorder(const ShutdownRecorder&) = delete;
    ShutdownRecorder& operator=(const ShutdownRecorder&) = delete;

    // The full shut-down keeps the lock until its own step, saves the instruments' parameters
    // while the rest still runs and writes Harlen.set last.
    void ExpectFullShutDownInOrder() const
    {
        ASSERT_EQ(steps, kFullShutDown);
        bool released = false;
        for (const std::string& step : steps) {
            released = released || step == "single-instance lock released";
            const Seen& now = seen.at(step);
            EXPECT_EQ(now.lockFree, released) << step;
            EXPECT_EQ(now.harlenSaved, step == "Harlen.set saved") << step;
        }
        EXPECT_FALSE(seen.at("execution state restored").instrumentsSaved);
        EXPECT_TRUE(seen.at("instrument parameters saved").instrumentsSaved);
    }

    std::vector<std::string> steps;
    std::map<std::string, Seen> seen;
};

struct LoginCase
{
    const char16_t* name;
    int level;
    const char* mainWindow;
    UINT closeButton; // 0: the window's close
};

TEST_F(StartupTest, LoginReachesTheMainWindowOfTheLevelAndShutsDownInOrder)
{
    const LoginCase cases[] = {
        {u"admin", USER_LEVEL_ADMINISTRATOR, typeid(CAmploraDlg).name(), CAmploraDlg::IDC_CLOSE},
        {u"user", USER_LEVEL_SIMPLIFIED, typeid(CVexaIvdDlg).name(), CVexaIvdDlg::IDC_CLOSE},
        {u"KZTV", USER_LEVEL_MAINTENANCE, typeid(CAmploraDlg).name(), 0},
        {u"user", USER_LEVEL_SIMPLIFIED, typeid(CVexaIvdDlg).name(), 0},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + " closing with " + std::to_string(c.closeButton));
        UseFreshProgramFolder();
        m_mainWindowClass.clear();
        CAmploraApp app;
        AnswerLogin(c.name, u"580739");
        AnswerStartPage();
        // The sample-type tables are there before any window shows a well.
        AnswerMainWindow(c.closeButton, [](CDialog&) {
            EXPECT_EQ(GetSampleTypeName(SAMPLE_TYPE_POSITIVE), CString(u"Positive control"));
            EXPECT_EQ(GetSampleTypeByName(u"阳性对照"), SAMPLE_TYPE_POSITIVE);
            EXPECT_NE(GetSampleTypeColors(SAMPLE_TYPE_POSITIVE), nullptr);
            EXPECT_EQ(GetSampleTypeAbbr(SAMPLE_TYPE_POSITIVE), CString(u"PC"));
        });

        EXPECT_EQ(app.InitInstance(), FALSE);
        EXPECT_EQ(m_mainWindowClass, c.mainWindow);
        EXPECT_EQ(app.m_user.m_nLevel, c.level);
        EXPECT_EQ(app.m_nChannelCount, 6);
        EXPECT_FALSE(app.m_dyeList.empty()); // the dyes of "SYSTEM": built-in users have none
        EXPECT_FALSE(LockIsFree());

        ShutdownRecorder record(*this);
        EXPECT_EQ(app.ExitInstance(), 0);
        record.ExpectFullShutDownInOrder();
        EXPECT_TRUE(app.m_dyeList.empty());
        EXPECT_EQ(app.m_nChannelCount, 0);

        // The log runs until its own release: the steps before it are written there too.
        const std::string log = ReadLog();
        const auto opened = log.rfind("Main window opened");
        const auto saved = log.rfind("Shut-down: instrument parameters saved");
        const auto closed = log.rfind("Shut-down: configuration database closed");
        ASSERT_NE(opened, std::string::npos);
        ASSERT_NE(saved, std::string::npos);
        ASSERT_NE(closed, std::string::npos);
        EXPECT_LT(opened, saved);
        EXPECT_LT(saved, closed);
        EXPECT_EQ(log.find("Shut-down: log closed"), std::string::npos);
        EXPECT_TRUE(UiTestKit::MessageBoxTexts().empty());
    }
}

TEST_F(StartupTest, AStoredUserReachesTheFullMainWindowWithTheStoredRecord)
{
    CConfigureDB* database = CConfigureDB::GetInstance();
    ASSERT_EQ(database->Open(m_folder->Folder()), CConfigureDB::CDB_OK);
    CDBUserInfo stored;
    stored.SetName(u"alice");
    stored.SetPassword(u"Secret-1");
    stored.SetMnemonic(u"lab");
    stored.m_nLevel = USER_LEVEL_ADMINISTRATOR;
    ASSERT_EQ(database->InsertUserRecord(stored), CConfigureDB::CDB_OK);
    database->Close();

    CAmploraApp app;
    AnswerLogin(u"alice", u"Secret-1");
    AnswerStartPage();
    AnswerMainWindow();
    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(m_mainWindowClass, typeid(CAmploraDlg).name());
    EXPECT_EQ(app.m_user.GetName(), CString(u"alice"));
    EXPECT_EQ(app.m_user.GetMnemonic(), CString(u"lab"));
    EXPECT_EQ(app.m_user.m_nLevel, USER_LEVEL_ADMINISTRATOR);
    EXPECT_EQ(app.m_user.m_nBuiltIn, 0);
}

TEST_F(StartupTest, TypedLoginWithAWrongPasswordWarnsAndTheRightOneGetsIn)
{
    CAmploraApp app;
    CString warning;
    UiTestKit::AnswerDialog([](CDialog& dialog) {
        auto& login = dynamic_cast<CUserLoginDlg&>(dialog);
        login.m_cbUser.SetFocus();
        login.m_cbUser.SelectAll();
        UiTestKit::TypeText(u"admin");
        login.m_edPassword.SetFocus();
        UiTestKit::TypeText(u"58073");
        UiTestKit::Pump();
        login.OnLogin(); // wrong password: warned, still open
        EXPECT_FALSE(login.HasEnded());
        login.m_edPassword.SetFocus();
        UiTestKit::TypeText(u"9");
        UiTestKit::Pump();
        login.OnLogin();
    });
    // The warning opens inside the login, before the start page.
    UiTestKit::AnswerDialog([&warning](CDialog& box) {
        warning = dynamic_cast<CMyGeneTipDlg&>(box).text;
        box.SendMessage(WM_COMMAND, CMyGeneTipDlg::kFirstButtonId);
    });
    AnswerStartPage();
    AnswerMainWindow();

    app.InitInstance();
    app.ExitInstance();
    EXPECT_EQ(m_mainWindowClass, typeid(CAmploraDlg).name());
    EXPECT_EQ(app.m_user.GetName(), CString(u"admin"));
    EXPECT_EQ(warning, CString(u"Incorrect password.")); // language.set missing: English
}

// Start-ups that end before the main window: what is shown, how much of the shut-down runs and
// what is left behind. Every message is in the language chosen in language.set (English when it
// is missing) and names the file the program could not use.
struct EarlyEndCase
{
    const char* what;
    std::function<void(StartupTest&)> arrange;
    // The message in English and in Chinese; none: nothing is shown.
    std::function<std::vector<CString>(const StartupTest&, bool english)> messages;
    BOOL started;
    bool fullShutDown;
    std::string logged = {}; // a line the log must hold afterwards
};

TEST_F(StartupTest, EarlyEndsShowTheirMessageAndReleaseWhatWasTaken)
{
    HANDLE firstCopy = nullptr;
    const std::string database = CString(CConfigureDB::FileName()).ToUtf8();
    const auto one = [](const char16_t* english, const char16_t* chinese, std::vector<std::string> paths) {
        return [english, chinese, paths](const StartupTest& test, bool inEnglish) {
            CString text;
            const CString format = inEnglish ? english : chinese;
            if (paths.size() == 1) {
                text.Format(format, test.File(paths[0]));
            } else if (paths.size() == 2) {
                text.Format(format, test.File(paths[0]), test.File(paths[1]));
            } else {
                text = format;
            }
            return std::vector<CString>{text};
        };
    };
    const auto databaseNotOpened =
        one(u"The user database %s could not be opened, so the program cannot start. The reason is written "
            u"in the log in %s.",
            u"无法打开用户数据库 %s，程序无法启动。原因已写入日志（%s）。", {database, "Log"});
    const EarlyEndCase cases[] = {
        {"cancelled login",
         [](StartupTest&) {
             UiTestKit::AnswerDialog(
                 [](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, CUserLoginDlg::IDC_EXIT); });
         },
         [](const StartupTest&, bool) { return std::vector<CString>{}; }, 1, true},
        {"second copy",
         [&firstCopy](StartupTest&) {
             firstCopy = CreateMutex(nullptr, TRUE, u"AMPLORA_VEXA");
             ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
         },
         one(u"The program is already running.", u"程序已在运行。", {}), 0, false},
        {"missing language workbook",
         [](StartupTest& test) { fs::remove(test.File("language/language.xlsx")); },
         one(u"The program's texts could not be read from %s. Please install the program again.",
             u"无法从 %s 读取程序的文字。请重新安装程序。", {"language/language.xlsx"}),
         0, false},
        {"unopenable configuration database",
         // A folder where the database file should be: it cannot be opened.
         [database](StartupTest& test) { fs::create_directories(test.File(database) + "/x"); },
         databaseNotOpened, 1, true},
        {"empty configuration database",
         // Our own saves never leave an empty file, so it is damage; it stays for the administrator.
         [database](StartupTest& test) { std::ofstream(test.File(database)); }, databaseNotOpened, 1, true,
         "not opened: the file is empty (0 bytes), so it is damaged"},
    };
    for (const bool english : {true, false}) {
        for (const EarlyEndCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (english ? " in English" : " in Chinese"));
            UseFreshProgramFolder();
            UiTestKit::Reset();
            // language.set: the language number, 1 English, 0 Chinese; missing means English.
            if (!english) {
                WriteBytes(File("language.set"), Hex("00 00 00 00"));
            }
            c.arrange(*this);
            UiTestKit::AnswerMessageBox(IDOK);

            CAmploraApp app;
            EXPECT_EQ(app.InitInstance(), FALSE);
            EXPECT_TRUE(m_mainWindowClass.empty());
            EXPECT_EQ(app.m_bStarted, c.started);
            ShutdownRecorder record(*this);
            app.ExitInstance();

            EXPECT_EQ(UiTestKit::MessageBoxTexts(), c.messages(*this, english));
            // The toolkit's own buttons and file dialogs speak the same language.
            EXPECT_EQ(ToolkitText("QPlatformTheme", "Cancel"), CString(english ? u"Cancel" : u"取消"));
            SetToolkitLanguage(LANG_ID_ENGLISH_US);
            if (c.fullShutDown) {
                record.ExpectFullShutDownInOrder();
                // No user folder was made; the instruments' parameters went to the program's own.
                EXPECT_TRUE(Exists("System/InstrumentPara.ini"));
                EXPECT_FALSE(Exists("User"));
                EXPECT_EQ(app.m_nChannelCount, 0);
            } else {
                EXPECT_EQ(record.steps, std::vector<std::string>{"language released"});
                EXPECT_FALSE(Exists("Harlen.set"));
                EXPECT_FALSE(Exists(database));
            }
            if (!c.logged.empty()) {
                EXPECT_NE(ReadLog().find(File(database) + " " + c.logged), std::string::npos) << ReadLog();
                EXPECT_EQ(fs::file_size(File(database)), 0u);
            }
            if (firstCopy != nullptr) {
                EXPECT_FALSE(LockIsFree()); // the first copy keeps it
                EXPECT_TRUE(Exists("language.set"));
                CloseHandle(firstCopy);
                firstCopy = nullptr;
            }
            EXPECT_TRUE(LockIsFree());
            EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        }
    }
}

// A log that cannot be written is said once in the window, however many lines are lost, in the
// user's language.
TEST_F(StartupTest, ALogThatCannotBeWrittenIsSaidOnceInTheWindow)
{
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        UseFreshProgramFolder();
        UiTestKit::Reset();
        m_answers.clear();
        if (!english) {
            WriteBytes(File("language.set"), Hex("00 00 00 00"));
        }
        // Today's log file is a folder: no line can be written.
        SYSTEMTIME now{};
        GetLocalTime(&now);
        char day[32];
        std::snprintf(day, sizeof(day), "Log/%04u-%02u-%02u.log", now.wYear, now.wMonth, now.wDay);
        fs::create_directories(File(day));

        std::vector<CString> shown;
        const auto answer = [&shown](CDialog& box) {
            shown.push_back(dynamic_cast<CMyGeneTipDlg&>(box).text);
            dynamic_cast<CMyGeneTipDlg&>(box).result = IDYES;
            box.EndDialog(IDYES);
        };
        AnswerNextOf(kMessageBox, answer);
        AnswerLogin(u"admin", u"580739");
        AnswerStartPage();
        AnswerMainWindow(0, [this, &answer](CDialog&) {
            UiTestKit::Pump();
            // The exit question that follows is recorded too.
            AnswerNextOf(kMessageBox, answer);
        });
        CAmploraApp app;
        app.InitInstance();
        app.ExitInstance();
        EXPECT_EQ(m_mainWindowClass, typeid(CAmploraDlg).name());

        CString notice;
        notice.Format(english
                          ? u"The log file %s cannot be written, so events are not recorded until it can. "
                            u"Check that its folder can be written and that the disk is not full."
                          : u"无法写入日志文件 "
                            u"%s，在恢复之前将不会记录任何事件。请检查其文件夹是否可写入以及磁盘是否已满。",
                      File(day));
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], notice);
        EXPECT_NE(shown[1], notice);
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }
}

// A process killed between writing a temporary file and renaming it leaves the temporary behind.
// Start-up removes ours from the folders we write (with the lock held, none is in use) and
// leaves every other name alone.
TEST_F(StartupTest, StaleTemporariesOfOurWritesAreRemovedAndNothingElse)
{
    const std::vector<std::string> stale = {
        "temporary.set.tmp-Ab12Cd",         "System/InstrumentPara.ini.tmp-000000",
        "Template/template.tl.tmp-zzzzzz",  "Configure.db.saving-3735928559-0",
        "Configure.db.saving-12-7-journal", "User/admin/Projects.qprj.saving-1-2",
    };
    const std::vector<std::string> kept = {
        "notes.tmp-abc",
        "notes.tmp-abcdefg",
        "notes.tmp-abc_de",
        ".tmp-abcdef",
        "report.saving-x-1",
        "report.saving-1",
        "Data/run.qstd.tmp-abcdef", // a folder we do not clean
    };
    for (const std::string& name : stale) {
        fs::create_directories(fs::path(File(name)).parent_path());
        std::ofstream(File(name)) << "partial";
    }
    for (const std::string& name : kept) {
        fs::create_directories(fs::path(File(name)).parent_path());
        std::ofstream(File(name)) << "someone else's";
    }
    fs::create_directories(File("Folder.tmp-abcdef"));
    AnswerLogin(u"admin", u"580739");
    AnswerStartPage();
    AnswerMainWindow();

    CAmploraApp app;
    app.InitInstance();
    app.ExitInstance();
    EXPECT_FALSE(m_mainWindowClass.empty());
    for (const std::string& name : stale) {
        EXPECT_FALSE(Exists(name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(Exists(name)) << name;
    }
    EXPECT_TRUE(Exists("Folder.tmp-abcdef"));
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
    const ScreenGlobalsScope restoreScreen;
    for (const Case& c : cases) {
        SetScreenMetricsForTesting(c.width, c.height, RECT(c.workArea));
        CAmploraApp app;
        app.InitScreenMetrics();
        EXPECT_NEAR(g_dScaleX, c.x, 1e-4);
        EXPECT_NEAR(g_dScaleY, c.y, 1e-4);
        EXPECT_NEAR(g_dScaleMean, c.mean, 1e-4);
        EXPECT_EQ(app.m_rcWorkArea.bottom, c.workArea.bottom);
    }
}

} // namespace
