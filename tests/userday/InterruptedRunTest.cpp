// A run cut short by a killed program: a child process starts a 40-cycle run through the windows
// and is killed with SIGKILL once the run has passed cycle 20; the program started again asks on
// its start page whether to resume, the run goes on to its end, and the saved experiment holds
// every cycle once.

#include "UserDayTestKit.h"

#include "tests/support/TestInChild.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "platform/UiTestKit.h"
#include "setup/CProcSetDlg.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraDlg.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/CMiddleDlg.h"
#include "workspace/PowerOffRecordStore.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

constexpr int kInterruptedRunCycles = 40;
constexpr int kKillAfterCycle = 20;
constexpr int kQualitativeEntry = 1; // of the setup page's type box: the amplification program
constexpr const char* kChildFolder = "AMPLORA_USERDAY_PROGRAM_FOLDER";

class InterruptedRunTest : public UserDayTest
{
protected:
    void SetUp() override
    {
        UserDayTest::SetUp();
        WriteInstrumentPlate({{0, {1e5, 0, 1e4, 0, 0}}, {1, {1e3, 0, 0, 0, 0}}},
                             {82.0, 85.0, 79.0, 87.0, 84.0});
    }

    // A 40-cycle amplification of two samples, started with the start button.
    void StartRun(CMiddleDlg& page)
    {
        ASSERT_NO_FATAL_FAILURE(SwitchTemperatureControlOn(page));
        ASSERT_NO_FATAL_FAILURE(ChooseProgram(page, kQualitativeEntry, kInterruptedRunCycles));
        ASSERT_NO_FATAL_FAILURE(TypeWell(page.GetSetupPage(), 0, SAMPLE_TYPE_UNKNOWN, u"K-1", 0));
        ASSERT_NO_FATAL_FAILURE(TypeWell(page.GetSetupPage(), 1, SAMPLE_TYPE_UNKNOWN, u"K-2", 0));
        ClickOn(page.GetStartStopButton());
        ASSERT_TRUE(RunClockUntil([&page] { return page.IsRunning() != 0; }, 400));
    }

    // This test binary again, running only the killed program's test, in this test's folder.
    pid_t StartChild()
    {
        return StartTestInChild("InterruptedRunTest.DISABLED_ProgramKilledMidRun", File("child-tmp"),
                                {std::string(kChildFolder) + "=" + File("")});
    }

    // Waits (real time) until the child's power-off record has passed the cycle; false when the
    // child ended or the wait ran out first.
    bool WaitForRecordedCycle(pid_t child, int cycle, tagPowerOffRecord& record)
    {
        PowerOffRecordStore seen;
        for (int poll = 0; poll < 6000; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (seen.SetFolder(Folder()) == 0 && seen.GetAt(0, &record) == 0 && record.cycle >= cycle) {
                return true;
            }
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                return false;
            }
        }
        return false;
    }

    static CInstanceSim* Simulator()
    {
        CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
        for (int i = 0; i < registry->GetInstanceCount(); ++i) {
            if (auto* sim = dynamic_cast<CInstanceSim*>(registry->GetInstancePCR(i))) {
                return sim;
            }
        }
        return nullptr;
    }
};

// The program the other test kills: it runs until the signal comes.
TEST_F(InterruptedRunTest, DISABLED_ProgramKilledMidRun)
{
    const char* folder = std::getenv(kChildFolder);
    if (folder == nullptr) {
        GTEST_SKIP() << "runs only as the child of AKilledRunIsResumedAtTheNextStart";
    }
    UseProgramFolder(folder);
    RunProgram(u"admin", [this](CDialog& dialog) {
        CMiddleDlg& page = *dynamic_cast<CAmploraDlg&>(dialog).GetWorkDlg().GetCurrentPage();
        ASSERT_NO_FATAL_FAILURE(StartRun(page));
        RunClockUntil([] { return false; }, INT_MAX, 1000);
    });
}

TEST_F(InterruptedRunTest, AKilledRunIsResumedAtTheNextStart)
{
    const pid_t child = StartChild();
    ASSERT_GT(child, 0);
    tagPowerOffRecord record;
    const bool midRun = WaitForRecordedCycle(child, kKillAfterCycle, record);
    KillChild(child);
    ASSERT_TRUE(midRun) << "the child's run never reached cycle " << kKillAfterCycle;

    CExperimentData saved;
    ASSERT_EQ(saved.OpenFile(record.filePath), 0);
    const int savedCycles = saved.GetAmplifyDataNum();
    EXPECT_GE(savedCycles, kKillAfterCycle);
    EXPECT_LT(savedCycles, kInterruptedRunCycles);

    HoldClockAfterStartPage();
    int scansAfterResume = -1;
    CString question;
    RunProgram(u"admin", [&](CDialog& dialog) {
        question.Format(TextOf(343), CString(u"SIM000001"));
        auto& main = dynamic_cast<CAmploraDlg&>(dialog);
        // The resumed experiment's page is the one on show, and its run goes on.
        CMiddleDlg* page = main.GetWorkDlg().GetCurrentPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(RunClockUntil([page] { return page->IsRunning() != 0; }, 400)) << "not resumed";
        ASSERT_TRUE(RunClockUntil([page] { return page->IsRunning() == 0; }, 20000, 1000)) << "never ended";
        page->GetRunCtrl()->WaitRunThread();
        UiTestKit::Pump();
        scansAfterResume = Simulator() != nullptr ? Simulator()->GetScanCount() : -1;
        CExperimentData* document = page->GetExperimentData();
        EXPECT_EQ(document->GetFilePath(), record.filePath);
        EXPECT_EQ(document->GetAmplifyDataNum(), kInterruptedRunCycles);
        ClickOn(Control(main, CAmploraDlg::IDC_CLOSE));
    });
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.front(), question) << "the start page asks first";
    EXPECT_EQ(scansAfterResume, kInterruptedRunCycles - savedCycles) << "each missing cycle scanned once";

    CExperimentData resumed;
    ASSERT_EQ(resumed.OpenFile(record.filePath), 0);
    EXPECT_EQ(resumed.GetAmplifyDataNum(), kInterruptedRunCycles);
    for (int channel = 0; channel < resumed.GetChannelCount(); ++channel) {
        EXPECT_EQ(resumed.GetAmplifyRawData(0, channel).size(), static_cast<size_t>(kInterruptedRunCycles))
            << channel;
    }
    PowerOffRecordStore store;
    ASSERT_EQ(store.SetFolder(Folder()), 0);
    EXPECT_EQ(store.GetCount(), 0) << "a finished run leaves no record";
}

} // namespace
