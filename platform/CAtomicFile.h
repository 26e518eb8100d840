#pragma once

// Rewrites a file so that it is either wholly the old or wholly the new content, also across a
// crash or power loss: the data goes to a temporary file in the same folder, which is flushed to
// disk and renamed over the target on Commit. A failed write, a failed Commit, Abort or
// destruction without Commit leave the old file untouched and remove the temporary one.

#include "platform/CString.h"

#include <cstddef>
#include <string>

class CAtomicFile
{
public:
    CAtomicFile() = default;
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Starts a rewrite of path (program paths as in platform/FileSystem.h).
    BOOL Open(LPCTSTR path);
    // Failures are remembered: after one, Commit fails.
    BOOL Write(const void* data, std::size_t size);
    BOOL Commit();
    void Abort();
    BOOL IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    bool m_failed = false;
    std::string m_target;
    std::string m_temporary;
};

// The whole content in one call.
BOOL ReplaceFileAtomically(LPCTSTR path, const void* data, std::size_t size);

// Removes the temporary files that rewrites cut short by a killed process left in folder (not in
// its subfolders); returns how many. Only for a folder no rewrite of this or another process is
// using, such as the program folder once the single-instance lock is held.
int RemoveStaleTemporaries(LPCTSTR folder);
