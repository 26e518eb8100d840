// The experiment window driven headless: it opens on a new experiment bound to the simulated
// instrument, switches its pages, starts, follows and stops runs on the manual clock, keeps its
// start/stop button and connection label right, repaints its captions in both languages and
// closes during a run without waiting for ever.

#include "workspace/CMiddleDlg.h"
#include "TwoStepProtocol.h"
#include "tests/controls/TipAnswers.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CDyeTargetInfo.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "external/libxl/libxl.h"
#include "platform/CClientDC.h"
#include "platform/CManualClock.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/SampleSetFileChooser.h"
#include "tests/support/TempFolder.h"
#include "tests/workspace/KilledRunSupport.h"
#include "tests/workspace/WorkspaceTestState.h"
#include "workspace/CAddCycleDlg.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/PowerOffRecordStore.h"
#include "workspace/ProtocolRules.h"
#include "workspace/RunMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCycles = 6;
constexpr COLORREF kBackground = RGB(230, 244, 245);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Lets a test act on the run messages after the window has handled them, on the
// user-interface thread, while a sending run thread still waits.
class CWatchedMiddleDlg : public CMiddleDlg
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_RUN_STARTED && message <= WM_RUN_COMM_STATE && beforeMessage) {
            beforeMessage(message, wParam);
        }
        const LRESULT result = CMiddleDlg::WindowProc(message, wParam, lParam);
        if (message == WM_RUN_DATA_POINT && lParam == 0) {
            dataPoints.push_back(static_cast<int>(wParam));
        } else if (message == WM_RUN_FINISHED) {
            endType = static_cast<int>(wParam);
        } else if (message == WM_RUN_STARTED) {
            pageWhenStarted = GetCurrentPage();
            startStopWhileRunning = GetStartStopButton().GetWindowTextString();
            RefreshLanguage();
            startStopAfterLanguageRefresh = GetStartStopButton().GetWindowTextString();
        }
        if (message >= WM_RUN_STARTED && message <= WM_RUN_COMM_STATE && onMessage) {
            onMessage(message, wParam);
        }
        return result;
    }

    std::function<void(UINT, WPARAM)> onMessage;
    // Before the window has handled the message.
    std::function<void(UINT, WPARAM)> beforeMessage;
    std::vector<int> dataPoints;
    int endType = -1;
    int pageWhenStarted = 0;
    CString startStopWhileRunning;
    CString startStopAfterLanguageRefresh;
};

// The simulated instrument that can refuse to tell its lid temperature.
class CTestSim : public CInstanceSim
{
public:
    using CInstanceSim::CInstanceSim;
    BOOL GetLidTempParam(float* temperature) override
    {
        return failLidParam ? FALSE : CInstanceSim::GetLidTempParam(temperature);
    }
    bool failLidParam = false;
};

