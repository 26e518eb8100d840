#pragma once

// A run in a child process (this test binary again, on one disabled test) killed once its
// power-off record in runDir has passed the given cycle: what tests of a resume start from.

#include "tests/support/TestInChild.h"
#include "workspace/PowerOffRecordStore.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// The child runs childTest with environment entry variable=runDir; true with the record it left
// once it was killed past the cycle, false when its run never got there (real time, two minutes).
inline bool KillChildRunPastCycle(const std::string& childTest, const std::filesystem::path& childTemp,
                                  const std::string& variable, const std::filesystem::path& runDir, int cycle,
                                  tagPowerOffRecord& record)
{
    std::filesystem::create_directories(runDir);
    const pid_t child = StartTestInChild(childTest, childTemp, {variable + "=" + runDir.string()});
    if (child < 0) {
        return false;
    }
    const CString runFolder = CString::FromUtf8(runDir.string() + "/");
    PowerOffRecordStore seen;
    bool past = false;
    for (int poll = 0; poll < 2400 && !past; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        past = seen.SetFolder(runFolder) == 0 && seen.GetAt(0, &record) == 0 && record.cycle >= cycle;
    }
    KillChild(child);
    return past;
}
