/*
 * Runs this same executable again through fork and execve, with a rebuilt environment and a test
 * filter; a started child stays the caller's to reap, which KillChild does.
 */
#include "tests/support/TestInChild.h"

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

pid_t StartTestInChild(const std::string& testName, const std::filesystem::path& childTemp,
                       const std::vector<std::string>& extraEnvironment)
{
    std::filesystem::create_directories(childTemp);
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The inherited entry is dropped because a lookup could find it before the one appended
        // below.
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.push_back("TMPDIR=" + childTemp.string());
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    // These pointers reach into env's strings, so env must not change from here on.
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + testName;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        execve(exe.c_str(), argv, envp.data());
        // Reached only when execve fails: the caller still gets a valid id, and the child exits
        // with 127 without running the parent's exit handlers.
        _exit(127);
    }
    return child;
}

void KillChild(pid_t child)
{
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}
