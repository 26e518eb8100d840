/*
 * Carries a run's messages and questions to a window until it is detached. Each method tests the
 * detached flag before it reaches the window or shows anything. Questions and notices test it
 * inside the function handed to the user-interface thread.
 */
#include "workspace/CWndRunMessageTarget.h"

#include "platform/CWnd.h"
#include "platform/UiLoop.h"
#include "workspace/CCommInterruptTipDlg.h"
#include "workspace/CCommReconnect.h"

void CWndRunMessageTarget::PostRunMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_bDetached) {
        ::PostMessage(m_pWnd->GetSafeHwnd(), message, wParam, lParam);
    }
}

LRESULT CWndRunMessageTarget::SendRunMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bDetached) {
        return 0;
    }
    return ::SendMessage(m_pWnd->GetSafeHwnd(), message, wParam, lParam);
}

// The detached test runs on the user-interface thread, where Detach is called, so a question
// queued before the window closed is not shown after it.
int CWndRunMessageTarget::AskRunQuestion(const CString& text)
{
    // Stays IDNO when no box is shown. The function below writes it by reference, so it has to
    // finish before this method returns.
    int answer = IDNO;
    RunOnUiThread([&] {
        if (!m_bDetached) {
            CWnd* owner = AfxGetMainWnd();
            answer = ::MessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text, u"Amplora",
                                  MB_ICONINFORMATION | MB_YESNO);
        }
    });
    return answer;
}

void CWndRunMessageTarget::ShowRunNotice(const CString& text)
{
    RunOnUiThread([&] {
        if (!m_bDetached) {
            AfxMessageBox(text, MB_ICONINFORMATION);
        }
    });
}

int CWndRunMessageTarget::ShowCommInterrupt(CCommReconnect& reconnect)
{
    // Once detached, the caller gets RESULT_STOPPED and the reconnect object is not used.
    if (m_bDetached) {
        return CCommReconnect::RESULT_STOPPED;
    }
    return CCommInterruptTipDlg::ShowWhileReconnecting(reconnect, m_pWnd);
}
