/*
 * Turns the end of a thread into something to wait for. Finish stores the exit code and sets the
 * flag under the mutex that guards the waiters' check, then wakes them all; the flag is never
 * cleared, so later waits succeed too.
 */
#include "platform/CThreadObject.h"

#include "platform/CClock.h"

DWORD CThreadObject::Wait(DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return CClock::Current().WaitFor(lock, m_finishedChanged, timeoutMs, [this] { return m_finished; })
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
}

void CThreadObject::Finish(DWORD exitCode)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_exitCode = exitCode;
    m_finished = true;
    m_finishedChanged.notify_all();
}

bool CThreadObject::IsFinished()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_finished;
}

DWORD CThreadObject::GetExitCode()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_exitCode;
}
