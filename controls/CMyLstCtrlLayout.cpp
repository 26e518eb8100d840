// The grid's geometry: bars, visible ranges, scrolling and hit testing.
#include "controls/CMyLstCtrl.h"

#include <algorithm>

namespace {
// Scrolled to the end, a pixel of rounding is not worth a clipped last column or row.
constexpr int kEndTolerance = 1;
} // namespace

// ---- sums --------------------------------------------------------------------------------

int CMyLstCtrl::SumColumnWidths(int first, int last) const
{
    // Both ends are included and both must name existing columns. Anything else gives
    // kInvalidRange instead of a width, so an empty table has to be ruled out before the call. A
    // reversed pair inside the table, such as 3 to 2, gives 0.
    if (first < 0 || first >= m_nColumnCount || last < 0 || last >= m_nColumnCount) {
        return kInvalidRange;
    }
    int sum = 0;
    int col = 0;
    // The walk begins at the head however large first is, so the cost grows with last. With widths
    // 50, 80 and 30, columns 1 to 2 give 110.
    for (auto* node = m_lnkColumns.head; node && col <= last; node = node->next, ++col) {
        if (col >= first) {
            sum += node->value.nWidth;
        }
    }
    return sum;
}

// Rows carry their own heights, so a range of rows has to be summed and cannot be taken as a count
// times m_nRowHeight.
int CMyLstCtrl::SumRowHeights(int first, int last) const
{
    if (first < 0 || first >= m_nRowCount || last < 0 || last >= m_nRowCount) {
        return kInvalidRange;
    }
    int sum = 0;
    int row = 0;
    for (auto* node = m_lnkRowInfo.head; node && row <= last; node = node->next, ++row) {
        if (row >= first) {
            sum += node->value.nHeight;
        }
    }
    return sum;
}

// Layout, visible range and scroll limits read the cached m_nTotalWidth instead of summing again,
// so it must be refreshed after a width or the number of columns changes. An empty table has no
// valid range to sum and is set to 0 here.
int CMyLstCtrl::CalcTotalWidth()
{
    m_nTotalWidth = m_nColumnCount > 0 ? SumColumnWidths(0, m_nColumnCount - 1) : 0;
    return m_nTotalWidth;
}

int CMyLstCtrl::CalcTotalHeight()
{
    m_nTotalHeight = m_nRowCount > 0 ? SumRowHeights(0, m_nRowCount - 1) : 0;
    return m_nTotalHeight;
}

// The result is measured from the left edge of the first visible column and leaves out m_nHOffset.
// These are the coordinates of the off-screen images; the offset is applied when they are copied.
// With m_nFirstCol at 2 and columns 2 and 3 being 60 and 40 wide, column 4 starts at 100. Columns
// scrolled off to the left give -1.
int CMyLstCtrl::GetColumnX(int col) const
{
    if (m_nFirstCol < 0 || col < m_nFirstCol) {
        return -1;
    }
    return col == m_nFirstCol ? 0 : SumColumnWidths(m_nFirstCol, col - 1);
}

int CMyLstCtrl::GetRowY(int row) const
{
    if (m_nFirstRow < 0 || row < m_nFirstRow) {
        return -1;
    }
    return row == m_nFirstRow ? 0 : SumRowHeights(m_nFirstRow, row - 1);
}

// Turns the first column and its offset back into one scroll position in table pixels, the reverse
// of PlaceColumnsAt. With widths 50, 80 and 30, first column 1 and offset 20, the position is 70.
int CMyLstCtrl::ColumnPosition() const
{
    // Column 0 has nothing before it to sum, and -1 stands for a table without columns, whose
    // position is 0.
    if (m_nFirstCol <= 0) {
        return m_nFirstCol < 0 ? 0 : m_nHOffset;
    }
    return SumColumnWidths(0, m_nFirstCol - 1) + m_nHOffset;
}

int CMyLstCtrl::RowPosition() const
{
    if (m_nFirstRow <= 0) {
        return m_nFirstRow < 0 ? 0 : m_nVOffset;
    }
    return SumRowHeights(0, m_nFirstRow - 1) + m_nVOffset;
}

// ---- frame and bars ----------------------------------------------------------------------

void CMyLstCtrl::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // CalcLayout takes the window's size from these two fields, so they are stored before the
    // layout runs.
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    Relayout();
    Invalidate();
}

