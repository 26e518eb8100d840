// Layout, scrolling and hit testing of the plate.

#include "setup/CMySamPalteDlg.h"

#include <algorithm>

// Turns the client size into header and wells rectangles, column widths, row heights, scroll
// offsets and visible ranges, and maps points back to wells. A resize lays out the bands, evens
// out the two lists and calls RecalcScrollState, which decides on the bars and hands over to
// ScrollTo. ScrollTo limits the offsets and then refreshes the visible ranges and the bars from
// them, which is why thumb drags and the wheel go through it too. Painting and hit testing read
// this shared state, so they match the lists only after that chain has run.
void CMySamPalteDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutBands(cx, cy);
    // The counts divide below and the lists must match them, so a resize before the rows exist
    // moves only the bands. With default borders and headers and 8 rows, a client of 1000 by 700
    // gives columns of 948 / 12 = 79 and rows of 652 / 8 = 81.
    if (m_nRowCount > 0 && m_nColCount > 0 && m_columns.count == m_nColCount && m_rows.count == m_nRowCount) {
        // The remainder of the division stays empty here, unlike in RebuildLists.
        const int width = (cx - 2 * m_nBorder - m_nRowHeaderWidth) / m_nColCount;
        const int height = (cy - 2 * m_nBorder - m_nColHeaderHeight) / m_nRowCount;
        // Whatever widths the list held are overwritten, so sizes set there from outside last
        // until the next resize. The floor of 0 covers a client narrower than the header and
        // borders.
        for (CLinkNode<tagColumnInfo>* node = m_columns.head; node != nullptr; node = node->next) {
            node->value.nWidth = std::max(0, width);
        }
        for (CLinkNode<tagRowInfo>* node = m_rows.head; node != nullptr; node = node->next) {
            node->value.nHeight = std::max(0, height);
        }
    }
    RecalcScrollState();
    Invalidate(FALSE);
}

// Rectangles exclude their right and bottom edges, so the four bands meet without overlapping. A
// client of 1000 by 700 with the default geometry gives the corner (1, 1, 50, 46) and the wells
// (50, 46, 999, 699). m_rcWells starts as the whole band; RecalcScrollState takes the bars off it
// afterwards.
void CMySamPalteDlg::LayoutBands(int cx, int cy)
{
    const int b = m_nBorder;
    const int w = m_nRowHeaderWidth;
    const int h = m_nColHeaderHeight;
    m_rcCorner = CRect(b, b, w, h);
    m_rcColHeaders = CRect(w, b, cx - b, h);
    m_rcRowHeaders = CRect(b, h, w, cy - b);
    m_rcWellsBase = CRect(w, h, cx - b, cy - b);
    m_rcWells = m_rcWellsBase;
}

// Columns share the wells area's width, rows its height, the last taking the remainder; before
// the first layout the default cell stands in.
void CMySamPalteDlg::RebuildLists()
{
    // Both counts must be above zero once the area has a size, because they divide it. An area 949
    // wide with 12 columns gives 79 each, and the last one gets 79 + (949 - 948) = 80.
    const int areaWidth = m_rcWellsBase.Width();
    const int areaHeight = m_rcWellsBase.Height();
    const int width = areaWidth > 0 ? areaWidth / m_nColCount : m_nCellWidth;
    const int height = areaHeight > 0 ? areaHeight / m_nRowCount : m_nCellHeight;
    m_columns.RemoveAll();
    m_rows.RemoveAll();
    for (int col = 0; col < m_nColCount; ++col) {
        tagColumnInfo column;
        column.nWidth = width;
        if (col == m_nColCount - 1 && areaWidth > 0) {
            column.nWidth += areaWidth - width * m_nColCount;
        }
        m_columns.AddTail(column);
    }
    for (int row = 0; row < m_nRowCount; ++row) {
        tagRowInfo record;
        record.nHeight = height;
        if (row == m_nRowCount - 1 && areaHeight > 0) {
            record.nHeight += areaHeight - height * m_nRowCount;
        }
        m_rows.AddTail(record);
    }
}

