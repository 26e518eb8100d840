#pragma once

#include "workspace/CRunMessageTarget.h"

#include <atomic>

class CWnd;

// Connects a run controller to a real window: posts and sends go through the platform's
// message queue to the window's handle (a send from the run thread waits until the
// user-interface thread has handled it), and the run's questions and notices are the
// platform's message boxes, which show on the user-interface thread while the run
// thread waits for the answer; so does the communication-loss dialog, while the run
// thread does the reconnecting behind it.
class CWndRunMessageTarget : public CRunMessageTarget
{
public:
    explicit CWndRunMessageTarget(CWnd* window) : m_pWnd(window) {}

    void PostRunMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT SendRunMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    int AskRunQuestion(const CString& text) override;
    void ShowRunNotice(const CString& text) override;
    // CCommInterruptTipDlg over the window while the reconnect runs on the run thread.
    int ShowCommInterrupt(CCommReconnect& reconnect) override;

    // For a window that closes while its run still goes on: from now on nothing reaches the
    // window (a send returns 0), questions are answered No, and neither notices nor the
    // communication-loss dialog are shown, so the run thread never waits for the user again.
    // Call it on the user-interface thread; what the run thread queued before is answered
    // the same way when that thread serves it.
    void Detach() { m_bDetached = true; }

private:
    CWnd* m_pWnd;
    std::atomic<bool> m_bDetached{false};
};
