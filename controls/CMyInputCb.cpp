/*
 * Keeps an editable combo in step with its open list: it clears the text of a deleted entry,
 * reopens the list and holds the focus.
 */
#include "controls/CMyInputCb.h"

int CMyInputCb::InsertString(int index, CString newText, BOOL redraw)
{
    return list.InsertString(index, newText, redraw);
}

int CMyInputCb::OpenDropDown()
{
    if (!listClosed && list.IsWindowVisible()) {
        return kAlreadyOpen;
    }
    listClosed = 1;
    ShowDropDown();
    return 0;
}

LRESULT CMyInputCb::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMyCbSelWnd::kItemDeleting: {
        CString deleted;
        list.GetText(static_cast<int>(wParam), deleted);
        // The field must not go on showing an entry that is about to go.
        if (text == deleted) {
            SetText(u"", TRUE, FALSE);
        }
        if (CWnd* parent = GetParent()) {
            parent->SendMessage(CMyCbSelWnd::kItemDeleting, wParam, lParam);
        }
        return 0;
    }
    case CMyCbSelWnd::kItemDeleted:
        // Opened again at the height of the shorter list.
        HideList();
        OpenDropDown();
        return 0;
    default:
        return CKitCombo::WindowProc(message, wParam, lParam);
    }
}

void CMyInputCb::OnKillFocus(CWnd* pNewWnd)
{
    // Focus that moves to the list is taken back at once, so typing continues while it is open.
    if (pNewWnd == &list) {
        SetFocus();
        return;
    }
    if (!listClosed) {
        HideList();
    }
    CKitCombo::OnKillFocus(pNewWnd);
}