// "yyyy-mm-dd-hh-mm-ss" followed by suffix.
bool IsStampedName(const CString& name, const CString& suffix)
{
    const std::string text = name.ToUtf8();
    const std::string tail = suffix.ToUtf8();
    if (text.size() != 19 + tail.size() || text.substr(19) != tail) {
        return false;
    }
    for (size_t i = 0; i < 19; ++i) {
        const bool dash = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (dash ? text[i] != '-' : !std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

class CMiddleDlgTest : public testing::Test
{
public:
    CManualClock clock;
    CClockOverride useClock{clock};
    TempFolder folder;
    CTestSim* sim = nullptr;
    std::unique_ptr<CWatchedMiddleDlg> window;
    std::vector<CString> tips;

    static tagInstanceConstants SimConstants()
    {
        tagInstanceConstants constants = tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001");
        constants.bHasBox = TRUE;
        return constants;
    }

    void SetUp() override
    {
        SetUpWorkspaceTestState(Folder());
        theApp.m_user.m_nLevel = 0;
        sim = static_cast<CTestSim*>(
            CInstrumentPCR::GetInstance()->AddInstance(std::make_unique<CTestSim>(SimConstants(), 4)));
    }

    void TearDown() override
    {
        window.reset();
        TearDownWorkspaceTestState(sim);
    }

    // Checks what went wrong in one case of a table and forgets its unused answers.
    static void EndCase()
    {
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        UiTestKit::Reset();
    }

    int SimIndex()
    {
        CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
        for (int i = 0; i < registry->GetInstanceCount(); ++i) {
            if (registry->GetInstancePCR(i) == sim) {
                return i;
            }
        }
        return -1;
    }

    CString Folder() const { return CString::FromUtf8(folder.Path().string() + "/"); }

    // A new experiment in the window, laid out as the experiments area of a 1920 x 1030 screen.
    void OpenNewExperiment()
    {
        // The manual clock stands still: every case would otherwise wait for a fresh name.
        theApp.m_usedExperimentNames.RemoveAll();
        window = std::make_unique<CWatchedMiddleDlg>();
        auto* document = new CExperimentData;
        window->SetExperimentData(document);
        ASSERT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->LoadExperiment(document);
        window->ShowExperimentInfo();
        window->RefreshChannelButtons();
        window->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    // A short protocol that reads every cycle on the setup page, a row of samples on its plate,
    // and a folder of the case's own on the basic settings page.
    void GiveProtocol(int cycles = kCycles)
    {
        CExperimentData* document = window->GetExperimentData();
        CExperimentInfo* info = document->GetExpInfo();
        info->SetFilePath(CaseFolder());
        info->m_nThermalCtrl = 1;
        info->m_nLidHeater = 0;
        info->SetRemainSec(3600);
        window->GetSetupPage().SetProtocol(TwoStepProtocol(cycles));
        EditSetupWells(*window, GiveSamples);
        window->ShowExperimentInfo();
    }

    // The setup plate's well records, changed by edit.
    static void EditSetupWells(CMiddleDlg& window, const std::function<void(std::vector<CTubeInfo>&)>& edit)
    {
        CMySamPalteDlg& plate = window.GetSetupPage().GetPlate();
        std::vector<CTubeInfo> wells;
        plate.GetAllTubes(wells);
        edit(wells);
        std::vector<CTubeInfo*> records;
        for (CTubeInfo& well : wells) {
            records.push_back(&well);
        }
        plate.SetTubes(records, FALSE);
    }

    static void GiveSamples(std::vector<CTubeInfo>& wells)
    {
        for (size_t i = 0; i < wells.size() && i < 12; ++i) {
            wells[i].SetSampleType(SAMPLE_TYPE_UNKNOWN);
            wells[i].SetSampleID(CString::FromUtf8("S" + std::to_string(i + 1)));
        }
    }

    // A new folder for each run of a test: the same experiment name comes back while the clock
    // stands still, and an existing data file refuses the start.
    CString CaseFolder()
    {
        const std::filesystem::path path = folder.Path() / ("case" + std::to_string(++caseCount));
        std::filesystem::create_directories(path);
        return CString::FromUtf8(path.string() + "/");
    }
    int caseCount = 0;
    int commandsBefore = 0;

    // Answers every message box of the window with its first button and keeps its text.
    void AnswerTips(int count, int result = IDOK)
    {
        ::AnswerTips(count, result, [this](const CString& text) { tips.push_back(text); });
    }

    void Command(UINT id) { window->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    void Tick()
    {
        clock.WaitForSleepers(3, 2);
        UiTestKit::AdvanceClock(clock, 100);
    }

    void RunToEnd()
    {
        for (int tick = 0; tick < 20000 && window->endType < 0; ++tick) {
            Tick();
        }
        ASSERT_GE(window->endType, 0) << "the run never ended";
        window->GetRunCtrl()->WaitRunThread();
        UiTestKit::Pump();
    }

    // The program started again: the experiment of the record opens in a new window, which is
    // asked to resume it and runs it to its end.
    void ResumeFromFile(const tagPowerOffRecord& record)
    {
        auto* document = new CExperimentData;
        ASSERT_EQ(document->OpenFile(record.filePath), 0);
        theApp.m_usedExperimentNames.RemoveAll();
        window = std::make_unique<CWatchedMiddleDlg>();
        window->SetExperimentData(document);
        ASSERT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->LoadExperiment(document);
        window->ShowExperimentInfo();
        window->SetPageId(9);
        window->ShowWindow(SW_SHOW);
        window->SetResumeRecord(record);
        AnswerTips(2);
        ASSERT_EQ(window->SendMessage(CMiddleDlg::WM_RESUME_REQUEST, 0, 0), CMiddleDlg::START_OK);
        EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 1) << "the resumed run has its record again";
        RunToEnd();
    }

    CPoint CentreOf(CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        return rect.CenterPoint();
    }

    CRect ClientRectOf(CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        return rect;
    }
};

TEST_F(CMiddleDlgTest, ANewExperimentIsNamedAndBoundToTheInstrument)
{
    OpenNewExperiment();
    CExperimentData* document = window->GetExperimentData();
    const CExperimentInfo* info = document->GetExpInfo();

    EXPECT_TRUE(IsStampedName(info->GetExpName(), u"_001#")) << info->GetExpName();
    EXPECT_EQ(info->GetInstrument(), CString(u"Amplora-Sim"));
    EXPECT_EQ(info->GetInstrumentSN(), CString(u"SIM000001"));
    EXPECT_FLOAT_EQ(info->m_fLidTemp, sim->GetLidTem());
    EXPECT_EQ(window->GetBaseSetPage().GetShownInfo().GetExpName(), info->GetExpName());

    const int channels = sim->GetScanChannelCount();
    EXPECT_EQ(document->GetChannelCount(), channels);
    EXPECT_EQ(document->GetTubeCount(), 96);
    EXPECT_EQ(document->GetMonitorChannelBtSelectState(), std::vector<int>(static_cast<size_t>(channels), 1));
    EXPECT_EQ(document->GetDataAnaChannelBtSelectState(), std::vector<int>(static_cast<size_t>(channels), 1));
    ASSERT_NE(document->GetAnalysisPara(), nullptr);
    EXPECT_EQ(document->GetAnalysisPara()->GetAmplifyParaCount(), channels);
    ASSERT_EQ(document->GetAnalysisPara()->GetMeltCurveParaCount(), channels);
    EXPECT_EQ(document->GetAnalysisPara()->GetMeltCurveParaBy(channels - 1)->nChannelNo, channels);
    EXPECT_EQ(window->GetFuncBar().GetChannelButtonCount(), channels);

    EXPECT_EQ(window->GetCanRun(), 1);
    EXPECT_EQ(window->GetConnectionLabel().GetWindowTextString(), CLanguageInfo::GetInstance()->GetText(314));
    EXPECT_TRUE(window->GetStartStopButton().IsWindowEnabled());

    // A second new experiment in the same second waits for the next one: names stay unique.
    clock.SetAdvanceOnSleep(true);
    CWatchedMiddleDlg second;
    auto* other = new CExperimentData;
    second.SetExperimentData(other);
    ASSERT_TRUE(second.Create(129, nullptr));
    second.LoadExperiment(other);
    EXPECT_NE(other->GetExpInfo()->GetExpName(), info->GetExpName());
    EXPECT_TRUE(IsStampedName(other->GetExpInfo()->GetExpName(), u"_001#"));
    second.DestroyWindow();
}

TEST_F(CMiddleDlgTest, WithoutAnInstrumentTheDemoIsBoundAndNothingCanRun)
{
    CInstrumentPCR::GetInstance()->RemoveInstance(sim);
    OpenNewExperiment();
    const CExperimentInfo* info = window->GetExperimentData()->GetExpInfo();

    EXPECT_TRUE(info->GetInstrumentSN().IsEmpty());
    EXPECT_TRUE(IsStampedName(info->GetExpName(), u"_#")) << info->GetExpName();
    EXPECT_EQ(window->GetCanRun(), 0);
    EXPECT_EQ(window->GetConnectionLabel().GetWindowTextString(), CLanguageInfo::GetInstance()->GetText(315));
    EXPECT_FALSE(window->GetStartStopButton().IsWindowEnabled());
}

TEST_F(CMiddleDlgTest, StoringAnotherDocumentLeavesTheFirstToItsOwner)
{
    window = std::make_unique<CWatchedMiddleDlg>();
    auto first = std::make_unique<CExperimentData>();
    window->SetExperimentData(first.get());
    window->SetExperimentData(new CExperimentData);
    first->SetStatus(1); // still alive: the window did not delete it
    EXPECT_NE(window->GetExperimentData(), first.get());
}

TEST_F(CMiddleDlgTest, PageButtonsShowTheirPageAndTheFunctionBarFollows)
{
    OpenNewExperiment();
    EXPECT_EQ(window->GetCurrentPage(), 1) << "the first page after opening";
    struct tagCase
    {
        int page;
        int buttonSet;
        BOOL channelsShown;
    };
    const tagCase cases[] = {{4, CFuncBtDlg::BUTTONS_MONITOR, TRUE},
                             {2, CFuncBtDlg::BUTTONS_SETUP, FALSE},
                             {5, CFuncBtDlg::BUTTONS_ANALYSIS, TRUE},
                             {3, CFuncBtDlg::BUTTONS_SETUP, FALSE},
                             {1, CFuncBtDlg::BUTTONS_BASE_SET, FALSE}};
    window->GetExperimentData()->SetDataAnaChannelBtSelectState(1, 0);
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.page);
        UiTestKit::Click(window.get(), CentreOf(window->GetPageButton(c.page)));
        UiTestKit::Pump();

        EXPECT_EQ(window->GetCurrentPage(), c.page);
        for (int page = 1; page <= CMiddleDlg::kPageCount; ++page) {
            EXPECT_EQ(window->GetPage(page)->IsWindowVisible(), page == c.page) << "page " << page;
            EXPECT_EQ(window->GetPageButton(page).IsWindowEnabled(), page != c.page) << "button " << page;
            EXPECT_EQ(window->GetPageButton(page).state, page == c.page ? 4 : 1) << "button " << page;
        }
        CFuncBtDlg& bar = window->GetFuncBar();
        EXPECT_EQ(bar.GetButtonSet(), c.buttonSet);
        EXPECT_EQ(bar.GetChannelButtonsShown(), c.channelsShown);
        if (c.page == 5) {
            EXPECT_EQ(bar.GetChannelButtonStates(),
                      window->GetExperimentData()->GetDataAnaChannelBtSelectState());
        }
    }

    // A channel toggle goes to the selection of the visible page.
    UiTestKit::Click(window.get(), CentreOf(window->GetPageButton(4)));
    window->SendMessage(CMiddleDlg::WM_CHANNEL_TOGGLED, 2, 0);
    EXPECT_EQ(window->GetExperimentData()->GetMonitorChannelBtSelectState()[2], 0);
    EXPECT_EQ(window->GetExperimentData()->GetDataAnaChannelBtSelectState()[2], 1);
}

TEST_F(CMiddleDlgTest, LayoutAndBackgroundFollowTheDesign)
{
    OpenNewExperiment();
    for (int page = 1; page <= CMiddleDlg::kPageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(ClientRectOf(window->GetPageButton(page)),
                  CRect(0, 68 + (page - 1) * 86, 136, 128 + (page - 1) * 86));
        EXPECT_EQ(ClientRectOf(*window->GetPage(page)), CRect(136, 40, 1920, 921));
    }
    EXPECT_EQ(ClientRectOf(window->GetStartStopButton()), CRect(11, 921 - 60 - 96, 125, 921 - 60));
    EXPECT_EQ(ClientRectOf(window->GetConnectionLabel()),
              CRect(20, 921 - 60 - 96 - 26 - 60, 136, 921 - 60 - 96 - 26));
    EXPECT_EQ(ClientRectOf(window->GetFuncBar()), CRect(0, 0, 1920, 40));

    const CImage shot = UiTestKit::Render(window.get());
    ASSERT_FALSE(shot.IsNull());
    EXPECT_EQ(shot.GetPixel(300, 20), kWhite) << "the function bar";
    EXPECT_EQ(shot.GetPixel(500, 400), kWhite) << "the first page";
    EXPECT_EQ(shot.GetPixel(60, 58), kWhite) << "the panel behind the page buttons";
    EXPECT_EQ(shot.GetPixel(134, 53), kBackground) << "its rounded top-right corner";
    EXPECT_EQ(shot.GetPixel(1, 53), kWhite) << "its square top-left corner";
    // The chosen page's button is teal, the others white with their icon.
    EXPECT_EQ(shot.GetPixel(5, 70), RGB(0x06, 0x91, 0x9D));
    EXPECT_EQ(shot.GetPixel(5, 70 + 86), kWhite);
    // English captions put the icon above them, the others beside.
    int iconInk = 0;
    for (int y = 68 + 86 + 6; y < 68 + 86 + 30; ++y) {
        for (int x = 56; x < 80; ++x) {
            iconInk += shot.GetPixel(x, y) != kWhite ? 1 : 0;
        }
    }
    EXPECT_GT(iconInk, 20) << "the second page's icon";
    if (const char* shots = std::getenv("AMPLORA_SCREENS_DIR")) {
        shot.Save(CString::FromUtf8(std::string(shots) + "/experiment-window.png"));
    }
}

TEST_F(CMiddleDlgTest, StartStopButtonRunsTheExperimentToItsEnd)
{
    struct tagCase
    {
        const char* name;
        UINT startCommand;
        int stopAfterPoint; // 0: never
        int endType;
        int endText;
        int points;
    };
    const tagCase cases[] = {
        {"to the end", CMiddleDlg::IDC_START_STOP, 0, RUN_STATE_FINISHED, 155, kCycles},
        {"stopped mid-run from the simplified workspace's button", CMiddleDlg::IDC_START_STOP_SIMPLE, 2,
         RUN_STATE_STOPPED, 157, 2},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        OpenNewExperiment();
        GiveProtocol();
        window->onMessage = [this, c](UINT message, WPARAM wParam) {
            if (message == WM_RUN_DATA_POINT && static_cast<int>(wParam) == c.stopAfterPoint) {
                AnswerTips(1, IDYES);
                Command(c.startCommand);
                AnswerTips(2);
            }
        };
        AnswerTips(1, IDYES); // fewer than 15 cycles
        if (c.stopAfterPoint == 0) {
            AnswerTips(2);
        }
        Command(c.startCommand);
        RunToEnd();

        CExperimentData* document = window->GetExperimentData();
        EXPECT_EQ(window->endType, c.endType);
        EXPECT_EQ(window->dataPoints.size(), static_cast<size_t>(c.points));
        EXPECT_EQ(document->GetAmplifyDataNum(), c.points);
        EXPECT_EQ(window->pageWhenStarted, 4) << "the run monitor comes up with the run";
        EXPECT_EQ(window->startStopWhileRunning, CLanguageInfo::GetInstance()->GetText(5));
        EXPECT_EQ(window->startStopAfterLanguageRefresh, CLanguageInfo::GetInstance()->GetText(5));
        EXPECT_FALSE(window->IsRunning());
        EXPECT_EQ(window->GetStartStopButton().GetWindowTextString(),
                  CLanguageInfo::GetInstance()->GetText(4));
        EXPECT_TRUE(window->GetStartStopButton().IsWindowEnabled());
        EXPECT_EQ(document->GetStatus(), 1);
        EXPECT_EQ(sim->GetInstanceStatus(), 0);
        EXPECT_EQ(document->GetInstance(), nullptr);
        EXPECT_TRUE(FileExists(document->GetExpInfo()->GetSaveDataFileName()));
        const size_t endTip = c.stopAfterPoint == 0 ? 1 : 2;
        ASSERT_GT(tips.size(), endTip);
        EXPECT_EQ(tips[endTip], CLanguageInfo::GetInstance()->GetText(c.endText));
        EXPECT_EQ(window->GetBaseSetPage().mode, 3) << "the pages are editable again after the run";
        window.reset();
        EndCase();
    }
}

TEST_F(CMiddleDlgTest, AFailedRunLeavesTheButtonAsTheInstrumentAllows)
{
    // The user presses stop (which disables the button) and the end cooling then fails: the
    // button follows the can-run flag rather than staying disabled.
    for (int canRun : {1, 0}) {
        SCOPED_TRACE(canRun);
        tips.clear();
        OpenNewExperiment();
        GiveProtocol();
        window->onMessage = [this, canRun](UINT message, WPARAM wParam) {
            if (message == WM_RUN_DATA_POINT && wParam == 2) {
                const CExperimentInfo* info = window->GetExperimentData()->GetExpInfo();
                window->OnInstrumentStatus(info->GetInstrument(), info->GetInstrumentSN(), canRun);
                AnswerTips(1, IDYES);
                Command(CMiddleDlg::IDC_START_STOP);
                EXPECT_FALSE(window->GetStartStopButton().IsWindowEnabled());
                sim->FailCommandOnce("SetBlockTemperature");
                AnswerTips(2);
            }
        };
        AnswerTips(1, IDYES);
        Command(CMiddleDlg::IDC_START_STOP);
        RunToEnd();

        EXPECT_EQ(window->endType, RUN_STATE_FAILED);
        ASSERT_GE(tips.size(), 3u);
        EXPECT_EQ(tips[2], CLanguageInfo::GetInstance()->GetText(387));
        EXPECT_EQ(window->GetStartStopButton().IsWindowEnabled(), canRun == 1);
        window.reset();
        EndCase();
    }
}

TEST_F(CMiddleDlgTest, ConnectionLabelAndButtonFollowTheInstrument)
{
    OpenNewExperiment();
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    const CExperimentInfo* info = window->GetExperimentData()->GetExpInfo();
    struct tagCase
    {
        const char* name;
        std::function<void()> act;
        int canRun;
        bool enabled;
    };
    const tagCase cases[] = {
        {"another instrument's status changes nothing",
         [&] { window->OnInstrumentStatus(u"Other", info->GetInstrumentSN(), 0); }, 1, true},
        {"the experiment's instrument cannot run",
         [&] { window->OnInstrumentStatus(info->GetInstrument(), info->GetInstrumentSN(), 0); }, 0, false},
        {"it is chosen again in the instrument pane",
         [&] { window->SendMessage(CMiddleDlg::WM_INSTRUMENT_CHOSEN, static_cast<WPARAM>(SimIndex()), 0); },
         1, true},
        {"communication lost: the button stays usable to stop",
         [&] { window->SendMessage(WM_RUN_COMM_STATE, 0, 0); }, 0, true},
        {"communication restored", [&] { window->SendMessage(WM_RUN_COMM_STATE, 1, 0); }, 1, true},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(window->GetCanRun(), c.canRun);
        EXPECT_EQ(window->GetConnectionLabel().GetWindowTextString(),
                  language->GetText(c.canRun ? 314 : 315));
        EXPECT_EQ(window->GetStartStopButton().IsWindowEnabled(), c.enabled);
    }
}

TEST_F(CMiddleDlgTest, LanguageSwitchRepaintsEveryCaption)
{
    OpenNewExperiment();
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    std::vector<CWnd*> captions;
    for (int page = 1; page <= CMiddleDlg::kPageCount; ++page) {
        captions.push_back(&window->GetPageButton(page));
    }
    captions.push_back(&window->GetStartStopButton());
    captions.push_back(&window->GetConnectionLabel());
    const std::vector<int> ids = {13, 14, 15, 16, 17, 4, 314};

    std::vector<CImage> looks[2];
    const CString savedFace = g_strUiFontFace;
    for (int lang : {CLanguageInfo::kEnglish, CLanguageInfo::kChinese}) {
        SCOPED_TRACE(lang);
        language->SetLanguage(lang);
        // The faces the program writes each language in.
        g_strUiFontFace = lang == CLanguageInfo::kEnglish ? u"Arial" : u"黑体";
        window->RefreshLanguage();
        UiTestKit::Pump();
        for (size_t i = 0; i < captions.size(); ++i) {
            EXPECT_EQ(captions[i]->GetWindowTextString(), language->GetText(ids[i], lang));
            looks[lang == CLanguageInfo::kEnglish ? 0 : 1].push_back(UiTestKit::Render(captions[i]));
        }
        // The monitor's plate writes English in a larger size.
        const CMySamPalteDlg& plate = window->GetRunMonitor().GetPlate();
        const int size = CFontSet::HeightOf(ScaleMean(lang == CLanguageInfo::kEnglish ? 20 : 18), 1);
        EXPECT_EQ(plate.fontHeight, size);
        EXPECT_EQ(plate.m_headerFont.fontHeight, size);
        EXPECT_EQ(plate.m_boldFont.fontHeight, size);
        EXPECT_EQ(plate.m_boldFont.logFont.lfWeight, 600);
        // The view buttons' captions stay inside their buttons.
        for (UINT id : {CRunMonitorDlg::IDC_AMPLIFY_CURVE, CRunMonitorDlg::IDC_RUN_PROGRAM,
                        CRunMonitorDlg::IDC_TEMPERATURE_CURVE}) {
            auto* button = dynamic_cast<CMyButton*>(window->GetRunMonitor().GetDlgItem(id));
            ASSERT_NE(button, nullptr);
            CClientDC dc(button);
            CFont* old = dc.SelectObject(&button->font);
            CRect rect;
            button->GetClientRect(&rect);
            EXPECT_LT(dc.GetTextExtent(button->GetWindowTextString()).cx, rect.Width())
                << button->GetWindowTextString().ToUtf8();
            dc.SelectObject(old);
        }
    }
    language->SetLanguage(CLanguageInfo::kEnglish);
    g_strUiFontFace = savedFace;
    for (size_t i = 0; i < captions.size(); ++i) {
        const CImage& english = looks[0][i];
        const CImage& chinese = looks[1][i];
        int differing = 0;
        for (int y = 0; y < english.GetHeight(); ++y) {
            for (int x = 0; x < english.GetWidth(); ++x) {
                differing += english.GetPixel(x, y) != chinese.GetPixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(differing, 20) << "caption " << i << " was not repainted";
    }
}

TEST_F(CMiddleDlgTest, ClosingDuringARunNeverWaitsForEver)
{
    struct tagCase
    {
        const char* name;
        bool boxOpen;
    };
    // With the box open the run thread asks its question at the start; otherwise it waits in
    // the next message it sends, since nothing serves the window while the clock moves on.
    for (const tagCase& c : {tagCase{"inside a question", true}, tagCase{"inside a sent message", false}}) {
        SCOPED_TRACE(c.name);
        clock.SetAdvanceOnSleep(false);
        OpenNewExperiment();
        GiveProtocol();
        sim->SetBoxOpen(c.boxOpen ? TRUE : FALSE);
        AnswerTips(1, IDYES);
        if (!c.boxOpen) {
            window->StartRun();
            for (int tick = 0; tick < 40; ++tick) {
                clock.WaitForSleepers(3, 2);
                clock.Advance(100);
            }
        } else {
            window->StartRun();
        }
        clock.SetAdvanceOnSleep(true);
        clock.Advance(1000);
        window->DestroyWindow();

        EXPECT_TRUE(window->GetRunCtrl()->WaitRunThread(0)) << "the run thread has ended";
        EXPECT_EQ(window->GetRunCtrl()->GetRunState(), RUN_STATE_STOPPED);
        EXPECT_TRUE(UiTestKit::MessageBoxTexts().empty()) << "no question was shown";
        EXPECT_EQ(sim->GetInstanceStatus(), 0);
        window.reset();
        sim->SetBoxOpen(FALSE);
    }
}

// Writes the two fields of the basic settings page.
void SetPageFields(CMiddleDlg& window, const CString& name, const CString& folder)
{
    CExperimentInfo shown;
    shown.CopyExperiment(&window.GetBaseSetPage().GetShownInfo());
    shown.SetExpName(name);
    shown.SetFilePath(folder);
    window.GetBaseSetPage().SetExperimentInfo(&shown);
}

void GiveRunData(CExperimentData& document)
{
    std::vector<unsigned int> values(static_cast<size_t>(document.GetTubeCount()), 1000u);
    document.AddAmplifyFluOriginalData(values.data(), static_cast<int>(values.size()), 1);
}

constexpr int kTextFileExists = 477;

// A row states what differs: most starts are refused with one message, answered with OK, and
// need no check of their own.
struct tagRefusalCase
{
    const char* name;
    std::function<void(CMiddleDlgTest&)> prepare;
    int code;
    int text; // 0: refused without a message
    int answer = IDOK;
    std::function<void(CMiddleDlgTest&)> check = nullptr;
};

// The one message a refused start showed, or none for text 0.
void ExpectRefusalText(const std::vector<CString>& tips, int text)
{
    if (text == 0) {
        EXPECT_TRUE(tips.empty());
        return;
    }
    // A file in the way is named after the text; the case's own check looks at the whole message.
    const CString expected = CLanguageInfo::GetInstance()->GetText(text);
    ASSERT_EQ(tips.size(), 1U);
    EXPECT_EQ(text == kTextFileExists ? tips[0].Left(expected.GetLength()) : tips[0], expected);
}

// Each case on a new experiment whose protocol would run: the start is refused with the case's
// code and message, and nothing was started.
void ExpectEachStartRefused(CMiddleDlgTest& t, std::span<const tagRefusalCase> cases)
{
    for (const tagRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.tips.clear();
        t.OpenNewExperiment();
        t.GiveProtocol(20);
        c.prepare(t);
        t.AnswerTips(1, c.answer);
        EXPECT_EQ(t.window->StartRun(), c.code);
        ExpectRefusalText(t.tips, c.text);
        EXPECT_EQ(t.window->GetRunCtrl(), nullptr) << "no run was started";
        EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0);
        if (c.check) {
            c.check(t);
        }
        t.window.reset();
        t.EndCase();
    }
}

TEST_F(CMiddleDlgTest, EachRefusedStartTellsWhyAndKeepsWhatItDid)
{
    auto info = [](CMiddleDlgTest& t) { return t.window->GetExperimentData()->GetExpInfo(); };
    auto registered = [info](CMiddleDlgTest& t) {
        const CString file = info(t)->GetSaveDataFileName();
        const bool wasFree = theApp.AddRunningDataFile(file) == 0;
        theApp.RemoveRunningDataFile(file);
        return !wasFree;
    };
    // A file in the way is named, with what the user can do about it.
    auto namesTheFile = [info](CMiddleDlgTest& t) {
        ASSERT_EQ(t.tips.size(), 1U);
        EXPECT_EQ(t.tips[0], CLanguageInfo::GetInstance()->GetText(kTextFileExists) + u" " +
                                 info(t)->GetSaveDataFileName() + u"\n" +
                                 CLanguageInfo::GetInstance()->GetText(1584));
    };
    // A name typed on the page that no file may have, in the experiment's own folder.
    auto unusableName = [info](const char* name, const CString& typed, int text) {
        return tagRefusalCase{
            name,
            [info, typed](CMiddleDlgTest& t) { SetPageFields(*t.window, typed, info(t)->GetFilePath()); },
            CMiddleDlg::START_NAME_NOT_FILE_NAME, text};
    };
    const tagRefusalCase cases[] = {
        {"no instrument", [info](CMiddleDlgTest& t) { info(t)->SetInstrumentSN(u"OTHER"); }, -3, 0},
        {"instrument running", [](CMiddleDlgTest& t) { t.sim->SetInstanceStatus(1); }, -3, 475, IDOK,
         [](CMiddleDlgTest& t) { t.sim->SetInstanceStatus(0); }},
        {"no name", [](CMiddleDlgTest& t) { SetPageFields(*t.window, CString(), t.CaseFolder()); }, -4, 221},
        {"no folder",
         [info](CMiddleDlgTest& t) { SetPageFields(*t.window, info(t)->GetExpName(), CString()); }, -5, 222},
        {"folder missing",
         [info](CMiddleDlgTest& t) {
             SetPageFields(*t.window, info(t)->GetExpName(), t.CaseFolder() + u"gone/");
         },
         -6, 223},
        {"no segment",
         [](CMiddleDlgTest& t) { t.window->GetSetupPage().SetProtocol(CLinkList<CSegItemInfo>()); }, -7, 224},
        {"no step scans, not run anyway",
         [](CMiddleDlgTest& t) {
             CLinkList<CSegItemInfo> protocol = TwoStepProtocol(20);
             protocol.GetAt(0)->GetStepAt(1)->SetNoneCollect();
             t.window->GetSetupPage().SetProtocol(protocol);
         },
         -8, 225, IDNO},
        {"few cycles, not run anyway",
         [](CMiddleDlgTest& t) { t.window->GetSetupPage().SetProtocol(TwoStepProtocol(14)); }, -20, 316, IDNO,
         [](CMiddleDlgTest& t) {
             EXPECT_EQ(t.window->GetExperimentData()->GetSegment().GetAt(0)->m_nCycleNum, 14)
                 << "the protocol was written into the document";
         }},
        {"no sample",
         [](CMiddleDlgTest& t) {
             EditSetupWells(*t.window, [](std::vector<CTubeInfo>& wells) {
                 for (CTubeInfo& well : wells) {
                     well.SetSampleType(SAMPLE_TYPE_NONE);
                 }
             });
         },
         -17, 312},
        {"run data kept", [](CMiddleDlgTest& t) { GiveRunData(*t.window->GetExperimentData()); }, -10, 163,
         IDNO, [](CMiddleDlgTest& t) { EXPECT_TRUE(t.window->GetExperimentData()->HasRunData()); }},
        {"data file written by a running experiment",
         [info](CMiddleDlgTest& t) { theApp.AddRunningDataFile(info(t)->GetSaveDataFileName()); }, -5, 476,
         IDOK, [info](CMiddleDlgTest& t) { theApp.RemoveRunningDataFile(info(t)->GetSaveDataFileName()); }},
        {"data file exists",
         [info](CMiddleDlgTest& t) { std::ofstream(info(t)->GetSaveDataFileName().ToUtf8()) << "x"; }, -5,
         kTextFileExists, IDOK,
         [registered, namesTheFile](CMiddleDlgTest& t) {
             EXPECT_FALSE(registered(t)) << "the registration was withdrawn";
             namesTheFile(t);
         }},
        {"renamed: old run data deleted unasked, then the file exists",
         [info](CMiddleDlgTest& t) {
             GiveRunData(*t.window->GetExperimentData());
             const CString folder = info(t)->GetFilePath();
             SetPageFields(*t.window, u"Renamed", folder);
             std::ofstream((folder + u"Renamed.qstd").ToUtf8()) << "x";
         },
         -5, kTextFileExists, IDOK,
         [info, namesTheFile](CMiddleDlgTest& t) {
             EXPECT_TRUE(t.window->GetExperimentData()->HasRunData()) << "a refused start keeps the run data";
             EXPECT_EQ(info(t)->GetExpName(), CString(u"Renamed"));
             namesTheFile(t);
         }},
        unusableName("name with a path separator", u"Run 18/12", 1580),
        unusableName("name leaving the folder", u"../outside", 1580),
        unusableName("name with a control character", u"Run\t1", 1580),
        unusableName("name the parent folder", u"..", 1581),
        unusableName("name of a device", u"com1", 1581),
        unusableName("name too long for a file", CString(std::u16string(70, u'实')), 1582),
        {"lid temperature unknown", [](CMiddleDlgTest& t) { t.sim->failLidParam = true; }, -11, 226, IDOK,
         [registered](CMiddleDlgTest& t) {
             EXPECT_FALSE(registered(t)) << "the registration was withdrawn";
             t.sim->failLidParam = false;
         }},
    };
    ExpectEachStartRefused(*this, cases);
}

TEST_F(CMiddleDlgTest, TheVexaModelChecksSampleIdsBlockAndDoorBeforeAStart)
{
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    registry->RemoveInstance(sim);
    tagInstanceConstants constants = SimConstants();
    constants.bVEXA = TRUE;
    sim = static_cast<CTestSim*>(registry->AddInstance(std::make_unique<CTestSim>(constants, 5)));
    // A protocol that starts below 45 °C, on a block left at 60 °C.
    auto coolStart = [](CMiddleDlgTest& t) {
        CLinkList<CSegItemInfo> protocol = TwoStepProtocol(20);
        protocol.GetAt(0)->GetStepAt(0)->m_fTemperature = 40.0f;
        t.window->GetSetupPage().SetProtocol(protocol);
        t.sim->SetBlockTemperature(60.0f, 60.0f, 60.0f, 4.0f, 0);
        t.clock.Advance(120000);
    };
    const tagRefusalCase cases[] = {
        {"a sample without ID",
         [](CMiddleDlgTest& t) {
             EditSetupWells(*t.window,
                            [](std::vector<CTubeInfo>& wells) { wells[3].SetSampleID(CString()); });
         },
         -9, 299},
        {"block unreadable", [](CMiddleDlgTest& t) { t.sim->FailCommandOnce("ReadBlockTemperature"); }, -14,
         271},
        {"block warm, cooling refused",
         [coolStart](CMiddleDlgTest& t) {
             coolStart(t);
             t.sim->FailCommandOnce("SetBlockTemperature");
         },
         -12, 272},
        {"block warm, cooled on the way out",
         [coolStart](CMiddleDlgTest& t) {
             coolStart(t);
             t.commandsBefore = t.sim->GetCommandCount("SetBlockTemperature");
         },
         -13, 270, IDOK,
         [](CMiddleDlgTest& t) {
             EXPECT_EQ(t.sim->GetCommandCount("SetBlockTemperature"), t.commandsBefore + 1);
             t.sim->SetBlockTemperature(25.0f, 25.0f, 25.0f, 4.0f, 0);
             t.clock.Advance(120000);
         }},
        {"door state unreadable", [](CMiddleDlgTest& t) { t.sim->FailCommandOnce("QueryState"); }, -16, 421},
        {"door open", [](CMiddleDlgTest& t) { t.sim->SetQueryStateValue(1); }, -17, 422, IDOK,
         [](CMiddleDlgTest& t) { t.sim->SetQueryStateValue(0); }},
    };
    ExpectEachStartRefused(*this, cases);
}

TEST_F(CMiddleDlgTest, FollowingARunShowsAndSavesEveryStep)
{
    OpenNewExperiment();
    GiveProtocol();
    CExperimentData* document = window->GetExperimentData();
    CExperimentInfo* info = document->GetExpInfo();
    CRunMonitorDlg& monitor = window->GetRunMonitor();
    int checkedMidRun = 0;
    int remainingBefore = -1;
    window->onMessage = [&](UINT message, WPARAM wParam) {
        if (message == WM_RUN_STEP_CHANGED && remainingBefore < 0) {
            remainingBefore = info->GetRemainSec();
        }
        if (message != WM_RUN_DATA_POINT || wParam != 3) {
            return;
        }
        ++checkedMidRun;
        // The step marker, the power-off record and the window agree on the position.
        EXPECT_EQ(monitor.GetMarkedSegment(), 0);
        EXPECT_EQ(monitor.GetMarkedStep(), 1);
        EXPECT_EQ(monitor.GetMarkedCycle(), 2);
        tagPowerOffRecord record;
        ASSERT_EQ(theApp.m_powerOffStore.GetAt(0, &record), 0);
        EXPECT_EQ(record.segment, 0);
        EXPECT_EQ(record.step, 1);
        EXPECT_EQ(record.cycle, 2);
        EXPECT_EQ(record.filePath, info->GetSaveDataFileName());
        // The data file on disk already holds the three scans.
        CExperimentData saved;
        ASSERT_EQ(saved.OpenFile(info->GetSaveDataFileName()), 0);
        EXPECT_EQ(saved.GetAmplifyDataNum(), 3);
        // Live view: temperatures, clock and the curves of every channel and well.
        EXPECT_NE(monitor.GetStateText(CRunMonitorDlg::LABEL_BLOCK_TEMP), CString(u"--℃"));
        EXPECT_NE(monitor.GetStateText(CRunMonitorDlg::LABEL_BLOCK_TEMP).Find(u"℃"), -1);
        EXPECT_GT(monitor.GetPointCount(CRunMonitorDlg::CHART_TEMPERATURE), 0);
        EXPECT_EQ(monitor.GetPointCount(CRunMonitorDlg::CHART_AMPLIFY),
                  3 * document->GetChannelCount() * document->GetTubeCount());
        EXPECT_LT(info->GetRemainSec(), remainingBefore) << "the remaining time counts down";
        EXPECT_EQ(monitor.GetStateText(CRunMonitorDlg::LABEL_REMAIN_TIME), FormatHms(info->GetRemainSec()));
        EXPECT_EQ(monitor.GetStateText(CRunMonitorDlg::LABEL_TOTAL_TIME), FormatHms(info->GetTotalSec()));
    };
    AnswerTips(1, IDYES);
    AnswerTips(2); // the end, and the controller's warning when it has one
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();

    EXPECT_EQ(checkedMidRun, 1);
    EXPECT_EQ(window->endType, RUN_STATE_FINISHED);
    EXPECT_EQ(window->dataPoints, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int channel = 0; channel < document->GetChannelCount(); ++channel) {
        EXPECT_EQ(document->GetAmplifyRawData(0, channel).size(), static_cast<size_t>(kCycles)) << channel;
    }
    const CTemperatureData* temperatures = document->GetTemperatureData();
    EXPECT_GT(temperatures->GetDataCount(), kCycles * 2) << "samples all through the run";
    EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0) << "a finished run leaves no power-off record";
    CExperimentData saved;
    ASSERT_EQ(saved.OpenFile(info->GetSaveDataFileName()), 0);
    EXPECT_EQ(saved.GetAmplifyDataNum(), kCycles);
    EXPECT_EQ(saved.GetTemperatureData()->GetDataCount(), temperatures->GetDataCount());
    EXPECT_FALSE(monitor.GetStateText(CRunMonitorDlg::LABEL_END_TIME).IsEmpty());
    EXPECT_EQ(theApp.AddRunningDataFile(info->GetSaveDataFileName()), 0) << "the data file is free again";
    theApp.RemoveRunningDataFile(info->GetSaveDataFileName());
}

TEST_F(CMiddleDlgTest, TheRunMonitorGrowsTheCurvesOfTheChosenTargetsCycleByCycle)
{
    OpenNewExperiment();
    GiveProtocol();
    CExperimentData* document = window->GetExperimentData();
    const int channels = document->GetChannelCount();
    ASSERT_GE(channels, 2);
    const int wells = document->GetTubeCount();
    // Twelve sample wells with the first channel's target chosen; the first also the second's.
    EditSetupWells(*window, [channels](std::vector<CTubeInfo>& setup) {
        for (int t = 0; t < 12; ++t) {
            setup[static_cast<size_t>(t)].InitDyeChannel(channels);
            setup[static_cast<size_t>(t)].SetChannelSelectState(0, 1);
        }
        setup[0].SetChannelSelectState(1, 1);
    });
    CRunMonitorDlg& monitor = window->GetRunMonitor();
    std::vector<int> amplifyPoints;
    std::vector<int> shownSeries;
    // The running step as the protocol view marks it: segment, step, cycle (from 1) and how
    // many steps are marked.
    std::vector<std::array<int, 4>> positions;
    int blockPoints = 0;
    window->onMessage = [&](UINT message, WPARAM wParam) {
        if (message == WM_RUN_STEP_CHANGED) {
            CMySegDlg& view = monitor.GetProtocolView();
            int marked = 0;
            for (auto* seg = view.Segments().head; seg != nullptr; seg = seg->next) {
                for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next) {
                    marked += step->value.m_bSelected;
                }
            }
            positions.push_back({view.m_nCurSeg, view.m_nCurStep, view.m_nCurCycle, marked});
        }
        if (message != WM_RUN_DATA_POINT) {
            return;
        }
        // Every series of every channel holds one point per cycle read so far.
        const CMyDrawCurveDlg& chart = monitor.GetChart(CRunMonitorDlg::CHART_AMPLIFY);
        amplifyPoints.push_back(chart.series[0].points.GetCount());
        EXPECT_EQ(chart.series[static_cast<size_t>((channels - 1) * wells + 95)].points.GetCount(),
                  static_cast<int>(wParam));
        shownSeries.push_back(monitor.GetVisibleSeriesCount(CRunMonitorDlg::CHART_AMPLIFY));
        const int block = monitor.GetChart(CRunMonitorDlg::CHART_TEMPERATURE).series[0].points.GetCount();
        EXPECT_GT(block, blockPoints) << "the block trace grows";
        blockPoints = block;
    };
    AnswerTips(1, IDYES);
    AnswerTips(2);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();

    EXPECT_EQ(amplifyPoints, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(monitor.GetSeriesCount(), channels * wells);
    EXPECT_EQ(shownSeries, std::vector<int>(kCycles, 13)) << "twelve wells on channel 1, one on channel 2";
    EXPECT_EQ(monitor.GetChart(CRunMonitorDlg::CHART_TEMPERATURE).series[1].points.GetCount(), 0)
        << "no lid trace without lid heating";
    // The time axis reaches the newest sample and its labels follow it.
    const CMyDrawCurveDlg& temperature = monitor.GetChart(CRunMonitorDlg::CHART_TEMPERATURE);
    ASSERT_NE(temperature.series[0].points.tail, nullptr);
    EXPECT_GE(temperature.xMax, temperature.series[0].points.tail->value.dX);
    EXPECT_DOUBLE_EQ(temperature.xStep, (temperature.xMax - temperature.xMin) / 7);
    ASSERT_EQ(positions.size(), static_cast<size_t>(2 * kCycles));
    EXPECT_EQ(positions[0], (std::array<int, 4>{0, 0, 1, 1}));
    EXPECT_EQ(positions[3], (std::array<int, 4>{0, 1, 2, 1}));
    EXPECT_EQ(positions.back(), (std::array<int, 4>{0, 1, kCycles, 1})) << "one step marked, the last one";
    EXPECT_EQ(monitor.GetStateText(CRunMonitorDlg::LABEL_REMAIN_TIME), FormatHms(0));

    // Choosing the first well on the plate leaves its two curves; a channel button turned off
    // takes its curves away.
    monitor.GetPlate().SetSelectedWells({0});
    monitor.SendMessage(CMySamPalteDlg::kSelectionChanged, 0, 0);
    EXPECT_EQ(monitor.GetVisibleSeriesCount(CRunMonitorDlg::CHART_AMPLIFY), 2);
    document->SetMonitorChannelBtSelectState(1, 0);
    monitor.UpdateCurveVisibility(TRUE);
    EXPECT_EQ(monitor.GetVisibleSeriesCount(CRunMonitorDlg::CHART_AMPLIFY), 1);

    // The lower view switches between the run's position and the temperature chart.
    monitor.SendMessage(WM_COMMAND, MAKEWPARAM(CRunMonitorDlg::IDC_TEMPERATURE_CURVE, BN_CLICKED), 0);
    EXPECT_EQ(monitor.GetLowerView(), CRunMonitorDlg::kLowerTemperature);
    EXPECT_TRUE(monitor.GetChart(CRunMonitorDlg::CHART_TEMPERATURE).IsWindowVisible());
    monitor.SendMessage(WM_COMMAND, MAKEWPARAM(CRunMonitorDlg::IDC_RUN_PROGRAM, BN_CLICKED), 0);
    EXPECT_FALSE(monitor.GetChart(CRunMonitorDlg::CHART_TEMPERATURE).IsWindowVisible());
}

TEST_F(CMiddleDlgTest, CyclesAddedDuringARunAreRun)
{
    OpenNewExperiment();
    GiveProtocol();
    CExperimentData* document = window->GetExperimentData();
    CRunMonitorDlg& monitor = window->GetRunMonitor();
    int added = 0;
    window->onMessage = [&](UINT message, WPARAM wParam) {
        if (message != WM_RUN_DATA_POINT || wParam != 2 || added != 0) {
            return;
        }
        added = 1;
        UiTestKit::AnswerDialog([](CDialog& shown) {
            auto& dialog = dynamic_cast<CAddCycleDlg&>(shown);
            dialog.GetCountEdit().SetText(u"3", FALSE);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CAddCycleDlg::IDC_OK, BN_CLICKED), 0);
        });
        EXPECT_EQ(window->AddRunCyclesByDialog(0), IDOK);
        EXPECT_EQ(monitor.GetShownProtocol().GetAt(0)->m_nCycleNum, kCycles + 3);
        AnswerTips(2); // the end, and the controller's warning when it has one
    };
    AnswerTips(1, IDYES);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();

    EXPECT_EQ(added, 1);
    EXPECT_EQ(window->endType, RUN_STATE_FINISHED);
    EXPECT_EQ(window->dataPoints.size(), static_cast<size_t>(kCycles + 3))
        << "the run ends after the added cycles";
    EXPECT_EQ(document->GetAmplifyDataNum(), kCycles + 3);
    EXPECT_EQ(document->GetSegment().GetAt(0)->m_nCycleNum, kCycles + 3);

    // Outside the protocol, or without a document, nothing is added.
    EXPECT_EQ(monitor.AddSegmentCycles(-1, 1), CRunMonitorDlg::kSegmentBelowZero);
    EXPECT_EQ(monitor.AddSegmentCycles(1, 1), CRunMonitorDlg::kSegmentTooLarge);
    EXPECT_NE(window->AddRunCycles(0, 999), 0);
    EXPECT_EQ(document->GetSegment().GetAt(0)->m_nCycleNum, kCycles + 3);
}

