/*
 * Posts rather than sends, so the parent reacts after the focus change.
 */
#include "analysis/CThresholdEdit.h"

void CThresholdEdit::OnKillFocus(CWnd* pNewWnd)
{
    CMyNewEdit::OnKillFocus(pNewWnd);
    if (CWnd* parent = GetParent()) {
        parent->PostMessage(kInPlaceEnded, static_cast<WPARAM>(inPlaceId), 0);
    }
}
