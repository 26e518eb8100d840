/*
 * Draws on a window, or on the screen when pWnd is null, and reports the window as changed at the
 * end.
 */
#include "platform/CClientDC.h"

#include "platform/CWnd.h"
#include "platform/WindowRouter.h"

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    if (pWnd) {
        AttachWindow(pWnd);
    } else {
        AttachScreen();
    }
}

CClientDC::~CClientDC()
{
    // A window whose handle is gone is not reported; the CWnd object itself must outlive this one.
    if (m_pWnd && m_pWnd->m_hWnd) {
        WindowRouter::BackingChanged(m_pWnd);
    }
}
