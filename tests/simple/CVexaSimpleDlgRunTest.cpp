// Runs of the one-page workspace on the simulated instrument and the manual clock: a whole run
// from choosing the assay and loading the samples to the report read back with openpyxl, every
// refused start, a stop mid-run, and a run resumed after its program was killed.

#include "SimplePageTestSupport.h"

#include "tests/analysis/ExportReadBack.h"
#include "tests/workspace/KilledRunSupport.h"
#include "workspace/CExpRunCtrl.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Enough cycles to start without a question: the refusal table shows that 14 cycles bring up the
// one about too few.
constexpr int kCycles = 20;
// The message box darkens the page beneath it by this alpha of black.
constexpr int kBackdropDimming = 0x20;

// Adds the run-specific steps to the page fixture. After OpenReadyPage the page could start at
// once, and time passes for the run threads only when a test moves the clock.
class CVexaSimpleDlgRunTest : public SimplePageTest
{
protected:
    // The instrument's count of block commands before a case.
    int commands = 0;

    // A page with the assay chosen and its samples loaded, ready to run.
    void OpenReadyPage(int cycles = kCycles)
    {
        // The template and the assay have to exist before the window opens and the assay is chosen
        // on the page.
        ChooseReportTemplate();
        AddRunnableAssay(cycles);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        ChooseAssayAndLoadSamples();
        // The runs here do without the lid's heating, which the simulated lid takes minutes for.
        Page()->GetExperimentData()->GetExpInfo()->m_nLidHeater = 0;
        // From here on the run threads move only with the clock.
        clock.SetAdvanceOnSleep(false);
        // The tests compare tips as a whole vector, so anything recorded while the page was set up
        // must not remain in it.
        tips.clear();
    }

    // How many pixels of the control, as it shows now, the message's dimmed picture of the page
    // does not show.
    static int PixelsNotDimmedFrom(CWnd& message, CWnd& control)
    {
        const CImage shown = UiTestKit::Render(&message);
        const CImage face = UiTestKit::Render(&control);
        CRect rect;
        control.GetWindowRect(&rect);
        // The control's rectangle is moved into the message's coordinates, so pixel (x, y) of the
        // control lies at (rect.left + x, rect.top + y) in the message's picture.
        message.ScreenToClient(&rect);
        int differing = 0;
        for (int y = 0; y < rect.Height(); ++y) {
            for (int x = 0; x < rect.Width(); ++x) {
                const COLORREF below = face.GetPixel(x, y);
                const COLORREF dimmed = shown.GetPixel(rect.left + x, rect.top + y);
                const auto channelOff = [](int original, int seen) {
                    // Black at alpha 32 leaves 223/255 of a channel: 200 becomes 44600 / 255 =
                    // 174. Values from 172 to 176 pass, which leaves room for a different rounding
                    // in the drawing.
                    return std::abs(original * (255 - kBackdropDimming) / 255 - seen) > 2;
                };
                if (channelOff(GetRValue(below), GetRValue(dimmed)) ||
                    channelOff(GetGValue(below), GetGValue(dimmed)) ||
                    channelOff(GetBValue(below), GetBValue(dimmed))) {
                    ++differing;
                }
            }
        }
        return differing;
    }

    // The value of a cell as read back, without its kind; empty when the cell is not there.
    static std::string CellValue(const std::set<std::string>& facts, const std::string& book,
                                 const std::string& sheet, const std::string& ref)
    {
        // The closing tab belongs to the prefix; without it a search for D1 would also match D13.
        const std::string prefix = "cell\t" + book + "\t" + sheet + "\t" + ref + "\t";
        for (const std::string& fact : facts) {
            if (fact.rfind(prefix, 0) == 0) {
                // Behind the prefix come a one-letter kind and a tab, which the 2 skips. A fact
                // ending in s, tab, "S-2" gives "S-2" with its quotation marks, so expected texts
                // carry them too.
                return fact.substr(prefix.size() + 2);
            }
        }
        return {};
    }
};

