/*
 * Runs the experiment controller against a simulated instrument on a manual clock and checks the
 * messages it reports, the data left in the document and the way the run ends. A test builds a
 * protocol, starts the run and moves the clock in small ticks until the recording window hears
 * WM_RUN_FINISHED, then waits for the run thread before looking at results. The window is shared
 * between the run's threads and the test thread, so its message log sits behind a mutex. Its hooks
 * run inside the controller's own calls, which lets a test drop the link, open the door or press
 * Stop at an exact step.
 */
#include "workspace/CExpRunCtrl.h"

#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/DevoraSettings.h"
#include "platform/CManualClock.h"
#include "platform/CScaledClock.h"
#include "workspace/CCommReconnect.h"
#include "workspace/CRunMessageTarget.h"
#include "workspace/RunMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// One run message as it was reported. For WM_RUN_DATA_POINT the tests read lParam 0 as an
// amplification point, with the cycle counted from 1 in wParam, and lParam 1 as a melt point, with
// the scan counted from 0.
struct tagRecorded
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Stands in for the experiment window: records every run message, answers the run's
// questions and lets a test act when a message arrives.
class CRecordingWindow : public CRunMessageTarget
{
public:
    // A post enters the log at the moment it is made, so posts and sends stand together in call
    // order. Hooks are not called for posts, only for sends.
    void PostRunMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        Record(message, wParam, lParam);
    }
    LRESULT SendRunMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Logged before the hook runs, so a hook that looks at Messages() already finds this
        // message. Record has released the mutex by then, so the hook can take it again without a
        // deadlock.
        Record(message, wParam, lParam);
        if (m_onSend) {
            m_onSend(message, wParam, lParam);
        }
        // The flag goes up only after the end message is in the log, so a test thread that sees
        // Finished() can rely on EndType() finding it.
        if (message == WM_RUN_FINISHED) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_bFinished = true;
        }
        return 0;
    }
    // Keeps the question and answers at once with m_nAnswer, which is IDYES unless a test changes
    // it, so a run is not held up waiting for a user.
    int AskRunQuestion(const CString& text) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_questions.push_back(text);
        return m_nAnswer;
    }
    void ShowRunNotice(const CString& text) override
    {
        // The hook runs while the controller is still inside this call, as a user would act with
        // the message on screen, and without the mutex held. The text is kept only afterwards, so
        // the hook does not yet find it in m_notices.
        if (m_onNotice) {
            m_onNotice(text);
        }
        std::lock_guard<std::mutex> guard(m_mutex);
        m_notices.push_back(text);
    }
    int ShowCommInterrupt(CCommReconnect& reconnect) override
    {
        // The hook comes before Run, so a stop requested in it is already pending when the wait
        // for the link begins. The result of Run goes back to the controller as the dialog's
        // answer.
        if (m_onCommDialog) {
            m_onCommDialog(reconnect);
        }
        return reconnect.Run();
    }

    // Makes the window ready for another run. Without resetting m_bFinished, the next RunToEnd
    // would leave its loop before the first tick. Hooks, questions and notices stay as they are.
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_messages.clear();
        m_bFinished = false;
    }
    bool Finished()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_bFinished;
    }
    // Returns a copy made under the lock, so the caller can walk through it while the run's
    // threads go on adding messages.
    std::vector<tagRecorded> Messages()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_messages;
    }
    // Filters the copy from Messages() and takes no lock of its own; the mutex is not recursive,
    // so locking it here as well would deadlock.
    std::vector<tagRecorded> Messages(UINT message)
    {
        std::vector<tagRecorded> found;
        for (const tagRecorded& m : Messages()) {
            if (m.message == message) {
                found.push_back(m);
            }
        }
        return found;
    }
    // Gives the end type only when exactly one end message was logged, otherwise -1. Comparing it
    // with a run state therefore also checks that the end was reported once, neither missing nor
    // doubled.
    int EndType()
    {
        const auto ends = Messages(WM_RUN_FINISHED);
        return ends.size() == 1 ? static_cast<int>(ends[0].wParam) : -1;
    }

    // The hooks are plain members without a lock: set them before the run starts, and expect them
    // on whichever thread the controller reports from. Whatever they capture by reference must
    // outlive the run.
    std::function<void(UINT, WPARAM, LPARAM)> m_onSend;
    std::function<void(const CString&)> m_onNotice;
    std::function<void(CCommReconnect&)> m_onCommDialog;
    int m_nAnswer = IDYES;
    std::vector<CString> m_questions;
    std::vector<CString> m_notices;

private:
    void Record(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Temperature samples are left out, so the log holds only the events whose order and
        // number the tests check, such as the first and last message of a run.
        if (message == WM_RUN_TEMP_SAMPLE) {
            return;
        }
        std::lock_guard<std::mutex> guard(m_mutex);
        m_messages.push_back({message, wParam, lParam});
    }

    // Guards the log and the finished flag, and the writes to m_questions and m_notices. Those two
    // are public and have no locked reader, so read them only after the run has ended.
    std::mutex m_mutex;
    std::vector<tagRecorded> m_messages;
    bool m_bFinished = false;
};

// The simulated instrument that also tells whether a scan is under way.
class CWatchedSim : public CInstanceSim
{
public:
    using CInstanceSim::CInstanceSim;
    // Holds the flag up for exactly as long as the base class scans. The test thread reads it
    // between clock ticks while the scan runs on another thread, hence the atomic.
    BOOL Scan(const std::atomic<int>* stopFlag) override
    {
        m_bScanning = 1;
        const BOOL result = CInstanceSim::Scan(stopFlag);
        m_bScanning = 0;
        return result;
    }
    std::atomic<int> m_bScanning{0};
};

