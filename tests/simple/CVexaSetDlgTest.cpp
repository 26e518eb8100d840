// The instrument settings page inside the running main window, headless: temperatures typed and
// sent to the open experiment's instrument or refused, read back, the export orientation and the
// language written to their files, and a language switch reaching every open window's texts.

#include "simple/CVexaSetDlg.h"
#include "shell/CAmploraDlg.h"
#include "shell/CSystemSetDlg.h"
#include "tests/shell/ExperimentsAreaSupport.h"
#include "tests/support/FileBytes.h"

#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentInfo.h"

#include <map>
#include <memory>
#include <set>

namespace {

// One message box as Press saw it, so that a whole series of boxes can be compared with a single
// EXPECT_EQ on a vector.
struct tagShownMessage
{
    int kind;
    CString text;
    bool operator==(const tagShownMessage& other) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failed comparison would print no readable text.
void PrintTo(const tagShownMessage& message, std::ostream* out)
{
    *out << "{" << message.kind << ", " << message.text.ToUtf8() << "}";
}

// The kinds a box is expected to carry: kTip with the texts for success, kWarning with those for a
// refused value or a failed command.
constexpr int kTip = 1;
constexpr int kWarning = 3;

// Each test gets a new main window already switched to the settings area. The language, the font
// face and the orientation are globals that outlive the window, so SetUp and TearDown put them
// back around every test.
class CVexaSetDlgTest : public ExperimentsAreaTest
{
protected:
    std::unique_ptr<CAmploraDlg> window;
    // Press appends here in the order the boxes appear and never clears it; a test that compares
    // twice empties it in between.
    std::vector<tagShownMessage> messages;
    CString savedFace;

    void SetUp() override
    {
        ExperimentsAreaTest::SetUp();
        // The settings files go into the test's folder.
        SetProgramFolderForTesting(Folder());
        savedFace = g_strUiFontFace;
        // Set before the window is created, so that the page comes up with vertical as the stored
        // choice.
        theApp.m_nExportOrientation = 1;
        window = std::make_unique<CAmploraDlg>();
        ASSERT_TRUE(window->Create(102, nullptr));
        window->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
        // The settings area is opened by the button's own command, so the tests start from the
        // state a user would reach.
        Command(window.get(), CAmploraDlg::IDC_SETTINGS);
    }

    void TearDown() override
    {
        // The window goes first, while the object that owns it still exists; only then are the
        // globals reset, so no open window is left to react to them.
        window->DestroyWindow();
        window.reset();
        CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
        g_strUiFontFace = savedFace;
        theApp.m_nExportOrientation = 1;
        ExperimentsAreaTest::TearDown();
    }

    CVexaSetDlg& Page() { return window->GetSetDlg().m_vexaSetDlg; }

