/*
 * Draws the window text in the window's font with the alignment its style asks for, reports clicks
 * to the parent and repaints on a text change.
 */
#include "platform/CStatic.h"

#include "platform/CPaintDC.h"

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // WS_CHILD is added whatever style the caller passes.
    return CWnd::Create(nullptr, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    if (CFont* font = GetFont()) {
        dc.SelectObject(font);
    }
    // The two low style bits choose the alignment; values other than centre and right draw from
    // the left.
    const UINT align =
        (GetStyle() & 0x3) == SS_CENTER ? DT_CENTER : ((GetStyle() & 0x3) == 2 ? DT_RIGHT : DT_LEFT);
    dc.DrawText(GetWindowTextString(), &client, align | DT_WORDBREAK);
}

void CStatic::OnLButtonUp(UINT, CPoint)
{
    if ((GetStyle() & SS_NOTIFY) && GetParent()) {
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), STN_CLICKED),
                                 reinterpret_cast<LPARAM>(m_hWnd));
    }
}

LRESULT CStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A new text shows at once, as a static control's does.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // Tested after the base class has handled the message, and only a window that exists is
    // invalidated.
    if (message == WM_SETTEXT && m_hWnd) {
        Invalidate();
    }
    return result;
}
