/*
 * Runs the simulated instrument through whole protocols, injected faults, pauses and concurrent
 * callers. Time comes from a manual clock that sleeping moves forward, so a protocol of more than
 * half an hour needs no real waiting. The fixture's helpers set a temperature, poll until the
 * block reports it reached, then scan and read the wells. The readings are collected per scan and
 * turned into curves per well and channel, from which crossings and melting peaks are computed.
 */
#include "external/devora/CInstanceSim.h"

#include "external/devora/DevoraSettings.h"
#include "platform/CManualClock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int kFam = 0;
constexpr int kVic = 2;
constexpr int kChannels = 6;

using Scan = std::array<CUIntArray, kChannels>;

class CInstanceSimTest : public testing::Test
{
protected:
    // The order of these members matters: the clock is built first and its override is in place
    // before the simulator is created. Destruction runs backwards, so the simulator goes before
    // the clock it may still use.
    CManualClock clock{CManualClock::kDefaultWallStartMs, true}; // Sleep moves the time itself
    CClockOverride useClock{clock};
    std::unique_ptr<CInstanceSim> sim = CreateSimulatedInstance(tagDevoraSettings());
    // Handed to each scan; a value other than 0 ends the scan early.
    std::atomic<int> stop{0};

    void SleepSeconds(int seconds) { clock.SleepMs(static_cast<DWORD>(seconds) * 1000u); }

    int GoTo(float temperature, float rate = 0.0f)
    {
        EXPECT_TRUE(sim->SetBlockTemperature(temperature, temperature, temperature, rate, 0));
        return WaitReached();
    }

    // Returns the seconds it took the block to report its target reached.
    int WaitReached()
    {
        // Polls once per simulated second, so the result is accurate to about a second. After 600
        // polls it records a failure and returns -1 instead of looping forever.
        for (int seconds = 0; seconds < 600; ++seconds) {
            float now = 0.0f;
            int reached = 0;
            EXPECT_TRUE(sim->ReadBlockTemperature(&now, &reached));
            if (reached != 0) {
                return seconds;
            }
            SleepSeconds(1);
        }
        ADD_FAILURE() << "block never reached its target";
        return -1;
    }

    // The scan must come first, because reading the wells fails until one has been completed.
    Scan ScanAndRead()
    {
        Scan scan;
        EXPECT_TRUE(sim->Scan(&stop));
        EXPECT_TRUE(sim->ReadAllWells(scan.data(), kChannels));
        return scan;
    }
};

// Wells count from 1 and run along the rows of 12, while the arrays count from 0: row 2, column 1
// is well 2 * 12 + 1 = 25, at index 24.
std::vector<double> Curve(const std::vector<Scan>& scans, int well, int channel)
{
    std::vector<double> curve;
    for (const Scan& scan : scans) {
        curve.push_back(scan[channel].GetAt(well - 1));
    }
    return curve;
}

// Interpolated crossing of `threshold` above the mean of the first three cycles.
std::optional<double> Ct(const std::vector<double>& curve, double threshold)
{
    // Needs at least three cycles, as the first three values are read without a check.
    const double baseline = (curve[0] + curve[1] + curve[2]) / 3.0;
    for (size_t i = 1; i < curve.size(); ++i) {
        const double a = curve[i - 1] - baseline;
        const double b = curve[i] - baseline;
        // Takes the first upward crossing. The condition makes b greater than a, so the division
        // below is never by zero, and a curve that never gets from below the threshold to it gives
        // no value.
        if (a < threshold && b >= threshold) {
            // Index i - 1 holds cycle i, so i is the cycle before the crossing. With 800 at cycle
            // 20, 1300 at cycle 21 and a threshold of 1000, the result is 20 + 200 / 500 = 20.4.
            return static_cast<double>(i) + (threshold - a) / (b - a);
        }
    }
    return std::nullopt;
}

} // namespace