    // SendMessage returns only after the command has been handled, so the caller can look at the
    // result at once.
    static void Command(CWnd* target, UINT id) { target->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // A click in the middle of a button of the page, answering the message box it shows.
    void Press(CWnd& button, int answers = 1)
    {
        // The answers are queued before the click because a modal box runs inside it and Click
        // would not return until the box is closed. A button that shows no box needs answers = 0.
        // A dialog of another type makes the reference cast throw std::bad_cast.
        for (int i = 0; i < answers; ++i) {
            UiTestKit::AnswerDialog([this](CDialog& dialog) {
                auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
                messages.push_back({box.kind, box.text});
                box.EndDialog(IDOK);
            });
        }
        CRect rect;
        button.GetClientRect(&rect);
        UiTestKit::MouseMove(&button, rect.CenterPoint());
        UiTestKit::Click(&button, rect.CenterPoint());
        UiTestKit::Pump();
    }

    void Type(CMyNewEdit& edit, const CString& text)
    {
        edit.SetText(text);
        UiTestKit::Pump();
    }

    // The language chosen from the combo's list as a click on an item would.
    void ChooseLanguage(int item)
    {
        // The item's index travels in WPARAM. Callers pass the CLanguageInfo constants as the
        // index, so the order of the list has to follow them.
        Page().m_cbLanguage.SendMessage(CKitSelWnd::kItemChosen, static_cast<WPARAM>(item), 0);
        UiTestKit::Pump();
    }

    static CString RangeWarning(int text)
    {
        CString warning;
        // The text takes the limits twice, so four numbers are passed for its placeholders.
        warning.Format(TextOf(text), 25, 105, 25, 105);
        return warning;
    }

    CExperimentInfo* PageInfo() { return window->GetWorkDlg().GetCurrentPage()->GetExperimentData()->GetExpInfo(); }

    // The tests read an empty result as "nothing was written", which works because every test has
    // its own folder.
    Bytes FileBytes(const char* name) const { return ReadBytes(folder.File(name)); }
};

TEST_F(CVexaSetDlgTest, IsTheFirstTabOfTheSettingsArea)
{
    EXPECT_EQ(window->GetSetDlg().GetCurrentPage(), &Page());
    EXPECT_TRUE(Page().IsWindowVisible());
    // The controls have different classes, so the list's element type has to be named as the
    // common base pointer.
    for (CWnd* control : std::initializer_list<CWnd*>{&Page().m_edLidTemperature, &Page().m_btnSetLid,
                                                     &Page().m_cbLanguage, &Page().m_btnSystemDefaults}) {
        EXPECT_TRUE(control->IsWindowVisible());
    }
    EXPECT_EQ(Page().m_btnReadSecond.GetWindowTextString(), TextOf(452));
    EXPECT_EQ(Page().m_cbLanguage.GetText(), TextOf(390));
}

// Every typed text goes through the lid's field and then through the second one, and the outcome
// is judged by the value read back through the window, not by the message alone.
TEST_F(CVexaSetDlgTest, TemperaturesInRangeReachTheOpenExperimentsInstrument)
{
    struct Case
    {
        const char16_t* typed;
        // Zero can mark a refusal because the accepted range starts at 25.
        int sent; // 0: refused with the range warning
    };
    // Both limits are accepted and their neighbours 24 and 106 refused. A fraction is cut off, so
    // 60.5 sends 60, and a leading blank does no harm. 4294967321 is 2^32 + 25, which 32 bits
    // would turn into a valid 25.
    const Case cases[] = {
        {u"24", 0},  {u"25", 25},         {u"105", 105}, {u"106", 0}, {u"60.5", 60}, {u"abc", 0}, {u" 70", 70},
        {u"-40", 0}, {u"4294967321", 0}, // would wrap to 25 if read into an int unchecked
        {u"99999999999999999999999", 0},
    };
    struct Row
    {
        CMyNewEdit& edit;
        CMyButton& set;
        int rangeText;
        // A pointer to member lets one loop read either temperature back from the same window.
        int (CAmploraDlg::*get)(float*);
    };
    const Row rows[] = {
        {Page().m_edLidTemperature, Page().m_btnSetLid, 275, &CAmploraDlg::GetLidTemperatureOfPages},
        {Page().m_edSecondTemperature, Page().m_btnSetSecond, 430, &CAmploraDlg::GetSecondTemperatureOfPages},
    };
    for (const Row& row : rows) {
        float before = 0.0f;
        // The first case is refused, so it needs the value the instrument had before anything was
        // typed.
        ASSERT_EQ((window.get()->*row.get)(&before), 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(CString(c.typed).ToUtf8() + " into " + std::to_string(row.rangeText));
            messages.clear();
            Type(row.edit, c.typed);
            Press(row.set);
            float now = 0.0f;
            ASSERT_EQ((window.get()->*row.get)(&now), 0);
            if (c.sent == 0) {
                EXPECT_EQ(messages, (std::vector<tagShownMessage>{{kWarning, RangeWarning(row.rangeText)}}));
                EXPECT_FLOAT_EQ(now, before) << "a refused value is not sent";
            } else {
                EXPECT_EQ(messages, (std::vector<tagShownMessage>{{kTip, TextOf(164)}}));
                EXPECT_FLOAT_EQ(now, static_cast<float>(c.sent));
                // Only an accepted value moves the reference: after 105 the refused 106 must still
                // read 105, and after 60 the text abc must still read 60.
                before = now;
            }
        }
    }
    // The last accepted entry for the lid is " 70"; the three after it are refused, and the second
    // row leaves the lid alone.
    EXPECT_FLOAT_EQ(PageInfo()->m_fLidTemp, 70.0f) << "the experiment keeps the lid temperature it was given";
}

TEST_F(CVexaSetDlgTest, ReadBackShowsTwoDecimalsAndFailuresKeepTheField)
{
    // Both values are set past the page, so what its fields show later can only come from reading
    // the instrument.
    ASSERT_EQ(window->SetLidTemperatureOfPages(98), 0);
    ASSERT_EQ(window->SetSecondTemperatureOfPages(42), 0);
    Type(Page().m_edLidTemperature, u"typed");
    Press(Page().m_btnReadLid);
    Press(Page().m_btnReadSecond);
    EXPECT_EQ(Page().m_edLidTemperature.GetText(), CString(u"98.00"));
    EXPECT_EQ(Page().m_edSecondTemperature.GetText(), CString(u"42.00"));
    EXPECT_EQ(messages, (std::vector<tagShownMessage>{{kTip, TextOf(453)}, {kTip, TextOf(455)}}));

    // No open experiment has an instrument to talk to.
    PageInfo()->SetInstrumentSN(u"NOT-CONNECTED");
    messages.clear();
    // Both values lie inside the range, so the warnings below come from the failed sending and not
    // from the range check.
    Type(Page().m_edLidTemperature, u"90");
    Type(Page().m_edSecondTemperature, u"50");
    Press(Page().m_btnSetLid);
    Press(Page().m_btnReadLid);
    Press(Page().m_btnSetSecond);
    Press(Page().m_btnReadSecond);
    EXPECT_EQ(messages, (std::vector<tagShownMessage>{{kWarning, TextOf(165)},
                                                      {kWarning, TextOf(454)},
                                                      {kWarning, TextOf(165)},
                                                      {kWarning, TextOf(456)}}));
    // A read that had written to the field would have left two decimals, as in 98.00 above; plain
    // 90 shows that it was not touched.
    EXPECT_EQ(Page().m_edLidTemperature.GetText(), CString(u"90"));
    EXPECT_EQ(Page().m_edSecondTemperature.GetText(), CString(u"50"));
}

// The two boxes act as a pair: the chosen one is checked and disabled, the other unchecked and
// enabled, so a click can only change the choice and never clear it.
TEST_F(CVexaSetDlgTest, OrientationSwitchesAndWritesTemporarySet)
{
    CMyCheckButton& horizontal = Page().m_chkHorizontal;
    CMyCheckButton& vertical = Page().m_chkVertical;
    EXPECT_TRUE(vertical.checked && !vertical.IsWindowEnabled()) << "the stored vertical is shown chosen";
    EXPECT_TRUE(!horizontal.checked && horizontal.IsWindowEnabled());
    Press(vertical, 0);
    EXPECT_TRUE(FileBytes("temporary.set").empty()) << "the chosen one cannot be pressed";

    Press(horizontal, 0);
    EXPECT_EQ(theApp.m_nExportOrientation, 0);
    // The file holds the orientation as a four-byte little-endian integer, 0 for horizontal and 1
    // for vertical.
    EXPECT_EQ(FileBytes("temporary.set"), Hex("00 00 00 00"));
    EXPECT_TRUE(horizontal.checked && !horizontal.IsWindowEnabled());
    EXPECT_TRUE(!vertical.checked && vertical.IsWindowEnabled());

    Press(vertical, 0);
    EXPECT_EQ(theApp.m_nExportOrientation, 1);
    EXPECT_EQ(FileBytes("temporary.set"), Hex("01 00 00 00"));
    EXPECT_TRUE(vertical.checked && !vertical.IsWindowEnabled());
}

TEST_F(CVexaSetDlgTest, SystemDefaultsAreWrittenToASOnlyAfterOk)
{
    // The tables belong to the application and may hold rows already, so they are emptied before
    // the defaults are filled in, and emptied again at the end for the tests that follow.
    theApp.FreeChannelTables();
    theApp.m_filters.clear();
    theApp.InitChannelTables();
    theApp.InitFilterDefaults();
    UiTestKit::AnswerDialog([](CDialog& editor) { editor.EndDialog(IDCANCEL); });
    Press(Page().m_btnSystemDefaults, 0);
    EXPECT_TRUE(FileBytes("a.s").empty());

    // The editor stores its rows into the application before it closes with OK.
    UiTestKit::AnswerDialog([](CDialog& editor) {
        UiTestKit::Pump();
        auto& defaults = dynamic_cast<CSystemSetDlg&>(editor);
        defaults.m_ampTable.SetCellText(u"7", 0, CSystemSetDlg::AMP_BASELINE_START);
        defaults.Save();
    });
    Press(Page().m_btnSystemDefaults, 0);
    const Bytes written = FileBytes("a.s");
    // Without this check two empty reads would pass as equal further down.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(theApp.m_ampParams[0].nBaselineStart, 7);
    // Saving the application's settings again must give the same bytes. Had the page written its
    // file before the editor stored the 7, the two would differ.
    ASSERT_EQ(theApp.SaveSystemSettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(FileBytes("a.s"), written) << "a.s holds what the editor stored";
    theApp.FreeChannelTables();
    theApp.m_filters.clear();
}

// Every window text of the main window and its areas that is a language text, with the ids it
// may stand for.
std::map<CWnd*, std::set<int>> LanguageTexts(CWnd& top)
{
    // Several ids can share one English text and still differ in Chinese, so each text keeps a set
    // of ids.
    std::map<CString, std::set<int>> ids;
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    for (int id = 1; id < 2000; ++id) {
        const CString english = language->GetText(id, CLanguageInfo::kEnglish);
        // A text that is the same in both languages could not show whether a switch reached its
        // window, so it is left out.
        if (!english.IsEmpty() && english != language->GetText(id, CLanguageInfo::kChinese)) {
            ids[english].insert(id);
        }
    }
    std::map<CWnd*, std::set<int>> found;
    // An explicit stack walks the window tree from the top, children included at every depth.
    std::vector<CWnd*> pending{&top};
    while (!pending.empty()) {
        CWnd* wnd = pending.back();
        pending.pop_back();
        // Only a caption that equals a language text as a whole counts; one put together from
        // several parts is not found.
        const auto match = ids.find(wnd->GetWindowTextString());
        if (match != ids.end()) {
            found[wnd] = match->second;
        }
        for (CWnd* child : wnd->GetChildren()) {
            pending.push_back(child);
        }
    }
    return found;
}

TEST_F(CVexaSetDlgTest, ALanguageSwitchReachesEveryOpenWindowAndItsFile)
{
    // Taken before the first switch, since the lookup works on English captions only.
    const std::map<CWnd*, std::set<int>> english = LanguageTexts(*window);
    // With an empty map the loops below would check nothing and pass.
    ASSERT_GT(english.size(), 20u);
    // The settings area's action buttons keep the captions they were created with.
    const std::set<CWnd*> kept{&window->GetSetDlg().m_btnAdd, &window->GetSetDlg().m_btnEdit,
                               &window->GetSetDlg().m_btnDelete};
    auto expectAllIn = [&](int languageNumber) {
        for (const auto& [wnd, ids] : english) {
            if (kept.count(wnd) != 0) {
                continue;
            }
            const CString shown = wnd->GetWindowTextString();
            bool matches = false;
            // The English caption does not tell which id a control was given, so a match with one
            // of the candidates is enough.
            for (int id : ids) {
                matches = matches || shown == CLanguageInfo::GetInstance()->GetText(id, languageNumber);
            }
            EXPECT_TRUE(matches) << "control " << wnd->GetDlgCtrlID() << " shows " << shown.ToUtf8() << ", text "
                                 << *ids.begin();
        }
    };

    ChooseLanguage(CLanguageInfo::kChinese);
    EXPECT_EQ(CLanguageInfo::GetInstance()->GetLanguage(), CLanguageInfo::kChinese);
    EXPECT_EQ(FileBytes("language.set"), Hex("00 00 00 00"));
    EXPECT_EQ(g_strUiFontFace, CString(u"黑体"));
    // The button existed before the switch, so this shows that open controls get the new font and
    // not just the global name.
    EXPECT_EQ(CString(Page().m_btnSetLid.logFont.lfFaceName), CString(u"黑体"));
    EXPECT_EQ(Page().m_cbLanguage.GetText(), TextOf(389));
    expectAllIn(CLanguageInfo::kChinese);

    // The way back is checked against the same map, and the file now has to be overwritten rather
    // than created.
    ChooseLanguage(CLanguageInfo::kEnglish);
    EXPECT_EQ(FileBytes("language.set"), Hex("01 00 00 00"));
    EXPECT_EQ(g_strUiFontFace, CString(u"Arial"));
    EXPECT_EQ(Page().m_cbLanguage.GetText(), TextOf(390));
    expectAllIn(CLanguageInfo::kEnglish);
}

TEST_F(CVexaSetDlgTest, ALanguageMessageFromAnotherControlChangesNothing)
{
    // The combo shows the other language's name, but no item was chosen. A page that acted on any
    // text message and then read the combo would switch here.
    Page().m_cbLanguage.SetText(TextOf(389), TRUE, TRUE);
    Page().SendMessage(CMyNewEdit::kTextSet, 1, 0);
    UiTestKit::Pump();
    EXPECT_EQ(CLanguageInfo::GetInstance()->GetLanguage(), CLanguageInfo::kEnglish);
    EXPECT_TRUE(FileBytes("language.set").empty());
}

} // namespace
