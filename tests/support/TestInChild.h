#pragma once

// A test of this test binary run again in a child process, for tests that kill a program mid-run
// and check what the next start finds: the child gets its own temporary folder and the extra
// environment entries given, and runs only the named (usually disabled) test.

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

// The child's id, or -1 when it could not be started. Everything is prepared before the fork, so
// the child only executes.
pid_t StartTestInChild(const std::string& testName, const std::filesystem::path& childTemp,
                       const std::vector<std::string>& extraEnvironment);
// Ends the child with SIGKILL and reaps it.
void KillChild(pid_t child);
