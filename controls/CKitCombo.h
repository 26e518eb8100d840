#pragma once

#include "controls/CKitSelWnd.h"
#include "controls/CMyNewEdit.h"
#include "controls/tagArrowGlyph.h"

// What the two combo boxes share: an edit with a drop-down list it opens and
// closes, a drop-down arrow in the edit's button strip, and the list's
// messages. A combo never posts 7049: Enter is swallowed, Esc closes an open list and
// otherwise goes on as from an edit.
class CKitCombo : public CMyNewEdit
{
public:
    tagArrowGlyph arrow;
    int listClosed = 1;
    int listHeight = 100;
    int markPending = 1;

    void Draw(CDC* pDC) override;
    int ScaleMetrics(LPCREATESTRUCT lpCreateStruct) override;
    int SetText(CString text, BOOL redraw = TRUE, BOOL silent = FALSE) override;
    int ShowDropDown() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void ResetContent();

    // Where the list goes for a combo whose client area lies at comboOnScreen:
    // below it when at least one item fits there, otherwise above it; never
    // taller than the work area allows.
    static CRect PlaceList(const CRect& comboOnScreen, const RECT& workArea, int itemsHeight, int border,
                           int oneItem);

protected:
    virtual CKitSelWnd& List() = 0;
    // How the list is shown: with or without taking the focus.
    virtual int ShowCommand() const = 0;
    virtual bool ShowsIcon() const = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawArrow(CDC& dc);
    void HideList();
    void OnListItemChosen(WPARAM index);
    void OnListFocusLost(WPARAM toCombo);
};
