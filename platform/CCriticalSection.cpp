/*
 * Maps the time-out onto the recursive mutex: INFINITE blocks, zero only tries, anything else
 * waits in real time.
 */
#include "platform/CCriticalSection.h"

#include <chrono>

BOOL CCriticalSection::Lock(DWORD timeoutMs)
{
    if (timeoutMs == INFINITE) {
        m_mutex.lock();
        return TRUE;
    }
    if (timeoutMs == 0) {
        return m_mutex.try_lock();
    }
    return m_mutex.try_lock_for(std::chrono::milliseconds(timeoutMs));
}

BOOL CCriticalSection::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}
