// The full workflow's main window, headless: the areas behind the navigation buttons, resuming the
// runs the start page kept, the instrument poll on the manual clock, and closing.

#include "shell/CAmploraDlg.h"
#include "ExperimentsAreaSupport.h"
#include "ScreenGlobalsScope.h"
#include "controls/KitPainting.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "setup/CProcSetDlg.h"
#include "workspace/CFuncBtDlg.h"
#include "workspace/CMonitorBaseInfoDlg.h"
#include "workspace/CRunMonitorDlg.h"
#include "workspace/CRunStateDlg.h"

namespace {

class CAmploraDlgTest : public MainWindowTest<CAmploraDlg>
{
protected:
    // The window has to go first, while the rest of the fixture still stands, and it must clear
    // g_pMainDlg so that the next test does not find a dead window. The qualified call runs
    // exactly ExperimentsAreaTest's TearDown, whatever the template in between defines.
    void TearDown() override
    {
        CloseWindow();
        EXPECT_EQ(g_pMainDlg, nullptr);
        ExperimentsAreaTest::TearDown();
    }

    // Dereferences the window, so it may be used only after Open().
    CWorkDlg& Work() { return window->GetWorkDlg(); }
};

TEST_F(CAmploraDlgTest, OpensOnTheExperimentsWithOneNewPageAndSwitchesAreas)
{
    Open();
    EXPECT_EQ(g_pMainDlg, window.get());
    EXPECT_EQ(window->GetCurrentArea(), CAmploraDlg::AREA_EXPERIMENTS);
    ASSERT_EQ(Work().GetPageCount(), 1);
    EXPECT_TRUE(Work().IsWindowVisible());
    EXPECT_EQ(window->GetNavigationButton(CAmploraDlg::AREA_EXPERIMENTS).state, BUTTON_PRESSED);

    struct Case
    {
        UINT command;
        int area;
    };
    // Experiments comes last because the window already starts there: this way it is also reached
    // by a command, from another area.
    const Case cases[] = {{CAmploraDlg::IDC_SETTINGS, CAmploraDlg::AREA_SETTINGS},
                          {CAmploraDlg::IDC_PROJECTS, CAmploraDlg::AREA_PROJECTS},
                          {CAmploraDlg::IDC_EXPERIMENTS, CAmploraDlg::AREA_EXPERIMENTS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        Command(c.command);
        EXPECT_EQ(window->GetCurrentArea(), c.area);
        EXPECT_EQ(Work().IsWindowVisible(), c.area == CAmploraDlg::AREA_EXPERIMENTS);
        EXPECT_EQ(window->GetSetDlg().IsWindowVisible(), c.area == CAmploraDlg::AREA_SETTINGS);
        EXPECT_EQ(window->GetPrjManageDlg().IsWindowVisible(), c.area == CAmploraDlg::AREA_PROJECTS);
        // Relies on the areas being numbered 1 to 3. Checking all three buttons catches an old one
        // that stays pressed after the switch.
        for (int area = 1; area <= 3; ++area) {
            EXPECT_EQ(window->GetNavigationButton(area).state,
                      area == c.area ? BUTTON_PRESSED : BUTTON_NORMAL);
        }
    }
}

// child's rectangle in parent's client area.
CRect RectIn(const CWnd& child, const CWnd& parent)
{
    CRect rect;
    // The rectangle comes in screen coordinates. Converting it to the parent's client area lets
    // children of one parent be compared with each other and with its client rectangle.
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

// On the screens labs use, in both languages: every header and function-bar caption shows whole
// and clear of its icon, and no button stands on another or past the window's edge.
TEST_F(CAmploraDlgTest, CaptionsShowWholeOnSmallScreensInBothLanguages)
{
    const ScreenGlobalsScope restoreScreen;
    // InitScreenMetrics runs again for each case, so the strip height from before the test is kept
    // and put back after each call and once more at the end.
    const int tabStripHeight = theApp.m_nTabStripHeight;
    struct Case
    {
        int width, height;
        RECT workArea;
        int language;
    };
    // At 1280x1024 the horizontal scale is 0.6667 but the vertical one 0.9553, as the start-up
    // screen test shows, so width is the tight side there. The small screens are run in both
    // languages because caption lengths and fonts differ.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1030}, CLanguageInfo::kEnglish},
        {1280, 1024, {0, 0, 1280, 984}, CLanguageInfo::kEnglish},
        {1366, 768, {0, 0, 1366, 728}, CLanguageInfo::kEnglish},
        {1280, 1024, {0, 0, 1280, 984}, CLanguageInfo::kChinese},
        {1366, 768, {0, 0, 1366, 728}, CLanguageInfo::kChinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " language " +
                     std::to_string(c.language));
        // Screen, scales, language and font are all set before Open(), so the window is built with
        // them. A case therefore needs a window of its own, and the loop closes it at the end.
        SetScreenMetricsForTesting(c.width, c.height, c.workArea);
        theApp.InitScreenMetrics();
        theApp.m_nTabStripHeight = tabStripHeight;
        CLanguageInfo::GetInstance()->SetLanguage(c.language);
        g_strUiFontFace = c.language == CLanguageInfo::kEnglish ? u"Arial" : u"黑体";
        Open();
        CRect client;
        window->GetClientRect(&client);
        // The buttons are visited from left to right, and each must start at or after the right
        // edge of the one before. Starting from 0 also keeps the first inside the window's left
        // edge. Another order in the list would make the check fail.
        int lastRight = 0;
        for (int area :
             {CAmploraDlg::AREA_EXPERIMENTS, CAmploraDlg::AREA_PROJECTS, CAmploraDlg::AREA_SETTINGS}) {
            CMyButton& button = window->GetNavigationButton(area);
            const CRect rect = RectIn(button, *window);
            const CRect text(button.look.textRect);
            // The first and third values of iconRect are its left edge and width, so their sum is
            // where the icon ends. The text rectangle is relative to the button, which is why it
            // is compared with the button's width and not with its right edge.
            EXPECT_GE(text.left, button.look.iconRect[0] + button.look.iconRect[2]) << area;
            EXPECT_LE(KitTextWidth(button.font, button.GetWindowTextString()), text.Width()) << area;
            EXPECT_LE(text.right, rect.Width()) << area;
            EXPECT_GE(rect.left, lastRight) << area;
            EXPECT_LE(rect.bottom, window->HeaderRect().bottom) << area;
            lastRight = rect.right;
        }

        CFuncBtDlg& bar = Work().GetCurrentPage()->GetFuncBar();
        CRect barClient;
        bar.GetClientRect(&barClient);
        // The sets take turns on the same bar, so each is shown and measured by itself; buttons
        // hidden in the current set are skipped.
        const std::function<void()> sets[] = {[&bar] { bar.ShowBaseSetButtons(); },
                                              [&bar] { bar.ShowSetupButtons(); },
                                              [&bar] { bar.ShowAnalysisButtons(); }};
        for (const auto& show : sets) {
            show();
            std::vector<CRect> shown;
            for (int i = 0; i < CFuncBtDlg::kButtonCount; ++i) {
                CMyButton& button = bar.GetButton(static_cast<CFuncBtDlg::eButton>(i));
                if (!button.IsWindowVisible()) {
                    continue;
                }
                const CRect rect = RectIn(button, bar);
                const CString caption = button.GetWindowTextString();
                // The caption starts after the image's offset, its width and the gap, so all of
                // them count against the button's width.
                EXPECT_LE(button.imageX + button.imageWidth + button.textGap +
                              KitTextWidth(button.font, caption),
                          rect.Width())
                    << caption.ToUtf8();
                EXPECT_LE(rect.right, barClient.right) << caption.ToUtf8();
                // Each button is compared with those collected before it, so each pair is checked
                // once. Buttons that merely touch have an empty intersection and pass.
                for (const CRect& other : shown) {
                    CRect overlap;
                    EXPECT_FALSE(overlap.IntersectRect(&rect, &other)) << caption.ToUtf8();
                }
                shown.push_back(rect);
            }
            // Without this, a set that showed no buttons would pass all the checks above.
            EXPECT_GE(shown.size(), 3u);
        }

        // The settings area: each tab's caption (or, where it breaks into lines, each word) beside
        // its icon and inside the tab; Add, Edit and Delete whole and apart.
        CSetDlg& settings = window->GetSetDlg();
        for (CMyButton* tab : {&settings.m_tabInstrument, &settings.m_tabUsers}) {
            const CString caption = tab->GetWindowTextString();
            const CRect text(tab->look.textRect);
            EXPECT_GE(text.left, tab->look.iconRect[0] + tab->look.iconRect[2]) << caption.ToUtf8();
            EXPECT_LE(text.right, RectIn(*tab, settings).Width()) << caption.ToUtf8();
            int start = 0;
            // Without wrapping, the caption is measured in one piece. With it, each word is
            // measured alone: for "ab cd", the first pass finds the space at 2 and measures "ab",
            // the next starts at 3, finds no space and takes "cd" to the end at 5, and start
            // becomes 6, which ends the loop.
            while (start < caption.GetLength()) {
                int end = tab->wrapText ? caption.Find(u' ', start) : -1;
                end = end < 0 ? caption.GetLength() : end;
                EXPECT_LE(KitTextWidth(tab->font, caption.Mid(start, end - start)), text.Width())
                    << caption.ToUtf8();
                start = end + 1;
            }
        }
        // These positions are in the settings area's coordinates, so the edge left over from the
        // header must not carry over.
        lastRight = 0;
        for (CMyButton* button : {&settings.m_btnAdd, &settings.m_btnEdit, &settings.m_btnDelete}) {
            const CRect rect = RectIn(*button, settings);
            EXPECT_LE(button->imageX + button->imageWidth + button->textGap +
                          KitTextWidth(button->font, button->GetWindowTextString()),
                      rect.Width());
            EXPECT_GE(rect.left, lastRight);
            lastRight = rect.right;
        }

        // The protocol buttons of the plate set-up page: captions whole, inside the page.
        CProcSetDlg& setup = Work().GetCurrentPage()->GetSetupPage();
        CRect setupClient;
        setup.GetClientRect(&setupClient);
        for (CMyInsertBt* button : {&setup.insertSegmentButton, &setup.insertStepButton}) {
            const CString caption = button->GetWindowTextString();
            // The caption has to end by splitX, which is stricter than fitting into the whole
            // button.
            EXPECT_LE(KitTextWidth(button->font, caption), button->splitX) << caption.ToUtf8();
            EXPECT_LE(RectIn(*button, setup).right, setupClient.right) << caption.ToUtf8();
        }
        for (CMyButton* button : {&setup.editSegmentButton, &setup.editStepButton, &setup.deleteButton}) {
            const CString caption = button->GetWindowTextString();
            const CRect rect = RectIn(*button, setup);
            EXPECT_LE(KitTextWidth(button->font, caption), rect.Width()) << caption.ToUtf8();
            EXPECT_LE(rect.right, setupClient.right) << caption.ToUtf8();
        }

        // The run monitor's lower view switch keeps its captions readable: whole, and no smaller
        // than the page's other buttons.
        CRunMonitorDlg& monitor = Work().GetCurrentPage()->GetRunMonitor();
        // The reference for the font check below. Without it, a caption could pass the width check
        // simply by being drawn too small to read.
        const int pageButtonHeight = monitor.GetAddCyclesButton().fontHeight;
        for (CMyButton* button : {&monitor.GetProtocolViewButton(), &monitor.GetTemperatureViewButton()}) {
            const CString caption = button->GetWindowTextString();
            EXPECT_LE(KitTextWidth(button->font, caption), RectIn(*button, monitor).Width())
                << caption.ToUtf8();
            EXPECT_GE(button->fontHeight, pageButtonHeight) << caption.ToUtf8();
        }

        // The run monitor's times and temperatures: captions whole, values right of them and wide
        // enough for a start time.
        CMonitorBaseInfoDlg& panel = Work().GetCurrentPage()->GetRunMonitor().GetStatePanel().GetPanel();
        CRect panelClient;
        panel.GetClientRect(&panelClient);
        for (int value = 0; value < CMonitorBaseInfoDlg::kValueCount; ++value) {
            const CRect caption = panel.CaptionRect(value);
            // Caption texts have consecutive numbers starting at kFirstCaption, in the order of
            // eValue. A value added in one place and not in the other would pair labels with the
            // wrong captions.
            EXPECT_LE(KitTextWidth(panel.font, TextOf(CMonitorBaseInfoDlg::kFirstCaption + value)),
                      caption.Width())
                << value;
            CMyStatic& label = panel.GetLabel(static_cast<CMonitorBaseInfoDlg::eValue>(value));
            const CRect rect = RectIn(label, panel);
            EXPECT_GE(rect.left, caption.right) << value;
            EXPECT_LE(rect.right, panelClient.right) << value;
            // A full date and time is the longest text expected here, and all labels are held to
            // it, not just the one for the start time.
            EXPECT_LE(KitTextWidth(label.font, u"2026-12-18 08:59:26"), rect.Width()) << value;
        }
        CloseWindow();
    }
    theApp.m_nTabStripHeight = tabStripHeight;
}

TEST_F(CAmploraDlgTest, ResumesTheRecordsWhoseFilesOpenAndKeepsTheOthers)
{
    const CString missing = PathOf("Gone.qstd");
    const CString present = SaveExperiment("Interrupted.qstd");
    PowerOffRecordStore& store = theApp.m_powerOffStore;
    ASSERT_EQ(store.Add(RecordOf(missing)), 0);
    ASSERT_EQ(store.Add(RecordOf(present)), 0);
    // The entries are positions in the store. The missing file comes first, so its failure must
    // not keep the second record from being resumed.
    theApp.m_resumeIndexes.AddTail(0);
    theApp.m_resumeIndexes.AddTail(1);

    // The message opens inside Open(), so its answer has to be queued beforehand.
    AnswerTips(1);
    Open();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], TextOf(253));
    // One page, the resumed one on its run monitor; no empty page beside it.
    ASSERT_EQ(Work().GetPageCount(), 1);
    CMiddleDlg* page = Work().GetCurrentPage();
    EXPECT_EQ(page->GetCurrentPage(), 4);
    // The tab takes the file's name without folder or extension.
    EXPECT_EQ(Work().GetTabStrip().GetTabAt(0)->GetWindowTextString(), u"Interrupted");
    // The handed record is gone; the one whose file is missing stays to be tried again.
    ASSERT_EQ(store.GetCount(), 1);
    tagPowerOffRecord left;
    ASSERT_EQ(store.GetAt(0, &left), 0);
    EXPECT_EQ(left.filePath, missing);
    // The index of the record that stayed is cleared too. The store has shrunk to one entry, so
    // the old position 1 would now point past its end.
    EXPECT_EQ(theApp.m_resumeIndexes.GetCount(), 0);
}