// Temperatures are in °C and the hold in seconds. Fields not set here keep the defaults of
// CStepItemInfo; a test that needs another ramp rate sets it on the returned step.
CStepItemInfo MakeStep(float temperature, int hold, int mode, float increment = 0.5f)
{
    CStepItemInfo step;
    step.m_fTemperature = temperature;
    step.m_nHoldSec = hold;
    step.m_nCollectMode = mode;
    step.m_fTempIncrement = increment;
    return step;
}

// Steps are appended in the order given, and the step counts and resume positions used by the
// tests depend on that order.
CSegItemInfo MakeSegment(int cycles, std::initializer_list<CStepItemInfo> steps)
{
    CSegItemInfo segment;
    segment.m_nCycleNum = cycles;
    for (const CStepItemInfo& step : steps) {
        segment.m_lnkStep.AddTail(step);
    }
    return segment;
}

constexpr int kChannels = 6;
// Also the number of amplification points a complete run must give, because each cycle of these
// 40-cycle protocols has one COLLECT_ONCE step.
constexpr int kCycles = 40;

// Member order matters. The clock stands before the override that refers to it, and the controller
// comes last, so it is destroyed before the instrument, document and window it works with.
class CExpRunCtrlTest : public testing::Test
{
protected:
    CManualClock clock;
    CClockOverride useClock{clock};
    std::unique_ptr<CWatchedSim> sim;
    CExperimentData document;
    CRecordingWindow window;
    std::unique_ptr<CExpRunCtrl> controller;

    void SetUp() override
    {
        tagInstanceConstants constants = tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001");
        sim = std::make_unique<CWatchedSim>(constants, 1);
        sim->LoadDefaultPlate();
        document.SetPlateInfo(0, 1, 0, 12, 8);
        document.SetChannelCount(kChannels);
        document.GetExpInfo()->m_nThermalCtrl = 1;
        document.GetExpInfo()->m_nLidHeater = 1;
        document.GetExpInfo()->m_fLidTemp = 105.0f;
        // Gives the reconnect dialog an hour to wait, far more than the 9 s for which a test on
        // this document drops the link.
        document.GetExpInfo()->SetRemainSec(3600);
        controller = std::make_unique<CExpRunCtrl>(sim.get(), &window);
    }

    // Six steps in three segments: one step at 95 °C, then 40 cycles of two steps with a scan at
    // 60 °C, then a melt that goes from 60 °C to 95 °C in 1 °C increments. Tests that count step
    // messages rely on this 1 + 2 per cycle + 3 layout.
    void UseAmplifyMeltProtocol()
    {
        CLinkList<CSegItemInfo> protocol;
        protocol.AddTail(MakeSegment(1, {MakeStep(95.0f, 5, CStepItemInfo::COLLECT_NONE)}));
        protocol.AddTail(MakeSegment(kCycles, {MakeStep(95.0f, 2, CStepItemInfo::COLLECT_NONE),
                                               MakeStep(60.0f, 3, CStepItemInfo::COLLECT_ONCE)}));
        protocol.AddTail(MakeSegment(1, {MakeStep(95.0f, 2, CStepItemInfo::COLLECT_NONE),
                                         MakeStep(60.0f, 2, CStepItemInfo::COLLECT_NONE),
                                         MakeStep(95.0f, 1, CStepItemInfo::COLLECT_ALL, 1.0f)}));
        document.SetSegment(protocol);
    }

    // Starts the run and moves the manual clock until the window hears the end.
    // `onTick` runs between clock moves, as a user acting while the run goes on.
    void RunToEnd(const std::function<void()>& onTick = nullptr)
    {
        RunToEnd(*controller, document, window, onTick);
    }
    // A failed ASSERT leaves only this function, not the test. Callers whose later checks would
    // mean nothing after that wrap the call in ASSERT_NO_FATAL_FAILURE.
    void RunToEnd(CExpRunCtrl& run, CExperimentData& data, CRecordingWindow& target,
                  const std::function<void()>& onTick = nullptr)
    {
        ASSERT_NE(run.Start(&data, new CExpRunPara), 0);
        // Bounded: far more run time than any of these protocols needs.
        for (int tick = 0; tick < 400000 && !target.Finished(); ++tick) {
            // Lets the run's threads park in their sleeps before time moves on, so they act on
            // this tick before the next one comes. With 100 ms a tick, the bound of 400000 ticks
            // is 40000 s of clock time, about eleven hours.
            clock.WaitForSleepers(3, 2);
            if (onTick) {
                onTick();
            }
            clock.Advance(100);
        }
        ASSERT_TRUE(target.Finished()) << "the run never ended";
        // The end is heard while its sender is still inside the call to the window. The run thread
        // must be waited for before the caller's instrument, document and window go out of scope.
        run.WaitRunThread();
    }

    // A document of its own for a run without lid heating.
    static void PrepareUnheated(CExperimentData& data, const CLinkList<CSegItemInfo>& protocol)
    {
        // The remaining time is not set here, so a test that depends on how long the reconnect
        // dialog waits has to set it itself.
        data.SetPlateInfo(0, 1, 0, 12, 8);
        data.SetChannelCount(kChannels);
        data.GetExpInfo()->m_nThermalCtrl = 1;
        data.GetExpInfo()->m_nLidHeater = 0;
        data.SetSegment(protocol);
    }

