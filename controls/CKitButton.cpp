/*
 * Moves a self-drawn button between normal, hovered and pressed as mouse messages arrive,
 * repainting on each change. A mouse move starts tracking; the hover or leave that follows clears
 * the flag, so the next move starts it again. A chosen button keeps its state throughout.
 */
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
    if (IsEscapeKeyMessage(pMsg)) {
        return TRUE;
    }
    return CButton::PreTranslateMessage(pMsg);
}

BOOL CKitButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CKitButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!tracking) {
        tracking = TrackHoverAndLeave(m_hWnd);
    }
    CButton::OnMouseMove(nFlags, point);
}

void CKitButton::OnMouseHover(UINT, CPoint)
{
    if (state == BUTTON_NORMAL && !chosen) {
        state = BUTTON_HOVERED;
        Invalidate(m_hoverRepaintErases);
    }
    tracking = 0;
}

void CKitButton::OnMouseLeave()
{
    if (state != BUTTON_NORMAL && !chosen) {
        state = BUTTON_NORMAL;
        Invalidate(m_hoverRepaintErases);
    }
    tracking = 0;
}

void CKitButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Pressing counts only from hovered, so a click that arrives before the hover message leaves
    // the state alone, and the release then does too.
    if (state == BUTTON_HOVERED && !chosen) {
        state = BUTTON_PRESSED;
        Invalidate();
    }
    CButton::OnLButtonDown(nFlags, point);
}

void CKitButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (state == BUTTON_PRESSED && !chosen) {
        state = BUTTON_HOVERED;
        Invalidate();
    }
    CButton::OnLButtonUp(nFlags, point);
}
