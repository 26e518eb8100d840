/*
 * Shows a pop-up list of text items with its own scroll bar and reports the chosen one to its
 * owner. Inserting or deleting an item, or resizing the window, runs Relayout, which derives the
 * items area, the visible range and the scroll position from the items' heights. The view is held
 * as firstVisible plus topClip, the pixels of that item hidden above the top edge. Mouse moves
 * update the hover or drag the thumb, and a button release over an item selects it and posts its
 * index. Painting goes through off-screen canvases.
 */
#include "controls/CKitSelWnd.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "platform/CBrush.h"
#include "platform/CPaintDC.h"
#include "platform/CPen.h"
#include "platform/Gdiplus.h"

#include <algorithm>
#include <cstdlib>

using namespace Gdiplus;

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF holds blue, green, red from the high byte down: this one is red 0x39, green 0x45,
// blue 0x65.
constexpr COLORREF kItemText = 0x654539;
constexpr COLORREF kSelectedText = 0x9D9106;
constexpr COLORREF kHoverFill = 0xFAF7F5;
constexpr COLORREF kUnavailableFill = 0xF7F7F7;
constexpr COLORREF kBarLine = 0xC5C5C5;
constexpr COLORREF kThumbLine = 0xA4A4A4;
// GDI+ colours run the other way, alpha, red, green, blue, so the two kinds of constant cannot be
// swapped.
constexpr ARGB kOutline = 0xFF025BC7;
constexpr ARGB kArrowFill = 0xFF808080;
} // namespace

CKitSelWnd::CKitSelWnd() : CDialogEx(130)
{
    clickHistory.bounded = 1;
    clickHistory.maxCount = 100;
    scrollBar.orientation = tagScrollBar::kVertical;
    scrollBar.width = kScrollBarWidth;
    scrollBar.arrowLength = kArrowLength;
}

