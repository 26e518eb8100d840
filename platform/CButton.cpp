/*
 * Turns mouse and keyboard input into a pressed state and a click for the parent. The pressed
 * state changes through Press, which asks for a repaint only on a real change; OnPaint then packs
 * the state into a DRAWITEMSTRUCT for the virtual DrawItem. A mouse press is followed through
 * m_tracking while the capture is held, whereas the space bar relies on m_pushed alone. Both end
 * in Clicked, once the button is up again.
 */
#include "platform/CButton.h"

#include "platform/CPaintDC.h"

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // A plain button for classes that do not draw their own.
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    const bool pushed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&rect, pushed ? RGB(204, 228, 247) : RGB(225, 225, 225));
    CBrush frame(RGB(173, 173, 173));
    dc->FrameRect(&rect, &frame);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor((lpDrawItemStruct->itemState & ODS_DISABLED) ? RGB(160, 160, 160) : RGB(0, 0, 0));
    if (CFont* font = GetFont()) {
        dc->SelectObject(font);
    }
    dc->DrawText(GetWindowTextString(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

UINT CButton::GetState() const
{
    // The states are separate bits: pushed, focused and checked together give 4 | 8 | 1 = 13.
    return (m_pushed ? BST_PUSHED : 0u) | (CWnd::GetFocus() == this ? BST_FOCUS : 0u) |
           static_cast<UINT>(m_check);
}

// Changes the look only; no click is sent to the parent.
void CButton::SetState(BOOL bHighlight)
{
    Press(bHighlight != FALSE);
}

void CButton::SetCheck(int nCheck)
{
    m_check = nCheck;
    Invalidate(FALSE);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    // Bits of nStyle outside BS_TYPEMASK are ignored, so the other window styles stay as they are.
    ModifyStyle(BS_TYPEMASK, nStyle & BS_TYPEMASK);
    if (bRedraw) {
        Invalidate();
    }
}

void CButton::OnPaint()
{
    CPaintDC dc(this);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (m_pushed ? ODS_SELECTED : 0u) | (IsWindowEnabled() ? 0u : ODS_DISABLED) |
                     (CWnd::GetFocus() == this ? ODS_FOCUS : 0u) | (m_check ? ODS_CHECKED : 0u);
    item.hwndItem = m_hWnd;
    item.hDC = dc.GetSafeHdc();
    GetClientRect(&item.rcItem);
    DrawItem(&item);
}

void CButton::Press(bool pushed)
{
    if (m_pushed == pushed) {
        return;
    }
    m_pushed = pushed;
    Invalidate(FALSE);
}

void CButton::Clicked()
{
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), BN_CLICKED),
                            reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void CButton::OnLButtonDown(UINT, CPoint)
{
    m_tracking = true;
    // The capture keeps moves and the release coming here when the pointer leaves the button.
    SetCapture();
    SetFocus();
    Press(true);
}

// A second press in quick succession is a press too.
void CButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnLButtonDown(nFlags, point);
}

void CButton::OnMouseMove(UINT, CPoint point)
{
    if (!m_tracking) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Dragging off the button raises it and dragging back presses it again; tracking goes on
    // meanwhile.
    Press(client.PtInRect(point) != FALSE);
}

void CButton::OnLButtonUp(UINT, CPoint point)
{
    if (!m_tracking) {
        return;
    }
    m_tracking = false;
    CRect client;
    GetClientRect(&client);
    const bool inside = client.PtInRect(point) != FALSE;
    Press(false);
    if (CWnd::GetCapture() == this) {
        ReleaseCapture();
    }
    // The click is only sent for a release over the button.
    if (inside) {
        // Comes last, so the parent's handler finds the button raised and the capture given up.
        Clicked();
    }
}

void CButton::OnCaptureChanged(CWnd*)
{
    // Losing the capture cancels the press: the release that follows is ignored and sends no
    // click.
    m_tracking = false;
    Press(false);
}

void CButton::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_SPACE) {
        // Key repeats have no further effect, as Press returns when the state is unchanged.
        Press(true);
    }
}

void CButton::OnKeyUp(UINT nChar, UINT, UINT)
{
    // A release counts only while the button is down, so a space bar pressed elsewhere, or
    // cancelled by OnKillFocus, does not click.
    if (nChar != VK_SPACE || !m_pushed) {
        return;
    }
    Press(false);
    Clicked();
}

void CButton::OnSetFocus(CWnd*)
{
    Invalidate(FALSE);
}
void CButton::OnKillFocus(CWnd*)
{
    Press(false);
    // Press repaints only a button that was down, but the focus state has changed in either case.
    Invalidate(FALSE);
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A new caption shows at once, as a button's does.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // The base class handles the message first, so the repaint comes after the text change.
    if (message == WM_SETTEXT && m_hWnd) {
        Invalidate();
    }
    return result;
}
