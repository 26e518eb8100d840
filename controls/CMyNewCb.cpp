/*
 * Keeps the edit's text and the list in step: selecting an index copies that item's text into the
 * edit, and GetCurSel looks the text up again.
 */
#include "controls/CMyNewCb.h"

int CMyNewCb::SetCurSel(int index, BOOL redraw, BOOL silent)
{
    if (index >= list.GetCount()) {
        return kIndexTooHigh;
    }
    CString chosen;
    // Anything below 0 is no item: an empty text, as for -1.
    if (index >= 0) {
        list.GetText(index, chosen);
        list.SetCurSel(index);
    }
    return SetText(chosen, redraw, silent) != kDone ? kTextNotSet : kDone;
}

int CMyNewCb::GetCurSel() const
{
    return list.FindString(text);
}

int CMyNewCb::SetItemText(int index, CString newText)
{
    return list.SetItemText(index, newText);
}