TEST_F(CAmploraDlgTest, AResumeThatOpensNothingStillLeavesAPage)
{
    PowerOffRecordStore& store = theApp.m_powerOffStore;
    ASSERT_EQ(store.Add(RecordOf(PathOf("Gone.qstd"))), 0);
    theApp.m_resumeIndexes.AddTail(0);
    AnswerTips(1);
    Open();
    EXPECT_EQ(Work().GetPageCount(), 1);
    // With nothing resumed, the window falls back to an ordinary new page on its first view, not
    // on the run monitor, which is page 4.
    EXPECT_EQ(Work().GetCurrentPage()->GetCurrentPage(), 1);
    // The record is kept although its file could not be opened, so a failed resume does not lose
    // it.
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(CAmploraDlgTest, ThePollFindsTheLostLinkAndTheRestoredOneEverySeventhTick)
{
    Open();
    CMiddleDlg* page = Work().GetCurrentPage();
    Ticks(6);
    // The counter runs from 0 to 6; the seventh tick polls and sets it back to 0.
    EXPECT_EQ(window->GetPollCounter(), 6);
    Ticks(1);
    EXPECT_EQ(window->GetPollCounter(), 0);
    EXPECT_EQ(page->GetCanRun(), 1);

    sim->LoseLink(-1);
    Ticks(6);
    // Losing the link does not change the status by itself. Six ticks later it still reads 0, and
    // the poll on the seventh finds the loss and passes it on to the page.
    EXPECT_EQ(sim->GetInstanceStatus(), 0);
    Ticks(1);
    EXPECT_EQ(sim->GetInstanceStatus(), 2);
    EXPECT_EQ(page->GetCanRun(), 0);
    EXPECT_EQ(page->GetConnectionLabel().GetWindowTextString(), TextOf(315));

    // Nothing is polled while a page runs; the count waits where it stood.
    sim->RestoreLink();
    Ticks(3);
    MarkRunning(page);
    // Had the count gone on, these ticks would have taken it from 3 to 23, with three polls on the
    // way, and the restored link would have been found during the run.
    Ticks(20);
    EXPECT_EQ(window->GetPollCounter(), 3);
    EXPECT_EQ(sim->GetInstanceStatus(), 2);
    EndRun(page);
    // The count resumes at 3, so four ticks are enough to reach the seventh and poll.
    Ticks(4);
    EXPECT_EQ(sim->GetInstanceStatus(), 0);
    EXPECT_EQ(page->GetCanRun(), 1);
    EXPECT_EQ(page->GetConnectionLabel().GetWindowTextString(), TextOf(314));
}

TEST_F(CAmploraDlgTest, EveryWayOfClosingAsksAndIsRefusedWhileARunGoesOn)
{
    Open();
    CMiddleDlg* page = Work().GetCurrentPage();
    MarkRunning(page);
    EXPECT_EQ(Work().GetTabStrip().GetTabAt(0)->running, 1); // the page's tab shows it runs
    // One answer for each of the three ways: the close button, the window's own close and Esc.
    AnswerTips(3);
    Command(CAmploraDlg::IDC_CLOSE);
    window->SendMessage(WM_CLOSE);
    UiTestKit::PressKey(VK_ESCAPE);
    UiTestKit::Pump();
    // Comparing the whole list shows that each attempt gave the refusal, and that the exit
    // question was not asked as well.
    EXPECT_EQ(tips, std::vector<CString>(3, TextOf(313)));
    EXPECT_FALSE(window->HasEnded());
    EndRun(page);
    EXPECT_EQ(Work().GetTabStrip().GetTabAt(0)->running, 0);

    // The tips pile up over the test, so the refusals are cleared before the exit question is
    // compared.
    tips.clear();
    // With no run going on, closing turns into a question: No keeps the window open and Yes ends
    // it, whether it was asked through the button or the window's close.
    AnswerTips(1, IDNO);
    Command(CAmploraDlg::IDC_CLOSE);
    EXPECT_EQ(tips, std::vector<CString>{TextOf(204)});
    EXPECT_FALSE(window->HasEnded());
    AnswerTips(1, IDYES);
    window->SendMessage(WM_CLOSE);
    EXPECT_TRUE(window->HasEnded());
}

TEST_F(CAmploraDlgTest, NewAndOpenOfTheFunctionBarAddTabs)
{
    const CString path = SaveExperiment("Run 7.qstd");
    Open();
    // Clicks through the main window at the button's centre instead of sending its command, so a
    // button that is covered or out of place would fail the test. The move comes first, as it
    // would with a real mouse.
    auto press = [this](CWnd& button) {
        CRect rect;
        button.GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        UiTestKit::MouseMove(window.get(), rect.CenterPoint());
        UiTestKit::Click(window.get(), rect.CenterPoint());
        UiTestKit::Pump();
    };
    press(Work().GetCurrentPage()->GetFuncBar().GetNewButton());
    EXPECT_EQ(Work().GetTabStrip().GetTabCount(), 2);
    // The file dialog opens during the click, so its answer is queued first.
    UiTestKit::AnswerFileDialog(path);
    // The bar belongs to a page, and adding a tab can change the current page, so the button is
    // looked up again instead of being kept from the first click.
    press(Work().GetCurrentPage()->GetFuncBar().GetOpenButton());
    ASSERT_EQ(Work().GetTabStrip().GetTabCount(), 3);
    EXPECT_EQ(Work().GetTabStrip().GetCurrentTab()->GetWindowTextString(), u"Run 7");
}

TEST_F(CAmploraDlgTest, TemperaturesGoToTheInstrumentsOfThePages)
{
    Open();
    CExperimentData* document = Work().GetCurrentPage()->GetExperimentData();
    EXPECT_EQ(window->SetLidTemperatureOfPages(103), 0);
    // The new value must also reach the page's document, not just come back through the getter.
    EXPECT_FLOAT_EQ(document->GetExpInfo()->m_fLidTemp, 103.0f);
    float value = 0;
    EXPECT_EQ(window->GetLidTemperatureOfPages(&value), 0);
    EXPECT_FLOAT_EQ(value, 103.0f);
    EXPECT_EQ(window->SetSecondTemperatureOfPages(40), 0);
    EXPECT_EQ(window->GetSecondTemperatureOfPages(&value), 0);
    // The variable still held 103 from the lid, so reading 40 shows that the second getter wrote
    // its own value.
    EXPECT_FLOAT_EQ(value, 40.0f);
}

TEST_F(CAmploraDlgTest, ProjectsSavedOrDeletedReachTheOpenSetupPages)
{
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    // The library is set up on the test's folder before the window opens, so the pages start from
    // its empty list of projects.
    ASSERT_EQ(library->Initialize(Folder(), CString()), CReagentItemManager::RIM_OK);
    Open();
    Command(CAmploraDlg::IDC_PROJECTS);
    CPrjManageDlg& projects = window->GetPrjManageDlg();
    CPrjBaseInfoDlg& pane = projects.GetEditor().GetBaseInfo();
    const auto command = [&projects](UINT id) {
        projects.SendMessage(WM_COMMAND, id, 0);
        UiTestKit::Pump();
    };
    command(CPrjManageDlg::kNewId);
    pane.m_edName.SetText(u"Saved later", FALSE, TRUE);
    // The name is set from code, so the pane is then sent the edited message with the name field's
    // tag, which tells it which field changed.
    pane.SendMessage(CMyNewEdit::kTextEdited, CPrjBaseInfoDlg::kNameTag, 0);
    projects.GetEditor().SendMessage(WM_COMMAND, CPrjManageBaseInfoDlg::kSegmentAppendId, 0);
    // The set-up page was already open before the project existed, so rows can reach its chooser
    // only if the project area passes its changes on.
    CMyLstCtrl& chooser = Work().GetPageAt(0)->GetSetupPage().GetChooser();
    EXPECT_EQ(chooser.GetRowCount(), 0) << "an unsaved project is not offered";
    command(CPrjManageDlg::kSaveId);
    ASSERT_EQ(chooser.GetRowCount(), 1);
    EXPECT_EQ(chooser.GetCellText(0, 2), u"Saved later");

    // Deleting asks first, so the Yes must be waiting before the command is sent.
    AnswerTips(1, IDYES);
    command(CPrjManageDlg::kDeleteId);
    EXPECT_EQ(chooser.GetRowCount(), 0);
    // The library is a single shared instance, so it is dropped here and the next test does not
    // start with this folder's projects.
    CReagentItemManager::DestroyInstance();
}

} // namespace

// Goes with the closing test, where Esc is handled like the close button. Inside a text field it
// must not be, or a key pressed while typing would bring up the exit question.
TEST_F(CAmploraDlgTest, EscAsksToExitOnlyOutsideTextFields)
{
    Open();
    ExpectEscAsksToExitOnlyOutsideTextFields();
}
