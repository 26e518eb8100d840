#pragma once

// Event in the class shape: Lock waits for it, SetEvent/ResetEvent change it, m_hObject is the
// handle for WaitForSingleObject.

#include "platform/CEventObject.h"
#include "platform/CSyncObject.h"

class CEvent : public CSyncObject
{
public:
    // The name and security arguments are accepted and ignored: events are never shared
    // between processes here.
    explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCTSTR name = nullptr,
                    void* security = nullptr);
    ~CEvent() override;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    BOOL SetEvent();
    BOOL ResetEvent();
    BOOL PulseEvent();
    BOOL Lock(DWORD timeoutMs = INFINITE) override;
    BOOL Unlock() override { return TRUE; }
    operator HANDLE() const { return m_hObject; }

    HANDLE m_hObject;

private:
    CEventObject* m_event;
};