TEST_F(CVexaSimpleDlgRunTest, AWholeRunEndsWithItsReportWrittenAfterTheRunThreadIsFree)
{
    OpenReadyPage();
    CVexaSimpleDlg* page = Page();
    CExperimentData* document = page->GetExperimentData();
    EXPECT_EQ(page->GetCurrentSubPage(), CVexaSimpleDlg::kSampleSubPage)
        << "the samples come up after the assay";
    // Tubes are counted along the rows of twelve, so index 0 is A1 and index 12 is B1.
    EXPECT_EQ(document->GetTubeInfoAt(12)->GetSampleID(), u"S-2");
    EXPECT_EQ(page->GetAssayPage().GetCommentsEdit().GetText(), u"from Flu") << "the assay's comments";
    CMySegDlg& protocol = page->GetSamplePage().GetProtocol();
    const CString cycleCount = TextOf(238) + u":" + CString(std::to_string(kCycles).c_str());
    EXPECT_EQ(protocol.CycleText(0), cycleCount) << "the header says what the number counts";

    const CString report = Folder() + u"Run1.xlsx";
    // All three start with the value that fails the checks below, so an end message that never
    // appears cannot pass unnoticed.
    bool threadFreeAtTheEnd = false;
    bool reportBeforeTheMessage = true;
    int staleButtonPixels = -1;
    UiTestKit::AnswerFileDialog(Folder() + u"Run1.qstd");
    // Queued before the start because the box appears much later, inside RunToEnd. The handler
    // holds references to locals of this test, which are still alive then.
    UiTestKit::AnswerDialog([&](CDialog& dialog) {
        auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
        tips.push_back(box.textLabel.GetWindowTextString());
        // Pending paint messages are handled first, so that the pictures compared next show the
        // finished state.
        UiTestKit::Pump();
        staleButtonPixels = PixelsNotDimmedFrom(box, page->GetRunStopButton());
        // The run's end message: the run thread does not wait for it (it ends while the message
        // shows; a thread waiting for this one would let the join time out), and the report
        // follows it.
        threadFreeAtTheEnd = page->GetRunCtrl()->WaitRunThread(10000) != FALSE;
        // Looked up while the box is still open and the thread has already ended: the report must
        // not exist until the box is closed.
        reportBeforeTheMessage = PathFileExists(report) != FALSE;
        box.EndDialog(IDOK);
    });
    // Taken before the click as the lower limit for the start time in the file. Both are whole
    // seconds, so equal values are allowed.
    const std::int64_t beforeStart = _time64(nullptr);
    Click(page->GetRunStopButton());
    EXPECT_TRUE(page->IsRunning());
    const std::vector<CString> starts = UiTestKit::FileDialogStarts();
    ASSERT_EQ(starts.size(), 1u);
    const CString dataFolder = CPublicInfo::GetInstance()->GetUserDataSavePath();
    // The + 1 keeps the last slash, because the data folder is compared with its own slash at the
    // end.
    EXPECT_EQ(starts[0].Left(starts[0].ReverseFind(u'/') + 1), dataFolder)
        << "the save dialog opens in the user's data folder: " << starts[0].ToUtf8();
    EXPECT_GT(starts[0].GetLength(), dataFolder.GetLength()) << "with the proposed file name";
    EXPECT_EQ(UiTestKit::FileDialogFilters(), std::vector<CString>{u"Experiment File(*.qstd)|*.qstd||"});
    EXPECT_EQ(page->GetNameStatic().GetWindowTextString(), u"Run1");
    // The record is there as long as the run goes on and is gone after its end, so a later start
    // finds nothing to resume.
    EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 1);
    ASSERT_NO_FATAL_FAILURE(RunToEnd());

    EXPECT_EQ(tips, std::vector<CString>{TextOf(155)});
    EXPECT_EQ(staleButtonPixels, 0) << "the message dims the page as it is after the run, Run button idle";
    EXPECT_TRUE(threadFreeAtTheEnd);
    EXPECT_FALSE(reportBeforeTheMessage);
    EXPECT_FALSE(page->IsRunning());
    EXPECT_EQ(document->GetAmplifyDataNum(), kCycles);
    EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0);
    EXPECT_EQ(page->GetRunStopButton().GetWindowTextString(), TextOf(4));
    EXPECT_TRUE(page->GetRunStopButton().IsWindowEnabled());
    EXPECT_EQ(page->GetAssayPage().mode, 3);
    // A second document reads the file from disk, so the checks do not rest on what the page still
    // holds in memory.
    CExperimentData saved;
    ASSERT_EQ(saved.OpenFile(Folder() + u"Run1.qstd"), 0);
    EXPECT_EQ(saved.GetAmplifyDataNum(), kCycles) << "the run's data file holds the run";
    // The run's own start and length, kept in its file.
    EXPECT_GE(saved.GetStartTime(), beforeStart);
    EXPECT_GE(saved.GetEndTime(), saved.GetStartTime());
    EXPECT_LT(saved.GetEndTime() - saved.GetStartTime(), 3600) << "a run of " << kCycles << " short cycles";
    EXPECT_EQ(saved.GetExpInfo()->GetTotalSec(), saved.GetEndTime() - saved.GetStartTime());
    // No step stays marked as running, and the header counts no cycle any more.
    for (const CLinkNode<CSegItemInfo>* segment = protocol.Segments().head; segment != nullptr;
         segment = segment->next) {
        for (const CLinkNode<CStepItemInfo>* step = segment->value.m_lnkStep.head; step != nullptr;
             step = step->next) {
            EXPECT_EQ(step->value.m_bSelected, 0);
        }
    }
    EXPECT_EQ(protocol.CycleText(0), cycleCount);
    const CString data = Folder() + u"Run1_Data.xlsx";
    // The comparison includes the order: the report is opened first, then the data workbook.
    EXPECT_EQ(UiTestKit::OpenedDocuments(), (std::vector<CString>{report, data})) << "opened, not launched";

    // The simulated plate holds no copies of the target in A1 and B1: the positive control shows no
    // Ct, which makes the sample's judgement "Invalid" on its report sheet.
    const std::set<std::string> facts =
        ReadBackExport(folder.File("listing.txt"), {report.ToUtf8(), data.ToUtf8()});
    EXPECT_TRUE(facts.count("sheet\tRun1.xlsx\tS-2"));
    EXPECT_EQ(CellValue(facts, "Run1.xlsx", "S-2", "D13"), "\"S-2\"");
    EXPECT_EQ(CellValue(facts, "Run1.xlsx", "S-2", "D18"), "\"Invalid\"");
    // The data workbook's result list: P-1 in A1 above S-2 in B1, neither with a Ct.
    std::string row;
    const std::string idCells = "cell\tRun1_Data.xlsx\tResult\tE";
    for (const std::string& fact : facts) {
        const std::string tail = "\ts\t\"S-2\"";
        // The length is tested first, because the subtraction in the comparison would wrap around
        // for a fact shorter than the tail.
        if (fact.rfind(idCells, 0) == 0 && fact.size() > tail.size() &&
            fact.compare(fact.size() - tail.size(), tail.size(), tail) == 0) {
            // Takes what stands between the column letter and the next tab: a fact for cell E4
            // gives "4".
            row = fact.substr(idCells.size(), fact.find('\t', idCells.size()) - idCells.size());
        }
    }
    // The cells below are named with fixed rows, 3 for P-1 and 4 for S-2, so a wrong row has to
    // stop the test here.
    ASSERT_EQ(row, "4") << "S-2 is listed";
    EXPECT_EQ(CellValue(facts, "Run1_Data.xlsx", "Instrument", "F4"),
              "\"" + saved.GetStartTimeString().ToUtf8() + "\"");
    EXPECT_EQ(CellValue(facts, "Run1_Data.xlsx", "Instrument", "F6"),
              "\"" + saved.GetTotalTimeString().ToUtf8() + "\"");
    EXPECT_EQ(CellValue(facts, "Run1_Data.xlsx", "Result", "E3"), "\"P-1\"");
    for (const char* ref : {"G3", "G4"}) {
        EXPECT_EQ(CellValue(facts, "Run1_Data.xlsx", "Result", ref), "\"Flu A\"") << ref;
    }
    for (const char* ref : {"H3", "H4"}) {
        EXPECT_EQ(CellValue(facts, "Run1_Data.xlsx", "Result", ref), "\"N/A\"") << ref;
    }
}