// Scales the metrics before the base creates the window. An item copies itemHeight when it is
// inserted, so one added before this point keeps the unscaled height.
int CKitSelWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    leftTextMargin = ScaleX(leftTextMargin);
    rightTextMargin = ScaleX(rightTextMargin);
    itemHeight = ScaleY(itemHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

// ---- items -------------------------------------------------------------------------------

int CKitSelWnd::InsertString(int index, CString text, BOOL redraw)
{
    if (index < 0) {
        return kBadIndex;
    }
    if (!allowDuplicates && FindString(text) != -1) {
        return kDuplicate;
    }
    tagSelItem item;
    item.text = text;
    item.height = itemHeight;
    if (index >= items.count) {
        items.AddTail(item);
    } else {
        items.InsertAt(index, item);
    }
    itemCount = items.count;
    RecomputeTotalHeight();
    Relayout();
    if (redraw && m_hWnd) {
        Invalidate();
    }
    return kDone;
}

int CKitSelWnd::AddString(CString text, BOOL redraw)
{
    return InsertString(items.count, text, redraw);
}

int CKitSelWnd::GetText(int index, CString& out) const
{
    // Emptied first, so a caller that ignores a failure code still gets an empty text.
    out.Empty();
    if (index < 0) {
        return kBadIndex;
    }
    if (index >= items.count) {
        return kIndexTooHigh;
    }
    out = items.GetAt(index)->text;
    return kDone;
}

// Neither looks for duplicates nor repaints; the new text shows at the next paint.
int CKitSelWnd::SetItemText(int index, CString text)
{
    if (index < 0) {
        return kBadIndex;
    }
    if (index >= items.count) {
        return kIndexTooHigh;
    }
    items.GetAt(index)->text = text;
    return kDone;
}

// Leaves hovered and unavailable items other than the chosen one as they are, and does not
// repaint: OnLButtonUp invalidates after calling it.
int CKitSelWnd::SetCurSel(int index)
{
    if (index < 0) {
        return kBadIndex;
    }
    if (index >= items.count) {
        return kIndexTooHigh;
    }
    int i = 0;
    for (auto* node = items.head; node; node = node->next, ++i) {
        if (i == index) {
            node->value.state = tagSelItem::kSelected;
        } else if (node->value.state == tagSelItem::kSelected) {
            node->value.state = tagSelItem::kNormal;
        }
    }
    return kDone;
}

// Selects every item with this text, even an unavailable one, and returns the others to normal
// except those unavailable. A text that matches nothing leaves no item selected.
void CKitSelWnd::MarkText(CString text, BOOL redraw)
{
    for (auto* node = items.head; node; node = node->next) {
        if (node->value.text == text) {
            node->value.state = tagSelItem::kSelected;
        } else if (node->value.state != tagSelItem::kUnavailable) {
            node->value.state = tagSelItem::kNormal;
        }
    }
    if (redraw && m_hWnd) {
        Invalidate();
    }
}

int CKitSelWnd::FindString(CString text) const
{
    int i = 0;
    for (auto* node = items.head; node; node = node->next, ++i) {
        if (node->value.text == text) {
            return i;
        }
    }
    return -1;
}

int CKitSelWnd::DeleteString(int index)
{
    if (index < 0) {
        return kBadIndex;
    }
    if (index >= items.count) {
        return kIndexTooHigh;
    }
    items.RemoveAt(index);
    itemCount = items.count;
    RecomputeTotalHeight();
    // The same items stay on screen: an item removed above the first visible one moves it up.
    if (index < firstVisible) {
        --firstVisible;
    }
    // Reached when the first visible item was the last one and has been removed. Its clip went
    // with it; in a list now empty the index becomes -1, which means no item.
    if (firstVisible > items.count - 1) {
        firstVisible = items.count - 1;
        topClip = 0;
    }
    Relayout();
    if (m_hWnd) {
        Invalidate();
    }
    return kDone;
}

void CKitSelWnd::ResetContent()
{
    items.RemoveAll();
    itemCount = 0;
    // Must be zero before LayoutScrollBar runs, since the bar's visibility is decided from it.
    totalHeight = 0;
    scrollBar.position = 0;
    LayoutScrollBar();
    firstVisible = lastVisible = -1;
    topClip = bottomClip = visibleHeight = 0;
    // These indexes would otherwise name removed items when the hover is updated or the next items
    // are drawn.
    curClick.index = prevClick.index = -1;
    curClick.x = curClick.y = prevClick.x = prevClick.y = 0;
    if (m_hWnd) {
        Invalidate();
    }
}

// ---- layout ------------------------------------------------------------------------------

int CKitSelWnd::HeightOf(int index) const
{
    const tagSelItem* item = items.GetAt(index);
    return item ? item->height : 0;
}

// Adds heights from the head and stops at the end of the list, so passing the item count gives the
// total. With items 30 high, index 3 gives 90.
int CKitSelWnd::HeightsBefore(int index) const
{
    int sum = 0;
    int i = 0;
    for (auto* node = items.head; node && i < index; node = node->next, ++i) {
        sum += node->value.height;
    }
    return sum;
}

void CKitSelWnd::RecomputeTotalHeight()
{
    totalHeight = HeightsBefore(items.count);
}

void CKitSelWnd::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    clientRect.SetRect(0, 0, cx, cy);
    Relayout();
}

void CKitSelWnd::LayoutScrollBar()
{
    const int width = clientRect.Width();
    const int height = clientRect.Height();
    itemsRect.SetRect(borderWidth, borderWidth, width - borderWidth, height - borderWidth);
    // The bar depends on height alone, so narrowing the items area for it below cannot change the
    // answer. With a border of 1, a window 200 high leaves 198 for items: ten items of 20 need the
    // bar, nine do not.
    scrollBar.visible = itemsRect.Height() < totalHeight ? 1 : 0;
    if (!scrollBar.visible) {
        return;
    }
    itemsRect.right = width - borderWidth - kScrollBarWidth;
    scrollBar.rcBar = {width - borderWidth - kScrollBarWidth, borderWidth, width - borderWidth,
                       height - borderWidth};
    scrollBar.page = itemsRect.Height();
    scrollBar.range = totalHeight;
    scrollBar.Update();
}

// A list that fits goes back to its top. A longer one keeps firstVisible and topClip and has only
// its lower end worked out again.
void CKitSelWnd::LayoutVisibleRange()
{
    if (items.count == 0) {
        firstVisible = lastVisible = -1;
        topClip = bottomClip = visibleHeight = 0;
        return;
    }
    if (itemsRect.Height() >= totalHeight) {
        firstVisible = 0;
        lastVisible = items.count - 1;
        topClip = bottomClip = 0;
        visibleHeight = totalHeight;
        return;
    }
    if (firstVisible < 0) {
        firstVisible = 0;
        topClip = 0;
    }
    LayoutLastVisible(false);
}

