#pragma once

// Worker thread in the shapes the program uses: a function with a parameter, or a class derived
// from CWinThread overriding InitInstance/Run/ExitInstance. Start running or suspended
// (CREATE_SUSPENDED, then ResumeThread). The priority is a hint only: ordinary users may not
// raise thread priorities on Linux.
//
// Lifetime: with m_bAutoDelete (the default) the object deletes itself when the thread ends, so
// the caller must not touch it afterwards. To join, clear m_bAutoDelete before the thread can end
// (start suspended), wait on m_hThread or call Join(), then delete it. Deleting a thread object
// whose thread still runs waits for the thread first.

#include "platform/WinTypes.h"

class CThreadObject;

typedef UINT (*AFX_THREADPROC)(LPVOID);

#define THREAD_PRIORITY_IDLE -15
#define THREAD_PRIORITY_LOWEST -2
#define THREAD_PRIORITY_BELOW_NORMAL -1
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define CREATE_SUSPENDED 0x00000004u

class CWinThread
{
public:
    CWinThread();
    CWinThread(AFX_THREADPROC proc, LPVOID param);
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0);
    // Starts a suspended thread; returns the previous suspend count (1), or 0 if it was running.
    DWORD ResumeThread();
    BOOL SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_priority; }
    // Waits for the thread to end (process clock); FALSE on time-out or if it never started.
    BOOL Join(DWORD timeoutMs = INFINITE);

    // Class-shaped threads: Run is called when InitInstance succeeds; the default Run returns
    // ExitInstance(), whose result becomes the exit code.
    virtual BOOL InitInstance() { return FALSE; }
    virtual int Run() { return ExitInstance(); }
    virtual int ExitInstance() { return 0; }

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

private:
    void threadMain();
    bool start();

    AFX_THREADPROC m_proc = nullptr;
    LPVOID m_param = nullptr;
    CThreadObject* m_state;
    int m_priority = THREAD_PRIORITY_NORMAL;
    bool m_suspended = false;
    bool m_started = false;
    bool m_deletingItself = false;
};

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, void* security = nullptr);

// The class form: AfxBeginThread<CMyThread>(priority, 0, CREATE_SUSPENDED) where the program
// names CMyThread::GetThisClass(). Returns nullptr if the thread could not be created.
template <class Thread>
Thread* AfxBeginThread(int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0, DWORD flags = 0,
                       void* security = nullptr)
{
    (void)security;
    auto* thread = new Thread();
    thread->SetThreadPriority(priority);
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize)) {
        delete thread;
        return nullptr;
    }
    if ((flags & CREATE_SUSPENDED) == 0) {
        thread->ResumeThread();
    }
    return thread;
}