    // The cycle numbers of the amplification points in the order they were reported, repeats
    // included. Comparing the list with OneToN(40) shows at once a cycle that is missing, doubled
    // or out of order.
    std::vector<int> AmplifyDataPoints()
    {
        std::vector<int> cycles;
        for (const tagRecorded& m : window.Messages(WM_RUN_DATA_POINT)) {
            if (m.lParam == 0) {
                cycles.push_back(static_cast<int>(m.wParam));
            }
        }
        return cycles;
    }

    static std::vector<int> OneToN(int n)
    {
        std::vector<int> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            values[static_cast<size_t>(i)] = i + 1;
        }
        return values;
    }

    // Asks only whether the message came at all, because its number varies: a protocol that ends
    // with a melt posts it once after the melt step and once more at the end of the program.
    bool ProgramEndPosted() { return !window.Messages(WM_RUN_PROGRAM_END).empty(); }

    // What one run at a speed of the simulated instrument took.
    struct tagTimedRun
    {
        // Stays -1 when the run does not start, so the caller's comparison with RUN_STATE_FINISHED
        // fails as well.
        int endType = -1;
        int scans = 0;
        int amplifyPoints = 0;
        int meltPoints = 0;
        ULONGLONG realMs = 0; // on the fixture's manual clock, which stands for real time
        ULONGLONG runMs = 0;  // on the program's clock, the one the run and the instrument keep
    };

    // A 40-cycle run with a melt, with holds as an assay has them, on an instrument and document
    // of its own; the program's clock runs `speed` times faster than the manual clock, which
    // moves in steps of a tenth of a second of the program's time.
    tagTimedRun RunAtSpeed(double speed)
    {
        CScaledClock programClock(clock, speed);
        // Declared before the instrument and the controller, so both are created and destroyed
        // while the scaled clock is in force. The test still moves only the fixture's clock, from
        // which the scaled one is derived.
        CClockOverride useProgramClock{programClock};
        CWatchedSim instrument(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 1);
        instrument.LoadDefaultPlate();
        CLinkList<CSegItemInfo> protocol;
        protocol.AddTail(MakeSegment(1, {MakeStep(95.0f, 120, CStepItemInfo::COLLECT_NONE)}));
        protocol.AddTail(MakeSegment(kCycles, {MakeStep(95.0f, 10, CStepItemInfo::COLLECT_NONE),
                                               MakeStep(60.0f, 30, CStepItemInfo::COLLECT_ONCE)}));
        protocol.AddTail(MakeSegment(1, {MakeStep(95.0f, 15, CStepItemInfo::COLLECT_NONE),
                                         MakeStep(60.0f, 60, CStepItemInfo::COLLECT_NONE),
                                         MakeStep(95.0f, 15, CStepItemInfo::COLLECT_ALL, 0.5f)}));
        CExperimentData data;
        PrepareUnheated(data, protocol);
        // PrepareUnheated switched the lid heater off; this run heats the lid to 105 °C like the
        // fixture's document.
        data.GetExpInfo()->m_nLidHeater = 1;
        data.GetExpInfo()->m_fLidTemp = 105.0f;
        CRecordingWindow target;
        CExpRunCtrl run(&instrument, &target);
        tagTimedRun timed;
        const ULONGLONG realStart = clock.NowMs();
        const ULONGLONG runStart = programClock.NowMs();
        if (run.Start(&data, new CExpRunPara) == 0) {
            // The ASSERT macros return without a value, which a function returning a result cannot
            // do, so the failure is added by hand and the untouched defaults are returned.
            ADD_FAILURE() << "the run did not start";
            return timed;
        }
        // At speed 1 a tick is 100 ms. At speed 60 it is 100 / 60 = 1.67, rounded to 2 ms, which
        // is 120 ms on the program's clock. The lower bound of 1 matters above speed 200, where
        // rounding would give 0 and the clock would stand still.
        const ULONGLONG step = std::max<ULONGLONG>(1, static_cast<ULONGLONG>(std::llround(100.0 / speed)));
        for (int tick = 0; tick < 400000 && !target.Finished(); ++tick) {
            clock.WaitForSleepers(3, 2);
            clock.Advance(step);
        }
        EXPECT_TRUE(target.Finished()) << "the run never ended";
        run.WaitRunThread();
        timed.endType = target.EndType();
        timed.scans = instrument.GetScanCount();
        timed.amplifyPoints = data.GetAmplifyDataNum();
        timed.meltPoints = data.GetMeltDataNum();
        timed.realMs = clock.NowMs() - realStart;
        timed.runMs = programClock.NowMs() - runStart;
        return timed;
    }
};