TEST_F(CMiddleDlgTest, TheSetupPagesAddCycleCommandChecksTheSelectionAndAddsToEveryView)
{
    OpenNewExperiment();
    GiveProtocol();
    CMySegDlg& setupView = window->GetSetupPage().GetProtocolView();
    std::vector<int> results;
    window->onMessage = [&](UINT message, WPARAM wParam) {
        if (message != WM_RUN_DATA_POINT || wParam != 2 || !results.empty()) {
            return;
        }
        // Nothing selected: one segment must hold the selection.
        setupView.ClearSelection();
        AnswerTips(1);
        results.push_back(window->AddCyclesToSelectedSegment());
        // The count asked for, then the addition told.
        setupView.SelectStepAt(1, 0);
        UiTestKit::AnswerDialog([](CDialog& shown) {
            auto& dialog = dynamic_cast<CAddCycleDlg&>(shown);
            dialog.GetCountEdit().SetText(u"2", FALSE);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CAddCycleDlg::IDC_OK, BN_CLICKED), 0);
        });
        AnswerTips(1);
        window->GetSetupPage().SendMessage(WM_COMMAND, MAKEWPARAM(CProcSetDlg::kAddCycleId, BN_CLICKED), 0);
        AnswerTips(2); // the end of the run, and a warning when there is one
    };
    AnswerTips(1, IDYES);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();

    EXPECT_EQ(results, (std::vector<int>{CMiddleDlg::ADD_SELECTED_NO_SEGMENT}));
    ASSERT_GE(tips.size(), 3u); // after the question about the few cycles
    EXPECT_EQ(tips[1], CLanguageInfo::GetInstance()->GetText(437));
    EXPECT_EQ(tips[2], CLanguageInfo::GetInstance()->GetText(446));
    EXPECT_EQ(setupView.Segments().GetAt(0)->m_nCycleNum, kCycles + 2);
    EXPECT_EQ(window->GetRunMonitor().GetShownProtocol().GetAt(0)->m_nCycleNum, kCycles + 2);
    EXPECT_EQ(window->dataPoints.size(), static_cast<size_t>(kCycles + 2)) << "the added cycles were run";
    EXPECT_EQ(window->AddCyclesToSelectedSegment(), CMiddleDlg::ADD_SELECTED_NOT_RUNNING);
}

