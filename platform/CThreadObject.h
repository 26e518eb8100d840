#pragma once

// The waitable side of a thread: signalled when the thread has finished, holding its exit code.

#include "platform/CKernelObject.h"

#include <condition_variable>
#include <mutex>

class CThreadObject : public CKernelObject
{
public:
    DWORD Wait(DWORD timeoutMs) override;
    void Finish(DWORD exitCode);
    bool IsFinished();
    // STILL_ACTIVE while running.
    DWORD GetExitCode();

private:
    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    bool m_finished = false;
    DWORD m_exitCode = STILL_ACTIVE;
};