// Needs m_nTotalWidth and m_nTotalHeight up to date, since they decide which bars appear. The
// header height counts from the window's top edge and so includes the upper border.
void CMyLstCtrl::CalcLayout()
{
    const int b = m_nBorderWidth;
    const int cx = m_nClientWidth;
    const int cy = m_nClientHeight;
    m_rcFrame.SetRect(0, 0, cx, cy);
    m_rcHeader.SetRect(b, b, cx - b, m_nHeaderHeight);
    m_rcCells.SetRect(b, m_nHeaderHeight, cx - b, cy - b);

    // Each bar takes room from the other direction, so one bar can make the second necessary. With
    // a cell area of 300 by 200, a table of 400 by 195 and a bar 10 high, only the width overflows
    // at first; then 190 is less than 195 and the vertical bar comes too.
    bool horizontal = m_rcCells.Width() < m_nTotalWidth;
    bool vertical = m_rcCells.Height() < m_nTotalHeight;
    if (horizontal && !vertical && m_rcCells.Height() - m_hBar.height < m_nTotalHeight) {
        vertical = true;
    } else if (vertical && !horizontal && m_rcCells.Width() - m_vBar.width < m_nTotalWidth) {
        horizontal = true;
    }
    LayoutBars(cx, cy, horizontal, vertical);
}

// Starts from the full cell rectangle CalcLayout has set and cuts it back for each bar shown. The
// bars' own rectangles are set even for hidden bars, so readers have to check visible first.
void CMyLstCtrl::LayoutBars(int cx, int cy, bool horizontal, bool vertical)
{
    const int b = m_nBorderWidth;
    const int inset = m_bLayeredFrame ? b : 0;
    m_hBar.visible = horizontal ? 1 : 0;
    m_vBar.visible = vertical ? 1 : 0;
    if (horizontal) {
        m_rcCells.bottom = cy - b - m_hBar.height;
    }
    if (vertical) {
        m_rcCells.right = cx - b - m_vBar.width;
        // The header ends where the cells end, so that titles and columns are cut off at the same
        // x.
        m_rcHeader.right = m_rcCells.right;
    }
    const bool both = horizontal && vertical;
    // With both bars shown, m_nBarCorner says which one runs through the corner; the other stops
    // short of it. In a window 300 wide with no inset and a vertical bar of 12, the horizontal bar
    // ends at 300 if it owns the corner, else at 288.
    const int hRight = both && m_nBarCorner != kCornerToHorizontal ? cx - inset - m_vBar.width : cx - inset;
    const int vBottom = both && m_nBarCorner != kCornerToVertical ? cy - inset - m_hBar.height : cy - inset;
    m_hBar.rcBar = {inset, cy - inset - m_hBar.height, hRight, cy - inset};
    m_vBar.rcBar = {cx - inset - m_vBar.width, inset, cx - inset, vBottom};
    // A window smaller than its borders, header and bars would give inverted rectangles; they are
    // held at zero size instead.
    m_rcCells.bottom = std::max(m_rcCells.bottom, m_rcCells.top);
    m_rcCells.right = std::max(m_rcCells.right, m_rcCells.left);
    m_rcHeader.right = std::max(m_rcHeader.right, m_rcHeader.left);
}

void CMyLstCtrl::UpdateHScrollBar()
{
    if (!m_hBar.visible) {
        m_hBar.position = 0;
        return;
    }
    // The position is worked out from the first column and its offset, so those must be settled
    // before this call. Range and page also serve DragThumb, which takes their difference as the
    // far end of the scroll.
    m_hBar.position = ColumnPosition();
    m_hBar.range = m_nTotalWidth;
    m_hBar.page = CellAreaWidth();
    m_hBar.Update();
}

void CMyLstCtrl::UpdateVScrollBar()
{
    if (!m_vBar.visible) {
        m_vBar.position = 0;
        return;
    }
    m_vBar.position = RowPosition();
    m_vBar.range = m_nTotalHeight;
    m_vBar.page = CellAreaHeight();
    m_vBar.Update();
}

int CMyLstCtrl::CalcEmptyRowLines()
{
    // Without any height the two line fields keep their former values and -1 is returned.
    const int height = CellAreaHeight();
    if (height <= 0) {
        return -1;
    }
    // A row height of 0 would divide by zero below. For a height of 100 and rows of 30 the count
    // is 129 / 30 - 1 = 3 and the overhang 4 * 30 - 100 = 20.
    const int h = std::max(m_nRowHeight, 1);
    // The smallest k for which (k + 1) rows reach the cell area's height.
    m_nEmptyLineCount = std::max((height + h - 1) / h - 1, 0);
    m_nEmptyLineOverhang = (m_nEmptyLineCount + 1) * h - height;
    return kDone;
}