// One way to make a start fail. The loop runs prepare, StartRun with the answer queued, the checks
// and then undo, so each case begins from a page that could start.
struct tagRefusal
{
    const char* name;
    std::function<void()> prepare;
    int code;
    int text; // 0: refused without a message
    // Queued for the message box; IDNO declines where the box asks whether to run anyway.
    int answer;
    // Empty where the refused start leaves nothing to take back, as with a command that fails only
    // once.
    std::function<void()> undo;
};

TEST_F(CVexaSimpleDlgRunTest, EachRefusedStartTellsWhyAndKeepsTheRunData)
{
    OpenReadyPage();
    // The document is fetched anew at each use instead of being kept as a pointer.
    auto document = [this]() { return Page()->GetExperimentData(); };
    auto protocol = [document](const CLinkList<CSegItemInfo>& segments) { document()->SetSegment(segments); };
    auto restore = [protocol]() { protocol(TwoStepProtocol(kCycles)); };
    // A protocol whose first step is firstStep degrees, on a block left at 60.
    auto warmBlock = [this, protocol](float firstStep) {
        CLinkList<CSegItemInfo> segments = TwoStepProtocol(kCycles);
        segments.GetAt(0)->GetStepAt(0)->m_fTemperature = firstStep;
        protocol(segments);
        sim->SetBlockTemperature(60.0f, 60.0f, 60.0f, 4.0f, 0);
        // The simulated block follows the clock, so the command alone does not bring it to 60;
        // time has to pass before the start reads it.
        clock.Advance(120000);
        // Counted again here, because the command that warmed the block is not one the start has
        // sent.
        commands = sim->GetCommandCount("SetBlockTemperature");
    };
    // The block has to be cold again and the protocol restored, or the door and file dialog cases
    // would be refused for the warm block before they reach their own check.
    auto coolBlock = [this, restore]() {
        restore();
        sim->SetBlockTemperature(25.0f, 25.0f, 25.0f, 4.0f, 0);
        clock.Advance(120000);
    };
    const tagRefusal cases[] = {
        {"no instrument shown", [this]() { Page()->GetInstrumentCombo().SetCurSel(-1); },
         CMiddleDlg::START_NO_INSTRUMENT, 0, IDOK,
         [this]() { Page()->SelectInstrument(u"Amplora-Sim", u"SIM000001"); }},
        {"instrument running", [this]() { sim->SetInstanceStatus(1); }, CMiddleDlg::START_NO_INSTRUMENT, 475,
         IDOK, [this]() { sim->SetInstanceStatus(0); }},
        {"no report template, asked before the empty protocol",
         [protocol]() {
             // Both the template and the segments are missing here; the expected code shows which
             // of the two is checked first.
             ClearReportTemplates();
             protocol(CLinkList<CSegItemInfo>());
         },
         CVexaSimpleDlg::START_NO_REPORT_TEMPLATE, 521, IDOK,
         [restore]() {
             ChooseReportTemplate();
             restore();
         }},
        {"no segment", [protocol]() { protocol(CLinkList<CSegItemInfo>()); }, CMiddleDlg::START_NO_SEGMENT,
         224, IDOK, restore},
        {"no step scans, not run anyway",
         [protocol]() {
             // The second step is the only one that scans, so taking its scan away leaves a
             // protocol that would collect nothing.
             CLinkList<CSegItemInfo> segments = TwoStepProtocol(kCycles);
             segments.GetAt(0)->GetStepAt(1)->SetNoneCollect();
             protocol(segments);
         },
         CMiddleDlg::START_NO_ACQUISITION, 225, IDNO, restore},
        {"few cycles, not run anyway", [protocol]() { protocol(TwoStepProtocol(14)); },
         CMiddleDlg::START_FEW_CYCLES, 316, IDNO, restore},
        {"no sample",
         [document]() {
             // Both loaded tubes have to lose their type; one remaining sample would be enough to
             // pass this check.
             document()->GetTubeInfoAt(0)->SetSampleType(SAMPLE_TYPE_NONE);
             document()->GetTubeInfoAt(12)->SetSampleType(SAMPLE_TYPE_NONE);
         },
         CMiddleDlg::START_NO_SAMPLE, 312, IDOK,
         [document]() {
             document()->GetTubeInfoAt(0)->SetSampleType(SAMPLE_TYPE_POSITIVE);
             document()->GetTubeInfoAt(12)->SetSampleType(SAMPLE_TYPE_UNKNOWN);
         }},
        {"a sample without ID", [document]() { document()->GetTubeInfoAt(12)->SetSampleID(CString()); },
         CMiddleDlg::START_NO_SAMPLE_ID, 299, IDOK,
         [document]() { document()->GetTubeInfoAt(12)->SetSampleID(u"S-2"); }},
        {"block unreadable", [this]() { sim->FailCommandOnce("ReadBlockTemperature"); },
         CMiddleDlg::START_BLOCK_UNREADABLE, 271, IDOK, nullptr},
        {"block warm, cooling refused",
         [this, warmBlock]() {
             warmBlock(40.0f);
             // Set after warmBlock, which sends the same command itself and would otherwise use up
             // the single failure.
             sim->FailCommandOnce("SetBlockTemperature");
             ++commands; // sent, and refused
         },
         CMiddleDlg::START_COOLING_FAILED, 272, IDOK, coolBlock},
        {"block warm, cooled on the way out",
         [this, warmBlock]() {
             // With a first step of 40 the start sends one cooling command before it refuses. With
             // 50 in the next case it sends none, so the expected count is not raised there.
             warmBlock(40.0f);
             ++commands; // the block is sent to the first step
         },
         CMiddleDlg::START_BLOCK_TOO_WARM, 270, IDOK, coolBlock},
        {"block warm, first step too hot to cool to", [warmBlock]() { warmBlock(50.0f); },
         CMiddleDlg::START_BLOCK_TOO_WARM, 270, IDOK, coolBlock},
        {"door state unreadable", [this]() { sim->FailCommandOnce("QueryState"); },
         CMiddleDlg::START_STATE_UNREADABLE, 421, IDOK, nullptr},
        {"door open", [this]() { sim->SetQueryStateValue(1); }, CVexaSimpleDlg::START_DOOR_OPEN, 422, IDOK,
         [this]() { sim->SetQueryStateValue(0); }},
        {"file dialog cancelled", []() { UiTestKit::CancelFileDialog(); },
         CVexaSimpleDlg::START_FILE_CANCELLED, 0, IDOK, nullptr},
    };
    restore();
    // Run data of an earlier run: a refused start must not have dropped them.
    std::vector<unsigned int> values(96, 1000u);
    // One reading for each of 96 wells in cycle 1 makes the document count as having run data. It
    // is added once before the loop, so a case that dropped it would fail here and in all later
    // ones.
    document()->AddAmplifyFluOriginalData(values.data(), static_cast<int>(values.size()), 1);
    for (const tagRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        // Read before prepare, because the cases that expect a cooling command raise or replace
        // this number there.
        commands = sim->GetCommandCount("SetBlockTemperature");
        c.prepare();
        // Queued for cases without a message as well; the Reset at the end of the loop removes an
        // answer nobody took, so it cannot reach the next case.
        AnswerTips(1, c.answer);
        // Called directly instead of through the button, since only the return value tells the
        // refusals apart.
        EXPECT_EQ(Page()->StartRun(), c.code);
        if (c.text == 0) {
            EXPECT_TRUE(tips.empty());
        } else {
            EXPECT_EQ(tips, std::vector<CString>{TextOf(c.text)});
        }
        EXPECT_EQ(sim->GetCommandCount("SetBlockTemperature"), commands);
        EXPECT_EQ(Page()->GetRunCtrl(), nullptr) << "no run was started";
        EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0);
        EXPECT_TRUE(document()->HasRunData());
        // Calling an empty std::function would throw, so cases without an undo are skipped.
        if (c.undo) {
            c.undo();
        }
        UiTestKit::Reset();
    }
}

