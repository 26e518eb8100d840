// The simplified main window, headless: its experiments container and tab strip, resuming the
// first run the start page kept, the instrument watchdog on the manual clock (also while a page
// runs), and every way of closing it.

#include "tests/shell/ExperimentsAreaSupport.h"

#include "controls/CMyLstCtrl.h"
#include "external/devora/CInstanceDemo.h"
#include "shell/UserLevel.h"
#include "simple/CAssaySelDlg.h"
#include "simple/CVexaIvdDlg.h"
#include "simple/CVexaSimpleDlg.h"

#include <filesystem>
#include <fstream>

namespace {

// The base supplies the window and the simulated instrument; the helpers below go through the
// window, so they are valid only after Open().
class CVexaIvdDlgTest : public MainWindowTest<CVexaIvdDlg>
{
protected:
    void SetUp() override
    {
        ExperimentsAreaTest::SetUp();
        // Set before any test opens the window, so the window starts under the simplified user
        // level.
        theApp.m_user.m_nLevel = USER_LEVEL_SIMPLIFIED;
    }

    void TearDown() override
    {
        // The window goes first, while the application data it was opened with still exists, and
        // the global pointer must be null by then. The two lists belong to the application object,
        // so they are emptied to keep one test's templates out of the next.
        CloseWindow();
        EXPECT_EQ(g_pVexaIvdDlg, nullptr);
        theApp.m_templateCatalogue.RemoveAll();
        theApp.m_userTemplates.RemoveAll();
        ExperimentsAreaTest::TearDown();
    }

    CVexaWorkDlg& Work() { return window->GetWorkDlg(); }
    CVexaIvdFileManagerDlg& Strip() { return Work().GetVexaTabStrip(); }

