#pragma once

#include "controls/CKitCombo.h"
#include "controls/CMySelWnd.h"

// The drop-down combo: an edit with a CMySelWnd list below it. Owners usually
// make it read-only, and then it is a pick-only list that opens on any click;
// its text is then always one of the items or empty.
class CMyNewCb : public CKitCombo
{
public:
    static constexpr int kIndexTooHigh = -2;
    static constexpr int kTextNotSet = -3;

    CMySelWnd list;

    // -1 empties the text and leaves the list's marks alone.
    int SetCurSel(int index, BOOL redraw = TRUE, BOOL silent = FALSE);
    int GetCurSel() const;
    int SetItemText(int index, CString text);

protected:
    CKitSelWnd& List() override { return list; }
    int ShowCommand() const override { return SW_SHOW; }
    bool ShowsIcon() const override { return true; }
};