TEST_F(CExpRunCtrlTest, WholeRunWithMeltFinishesWithOneDataPointPerCycleAndChannel)
{
    UseAmplifyMeltProtocol();
    RunToEnd();

    const auto messages = window.Messages();
    // Makes sure the log is not empty before front() and back() are used on it.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front().message, WM_RUN_STARTED);
    EXPECT_EQ(messages.back().message, WM_RUN_FINISHED);
    EXPECT_EQ(window.EndType(), RUN_STATE_FINISHED);
    // One step message per step run: 1 + 40 x 2 + 3.
    EXPECT_EQ(window.Messages(WM_RUN_STEP_CHANGED).size(), 1u + kCycles * 2u + 3u);
    EXPECT_EQ(AmplifyDataPoints(), OneToN(kCycles));
    EXPECT_EQ(document.GetAmplifyDataNum(), kCycles);
    for (int channel = 0; channel < kChannels; ++channel) {
        EXPECT_EQ(document.GetAmplifyRawData(0, channel).size(), static_cast<size_t>(kCycles)) << channel;
    }

    // Melt scans: numbered from 0, each followed by its temperature, all before the program end.
    std::vector<int> meltIndexes;
    // Both positions start at 0 and keep the last match. If no program end was posted, programEnd
    // stays 0 and the comparison with lastMelt after the loop fails, as it should.
    size_t lastMelt = 0;
    size_t programEnd = 0;
    int meltTemps = 0;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].message == WM_RUN_DATA_POINT && messages[i].lParam == 1) {
            meltIndexes.push_back(static_cast<int>(messages[i].wParam));
            lastMelt = i;
        } else if (messages[i].message == WM_RUN_MELT_TEMP) {
            // The temperature comes in hundredths of a degree: the melt starts at 60 °C, so 6000
            // is the least allowed, and 95 °C plus one increment of 1 °C gives 9600 as the most.
            EXPECT_GE(messages[i].wParam, 6000u);
            // The walk stops on the measured temperature, so the last nominal one may pass the end by an
            // increment.
            EXPECT_LE(messages[i].wParam, 9600u);
            ++meltTemps;
        } else if (messages[i].message == WM_RUN_PROGRAM_END) {
            programEnd = i;
        }
    }
    ASSERT_FALSE(meltIndexes.empty());
    std::vector<int> expected(meltIndexes.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        expected[i] = static_cast<int>(i);
    }
    EXPECT_EQ(meltIndexes, expected);
    EXPECT_EQ(meltTemps, static_cast<int>(meltIndexes.size()));
    EXPECT_EQ(document.GetMeltDataNum(), static_cast<int>(meltIndexes.size()));
    EXPECT_GT(programEnd, lastMelt);

    EXPECT_GT(document.GetTemperatureData()->GetDataCount(), 0);
    EXPECT_EQ(document.m_bRunning, 0);
    EXPECT_EQ(sim->GetInstanceStatus(), 0);
    EXPECT_GT(sim->GetCommandCount("SetLidTemperature"), 1) << "the lid was heated and switched off";
}

// The simulated instrument's speed: at 60 the run scans as often and takes as long on the
// program's clock as at real time, while only a sixtieth of that passes in real time.
TEST_F(CExpRunCtrlTest, ASpedUpSimulatorRunsTheSameRunSixtyTimesFaster)
{
    const tagTimedRun real = RunAtSpeed(1.0);
    const tagTimedRun fast = RunAtSpeed(60.0);
    for (const tagTimedRun* run : {&real, &fast}) {
        EXPECT_EQ(run->endType, RUN_STATE_FINISHED);
        EXPECT_EQ(run->amplifyPoints, kCycles);
        // Every scan must have produced one point, 40 for the cycles and the rest for the melt, so
        // a scan repeated or thrown away at either speed would show here.
        EXPECT_EQ(run->scans, kCycles + run->meltPoints);
    }
    // From 60 °C to 95 °C in increments of 0.5 °C there are nominally 35 / 0.5 = 70 melt points;
    // the bound leaves room, as the walk follows the measured temperature.
    EXPECT_GT(real.meltPoints, 50);
    EXPECT_EQ(fast.meltPoints, real.meltPoints);
    EXPECT_EQ(fast.scans, real.scans);
    // The holds alone add up to 120 + 40 x (10 + 30) + 15 + 60 + 15 = 1810 s, just over the 1800 s
    // asked for, and the ramps come on top.
    EXPECT_GT(real.realMs, 30u * 60u * 1000u) << "half an hour at real time";
    // Holds and ramps alike: the run is as long on the program's clock, but for sleeps that end on
    // whole milliseconds of real time (a second's hold at 60 lasts 17 ms, 1.02 s) and this test's
    // steps of 2 ms.
    EXPECT_NEAR(static_cast<double>(fast.runMs), static_cast<double>(real.runMs),
                0.1 * static_cast<double>(real.runMs));
    EXPECT_NEAR(static_cast<double>(fast.runMs) / static_cast<double>(fast.realMs), 60.0, 0.5);
    EXPECT_LT(fast.realMs, 2u * 60u * 1000u) << "within two minutes";
}

struct tagStopCase
{
    const char* name;
    // Asked on the test thread before each clock move. It is a plain function pointer, so the
    // lambdas given for it cannot capture anything and get what they need as arguments.
    bool (*stopNow)(CWatchedSim& sim, size_t dataPoints);
};

class CExpRunCtrlStopTest : public CExpRunCtrlTest, public testing::WithParamInterface<tagStopCase>
{
};

