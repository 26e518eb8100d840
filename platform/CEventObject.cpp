#include "platform/CEventObject.h"

#include "platform/CClock.h"

DWORD CEventObject::Wait(DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!CClock::Current().WaitFor(lock, m_changed, timeoutMs, [this] { return m_signalled; })) {
        return WAIT_TIMEOUT;
    }
    if (!m_manualReset) {
        m_signalled = false;
    }
    return WAIT_OBJECT_0;
}

void CEventObject::Set()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = true;
    if (m_manualReset) {
        m_changed.notify_all();
    } else {
        m_changed.notify_one();
    }
}

void CEventObject::Reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = false;
}

void CEventObject::Pulse()
{
    // Waiters woken here still see the flag cleared; a pulse is best effort, as it always was.
    Set();
    Reset();
}

bool CEventObject::IsSignalled()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_signalled;
}
