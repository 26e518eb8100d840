#pragma once

// Single-instance guard: an exclusive lock (flock) on a lock file named after the guard, in the
// user's runtime folder ($XDG_RUNTIME_DIR, else a private folder under /tmp). The kernel drops
// the lock when the process ends, also after a crash, so a stale file never blocks a start.

#include "platform/CString.h"

class CInstanceLock
{
public:
    // folder: where the lock file lives; empty means the user's runtime folder.
    explicit CInstanceLock(const CString& name, const CString& folder = CString());
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // TRUE when this object now holds the lock; FALSE when another holder has it
    // (GetLastError() is ERROR_ALREADY_EXISTS) or the file cannot be made.
    BOOL Acquire();
    void Release();
    BOOL IsHeld() const { return m_fd >= 0; }
    CString GetLockFilePath() const { return m_path; }

    static CString DefaultFolder();

private:
    CString m_path;
    int m_fd = -1;
};

// The named-mutex shape of the same guard: a handle always comes back; GetLastError() is
// ERROR_ALREADY_EXISTS when another copy holds the name. CloseHandle releases it. Unnamed
// mutexes are not offered (nothing needs them).
HANDLE CreateMutex(void* security, BOOL initialOwner, LPCTSTR name);
inline HANDLE CreateMutexW(void* security, BOOL initialOwner, LPCWSTR name)
{
    return CreateMutex(security, initialOwner, name);
}