// Adds heights from the first visible item, less its clipped part, until the area is full. With an
// area of 100, items of 30, firstVisible 2 and topClip 10, the sums are 20, 50, 80 and 110:
// lastVisible is 5 and bottomClip 10. If the items run out first, the last one ends the range
// unclipped.
void CKitSelWnd::LayoutLastVisible(bool tolerateEnd)
{
    const int height = itemsRect.Height();
    int sum = 0;
    lastVisible = items.count - 1;
    bottomClip = 0;
    for (int i = firstVisible; i < items.count; ++i) {
        sum += HeightOf(i) - (i == firstVisible ? topClip : 0);
        if (sum >= height) {
            lastVisible = i;
            // Scrolled to the end, a rounding pixel or two is not worth a clipped last item.
            const bool atEnd = tolerateEnd && i == items.count - 1 && sum - height <= 2;
            bottomClip = atEnd ? 0 : sum - height;
            break;
        }
    }
    // Counts the end items in full, clipped parts included: 120 in the example above. DrawItems
    // sizes its canvas by it.
    visibleHeight = HeightsBefore(lastVisible + 1) - HeightsBefore(firstVisible);
}

// Turns a scroll position into an item and a clip. With items of 30, position 70 passes items 0
// and 1 and gives item 2 with topClip 10; position 60 gives item 2 unclipped. A position at or
// past the total height falls to the last item.
void CKitSelWnd::PlaceTopAt(int position)
{
    int before = 0;
    for (int i = 0; i < items.count; ++i) {
        const int height = HeightOf(i);
        if (position < before + height) {
            firstVisible = i;
            topClip = position - before;
            return;
        }
        before += height;
    }
    firstVisible = items.count - 1;
    topClip = 0;
}

// The reverse of PlaceTopAt: item 2 with topClip 10 and items of 30 gives 70.
void CKitSelWnd::SyncScrollPosition()
{
    scrollBar.position = firstVisible < 0 ? 0 : HeightsBefore(firstVisible) + topClip;
}

// The order matters: the visible range needs the items area set by LayoutScrollBar, and the
// position needs the visible range. The bar is updated again at the end because its position may
// have changed since LayoutScrollBar updated it.
void CKitSelWnd::Relayout()
{
    LayoutScrollBar();
    LayoutVisibleRange();
    SyncScrollPosition();
    scrollBar.Update();
}

// ---- scrolling ---------------------------------------------------------------------------

int CKitSelWnd::ScrollItemsBy(int pixels)
{
    if (items.count == 0) {
        return kNoItems;
    }
    const int position = scrollBar.position;
    const int maxPosition = std::max(totalHeight - itemsRect.Height(), 0);
    if (pixels > 0) {
        // The outer limit of 0 keeps a downward request from turning into an upward one when the
        // position already lies beyond the maximum.
        pixels = std::max(std::min(pixels, maxPosition - position), 0);
    } else {
        pixels = std::min(std::max(pixels, -position), 0);
    }
    if (pixels == 0) {
        return kNoMovement;
    }
    if (totalHeight > itemsRect.Height()) {
        PlaceTopAt(position + pixels);
        LayoutLastVisible(true);
    }
    scrollBar.position = position + pixels;
    scrollBar.Update();
    if (m_hWnd) {
        Invalidate();
    }
    return kDone;
}

// Unlike ScrollItemsBy, refuses a negative position instead of limiting it, and repaints even when
// the position stays the same. One too large is cut to the end.
int CKitSelWnd::ScrollItemsTo(int position)
{
    if (items.count == 0) {
        return kNoItems;
    }
    if (position < 0) {
        return kNegativePosition;
    }
    position = std::min(position, std::max(totalHeight - itemsRect.Height(), 0));
    if (totalHeight > itemsRect.Height()) {
        PlaceTopAt(position);
        LayoutLastVisible(true);
    } else {
        LayoutVisibleRange();
    }
    scrollBar.position = position;
    scrollBar.Update();
    if (m_hWnd) {
        Invalidate();
    }
    return kDone;
}

