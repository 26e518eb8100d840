// The function bar of an experiment window driven headless: its button sets and layouts per
// page, its menus, every command reaching its handler, and the channel buttons (captions, states,
// toggles and the id range shared with the bar's own commands).

#include "workspace/CFuncBtDlg.h"

#include "analysis/CAnaAmlParamDlg.h"
#include "analysis/CAnaMeltParamDlg.h"
#include "analysis/CCrossSetDlg.h"
#include "analysis/CFilterParamSetDlg.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/SampleSetFileChooser.h"
#include "workspace/CMiddleDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <typeinfo>

#include <memory>
#include <vector>

namespace {

// Remembers the channel toggles the bar posts to its window.
class CToggleWatchDlg : public CMiddleDlg
{
public:
    // Each toggle is recorded as (channel index, new state) and then still passed to the base
    // class, so watching does not change how the window handles the message.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CFuncBtDlg::WM_CHANNEL_TOGGLED) {
            toggles.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
        }
        return CMiddleDlg::WindowProc(message, wParam, lParam);
    }
    // Pairs stay in the order the messages arrived, so a test can check sequences such as on, off,
    // on. Tests clear the list before the clicks they count.
    std::vector<std::pair<int, int>> toggles;
};

// Builds a fresh window with an empty experiment for each test. Language, user, dye names and
// screen size are process-wide, so SetUp writes them before the window is created.
class CFuncBtDlgTest : public testing::Test
{
public:
    // Owned here and released in TearDown while the globals the window was built with are still in
    // place.
    std::unique_ptr<CToggleWatchDlg> window;

    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        // A fixed screen keeps the expected rectangles independent of the machine running the
        // tests.
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
        // Button widths depend on the language, so the pixel values in the layout test hold for
        // English until that test switches it.
        language->SetLanguage(CLanguageInfo::kEnglish);
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/"));
        theApp.m_user.m_nLevel = 0;
        theApp.m_user.SetName(u"admin");
        // Order matters: a channel button without a name of its own takes the entry at its own
        // index.
        theApp.m_dyeNames = {u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"};
        theApp.m_usedExperimentNames.RemoveAll();
        CExperimentData::SetSampleSetPathChooser(ChooseSampleSetFile);
        window = std::make_unique<CToggleWatchDlg>();
        // The fixture keeps no pointer to the document and does not delete it; tests reach it
        // through the window's GetExperimentData.
        auto* document = new CExperimentData;
        window->SetExperimentData(document);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->LoadExperiment(document);
        window->RefreshChannelButtons();
        window->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    void TearDown() override
    {
        // The window goes first, so a problem raised while it is being destroyed is still caught
        // by the next check.
        window.reset();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
        // The loop ends when the lookup returns null, so each removal must make the registry stop
        // returning that instance. This keeps instruments from leaking into the next test.
        while (CInstancePCR* demo = registry->GetInstancePCR(CString(), CString())) {
            registry->RemoveInstance(demo);
        }
        theApp.m_user.SetName(CString());
        CExperimentData::SetSampleSetPathChooser(nullptr);
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        SetProgramFolderForTesting(CString());
        UiTestKit::Reset();
    }

    // The bar belongs to the window, so the reference is valid only as long as the window is.
    CFuncBtDlg& Bar() { return window->GetFuncBar(); }

    // SendMessage returns after the handler has finished, including any modal dialog it opens.
    // Messages the handler posts, such as channel toggles, still need a Pump.
    void Command(UINT id) { Bar().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // Gives the button's place in the bar's client coordinates. It works for hidden buttons too,
    // which the last layout check relies on.
    CRect RectOf(CFuncBtDlg::eButton button)
    {
        CRect rect;
        Bar().GetButton(button).GetWindowRect(&rect);
        Bar().ScreenToClient(&rect);
        return rect;
    }

    // Keeps the menu order, so comparing with a vector checks the sequence of entries as well as
    // their presence.
    std::vector<UINT> MenuIds(UINT button)
    {
        std::vector<UINT> ids;
        for (const CFuncBtDlg::tagMenuItem& item : Bar().MenuItemsOf(button)) {
            ids.push_back(item.id);
        }
        return ids;
    }
};

TEST_F(CFuncBtDlgTest, EachPageShowsItsButtonsInItsLayout)
{
    using B = CFuncBtDlg;
    // shown is the complete set for the page; rects lists just the places worth checking and may
    // be empty.
    struct tagCase
    {
        int page;
        std::vector<B::eButton> shown;
        std::vector<std::pair<B::eButton, CRect>> rects;
    };
    // English: the narrow buttons of the set-up and analysis layouts 90 wide (their captions
    // would be cut), the parameter buttons 166 unscaled pixels.
    const tagCase cases[] = {
        {1, {B::BT_NEW, B::BT_OPEN, B::BT_SAVE_AS}, {{B::BT_SAVE_AS, CRect(210, 7, 300, 31)}}},
        {2,
         {B::BT_NEW, B::BT_OPEN, B::BT_SAVE_AS, B::BT_DELETE, B::BT_EXPORT, B::BT_IMPORT},
         {{B::BT_SAVE_AS, CRect(210, 7, 300, 31)},
          {B::BT_DELETE, CRect(336, 7, 426, 31)},
          {B::BT_IMPORT, CRect(588, 7, 678, 31)}}},
        {3, {B::BT_NEW, B::BT_OPEN, B::BT_SAVE_AS, B::BT_DELETE, B::BT_EXPORT, B::BT_IMPORT}, {}},
        {4, {B::BT_NEW, B::BT_OPEN, B::BT_SAVE_AS}, {{B::BT_NEW, CRect(18, 7, 90, 31)}}},
        {5,
         {B::BT_NEW, B::BT_OPEN, B::BT_SAVE_AS, B::BT_ANALYSE, B::BT_EXPORT, B::BT_PARAMETERS, B::BT_LIS},
         {{B::BT_ANALYSE, CRect(336, 7, 426, 31)},
          {B::BT_EXPORT, CRect(462, 7, 552, 31)},
          {B::BT_PARAMETERS, CRect(588, 7, 754, 31)},
          {B::BT_LIS, CRect(790, 7, 956, 31)}}},
    };
    Bar().CreateChannelButtons(5, {});
    for (const tagCase& one : cases) {
        SCOPED_TRACE(one.page);
        window->ShowPage(one.page);
        // Goes through all buttons rather than the expected ones, so a button left over from the
        // previous page also fails the test.
        for (int b = 0; b < B::kButtonCount; ++b) {
            const bool expected = std::find(one.shown.begin(), one.shown.end(), b) != one.shown.end();
            EXPECT_EQ(Bar().GetButton(static_cast<B::eButton>(b)).IsWindowVisible() != FALSE, expected) << b;
        }
        for (const auto& [button, rect] : one.rects) {
            EXPECT_EQ(RectOf(button), rect) << button;
        }
        // The channel row appears on pages 4 and 5 and is hidden on pages 1 to 3.
        EXPECT_EQ(Bar().GetChannelButtonsShown(), one.page >= 4 ? TRUE : FALSE);
    }
    // Chinese keeps the narrow widths: Save as 82, Delete 72, Analyse 72 and parameters 102.
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kChinese);
    // Captions are refreshed first and the page is shown afterwards, so the layout is worked out
    // with the new language.
    Bar().UpdateTexts();
    window->ShowPage(2);
    EXPECT_EQ(RectOf(B::BT_SAVE_AS), CRect(210, 7, 292, 31));
    // Buttons here stand 36 apart: Save as ends at 292, Delete takes 328 to 400, Export 436 to
    // 508, and Import starts at 544.
    EXPECT_EQ(RectOf(B::BT_IMPORT), CRect(544, 7, 616, 31));
    window->ShowPage(5);
    EXPECT_EQ(RectOf(B::BT_ANALYSE), CRect(328, 7, 400, 31));
    // The parameters button takes 544 to 646 at its width of 102, and 646 + 36 gives 682.
    EXPECT_EQ(RectOf(B::BT_LIS), CRect(682, 7, 784, 31));
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    Bar().UpdateTexts();
    // A resize keeps the layout of the page on show: the first page's places would put the
    // parameter buttons over the upload button the analysis page shows.
    Bar().MoveWindow(0, 0, 1800, 40);
    // No ShowPage comes between the switch back to English and these checks, so the resize itself
    // must leave page 5 with its English places.
    EXPECT_EQ(RectOf(B::BT_SAVE_AS), CRect(210, 7, 300, 31));
    EXPECT_EQ(RectOf(B::BT_PARAMETERS), CRect(588, 7, 754, 31));
    EXPECT_EQ(RectOf(B::BT_LIS), CRect(790, 7, 956, 31));
    window->ShowPage(1);
    Bar().MoveWindow(0, 0, 1820, 40);
    // Page 1 hides the parameters button but its layout still gives it a place, which shows that
    // the resize now follows page 1 and not page 5.
    EXPECT_EQ(RectOf(B::BT_PARAMETERS), CRect(1066, 7, 1256, 31));
}

TEST_F(CFuncBtDlgTest, MenusOfferTheirEntriesAndTheTemperatureBookOnlyToTheMaintenanceUser)
{
    using B = CFuncBtDlg;
    EXPECT_EQ(MenuIds(B::IDC_SAVE_AS), (std::vector<UINT>{B::IDM_SAVE_EXPERIMENT, B::IDM_SAVE_TEMPLATE}));
    EXPECT_EQ(MenuIds(B::IDC_PARAMETERS),
              (std::vector<UINT>{B::IDM_AMPLIFY_PARAMETERS, B::IDM_CROSSTALK, B::IDM_FILTER,
                                 B::IDM_MELT_PARAMETERS, B::IDM_TURBIDITY}));
    const std::vector<UINT> two{B::IDM_EXPORT_RESULTS, B::IDM_SAVE_CHART};
    const std::vector<UINT> three{B::IDM_EXPORT_RESULTS, B::IDM_SAVE_CHART, B::IDM_EXPORT_TEMPERATURE};
    // The name is matched with its case: kztv gets two entries and KZTV three. The menu is asked
    // for again after each change of name, without rebuilding the bar.
    for (const auto& [name, expected] : {std::pair{u"admin", two}, {u"kztv", two}, {u"KZTV", three}}) {
        theApp.m_user.SetName(name);
        EXPECT_EQ(MenuIds(B::IDC_EXPORT), expected) << CString(name).ToUtf8();
    }
}

TEST_F(CFuncBtDlgTest, EachCommandReachesItsHandler)
{
    using B = CFuncBtDlg;
    const CString dataFilter = u"QPCR Data File(*.qstd)|*.qstd|All File(*.*)|*.*||";
    const CString templateFilter = u"QPCR Template File(*.qsts)|*.qsts|All File(*.*)|*.*||";
    const CString workbookFilter = u"Excel File(*.xlsx)|*.xlsx||";
    struct tagCase
    {
        const char* what;
        int page;
        UINT button;
        // The answer is queued before the command is sent, because the menu is modal and would
        // otherwise find none waiting.
        UINT menuAnswer; // 0: the button opens no menu
        std::vector<CString> fileDialogs;
    };
    const tagCase cases[] = {
        {"save as experiment", 1, B::IDC_SAVE_AS, B::IDM_SAVE_EXPERIMENT, {dataFilter}},
        {"save as template", 4, B::IDC_SAVE_AS, B::IDM_SAVE_TEMPLATE, {templateFilter}},
        {"export of the sample set, no menu", 2, B::IDC_EXPORT, 0, {workbookFilter}},
        {"import of a sample set", 3, B::IDC_IMPORT, 0, {workbookFilter}},
        {"export of the results", 5, B::IDC_EXPORT, B::IDM_EXPORT_RESULTS, {workbookFilter}},
        {"export of the temperatures", 5, B::IDC_EXPORT, B::IDM_EXPORT_TEMPERATURE, {workbookFilter}},
        {"analyse without run data does nothing", 5, B::IDC_ANALYSE, 0, {}},
    };
    for (const tagCase& one : cases) {
        SCOPED_TRACE(one.what);
        // Clears the filters recorded by the previous case; they add up until a reset, and the
        // comparison below expects those of one case alone.
        UiTestKit::Reset();
        window->ShowPage(one.page);
        if (one.menuAnswer != 0) {
            UiTestKit::AnswerMenu(one.menuAnswer);
        }
        // One cancel is queued for each expected file dialog, so no file is chosen and the case
        // just shows which dialog the command reached.
        for (size_t i = 0; i < one.fileDialogs.size(); ++i) {
            UiTestKit::CancelFileDialog();
        }
        Command(one.button);
        UiTestKit::Pump();
        // The filter tells the handlers apart: saving an experiment must ask for qstd files,
        // saving a template for qsts files. An empty list means no file dialog opened.
        EXPECT_EQ(UiTestKit::FileDialogFilters(), one.fileDialogs);
        EXPECT_TRUE(UiTestKit::TakeProblems().empty()) << "an unanswered menu or dialog";
    }
    EXPECT_EQ(window->Analyse(), 1) << "no run data";
    EXPECT_EQ(window->ClearSelectedWells(), -1) << "no set-up page shows";
}

// What a modal window the command opened was: a tip by its text, any other dialog by its class.
// Each is cancelled.
std::vector<std::string> ShownModals(const std::function<void()>& command)
{
    // The queued callbacks hold the list through a shared pointer, so they do not depend on a
    // local of this function.
    auto shown = std::make_shared<std::vector<std::string>>();
    // Two answers are queued although the cases expect one modal at most; a second window would
    // then be recorded and fail the comparison instead of blocking.
    for (int i = 0; i < 2; ++i) {
        UiTestKit::AnswerDialog([shown](CDialog& dialog) {
            if (auto* tip = dynamic_cast<CMyGeneTipDlg*>(&dialog)) {
                shown->push_back("tip: " + tip->text.ToUtf8());
            } else {
                // typeid on the reference yields the dialog's actual class. The name's spelling is
                // up to the compiler, so expected values must be built with typeid as well.
                shown->push_back(typeid(dialog).name());
            }
            dialog.EndDialog(IDCANCEL);
        });
    }
    command();
    UiTestKit::Pump();
    // Drops answers that were not used, which would otherwise reply to a dialog of the next case.
    UiTestKit::Reset();
    return *shown;
}

TEST_F(CFuncBtDlgTest, TheAnalysisCommandsReachTheirDialogs)
{
    using B = CFuncBtDlg;
    // Builds the same prefix as ShownModals and looks the text up in the current language, so the
    // cases do not depend on the wording.
    auto text = [](int id) { return "tip: " + CLanguageInfo::GetInstance()->GetText(id).ToUtf8(); };
    struct tagCase
    {
        const char* what;
        int page;
        UINT button;
        UINT menuAnswer;
        std::vector<std::string> modals;
    };
    const tagCase cases[] = {
        {"amplification parameters",
         5,
         B::IDC_PARAMETERS,
         B::IDM_AMPLIFY_PARAMETERS,
         {typeid(CAnaAmlParamDlg).name()}},
        {"crosstalk", 5, B::IDC_PARAMETERS, B::IDM_CROSSTALK, {typeid(CCrossSetDlg).name()}},
        {"filters", 5, B::IDC_PARAMETERS, B::IDM_FILTER, {typeid(CFilterParamSetDlg).name()}},
        {"melt parameters", 5, B::IDC_PARAMETERS, B::IDM_MELT_PARAMETERS, {typeid(CAnaMeltParamDlg).name()}},
        {"turbidity without a calibration", 5, B::IDC_PARAMETERS, B::IDM_TURBIDITY, {text(273)}},
        {"upload without a selected result", 5, B::IDC_LIS, 0, {text(368)}},
        {"crosstalk from the set-up page",
         1,
         B::IDC_PARAMETERS,
         B::IDM_CROSSTALK,
         {typeid(CCrossSetDlg).name()}},
        {"amplification parameters wait for the analysis page",
         1,
         B::IDC_PARAMETERS,
         B::IDM_AMPLIFY_PARAMETERS,
         {}},
        {"turbidity waits for the analysis page", 4, B::IDC_PARAMETERS, B::IDM_TURBIDITY, {}},
    };
    for (const tagCase& one : cases) {
        SCOPED_TRACE(one.what);
        window->ShowPage(one.page);
        // An empty list is a real expectation: on page 1 the amplification entry is chosen in the
        // menu, yet no dialog may open.
        EXPECT_EQ(ShownModals([&] {
                      if (one.menuAnswer != 0) {
                          UiTestKit::AnswerMenu(one.menuAnswer);
                      }
                      Command(one.button);
                  }),
                  one.modals);
    }
    // The window's own command opens it too.
    EXPECT_EQ(ShownModals([&] {
                  // Sent to the window and not to the bar. The loop above ends on page 4, so this
                  // command opens the dialog without the analysis page being on show.
                  window->SendMessage(WM_COMMAND, MAKEWPARAM(CMiddleDlg::IDM_MELT_PARAMETERS, BN_CLICKED), 0);
              }),
              std::vector<std::string>{typeid(CAnaMeltParamDlg).name()});

    // The chart picture: a bitmap of the chart of the view shown, nothing when cancelled.
    window->ShowPage(5);
    const std::string path = ::testing::TempDir() + "funcbar-chart.bmp";
    // A file left by an earlier run would make both existence checks meaningless.
    std::remove(path.c_str());
    UiTestKit::CancelFileDialog();
    UiTestKit::AnswerMenu(B::IDM_SAVE_CHART);
    Command(B::IDC_EXPORT);
    EXPECT_FALSE(std::filesystem::exists(path));
    UiTestKit::AnswerMenu(B::IDM_SAVE_CHART);
    UiTestKit::AnswerFileDialog(CString::FromUtf8(path));
    Command(B::IDC_EXPORT);
    UiTestKit::Pump();
    // Two entries, because the cancelled and the accepted dialog are both recorded and nothing
    // resets the kit between them.
    EXPECT_EQ(UiTestKit::FileDialogFilters(),
              (std::vector<CString>{u"Picture (*.bmp)|*.bmp||", u"Picture (*.bmp)|*.bmp||"}));
    EXPECT_TRUE(std::filesystem::exists(path));
    std::remove(path.c_str());
}

TEST_F(CFuncBtDlgTest, ASavedExperimentTakesItsNewFile)
{
    const std::string path = ::testing::TempDir() + "funcbar-saved.qstd";
    std::remove(path.c_str());
    UiTestKit::AnswerMenu(CFuncBtDlg::IDM_SAVE_EXPERIMENT);
    UiTestKit::AnswerFileDialog(CString::FromUtf8(path));
    UiTestKit::AnswerDialogWith(IDOK); // where the next run writes
    Command(CFuncBtDlg::IDC_SAVE_AS);
    EXPECT_EQ(window->GetExperimentData()->GetFilePath(), CString::FromUtf8(path));
    // Opening the file in a separate document proves that a readable experiment was written, not
    // merely that the window took the path.
    CExperimentData reopened;
    EXPECT_EQ(reopened.OpenFile(CString::FromUtf8(path)), CExperimentData::FILE_OK);
    std::remove(path.c_str());

    // A folder that cannot be written: said, and the experiment keeps its file.
    UiTestKit::AnswerMenu(CFuncBtDlg::IDM_SAVE_EXPERIMENT);
    // Linux does not let folders be created under /proc, so the write fails even for a privileged
    // user.
    UiTestKit::AnswerFileDialog(u"/proc/no-such-folder/x.qstd");
    UiTestKit::AnswerDialogWith(IDOK);
    // Called directly instead of through the bar, because the return code is what is being
    // checked.
    EXPECT_EQ(window->SaveAsFile(CMiddleDlg::SAVE_AS_EXPERIMENT), CMiddleDlg::SAVE_AS_FAILED);
    // The file was removed above, but the experiment still names it: a failed save must not
    // replace the stored path.
    EXPECT_EQ(window->GetExperimentData()->GetFilePath(), CString::FromUtf8(path));
}

TEST_F(CFuncBtDlgTest, ChannelButtonsAreNamedSetAndToggled)
{
    CFuncBtDlg& bar = Bar();
    // Names handed in first, then the program's dye names, then numbers.
    bar.CreateChannelButtons(8, {u"A", u"", u"C"});
    // Index 1 was handed an empty name and falls back to the dye Cy5; index 2 keeps C although its
    // dye is VIC. The six dyes end at index 5, so indexes 6 and 7 show their number counted from
    // one, 7 and 8.
    const std::vector<CString> captions{u"A", u"Cy5", u"C", u"Cy5.5", u"ROX", u"MOT", u"7", u"8"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bar.GetChannelButtonText(i), captions[static_cast<size_t>(i)]) << i;
    }
    // The row ends one gap (8) short of the right edge, 36 x 34 buttons 8 apart, centred.
    CRect first;
    bar.GetChannelButton(0)->GetWindowRect(&first);
    bar.ScreenToClient(&first);
    // Each button takes 36 + 8 = 44, so eight start at 1920 - 352 = 1568 and the last ends at
    // 1912.
    EXPECT_EQ(first, CRect(1920 - 44 * 8, 3, 1920 - 44 * 8 + 36, 37));

