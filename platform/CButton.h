/*
 * Separates behaviour from looks: the input handlers and the pressed state are CButton's own, and
 * a subclass overrides DrawItem to paint from the DRAWITEMSTRUCT it is given.
 */
#pragma once

// A push button. With BS_OWNERDRAW the owner class paints it in DrawItem (state ODS_SELECTED
// while pressed); a release over the button sends BN_CLICKED to the parent through WM_COMMAND.

#include "platform/CWnd.h"

// OnPaint fills a new one for each paint. hDC belongs to that paint's device context, so DrawItem
// must not keep it or the pointer after returning.
struct DRAWITEMSTRUCT
{
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem{0, 0, 0, 0};
    ULONG_PTR itemData = 0;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// GetState joins these with OR, so they must not share bits.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_PUSHED = 4;
constexpr UINT BST_FOCUS = 8;

class CButton : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    int GetCheck() const { return m_check; }
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    void Press(bool pushed);
    void Clicked();
    // True while the button shows as pressed, whether by mouse, space bar or SetState.
    bool m_pushed = false;
    // True from a mouse press until the release or the loss of the capture. m_pushed can be false
    // meanwhile, while the pointer is off the button.
    bool m_tracking = false;
    // Stored as given and joined into GetState, so a value of 4 would read there as BST_PUSHED.
    int m_check = BST_UNCHECKED;
};