// The whole life of a run on the manual clock: lid heating, initial denaturation, 40
// cycles with a scan each, a melt ramp in 0.5 °C steps, lid and block off.
TEST_F(CInstanceSimTest, RunsAFullProtocolWithPlausibleCurves)
{
    const ULONGLONG start = clock.NowMs();
    ASSERT_TRUE(sim->OpenInstrument());
    ASSERT_TRUE(sim->SetRunMode(kRunModeRun));
    ASSERT_TRUE(sim->SetThermalControlMode(1));
    ASSERT_TRUE(sim->SetDetectorGain(sim->GetPMTGain()));
    ASSERT_TRUE(sim->PrepareRun(2, 255));

    ASSERT_TRUE(sim->SetLidTemperature(105.0f));
    ASSERT_TRUE(sim->SetBlockTemperature(25.0f, 25.0f, 25.0f, 0.0f, 0));
    int lidSeconds = 0;
    // The 0 only gets the loop started; the first reading replaces it. The loop ends once the lid
    // is within 5 °C of its target, so from 25 °C it covers 75 of the 80 °C.
    for (float lid = 0.0f; lid + 5.0f < 105.0f; ++lidSeconds) {
        ASSERT_TRUE(sim->ReadLidTemperature(&lid));
        SleepSeconds(1);
    }
    EXPECT_NEAR(lidSeconds, 75, 3); // 80 °C at 1 °C/s, left 5 °C short of the target

    GoTo(95.0f);
    SleepSeconds(120);
    std::vector<Scan> cycles;
    for (int cycle = 0; cycle < 40; ++cycle) {
        GoTo(95.0f);
        SleepSeconds(10);
        GoTo(60.0f);
        SleepSeconds(20);
        cycles.push_back(ScanAndRead());
    }
    EXPECT_EQ(sim->GetCycleCount(), 40);

    std::vector<Scan> melt;
    std::vector<float> meltTemps;
    // Steps of 0.5 are exact in binary, so t reaches 95 without rounding error and the ramp has 35
    // / 0.5 + 1 = 71 points.
    for (float t = 60.0f; t <= 95.0f; t += 0.5f) {
        GoTo(t);
        float before = 0.0f;
        float after = 0.0f;
        ASSERT_TRUE(sim->ReadBlockTemperature(&before, nullptr));
        melt.push_back(ScanAndRead());
        ASSERT_TRUE(sim->ReadBlockTemperature(&after, nullptr));
        // The scan takes time, so the mean of the readings before and after it stands for the
        // temperature of the whole scan.
        meltTemps.push_back((before + after) / 2.0f);
    }
    ASSERT_TRUE(sim->SetLidTemperature(kDevoraOffTemperature));
    ASSERT_TRUE(sim->SetBlockTemperature(kDevoraOffTemperature, kDevoraOffTemperature, kDevoraOffTemperature,
                                         0.0f, 0));
    EXPECT_GT(clock.NowMs() - start, 30u * 60u * 1000u) << "a real protocol's length in simulated time";

    // Standards 1e7..1e1 down column 1: one decade apart each, in order.
    const double threshold = 1000.0;
    // Stays empty for the first row, which has no stronger standard to compare with.
    std::optional<double> previous;
    for (int row = 0; row < 7; ++row) {
        const std::optional<double> ct = Ct(Curve(cycles, row * 12 + 1, kFam), threshold);
        ASSERT_TRUE(ct.has_value()) << "row " << row;
        if (previous) {
            // A tenfold dilution costs log2(10) = 3.32 cycles at perfect doubling. A distance of
            // 3.4 means growth by 10^(1 / 3.4), about 1.97 per cycle.
            EXPECT_NEAR(*ct - *previous, 3.4, 0.3) << "row " << row;
        }
        previous = ct;
    }
    for (int row = 0; row < 8; ++row) {
        // Column 12 must stay below the threshold on both channels, and column 6 must cross it on
        // the second one.
        EXPECT_FALSE(Ct(Curve(cycles, row * 12 + 12, kFam), threshold)) << "negative control, row " << row;
        EXPECT_FALSE(Ct(Curve(cycles, row * 12 + 12, kVic), threshold)) << "negative control, row " << row;
        EXPECT_TRUE(Ct(Curve(cycles, row * 12 + 6, kVic), threshold)) << "internal control, row " << row;
    }

    // The strongest standard melts at the FAM target's temperature (82 °C by default).
    const std::vector<double> fam = Curve(melt, 1, kFam);
    // Index i stands for the interval from point i - 1 to point i, so the search starts at 1 and
    // peak - 1 stays valid.
    size_t peak = 1;
    for (size_t i = 1; i < fam.size(); ++i) {
        // Fluorescence falls as the product melts, so the sign is turned to make the steepest fall
        // the largest value.
        const double slope = -(fam[i] - fam[i - 1]) / (meltTemps[i] - meltTemps[i - 1]);
        const double best = -(fam[peak] - fam[peak - 1]) / (meltTemps[peak] - meltTemps[peak - 1]);
        peak = slope > best ? i : peak;
    }
    // The slope belongs to the middle of its interval, hence the mean of the two temperatures;
    // using either end would shift the peak by about a quarter of a degree.
    EXPECT_NEAR((meltTemps[peak] + meltTemps[peak - 1]) / 2.0, 82.0, 0.5);
}

