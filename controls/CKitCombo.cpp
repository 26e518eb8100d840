#include "controls/CKitCombo.h"

#include "controls/CMySelWnd.h"
#include "controls/KitPainting.h"
#include "platform/DesktopFunctions.h"
#include "platform/Gdiplus.h"

#include <algorithm>

using namespace Gdiplus;

int CKitCombo::ScaleMetrics(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CMyNewEdit::ScaleMetrics(lpCreateStruct);
    CKitSelWnd& list = List();
    list.notifyOwner = 1;
    list.owner = this;
    list.Create(130, this);
    return result;
}

int CKitCombo::SetText(CString newText, BOOL redraw, BOOL silent)
{
    // A combo's text is measured as text, whatever the password setting says.
    const BOOL password = passwordMode;
    passwordMode = 0;
    const int result = CMyNewEdit::SetText(newText, redraw, silent);
    passwordMode = password;
    // Nothing is typed into a pick-only combo: an item too wide for it shows its start, which
    // names it, rather than its end.
    if (readOnly && result == kDone) {
        firstVisible = 0;
        leftClip = 0;
        ForwardLayout();
    }
    return result;
}

BOOL CKitCombo::PreTranslateMessage(MSG* pMsg)
{
    const bool keyboard = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    if (keyboard && pMsg->wParam == VK_RETURN) {
        return TRUE;
    }
    // An open list closes first; with the list closed Esc is the dialog's, as from a field.
    if (keyboard && pMsg->wParam == VK_ESCAPE && !listClosed && List().IsWindowVisible()) {
        if (pMsg->message == WM_KEYDOWN) {
            HideList();
        }
        return TRUE;
    }
    return CMyNewEdit::PreTranslateMessage(pMsg);
}

void CKitCombo::ResetContent()
{
    Clear();
    markPending = 1;
    List().ResetContent();
}

CRect CKitCombo::PlaceList(const CRect& combo, const RECT& workArea, int itemsHeight, int border, int oneItem)
{
    const int wanted = itemsHeight + 2 * border;
    const int below = workArea.bottom - combo.bottom;
    if (wanted < below) {
        return CRect(combo.left, combo.bottom, combo.right, combo.bottom + wanted);
    }
    // Scrolling below while one item fits there; with less room the list opens
    // above instead of shrinking to nothing.
    if (below - 5 >= oneItem + 2 * border) {
        return CRect(combo.left, combo.bottom, combo.right, combo.bottom + below - 5);
    }
    const int above = combo.top - workArea.top;
    const int height = std::max(wanted < above ? wanted : above - 5, 0);
    return CRect(combo.left, combo.top - height, combo.right, combo.top);
}

int CKitCombo::ShowDropDown()
{
    CKitSelWnd& list = List();
    // A list hidden behind the combo's back (a press outside it, its own Enter or
    // Esc) is closed.
    if (!listClosed && list.IsWindowVisible()) {
        HideList();
        return 0;
    }
    // Nothing to choose: no list at all rather than a two-pixel sliver.
    if (list.GetCount() == 0) {
        return 0;
    }
    if (markPending) {
        list.MarkText(text, FALSE);
        markPending = 0;
    }
    CRect rect;
    GetClientRect(&rect);
    ClientToScreen(&rect);
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    const CRect place = PlaceList(rect, workArea, list.TotalHeight(), list.borderWidth, list.itemHeight);
    listHeight = place.Height();
    list.MoveWindow(place.left, place.top, place.Width(), place.Height());
    list.ShowWindow(ShowCommand());
    list.Invalidate();
    listClosed = 0;
    return 0;
}

void CKitCombo::HideList()
{
    List().ShowWindow(SW_HIDE);
    listClosed = 1;
}

LRESULT CKitCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CKitSelWnd::kItemChosen:
        OnListItemChosen(wParam);
        return 0;
    case CMySelWnd::kFocusLost:
        OnListFocusLost(wParam);
        return 0;
    default:
        return CMyNewEdit::WindowProc(message, wParam, lParam);
    }
}

void CKitCombo::OnListItemChosen(WPARAM index)
{
    CString chosen;
    if (List().GetText(static_cast<int>(index), chosen) != CKitSelWnd::kDone) {
        return;
    }
    SetText(chosen, TRUE, FALSE);
    ShowDropDown();
}

void CKitCombo::OnListFocusLost(WPARAM toCombo)
{
    HideList();
    if (toCombo == 1 || !enabled) {
        return;
    }
    ChangeState(kNormal);
    if (inPlace && IsWindowVisible()) {
        Notify(kInPlaceEnded, static_cast<WPARAM>(inPlaceId));
        ShowWindow(SW_HIDE);
    }
}

void CKitCombo::Draw(CDC* pDC)
{
    KitCanvas canvas(pDC, clientRect, false);
    CDC& dc = canvas.dc();
    DrawFrame(dc);
    if (ShowsIcon()) {
        DrawIcon(dc);
    }
    DrawTextAndSelection(dc, FALSE);
    DrawArrow(dc);
    canvas.CopyTo(pDC);
}

void CKitCombo::DrawArrow(CDC& dc)
{
    arrow.Layout(buttonStrip.left, buttonStrip.top, buttonStrip.right, buttonStrip.bottom);
    Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    auto toPoints = [](const POINT(&from)[3], Point(&to)[3]) {
        for (int i = 0; i < 3; ++i) {
            to[i] = Point(from[i].x, from[i].y);
        }
    };
    Point points[3];
    if (!arrow.chevron) {
        toPoints(arrow.down, points);
        SolidBrush fill(Color(arrow.fillColour));
        graphics.FillPolygon(&fill, points, 3);
        return;
    }
    const bool open = !listClosed;
    toPoints(open ? arrow.up : arrow.down, points);
    Pen pen(Color(open ? arrow.lineColour2 : arrow.lineColour), static_cast<REAL>(arrow.penWidth));
    graphics.DrawLines(&pen, points, 3);
}