TEST_F(CVexaSimpleDlgRunTest, AnExistingReportIsNamedApartOrChosenAgain)
{
    OpenReadyPage();
    CVexaSimpleDlg* page = Page();
    // Only the existence of these files matters. The temporary stream closes at the end of the
    // statement, so each file is on disk before the first start.
    std::ofstream(folder.File("Taken.xlsx")) << "x";
    std::ofstream(folder.File("Chosen.qstd")) << "x";
    struct tagCase
    {
        const char* name;
        // The answers to the save dialog in the order it is shown; a second name is needed only
        // where the user goes back to choose again.
        std::vector<CString> chosen;
        // Zero means that no question is expected, as for an existing data file, which is named
        // apart without asking.
        int answer; // to the question about the existing report
        const char* title;
        bool stamped;
    };
    // For the taken report IDNO keeps the chosen name and adds a stamp, while IDYES brings the
    // dialog back, and the free name Other is then used unchanged.
    const tagCase cases[] = {
        {"report exists, named apart", {u"Taken.qstd"}, IDNO, "Taken", true},
        {"report exists, chosen again", {u"Taken.qstd", u"Other.qstd"}, IDYES, "Other", false},
        {"data file exists", {u"Chosen.qstd"}, 0, "Chosen", true},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const CString& name : c.chosen) {
            UiTestKit::AnswerFileDialog(Folder() + name);
        }
        if (c.answer != 0) {
            AnswerTips(1, c.answer);
        }
        tips.clear();
        ASSERT_EQ(page->StartRun(), CMiddleDlg::START_OK);
        const std::string name = page->GetExperimentData()->GetExpInfo()->GetExpName().ToUtf8();
        if (c.stamped) {
            // title-yyyy-m-d-hh-mm-ss_<last three of the serial number>#
            EXPECT_EQ(name.rfind(std::string(c.title) + "-", 0), 0u) << name;
            // The simulated instrument's serial number SIM000001 ends in 001, which gives the last
            // five characters _001#.
            EXPECT_EQ(name.substr(name.size() - 5), "_001#") << name;
        } else {
            EXPECT_EQ(name, c.title);
        }
        // The report has to follow the final name with its stamp, or it would overwrite the
        // existing one.
        EXPECT_EQ(page->GetExperimentData()->GetIVDResultFileSavePath(),
                  Folder() + CString::FromUtf8(name) + u".xlsx");
        // Each case has really started a run, so it is stopped and brought to its end before the
        // next one: the first answer confirms the stop, the second closes the message about it.
        AnswerTips(1, IDYES);
        page->StopRun();
        AnswerTips(1);
        RunToEnd();
    }
}