TEST_F(CInstanceSimTest, ScanTakesItsTimeAndStopsEarlyOnRequest)
{
    ASSERT_TRUE(sim->PrepareRun(2, 255));
    Scan scan;
    EXPECT_FALSE(sim->ReadAllWells(scan.data(), kChannels)) << "nothing scanned yet";

    const ULONGLONG before = clock.NowMs();
    ASSERT_TRUE(sim->Scan(&stop));
    // The scan time is given in seconds and the clock counts milliseconds. The manual clock moves
    // only by what is slept, so the two can be compared exactly.
    EXPECT_EQ(clock.NowMs() - before, static_cast<ULONGLONG>(sim->GetScanOnceTime(1)) * 1000u);
    EXPECT_EQ(sim->GetScanCount(), 1);
    ASSERT_TRUE(sim->ReadAllWells(scan.data(), kChannels));
    for (const CUIntArray& channel : scan) {
        EXPECT_EQ(channel.GetSize(), 96);
    }
    // Asking for more channels than the six, or passing no array, is refused even though a
    // finished scan is waiting.
    EXPECT_FALSE(sim->ReadAllWells(scan.data(), kChannels + 1));
    EXPECT_FALSE(sim->ReadAllWells(nullptr, kChannels));

    stop = 1;
    // A stopped scan returns success but is not counted, so a caller that needs the data must look
    // at the stop flag or the scan count as well.
    EXPECT_TRUE(sim->Scan(&stop)) << "a stopped scan is not a failure";
    EXPECT_EQ(sim->GetScanCount(), 1);
}

// A lost link fails every command until it is back; a named command fails once.
TEST_F(CInstanceSimTest, InjectedFaultsFailCommandsAndRecover)
{
    float value = 0.0f;
    int state = 0;
    Scan scan;
    // Each entry returns true on success, which for QueryState means a result of 0, the reverse of
    // the others. The names are also passed to FailCommandOnce, so they must be the ones the
    // simulator knows. PrepareRun and Scan stand before ReadAllWells, which needs a finished scan.
    const std::vector<std::pair<std::string, std::function<bool()>>> commands = {
        {"IsLinked", [&] { return sim->IsLinked() != 0; }},
        {"Reinitialize", [&] { return sim->Reinitialize() != 0; }},
        {"OpenInstrument", [&] { return sim->OpenInstrument() != 0; }},
        {"ReadBoxState", [&] { return sim->ReadBoxState(&state) != 0; }},
        {"CloseBox", [&] { return sim->CloseBox() != 0; }},
        {"SetRunMode", [&] { return sim->SetRunMode(kRunModeRun) != 0; }},
        {"SetDetectorGain", [&] { return sim->SetDetectorGain(128) != 0; }},
        {"SetThermalControlMode", [&] { return sim->SetThermalControlMode(1) != 0; }},
        {"SetLidTemperature", [&] { return sim->SetLidTemperature(105.0f) != 0; }},
        {"SetBlockTemperature", [&] { return sim->SetBlockTemperature(60, 60, 60, 0, 0) != 0; }},
        {"SetHeaterPwm", [&] { return sim->SetHeaterPwm(60, 60, 60, 1, 1, 1) != 0; }},
        {"PrepareRun", [&] { return sim->PrepareRun(2, 255) != 0; }},
        {"Scan", [&] { return sim->Scan(&stop) != 0; }},
        {"ReadAllWells", [&] { return sim->ReadAllWells(scan.data(), kChannels) != 0; }},
        {"ReadBlockTemperature", [&] { return sim->ReadBlockTemperature(&value, &state) != 0; }},
        {"ReadZoneTemperatures", [&] { return sim->ReadZoneTemperatures(1, &value, &state) != 0; }},
        {"ReadLidTemperature", [&] { return sim->ReadLidTemperature(&value) != 0; }},
        {"QueryState", [&] { return sim->QueryState(&state) == 0; }},
    };
    ASSERT_TRUE(sim->PrepareRun(2, 255));
    ASSERT_TRUE(sim->Scan(&stop));
    for (const auto& [name, call] : commands) {
        EXPECT_TRUE(call()) << name;
    }

    // The outage is in milliseconds of the manual clock, so advancing it by 5000 below is enough
    // to end it.
    sim->LoseLink(5000);
    for (const auto& [name, call] : commands) {
        EXPECT_FALSE(call()) << name << " while the link is down";
    }
    EXPECT_FALSE(sim->CanRunExp());
    clock.Advance(5000);
    ASSERT_TRUE(sim->Reinitialize());
    ASSERT_TRUE(sim->Scan(&stop));
    for (const auto& [name, call] : commands) {
        EXPECT_TRUE(call()) << name << " after the link came back";
    }

    // A duration of -1 has no end: an hour later the link is still down, and it takes RestoreLink
    // to bring it back.
    sim->LoseLink(-1);
    clock.Advance(3600 * 1000);
    EXPECT_FALSE(sim->IsLinked());
    sim->RestoreLink();
    EXPECT_TRUE(sim->IsLinked());

    for (const auto& [name, call] : commands) {
        // The failure is used up by the first call of that command, so the second call right after
        // it must succeed.
        sim->FailCommandOnce(name);
        EXPECT_FALSE(call()) << name << " injected";
        EXPECT_TRUE(call()) << name << " once only";
    }
}

