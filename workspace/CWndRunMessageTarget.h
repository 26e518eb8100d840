#pragma once

#include "workspace/CRunMessageTarget.h"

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

private:
    CWnd* m_pWnd;
};