TEST_F(CVexaSimpleDlgRunTest, AStopMidRunEndsTheRunAndStillWritesTheReport)
{
    OpenReadyPage();
    CVexaSimpleDlg* page = Page();
    CExperimentData* document = page->GetExperimentData();
    UiTestKit::AnswerFileDialog(Folder() + u"Stopped.qstd");
    Click(page->GetRunStopButton());
    ASSERT_TRUE(page->IsRunning());
    bool stopped = false;
    ASSERT_NO_FATAL_FAILURE(RunToEnd([&] {
        // The callback is called again and again while the run goes on. The flag lets the stop
        // happen once, and two recorded cycles make sure the report has data to work on.
        if (!stopped && document->GetAmplifyDataNum() >= 2) {
            stopped = true;
            AnswerTips(1, IDYES); // stop the running experiment
            AnswerTips(1);        // stopped
            Click(page->GetRunStopButton());
            EXPECT_FALSE(page->GetRunStopButton().IsWindowEnabled()) << "until the run has ended";
        }
    }));
    // First the question whether to stop, then the notice that the run has stopped; the message of
    // a completed run must not appear.
    EXPECT_EQ(tips, (std::vector<CString>{TextOf(156), TextOf(157)}));
    // Fewer cycles than planned prove that the stop took effect before the run could finish by
    // itself.
    EXPECT_LT(document->GetAmplifyDataNum(), kCycles);
    EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0);
    EXPECT_TRUE(PathFileExists(Folder() + u"Stopped.xlsx"));
    EXPECT_TRUE(page->GetRunStopButton().IsWindowEnabled()) << "the instrument is idle again";
    EXPECT_EQ(sim->GetInstanceStatus(), 0);
}