TEST_F(CInstanceSimTest, PauseHoldsTheBlockAndResumeCarriesOn)
{
    GoTo(25.0f);
    // From 25 °C at 1 °C/s the block is at 35 °C after 10 s, which leaves 60 °C, or 60 s, for
    // after the pause.
    ASSERT_TRUE(sim->SetBlockTemperature(95.0f, 95.0f, 95.0f, 1.0f, 0));
    SleepSeconds(10);
    ASSERT_TRUE(sim->SetRunMode(kRunModePause));
    const double held = sim->GetBlockTemperatureNow();
    EXPECT_NEAR(held, 35.0, 0.01);
    SleepSeconds(60);
    EXPECT_NEAR(sim->GetBlockTemperatureNow(), held, 0.01);
    ASSERT_TRUE(sim->SetRunMode(kRunModeRun));
    // Resuming must keep the commanded rate as well as the target: at the 5 °C/s expected for
    // heating without a given rate, the rest would take only 12 s.
    EXPECT_NEAR(WaitReached(), 60, 1) << "the rest of the ramp at the commanded 1 °C/s";
}

TEST_F(CInstanceSimTest, IndicatorsAndSensorsFollowInjection)
{
    EXPECT_EQ(sim->m_byDoorOpen, 0);
    sim->SetDoorOpen(TRUE);
    sim->SetLidOpen(TRUE);
    // The door and lid indicators are plain members read without a command, unlike the box state,
    // which has to be asked for.
    EXPECT_EQ(sim->m_byDoorOpen, 1);
    EXPECT_EQ(sim->m_byLidOpen, 1);

    int state = -1;
    sim->SetBoxOpen(TRUE);
    ASSERT_TRUE(sim->ReadBoxState(&state));
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(sim->CloseBox());
    ASSERT_TRUE(sim->ReadBoxState(&state));
    EXPECT_EQ(state, 0);

    sim->SetQueryStateValue(1);
    // The return value tells whether the query worked and the injected 1 arrives through the
    // pointer, so the two must not be confused.
    EXPECT_EQ(sim->QueryState(&state), 0);
    EXPECT_EQ(state, 1);

    GoTo(60.0f);
    // Zones count from 0 here, so the offset moves the fifth value to 60 + 3.5 = 63.5 and leaves
    // its neighbours alone. Six zones are the most that can be read.
    sim->SetZoneOffset(4, 3.5f);
    float zones[6] = {};
    ASSERT_TRUE(sim->ReadZoneTemperatures(6, zones, &state));
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(zones[i], i == 4 ? 63.5f : 60.0f, 1e-4) << "zone " << i;
    }
    EXPECT_FALSE(sim->ReadZoneTemperatures(7, zones, &state));
}