void CMySamPalteDlg::RecalcScrollState()
{
    RecalcTotals();
    // Starting again from the whole band keeps repeated calls from taking off the bar thickness
    // twice.
    m_rcWells = m_rcWellsBase;
    // The horizontal bar is settled first because it takes height from the rows. Rows totalling
    // 640 fit a band of 653, but not the 623 left above a horizontal bar, so then the vertical bar
    // appears as well.
    m_hScroll.visible = m_nTotalWidth > m_rcWells.Width() ? 1 : 0;
    if (m_hScroll.visible) {
        m_rcWells.bottom -= kScrollBarThickness;
    }
    m_vScroll.visible = m_nTotalHeight > m_rcWells.Height() ? 1 : 0;
    if (m_vScroll.visible) {
        m_rcWells.right -= kScrollBarThickness;
    }
    // Passing the current offsets back in pulls them into the new limits and refreshes the visible
    // ranges and bars, even when nothing scrolled.
    ScrollTo(m_nScrollX, m_nScrollY);
}

void CMySamPalteDlg::RecalcTotals()
{
    m_nTotalWidth = 0;
    m_nTotalHeight = 0;
    for (const CLinkNode<tagColumnInfo>* node = m_columns.head; node != nullptr; node = node->next) {
        m_nTotalWidth += node->value.nWidth;
    }
    for (const CLinkNode<tagRowInfo>* node = m_rows.head; node != nullptr; node = node->next) {
        m_nTotalHeight += node->value.nHeight;
    }
}

// Offsets stay between 0 and what lies beyond the visible part.
void CMySamPalteDlg::ScrollTo(int x, int y)
{
    // The outer max keeps the upper limit from falling below 0, which std::clamp does not allow;
    // the inner one covers a client too small for a wells area. Content 1200 wide in an area of
    // 949 can scroll by at most 251.
    m_nScrollX = std::clamp(x, 0, std::max(0, m_nTotalWidth - std::max(0, m_rcWells.Width())));
    m_nScrollY = std::clamp(y, 0, std::max(0, m_nTotalHeight - std::max(0, m_rcWells.Height())));
    if (!m_hScroll.visible) {
        m_nScrollX = 0;
    }
    if (!m_vScroll.visible) {
        m_nScrollY = 0;
    }
    // The offsets must be final here: the two range calculations and the bars read them from the
    // members.
    RecalcVisibleColumns();
    RecalcVisibleRows();
    UpdateScrollBars();
}

namespace {

// First and last index of the items in view and the part of the first one scrolled away.
template <typename Node, typename Size>
void VisibleRange(const Node* head, int scroll, int extent, Size size, int& first, int& last, int& offset)
{
    // -1 in both indexes means that nothing is in view, which is also the result for an empty
    // list; painting and hit testing test for it.
    first = -1;
    last = -1;
    offset = 0;
    int start = 0;
    int index = 0;
    for (const Node* node = head; node != nullptr; node = node->next, ++index) {
        const int end = start + size(node->value);
        // With items of 100, scroll 250 and extent 300, item 2 ends at 300 and becomes the first,
        // with 50 of it scrolled away. Item 5 starts at 500, before 550, and is the last. An item
        // of size 0 cannot become the first.
        if (first < 0 && scroll < end) {
            first = index;
            offset = scroll - start;
        }
        if (first >= 0 && start < scroll + extent) {
            last = index;
        }
        start = end;
    }
}

} // namespace

void CMySamPalteDlg::RecalcVisibleColumns()
{
    VisibleRange(
        m_columns.head, m_nScrollX, m_rcWells.Width(), [](const tagColumnInfo& c) { return c.nWidth; },
        m_nFirstCol, m_nLastCol, m_nFirstColOffset);
}

void CMySamPalteDlg::RecalcVisibleRows()
{
    VisibleRange(
        m_rows.head, m_nScrollY, m_rcWells.Height(), [](const tagRowInfo& r) { return r.nHeight; },
        m_nFirstRow, m_nLastRow, m_nFirstRowOffset);
}

void CMySamPalteDlg::UpdateScrollBars()
{
    // The bar fills the strip that RecalcScrollState cut off below the wells and ends at their
    // right edge, so the square where two bars would meet belongs to neither. A hidden bar keeps
    // its old rectangles, hence users of them test visible first.
    if (m_hScroll.visible) {
        m_hScroll.rcBar = CRect(m_rcWells.left, m_rcWells.bottom, m_rcWells.right, m_rcWellsBase.bottom);
        m_hScroll.range = m_nTotalWidth;
        m_hScroll.page = m_rcWells.Width();
        m_hScroll.position = m_nScrollX;
        m_hScroll.Update();
    }
    if (m_vScroll.visible) {
        m_vScroll.rcBar = CRect(m_rcWells.right, m_rcWells.top, m_rcWellsBase.right, m_rcWells.bottom);
        m_vScroll.range = m_nTotalHeight;
        m_vScroll.page = m_rcWells.Height();
        m_vScroll.position = m_nScrollY;
        m_vScroll.Update();
    }
}

