#pragma once

// The 96-well plate: one well record and one selection flag per well, drawn as pills in a grid
// with row and column headers. The user selects wells with clicks, Ctrl-clicks, header clicks and a
// rubber band; the plate tells its parent (7051) when the selection changed. Pages copy well records
// in and out; the plate keeps its own copies and never touches the experiment document.
//
// Hosts construct it, create it as a child from template 129, set the options and geometry below
// directly, then call SetRowCount(8) and EnableSingleClickSelect.

#include "controls/CFontSet.h"
#include "controls/tagColumnInfo.h"
#include "controls/tagHitInfo.h"
#include "controls/tagRowInfo.h"
#include "controls/tagScrollBar.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CTubeInfo.h"
#include "platform/CDialog.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"

#include <memory>
#include <vector>

class CDC;

class CMySamPalteDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplateId = 129;
    // To the parent, both with wParam 0 and lParam 0.
    static constexpr UINT kSelectionChanged = 7051;
    static constexpr UINT kDeleteRequested = 7058;
    // Enter in an in-place editor; accepted and ignored.
    static constexpr UINT kEditorEnter = 7049;
    static constexpr int kColumnCount = 12;
    static constexpr int kScrollBarThickness = 30;

    CMySamPalteDlg();
    ~CMySamPalteDlg() override;

    // 1 when the plate already has rows rows of 12 (nothing changes); 0 rebuilt with fresh records
    // and no selection; -3 records or -4 flags could not be allocated (the plate has none then).
    int SetRowCount(int rows);
    // Single-click select on; of the marked row headers only the first stays marked.
    void EnableSingleClickSelect();
    // unit 2: size in points; any other unit: pixels.
    void SetHeaderFont(CString face, int size, int weight, int unit);
    void SetBoldFont(CString face, int size, int weight, int unit);
    void SetTypeLabelFont(CString face, int size, int weight, int unit);

    // --- well records ---
    // Well i takes wells[i] where that is not null, for i below both counts. -1 empty vector,
    // -2 no records, -3 no wells; else 0.
    int SetTubes(const std::vector<CTubeInfo*>& wells, BOOL redraw);
    // The document's well array, one entry per well; copies every non-null entry and repaints.
    // -1 no array, -2 count differs from the well count, -3 no rows, -4 no columns, -5 no records.
    int SetTubesFromArray(const std::vector<CTubeInfo*>* wells);
    // Copies min(n, well count) records, no repaint. -1 no array, -2 n <= 0, -3 no records,
    // -4 no wells.
    int CopyTubesFrom(int n, const CTubeInfo* wells);
    // -1 well < 0, -2 well >= well count, -3 no rows, -4 no columns, -5 no records.
    int GetTubeCopy(int well, CTubeInfo& out) const;
    // Every well in index order. -1 no rows, -2 no columns, -3 no records.
    int GetAllTubes(std::vector<CTubeInfo>& out) const;
    // Every well's sample type in index order. -1 no wells, -2 no records.
    int GetSampleTypes(std::vector<int>& out) const;
    // Writes field id (SampleFieldId 1 to 17) of one well; other ids and id 3 write nothing.
    // -1 well < 0, -2 well >= well count, -3 no rows, -4 no columns, -5 no records; else 0.
    int SetTubeField(int well, int fieldId, CString text, int value, BOOL redraw);
    // That channel's target (selection, dye, target) in every well that has the channel; no
    // repaint. -1 channel < 0, -2 no records.
    int SetChannelTargetAll(int channel, BOOL selected, CString dye, CString target);
    // The first non-empty dye name of the channel in index order; empty when none.
    CString GetChannelDyeName(int channel) const;
    // One record describing every selected well: a field is set only where all agree (types that
    // differ give type 10). -1 no records, 1 nothing selected (out unchanged), 0.
    int MergeSelectedTubes(CTubeInfo& out) const;
    // Mode 0 CTubeInfo::Reset, 1 ResetInfo1, 2 ResetInfo2 (with flag) on each listed well inside
    // the plate, then repaint and 7051. Flags stay. -1 no wells, -2 no flags, -3 no records,
    // -4 empty list.
    int ResetWells(std::vector<int> wells, int mode, int flag);
    // Every well reset and unselected. -1 no wells, -2 no flags, -3 no records.
    int ClearAllWells();
    // Every selected well's sample reset (flags stay); repaint and 7051 when there was one.
    // -1 no wells, -2 no flags, -3 no records.
    int ClearSelectedWells();

    // --- selection ---
    // Every well, header and the all-selected flag become flag; 7051 when a well's flag changed.
    void SetAllSelected(int flag, BOOL redraw);
    // Everything selected without repaint; 7051 sent (not posted) when something changed.
    void SelectAll();
    int GetSelectionFlags(std::vector<int>& out) const;
    int GetSelectedWells(std::vector<int>& out) const;
    // As GetSelectedWells after checking the plate: -1 no rows, -2 no columns, -3 no flags
    // (out untouched).
    int CollectSelectedWells(std::vector<int>& out) const;
    // Exactly the listed wells (outside ones skipped); no repaint, no 7051. -2 no columns,
    // -3 no flags.
    int SetSelectedWells(std::vector<int> wells);

    // Where a client point falls: codes of tagHitInfo (2 corner ... 8 nowhere).
    tagHitInfo PlateHitTest(CPoint point) const;
    // Totals, visible ranges and scroll bars after the column widths or row heights changed.
    void RecalcScrollState();

    int GetRowCount() const { return m_nRowCount; }
    int GetColCount() const { return m_nColCount; }
    int GetTubeCount() const { return m_nTubeCount; }
    BOOL GetBeAllSelected() const { return m_bAllSelected; }
    BOOL GetBeRowMarked(int row) const;
    BOOL GetBeColumnMarked(int col) const;
    // Pixel offsets of the content: the scroll positions.
    int GetScrollX() const { return m_nScrollX; }
    int GetScrollY() const { return m_nScrollY; }
    CRect GetWellsRect() const { return m_rcWells; }
    // The pill of a well in client coordinates (empty when the well is not in view).
    CRect GetPillRect(int well) const;

    // --- options, set by the hosts ---
    BOOL m_bNotifyParent = FALSE;
    BOOL m_bSingleClickSelect = FALSE;
    BOOL m_bMouseEnabled = TRUE;
    BOOL m_bIgnoreDelete = FALSE;
    BOOL m_bParentHandlesDelete = FALSE;
    BOOL m_bShowNumber = TRUE;
    BOOL m_bShowName = FALSE;
    BOOL m_bShowSampleID = FALSE;
    COLORREF m_crOutside = RGB(0xE6, 0xF4, 0xF5);

    // --- geometry (pixels) ---
    int m_nBorder = 1;
    int m_nRowHeaderWidth = 50;
    int m_nColHeaderHeight = 46;
    int m_nCellWidth = 110;
    int m_nCellHeight = 80;
    int m_nPillWidth = 50;
    int m_nPillHeight = 42;
    float m_fPillRadius = 8.0f;
    int m_nFrameRadius = 8;

    // --- colours ---
    COLORREF m_crHeader = RGB(0xF1, 0xF4, 0xF9);
    COLORREF m_crHeaderMarked = RGB(0xBB, 0xCA, 0xE3);
    COLORREF m_crHeaderText = RGB(0x39, 0x45, 0x65);
    COLORREF m_crWells = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_crFrame = RGB(0xD8, 0xD8, 0xD8);
    COLORREF m_crInside = RGB(0xF2, 0xF5, 0xFA);
    COLORREF m_crTypeLabel = RGB(0x39, 0x45, 0x65);
    COLORREF m_crBand = RGB(0x31, 0x24, 0x1B);

    // --- fonts (the well texts use the plate's own CFontSet font) ---
    CFontSet m_headerFont;
    CFontSet m_boldFont; // set by the hosts, drawn with by nothing
    CFontSet m_typeLabelFont;

    // --- layout lists and scroll bars ---
    CLinkList<tagColumnInfo> m_columns;
    CLinkList<tagRowInfo> m_rows;
    tagScrollBar m_hScroll;
    tagScrollBar m_vScroll;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int CheckWellAccess(int well) const;
    int CheckPlateRecords() const;
    // Layout.
    void LayoutBands(int cx, int cy);
    void RebuildLists();
    void RecalcTotals();
    void RecalcVisibleColumns();
    void RecalcVisibleRows();
    void UpdateScrollBars();
    int ColumnLeft(int col) const;
    int RowTop(int row) const;
    int ColumnAtX(int x) const;
    int RowAtY(int y) const;
    CRect CellRect(int row, int col) const;
    void ScrollTo(int x, int y);

    // Selection.
    bool HasSelectionParts() const;
    void RecalcMarks();
    void SelectRectangle(int row1, int col1, int row2, int col2);
    bool ApplyClick(const tagHitInfo& hit, bool ctrl);
    void ApplyBand(CPoint release, bool ctrl);
    void NotifySelectionChanged();
    void RestrictRowMarksToFirst();

    // Painting.
    void PaintFrame(CDC& dc, const CRect& client);
    void PaintHeaderBand(CDC& dc, const CRect& client);
    void PaintCorner(CDC& dc);
    void PaintColumnHeaders(CDC& dc);
    void PaintRowHeaders(CDC& dc);
    void PaintWells(CDC& dc);
    void PaintWell(CDC& dc, int row, int col);
    void PaintWellTexts(CDC& dc, const CTubeInfo& tube, const CRect& pill, COLORREF typeText);
    void PaintScrollBar(CDC& dc, const tagScrollBar& bar);
    void PaintBottomBorder(CDC& dc, const CRect& client);
    void PaintBand(CDC& dc);

    // Scroll-bar thumbs.
    bool StartThumbDrag(CPoint point);
    void DragThumb(CPoint point);

    bool CheckedWell(int well) const { return well >= 0 && well < m_nTubeCount; }

    int m_nRowCount = 0;
    int m_nColCount = 0;
    int m_nTubeCount = 0;
    std::unique_ptr<CTubeInfo[]> m_pTubes;
    std::unique_ptr<int[]> m_pSelFlags;
    BOOL m_bAllSelected = FALSE;

    CRect m_rcCorner;
    CRect m_rcColHeaders;
    CRect m_rcRowHeaders;
    CRect m_rcWells;     // less the shown scroll bars
    CRect m_rcWellsBase; // the whole wells band

    int m_nFirstCol = -1;
    int m_nLastCol = -1;
    int m_nFirstRow = -1;
    int m_nLastRow = -1;
    int m_nFirstColOffset = 0;
    int m_nFirstRowOffset = 0;
    int m_nTotalWidth = 0;
    int m_nTotalHeight = 0;
    int m_nScrollX = 0;
    int m_nScrollY = 0;

    // Mouse state.
    bool m_bPressNoted = false;
    bool m_bBandStarted = false;
    bool m_bBandDragged = false;
    CPoint m_ptAnchor;
    CPoint m_ptBandEnd;
    tagHitInfo m_anchorHit;
    CPoint m_ptLastMouse;
    tagScrollBar* m_pDraggedBar = nullptr;
    int m_nThumbGrab = 0;
};
