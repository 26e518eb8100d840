#include "workspace/CWndRunMessageTarget.h"

#include "platform/CWnd.h"
#include "workspace/CCommInterruptTipDlg.h"

void CWndRunMessageTarget::PostRunMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    ::PostMessage(m_pWnd->GetSafeHwnd(), message, wParam, lParam);
}

LRESULT CWndRunMessageTarget::SendRunMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_pWnd->GetSafeHwnd(), message, wParam, lParam);
}

int CWndRunMessageTarget::AskRunQuestion(const CString& text)
{
    CWnd* owner = AfxGetMainWnd();
    return ::MessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text, u"Amplora",
                        MB_ICONINFORMATION | MB_YESNO);
}

void CWndRunMessageTarget::ShowRunNotice(const CString& text)
{
    AfxMessageBox(text, MB_ICONINFORMATION);
}

int CWndRunMessageTarget::ShowCommInterrupt(CCommReconnect& reconnect)
{
    return CCommInterruptTipDlg::ShowWhileReconnecting(reconnect, m_pWnd);
}
