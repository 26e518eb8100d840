#pragma once

// A pop-up menu: items appended with command ids, tracked at a screen point. The chosen id
// goes to the owner window as WM_COMMAND, or is returned with TPM_RETURNCMD (0 when dismissed).

#include "platform/CString.h"
#include "platform/CWnd.h"

#include <vector>

class CMenu
{
public:
    CMenu() = default;
    ~CMenu() = default;
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    UINT GetMenuItemID(int nPos) const;
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    HMENU GetSafeHmenu() const
    {
        return m_created ? reinterpret_cast<HMENU>(const_cast<CMenu*>(this)) : nullptr;
    }

private:
    struct Item
    {
        UINT flags = 0;
        UINT_PTR id = 0;
        CString text;
    };
    std::vector<Item> m_items;
    bool m_created = false;
};
