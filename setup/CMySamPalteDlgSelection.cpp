// Selection of the plate: the operations hosts call, the mouse gestures and the Delete key.

#include "setup/CMySamPalteDlg.h"

#include <algorithm>

// OnLButtonUp asks this before it reads or writes any flag. Besides the arrays, both header lists
// must have exactly as many records as the plate has rows and columns, since RecalcMarks walks the
// lists and the flags side by side.
bool CMySamPalteDlg::HasSelectionParts() const
{
    return m_nRowCount > 0 && m_nColCount > 0 && m_pTubes && m_pSelFlags && m_rows.count == m_nRowCount &&
           m_columns.count == m_nColCount;
}

// A row for which GetAt gives no record counts as unmarked, so callers need not check the range
// first. The mark is as fresh as the last RecalcMarks, SetAllSelected or RestrictRowMarksToFirst.
BOOL CMySamPalteDlg::GetBeRowMarked(int row) const
{
    const tagRowInfo* record = m_rows.GetAt(row);
    return record != nullptr && record->bSelected != 0;
}

BOOL CMySamPalteDlg::GetBeColumnMarked(int col) const
{
    const tagColumnInfo* column = m_columns.GetAt(col);
    return column != nullptr && column->bHighlight != 0;
}

// A row or column header is marked when any of its wells is selected.
void CMySamPalteDlg::RecalcMarks()
{
    if (!m_pSelFlags) {
        return;
    }
    int row = 0;
    for (CLinkNode<tagRowInfo>* node = m_rows.head; node != nullptr; node = node->next, ++row) {
        node->value.bSelected = 0;
        for (int col = 0; col < m_nColCount && row < m_nRowCount; ++col) {
            // The stride between rows is kColumnCount, whatever m_nColCount is: the well in row 2,
            // column 3 is 2 * kColumnCount + 3. Every flag index in this file has to follow the
            // same rule.
            node->value.bSelected |= m_pSelFlags[row * kColumnCount + col];
        }
    }
    int col = 0;
    for (CLinkNode<tagColumnInfo>* node = m_columns.head; node != nullptr; node = node->next, ++col) {
        node->value.bHighlight = 0;
        for (int r = 0; r < m_nRowCount && col < m_nColCount; ++r) {
            node->value.bHighlight |= m_pSelFlags[r * kColumnCount + col];
        }
    }
    // std::all_of is true for an empty range, so the count test is what keeps a plate without
    // tubes from passing as fully selected.
    m_bAllSelected = m_nTubeCount > 0 && std::all_of(m_pSelFlags.get(), m_pSelFlags.get() + m_nTubeCount,
                                                     [](int flag) { return flag != 0; });
}

// Keeps the first marked row in list order and clears the later marks. The well flags are not
// touched, so the next RecalcMarks brings the cleared marks back.
void CMySamPalteDlg::RestrictRowMarksToFirst()
{
    bool seen = false;
    for (CLinkNode<tagRowInfo>* node = m_rows.head; node != nullptr; node = node->next) {
        if (node->value.bSelected != 0) {
            node->value.bSelected = seen ? 0 : 1;
            seen = true;
        }
    }
}

// Posts instead of sending, so the parent's handler runs after the current mouse or host call has
// finished. SelectAll turns m_bNotifyParent off for a moment to keep this quiet.
void CMySamPalteDlg::NotifySelectionChanged()
{
    if (m_bNotifyParent && GetParent() != nullptr) {
        GetParent()->PostMessage(kSelectionChanged, 0, 0);
    }
}

// Brings wells, row marks, column marks and m_bAllSelected to one value without a RecalcMarks. The
// parent hears of it only if something differed: clearing wells 1, 0, 1 reports, clearing 0, 0, 0
// with m_bAllSelected at 0 does not.
void CMySamPalteDlg::SetAllSelected(int flag, BOOL redraw)
{
    const int value = flag != 0 ? 1 : 0;
    // Hosts keep a list of the selected wells; any well that changes must reach them.
    bool changed = m_bAllSelected != value;
    for (int well = 0; m_pSelFlags && well < m_nTubeCount; ++well) {
        // The short circuit skips only the comparison; the store below still runs for each well.
        changed = changed || m_pSelFlags[well] != value;
        m_pSelFlags[well] = value;
    }
    for (CLinkNode<tagRowInfo>* node = m_rows.head; node != nullptr; node = node->next) {
        node->value.bSelected = value;
    }
    for (CLinkNode<tagColumnInfo>* node = m_columns.head; node != nullptr; node = node->next) {
        node->value.bHighlight = value;
    }
    m_bAllSelected = value;
    if (redraw && m_hWnd) {
        Invalidate();
    }
    if (changed) {
        NotifySelectionChanged();
    }
}

