#pragma once

#include "controls/CFontSet.h"
#include "controls/tagScrollBar.h"
#include "controls/tagSelClick.h"
#include "controls/tagSelItem.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CDialog.h"
#include "platform/CRect.h"

// What the two drop-down lists share: a borderless pop-up with a vertical list of items, hover
// and selection marks, a scroll bar of its own and pixel scrolling. Owners fill it, size it,
// show it and read which item was clicked from message 7047. The first font draws the items.
//
// The scroll position is the pixels of the item column hidden above the items rectangle: the
// heights of the items before firstVisible plus topClip.
class CKitSelWnd : public CDialogEx, public CFontSet
{
public:
    using CFontSet::SetFont;
    using CWnd::SetFont;

    static constexpr UINT kItemChosen = WM_USER + 6023; // 7047: item index, 0 (posted)
    static constexpr int kScrollBarWidth = 20;
    // The bar's arrow boxes are as long as the bar is wide: square at every scale.
    static constexpr int kArrowLength = kScrollBarWidth;

    // Result codes of the item operations.
    static constexpr int kDone = 0;
    static constexpr int kBadIndex = -1;     // index below 0
    static constexpr int kIndexTooHigh = -2; // index at or beyond the count
    static constexpr int kDuplicate = -2;    // inserting a text that is already an item
    static constexpr int kNoMovement = 1;    // scrolling: already at that end
    static constexpr int kNoItems = -1;      // scrolling an empty list
    static constexpr int kNegativePosition = -2;

    CKitSelWnd();
    ~CKitSelWnd() override = default;

    int InsertString(int index, CString text, BOOL redraw = TRUE);
    int AddString(CString text, BOOL redraw = TRUE);
    int GetText(int index, CString& out) const;
    int SetItemText(int index, CString text);
    int SetCurSel(int index);
    void MarkText(CString text, BOOL redraw);
    int FindString(CString text) const;
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return items.count; }

    int ScrollItemsBy(int pixels);
    int ScrollItemsTo(int position);
    tagSelClick HitTest(int x, int y) const;
    int TotalHeight() const { return totalHeight; }
    int ScrollPosition() const { return scrollBar.position; }

    // Settings owners assign before creating the window.
    BOOL notifyOwner = 0;
    CWnd* owner = nullptr;
    BOOL allowDuplicates = 0;

    int borderWidth = 1;
    CLinkList<tagSelItem> items;
    CLinkList<tagSelClick> clickHistory;
    tagScrollBar scrollBar;
    tagSelClick curClick;
    tagSelClick prevClick;
    CRect clientRect;
    CRect itemsRect;
    int itemCount = 0;
    int visibleHeight = 0;
    int totalHeight = 0;
    int firstVisible = -1;
    int lastVisible = -1;
    int topClip = 0;
    int bottomClip = 0;
    int leftTextMargin = 16;
    int rightTextMargin = 16;
    int itemHeight = 40;
    BOOL mouseTracking = 0;

protected:
    // What the two lists do differently.
    virtual int WheelStep() const = 0;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

    bool IsInsideClient(CPoint point) const;
    void HideAndRelease();

private:
    int HeightOf(int index) const;
    int HeightsBefore(int index) const;
    void RecomputeTotalHeight();
    void LayoutScrollBar();
    void LayoutVisibleRange();
    void LayoutLastVisible(bool tolerateEnd);
    void PlaceTopAt(int position);
    void SyncScrollPosition();
    void Relayout();
    void UpdateThumbFlags(UINT nFlags, CPoint point);
    void DragThumb(int dy);
    void ScrollByBarClick();
    void UpdateHover();
    void DrawItems(CDC& dc);
    void DrawScrollBar(CDC& dc);

    CPoint lastMouse;
};