TEST_F(CMiddleDlgTest, AFinishedExperimentOpensWithItsRunInTheMonitor)
{
    OpenNewExperiment();
    GiveProtocol();
    const int channels = window->GetExperimentData()->GetChannelCount();
    EditSetupWells(*window, [channels](std::vector<CTubeInfo>& setup) {
        for (int t = 0; t < 12; ++t) {
            setup[static_cast<size_t>(t)].InitDyeChannel(channels);
            setup[static_cast<size_t>(t)].SetChannelSelectState(0, 1);
        }
    });
    AnswerTips(1, IDYES);
    AnswerTips(2);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();
    const CString path = window->GetExperimentData()->GetFilePath();

    auto* document = new CExperimentData;
    ASSERT_EQ(document->OpenFile(path), CExperimentData::FILE_OK);
    window = std::make_unique<CWatchedMiddleDlg>();
    window->SetExperimentData(document);
    ASSERT_TRUE(window->Create(129, nullptr));
    window->MoveWindow(0, 0, 1920, 921);
    window->LoadExperiment(document);
    window->RefreshAllPages();
    UiTestKit::Pump();

    CRunMonitorDlg& monitor = window->GetRunMonitor();
    const CMyDrawCurveDlg& amplify = monitor.GetChart(CRunMonitorDlg::CHART_AMPLIFY);
    EXPECT_EQ(amplify.series[0].points.GetCount(), kCycles) << "every cycle of the run";
    EXPECT_EQ(monitor.GetVisibleSeriesCount(CRunMonitorDlg::CHART_AMPLIFY), 12) << "the chosen targets";
    EXPECT_EQ(monitor.GetXCycles(), kCycles);
    EXPECT_EQ(monitor.GetChart(CRunMonitorDlg::CHART_TEMPERATURE).series[0].points.GetCount(),
              document->GetTemperatureData()->GetDataCount());
    EXPECT_EQ(monitor.GetShownProtocol().GetAt(0)->m_nCycleNum, kCycles);
    EXPECT_EQ(monitor.GetStateText(CRunMonitorDlg::LABEL_START_TIME), document->GetExpInfo()->GetStartTime());
    EXPECT_FALSE(monitor.GetStateText(CRunMonitorDlg::LABEL_END_TIME).IsEmpty());
    EXPECT_EQ(monitor.GetStateText(CRunMonitorDlg::LABEL_LID_TEMP), CString(u"--℃"));

    // The analyse command processes the run again on the analysis page too.
    CDataAnaDlg& analysis = window->GetDataAnaPage();
    const int processed = analysis.GetRunCounts().processData;
    EXPECT_EQ(window->Analyse(), 0);
    EXPECT_EQ(analysis.GetRunCounts().processData, processed + 1);

    // Clearing the experiment empties both pages that show its run.
    ASSERT_GT(analysis.GetResultList().m_list.GetRowCount(), 0);
    window->ClearExperimentData();
    EXPECT_EQ(amplify.series[0].points.GetCount(), 0);
    EXPECT_EQ(monitor.GetChart(CRunMonitorDlg::CHART_TEMPERATURE).series[0].points.GetCount(), 0);
    EXPECT_EQ(monitor.GetShownProtocol().GetCount(), 0);
    EXPECT_EQ(monitor.GetStateText(CRunMonitorDlg::LABEL_START_TIME), CString());
    EXPECT_EQ(analysis.GetResultList().m_list.GetRowCount(), 0);
    EXPECT_EQ(analysis.GetChart(CDataAnaDlg::CHART_DELTA_RN).series[0].points.GetCount(), 0);
}