// Unlike the other paths, this one sends the message, so the parent has dealt with the new
// selection before the call returns. Nothing is repainted here.
void CMySamPalteDlg::SelectAll()
{
    const BOOL notify = m_bNotifyParent;
    // Must be taken before SetAllSelected, which overwrites the flags it looks at.
    const bool wasAllSelected =
        m_pSelFlags && m_nTubeCount > 0 &&
        std::all_of(m_pSelFlags.get(), m_pSelFlags.get() + m_nTubeCount, [](int flag) { return flag != 0; });
    // Silences the posted message of SetAllSelected; otherwise the parent would get the same
    // change twice.
    m_bNotifyParent = FALSE;
    SetAllSelected(1, FALSE);
    m_bNotifyParent = notify;
    if (notify && !wasAllSelected && GetParent() != nullptr) {
        GetParent()->SendMessage(kSelectionChanged, 0, 0);
    }
}

// Gives one entry per tube, indexed by well; without a flag array the result is an empty list and
// still 0.
int CMySamPalteDlg::GetSelectionFlags(std::vector<int>& out) const
{
    out.clear();
    for (int well = 0; m_pSelFlags && well < m_nTubeCount; ++well) {
        out.push_back(m_pSelFlags[well]);
    }
    return 0;
}

// Lists well indexes in ascending order: flags 0, 1, 1 give 1 and 2.
int CMySamPalteDlg::GetSelectedWells(std::vector<int>& out) const
{
    out.clear();
    for (int well = 0; m_pSelFlags && well < m_nTubeCount; ++well) {
        if (m_pSelFlags[well] != 0) {
            out.push_back(well);
        }
    }
    return 0;
}

// The error codes are returned before GetSelectedWells clears the list, so on failure out still
// holds what the caller passed in.
int CMySamPalteDlg::CollectSelectedWells(std::vector<int>& out) const
{
    if (m_nRowCount <= 0) {
        return -1;
    }
    if (m_nColCount <= 0) {
        return -2;
    }
    if (!m_pSelFlags) {
        return -3;
    }
    return GetSelectedWells(out);
}

// Replaces the whole selection: an empty list clears it, duplicates do no harm, and indexes that
// CheckedWell turns down are skipped. It neither notifies the parent nor invalidates the window,
// so a host that wants the change seen must ask for a repaint.
int CMySamPalteDlg::SetSelectedWells(std::vector<int> wells)
{
    if (m_nColCount <= 0) {
        return -2;
    }
    if (!m_pSelFlags) {
        return -3;
    }
    std::fill(m_pSelFlags.get(), m_pSelFlags.get() + m_nTubeCount, 0);
    for (int well : wells) {
        if (CheckedWell(well)) {
            m_pSelFlags[well] = 1;
        }
    }
    RecalcMarks();
    return 0;
}

// ---- mouse ----

void CMySamPalteDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (!m_bMouseEnabled) {
        return;
    }
    // Set before the scroll bar branch can return, because OnLButtonUp needs it to end a thumb
    // drag as well as a band or a click.
    m_bPressNoted = true;
    SetFocus();
    const tagHitInfo hit = PlateHitTest(point);
    if ((hit.nCode == tagHitInfo::HIT_HSCROLL || hit.nCode == tagHitInfo::HIT_VSCROLL) &&
        StartThumbDrag(point)) {
        return;
    }
    // A band needs a real row to start from, but the column may be -1; ApplyBand turns that into
    // column 0. The capture keeps moves and the release coming when the pointer leaves the window.
    if (hit.nCode == tagHitInfo::HIT_CELLS && hit.nRow >= 0) {
        m_bBandStarted = true;
        m_bBandDragged = false;
        m_ptAnchor = point;
        m_ptBandEnd = point;
        m_anchorHit = hit;
        SetCapture();
    }
}

void CMySamPalteDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bMouseEnabled) {
        return;
    }
    if (m_pDraggedBar != nullptr) {
        DragThumb(point);
    } else if ((nFlags & MK_LBUTTON) != 0 && m_bBandStarted) {
        // One move with the button down is enough to make the gesture a band, and OnLButtonUp then
        // calls ApplyBand instead of ApplyClick.
        m_bBandDragged = true;
        // The right and bottom edges of a rectangle lie outside it, hence the minus one.
        m_ptBandEnd = CPoint(std::clamp<int>(point.x, m_rcWells.left, m_rcWells.right - 1),
                             std::clamp<int>(point.y, m_rcWells.top, m_rcWells.bottom - 1));
        Invalidate(FALSE);
    }
    m_ptLastMouse = point;
}

void CMySamPalteDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bMouseEnabled || !m_bPressNoted) {
        return;
    }
    m_bPressNoted = false;
    // Read before the two flags are reset below. The whole gesture state is ended ahead of the
    // HasSelectionParts test, so an unusable plate cannot leave a drag or the capture behind.
    const bool bandDragged = m_bBandStarted && m_bBandDragged;
    m_bBandStarted = false;
    m_bBandDragged = false;
    if (GetCapture() == this) {
        ReleaseCapture();
    }
    if (m_pDraggedBar != nullptr) {
        m_pDraggedBar->dragging = 0;
        m_pDraggedBar = nullptr;
    }
    if (!HasSelectionParts()) {
        Invalidate(FALSE);
        return;
    }
    // A band that selects the same wells again is found by comparing with this copy and goes
    // unreported; a click relies on ApplyClick's answer instead.
    const std::vector<int> before(m_pSelFlags.get(), m_pSelFlags.get() + m_nTubeCount);
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    bool changed = false;
    if (bandDragged) {
        ApplyBand(point, ctrl);
        changed = !std::equal(before.begin(), before.end(), m_pSelFlags.get());
    } else {
        changed = ApplyClick(PlateHitTest(point), ctrl);
    }
    RecalcMarks();
    Invalidate(FALSE);
    if (changed) {
        NotifySelectionChanged();
    }
}

