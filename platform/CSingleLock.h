/*
 * Tracks whether this object holds the lock, so that Unlock releases it at most once per
 * successful Lock. The sync object is not owned and must outlive the guard.
 */
#pragma once

// Scoped lock over any CSyncObject; unlocks on destruction if still locked.

#include "platform/CSyncObject.h"

class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE) : m_object(object)
    {
        if (initialLock) {
            Lock();
        }
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeoutMs = INFINITE)
    {
        // A repeated Lock does not acquire again; it just reports that the lock is held.
        if (!m_object || m_locked) {
            return m_locked;
        }
        m_locked = m_object->Lock(timeoutMs) != FALSE;
        return m_locked;
    }
    BOOL Unlock()
    {
        if (m_object && m_locked) {
            m_object->Unlock();
        }
        m_locked = false;
        return TRUE;
    }
    BOOL IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object;
    bool m_locked = false;
};
