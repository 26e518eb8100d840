#pragma once

#include "controls/CMyNewEdit.h"

// The analysis page's threshold field: the kit's edit that also posts 7036 (kInPlaceEnded with its
// in-place id) to its parent when the focus leaves it, so that the page checks what was typed once
// the user is done with the field, not at every keystroke.
class CThresholdEdit : public CMyNewEdit
{
protected:
    void OnKillFocus(CWnd* pNewWnd) override;
};