// ---- visible ranges ----------------------------------------------------------------------

void CMyLstCtrl::FindLastColumn(bool tolerateEnd)
{
    const int width = CellAreaWidth();
    int sum = 0;
    int col = 0;
    for (auto* node = m_lnkColumns.head; node; node = node->next, ++col) {
        if (col < m_nFirstCol) {
            continue;
        }
        sum += node->value.nWidth - (col == m_nFirstCol ? m_nHOffset : 0);
        const bool lastColumn = node->next == nullptr;
        // This test comes before the one for a larger sum, so that at the table's end a sum of 201
        // against 200 counts as an exact fit and leaves no overhang.
        if (sum == width || (tolerateEnd && lastColumn && std::abs(sum - width) <= kEndTolerance)) {
            m_nLastCol = col;
            m_nColOverhang = 0;
            return;
        }
        if (sum > width) {
            m_nLastCol = col;
            m_nColOverhang = sum - width;
            return;
        }
    }
    // The columns end before the cell area does: scrolled too far for the present widths. Show
    // the end of the table instead of leaving a stale last column.
    const int position = std::max(m_nTotalWidth - width, 0);
    if (position != ColumnPosition()) {
        // PlaceColumnsAt lands exactly on a position inside the table, so the second pass meets
        // the area's right edge at the last column and the call does not repeat. With widths 80,
        // 90 and 70, an area of 200 and column 2 first, the view moves back to position 40.
        PlaceColumnsAt(position);
        FindLastColumn(true);
        return;
    }
    m_nLastCol = m_nColumnCount - 1;
    m_nColOverhang = 0;
}

// Works on rows as FindLastColumn does on columns. SetTopRow relies on the step back at the end:
// with ten rows of 20 in a height of 100, starting at row 8 fills only 40, so the view is placed
// at 100 and begins with row 5.
void CMyLstCtrl::FindLastRow(bool tolerateEnd)
{
    const int height = CellAreaHeight();
    int sum = 0;
    int row = 0;
    for (auto* node = m_lnkRowInfo.head; node; node = node->next, ++row) {
        if (row < m_nFirstRow) {
            continue;
        }
        sum += node->value.nHeight - (row == m_nFirstRow ? m_nVOffset : 0);
        const bool lastRow = node->next == nullptr;
        if (sum == height || (tolerateEnd && lastRow && std::abs(sum - height) <= kEndTolerance)) {
            m_nLastRow = row;
            m_nRowOverhang = 0;
            return;
        }
        if (sum > height) {
            m_nLastRow = row;
            m_nRowOverhang = sum - height;
            return;
        }
    }
    const int position = std::max(m_nTotalHeight - height, 0);
    if (position != RowPosition()) {
        PlaceRowsAt(position);
        FindLastRow(true);
        return;
    }
    m_nLastRow = m_nRowCount - 1;
    m_nRowOverhang = 0;
}

// Keeps the present scroll position where it can. It needs the current total width and cell area,
// so it belongs after the layout. An index of -1 marks an empty range, which painting and hit
// testing check for.
void CMyLstCtrl::CalcVisibleColumns()
{
    if (m_nColumnCount == 0) {
        m_nFirstCol = m_nLastCol = -1;
        m_nHOffset = m_nColOverhang = m_nVisibleWidth = 0;
        return;
    }
    if (m_nTotalWidth <= CellAreaWidth()) {
        m_nFirstCol = 0;
        m_nLastCol = m_nColumnCount - 1;
        m_nHOffset = m_nColOverhang = 0;
    } else {
        // The first column may lie outside the table, as after an empty table gains columns or
        // columns are removed. An offset into a column that is no longer first means nothing, so
        // it goes back to 0.
        if (m_nFirstCol < 0 || m_nFirstCol >= m_nColumnCount) {
            m_nFirstCol = std::clamp(m_nFirstCol, 0, m_nColumnCount - 1);
            m_nHOffset = 0;
        }
        FindLastColumn(false);
    }
    // Counts the outer columns at full width, hidden parts included, because the off-screen images
    // are built that wide.
    m_nVisibleWidth = SumColumnWidths(m_nFirstCol, m_nLastCol);
}