TEST_F(CMiddleDlgTest, ADamagedPowerOffRecordIsNotResumed)
{
    OpenNewExperiment();
    GiveProtocol();
    // (segment, step, cycle) outside a protocol of one two-step segment.
    const int positions[][3] = {{0, 5, 0}, {0, 1, kCycles}, {1, 0, 0}, {0, 0, -3}};
    for (const auto& at : positions) {
        tagPowerOffRecord position;
        position.segment = at[0];
        position.step = at[1];
        position.cycle = at[2];
        tips.clear();
        window->GetExperimentData()->SetSegment(TwoStepProtocol(kCycles));
        window->SetResumeRecord(position);
        AnswerTips(1);
        EXPECT_EQ(window->SendMessage(CMiddleDlg::WM_RESUME_REQUEST, 0, 0),
                  CMiddleDlg::START_BAD_RESUME_RECORD);
        EXPECT_EQ(tips, std::vector<CString>{CLanguageInfo::GetInstance()->GetText(529)});
        EXPECT_EQ(window->GetRunCtrl(), nullptr);
    }
}

constexpr const char* kKilledRunDir = "AMPLORA_KILLED_RUN_DIR";
constexpr int kKilledRunCycles = 20;

// Runs in a child process of ThePowerFailsMidRunAndTheRunIsResumed: starts a run into the folder it
// is given and goes on until it is killed.
TEST_F(CMiddleDlgTest, DISABLED_RunOfAKilledProgram)
{
    const char* dir = std::getenv(kKilledRunDir);
    if (dir == nullptr) {
        GTEST_SKIP() << "runs only as the child of the power-failure test";
    }
    const CString runFolder = CString::FromUtf8(std::string(dir) + "/");
    theApp.m_powerOffStore.SetFolder(runFolder);
    OpenNewExperiment();
    GiveProtocol(kKilledRunCycles);
    window->GetExperimentData()->GetExpInfo()->SetFilePath(runFolder);
    window->ShowExperimentInfo();
    window->SetPageId(7);
    ASSERT_EQ(window->StartRun(), 0);
    for (int tick = 0; tick < 200000; ++tick) {
        Tick();
    }
}

