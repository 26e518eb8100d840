/*
 * Checks that a lock or a named mutex held once is refused or reported the second time, and is
 * free again after release. The lock test forks a child as the second copy and reads the outcome
 * from its exit status.
 */
#include "tests/support/TempFolder.h"

#include "platform/CInstanceLock.h"
#include "platform/SyncFunctions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the second copy in a child process; returns its exit status.
int inChildProcess(int (*body)(const CString&), const CString& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        // _exit ends the child at once, without running the exit handlers it inherited or
        // returning into the test runner.
        _exit(body(folder));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 100 marks a child that did not exit normally, apart from the results 0 to 2 of secondCopy.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

int secondCopy(const CString& folder)
{
    CInstanceLock lock(u"AMPLORA_VEXA", folder);
    if (lock.Acquire()) {
        return 0;
    }
    // 0 means the lock was obtained, 1 that another copy holds it, and 2 that it failed for some
    // other reason.
    return GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 2;
}

} // namespace

TEST(InstanceLock, SecondProcessIsRefusedWhileTheFirstHoldsIt)
{
    TempFolder folder;
    const CString where = CString::FromUtf8(folder.Path().string());
    {
        CInstanceLock first(u"AMPLORA_VEXA", where);
        ASSERT_TRUE(first.Acquire());
        EXPECT_EQ(inChildProcess(secondCopy, where), 1);
    }
    // Released (as on exit or crash): the next copy starts.
    EXPECT_EQ(inChildProcess(secondCopy, where), 0);
}

TEST(InstanceLock, NamedMutexReportsAlreadyExists)
{
    TempFolder folder;
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    HANDLE first = CreateMutex(nullptr, FALSE, u"AMPLORA_VEXA");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
    // A second create still returns a usable handle, so only the last error tells that the name
    // was taken.
    HANDLE second = CreateMutex(nullptr, FALSE, u"AMPLORA_VEXA");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);
    CloseHandle(first);
    HANDLE again = CreateMutex(nullptr, FALSE, u"AMPLORA_VEXA");
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);

    // A hostile name stays a plain file inside the folder.
    CInstanceLock odd(u"../../etc/x", CString::FromUtf8(folder.Path().string()));
    // Each slash in the name becomes an underscore, so the ".." parts cannot lead out of the
    // folder.
    EXPECT_EQ(odd.GetLockFilePath(), CString::FromUtf8(folder.Path().string()) + u"/_.._.._etc_x.lock");
}
