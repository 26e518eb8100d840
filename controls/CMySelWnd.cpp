/*
 * Takes the focus on being shown, so that its later loss reaches OnKillFocus, which posts the news
 * instead of sending it.
 */
#include "controls/CMySelWnd.h"

void CMySelWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CKitSelWnd::OnShowWindow(bShow, nStatus);
    if (bShow) {
        SetFocus();
    }
}

void CMySelWnd::OnKillFocus(CWnd* pNewWnd)
{
    CKitSelWnd::OnKillFocus(pNewWnd);
    if (IsWindowVisible() && owner && owner->m_hWnd) {
        owner->PostMessage(kFocusLost, pNewWnd && pNewWnd == owner ? 1 : 0, 0);
    }
}
