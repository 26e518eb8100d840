/*
 * Adds a delete menu and a wheel step to the shared list. Releasing the right button opens the
 * menu at the cursor, and the choice comes back to OnCommand of this same window, which deletes
 * the item held in curClick.
 */
#include "controls/CMyCbSelWnd.h"

#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/CMenu.h"

int CMyCbSelWnd::WheelStep() const
{
    return static_cast<int>(28 * g_dScaleY * 2);
}

void CMyCbSelWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    CKitSelWnd::OnRButtonUp(nFlags, point);
    if (!deleteEnabled || curClick.index == -1) {
        return;
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kDeleteCommand, Text(kDeleteTextId));
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

BOOL CMyCbSelWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != kDeleteCommand) {
        return CKitSelWnd::OnCommand(wParam, lParam);
    }
    // Kept in a local because the owner's handler runs during SendMessage, before the deletion.
    const int index = curClick.index;
    if (owner && owner->m_hWnd) {
        owner->SendMessage(kItemDeleting, static_cast<WPARAM>(index), 0);
    }
    DeleteString(index);
    // The old index would now name another item or none.
    curClick.index = -1;
    if (owner && owner->m_hWnd) {
        owner->SendMessage(kItemDeleted, 0, 0);
    }
    return TRUE;
}
