// The full workflow's main window, headless: the areas behind the navigation buttons, resuming the
// runs the start page kept, the instrument poll on the manual clock, and closing.

#include "shell/CAmploraDlg.h"
#include "ExperimentsAreaSupport.h"
#include "external/cyclonix/CReagentItemManager.h"

#include <memory>

namespace {

class CAmploraDlgTest : public ExperimentsAreaTest
{
protected:
    std::unique_ptr<CAmploraDlg> window;

    void TearDown() override
    {
        if (window) {
            window->DestroyWindow();
            window.reset();
        }
        EXPECT_EQ(g_pMainDlg, nullptr);
        ExperimentsAreaTest::TearDown();
    }

    void Open()
    {
        window = std::make_unique<CAmploraDlg>();
        ASSERT_TRUE(window->Create(102, nullptr));
        window->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    CWorkDlg& Work() { return window->GetWorkDlg(); }

    void Ticks(int count) { UiTestKit::AdvanceClock(clock, static_cast<ULONGLONG>(count) * 1000); }

    void Command(UINT id) { window->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    tagPowerOffRecord RecordOf(const CString& path)
    {
        tagPowerOffRecord record;
        record.filePath = path;
        record.serialNumber = u"SIM000001";
        record.segment = 1;
        return record;
    }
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
        for (int area = 1; area <= 3; ++area) {
            EXPECT_EQ(window->GetNavigationButton(area).state,
                      area == c.area ? BUTTON_PRESSED : BUTTON_NORMAL);
        }
    }
}

TEST_F(CAmploraDlgTest, ResumesTheRecordsWhoseFilesOpenAndKeepsTheOthers)
{
    const CString missing = PathOf("Gone.qstd");
    const CString present = SaveExperiment("Interrupted.qstd");
    PowerOffRecordStore& store = theApp.m_powerOffStore;
    ASSERT_EQ(store.Add(RecordOf(missing)), 0);
    ASSERT_EQ(store.Add(RecordOf(present)), 0);
    theApp.m_resumeIndexes.AddTail(0);
    theApp.m_resumeIndexes.AddTail(1);

    AnswerTips(1);
    Open();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], TextOf(253));
    // One page, the resumed one on its run monitor; no empty page beside it.
    ASSERT_EQ(Work().GetPageCount(), 1);
    CMiddleDlg* page = Work().GetCurrentPage();
    EXPECT_EQ(page->GetCurrentPage(), 4);
    EXPECT_EQ(Work().GetTabStrip().GetTabAt(0)->GetWindowTextString(), u"Interrupted");
    // The handed record is gone; the one whose file is missing stays to be tried again.
    ASSERT_EQ(store.GetCount(), 1);
    tagPowerOffRecord left;
    ASSERT_EQ(store.GetAt(0, &left), 0);
    EXPECT_EQ(left.filePath, missing);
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
    EXPECT_EQ(Work().GetCurrentPage()->GetCurrentPage(), 1);
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(CAmploraDlgTest, ThePollFindsTheLostLinkAndTheRestoredOneEverySeventhTick)
{
    Open();
    CMiddleDlg* page = Work().GetCurrentPage();
    Ticks(6);
    EXPECT_EQ(window->GetPollCounter(), 6);
    Ticks(1);
    EXPECT_EQ(window->GetPollCounter(), 0);
    EXPECT_EQ(page->GetCanRun(), 1);

    sim->LoseLink(-1);
    Ticks(6);
    EXPECT_EQ(sim->GetInstanceStatus(), 0);
    Ticks(1);
    EXPECT_EQ(sim->GetInstanceStatus(), 2);
    EXPECT_EQ(page->GetCanRun(), 0);
    EXPECT_EQ(page->GetConnectionLabel().GetWindowTextString(), TextOf(315));

    // Nothing is polled while a page runs; the count waits where it stood.
    sim->RestoreLink();
    Ticks(3);
    MarkRunning(page);
    Ticks(20);
    EXPECT_EQ(window->GetPollCounter(), 3);
    EXPECT_EQ(sim->GetInstanceStatus(), 2);
    EndRun(page);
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
    AnswerTips(3);
    Command(CAmploraDlg::IDC_CLOSE);
    window->SendMessage(WM_CLOSE);
    UiTestKit::PressKey(VK_ESCAPE);
    UiTestKit::Pump();
    EXPECT_EQ(tips, std::vector<CString>(3, TextOf(313)));
    EXPECT_FALSE(window->HasEnded());
    EndRun(page);
    EXPECT_EQ(Work().GetTabStrip().GetTabAt(0)->running, 0);

    tips.clear();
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
    UiTestKit::AnswerFileDialog(path);
    press(Work().GetCurrentPage()->GetFuncBar().GetOpenButton());
    ASSERT_EQ(Work().GetTabStrip().GetTabCount(), 3);
    EXPECT_EQ(Work().GetTabStrip().GetCurrentTab()->GetWindowTextString(), u"Run 7");
}

TEST_F(CAmploraDlgTest, TemperaturesGoToTheInstrumentsOfThePages)
{
    Open();
    CExperimentData* document = Work().GetCurrentPage()->GetExperimentData();
    EXPECT_EQ(window->SetLidTemperatureOfPages(103), 0);
    EXPECT_FLOAT_EQ(document->GetExpInfo()->m_fLidTemp, 103.0f);
    float value = 0;
    EXPECT_EQ(window->GetLidTemperatureOfPages(&value), 0);
    EXPECT_FLOAT_EQ(value, 103.0f);
    EXPECT_EQ(window->SetSecondTemperatureOfPages(40), 0);
    EXPECT_EQ(window->GetSecondTemperatureOfPages(&value), 0);
    EXPECT_FLOAT_EQ(value, 40.0f);
}

TEST_F(CAmploraDlgTest, ProjectsSavedOrDeletedReachTheOpenSetupPages)
{
    CReagentItemManager* library = CReagentItemManager::GetInstance();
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
    pane.SendMessage(CMyNewEdit::kTextEdited, CPrjBaseInfoDlg::kNameTag, 0);
    projects.GetEditor().SendMessage(WM_COMMAND, CPrjManageBaseInfoDlg::kSegmentAppendId, 0);
    CMyLstCtrl& chooser = Work().GetPageAt(0)->GetSetupPage().GetChooser();
    EXPECT_EQ(chooser.GetRowCount(), 0) << "an unsaved project is not offered";
    command(CPrjManageDlg::kSaveId);
    ASSERT_EQ(chooser.GetRowCount(), 1);
    EXPECT_EQ(chooser.GetCellText(0, 2), u"Saved later");

    AnswerTips(1, IDYES);
    command(CPrjManageDlg::kDeleteId);
    EXPECT_EQ(chooser.GetRowCount(), 0);
    CReagentItemManager::DestroyInstance();
}

} // namespace