// The second press of a double-click is dropped. As it does not set m_bPressNoted, OnLButtonUp
// drops the release that follows, and a Ctrl double-click toggles a well once, not twice.
void CMySamPalteDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
}

void CMySamPalteDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
}

// Takes two opposite corners in either order: (3, 5) and (1, 2) set rows 1 to 3 and columns 2 to
// 5, twelve wells. It only sets flags and clips only at the high end, so callers must pass no
// negative corner.
void CMySamPalteDlg::SelectRectangle(int row1, int col1, int row2, int col2)
{
    for (int row = std::min(row1, row2); row <= std::max(row1, row2) && row < m_nRowCount; ++row) {
        for (int col = std::min(col1, col2); col <= std::max(col1, col2) && col < m_nColCount; ++col) {
            m_pSelFlags[row * kColumnCount + col] = 1;
        }
    }
}

// The band's wells: anchor to release, the release held one pixel inside the wells area. A row or
// column of -1 (the strip beyond the last one) counts as 0.
void CMySamPalteDlg::ApplyBand(CPoint release, bool ctrl)
{
    // std::clamp needs its upper bound to be no lower than its lower one, which the inner std::max
    // ensures in a tiny area: left 10 and right 11 give the bounds 11 and 11.
    const CPoint inside(
        std::clamp<int>(release.x, m_rcWells.left + 1, std::max(m_rcWells.left + 1, m_rcWells.right - 2)),
        std::clamp<int>(release.y, m_rcWells.top + 1, std::max(m_rcWells.top + 1, m_rcWells.bottom - 2)));
    const tagHitInfo end = PlateHitTest(inside);
    // With Ctrl the band adds to the selection; without it the band replaces it.
    if (!ctrl) {
        std::fill(m_pSelFlags.get(), m_pSelFlags.get() + m_nTubeCount, 0);
    }
    SelectRectangle(std::max(m_anchorHit.nRow, 0), std::max(m_anchorHit.nCol, 0), std::max(end.nRow, 0),
                    std::max(end.nCol, 0));
}

// A click on the corner, a header or a well; true when it acted (the selection may have changed).
bool CMySamPalteDlg::ApplyClick(const tagHitInfo& hit, bool ctrl)
{
    int* flags = m_pSelFlags.get();
    switch (hit.nCode) {
    case tagHitInfo::HIT_CORNER:
        // Toggles on m_bAllSelected as the last RecalcMarks or SetAllSelected left it; Ctrl makes
        // no difference here.
        std::fill(flags, flags + m_nTubeCount, m_bAllSelected ? 0 : 1);
        return true;
    case tagHitInfo::HIT_ROW_HEADER:
        if (hit.nRow < 0) {
            return false;
        }
        // A header click with Ctrl adds the row to the selection and never takes it out; without
        // Ctrl the other rows are cleared.
        for (int well = 0; well < m_nTubeCount; ++well) {
            if (well / kColumnCount == hit.nRow) {
                flags[well] = 1;
            } else if (!ctrl) {
                flags[well] = 0;
            }
        }
        return true;
    case tagHitInfo::HIT_COLUMN_HEADER:
        if (hit.nCol < 0) {
            return false;
        }
        for (int well = 0; well < m_nTubeCount; ++well) {
            if (well % kColumnCount == hit.nCol) {
                flags[well] = 1;
            } else if (!ctrl) {
                flags[well] = 0;
            }
        }
        return true;
    case tagHitInfo::HIT_CELLS: {
        if (hit.nRow < 0 || hit.nCol < 0) {
            return false;
        }
        const int well = hit.nRow * kColumnCount + hit.nCol;
        // Ctrl toggles a single well even when m_bSingleClickSelect is off; a plain click needs
        // that setting.
        if (ctrl) {
            flags[well] = flags[well] != 0 ? 0 : 1;
            return true;
        }
        if (!m_bSingleClickSelect) {
            return false;
        }
        std::fill(flags, flags + m_nTubeCount, 0);
        flags[well] = 1;
        return true;
    }
    default:
        return false;
    }
}

// ---- keys ----

// Esc and Delete never reach the dialog manager: a focused plate must not close its page.
BOOL CMySamPalteDlg::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP;
    // Only keys aimed at the plate window itself are taken; those of its child windows go on to
    // the base class. The key-up is swallowed too, but only the key-down of Delete acts.
    if (pMsg->hwnd == m_hWnd && key && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_DELETE)) {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && !m_bIgnoreDelete) {
            if (m_bParentHandlesDelete && GetParent() != nullptr) {
                GetParent()->PostMessage(kDeleteRequested, 0, 0);
            } else {
                ClearSelectedWells();
            }
        }
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}
