/*
 * Takes over the window's pending dirty area for painting, and tells the router when painting
 * ends.
 */
#include "platform/CPaintDC.h"

#include "platform/CWnd.h"
#include "platform/QtBridge.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd)
{
    if (!pWnd || !pWnd->m_hWnd) {
        return;
    }
    AttachWindow(pWnd);
    auto& state = pWnd->State();
    state.paintBegun = true;
    m_ps.hdc = m_hDC;
    m_ps.rcPaint = state.dirty ? FromQRect(state.dirtyRect) : CRect(0, 0, 0, 0);
    // Both flags are cleared before the erase message goes out, so an invalidation made by its
    // handler stays pending.
    const bool erase = state.erase;
    state.dirty = false;
    state.erase = false;
    if (erase) {
        m_ps.fErase = pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC)) ? FALSE : TRUE;
    }
}

CPaintDC::~CPaintDC()
{
    if (m_pWnd && m_pWnd->m_hWnd) {
        WindowRouter::BackingChanged(m_pWnd);
    }
}