// Works in thumb offsets from the lower edge of the first arrow. With a factor of 4, a thumb at
// offset 10 dragged down by 5 goes to offset 15 and the list to position 60.
void CKitSelWnd::DragThumb(int dy)
{
    const int trackTop = scrollBar.rcArrow1.bottom;
    const int thumbLength = scrollBar.rcThumb.bottom - scrollBar.rcThumb.top;
    // Limited to 0 because std::clamp requires an upper bound no lower than the lower one, even
    // when the thumb is longer than its track.
    const int largest = std::max(scrollBar.rcArrow2.top - trackTop - thumbLength, 0);
    const int current = scrollBar.rcThumb.top - trackTop;
    const int offset = std::clamp(current + dy, 0, largest);
    if (offset == current) {
        return;
    }
    // At the ends the list goes exactly to its ends, whatever the rounding of the factor.
    int position = static_cast<int>(offset * scrollBar.pixelsPerThumbPixel);
    if (offset == largest) {
        position = std::max(totalHeight - itemsRect.Height(), 0);
    }
    ScrollItemsTo(position);
    // The thumb stays under the mouse rather than where the rounded position puts it.
    scrollBar.thumbOffset = offset;
    scrollBar.rcThumb.top = trackTop + offset;
    scrollBar.rcThumb.bottom = trackTop + offset + thumbLength;
    Invalidate();
}

// Relies on the hover flags, so scrollBar.HitTest must have run for the same point. The arrows
// move by one itemHeight, the track by the height of the items area.
void CKitSelWnd::ScrollByBarClick()
{
    if (scrollBar.hoverArrow1) {
        ScrollItemsBy(-itemHeight);
    } else if (scrollBar.hoverArrow2) {
        ScrollItemsBy(itemHeight);
    } else if (scrollBar.hoverTrackBefore) {
        ScrollItemsBy(-itemsRect.Height());
    } else if (scrollBar.hoverTrackAfter) {
        ScrollItemsBy(itemsRect.Height());
    }
}

// ---- hit test and mouse ------------------------------------------------------------------

bool CKitSelWnd::IsInsideClient(CPoint point) const
{
    // Right and bottom edges count as inside, unlike in PtInRect, which lets HitTest report them
    // as kEdge.
    return point.x >= 0 && point.y >= 0 && point.x <= clientRect.Width() && point.y <= clientRect.Height();
}

tagSelClick CKitSelWnd::HitTest(int x, int y) const
{
    tagSelClick click;
    click.x = x;
    click.y = y;
    if (!IsInsideClient(CPoint(x, y)) || items.count == 0) {
        return click;
    }
    const POINT point{x, y};
    if (PtInRect(&itemsRect, point)) {
        click.kind = tagSelClick::kItem;
        // Starts above the area by the clipped part, so the first sum is that item's lower edge on
        // screen. With top 1, topClip 10 and items of 30 the edges are 21 and 51, and y 40 hits
        // the second visible item. Below the last item the kind is still kItem but no index is
        // set.
        int bottom = itemsRect.top - topClip;
        for (int i = firstVisible; i >= 0 && i <= lastVisible; ++i) {
            bottom += HeightOf(i);
            if (bottom >= y) {
                click.index = i;
                break;
            }
        }
        return click;
    }
    if (scrollBar.visible && PtInRect(&scrollBar.rcBar, point)) {
        click.kind = tagSelClick::kScrollBar;
    } else if (x == 0 || y == 0 || x == clientRect.Width() || y == clientRect.Height()) {
        click.kind = tagSelClick::kEdge;
    }
    return click;
}

void CKitSelWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // Holding the capture while shown is how a click anywhere else is seen and closes the list.
    if (!mouseTracking) {
        SetCapture();
        mouseTracking = 1;
    }
    // Leaves hover, drag and lastMouse untouched. A thumb drag therefore pauses outside the
    // window, and the first move back inside covers the whole distance since the last inside
    // point.
    if (!IsInsideClient(point)) {
        mouseTracking = 0;
        return;
    }
    prevClick = curClick;
    curClick = HitTest(point.x, point.y);
    UpdateThumbFlags(nFlags, point);
    if (scrollBar.dragging) {
        DragThumb(point.y - lastMouse.y);
    } else {
        UpdateHover();
    }
    lastMouse = point;
}

// A press alone does not drag: the first move over the thumb with the button still down sets
// dragging. From then on the drag no longer depends on hitting the thumb, and lasts until
// OnLButtonUp clears it.
void CKitSelWnd::UpdateThumbFlags(UINT nFlags, CPoint point)
{
    if (!scrollBar.visible) {
        return;
    }
    scrollBar.HitTest(point.x, point.y);
    if (!scrollBar.thumbHover) {
        return;
    }
    if (scrollBar.pressed) {
        scrollBar.pressedOnThumb = 1;
    }
    if (scrollBar.pressedOnThumb && (nFlags & MK_LBUTTON)) {
        scrollBar.dragging = 1;
    }
}

