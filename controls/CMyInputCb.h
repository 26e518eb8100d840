#pragma once

#include "controls/CKitCombo.h"
#include "controls/CMyCbSelWnd.h"

// The editable combo: an edit that keeps the focus while its CMyCbSelWnd list
// is open, so the user can type and pick; the list's menu deletes entries (7062
// is passed on to the parent). The grid uses one as its in-cell combo editor.
class CMyInputCb : public CKitCombo
{
public:
    static constexpr int kAlreadyOpen = 1;

    CMyCbSelWnd list;

    int InsertString(int index, CString text, BOOL redraw = TRUE);
    int OpenDropDown();

protected:
    CKitSelWnd& List() override { return list; }
    int ShowCommand() const override { return SW_SHOWNA; }
    bool ShowsIcon() const override { return false; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKillFocus(CWnd* pNewWnd) override;
};