TEST_F(CMiddleDlgTest, ThePowerFailsMidRunAndTheRunIsResumed)
{
    // Killed once the run has passed its third scan, whatever it is doing then.
    const std::filesystem::path runDir = folder.Path() / "run";
    tagPowerOffRecord record;
    ASSERT_TRUE(KillChildRunPastCycle("CMiddleDlgTest.DISABLED_RunOfAKilledProgram", folder.Path() / "tmp",
                                      kKilledRunDir, runDir, 3, record))
        << "the child's run never got going";
    const CString runFolder = CString::FromUtf8(runDir.string() + "/");

    // What the program finds when it starts again.
    ASSERT_EQ(theApp.m_powerOffStore.SetFolder(runFolder), 0);
    ASSERT_EQ(theApp.m_powerOffStore.GetCount(), 1);
    ASSERT_EQ(theApp.m_powerOffStore.GetAt(0, &record), 0);
    CExperimentData saved;
    ASSERT_EQ(saved.OpenFile(record.filePath), 0);
    const int savedPoints = saved.GetAmplifyDataNum();
    EXPECT_GE(savedPoints, 3);
    EXPECT_LE(savedPoints, record.cycle + 1) << "the file is never behind the record by more than a step";
    const double savedUpTo = saved.GetCurTempCollectTime();
    theApp.m_powerOffStore.RemoveAt(0);

    ASSERT_NO_FATAL_FAILURE(ResumeFromFile(record));
    CExperimentData* document = window->GetExperimentData();

    EXPECT_EQ(window->endType, RUN_STATE_FINISHED);
    std::vector<int> expected;
    for (int cycle = savedPoints + 1; cycle <= kKilledRunCycles; ++cycle) {
        expected.push_back(cycle);
    }
    EXPECT_EQ(window->dataPoints, expected) << "each missing cycle scanned once";
    for (int channel = 0; channel < document->GetChannelCount(); ++channel) {
        EXPECT_EQ(document->GetAmplifyRawData(0, channel).size(), static_cast<size_t>(kKilledRunCycles))
            << channel;
    }
    // The temperature record goes on where the saved one stopped.
    const CTemperatureData* temperatures = document->GetTemperatureData();
    double previous = -1.0;
    int afterResume = 0;
    for (int i = 0; i < temperatures->GetDataCount(); ++i) {
        const double time = temperatures->GetOneTimeData(i);
        EXPECT_GE(time, previous) << i;
        previous = time;
        afterResume += time > savedUpTo ? 1 : 0;
    }
    EXPECT_GT(afterResume, 0);
    EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0);
    CExperimentData resumed;
    ASSERT_EQ(resumed.OpenFile(record.filePath), 0);
    EXPECT_EQ(resumed.GetAmplifyDataNum(), kKilledRunCycles);
}

// The two moments a power failure can fall on around the third scan: the record names the
// scanning step of cycle 3 once the scan is saved, or the first step of cycle 4.
TEST_F(CMiddleDlgTest, AResumedRunTakesNoScanTwice)
{
    struct tagCase
    {
        const char* name;
        int step, cycle;
    };
    for (const tagCase& c : {tagCase{"after the scan of cycle 3", 1, 2}, tagCase{"before cycle 4", 0, 3}}) {
        SCOPED_TRACE(c.name);
        OpenNewExperiment();
        GiveProtocol();
        window->onMessage = [this](UINT message, WPARAM wParam) {
            if (message == WM_RUN_DATA_POINT && wParam == 3) {
                AnswerTips(1, IDYES);
                Command(CMiddleDlg::IDC_START_STOP);
                AnswerTips(2);
            }
        };
        AnswerTips(1, IDYES);
        Command(CMiddleDlg::IDC_START_STOP);
        RunToEnd();
        ASSERT_EQ(window->GetExperimentData()->GetAmplifyDataNum(), 3);
        tagPowerOffRecord record;
        record.filePath = window->GetExperimentData()->GetFilePath();
        record.serialNumber = sim->GetSN();
        record.step = c.step;
        record.cycle = c.cycle;
        window.reset();

        ASSERT_NO_FATAL_FAILURE(ResumeFromFile(record));
        EXPECT_EQ(window->endType, RUN_STATE_FINISHED);
        EXPECT_EQ(window->dataPoints, (std::vector<int>{4, 5, 6}));
        EXPECT_EQ(window->GetExperimentData()->GetAmplifyDataNum(), kCycles);
        window.reset();
        EndCase();
    }
}

// "Delete the data and run again?" answered Yes starts the experiment again; its old data stay
// in the document and the file when the start is then refused, and beside the new file (under
// another name) until the new run has saved its first data.
TEST_F(CMiddleDlgTest, RunningAnExperimentAgainLosesNothingUntilTheNewRunHasData)
{
    OpenNewExperiment();
    GiveProtocol();
    AnswerTips(1, IDYES);
    AnswerTips(2);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();
    CExperimentData* document = window->GetExperimentData();
    const CString file = document->GetFilePath();
    const CString aside = file.Left(file.GetLength() - 5) + u" (previous run).qstd";
    ASSERT_EQ(document->GetAmplifyDataNum(), kCycles);
    const std::int64_t oldStart = document->GetStartTime();

    // Yes, then the instrument does not answer: nothing of the old run is gone.
    UiTestKit::Reset();
    tips.clear();
    sim->failLidParam = true;
    AnswerTips(2, IDYES); // fewer than 15 cycles; delete the data and run again
    AnswerTips(1);
    EXPECT_EQ(window->StartRun(), CMiddleDlg::START_NO_LID_ANSWER);
    sim->failLidParam = false;
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[1], CLanguageInfo::GetInstance()->GetText(163));
    EXPECT_EQ(document->GetAmplifyDataNum(), kCycles) << "the document keeps its run";
    CExperimentData onDisk;
    ASSERT_EQ(onDisk.OpenFile(file), 0);
    EXPECT_EQ(onDisk.GetAmplifyDataNum(), kCycles) << "the file keeps its run";
    EXPECT_FALSE(PathFileExists(aside));
    UiTestKit::Reset();

    // Yes: the run starts again; the old file waits aside until the first scan is saved.
    int asideAtFirstStep = -1;
    window->onMessage = [&](UINT message, WPARAM) {
        if (message == WM_RUN_STEP_CHANGED && asideAtFirstStep < 0) {
            CExperimentData kept;
            asideAtFirstStep = kept.OpenFile(aside) == 0 ? kept.GetAmplifyDataNum() : 0;
        }
    };
    window->dataPoints.clear();
    window->endType = -1;
    AnswerTips(2, IDYES);
    AnswerTips(3);
    EXPECT_EQ(window->StartRun(), CMiddleDlg::START_OK);
    RunToEnd();
    EXPECT_EQ(asideAtFirstStep, kCycles) << "the old run waited beside the new one";
    EXPECT_EQ(window->endType, RUN_STATE_FINISHED);
    EXPECT_EQ(window->dataPoints.size(), static_cast<size_t>(kCycles));
    EXPECT_FALSE(PathFileExists(aside)) << "replaced once the new run had data";
    CExperimentData again;
    ASSERT_EQ(again.OpenFile(file), 0);
    EXPECT_EQ(again.GetAmplifyDataNum(), kCycles);
    EXPECT_GT(again.GetStartTime(), oldStart) << "the new run's data";
}

// A set-up saved under the name and folder its run writes to is run into that file; another
// file of that name still refuses the start.
TEST_F(CMiddleDlgTest, ASetUpSavedWhereItsRunWritesRunsIntoThatFile)
{
    OpenNewExperiment();
    GiveProtocol();
    CExperimentData* document = window->GetExperimentData();
    const CString file = document->GetExpInfo()->GetSaveDataFileName();
    UiTestKit::AnswerFileDialog(file);
    AnswerTips(1); // where the next run writes
    ASSERT_EQ(window->SaveAsFile(CMiddleDlg::SAVE_AS_EXPERIMENT), CMiddleDlg::SAVE_AS_SAVED);
    ASSERT_TRUE(PathFileExists(file));
    tips.clear();
    AnswerTips(1, IDYES); // fewer than 15 cycles: run anyway
    AnswerTips(2);
    EXPECT_EQ(window->StartRun(), CMiddleDlg::START_OK) << (tips.empty() ? std::string() : tips[0].ToUtf8());
    RunToEnd();
    EXPECT_EQ(window->endType, RUN_STATE_FINISHED);
    CExperimentData saved;
    ASSERT_EQ(saved.OpenFile(file), 0);
    EXPECT_EQ(saved.GetAmplifyDataNum(), kCycles) << "the run's data are in the saved file";
    EXPECT_FALSE(PathFileExists(file.Left(file.GetLength() - 5) + u" (previous run).qstd"))
        << "the set-up put aside at the start is gone once the run has data";
    window.reset();
    EndCase();

    // Saved elsewhere: the file of the run's name is not the experiment's own.
    OpenNewExperiment();
    GiveProtocol();
    const CString other = window->GetExperimentData()->GetExpInfo()->GetSaveDataFileName();
    UiTestKit::AnswerFileDialog(CaseFolder() + u"copy.qstd");
    AnswerTips(1);
    ASSERT_EQ(window->SaveAsFile(CMiddleDlg::SAVE_AS_EXPERIMENT), CMiddleDlg::SAVE_AS_SAVED);
    std::ofstream(other.ToUtf8()) << "x";
    tips.clear();
    AnswerTips(1, IDYES);
    AnswerTips(1);
    EXPECT_EQ(window->StartRun(), CMiddleDlg::START_NO_FOLDER);
    EXPECT_EQ(tips.back(), CLanguageInfo::GetInstance()->GetText(kTextFileExists) + u" " + other + u"\n" +
                               CLanguageInfo::GetInstance()->GetText(1584))
        << "the file in the way is named";
    window.reset();
    EndCase();
}