    void ClickPlusBox()
    {
        // The box is asked for at each click because it moves right with every new tab; an earlier
        // position would miss it.
        const CPoint centre = Strip().GetPlusBox().CenterPoint();
        UiTestKit::Click(&Strip(), centre);
        UiTestKit::Pump();
    }
};

TEST_F(CVexaIvdDlgTest, OpensWithOnePageAndThePlusBoxFollowsTheLastTab)
{
    Open();
    EXPECT_EQ(g_pVexaIvdDlg, window.get());
    EXPECT_EQ(window->GetWindowTextString(), u"VEXA V2.1.14");
    ASSERT_EQ(Work().GetPageCount(), 1);
    EXPECT_EQ(&Work().GetTabStrip(), static_cast<CFileManageDlg*>(&Strip()));

    // The container under the caption band, the strip along its bottom right of a 60-pixel band.
    CRect container;
    Work().GetWindowRect(&container);
    window->ScreenToClient(&container);
    // As high as the client less both borders and the band above it: a gap of one border stays
    // above the bottom border.
    EXPECT_EQ(container, CRect(4, 60, 1916, 1022));
    CRect strip;
    Strip().GetWindowRect(&strip);
    Work().ScreenToClient(&strip);
    // These are container coordinates: 1912 is its width, 1916 less 4, and 962 its height, 1022
    // less 60. The strip therefore ends flush with the container's right and bottom edges.
    EXPECT_EQ(strip, CRect(60, 962 - theApp.m_nTabStripHeight, 1912, 962));

    // Three tab counts are checked but only two clicks made, since the window starts with one tab.
    // The box stands 5 pixels after the last tab: with tabs 100 wide, two of them would put it at
    // 16 + 200 + 5 = 221.
    for (int tabs = 1; tabs <= 3; ++tabs) {
        SCOPED_TRACE(tabs);
        const CRect box = Strip().GetPlusBox();
        EXPECT_EQ(box.left, 16 + tabs * Strip().GetCurrentTabWidth() + 5);
        EXPECT_EQ(box.Width(), 16);
        EXPECT_EQ(box.top, (38 - 16) / 2);
        if (tabs < 3) {
            ClickPlusBox();
            EXPECT_EQ(Strip().GetTabCount(), tabs + 1);
            // The new page and the new tab carry the same id, which is how the strip and the
            // container find each other's current item.
            EXPECT_EQ(Work().GetCurrentPage()->GetPageId(), Strip().GetCurrentTab()->serialNumber);
        }
    }
    // Switching to an id without a page hides the current one and shows none.
    CMiddleDlg* shown = Work().GetCurrentPage();
    // An id below zero or above the counter is refused and the current page stays visible. 0
    // passes both limits but belongs to no page, so it succeeds and leaves nothing shown.
    EXPECT_EQ(Work().SelectPage(-1), CWorkDlg::SELECT_NEGATIVE_ID);
    EXPECT_EQ(Work().SelectPage(CMyPageSwitchBt::lastSerialNumber + 1), CWorkDlg::SELECT_ABOVE_COUNTER);
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(Work().SelectPage(0), CWorkDlg::SELECT_OK);
    EXPECT_FALSE(shown->IsWindowVisible());
}

TEST_F(CVexaIvdDlgTest, ResumesOnlyTheFirstChosenRecord)
{
    const CString first = SaveExperiment("Interrupted.qstd");
    const CString second = SaveExperiment("Second.qstd");
    PowerOffRecordStore& store = theApp.m_powerOffStore;
    ASSERT_EQ(store.Add(RecordOf(first)), 0);
    ASSERT_EQ(store.Add(RecordOf(second)), 0);
    // Both records are chosen, yet only the first is opened. Its record leaves the store, so the
    // second moves up and is found at index 0.
    theApp.m_resumeIndexes.AddTail(0);
    theApp.m_resumeIndexes.AddTail(1);

    Open();
    ASSERT_EQ(Work().GetPageCount(), 1);
    EXPECT_EQ(Strip().GetTabAt(0)->GetWindowTextString(), u"Interrupted");
    EXPECT_EQ(Strip().GetTabAt(0)->ownerText, first);
    ASSERT_EQ(store.GetCount(), 1);
    tagPowerOffRecord left;
    ASSERT_EQ(store.GetAt(0, &left), 0);
    EXPECT_EQ(left.filePath, second);
}

TEST_F(CVexaIvdDlgTest, AResumedFileThatIsGoneLeavesNoPageAndKeepsTheRecord)
{
    PowerOffRecordStore& store = theApp.m_powerOffStore;
    ASSERT_EQ(store.Add(RecordOf(PathOf("Gone.qstd"))), 0);
    theApp.m_resumeIndexes.AddTail(0);
    // The message comes up while the window opens, so its answer is prepared before Open().
    AnswerTips(1);
    Open();
    EXPECT_EQ(tips, std::vector<CString>{TextOf(253)});
    EXPECT_EQ(Work().GetPageCount(), 0);
    EXPECT_EQ(store.GetCount(), 1);

    // An index the store does not hold opens an empty page instead.
    window->DestroyWindow();
    theApp.m_resumeIndexes.RemoveAll();
    theApp.m_resumeIndexes.AddTail(5);
    Open();
    EXPECT_EQ(Work().GetPageCount(), 1);
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(CVexaIvdDlgTest, TheWatchdogFindsTheLostLinkAndTheRestoredOneAlsoWhileAPageRuns)
{
    Open();
    CMiddleDlg* page = Work().GetCurrentPage();
    // The counter shows the rhythm used in the watchdog tests: six ticks only count, the seventh
    // resets it to 0 and does the check.
    Ticks(6);
    EXPECT_EQ(window->GetPollCounter(), 6);
    Ticks(1);
    EXPECT_EQ(window->GetPollCounter(), 0);
    EXPECT_EQ(page->GetCanRun(), 1);

    MarkRunning(page);
    // Status 1 means the instrument is running, and the lost link goes unnoticed for a full round
    // of seven ticks.
    sim->SetInstanceStatus(1);
    sim->LoseLink(-1);
    Ticks(7);
    EXPECT_EQ(sim->GetInstanceStatus(), 1); // running: reported able, not checked
    // Only the instrument's status goes back to idle; the page is still marked as running. The
    // next poll finds the loss, which shows that the instrument's status decides whether the link
    // is checked.
    sim->SetInstanceStatus(0);
    Ticks(7);
    EXPECT_EQ(sim->GetInstanceStatus(), 2);
    EXPECT_EQ(page->GetCanRun(), 0);

    // A lost instrument that answers again is idle and able at the next poll; one that does not
    // stays lost.
    Ticks(7);
    EXPECT_EQ(sim->GetInstanceStatus(), 2);
    sim->RestoreLink();
    Ticks(7);
    EXPECT_EQ(sim->GetInstanceStatus(), 0);
    EXPECT_EQ(page->GetCanRun(), 1);
    // Ends the run so that the page is idle when TearDown closes the window, since closing is
    // refused while a run goes on.
    EndRun(page);
}

TEST_F(CVexaIvdDlgTest, WithOnlyTheDemoTheRegistrySearchesAgainEverySeventhTick)
{
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    // The simulator is taken out and the demo put in before the window opens, so the registry
    // holds one instrument and none that is real.
    registry->RemoveInstance(sim);
    registry->CreateInstanceDemo(u"user");
    ASSERT_TRUE(registry->Initialize(Folder(), 0));
    ASSERT_EQ(registry->GetInstanceCount(), 1);
    Open();
    CMiddleDlg* page = Work().GetCurrentPage();
    MarkRunning(page);
    Ticks(7);
    EXPECT_EQ(registry->GetInstanceCount(), 1);

    // An instrument that turns up is found while the page runs; the running page keeps the
    // instrument it runs on.
    std::ofstream(folder.File("Devora.ini")) << "[Simulator]\nEnabled=1\nName=Found\nSerialNumber=F1\n";
    // The seven ticks before have brought the counter back to 0. Six more must therefore find
    // nothing, and the new instrument appears only with the next one, the fourteenth in all.
    Ticks(6);
    EXPECT_EQ(registry->GetInstanceCount(), 1);
    Ticks(1);
    ASSERT_EQ(registry->GetInstanceCount(), 2);
    const CExperimentInfo* info = page->GetExperimentData()->GetExpInfo();
    EXPECT_NE(info->GetInstrument(), u"Found");
    // The registry is a singleton, so the instrument found here is taken out again and does not
    // reach later tests.
    registry->RemoveInstance(registry->GetInstancePCR(u"Found", u"F1"));
    EndRun(page);
}

TEST_F(CVexaIvdDlgTest, EveryWayOfClosingIsRefusedWhileARunGoesOnAndAsksOtherwise)
{
    Open();
    CMiddleDlg* page = Work().GetCurrentPage();
    MarkRunning(page);
    // One answer for each way tried: the close button, WM_CLOSE, the system menu command and Esc.
    // All four must give the same refusal, text 313.
    AnswerTips(4);
    Command(CVexaIvdDlg::IDC_CLOSE);
    window->SendMessage(WM_CLOSE);
    window->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    UiTestKit::PressKey(VK_ESCAPE);
    UiTestKit::Pump();
    EXPECT_EQ(tips, std::vector<CString>(4, TextOf(313)));
    EXPECT_FALSE(window->HasEnded());
    EndRun(page);

    tips.clear();
    // With the run over, closing asks question 204 instead. IDNO keeps the window, and IDYES, this
    // time reached through Esc, ends it.
    AnswerTips(1, IDNO);
    Command(CVexaIvdDlg::IDC_CLOSE);
    EXPECT_EQ(tips, std::vector<CString>{TextOf(204)});
    EXPECT_FALSE(window->HasEnded());
    AnswerTips(1, IDYES);
    UiTestKit::PressKey(VK_ESCAPE);
    UiTestKit::Pump();
    EXPECT_TRUE(window->HasEnded());
}

TEST_F(CVexaIvdDlgTest, AnOpenedTemplateBecomesARowOnEveryPageInAFreshProgramFolder)
{
    SetProgramFolderForTesting(Folder());
    // Makes sure the folder is not there beforehand, so its existence later proves that opening
    // the template created it.
    ASSERT_FALSE(std::filesystem::exists(folder.File("Template")));
    Open();
    // Adds a second page, so the loop below covers two pages opened before the template as well as
    // the third, which the template itself brings.
    ClickPlusBox();
    const CString path = SaveExperiment("Flu.qsts", CExperimentData::FILE_KIND_TEMPLATE);
    UiTestKit::AnswerFileDialog(path);
    ASSERT_EQ(Work().OpenExperimentFileOfKind(CVexaWorkDlg::KIND_TEMPLATE), CWorkDlg::OPEN_OK);
    ASSERT_EQ(theApp.m_templateCatalogue.GetCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.File("Template/template.tl"))) << "kept for the next start";
    ASSERT_EQ(Work().GetPageCount(), 3);
    for (int i = 0; i < Work().GetPageCount(); ++i) {
        CMyLstCtrl& list = dynamic_cast<CVexaSimpleDlg*>(Work().GetPageAt(i))->GetAssayPage().GetList();
        ASSERT_EQ(list.GetRowCount(), 2) << "page " << i << ": the template and NONE";
        EXPECT_EQ(list.GetCellText(0, 2), CString(u"Flu")) << "page " << i;
    }
    // On the template's own page its row is also selected, index 0 ahead of "NONE".
    EXPECT_EQ(
        dynamic_cast<CVexaSimpleDlg*>(Work().GetCurrentPage())->GetAssayPage().GetList().GetSelectedRows(),
        std::vector<int>{0});
}

TEST_F(CVexaIvdDlgTest, OpeningByKindEntersTemplatesByTheirExactExtension)
{
    std::filesystem::create_directories(folder.File("Template"));
    // The folder name contains ".qsts" in the middle. A search through the whole path would take
    // the data file inside it for a template; only the ending of the file name may count.
    std::filesystem::create_directories(folder.File("old.qsts.d"));
    SetProgramFolderForTesting(Folder());
    // Already in the catalogue before it is opened, so the case of the same name checks that
    // opening it does not add a second entry.
    theApp.m_templateCatalogue.AddTail(tagTemplateFile{PathOf("Known.qsts"), u"Known.qsts", u"Known"});
    struct Case
    {
        const char* name;
        int fileKind;
        int openKind;
        int isTemplate;
    };
    // Upper.QSTS is saved as a template, yet the upper-case extension makes it open as an ordinary
    // experiment, outside the catalogue.
    const Case cases[] = {
        {"Run 1.qstd", CExperimentData::FILE_KIND_DATA, CVexaWorkDlg::KIND_DATA, 0},
        {"Flu.qsts", CExperimentData::FILE_KIND_TEMPLATE, CVexaWorkDlg::KIND_TEMPLATE, 1},
        {"Known.qsts", CExperimentData::FILE_KIND_TEMPLATE, CVexaWorkDlg::KIND_TEMPLATE, 1},
        {"Upper.QSTS", CExperimentData::FILE_KIND_TEMPLATE, 0, 0},
        {"old.qsts.d/Run 2.qstd", CExperimentData::FILE_KIND_DATA, 0, 0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = SaveExperiment(c.name, c.fileKind);
        UiTestKit::AnswerFileDialog(path);
        ASSERT_EQ(Work().OpenExperimentFileOfKind(c.openKind), CWorkDlg::OPEN_OK);
        CExperimentData* document = Work().GetCurrentPage()->GetExperimentData();
        EXPECT_EQ(document->GetBeTemplateFile(), c.isTemplate);
        EXPECT_EQ(Strip().GetCurrentTab()->ownerText, path);
        if (c.isTemplate) {
            // For a template the experiment's file path is the folder alone, without the file
            // name, while the tab keeps the full path.
            EXPECT_EQ(document->GetExpInfo()->GetFilePath(), CString::FromUtf8(folder.Path().string()));
        }
    }
    // Only the new template with the exact extension joined the catalogue.
    ASSERT_EQ(theApp.m_templateCatalogue.GetCount(), 2);
    EXPECT_EQ(theApp.m_templateCatalogue.GetAt(1)->strTitle, u"Flu");

    // Refusals: the same file again, a title already shown, a cancelled dialog, ten tabs.
    AnswerTips(2);
    UiTestKit::AnswerFileDialog(PathOf("Flu.qsts"));
    EXPECT_EQ(Work().OpenExperimentFileOfKind(2), CWorkDlg::OPEN_ALREADY_OPEN);
    std::filesystem::create_directories(folder.File("copy"));
    UiTestKit::AnswerFileDialog(SaveExperiment("copy/Flu.qsts"));
    EXPECT_EQ(Work().OpenExperimentFileOfKind(2), CWorkDlg::OPEN_CAPTION_USED);
    EXPECT_EQ(tips, (std::vector<CString>{TextOf(160), TextOf(161)}));
    UiTestKit::CancelFileDialog();
    EXPECT_EQ(Work().OpenExperimentFileOfKind(1), CWorkDlg::OPEN_CANCELLED);
    // Fills the strip to exactly ten tabs with the "+" box, after which opening a file is refused
    // with the limit filled into text 159.
    while (Strip().GetTabCount() < 10) {
        ClickPlusBox();
    }
    tips.clear();
    AnswerTips(1);
    EXPECT_EQ(Work().OpenExperimentFileOfKind(1), CWorkDlg::OPEN_TOO_MANY);
    CString tooMany;
    tooMany.Format(TextOf(159), 10);
    EXPECT_EQ(tips, std::vector<CString>{tooMany});
    // The "+" box is not held back by that limit.
    ClickPlusBox();
    EXPECT_EQ(Strip().GetTabCount(), 11);
}

TEST_F(CVexaIvdDlgTest, OnlyTheSystemMinimiseTakesASnapshot)
{
    Open();
    Command(CVexaIvdDlg::IDC_MINIMISE);
    EXPECT_FALSE(window->HasSnapshot());
    // Restored first, so that the second minimise starts from a normal window and the snapshot can
    // come only from the system command.
    window->ShowWindow(SW_RESTORE);
    window->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(window->HasSnapshot());
}

} // namespace

TEST_F(CVexaIvdDlgTest, EscAsksToExitOnlyOutsideTextFields)
{
    // The window must be open first; the shared helper then does the key presses and checks.
    Open();
    ExpectEscAsksToExitOnlyOutsideTextFields();
}