TEST_P(CExpRunCtrlStopTest, EndsAsStoppedWithoutTheProgramEnd)
{
    UseAmplifyMeltProtocol();
    RunToEnd([&] {
        // The stop flag is checked first so that StopRun is called once, although the condition
        // may still hold on the following ticks while the run winds down.
        if (controller->GetStopFlag() == 0 && GetParam().stopNow(*sim, AmplifyDataPoints().size())) {
            controller->StopRun();
        }
    });
    EXPECT_EQ(window.EndType(), RUN_STATE_STOPPED);
    EXPECT_FALSE(ProgramEndPosted()) << "a stopped run does not reach the program end";
    EXPECT_LT(AmplifyDataPoints().size(), static_cast<size_t>(kCycles));
    EXPECT_EQ(document.GetAmplifyDataNum(), static_cast<int>(AmplifyDataPoints().size()))
        << "no data point for a scan cut short";
    EXPECT_EQ(sim->GetInstanceStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stops, CExpRunCtrlStopTest,
                         testing::Values(tagStopCase{"MidHold",
                                                     [](CWatchedSim& sim, size_t points) {
                                                         // Three points put the run past its third scan. A
                                                         // block above 94 °C with no scan under way then
                                                         // means the 95 °C step of a later cycle, not the
                                                         // collecting step at 60 °C.
                                                         return points >= 3 &&
                                                                sim.GetBlockTemperatureNow() > 94.0 &&
                                                                sim.m_bScanning == 0;
                                                     }},
                                         tagStopCase{"MidScan",
                                                     [](CWatchedSim& sim, size_t points) {
                                                         return points >= 3 && sim.m_bScanning != 0;
                                                     }}),
                         [](const testing::TestParamInfo<tagStopCase>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores, so a new case needs a name
                             // without spaces.
                             return std::string(info.param.name);
                         });

// Loses the link when the collecting step of the fifth cycle is about to run.
void LoseLinkAtFifthCollect(CInstanceSim& sim, CRecordingWindow& window, int milliseconds)
{
    // The hook outlives this function, so it owns its counter through the shared pointer. The
    // count it waits for is 1 + 4 x 2 + 2 = 11: the first segment's step, four whole cycles and
    // the second step of the fifth. The counter passes 11 only once, so the repeated cycle does
    // not lose the link again.
    auto steps = std::make_shared<int>(0);
    window.m_onSend = [&sim, steps, milliseconds](UINT message, WPARAM, LPARAM) {
        // Step messages: 1 for the first segment, then two per cycle.
        if (message == WM_RUN_STEP_CHANGED && ++*steps == 1 + 4 * 2 + 2) {
            sim.LoseLink(milliseconds);
        }
    };
}

TEST_F(CExpRunCtrlTest, LostLinkRestoredRepeatsTheInterruptedCycleAndFinishes)
{
    UseAmplifyMeltProtocol();
    LoseLinkAtFifthCollect(*sim, window, 9000);
    RunToEnd();

    EXPECT_EQ(window.EndType(), RUN_STATE_FINISHED);
    const auto comm = window.Messages(WM_RUN_COMM_STATE);
    // Exactly two reports are expected, the loss with 0 and the return with 1; the check is fatal
    // because both entries are read by index next.
    ASSERT_EQ(comm.size(), 2u);
    EXPECT_EQ(comm[0].wParam, 0u);
    EXPECT_EQ(comm[1].wParam, 1u);
    EXPECT_EQ(document.m_nCommLostCount, 1);
    EXPECT_EQ(document.m_nCommState, 1);
    EXPECT_EQ(AmplifyDataPoints(), OneToN(kCycles)) << "the interrupted cycle ran again, nothing lost";
    EXPECT_TRUE(ProgramEndPosted());
}

// A run of its own whose link drops as a step of its third cycle begins. Restored, wherever in
// the cycle it dropped, the cycle runs again from its first step and each cycle keeps exactly one
// scan: lost before the scan, the repeat takes it; lost after it, the repeat's scan replaces the
// first. Lost for good, the run fails when the dialog's time runs out or Stop is pressed in it, and
// the power-off record stays.
struct tagLinkLossCase
{
    const char* name;
    int lostAtStep; // 1-based, in the third cycle
    int downMs;     // -1: for good
    int remainSec;  // how long the reconnect dialog waits
    bool pressStop;
    int endType;
    // The m_nCommState expected in the document at the end: 2 when the wait ran out, but 1 both
    // after a restored link and after Stop was pressed in the dialog.
    int commState;
};

TEST_F(CExpRunCtrlTest, ALinkRestoredLeavesOneScanPerCycleAndOneLostForGoodFailsTheRun)
{
    constexpr int kLossCycles = 6;
    constexpr int kStepsPerCycle = 3;
    constexpr int kLostInCycle = 2; // 0-based
    const tagLinkLossCase cases[] = {
        {"restored, lost at step 1", 1, 5000, 3600, false, RUN_STATE_FINISHED, 1},
        {"restored, lost at step 2", 2, 5000, 3600, false, RUN_STATE_FINISHED, 1},
        {"restored, lost at step 3", 3, 5000, 3600, false, RUN_STATE_FINISHED, 1},
        {"lost for good, time ran out", 2, -1, 6, false, RUN_STATE_FAILED, 2},
        {"lost for good, stop pressed", 2, -1, 3600, true, RUN_STATE_FAILED, 1},
    };
    for (const tagLinkLossCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingWindow local;
        CExperimentData data;
        CLinkList<CSegItemInfo> protocol;
        protocol.AddTail(MakeSegment(kLossCycles, {MakeStep(95.0f, 1, CStepItemInfo::COLLECT_NONE),
                                                   MakeStep(60.0f, 1, CStepItemInfo::COLLECT_ONCE),
                                                   MakeStep(72.0f, 1, CStepItemInfo::COLLECT_NONE)}));
        PrepareUnheated(data, protocol);
        data.GetExpInfo()->SetRemainSec(c.remainSec);
        CInstanceSim instrument(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 2);
        auto steps = std::make_shared<int>(0);
        // Counted in step messages from the start of the run: two whole cycles of three steps come
        // first, so a loss at step 2 of the third cycle is message 2 x 3 + 2 = 8. The hook
        // compares for equality, so the steps of the repeated cycle do not drop the link a second
        // time.
        const int lossAt = kLostInCycle * kStepsPerCycle + c.lostAtStep;
        local.m_onSend = [&instrument, steps, lossAt, downMs = c.downMs](UINT message, WPARAM, LPARAM) {
            if (message == WM_RUN_STEP_CHANGED && ++*steps == lossAt) {
                instrument.LoseLink(downMs);
            }
        };
        if (c.pressStop) {
            // Stop is requested before the reconnect wait starts, so this case ends without using
            // up its 3600 s.
            local.m_onCommDialog = [](CCommReconnect& reconnect) { reconnect.RequestStop(); };
        }
        CExpRunCtrl run(&instrument, &local);
        ASSERT_NO_FATAL_FAILURE(RunToEnd(run, data, local));

        EXPECT_EQ(local.EndType(), c.endType);
        const bool restored = c.endType == RUN_STATE_FINISHED;
        ASSERT_EQ(local.Messages(WM_RUN_COMM_STATE).size(), restored ? 2u : 1u)
            << "the link was lost, and restored if it came back";
        EXPECT_EQ(data.m_nCommState, c.commState);
        EXPECT_EQ(local.Messages(WM_RUN_PROGRAM_END).empty(), !restored)
            << "a failed run keeps its power-off record";
        // The checks on complete data below hold only for a run that reached its end.
        if (!restored) {
            continue;
        }
        EXPECT_EQ(data.GetAmplifyDataNum(), kLossCycles);
        for (int channel = 0; channel < data.GetChannelCount(); ++channel) {
            EXPECT_EQ(data.GetAmplifyRawData(0, channel).size(), static_cast<size_t>(kLossCycles)) << channel;
        }
        std::vector<int> shown;
        for (const tagRecorded& m : local.Messages(WM_RUN_DATA_POINT)) {
            // Reports of the same cycle in a row count as one, since a cycle scanned again may be
            // reported again: 1, 2, 3, 3, 4 becomes 1, 2, 3, 4. A step back such as 3, 2 or a gap
            // stays visible.
            if (shown.empty() || shown.back() != static_cast<int>(m.wParam)) {
                shown.push_back(static_cast<int>(m.wParam));
            }
        }
        EXPECT_EQ(shown, OneToN(kLossCycles)) << "cycle by cycle, none skipped and none after its next";
        // Every step of the interrupted cycle ran once more: after the lost step, the cycle again.
        EXPECT_EQ(local.Messages(WM_RUN_STEP_CHANGED).size(),
                  static_cast<size_t>(kLossCycles * kStepsPerCycle + c.lostAtStep));
    }
}

TEST_F(CExpRunCtrlTest, FailedCommandEndsAsFailedAndKeepsThePowerOffRecord)
{
    struct tagCase
    {
        const char* command;
        bool meltOnly;
    };
    for (const tagCase& c :
         {tagCase{"OpenInstrument", false}, tagCase{"PrepareRun", false}, tagCase{"Scan", true}}) {
        SCOPED_TRACE(c.command);
        CRecordingWindow local;
        CExperimentData data;
        CLinkList<CSegItemInfo> protocol;
        // For the Scan case the only collecting step is a melt step, so the command that fails is
        // a melt scan. The other two cases use a short amplification protocol.
        if (c.meltOnly) {
            protocol.AddTail(MakeSegment(1, {MakeStep(60.0f, 1, CStepItemInfo::COLLECT_NONE),
                                             MakeStep(70.0f, 1, CStepItemInfo::COLLECT_ALL, 1.0f)}));
        } else {
            protocol.AddTail(MakeSegment(3, {MakeStep(60.0f, 1, CStepItemInfo::COLLECT_ONCE)}));
        }
        PrepareUnheated(data, protocol);
        CInstanceSim instrument(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 3);
        // Only one call of the command fails, so a run that simply tried again would go on to
        // finish and be caught by the end type below.
        instrument.FailCommandOnce(c.command);
        CExpRunCtrl run(&instrument, &local);
        ASSERT_NO_FATAL_FAILURE(RunToEnd(run, data, local));
        EXPECT_EQ(local.EndType(), RUN_STATE_FAILED);
        EXPECT_TRUE(local.Messages(WM_RUN_PROGRAM_END).empty()) << "the power-off record stays";
        // A command that fails while the link is up must not be reported as a lost link, nor lead
        // to the reconnect dialog.
        EXPECT_TRUE(local.Messages(WM_RUN_COMM_STATE).empty());
        EXPECT_EQ(instrument.GetInstanceStatus(), 0);
    }
}

TEST_F(CExpRunCtrlTest, DoorOpenedMidRunPausesUntilTheUserConfirms)
{
    UseAmplifyMeltProtocol();
    auto steps = std::make_shared<int>(0);
    window.m_onSend = [this, steps](UINT message, WPARAM, LPARAM) {
        // The first segment has one step and four cycles have eight, so the tenth message is the
        // first step of the fifth cycle, at 95 °C.
        if (message == WM_RUN_STEP_CHANGED && ++*steps == 10) {
            sim->SetDoorOpen(TRUE);
        }
    };
    int modeWhileAsked = -1;
    window.m_onNotice = [&](const CString&) {
        // The mode is read before the door is closed, while the run is still held in
        // ShowRunNotice. If the notice never came, modeWhileAsked would stay -1 and the door open.
        modeWhileAsked = sim->GetRunMode();
        sim->SetDoorOpen(FALSE);
    };
    RunToEnd();

    ASSERT_EQ(window.m_notices.size(), 1u);
    EXPECT_EQ(window.m_notices[0], CString(u"Please do not open the door during running !"));
    EXPECT_EQ(modeWhileAsked, 5) << "paused while the message is up";
    EXPECT_EQ(window.EndType(), RUN_STATE_FINISHED);
    EXPECT_EQ(AmplifyDataPoints(), OneToN(kCycles));
}

// A step to a far temperature counts its time only once the block is there: the reached state
// of the step before belongs to the old target.
TEST_F(CExpRunCtrlTest, AStepsTimeStartsWhenTheBlockHasReachedItsNewTarget)
{
    struct tagCase
    {
        const char* name;
        int mode;
    };
    constexpr float kFar = 40.0f;
    constexpr int kHoldSec = 5;
    // The clock moves in 100 ms ticks: the reach is seen up to one tick late.
    constexpr ULONGLONG kTickMs = 100;
    for (const tagCase& c :
         {tagCase{"hold", CStepItemInfo::COLLECT_NONE}, tagCase{"collecting", CStepItemInfo::COLLECT_ONCE}}) {
        SCOPED_TRACE(c.name);
        CStepItemInfo slow = MakeStep(kFar, kHoldSec, c.mode);
        slow.m_fRampRate = 1.0f; // 55 s down from 95 °C
        CLinkList<CSegItemInfo> protocol;
        protocol.AddTail(MakeSegment(1, {MakeStep(95.0f, 3, CStepItemInfo::COLLECT_NONE), slow,
                                         MakeStep(95.0f, 1, CStepItemInfo::COLLECT_NONE)}));
        CExperimentData data;
        PrepareUnheated(data, protocol);
        CRecordingWindow local;
        CInstanceSim instrument(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 5);
        // Manual-clock times of the far step's start and of the step after it.
        std::atomic<ULONGLONG> farStarted{0};
        std::atomic<ULONGLONG> nextStarted{0};
        auto steps = std::make_shared<int>(0);
        local.m_onSend = [&, steps](UINT message, WPARAM, LPARAM) {
            if (message != WM_RUN_STEP_CHANGED) {
                return;
            }
            ++*steps;
            // Step 2 is the slow step to 40 °C and step 3 the one after it, whose start shows when
            // the slow step's time was over.
            if (*steps == 2) {
                farStarted = clock.NowMs();
            } else if (*steps == 3) {
                nextStarted = clock.NowMs();
            }
        };
        ULONGLONG reachedAt = 0;
        CExpRunCtrl run(&instrument, &local);
        ASSERT_NO_FATAL_FAILURE(RunToEnd(run, data, local, [&] {
            // Only looks once the far step has begun, as a block passing 40 °C on its way up to
            // the first step's 95 °C must not count as reached. The first tick within the
            // instrument's own tolerance is kept.
            if (farStarted != 0 && reachedAt == 0 &&
                std::fabs(instrument.GetBlockTemperatureNow() - kFar) <= instrument.GetTempLegalGap()) {
                reachedAt = clock.NowMs();
            }
        }));
        EXPECT_EQ(local.EndType(), RUN_STATE_FINISHED);
        ASSERT_NE(reachedAt, 0u) << "the block never got to the far step";
        ASSERT_NE(nextStarted.load(), 0u);
        // A lower bound only: if the block is seen at 40 °C at 60000 ms, the next step may begin
        // at 64900 ms at the earliest, which is the 5 s hold less one tick. Timing counted from
        // the old target would start it while the block was still cooling.
        EXPECT_GE(nextStarted + kTickMs, reachedAt + kHoldSec * 1000u)
            << "after the far step began, the block got there at " << reachedAt - farStarted
            << " ms and the next step began at " << nextStarted - farStarted << " ms";
    }
}

// A resume position read from a damaged power-off record ends the run as failed before any step.
TEST_F(CExpRunCtrlTest, ResumePositionOutsideTheProtocolFailsTheRunWithoutAStep)
{
    struct tagCase
    {
        const char* name;
        int segment, step, cycle;
    };
    // The protocol: one 1-step segment, a 40-cycle 2-step segment, a 3-step melt segment.
    const tagCase cases[] = {
        {"negative segment", -1, 0, 0}, {"segment past the end", 3, 0, 0},
        {"negative step", 1, -2, 0},    {"step past the end", 1, 2, 0},
        {"negative cycle", 1, 0, -5},   {"cycle past the end", 1, 0, kCycles},
    };
    // Positions count from 0, so each case past the end uses the first invalid value: segment 3 of
    // three, step 2 of two, cycle 40 of forty. Negative values are tried for each part too.
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingWindow local;
        CExperimentData data;
        CLinkList<CSegItemInfo> protocol;
        protocol.AddTail(MakeSegment(1, {MakeStep(95.0f, 1, CStepItemInfo::COLLECT_NONE)}));
        protocol.AddTail(MakeSegment(kCycles, {MakeStep(95.0f, 1, CStepItemInfo::COLLECT_NONE),
                                               MakeStep(60.0f, 1, CStepItemInfo::COLLECT_ONCE)}));
        protocol.AddTail(MakeSegment(1, {MakeStep(95.0f, 1, CStepItemInfo::COLLECT_NONE),
                                         MakeStep(60.0f, 1, CStepItemInfo::COLLECT_NONE),
                                         MakeStep(95.0f, 1, CStepItemInfo::COLLECT_ALL, 1.0f)}));
        PrepareUnheated(data, protocol);
        CInstanceSim instrument(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 4);
        CExpRunCtrl run(&instrument, &local);
        // The resume position is given before the start and checked once the run is under way:
        // Start still succeeds, and the failure arrives as an ordinary end message.
        run.ResumeRun(c.segment, c.step, c.cycle);
        ASSERT_NO_FATAL_FAILURE(RunToEnd(run, data, local));
        EXPECT_EQ(local.EndType(), RUN_STATE_FAILED);
        EXPECT_TRUE(local.Messages(WM_RUN_STEP_CHANGED).empty());
        EXPECT_NE(data.GetAbnormalLog().Find(u"Resume position outside the protocol"), -1);
    }
}

