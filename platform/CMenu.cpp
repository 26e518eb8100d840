/*
 * Keeps menu items as plain data and builds a Qt menu from them only while it is shown.
 * CreatePopupMenu must come before AppendMenu and TrackPopupMenu, which return FALSE otherwise.
 * The chosen id goes back as the return value or to the window as WM_COMMAND.
 */
#include "platform/CMenu.h"

#include "platform/QtBridge.h"
#include "platform/QtWindowHost.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowState.h"

#include <QMenu>

BOOL CMenu::CreatePopupMenu()
{
    m_items.clear();
    m_created = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    const bool was = m_created;
    m_items.clear();
    m_created = false;
    return was ? TRUE : FALSE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_created) {
        return FALSE;
    }
    m_items.push_back(Item{nFlags, nIDNewItem, lpszNewItem ? CString(lpszNewItem) : CString()});
    return TRUE;
}

// A separator gives 0 and a position out of range gives the largest UINT, so the two can be told
// apart.
UINT CMenu::GetMenuItemID(int nPos) const
{
    if (nPos < 0 || nPos >= static_cast<int>(m_items.size())) {
        return static_cast<UINT>(-1);
    }
    return (m_items[static_cast<size_t>(nPos)].flags & MF_SEPARATOR)
               ? 0
               : static_cast<UINT>(m_items[static_cast<size_t>(nPos)].id);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    if (!m_created) {
        return FALSE;
    }
    UINT chosen = 0;
    // An answer supplied by the test kit takes the place of showing the menu.
    if (!UiTestKit::NextMenuAnswer(chosen)) {
        // The lambda writes chosen by reference and the code below reads it, so this relies on
        // RunOnUiThread returning only after the lambda has run.
        RunOnUiThread([&] {
            QWidget* parent = pWnd && pWnd->m_hWnd ? static_cast<QWidget*>(pWnd->State().host) : nullptr;
            QMenu menu(parent);
            for (const Item& item : m_items) {
                if (item.flags & MF_SEPARATOR) {
                    menu.addSeparator();
                    continue;
                }
                QAction* action = menu.addAction(ToQString(item.text));
                action->setData(QVariant::fromValue<qulonglong>(item.id));
                action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                action->setCheckable((item.flags & MF_CHECKED) != 0);
                action->setChecked((item.flags & MF_CHECKED) != 0);
            }
            // exec returns null when the menu is dismissed, which leaves chosen at 0. The id is
            // read here because the action dies with the menu.
            if (QAction* picked = menu.exec(QPoint(x, y))) {
                chosen = static_cast<UINT>(picked->data().toULongLong());
            }
        });
    }
    // With this flag no message is sent, and 0 means that nothing was chosen.
    if (nFlags & TPM_RETURNCMD) {
        return static_cast<BOOL>(chosen);
    }
    if (chosen != 0 && pWnd && pWnd->m_hWnd) {
        // The id travels in the low word, so only its lower 16 bits arrive.
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    return TRUE;
}