// Sums the widths before col, in content coordinates: the scroll offset is not taken off here. A
// col past the end gives the total width.
int CMySamPalteDlg::ColumnLeft(int col) const
{
    int x = 0;
    int index = 0;
    for (const CLinkNode<tagColumnInfo>* node = m_columns.head; node != nullptr && index < col;
         node = node->next, ++index) {
        x += node->value.nWidth;
    }
    return x;
}

int CMySamPalteDlg::RowTop(int row) const
{
    int y = 0;
    int index = 0;
    for (const CLinkNode<tagRowInfo>* node = m_rows.head; node != nullptr && index < row;
         node = node->next, ++index) {
        y += node->value.nHeight;
    }
    return y;
}

namespace {

// Each item owns its start but not its end: with widths of 79, position 78 is item 0 and 79 is
// item 1. Positions before the first item or past the last give -1, and an item of size 0 is never
// returned.
template <typename Node, typename Size> int IndexAt(const Node* head, int position, Size size)
{
    if (position < 0) {
        return -1;
    }
    int start = 0;
    int index = 0;
    for (const Node* node = head; node != nullptr; node = node->next, ++index) {
        start += size(node->value);
        if (position < start) {
            return index;
        }
    }
    return -1;
}

} // namespace

// Client x to the column whose band holds it, counted from the first visible column; -1 past the last.
int CMySamPalteDlg::ColumnAtX(int x) const
{
    if (m_nFirstCol < 0) {
        return -1;
    }
    // Adding the scroll offset turns the client position into a content position. The column
    // headers start at the same x as the wells, so one conversion serves both.
    return IndexAt(m_columns.head, x - m_rcWells.left + m_nScrollX,
                   [](const tagColumnInfo& c) { return c.nWidth; });
}

int CMySamPalteDlg::RowAtY(int y) const
{
    if (m_nFirstRow < 0) {
        return -1;
    }
    return IndexAt(m_rows.head, y - m_rcWells.top + m_nScrollY,
                   [](const tagRowInfo& r) { return r.nHeight; });
}

// The result is not cut to the wells area: a partly scrolled cell begins left of it or above it,
// and the painters do the trimming. It is empty when either list has no such entry.
CRect CMySamPalteDlg::CellRect(int row, int col) const
{
    const tagColumnInfo* column = m_columns.GetAt(col);
    const tagRowInfo* record = m_rows.GetAt(row);
    if (column == nullptr || record == nullptr) {
        return CRect();
    }
    const int left = m_rcWells.left + ColumnLeft(col) - m_nScrollX;
    const int top = m_rcWells.top + RowTop(row) - m_nScrollY;
    return CRect(left, top, left + column->nWidth, top + record->nHeight);
}

CRect CMySamPalteDlg::GetPillRect(int well) const
{
    if (!CheckedWell(well)) {
        return CRect();
    }
    // Wells are numbered along the rows, so well 17 is row 17 / 12 = 1 and column 17 % 12 = 5.
    const int row = well / kColumnCount;
    const int col = well % kColumnCount;
    if (row < m_nFirstRow || row > m_nLastRow || col < m_nFirstCol || col > m_nLastCol) {
        return CRect();
    }
    const CRect cell = CellRect(row, col);
    // A cell 79 wide leaves (79 - 50) / 2 = 14 on the left of a default pill. A cell narrower than
    // the pill makes this negative, and the pill then reaches over its neighbours.
    const int left = cell.left + (cell.Width() - m_nPillWidth) / 2;
    // Vertically between one pixel inside the cell's top and bottom.
    const int top = cell.top + 1 + (cell.Height() - 2 - m_nPillHeight) / 2;
    return CRect(left, top, left + m_nPillWidth, top + m_nPillHeight);
}