// Posts are handled after the call that made them returns, sends at once: the order a window
// of the user-interface thread sees when the controller reports on that thread.
class CQueueingWindow : public CRecordingWindow
{
public:
    void PostRunMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class logs the post at once, so EndType() and Messages() work as before; only
        // the order in handled follows the delayed delivery.
        CRecordingWindow::PostRunMessage(message, wParam, lParam);
        queued.push_back(message);
    }
    LRESULT SendRunMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        handled.push_back(message);
        return CRecordingWindow::SendRunMessage(message, wParam, lParam);
    }
    // Plays the message loop's turn: call it after the controller's call has returned, and the
    // waiting posts are handled behind the sends already made. The two lists have no lock, so this
    // window suits only a controller that reports on the calling thread.
    void Serve()
    {
        handled.insert(handled.end(), queued.begin(), queued.end());
        queued.clear();
    }
    std::vector<UINT> queued;
    std::vector<UINT> handled;
};

// Takes the place of a start whose threads cannot be created: it fails the run straight away, so
// everything is reported on the thread that called Start, with no clock to move and no thread to
// wait for.
class CThreadlessRunCtrl : public CExpRunCtrl
{
public:
    using CExpRunCtrl::CExpRunCtrl;
    int StartThreads() override { return FailRun(RUN_STATE_FAILED); }
};