    EXPECT_EQ(bar.SetChannelButtonStates({}), CFuncBtDlg::kNoStates);
    EXPECT_EQ(bar.SetChannelButtonStates({1, 1}), CFuncBtDlg::kTooFewStates);
    EXPECT_EQ(bar.GetChannelButtonStates(), std::vector<int>(8, 0)) << "a refused call changes nothing";
    // Nine states for eight buttons are accepted and the ninth is ignored. Just the value 1 means
    // on: the 2 at index 2 and the -1 at index 4 both read back as 0.
    EXPECT_EQ(bar.SetChannelButtonStates({1, 0, 2, 1, -1, 1, 0, 1, 1}), 0);
    EXPECT_EQ(bar.GetChannelButtonStates(), (std::vector<int>{1, 0, 0, 1, 0, 1, 0, 1}));

    EXPECT_EQ(bar.SetChannelButtonText(-1, u"x"), CFuncBtDlg::kIndexBelowZero);
    // With eight buttons the valid indexes are 0 to 7, so 8 is the first one refused.
    EXPECT_EQ(bar.SetChannelButtonText(8, u"x"), CFuncBtDlg::kIndexTooLarge);
    EXPECT_EQ(bar.SetChannelButtonText(7, u"HEX"), 0);
    EXPECT_EQ(bar.GetChannelButtonText(7), CString(u"HEX"));