tagHitInfo CMySamPalteDlg::PlateHitTest(CPoint point) const
{
    tagHitInfo hit;
    hit.x = point.x;
    hit.y = point.y;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point) || m_nColCount <= 0) {
        return hit;
    }
    // The code tells only which band was hit. A row or column can still be -1, as in the strip
    // that division leaves over: 12 columns of 79 cover 948 of 949 pixels, and a point on the last
    // one is a cell hit without a column.
    if (m_rcCorner.PtInRect(point)) {
        hit.nCode = tagHitInfo::HIT_CORNER;
    } else if (m_rcRowHeaders.PtInRect(point)) {
        hit.nCode = tagHitInfo::HIT_ROW_HEADER;
        hit.nRow = RowAtY(point.y);
    } else if (m_rcColHeaders.PtInRect(point)) {
        hit.nCode = tagHitInfo::HIT_COLUMN_HEADER;
        hit.nCol = ColumnAtX(point.x);
    } else if (m_rcWells.PtInRect(point) && m_nRowCount > 0) {
        hit.nCode = tagHitInfo::HIT_CELLS;
        hit.nRow = RowAtY(point.y);
        hit.nCol = ColumnAtX(point.x);
    } else if (m_hScroll.visible && CRect(m_hScroll.rcBar).PtInRect(point)) {
        hit.nCode = tagHitInfo::HIT_HSCROLL;
    } else if (m_vScroll.visible && CRect(m_vScroll.rcBar).PtInRect(point)) {
        hit.nCode = tagHitInfo::HIT_VSCROLL;
    }
    return hit;
}

// ---- scroll-bar thumbs and the wheel ----

bool CMySamPalteDlg::StartThumbDrag(CPoint point)
{
    for (tagScrollBar* bar : {&m_hScroll, &m_vScroll}) {
        if (bar->visible && CRect(bar->rcThumb).PtInRect(point)) {
            m_pDraggedBar = bar;
            bar->dragging = 1;
            // Keeps the distance from the thumb's start to the pointer so the thumb does not jump
            // when the drag begins. The capture keeps mouse messages coming after the pointer
            // leaves the window.
            m_nThumbGrab = bar == &m_hScroll ? point.x - bar->rcThumb.left : point.y - bar->rcThumb.top;
            SetCapture();
            return true;
        }
    }
    return false;
}

// The thumb follows the pointer along its track; the content moves by the bar's ratio of total
// size to track length.
void CMySamPalteDlg::DragThumb(CPoint point)
{
    // StartThumbDrag must have set m_pDraggedBar, as it is dereferenced without a test.
    tagScrollBar& bar = *m_pDraggedBar;
    const bool horizontal = &bar == &m_hScroll;
    const int trackStart = (horizontal ? bar.rcBar.left : bar.rcBar.top) + bar.arrowLength;
    const int trackEnd = (horizontal ? bar.rcBar.right : bar.rcBar.bottom) - bar.arrowLength;
    const int thumbLength =
        horizontal ? bar.rcThumb.right - bar.rcThumb.left : bar.rcThumb.bottom - bar.rcThumb.top;
    const int trackLength = trackEnd - trackStart;
    if (trackLength <= 0) {
        return;
    }
    const int wanted = (horizontal ? point.x : point.y) - m_nThumbGrab;
    // The thumb stays whole within the track; the max keeps the limits in order when the thumb is
    // longer than the track.
    const int thumbStart = std::clamp(wanted, trackStart, std::max(trackStart, trackEnd - thumbLength));
    const int offset =
        static_cast<int>(static_cast<double>(thumbStart - trackStart) * bar.range / trackLength);
    // On a track of 800 with a range of 1600, moving the thumb 100 from the start gives offset
    // 200. ScrollTo limits the result and passes the new position on to the bar.
    if (horizontal) {
        ScrollTo(offset, m_nScrollY);
    } else {
        ScrollTo(m_nScrollX, offset);
    }
    Invalidate(FALSE);
}

BOOL CMySamPalteDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    (void)nFlags;
    (void)pt;
    // The step below is taken from the first row's height, so an empty row list has to leave here.
    if (!m_bMouseEnabled || m_rows.head == nullptr) {
        return TRUE;
    }
    // Towards the user (negative) scrolls forward, two rows per notch.
    const int step = -zDelta * 2 * m_rows.head->value.nHeight / WHEEL_DELTA;
    // With rows of 81, a full notch of -120 gives a step of 162, and a partial one of -40 gives
    // 54. The vertical bar has priority; the horizontal one gets the same step, still measured in
    // row height, only when it is shown alone.
    if (m_vScroll.visible) {
        ScrollTo(m_nScrollX, m_nScrollY + step);
    } else if (m_hScroll.visible) {
        ScrollTo(m_nScrollX + step, m_nScrollY);
    } else {
        return TRUE;
    }
    Invalidate(FALSE);
    return TRUE;
}
