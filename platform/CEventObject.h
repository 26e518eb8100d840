#pragma once

// Manual-reset or auto-reset event. An auto-reset event releases one waiter per Set and turns
// back to non-signalled as that waiter returns.

#include "platform/CKernelObject.h"

#include <condition_variable>
#include <mutex>

class CEventObject : public CKernelObject
{
public:
    CEventObject(bool manualReset, bool initialState) : m_manualReset(manualReset), m_signalled(initialState)
    {
    }

    DWORD Wait(DWORD timeoutMs) override;
    void Set();
    void Reset();
    // Releases the waiters present now (all, or one for auto-reset) and leaves it non-signalled.
    void Pulse();
    bool IsSignalled();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_manualReset;
    bool m_signalled;
};