// Names the environment variable through which the resume test hands its folder to the child
// process.
constexpr const char* kKilledRunFolder = "AMPLORA_SIMPLE_KILLED_RUN";

// The child of ARunOfAKilledProgramIsResumedAtTheNextStart: a run started on the page that goes on
// until the process is killed.
TEST_F(CVexaSimpleDlgRunTest, DISABLED_RunOfAKilledProgram)
{
    // The DISABLED_ prefix keeps this out of normal runs. If someone runs the disabled tests by
    // hand, the variable is not set and the test skips itself.
    const char* dir = std::getenv(kKilledRunFolder);
    if (dir == nullptr) {
        GTEST_SKIP() << "runs only as the child of the resume test";
    }
    // File names are appended directly to the folder, so it has to end with a slash.
    const CString runFolder = CString::FromUtf8(std::string(dir) + "/");
    // The store is moved into the shared folder before the start, so that the record outlives this
    // process and the parent can find it.
    theApp.m_powerOffStore.SetFolder(runFolder);
    OpenReadyPage();
    UiTestKit::AnswerFileDialog(runFolder + u"Killed.qstd");
    ASSERT_EQ(Page()->StartRun(), CMiddleDlg::START_OK);
    clock.SetAdvanceOnSleep(false);
    // Normally the parent kills the process long before this limit; the limit keeps a forgotten
    // child from running forever.
    for (int step = 0; step < 200000; ++step) {
        clock.WaitForSleepers(3, 2);
        UiTestKit::AdvanceClock(clock, 100);
    }
}