// A name that cannot be a file name is refused as it is typed, with the reason, and does not
// stay in the field.
TEST_F(CMiddleDlgTest, ANameThatCannotBeAFileNameIsRefusedWhereItIsTyped)
{
    OpenNewExperiment();
    GiveProtocol();
    CMyNewEdit& name = window->GetBaseSetPage().GetExpeInfoPane().m_edName;
    struct tagCase
    {
        const char* name;
        CString typed;
        CString kept;
        int text; // 0: accepted
    };
    const tagCase cases[] = {
        {"slash", u"Run 18/12", u"Run 1812", 1580},
        {"backslash", u"a\\b", u"ab", 1580},
        {"reserved on the way to a longer name", u"CONTROL", u"CONTROL", 0},
        {"too long", CString(std::u16string(210, u'x')), CString(std::u16string(200, u'x')), 1582},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        name.SetText(CString(), TRUE, FALSE);
        name.SetFocus();
        AnswerTips(c.typed.GetLength());
        for (int i = 0; i < c.typed.GetLength(); ++i) {
            name.SendMessage(WM_CHAR, c.typed[i], 0);
            UiTestKit::Pump();
        }
        EXPECT_EQ(name.GetText(), c.kept);
        if (c.text == 0) {
            EXPECT_TRUE(tips.empty());
        } else {
            ASSERT_FALSE(tips.empty());
            EXPECT_EQ(tips[0], CLanguageInfo::GetInstance()->GetText(c.text));
        }
        UiTestKit::Reset();
    }
}

// A data file that cannot be written is told with the folder where the whole run is kept.
TEST_F(CMiddleDlgTest, AFullDiskIsToldWithTheBackupFolder)
{
    OpenNewExperiment();
    GiveProtocol();
    CExperimentData* document = window->GetExperimentData();
    const std::filesystem::path runFolder =
        std::filesystem::path(document->GetExpInfo()->GetFilePath().ToUtf8()).parent_path();
    window->onMessage = [&](UINT message, WPARAM wParam) {
        if (message == WM_RUN_DATA_POINT && wParam == 2) {
            // The folder goes away (a disk taken out, a share lost): no save can reach it.
            std::filesystem::rename(runFolder, runFolder.string() + "-gone");
        }
    };
    AnswerTips(1, IDYES);
    AnswerTips(4);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();

    const CString backup = document->GetBackupFilePath();
    const CString backupFolder = backup.Left(backup.ReverseFind(u'/') + 1);
    ASSERT_GE(tips.size(), 2u);
    const CString told = tips[1];
    EXPECT_EQ(told.Find(CLanguageInfo::GetInstance()->GetText(530)), 0) << told.ToUtf8();
    EXPECT_GE(told.Find(CLanguageInfo::GetInstance()->GetText(1583) + u" " + backupFolder), 0)
        << told.ToUtf8();
    CExperimentData kept;
    ASSERT_EQ(kept.OpenFile(backup), 0);
    EXPECT_EQ(kept.GetAmplifyDataNum(), kCycles) << "the backup holds the whole run";
}

// The run monitor offers adding cycles to the segment that runs, only while a run goes on.
TEST_F(CMiddleDlgTest, TheRunMonitorsButtonAddsCyclesToTheRunningSegment)
{
    OpenNewExperiment();
    GiveProtocol();
    CMyButton& button = window->GetRunMonitor().GetAddCyclesButton();
    EXPECT_FALSE(button.IsWindowVisible()) << "no run, nothing to add to";
    bool shownDuringRun = false;
    window->onMessage = [&](UINT message, WPARAM wParam) {
        if (message != WM_RUN_DATA_POINT || wParam != 2 || shownDuringRun) {
            return;
        }
        shownDuringRun = button.IsWindowVisible() != FALSE;
        UiTestKit::AnswerDialog([](CDialog& shown) {
            auto& dialog = dynamic_cast<CAddCycleDlg&>(shown);
            EXPECT_EQ(dialog.GetSegmentName(), MakeSegmentName(CLanguageInfo::GetInstance(), 1))
                << "a segment without a name, as templates have, is named as the editors number it";
            dialog.GetCountEdit().SetText(u"2", FALSE);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CAddCycleDlg::IDC_OK, BN_CLICKED), 0);
        });
        AnswerTips(1);
        CRect area;
        button.GetClientRect(&area);
        UiTestKit::Click(&button, area.CenterPoint());
        AnswerTips(2);
    };
    AnswerTips(1, IDYES);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_EQ(window->dataPoints.size(), static_cast<size_t>(kCycles + 2)) << "the added cycles were run";
    EXPECT_EQ(window->GetSetupPage().GetProtocolView().Segments().GetAt(0)->m_nCycleNum, kCycles + 2);
    EXPECT_FALSE(button.IsWindowVisible()) << "gone with the run";
}

// The moments a power failure (kill -9) can fall on in a run, as the tests below pick them.
enum eKillMoment
{
    KILL_LID_HEATING,   // before the run's first step (or at it, when the lid was hot)
    KILL_MID_RUN,       // some ticks after the file holds a given cycle
    KILL_LAST_STEP,     // some ticks into the last step of the protocol
    KILL_AFTER_PROGRAM, // after the last step, while the block cools
    KILL_FINAL_SAVE,    // the run's end saved by the controller, not yet by the window
};

struct tagKill
{
    eKillMoment when;
    int ticks; // clock ticks after the moment begins
    int cycle; // KILL_MID_RUN: the cycle the file must hold first
};

// What a kill -9 leaves on disk: the data file and the power-off records as they are.
struct tagDiskState
{
    std::string dataFile;
    std::string records;
};

std::string ReadBytes(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const CString& path, const std::string& bytes)
{
    std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc) << bytes;
}

class CMiddleDlgKillTest : public CMiddleDlgTest
{
public:
    static constexpr int kKillCycles = 12;

    // A run of the short protocol with the lid heated, started from the window.
    void StartHeatedRun()
    {
        OpenNewExperiment();
        GiveProtocol(kKillCycles);
        window->GetExperimentData()->GetExpInfo()->m_nLidHeater = 1;
        window->ShowExperimentInfo();
        window->SetPageId(7);
        AnswerTips(1, IDYES); // fewer than 15 cycles
        ASSERT_EQ(window->StartRun(), CMiddleDlg::START_OK);
        ASSERT_EQ(window->GetExperimentData()->GetExpInfo()->m_nLidHeater, 1) << "the lid is heated";
        dataPath = window->GetExperimentData()->GetFilePath();
    }

    // Runs the window's run until the moment comes, then leaves the disk as a kill would: the
    // window is gone and the files are what they were at that moment.
    void RunAndKill(const tagKill& kill)
    {
        bool killed = false;
        bool programEnded = false;
        int ticksInMoment = -1;
        tagDiskState state;
        const auto takeState = [&] {
            auto lock = window->GetExperimentData()->LockData(); // no save is half written
            state.dataFile = ReadBytes(dataPath);
            state.records = ReadBytes(theApp.m_powerOffStore.GetPath());
            killed = true;
            CheckRunTimes();
        };
        window->beforeMessage = [&](UINT message, WPARAM) {
            if (killed) {
                return;
            }
            if (message == WM_RUN_PROGRAM_END) {
                programEnded = true;
            }
            // The first step ends the lid's heating; the end of the run comes to every moment
            // that has not come before.
            if ((message == WM_RUN_STEP_CHANGED && kill.when == KILL_LID_HEATING) ||
                message == WM_RUN_FINISHED) {
                takeState();
            }
        };
        AnswerTips(3);
        for (int tick = 0; tick < 40000 && !killed && window->endType < 0; ++tick) {
            clock.WaitForSleepers(3, 2);
            bool inMoment = false;
            switch (kill.when) {
            case KILL_LID_HEATING:
                inMoment = window->GetCurrentSegment() < 0;
                break;
            case KILL_MID_RUN:
                inMoment = window->GetExperimentData()->GetAmplifyDataNum() >= kill.cycle;
                break;
            case KILL_LAST_STEP:
                inMoment = window->GetCurrentCycle() == kKillCycles - 1 && window->GetCurrentStep() == 1;
                break;
            case KILL_AFTER_PROGRAM:
                inMoment = programEnded;
                break;
            case KILL_FINAL_SAVE:
                break;
            }
            if (inMoment && ++ticksInMoment >= kill.ticks) {
                takeState();
                break;
            }
            UiTestKit::AdvanceClock(clock, 100);
        }
        ASSERT_TRUE(killed) << "the moment never came";
        window->beforeMessage = nullptr;
        CheckScansFollowTheFile();
        // The threads asleep now wake; every later sleep passes at once, so the run can end.
        clock.SetAdvanceOnSleep(true);
        clock.Advance(1000);
        window.reset();
        clock.SetAdvanceOnSleep(false);
        UiTestKit::Reset();
        // Nothing of the killed program is left: neither its files' later writes nor its
        // registration of the data file.
        theApp.RemoveRunningDataFile(dataPath);
        WriteBytes(dataPath, state.dataFile);
        WriteBytes(theApp.m_powerOffStore.GetPath(), state.records);
    }

