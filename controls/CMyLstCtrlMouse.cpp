// The grid's mouse: scroll-bar hover, press and drag, cell clicks, double clicks and the wheel.
#include "controls/CMyLstCtrl.h"

#include "platform/WindowDefs.h"

#include <algorithm>

namespace {
// The wheel scrolls two rows at a time.
constexpr int kWheelRows = 2;

// Hover flags may be left over from before a bar was hidden, so an invisible bar never counts as
// hovered.
bool IsBarHovered(const tagScrollBar& bar)
{
    return bar.visible && (bar.hoverArrow1 || bar.hoverArrow2 || bar.hoverTrackBefore ||
                           bar.hoverTrackAfter || bar.thumbHover);
}

// Takes a press through its stages: PressBar sets pressed, a later move over the thumb sets
// pressedOnThumb, and with the left button still held dragging begins. The early return leaves
// dragging as it was, so a drag goes on when the pointer slips off the thumb.
void UpdateThumbState(tagScrollBar& bar, UINT nFlags, CPoint point)
{
    bar.HitTest(point.x, point.y);
    if (!bar.visible || !bar.thumbHover) {
        return;
    }
    if (bar.pressed) {
        bar.pressedOnThumb = 1;
    }
    if (bar.pressedOnThumb && (nFlags & MK_LBUTTON)) {
        bar.dragging = 1;
    }
}
} // namespace

void CMyLstCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bEditable) {
        UpdateThumbState(m_hBar, nFlags, point);
        UpdateThumbState(m_vBar, nFlags, point);
        if (m_hBar.dragging && m_hBar.visible) {
            // The step is measured from the last mouse position, so m_ptLastMove may only be
            // updated after both bars have been handled. OnLButtonDown sets it too, which makes
            // the first step count from the press.
            DragThumb(m_hBar, point.x - m_ptLastMove.x);
        }
        if (m_vBar.dragging && m_vBar.visible) {
            DragThumb(m_vBar, point.y - m_ptLastMove.y);
        }
    }
    m_ptLastMove = point;
    CDialogEx::OnMouseMove(nFlags, point);
}

// Must be given m_hBar or m_vBar itself, not a copy, because the direction is told by comparing
// addresses. The thumb is moved first in track pixels and the view follows from that.
void CMyLstCtrl::DragThumb(tagScrollBar& bar, int delta)
{
    EndEdit();
    const bool horizontal = &bar == &m_hBar;
    const int trackStart = horizontal ? bar.rcArrow1.right : bar.rcArrow1.bottom;
    const int current = (horizontal ? bar.rcThumb.left : bar.rcThumb.top) - trackStart;
    // The clamp needs an upper limit that is not below its lower one, so a negative free track
    // counts as 0. Pushing on against either end leaves the offset unchanged and ends the call
    // without a repaint.
    const int offset = std::clamp(current + delta, 0, std::max(bar.freeTrack, 0));
    if (offset == current) {
        return;
    }
    // At the far end the view goes exactly to the end, whatever the rounding of the factor.
    int position = static_cast<int>(offset * bar.pixelsPerThumbPixel);
    if (offset == bar.freeTrack) {
        // With a range of 1000 and a page of 200 this is 800, the largest position SetHorzPos or
        // SetVertPos would accept for that table.
        position = std::max(bar.range - bar.page, 0);
    }
    if (horizontal) {
        SetHorzPos(position);
    } else {
        SetVertPos(position);
    }
    // The thumb stays under the mouse rather than where the rounded position puts it.
    const int length =
        horizontal ? bar.rcThumb.right - bar.rcThumb.left : bar.rcThumb.bottom - bar.rcThumb.top;
    // Setting the position has just refreshed the bar, so the offset and rectangle are written
    // afterwards; the next mouse step is added to this rectangle.
    bar.thumbOffset = offset;
    if (horizontal) {
        bar.rcThumb.left = trackStart + offset;
        bar.rcThumb.right = trackStart + offset + length;
    } else {
        bar.rcThumb.top = trackStart + offset;
        bar.rcThumb.bottom = trackStart + offset + length;
    }
    Invalidate();
}

// Relies on hover flags from a HitTest at the same point. The capture brings the button's release
// to the grid even when the mouse has left it; OnLButtonUp gives it back.
bool CMyLstCtrl::PressBar(tagScrollBar& bar, CPoint point)
{
    if (!IsBarHovered(bar)) {
        return false;
    }
    bar.pressed = 1;
    bar.pressX = point.x;
    bar.pressY = point.y;
    SetCapture();
    return true;
}

void CMyLstCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bEditable) {
        CDialogEx::OnLButtonDown(nFlags, point);
        return;
    }
    m_bButtonDown = 1;
    EndEdit();
    // What a move to the point would have found, for presses that come without one.
    m_hBar.HitTest(point.x, point.y);
    m_vBar.HitTest(point.x, point.y);
    m_ptLastMove = point;
    // At most one bar takes the press, and a press on a bar never reaches the cells. Combo lists
    // open here on the press, while selection, check marks and colour cells wait for the release.
    if (!PressBar(m_hBar, point) && !PressBar(m_vBar, point)) {
        const tagHitInfo hit = HitTest(point.x, point.y);
        if (hit.nCode == tagHitInfo::HIT_CELLS && m_bMouseInput && CanEditCell(hit.nRow, hit.nCol)) {
            const tagCellInfo* cell = GetCell(hit.nRow, hit.nCol);
            if (cell->bComboCell || GetColumn(hit.nCol)->bComboColumn) {
                OpenCombo(hit.nRow, hit.nCol);
            }
        }
    }
    CDialogEx::OnLButtonDown(nFlags, point);
}

// Acts on the part under the mouse at the moment of the call, so the hover flags must be fresh.
// Arrows move by one row height in both directions and the track by one page; the scroll methods
// cut the step at the table's ends.
void CMyLstCtrl::ScrollByBarParts()
{
    if (m_hBar.visible) {
        if (m_hBar.hoverArrow1) {
            ScrollHorz(-m_nRowHeight);
        } else if (m_hBar.hoverArrow2) {
            ScrollHorz(m_nRowHeight);
        } else if (m_hBar.hoverTrackBefore) {
            ScrollHorz(-m_hBar.page);
        } else if (m_hBar.hoverTrackAfter) {
            ScrollHorz(m_hBar.page);
        }
    }
    if (m_vBar.visible) {
        if (m_vBar.hoverArrow1) {
            ScrollVert(-m_nRowHeight);
        } else if (m_vBar.hoverArrow2) {
            ScrollVert(m_nRowHeight);
        } else if (m_vBar.hoverTrackBefore) {
            ScrollVert(-m_vBar.page);
        } else if (m_vBar.hoverTrackAfter) {
            ScrollVert(m_vBar.page);
        }
    }
}

void CMyLstCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // A release without a press seen by the grid must not click a cell. This also covers the
    // release that ends a double click, since OnLButtonDblClk does not set m_bButtonDown.
    if (!m_bButtonDown || !m_bEditable) {
        m_bButtonDown = 0;
        CDialogEx::OnLButtonUp(nFlags, point);
        return;
    }
    // Read before the flags are cleared below. A release after a drag must not also scroll by an
    // arrow or the track that happens to lie under the mouse.
    const bool dragged = m_hBar.dragging || m_vBar.dragging;
    m_hBar.HitTest(point.x, point.y);
    m_vBar.HitTest(point.x, point.y);
    if (!dragged) {
        ScrollByBarParts();
    }
    m_bButtonDown = 0;
    m_hBar.pressed = m_hBar.pressedOnThumb = m_hBar.dragging = 0;
    m_vBar.pressed = m_vBar.pressedOnThumb = m_vBar.dragging = 0;
    if (CWnd::GetCapture() == this) {
        ReleaseCapture();
    }
    m_hitPrevious = m_hitCurrent;
    // Tested after any scrolling, so the history holds what lies under the mouse in the new view.
    // A release on a bar has a scroll code and fails the cell test below.
    m_hitCurrent = HitTest(point.x, point.y);
    m_lnkClickHistory.AddTail(m_hitCurrent);
    const int row = m_hitCurrent.nRow;
    const int col = m_hitCurrent.nCol;
    if (m_hitCurrent.nCode == tagHitInfo::HIT_CELLS && row >= 0 && col >= 0 && m_bMouseInput &&
        !GetRowInfo(row)->bReadOnly && !GetColumn(col)->bReadOnly && GetParent()) {
        // Ctrl counts if either the message or the current key state reports it; a negative
        // GetKeyState means the key is down.
        ClickCell(row, col, (nFlags & MK_CONTROL) != 0 || GetKeyState(VK_CONTROL) < 0);
    }
    CDialogEx::OnLButtonUp(nFlags, point);
}

// The mark is flipped first, so that both the notification and the linked cells work from the new
// state. Linked cells receive it as the text TRUE or FALSE.
int CMyLstCtrl::ToggleCheck(int row, int col, bool notify)
{
    tagCellInfo* cell = GetCell(row, col);
    if (!cell) {
        return kSecondBeyond;
    }
    cell->bChecked = cell->bChecked ? 0 : 1;
    if (notify) {
        NotifyCellChanged(row, col);
    }
    ApplyLinkedCells(row, col, cell->bChecked ? u"TRUE" : u"FALSE", FALSE);
    Invalidate();
    return kDone;
}