TEST_F(CVexaSimpleDlgRunTest, ARunOfAKilledProgramIsResumedAtTheNextStart)
{
    const std::filesystem::path runDir = folder.Path() / "run";
    tagPowerOffRecord record;
    // Runs the test above in a child process, kills it once the run is past cycle 3 and hands back
    // the record the child left in the store.
    ASSERT_TRUE(KillChildRunPastCycle("CVexaSimpleDlgRunTest.DISABLED_RunOfAKilledProgram",
                                      folder.Path() / "tmp", kKilledRunFolder, runDir, 3, record))
        << "the child's run never got going";
    const CString runFolder = CString::FromUtf8(runDir.string() + "/");

    // The next start: the simplified main window reopens the run's file and resumes it.
    ASSERT_EQ(theApp.m_powerOffStore.SetFolder(runFolder), 0);
    // The only record has index 0, which is the index put on the resume list below.
    ASSERT_EQ(theApp.m_powerOffStore.GetCount(), 1);
    CExperimentData saved;
    ASSERT_EQ(saved.OpenFile(record.filePath), 0);
    // Read before the run is resumed, as the later run writes to the same file.
    const int savedPoints = saved.GetAmplifyDataNum();
    EXPECT_GE(savedPoints, 3);
    ChooseReportTemplate();
    // Has to be on the list before the window opens, because the window resumes the listed runs as
    // it comes up.
    theApp.m_resumeIndexes.AddTail(0);
    AnswerTips(1); // finished
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    // The list is global; an index left in it would make the next window try to resume again.
    theApp.m_resumeIndexes.RemoveAll();
    UiTestKit::Pump();
    CVexaSimpleDlg* page = Page();
    ASSERT_TRUE(page->IsRunning()) << "resumed";
    ASSERT_NO_FATAL_FAILURE(RunToEnd());

    CExperimentData* document = page->GetExperimentData();
    EXPECT_EQ(tips, std::vector<CString>{TextOf(155)});
    // Exactly 20: a smaller number would mean that cycles were lost at the break, a larger one
    // that some were scanned twice.
    EXPECT_EQ(document->GetAmplifyDataNum(), kCycles) << "each missing cycle scanned once";
    EXPECT_EQ(theApp.m_powerOffStore.GetCount(), 0);
    // The report of a resumed run carries text 348 behind the name of the run.
    EXPECT_TRUE(PathFileExists(runFolder + u"Killed" + TextOf(348) + u".xlsx"));
    CExperimentData resumed;
    // The path comes from the record, so this shows that the resumed run completed the original
    // file instead of starting another.
    ASSERT_EQ(resumed.OpenFile(record.filePath), 0);
    EXPECT_EQ(resumed.GetAmplifyDataNum(), kCycles);
}

} // namespace