void CMyLstCtrl::CalcVisibleRows()
{
    if (m_nRowCount == 0) {
        m_nFirstRow = m_nLastRow = -1;
        m_nVOffset = m_nRowOverhang = m_nVisibleHeight = 0;
        return;
    }
    if (m_nTotalHeight <= CellAreaHeight()) {
        m_nFirstRow = 0;
        m_nLastRow = m_nRowCount - 1;
        m_nVOffset = m_nRowOverhang = 0;
    } else {
        if (m_nFirstRow < 0 || m_nFirstRow >= m_nRowCount) {
            m_nFirstRow = std::clamp(m_nFirstRow, 0, m_nRowCount - 1);
            m_nVOffset = 0;
        }
        FindLastRow(false);
    }
    m_nVisibleHeight = SumRowHeights(m_nFirstRow, m_nLastRow);
}

// ---- scrolling ---------------------------------------------------------------------------

void CMyLstCtrl::PlaceColumnsAt(int pos)
{
    int left = 0;
    int col = 0;
    for (auto* node = m_lnkColumns.head; node; node = node->next, ++col) {
        // A position on a boundary belongs to the column that begins there. With widths 50 and 80,
        // position 50 gives column 1 with offset 0, and 70 gives column 1 with offset 20.
        if (pos < left + node->value.nWidth) {
            m_nFirstCol = col;
            m_nHOffset = pos - left;
            return;
        }
        left += node->value.nWidth;
    }
    m_nFirstCol = std::max(m_nColumnCount - 1, 0);
    m_nHOffset = 0;
}

void CMyLstCtrl::PlaceRowsAt(int pos)
{
    int top = 0;
    int row = 0;
    for (auto* node = m_lnkRowInfo.head; node; node = node->next, ++row) {
        if (pos < top + node->value.nHeight) {
            m_nFirstRow = row;
            m_nVOffset = pos - top;
            return;
        }
        top += node->value.nHeight;
    }
    m_nFirstRow = std::max(m_nRowCount - 1, 0);
    m_nVOffset = 0;
}

int CMyLstCtrl::ScrollHorz(int delta)
{
    if (m_nColumnCount == 0) {
        return kNoColumns;
    }
    const int position = ColumnPosition();
    if (delta > 0) {
        // The step is cut to what is left before the end: total 500, area 200 and position 280
        // turn a step of 50 into 20. The outer limit of 0 keeps a request to go right from moving
        // left when the table already fits.
        delta = std::max(std::min(delta, m_nTotalWidth - CellAreaWidth() - position), 0);
    } else {
        delta = std::min(std::max(delta, -position), 0);
    }
    if (delta == 0) {
        return kNoMovement;
    }
    if (m_nTotalWidth > CellAreaWidth()) {
        PlaceColumnsAt(position + delta);
        FindLastColumn(true);
    }
    m_nVisibleWidth = SumColumnWidths(m_nFirstCol, m_nLastCol);
    m_hBar.position = position + delta;
    m_hBar.Update();
    // Invalidate needs a window; before there is one, only the scroll state changes.
    if (m_hWnd) {
        Invalidate();
    }
    return kDone;
}

int CMyLstCtrl::ScrollVert(int delta)
{
    if (m_nRowCount == 0) {
        return kNoRowsToScroll;
    }
    const int position = RowPosition();
    if (delta > 0) {
        delta = std::max(std::min(delta, m_nTotalHeight - CellAreaHeight() - position), 0);
    } else {
        delta = std::min(std::max(delta, -position), 0);
    }
    if (delta == 0) {
        return kNoMovement;
    }
    if (m_nTotalHeight > CellAreaHeight()) {
        PlaceRowsAt(position + delta);
        FindLastRow(true);
    }
    m_nVisibleHeight = SumRowHeights(m_nFirstRow, m_nLastRow);
    m_vBar.position = position + delta;
    m_vBar.Update();
    if (m_hWnd) {
        Invalidate();
    }
    return kDone;
}

// Takes an absolute position, where ScrollHorz takes a step. All the bar's values are refreshed
// from the resulting first column, not just its position.
int CMyLstCtrl::SetHorzPos(int pos)
{
    if (m_nColumnCount == 0) {
        return kNoColumns;
    }
    if (pos < 0) {
        return kNegativePosition;
    }
    // Never further than the end of the table: beyond it the view would hold no column.
    pos = std::min(pos, std::max(m_nTotalWidth - CellAreaWidth(), 0));
    PlaceColumnsAt(pos);
    if (m_nTotalWidth > CellAreaWidth()) {
        FindLastColumn(true);
    } else {
        m_nLastCol = m_nColumnCount - 1;
        m_nColOverhang = 0;
    }
    m_nVisibleWidth = SumColumnWidths(m_nFirstCol, m_nLastCol);
    UpdateHScrollBar();
    if (m_hWnd) {
        Invalidate();
    }
    return kDone;
}