    // The program started again: the record is read, the experiment opened and resumed. False
    // when there was nothing to resume (the file holds the whole run).
    bool ResumeAfterKill()
    {
        EXPECT_EQ(theApp.m_powerOffStore.SetFolder(Folder()), 0);
        if (theApp.m_powerOffStore.GetCount() == 0) {
            return false;
        }
        EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 1);
        tagPowerOffRecord record;
        EXPECT_EQ(theApp.m_powerOffStore.GetAt(0, &record), 0);
        theApp.m_powerOffStore.RemoveAt(0);
        auto* document = new CExperimentData;
        EXPECT_EQ(document->OpenFile(record.filePath), 0);
        heldAtResume = document->GetAmplifyDataNum();
        elapsedBefore = std::max(elapsedBefore, document->GetExpInfo()->GetHasRunSec());
        theApp.m_usedExperimentNames.RemoveAll();
        window = std::make_unique<CWatchedMiddleDlg>();
        window->SetExperimentData(document);
        EXPECT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->LoadExperiment(document);
        window->ShowExperimentInfo();
        window->SetPageId(9);
        window->ShowWindow(SW_SHOW);
        window->SetResumeRecord(record);
        EXPECT_EQ(window->SendMessage(CMiddleDlg::WM_RESUME_REQUEST, 0, 0), CMiddleDlg::START_OK);
        EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 1) << "the resumed run has its record from the start";
        CheckRunTimes();
        const CExperimentInfo* info = document->GetExpInfo();
        EXPECT_EQ(info->GetRemainSec(), info->GetTotalSec() - info->GetHasRunSec());
        return true;
    }

    // The run scanned the cycles its file did not hold, each once and in order.
    void CheckScansFollowTheFile()
    {
        for (size_t i = 0; i < window->dataPoints.size(); ++i) {
            EXPECT_EQ(window->dataPoints[i], heldAtResume + static_cast<int>(i) + 1) << "scan " << i;
        }
    }

    // Elapsed and remaining times agree with the total and never run backwards over a resume.
    void CheckRunTimes()
    {
        const CExperimentInfo* info = window->GetExperimentData()->GetExpInfo();
        EXPECT_GE(info->GetHasRunSec(), elapsedBefore) << "elapsed time lost over a resume";
        EXPECT_LE(info->GetRemainSec(), info->GetTotalSec());
        EXPECT_GE(info->GetRemainSec(), 0);
    }

    // Kills the run at each moment in turn, resuming it after each, then lets the last run end:
    // every cycle was scanned once, and the file holds the whole run with its end.
    void KillAndResume(const std::vector<tagKill>& kills)
    {
        heldAtResume = 0;
        ASSERT_NO_FATAL_FAILURE(StartHeatedRun());
        bool resumed = true;
        for (size_t k = 0; k < kills.size() && resumed; ++k) {
            SCOPED_TRACE("kill " + std::to_string(k + 1));
            ASSERT_NO_FATAL_FAILURE(RunAndKill(kills[k]));
            resumed = ResumeAfterKill();
        }
        if (resumed) {
            AnswerTips(3);
            RunToEnd();
            UiTestKit::Reset();
            EXPECT_EQ(window->endType, RUN_STATE_FINISHED);
            CheckScansFollowTheFile();
            window.reset();
        }
        CExperimentData saved;
        ASSERT_EQ(saved.OpenFile(dataPath), 0);
        EXPECT_EQ(saved.GetAmplifyDataNum(), kKillCycles);
        for (int channel = 0; channel < saved.GetChannelCount(); ++channel) {
            EXPECT_EQ(saved.GetAmplifyRawData(0, channel).size(), static_cast<size_t>(kKillCycles))
                << channel;
        }
        EXPECT_GT(saved.GetEndTime(), 0) << "the file holds the run's end";
        ASSERT_EQ(theApp.m_powerOffStore.SetFolder(Folder()), 0);
        EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0) << "a finished run leaves no record";
    }

    CString dataPath;
    int heldAtResume = 0;
    int elapsedBefore = 0;
};

// A resumed run interrupted again, before its first step or wherever, goes on where it was: its
// record carries its position from the start. Killed in the last moments, the run is resumed or
// its file is whole.
TEST_F(CMiddleDlgKillTest, AnInterruptedRunResumedAnyNumberOfTimesScansEachCycleOnce)
{
    struct tagCase
    {
        const char* name;
        std::vector<tagKill> kills;
    };
    const tagCase cases[] = {
        {"again in the resumed run's lid heating", {{KILL_MID_RUN, 5, 3}, {KILL_LID_HEATING, 2, 0}}},
        {"in the last step", {{KILL_LAST_STEP, 3, 0}}},
        {"while the block cools at the end", {{KILL_AFTER_PROGRAM, 2, 0}}},
        {"in the final save", {{KILL_FINAL_SAVE, 0, 0}}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        elapsedBefore = 0;
        ASSERT_NO_FATAL_FAILURE(KillAndResume(c.kills));
        EndCase();
    }
}

// Ten kills at moments drawn from a fixed seed, each resumed: the run still scans every cycle
// exactly once and ends with a whole file.
TEST_F(CMiddleDlgKillTest, TenKillsAtSeededMomentsLeaveAWholeRun)
{
    std::mt19937 draw(58);
    std::vector<tagKill> kills;
    std::vector<int> cycles;
    for (int k = 0; k < 4; ++k) {
        cycles.push_back(std::uniform_int_distribution<int>(1, kKillCycles - 2)(draw));
    }
    std::sort(cycles.begin(), cycles.end());
    for (int k = 0; k < 4; ++k) {
        kills.push_back({KILL_LID_HEATING, std::uniform_int_distribution<int>(0, 8)(draw), 0});
        kills.push_back(
            {KILL_MID_RUN, std::uniform_int_distribution<int>(0, 30)(draw), cycles[static_cast<size_t>(k)]});
    }
    std::shuffle(kills.begin(), kills.end(), draw);
    kills.push_back({KILL_LAST_STEP, std::uniform_int_distribution<int>(0, 10)(draw), 0});
    kills.push_back({KILL_FINAL_SAVE, 0, 0});
    ASSERT_EQ(kills.size(), 10u);
    KillAndResume(kills);
}

} // namespace

TEST_F(CMiddleDlgTest, ARunKeepsABackupWorkbookAndTheAnalysisPageExportsThreeFiles)
{
    OpenNewExperiment();
    GiveProtocol();
    AnswerTips(1, IDYES); // fewer than 15 cycles
    AnswerTips(2);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();
    EXPECT_FALSE(window->GetBackupBook().Exists()) << "released when the run ended";
    const CString backup = window->GetBackupBook().GetPath();
    libxl::Book* book = xlCreateXMLBookW();
    ASSERT_TRUE(book->load(backup)) << book->errorMessage();
    const libxl::Sheet* first = book->getSheet(0);
    EXPECT_EQ(CString(first->readStr(1, 1)), u"TubeA1");
    CExperimentData* document = window->GetExperimentData();
    EXPECT_EQ(first->readNum(kCycles + 2, 1), document->GetAmplifyChannelCycleFluY(1, 0, 0, kCycles - 1));
    book->release();
    DeleteFile(backup);

    window->ShowPage(5);
    UiTestKit::CancelFileDialog();
    EXPECT_EQ(window->ExportExcel(), CMiddleDlg::EXPORT_CANCELLED);
    UiTestKit::AnswerFileDialog(Folder() + u"Run1.xlsx");
    EXPECT_EQ(window->ExportCommand(), 0);
    for (const char16_t* name : {u"Run1.xlsx", u"Run1_Data.xlsx", u"Run1.csv"}) {
        EXPECT_TRUE(PathFileExists(Folder() + name)) << CString(name).ToUtf8();
    }
    EXPECT_EQ(UiTestKit::OpenedDocuments().size(), 2u);
    window.reset();
    EndCase();
}

// The set-up pages export the plate as it stands, edits not yet stored included; a place that
// refuses the workbook is said and keeps what stood there.
TEST_F(CMiddleDlgTest, TheSampleSetExportWritesThePlateAsEditedOrSaysWhyNot)
{
    CExperimentData::SetSampleSetPathChooser(ChooseSampleSetFile);
    theApp.m_nExportOrientation = 0;
    OpenNewExperiment();
    EditSetupWells(*window, GiveSamples);
    window->ShowPage(2);
    const CString written = Folder() + u"Samples.xlsx";
    UiTestKit::AnswerFileDialog(written);
    EXPECT_EQ(window->ExportCommand(), 0);
    libxl::Book* book = xlCreateXMLBookW();
    ASSERT_TRUE(book->load(written)) << book->errorMessage();
    const libxl::Sheet* sheet = book->getSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(CString(sheet->readStr(1, 0)), u"A1");
    EXPECT_EQ(CString(sheet->readStr(1, 1)), u"S1");
    EXPECT_EQ(CString(sheet->readStr(12, 1)), u"S12");
    book->release();
    EXPECT_TRUE(tips.empty());

    UiTestKit::CancelFileDialog();
    EXPECT_EQ(window->ExportCommand(), 0);
    EXPECT_TRUE(tips.empty()) << "a cancelled export says nothing";

    std::filesystem::create_directory(folder.Path() / "taken.xlsx");
    for (const char16_t* refused : {u"missing/Samples.xlsx", u"taken.xlsx"}) {
        SCOPED_TRACE(CString(refused).ToUtf8());
        tips.clear();
        AnswerTips(1);
        UiTestKit::AnswerFileDialog(Folder() + refused);
        EXPECT_EQ(window->ExportCommand(), 0);
        EXPECT_EQ(tips, (std::vector<CString>{CLanguageInfo::GetInstance()->GetText(1370)}));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken.xlsx"));
    window.reset();
    CExperimentData::SetSampleSetPathChooser(nullptr);
    EndCase();
}

// The "Result" sheet and its CSV copy hold the rows the result list shows for the plate
// selection of the analysis page, not every well.
TEST_F(CMiddleDlgTest, TheExportedResultsAreTheRowsOfTheSelectedWells)
{
    OpenNewExperiment();
    GiveProtocol();
    // Two targets read in each sample well: two rows per well in the result list.
    EditSetupWells(*window, [](std::vector<CTubeInfo>& wells) {
        for (size_t i = 0; i < 12; ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                CDyeTargetInfo* target = wells[i].GetTargetInfo(channel);
                ASSERT_NE(target, nullptr);
                target->SetBeSelected(1);
                target->SetTargetName(channel == 0 ? u"HBV" : u"IC");
            }
        }
    });
    AnswerTips(1, IDYES); // fewer than 15 cycles
    AnswerTips(2);
    Command(CMiddleDlg::IDC_START_STOP);
    RunToEnd();
    DeleteFile(window->GetBackupBook().GetPath());
    window->ShowPage(5);
    CDataAnaDlg& page = window->GetDataAnaPage();
    const int everyRow = page.GetResultList().m_list.GetRowCount();
    page.GetPlate().SetSelectedWells({1});
    page.SendMessage(CMySamPalteDlg::kSelectionChanged, 0, 0);
    UiTestKit::Pump();
    const int listed = page.GetResultList().m_list.GetRowCount();
    EXPECT_EQ(everyRow, 24);
    ASSERT_EQ(listed, 2);

    UiTestKit::AnswerFileDialog(Folder() + u"Selected.xlsx");
    EXPECT_EQ(window->ExportExcel(), CMiddleDlg::EXPORT_DONE);
    libxl::Book* book = xlCreateXMLBookW();
    ASSERT_TRUE(book->load(Folder() + u"Selected_Data.xlsx")) << book->errorMessage();
    libxl::Sheet* result = nullptr;
    for (int i = 0; i < book->sheetCount(); ++i) {
        if (CString(book->getSheet(i)->name()) == u"Result") {
            result = book->getSheet(i);
        }
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->lastRow(), listed + 2) << "title, column titles and one row per listed row";
    EXPECT_EQ(CString(result->readStr(2, 2)), page.GetResultList().m_list.GetCellText(0, 1));
    book->release();
    std::ifstream csv((folder.Path() / "Selected.csv").string());
    int lines = 0;
    for (std::string line; std::getline(csv, line);) {
        ++lines;
    }
    EXPECT_EQ(lines, listed + 1) << "column titles and one line per listed row";
    window.reset();
    EndCase();
}