// Repaints only when the target changes, not on each move within one item. The index may name no
// item, as in the blank space below the last one, hence the null checks.
void CKitSelWnd::UpdateHover()
{
    if (curClick.kind == prevClick.kind && curClick.index == prevClick.index) {
        return;
    }
    if (prevClick.kind == tagSelClick::kItem) {
        if (tagSelItem* item = items.GetAt(prevClick.index)) {
            item->OnMouseLeave();
        }
    }
    if (curClick.kind == tagSelClick::kItem) {
        if (tagSelItem* item = items.GetAt(curClick.index)) {
            item->OnMouseEnter();
        }
    }
    Invalidate();
}

void CKitSelWnd::HideAndRelease()
{
    ShowWindow(SW_HIDE);
    // Hiding may already have released the capture through OnShowWindow, so it is checked again
    // here. The owner gets no message; CKitCombo finds out from IsWindowVisible.
    if (CWnd::GetCapture() == this) {
        ReleaseCapture();
    }
}

// A press on an item chooses nothing yet; that happens on release. A press outside arrives here
// through the capture, closes the list and goes no further.
void CKitSelWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!IsInsideClient(point)) {
        HideAndRelease();
        return;
    }
    if (scrollBar.visible) {
        scrollBar.HitTest(point.x, point.y);
        if (scrollBar.thumbHover) {
            scrollBar.pressed = 1;
            scrollBar.pressX = point.x;
            scrollBar.pressY = point.y;
            lastMouse = point;
            SetCapture();
        } else {
            ScrollByBarClick();
        }
    }
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CKitSelWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    scrollBar.pressed = scrollBar.pressedOnThumb = scrollBar.dragging = 0;
    // Releasing also clears mouseTracking through OnCaptureChanged, so the next move takes the
    // capture again.
    if (CWnd::GetCapture() == this) {
        ReleaseCapture();
    }
    prevClick = curClick;
    curClick = HitTest(point.x, point.y);
    clickHistory.AddTail(curClick);
    if (curClick.kind == tagSelClick::kItem && curClick.index != -1) {
        SetCurSel(curClick.index);
        if (notifyOwner && owner && owner->m_hWnd) {
            // Posted, so the owner acts after this handler has finished. CKitCombo then reads the
            // text by this index and closes the list, so the items must stay in place until then.
            owner->PostMessage(kItemChosen, static_cast<WPARAM>(curClick.index), 0);
        }
        Invalidate();
    }
    CDialogEx::OnLButtonUp(nFlags, point);
}

void CKitSelWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!IsInsideClient(point)) {
        HideAndRelease();
        return;
    }
    CDialogEx::OnRButtonDown(nFlags, point);
}

BOOL CKitSelWnd::OnMouseWheel(UINT, short zDelta, CPoint)
{
    if (!scrollBar.visible) {
        return TRUE;
    }
    // A full wheel notch is 120, and a smaller turn counts as one. A delta of -240 gives two steps
    // towards the end.
    const int notches = std::max(std::abs(static_cast<int>(zDelta)) / 120, 1);
    const int step = WheelStep() * notches;
    ScrollItemsBy(zDelta <= 0 ? step : -step);
    return TRUE;
}

void CKitSelWnd::OnCaptureChanged(CWnd* pWnd)
{
    // Tracking means holding the capture: losing it lets the next move take it again.
    mouseTracking = 0;
    CDialogEx::OnCaptureChanged(pWnd);
}

void CKitSelWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // The mouse belongs to the list only while it is shown: a list closed by its owner (the focus
    // moved on) must not swallow the next click anywhere.
    if (!bShow && CWnd::GetCapture() == this) {
        ReleaseCapture();
    }
    CDialogEx::OnShowWindow(bShow, nStatus);
}

// ---- drawing -----------------------------------------------------------------------------

BOOL CKitSelWnd::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area from its canvas, so erasing first would only flicker.
    return TRUE;
}

