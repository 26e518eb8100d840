/*
 * Wraps a CEventObject that the constructor creates and the destructor gives up with Release; Lock
 * turns its wait result into TRUE or, on a timeout, FALSE.
 */
#include "platform/CEvent.h"

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCTSTR, void*)
    : m_event(new CEventObject(manualReset != FALSE, initiallyOwn != FALSE))
{
    m_hObject = m_event->AsHandle();
}

CEvent::~CEvent()
{
    m_event->Release();
}

BOOL CEvent::SetEvent()
{
    m_event->Set();
    return TRUE;
}

BOOL CEvent::ResetEvent()
{
    m_event->Reset();
    return TRUE;
}

BOOL CEvent::PulseEvent()
{
    m_event->Pulse();
    return TRUE;
}

BOOL CEvent::Lock(DWORD timeoutMs)
{
    return m_event->Wait(timeoutMs) == WAIT_OBJECT_0;
}