TEST_F(CInstanceSimTest, RunSecondsEstimateCoversRampsHoldsAndScans)
{
    // A segment is its number of cycles and its steps; a step is temperature, hold seconds, ramp
    // rate, acquisition mode and melt increment. In the sums below mode 1 adds no scan, mode 2 one
    // per cycle and mode 3 one per melt point.
    tagRunTimeSegment hold{1, {{95.0f, 120, 0.0f, 1, 0.0f}}};
    tagRunTimeSegment cycling{40, {{95.0f, 10, 0.0f, 1, 0.0f}, {60.0f, 30, 0.0f, 2, 0.0f}}};
    tagRunTimeSegment melt{1, {{60.0f, 10, 0.0f, 1, 0.0f}, {95.0f, 0, 0.0f, 3, 0.5f}}};
    const int scan = sim->GetScanOnceTime(1);
    // A rate of 0 counts as 5 °C/s for heating and 4 °C/s for cooling. The hold starts from the 20
    // °C passed in: 75 / 5 + 120 = 135 s.
    const double expectedHold = (95.0 - 20.0) / 5.0 + 120;
    // There are 40 coolings from 95 to 60 °C but only 39 heatings, because the first cycle starts
    // at the 95 °C where the hold ended.
    const double expectedCycles = 40 * (10 + 35.0 / 4.0 + 30 + scan) + 39 * (35.0 / 5.0);
    // The melt begins at the 60 °C where cycling ended, so its first step has no ramp. Then come 7
    // s of heating and a scan at each of the 35 / 0.5 + 1 = 71 points.
    const double expectedMelt = 10 + 35.0 / 5.0 + 71 * scan;
    EXPECT_EQ(sim->CalcRunSeconds({hold}, 0, 20), std::lround(expectedHold));
    // The second argument of 1 adds the lid's preheating time. The parts are summed before
    // rounding, since rounding each one could shift the total by a second.
    EXPECT_EQ(sim->CalcRunSeconds({hold, cycling, melt}, 1, 20),
              std::lround(expectedHold + expectedCycles + expectedMelt) + sim->GetLidPreheatSec());
    EXPECT_EQ(sim->CalcRunSeconds({}, 0, 20), 0);
}

// The run thread, two data threads and the user-interface thread at once; run it under
// ThreadSanitizer when the locking changes.
TEST_F(CInstanceSimTest, ConcurrentCallersStayConsistent)
{
    ASSERT_TRUE(sim->PrepareRun(2, 255));
    std::atomic<bool> running{true};
    // Atomic because three threads count into it; they only add to it, and the test judges the sum
    // after they have ended.
    std::atomic<int> failures{0};
    auto check = [&](BOOL ok) {
        if (!ok) {
            ++failures;
        }
    };
    std::thread run([&] {
        for (int cycle = 0; cycle < 20; ++cycle) {
            check(sim->SetBlockTemperature(cycle % 2 ? 95.0f : 60.0f, 60.0f, 60.0f, 0.0f, 0));
            // The lock is held over the scan and its reading, so that other callers taking it
            // cannot come between the two.
            sim->Lock();
            check(sim->Scan(&stop));
            Scan scan;
            check(sim->ReadAllWells(scan.data(), kChannels));
            sim->Unlock();
        }
        // Ends the two polling threads and the loop below, which all run until the last cycle is
        // done.
        running = false;
    });
    std::thread temperatures([&] {
        while (running) {
            float block = 0.0f;
            float lid = 0.0f;
            int reached = 0;
            sim->Lock();
            check(sim->ReadBlockTemperature(&block, &reached));
            check(sim->ReadLidTemperature(&lid));
            sim->Unlock();
            clock.SleepMs(200);
        }
    });
    std::thread status([&] {
        int box = 0;
        while (running) {
            sim->Lock();
            check(sim->IsLinked());
            check(sim->ReadBoxState(&box));
            sim->Unlock();
            clock.SleepMs(300);
        }
    });
    int polls = 0;
    // Plays the user interface, which calls without taking the lock first, so these methods have
    // to cope with a scan in progress.
    while (running) {
        sim->SetLidTempParam(100.0f + static_cast<float>(polls % 5));
        sim->GetInstanceStatus();
        sim->CanRunExp();
        (void)sim->m_byDoorOpen.load();
        (void)sim->GetLidTem();
        ++polls;
        std::this_thread::yield();
    }
    // All three threads must be joined before the test ends, since they use its local variables by
    // reference.
    run.join();
    temperatures.join();
    status.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(sim->GetScanCount(), 20);
}