int CMyLstCtrl::SetVertPos(int pos)
{
    if (m_nRowCount == 0) {
        return kNoRowsToScroll;
    }
    if (pos < 0) {
        return kNegativePosition;
    }
    pos = std::min(pos, std::max(m_nTotalHeight - CellAreaHeight(), 0));
    PlaceRowsAt(pos);
    if (m_nTotalHeight > CellAreaHeight()) {
        FindLastRow(true);
    } else {
        m_nLastRow = m_nRowCount - 1;
        m_nRowOverhang = 0;
    }
    m_nVisibleHeight = SumRowHeights(m_nFirstRow, m_nLastRow);
    UpdateVScrollBar();
    if (m_hWnd) {
        Invalidate();
    }
    return kDone;
}

int CMyLstCtrl::SetTopRow(int row)
{
    if (m_nRowCount == 0) {
        // With no rows this sets the visible range to -1 and clears the offsets, so no earlier
        // range survives.
        CalcVisibleRows();
        return kDone;
    }
    const int height = CellAreaHeight();
    int result = kDone;
    // A table that fits starts at row 0 whatever row was asked for, and even a row outside the
    // table then returns kDone. kTopRowReset is returned only when there is something to scroll.
    if (m_nTotalHeight <= height) {
        m_nFirstRow = 0;
        m_nVOffset = 0;
        m_nLastRow = m_nRowCount - 1;
        m_nRowOverhang = 0;
    } else if (row >= 0 && row < m_nRowCount) {
        // The given top row stays at the top as far as the rows below it fill the view.
        m_nFirstRow = row;
        m_nVOffset = 0;
        FindLastRow(true);
    } else {
        m_nFirstRow = 0;
        m_nVOffset = 0;
        FindLastRow(true);
        result = kTopRowReset;
    }
    m_nVisibleHeight = SumRowHeights(m_nFirstRow, m_nLastRow);
    UpdateVScrollBar();
    if (m_hWnd) {
        Invalidate();
    }
    return result;
}

// ---- hit test ----------------------------------------------------------------------------

int CMyLstCtrl::ColumnAtX(int x) const
{
    if (m_nFirstCol < 0) {
        return -1;
    }
    // The first column starts left of the cell area by the part scrolled away. With the area at 1,
    // an offset of 20 and widths 50 and 80, the right edges are 31 and 111, so x = 31 hits the
    // second column.
    int right = m_rcCells.left - m_nHOffset;
    for (int col = m_nFirstCol; col <= m_nLastCol; ++col) {
        right += GetColumn(col)->nWidth;
        if (x < right) {
            return col;
        }
    }
    return -1;
}

// A y above the cells would count as the first row, so HitTest checks the cell rectangle before
// asking.
int CMyLstCtrl::RowAtY(int y) const
{
    if (m_nFirstRow < 0) {
        return -1;
    }
    int bottom = m_nHeaderHeight - m_nVOffset;
    for (int row = m_nFirstRow; row <= m_nLastRow; ++row) {
        bottom += GetRowInfo(row)->nHeight;
        if (y < bottom) {
            return row;
        }
    }
    return -1;
}

tagHitInfo CMyLstCtrl::HitTest(int x, int y) const
{
    tagHitInfo hit;
    hit.x = x;
    hit.y = y;
    const POINT point{x, y};
    if (!m_rcFrame.PtInRect(point) || m_nColumnCount == 0) {
        return hit;
    }
    if (m_rcHeader.PtInRect(point)) {
        hit.nCode = tagHitInfo::HIT_HEADER;
        hit.nCol = ColumnAtX(x);
        return hit;
    }
    if (m_rcCells.PtInRect(point) && m_nRowCount > 0) {
        hit.nCode = tagHitInfo::HIT_CELLS;
        // To the right of the last column this is -1 although the code says cells, so users of the
        // hit must check the column too.
        hit.nCol = ColumnAtX(x);
        hit.nRow = RowAtY(y);
        return hit;
    }
    // Hidden bars have rectangles as well, hence the check of visible.
    if (m_hBar.visible && PtInRect(&m_hBar.rcBar, point)) {
        hit.nCode = tagHitInfo::HIT_HSCROLL;
    } else if (m_vBar.visible && PtInRect(&m_vBar.rcBar, point)) {
        hit.nCode = tagHitInfo::HIT_VSCROLL;
    }
    return hit;
}