    // Each click flips the button and posts the new state; a click on its window does it too.
    window->toggles.clear();
    // Channel ids count up from IDC_FIRST_CHANNEL, so this is index 1, which the states above left
    // off. Two commands therefore post 1 and then 0.
    Command(CFuncBtDlg::IDC_FIRST_CHANNEL + 1);
    Command(CFuncBtDlg::IDC_FIRST_CHANNEL + 1);
    // The channel row is shown from page 4 on, and a mouse click needs a visible button, unlike
    // the commands sent above.
    window->ShowPage(4);
    CRect second;
    bar.GetChannelButton(1)->GetWindowRect(&second);
    bar.ScreenToClient(&second);
    UiTestKit::Click(&bar, second.CenterPoint());
    // The toggles are posted, so they reach the window's list only once the queue has run.
    UiTestKit::Pump();
    EXPECT_EQ(window->toggles, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(bar.GetChannelButtonStates()[1], 1);
}

TEST_F(CFuncBtDlgTest, TheBarsOwnIdsWinOverTheChannelRange)
{
    // Enough buttons for the channel range to reach the bar's own ids (11186 is channel 17).
    CFuncBtDlg& bar = Bar();
    // Index 17 having id 11186 puts the first channel at 11169, so 101 buttons span 11169 to 11269
    // and run across the bar's own ids.
    bar.CreateChannelButtons(101, {});
    // All buttons start off, so the first toggle of any of them must report 1.
    bar.SetChannelButtonStates(std::vector<int>(101, 0));
    window->toggles.clear();
    UiTestKit::AnswerMenu(CFuncBtDlg::IDM_CROSSTALK);
    UiTestKit::AnswerDialogWith(IDCANCEL);
    Command(CFuncBtDlg::IDC_PARAMETERS);
    // Index 16 lies just below the parameters id and index 100 is the last button; both must still
    // act as channels.
    Command(CFuncBtDlg::IDC_FIRST_CHANNEL + 16);
    Command(CFuncBtDlg::IDC_FIRST_CHANNEL + 100);
    UiTestKit::Pump();
    EXPECT_EQ(window->toggles, (std::vector<std::pair<int, int>>{{16, 1}, {100, 1}}));
    EXPECT_EQ(bar.GetChannelButtonStates()[17], 0) << "11186 opened the parameter menu";
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());

    // Beyond the buttons that exist the range does nothing.
    bar.CreateChannelButtons(3, {});
    window->toggles.clear();
    Command(CFuncBtDlg::IDC_FIRST_CHANNEL + 5);
    UiTestKit::Pump();
    EXPECT_TRUE(window->toggles.empty());
    EXPECT_EQ(bar.GetChannelButtonCount(), 3);
}

} // namespace
