#include "controls/CKitButton.h"

#include "controls/KitPainting.h"
#include "platform/WindowDefs.h"

void CKitButton::PreSubclassWindow()
{
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

BOOL CKitButton::PreTranslateMessage(MSG* pMsg)
{
    if (IsEscapeKeyMessage(pMsg))
        return TRUE;
    return CButton::PreTranslateMessage(pMsg);
}

BOOL CKitButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CKitButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!tracking)
        tracking = TrackHoverAndLeave(m_hWnd);
    CButton::OnMouseMove(nFlags, point);
}

void CKitButton::OnMouseHover(UINT, CPoint)
{
    if (state == 1 && !chosen) {
        state = 2;
        Invalidate(m_hoverRepaintErases);
    }
    tracking = 0;
}

void CKitButton::OnMouseLeave()
{
    if (state != 1 && !chosen) {
        state = 1;
        Invalidate(m_hoverRepaintErases);
    }
    tracking = 0;
}

void CKitButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (state == 2 && !chosen) {
        state = 3;
        Invalidate();
    }
    CButton::OnLButtonDown(nFlags, point);
}

void CKitButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (state == 3 && !chosen) {
        state = 2;
        Invalidate();
    }
    CButton::OnLButtonUp(nFlags, point);
}
