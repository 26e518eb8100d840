#pragma once

// What a HANDLE points at: a waitable object with a reference count, so that a thread's handle
// stays valid while the thread still runs and CloseHandle only drops the caller's reference.

#include "platform/WinTypes.h"

#include <atomic>

class CKernelObject
{
public:
    CKernelObject() = default;
    CKernelObject(const CKernelObject&) = delete;
    CKernelObject& operator=(const CKernelObject&) = delete;

    // WAIT_OBJECT_0 when signalled within timeoutMs (of the process clock), else WAIT_TIMEOUT.
    virtual DWORD Wait(DWORD timeoutMs) = 0;

    void AddRef() { m_references.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

    HANDLE AsHandle() { return static_cast<HANDLE>(this); }
    // The object behind a handle; nullptr for null and invalid handles.
    static CKernelObject* FromHandle(HANDLE handle);

protected:
    virtual ~CKernelObject() = default;

private:
    std::atomic<int> m_references{1};
};
