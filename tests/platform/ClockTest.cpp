/*
 * Checks that sleeps, timed waits, tick counts and the time of day all follow whichever clock is
 * installed. Each test creates a clock and puts it in place with an override object that lives for
 * its scope. With the manual clock, a test first waits until the other thread is asleep and then
 * advances time, which makes the outcome exact rather than dependent on real delays. The scaled
 * clock is tested on top of a manual one for the same reason.
 */
#include "platform/CAcceleratedClock.h"
#include "platform/CEvent.h"
#include "platform/CManualClock.h"
#include "platform/CScaledClock.h"
#include "platform/TimeFunctions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

TEST(ManualClock, StepsASleepingWorkerLoopDeterministically)
{
    CManualClock clock;
    CClockOverride useClock(clock);
    std::atomic<int> ticks{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            Sleep(1000);
            ++ticks;
        }
    });
    for (int expected = 0; expected < 5; ++expected) {
        // The worker must be inside its sleep before time moves: a sleep that starts after the
        // advance would count from the later moment and miss it.
        ASSERT_TRUE(clock.WaitForSleepers(1));
        EXPECT_EQ(ticks, expected);
        clock.Advance(999);
        EXPECT_EQ(clock.GetSleeperCount(), 1); // not due yet
        clock.Advance(1);
    }
    ASSERT_TRUE(clock.WaitForSleepers(1));
    // Set while the worker sleeps, so it wakes once more, counts its sixth tick and only then sees
    // the flag. Six sleeps of 1000 ms put the clock at 6000.
    stop = true;
    clock.Advance(1000);
    worker.join();
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(GetTickCount64(), 6000u);
}

TEST(ManualClock, AdvanceOnSleepRunsALongHoldAtOnce)
{
    // With the second argument true, a sleep moves the clock forward itself, so no other thread is
    // needed. 6000 polls of 100 ms make 600000 ms, and the wall clock gains the same 600 s.
    CManualClock clock(CManualClock::kDefaultWallStartMs, true);
    CClockOverride useClock(clock);
    // The shape of a hold: poll every 100 ms until ten minutes have passed.
    const ULONGLONG start = GetTickCount64();
    const __time64_t wallStart = _time64(nullptr);
    int polls = 0;
    while (GetTickCount64() - start < 10 * 60 * 1000) {
        Sleep(100);
        ++polls;
    }
    EXPECT_EQ(polls, 6000);
    EXPECT_EQ(GetSteadyClockMs(), 600000);
    EXPECT_EQ(_time64(nullptr) - wallStart, 600);
}

TEST(ManualClock, TimedWaitsFollowTheClock)
{
    CManualClock clock;
    CClockOverride useClock(clock);
    CEvent event;
    // -1 is neither TRUE nor FALSE and stands for a wait that has not returned.
    std::atomic<BOOL> result{-1};
    std::thread waiter([&] { result = event.Lock(5000); });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    clock.Advance(4999);
    EXPECT_EQ(result, -1);
    clock.Advance(1);
    waiter.join();
    EXPECT_EQ(result, FALSE);

    // Signalled before the deadline: the wait ends without the clock moving.
    std::thread signalled([&] { result = event.Lock(5000); });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    event.SetEvent();
    signalled.join();
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(clock.GetSleeperCount(), 0);
}

TEST(AcceleratedClock, SleepsLastTheirFullClockTime)
{
    CAcceleratedClock clock(1000.0);
    CClockOverride useClock(clock);
    const ULONGLONG start = GetTickCount64();
    Sleep(30000); // 30 s of clock time, about 30 ms of real time
    EXPECT_GE(GetTickCount64() - start, 30000u);
}

// Steady time goes on from the base clock's and runs 60 times as fast; a sleep or a timed wait
// ends after a sixtieth of its time has passed on the base clock; the time of day stays the
// base clock's.
TEST(ScaledClock, RunsSixtyTimesFasterThanItsBaseFromWhereItStood)
{
    CManualClock base;
    base.Advance(5000);
    CScaledClock clock(base, 60.0);
    CClockOverride useClock(clock);
    EXPECT_EQ(GetTickCount64(), 5000u);
    base.Advance(1000);
    // 5000 at the start plus 1000 ms of base time multiplied by 60.
    EXPECT_EQ(GetTickCount64(), 65000u);
    EXPECT_EQ(clock.WallMs(), base.WallMs());

    std::atomic<bool> woken{false};
    std::thread sleeper([&] {
        Sleep(6000);
        woken = true;
    });
    ASSERT_TRUE(base.WaitForSleepers(1));
    // 6000 ms at sixty times the speed need 100 ms of the base clock, so one short of that must
    // not wake the sleeper.
    base.Advance(99);
    EXPECT_EQ(base.GetSleeperCount(), 1) << "5.94 s of the 6 s";
    base.Advance(1);
    sleeper.join();
    EXPECT_TRUE(woken);

    std::mutex mutex;
    std::condition_variable never;
    std::atomic<bool> timedOut{false};
    std::thread waiter([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate stays false and nobody notifies, so only the deadline can end the wait,
        // after 60000 / 60 = 1000 ms of base time.
        timedOut = !clock.WaitFor(lock, never, 60000, [] { return false; });
    });
    ASSERT_TRUE(base.WaitForSleepers(1));
    base.Advance(1000);
    waiter.join();
    EXPECT_TRUE(timedOut);

    // 1000 / 60 is 16.7, rounded up so that the timer does not fire early.
    EXPECT_EQ(clock.RealMs(1000), 17u) << "a window timer's second";
    const CScaledClock slower(base, 0.5);
    EXPECT_EQ(slower.GetFactor(), 1.0) << "never slower than its base";
}

TEST(Clock, LocalTimeComesFromTheClockWallTime)
{
    // Local time equals UTC from here on, so the expected fields do not depend on the machine.
    // tzset makes the C library read the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    CManualClock clock(1735689600000LL + 3723456); // 2025-01-01 01:02:03.456 UTC
    CClockOverride useClock(clock);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2025);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wDayOfWeek, 3); // a Wednesday
    EXPECT_EQ(now.wHour, 1);
    EXPECT_EQ(now.wMinute, 2);
    EXPECT_EQ(now.wSecond, 3);
    EXPECT_EQ(now.wMilliseconds, 456);

    const __time64_t stamp = _time64(nullptr);
    struct tm parts
    {
    };
    EXPECT_EQ(_localtime64_s(&parts, &stamp), 0);
    EXPECT_EQ(parts.tm_hour, 1);
    // Times before 1970 are refused with an error code.
    const __time64_t negative = -1;
    EXPECT_NE(_localtime64_s(&parts, &negative), 0);
}