void CKitSelWnd::OnPaint()
{
    CPaintDC paint(this);
    KitCanvas canvas(&paint, clientRect, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&clientRect, kWhite);
    DrawItems(dc);
    if (scrollBar.visible) {
        DrawScrollBar(dc);
    }
    {
        // The inner scope ends the Graphics before CopyTo, so GDI+ has finished with the DC when
        // GDI reads it.
        Graphics graphics(dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        Pen pen(Color(kOutline), 1);
        // The last pixel row and column, so all four sides show inside the window.
        graphics.DrawRectangle(&pen, 0, 0, clientRect.Width() - 1, clientRect.Height() - 1);
    }
    canvas.CopyTo(&paint);
}

void CKitSelWnd::DrawItems(CDC& dc)
{
    if (items.count == 0 || firstVisible < 0) {
        return;
    }
    const int width = itemsRect.Width();
    // At least as high as the area, so a short list has white rows to copy below its last item.
    const int height = std::max(visibleHeight, itemsRect.Height());
    const CRect column(0, 0, width, height);
    KitCanvas canvas(&dc, column, false);
    CDC& itemsDc = canvas.dc();
    itemsDc.FillSolidRect(&column, kWhite);
    int y = 0;
    for (int i = firstVisible; i <= lastVisible; ++i) {
        const tagSelItem* item = items.GetAt(i);
        if (!item) {
            break;
        }
        const bool underMouse = curClick.kind == tagSelClick::kItem && curClick.index == i;
        COLORREF fill = kWhite;
        COLORREF text = kItemText;
        switch (item->state) {
        case tagSelItem::kHovered:
            fill = kHoverFill;
            break;
        case tagSelItem::kSelected:
            // A selected item under the mouse takes the hover fill but keeps its own text colour.
            fill = underMouse ? kHoverFill : kWhite;
            text = kSelectedText;
            break;
        case tagSelItem::kUnavailable:
            fill = kUnavailableFill;
            break;
        default:
            break;
        }
        const CRect row(0, y, width, y + item->height);
        itemsDc.FillSolidRect(&row, fill);
        const CRect textRect(leftTextMargin, y, width - rightTextMargin, y + item->height);
        DrawKitText(itemsDc, item->text, textRect, font, text, DT_SINGLELINE | DT_VCENTER);
        y += item->height;
    }
    // Whole items were drawn, so starting at topClip cuts the first one and the area's height cuts
    // the last. With topClip 10 and an area of 100, canvas rows 10 to 109 are copied.
    dc.BitBlt(itemsRect.left, itemsRect.top, width, itemsRect.Height(), &itemsDc, 0, topClip, SRCCOPY);
}

void CKitSelWnd::DrawScrollBar(CDC& dc)
{
    const tagScrollBar& bar = scrollBar;
    CBrush frame(kBarLine);
    dc.FillSolidRect(&bar.rcBar, bar.backColour);
    dc.FrameRect(&bar.rcBar, &frame);
    // The arrow boxes grow outwards over the border, so their frames reach the window's edge.
    CRect up(bar.rcArrow1);
    up.top -= borderWidth;
    up.right += borderWidth;
    CRect down(bar.rcArrow2);
    down.right += borderWidth;
    down.bottom += borderWidth;
    dc.FrameRect(&up, &frame);
    dc.FrameRect(&down, &frame);
    {
        Graphics graphics(dc.GetSafeHdc());
        SolidBrush arrow{Color(kArrowFill)};
        // Centres a triangle 9 wide and 7 high: in a box 17 wide its left corner lies 4 pixels in.
        const int ux = up.left + (up.Width() - 9) / 2;
        const int uy = up.top + (up.Height() - 7) / 2;
        const Point upPoints[3] = {Point(ux, uy + 7), Point(ux + 9, uy + 7), Point(ux + 4, uy)};
        graphics.FillPolygon(&arrow, upPoints, 3);
        const int dx = down.left + (down.Width() - 9) / 2;
        const int db = down.bottom - (down.Height() - 7) / 2;
        const Point downPoints[3] = {Point(dx, db - 7), Point(dx + 9, db - 7), Point(dx + 4, db)};
        graphics.FillPolygon(&arrow, downPoints, 3);
    }
    CPen pen(PS_SOLID, 1, kThumbLine);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(bar.rcThumb.left + 1, bar.rcThumb.top, bar.rcThumb.right + 1, bar.rcThumb.bottom);
    // The old pen goes back before the local one is destroyed, since a pen must not be deleted
    // while selected. The stock brush needs no deletion.
    dc.SelectObject(oldPen);
}
