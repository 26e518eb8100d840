/*
 * Launches detached threads and follows their end through a reference-counted CThreadObject
 * instead of joining them. The CWinThread and its running thread each hold a reference, so the
 * state outlives whichever goes first. threadMain runs the function or the virtual methods,
 * deletes an auto-deleting object and only then signals the end.
 */
#include "platform/CWinThread.h"

#include "platform/CThreadObject.h"

#include <atomic>
#include <system_error>

namespace {

std::atomic<DWORD> nextThreadId{1};

} // namespace

CWinThread::CWinThread() : m_state(new CThreadObject)
{
    m_hThread = m_state->AsHandle();
}

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param) : CWinThread()
{
    m_proc = proc;
    m_param = param;
}

CWinThread::~CWinThread()
{
    // The end is signalled after the deletion, so an object deleted by its own thread would wait
    // here for ever.
    if (m_started && !m_deletingItself) {
        m_state->Wait(INFINITE);
    }
    m_state->Release();
}

BOOL CWinThread::CreateThread(DWORD flags, UINT)
{
    // m_started stays set after the thread has ended, so an object runs one thread at most.
    if (m_started || m_suspended) {
        return FALSE;
    }
    m_nThreadID = nextThreadId.fetch_add(1);
    if (flags & CREATE_SUSPENDED) {
        m_suspended = true;
        return TRUE;
    }
    return start();
}

DWORD CWinThread::ResumeThread()
{
    if (!m_suspended) {
        return 0;
    }
    m_suspended = false;
    return start() ? 1 : static_cast<DWORD>(-1);
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    m_priority = priority;
    return TRUE;
}

BOOL CWinThread::Join(DWORD timeoutMs)
{
    if (!m_started) {
        return FALSE;
    }
    return m_state->Wait(timeoutMs) == WAIT_OBJECT_0;
}

// Once the thread runs, an auto-deleting object may be gone at any moment: nothing here touches
// it after the thread has been launched.
bool CWinThread::start()
{
    m_state->AddRef(); // the thread's own reference, dropped when it has finished
    m_started = true;
    try {
        std::thread(&CWinThread::threadMain, this).detach();
        return true;
    } catch (const std::system_error&) {
        m_started = false;
        m_state->Release();
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
}

void CWinThread::threadMain()
{
    // Kept in a local because the member is gone after the deletion below; the thread's own
    // reference keeps the object itself alive.
    CThreadObject* state = m_state;
    DWORD exitCode = 0;
    if (m_proc) {
        exitCode = m_proc(m_param);
    } else {
        // A failed InitInstance skips Run and goes straight to ExitInstance.
        exitCode = static_cast<DWORD>(InitInstance() ? Run() : ExitInstance());
    }
    if (m_bAutoDelete) {
        m_deletingItself = true;
        delete this;
    }
    state->Finish(exitCode);
    state->Release();
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD flags,
                           void*)
{
    auto* thread = new CWinThread(proc, param);
    thread->SetThreadPriority(priority);
    // Forcing the suspended state separates creation from launch, so on failure the object can be
    // deleted while no thread uses it.
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize)) {
        delete thread;
        return nullptr;
    }
    if ((flags & CREATE_SUSPENDED) == 0) {
        thread->ResumeThread();
    }
    return thread;
}
