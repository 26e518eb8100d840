#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CCommReconnect;

// What a run controller needs of the window that owns it. Every call comes from the
// run thread (or from the thread that calls Start); an implementation for a window
// queues posts, runs sends and questions on the user-interface thread and returns
// their results, so the run thread waits for the answer while the interface stays live.
class CRunMessageTarget
{
public:
    virtual ~CRunMessageTarget() = default;

    // Queued; never waits for the handler.
    virtual void PostRunMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Returns when the window has handled the message.
    virtual LRESULT SendRunMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Yes/No question with the information icon, caption "Amplora": IDYES or IDNO.
    virtual int AskRunQuestion(const CString& text) = 0;
    // Information box with OK; returns once it has been confirmed.
    virtual void ShowRunNotice(const CString& text) = 0;
    // Shows the communication-loss dialog while `reconnect` runs on the calling thread
    // (its stop button calls CCommReconnect::RequestStop); returns the result it ended with
    // (CCommReconnect::eResult: the reconnect's, or stopped when the stop came first).
    virtual int ShowCommInterrupt(CCommReconnect& reconnect);
};