TEST_F(CExpRunCtrlTest, DataThreadsThatCannotStartEndTheRunAfterItsStart)
{
    UseAmplifyMeltProtocol();
    CQueueingWindow local;
    CThreadlessRunCtrl run(sim.get(), &local);
    EXPECT_EQ(run.Start(&document, new CExpRunPara), 0);
    local.Serve();
    // If the start were posted and the end sent, the window would handle the end first and this
    // list would read finished, started.
    EXPECT_EQ(local.handled, (std::vector<UINT>{WM_RUN_STARTED, WM_RUN_FINISHED}));
    EXPECT_EQ(local.EndType(), RUN_STATE_FAILED);
}

TEST_F(CExpRunCtrlTest, AResumedMeltReturnsToItsStartOnlyInTheResumedRun)
{
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(MakeSegment(1, {MakeStep(60.0f, 1, CStepItemInfo::COLLECT_NONE)}));
    protocol.AddTail(MakeSegment(1, {MakeStep(70.0f, 1, CStepItemInfo::COLLECT_ALL, 1.0f)}));
    // (melt points, program ends) of one run of the controller.
    auto meltRun = [&](CExpRunCtrl& run, CRecordingWindow& target, bool resume) {
        // The same window hears two runs in a row, so the log and the finished flag of the first
        // must go before the second begins.
        target.Clear();
        CExperimentData data;
        PrepareUnheated(data, protocol);
        if (resume) {
            // Segment 1, step 0, cycle 0 is the melt step itself, so the resumed run skips the 60
            // °C step in front of it.
            run.ResumeRun(1, 0, 0);
        }
        RunToEnd(run, data, target);
        EXPECT_EQ(target.EndType(), RUN_STATE_FINISHED);
        return std::make_pair(data.GetMeltDataNum(), target.Messages(WM_RUN_PROGRAM_END).size());
    };
    CRecordingWindow fresh;
    CExpRunCtrl reference(sim.get(), &fresh);
    const auto ordinary = meltRun(reference, fresh, false);
    ASSERT_GT(ordinary.first, 0);
    EXPECT_EQ(ordinary.second, 2u) << "one after the melt step, one at the end of the program";

    CExpRunCtrl run(sim.get(), &window);
    meltRun(run, window, true);
    // The same controller runs again without ResumeRun. Had it kept the earlier resume position,
    // the melt points or the number of program ends could differ from those of the reference
    // controller.
    EXPECT_EQ(meltRun(run, window, false), ordinary) << "the next run of the window is an ordinary one";
}

TEST(CExpRunCtrlLimitTest, MeltScanLimitStaysWithinAnInt)
{
    struct tagCase
    {
        float start, end, increment;
        int limit;
    };
    const tagCase cases[] = {
        {60.0f, 95.0f, 0.5f, 70 + 20},       {60.0f, 95.0f, 0.0f, 6},
        {60.0f, 95.0f, 1e-30f, 100000 + 20}, // a tiny increment from a file
        {95.0f, 60.0f, 1e-30f, 0},           // falling: no scan
        {60.0f, 95.0f, std::nanf(""), 6},    // no increment at all
        {60.0f, 95.0f, -1e-30f, 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.increment);
        EXPECT_EQ(CExpRunCtrl::MeltScanLimit(c.start, c.end, c.increment), c.limit);
    }
}

} // namespace