void CMyLstCtrl::ClickCell(int row, int col, bool ctrl)
{
    const tagColumnInfo* column = GetColumn(col);
    const tagCellInfo* cell = GetCell(row, col);
    tagRowInfo* record = GetRowInfo(row);
    // In a single-selection grid a click in column 0 selects the row, even where that column holds
    // check marks; SelectByClick then sets the mark to match.
    const bool firstColumnOfSingle = col == 0 && m_bSingleSelect;
    if (ctrl && !m_bSingleSelect) {
        // Ctrl changes this row alone and leaves the other selected rows as they are. A check mark
        // follows without a cell notification.
        record->bSelected = record->bSelected ? 0 : 1;
        if (IsCheckCell(row, col)) {
            ToggleCheck(row, col, false);
        }
        Invalidate();
    } else if (column->bColorColumn && column->bColorEditable && !firstColumnOfSingle && m_bInPlaceEdit) {
        OpenColourPicker(row, col);
        // Leaves before the click notification, so opening the colour picker posts no kRowClicked.
        return;
    } else if (cell->bCheckCell && !firstColumnOfSingle) {
        ToggleCheck(row, col, true);
    } else if (!column->bCheckColumn || firstColumnOfSingle) {
        SelectByClick(row);
    } else {
        ToggleCheck(row, col, true);
    }
    if (m_bNotifyClicks) {
        GetParent()->PostMessage(kRowClicked, 0, 0);
    }
}

// Afterwards no row but the clicked one is selected, and that one is cleared too if it was
// selected and m_bClickDeselects is set. Off-screen rows are cleared as well, but they alone cause
// no repaint.
void CMyLstCtrl::SelectByClick(int row)
{
    tagRowInfo* record = GetRowInfo(row);
    bool repaint = false;
    if (record->bSelected && m_bClickDeselects) {
        record->bSelected = 0;
        repaint = true;
    } else {
        repaint = !record->bSelected;
        record->bSelected = 1;
    }
    const tagColumnInfo* first = GetColumn(0);
    const bool firstColumnChecks = m_bSingleSelect && first && first->bCheckColumn;
    if (firstColumnChecks) {
        // Here the first column's marks mirror the selection, so the clicked row's mark is copied
        // from it and the loop clears the others.
        GetCell(row, 0)->bChecked = record->bSelected;
    }
    int other = 0;
    for (auto* node = m_lnkRowInfo.head; node; node = node->next, ++other) {
        if (other == row) {
            continue;
        }
        if (node->value.bSelected) {
            node->value.bSelected = 0;
            repaint = repaint || (other >= m_nFirstRow && other <= m_nLastRow);
        }
        if (firstColumnChecks) {
            if (tagCellInfo* check = GetCell(other, 0)) {
                check->bChecked = 0;
            }
        }
    }
    if (repaint) {
        Invalidate();
    }
}

// Windows sends this in place of the second press, so the first click has already been handled as
// a normal press and release.
void CMyLstCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!m_bEditable) {
        CDialogEx::OnLButtonDblClk(nFlags, point);
        return;
    }
    EndEdit();
    const tagHitInfo hit = HitTest(point.x, point.y);
    if (hit.nCode == tagHitInfo::HIT_CELLS && m_bMouseInput && CanEditCell(hit.nRow, hit.nCol)) {
        const tagCellInfo* cell = GetCell(hit.nRow, hit.nCol);
        const tagColumnInfo* column = GetColumn(hit.nCol);
        // Check and combo cells have editors of their own.
        const bool ownEditor = IsCheckCell(hit.nRow, hit.nCol) || cell->bComboCell || column->bComboColumn ||
                               column->bColorColumn;
        if (cell->bTextEditable && !ownEditor) {
            OpenEdit(hit.nRow, hit.nCol);
        }
    }
    CDialogEx::OnLButtonDblClk(nFlags, point);
}

void CMyLstCtrl::OnRButtonDown(UINT, CPoint)
{
    // Swallowed: the grid has no context menu and its parent must not see the press.
}

BOOL CMyLstCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (!m_bEditable) {
        return TRUE;
    }
    EndEdit();
    const int step = kWheelRows * m_nRowHeight;
    if (m_vBar.visible) {
        // Only the direction of the turn counts, not its size: with rows of 20 each message moves
        // 40 pixels. A negative delta, the wheel turned towards the user, scrolls down. The
        // horizontal bar gets the wheel only when no vertical bar is shown.
        ScrollVert(zDelta <= 0 ? step : -step);
    } else if (m_hBar.visible) {
        ScrollHorz(zDelta <= 0 ? step : -step);
    }
    (void)nFlags;
    (void)pt;
    return TRUE;
}
