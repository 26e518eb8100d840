#pragma once

#include "controls/CColorSelectDlg.h"
#include "controls/CFontSet.h"
#include "controls/CMyInputCb.h"
#include "controls/CMyNewEdit.h"
#include "controls/tagCellInfo.h"
#include "controls/tagColumnInfo.h"
#include "controls/tagHitInfo.h"
#include "controls/tagNumFormat.h"
#include "controls/tagNumLimit.h"
#include "controls/tagRowInfo.h"
#include "controls/tagScrollBar.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CDialog.h"
#include "platform/CFont.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/Gdiplus.h"

#include <map>
#include <memory>
#include <vector>

class CDC;

// The program's one table control. Owners embed it, create it from template 129 with the owner
// as parent, move it into place, set the state fields below, insert the columns, set the column
// flags on the records (GetColumn), insert the rows and write the cells. The grid draws
// everything itself, edits cells in place with its edit, its combo and its colour picker, and
// tells the parent about changes with posted messages.
//
// Every operation returns kDone (0) or a code named below; codes are never thrown. Operations
// that check two indexes say which comes first: "column first" operations give -1/-2 for the
// column below 0 / not below the count and -3/-4 for the row; "row first" ones the other way.
// Operations with a redraw flag repaint the whole grid when it is nonzero.
class CMyLstCtrl : public CDialogEx, public CFontSet
{
public:
    using CFontSet::SetFont;
    using CWnd::SetFont;

    // Messages to the parent.
    static constexpr UINT kRowClicked = WM_USER + 6023;  // 7047, posted: 0, 0
    static constexpr UINT kLinkedValue = WM_USER + 6026; // 7050, posted: row-link value, link value
    static constexpr UINT kCellChanged = WM_USER + 6031; // 7055, posted: row, column
    static constexpr UINT kItemDeleting = CMyCbSelWnd::kItemDeleting; // 7062, sent: column, item
    static constexpr UINT kTemplate = 129;

    static constexpr UINT kEditId = 10114;
    static constexpr UINT kComboId = 10001;
    static constexpr int kEditTag = 1;         // in-place id of the edit (7036's wParam)
    static constexpr int kComboTag = 2;        // in-place id of the combo
    static constexpr int kComboNotifyTag = 10; // 7053/7054's wParam from the combo

    // Result codes.
    static constexpr int kDone = 0;
    static constexpr int kFirstNegative = -1;    // the first checked index is below 0
    static constexpr int kFirstBeyond = -2;      // the first checked index is not below its count
    static constexpr int kSecondNegative = -3;   // the second checked index is below 0
    static constexpr int kSecondBeyond = -4;     // the second checked index is not below its count
    static constexpr int kNegativeIndex = -1;    // InsertColumn, InsertRow(Ex), DeleteRow
    static constexpr int kInsertRefused = -2;    // InsertColumn: the list refused the column
    static constexpr int kIndexBeyond = -2;      // DeleteRow
    static constexpr int kEmptyVector = -1;      // DeleteRows
    static constexpr int kNoColumns = -1;        // DeleteAllColumns, ScrollHorz, SetHorzPos
    static constexpr int kNegativeWidth = -3;    // SetColumnWidth
    static constexpr int kNoColumnRecord = -4;   // SetColumnWidth
    static constexpr int kColumnOutside = -1;    // SetColumnOption
    static constexpr int kOptionNoRecord = -3;   // SetColumnOption
    static constexpr int kNoRows = -2;           // FitRowsToHeight
    static constexpr int kRowsTooTall = -3;      // FitRowsToHeight
    static constexpr int kFirstRowNegative = -3; // SetRowNumbers
    static constexpr int kNotCheckCell = -5;     // SetCellCheck, GetCellCheck
    static constexpr int kNoColumnLinks = 1;     // ApplyLinkedCells (PostLinkedValue: no row links)
    static constexpr int kEmptyLinks = 2;        // ApplyLinkedCells, PostLinkedValue
    static constexpr int kNoLinkValue = -5;      // ApplyLinkedCells, PostLinkedValue
    static constexpr int kColumnSilent = 1;      // NotifyCellChanged: the column does not notify
    static constexpr int kNoParent = 2;          // NotifyCellChanged
    static constexpr int kFontToEdit = 2;        // SetEditFont: the edit exists
    static constexpr int kFontToCombo = 1;       // SetEditFont: only the combo exists
    static constexpr int kNoEditors = -1;        // SetEditFont
    static constexpr int kNoDeviceContext = -1;  // DrawCells
    static constexpr int kNothingToDraw = -2;    // DrawCells: no columns
    static constexpr int kCountMismatch = -3;    // DrawCells
    static constexpr int kNoMovement = 1;        // ScrollHorz, ScrollVert: the clamped delta is 0
    static constexpr int kNoRowsToScroll = -1;   // ScrollVert, SetVertPos
    static constexpr int kNegativePosition = -2; // SetHorzPos, SetVertPos
    static constexpr int kInvalidRange = -1;     // SumColumnWidths, SumRowHeights
    static constexpr int kTopRowReset = -1;      // SetTopRow: the view went back to row 0
    static constexpr int kColourRowBeyond = 1;   // 7057
    static constexpr int kColourColumnBeyond = 2;
    static constexpr int kSameColour = 3;

    // Which bar takes the bottom-right corner when both show.
    static constexpr int kCornerToHorizontal = 1;
    static constexpr int kCornerToVertical = 2;

    CMyLstCtrl();
    ~CMyLstCtrl() override;

    // ---- columns ----
    int InsertColumn(int index, CString title, BOOL redraw);
    int DeleteAllColumns();
    int SetColumnWidth(int col, int width);
    int SetColumnTitle(CString title, int col, BOOL redraw);
    CString GetColumnTitle(int col) const;
    int SetColumnNumLimit(tagNumLimit rule, int col);
    int SetColumnOption(tagNumFormat format, int col);

    // ---- rows ----
    // The new row is 28 high whatever m_nRowHeight says; InsertRowEx takes the height.
    int InsertRow(int index);
    int InsertRowEx(int index, int height, BOOL redraw);
    int DeleteRow(int index, BOOL redraw);
    // Removes each listed row once, whatever the order or repetition of the indexes.
    int DeleteRows(std::vector<int> rows, BOOL redraw);
    void DeleteAllRows(BOOL redraw);
    void SetRowHeight(int height);
    int FitRowsToHeight();
    int SetRowNumbers(int firstRow, int col);

    // ---- selection ----
    void SetSelectedRows(std::vector<int> rows);
    std::vector<int> GetSelectedRows() const;
    void SetSingleSelect();

    // ---- cells (column first, except where said) ----
    int SetCellText(CString text, int row, int col, BOOL redraw = TRUE);
    CString GetCellText(int row, int col) const;
    int SetCellColor(int row, int col, COLORREF colour, int width, int height);
    int GetCellColor(int row, int col, COLORREF& colour) const;
    int SetCellCheck(int row, int col, int checked, BOOL redraw);             // row first
    int GetCellCheck(int row, int col, int& checked) const;                   // row first
    int SetCellComboItems(int row, int col, const CLinkList<CString>& items); // row first

    // The records, for the flags owners set directly; null when out of range.
    tagColumnInfo* GetColumn(int col);
    const tagColumnInfo* GetColumn(int col) const;
    tagRowInfo* GetRowInfo(int row);
    const tagRowInfo* GetRowInfo(int row) const;
    tagCellInfo* GetCell(int row, int col);
    const tagCellInfo* GetCell(int row, int col) const;
    int GetRowCount() const { return m_nRowCount; }
    int GetColumnCount() const { return m_nColumnCount; }

    // ---- links and notifications (row first) ----
    void SetLinkValue(CString text, int value, BOOL redraw);
    int ApplyLinkedCells(int row, int col, CString text, BOOL redraw);
    int PostLinkedValue(int row, int col, CString text, BOOL redraw);
    int NotifyCellChanged(int row, int col);

    // ---- editing ----
    // Hides whichever editor is open and commits its text. There is no cancel.
    void EndEdit();
    static void ClampToMinimum(const tagNumLimit& rule, CString& text);
    // The colour picker's screen rectangle for a swatch given in client coordinates.
    CRect PlacePopup(const RECT& swatch, int width, int height) const;
    // The same from a swatch in screen coordinates and a work area.
    static CRect PopupRect(const RECT& swatchOnScreen, int width, int height, const RECT& workArea);

    // ---- titles that read whole (grids without a caption) ----
    // Widens every column narrower than the widest word of its title, lets the titles break
    // into lines (m_bWrapTitles) and makes the header as high as the tallest title needs, never
    // lower than minimumHeight. With a fitWidth the last column gives back what the others
    // gained, as far as its own title allows, so that a table that fitted still fits. Owners
    // call it again after they change titles, widths or fonts.
    void FitHeaderToTitles(int minimumHeight, int fitWidth = 0);
    // Whether a column's title reads whole in its header cell as the header is drawn now.
    bool TitleFits(int col);
    // The narrowest a column can be with its title still whole (on one line, or broken into
    // lines where the titles wrap).
    int NarrowestForTitle(int col);
    // The width a drop-down column needs to show its longest choice (a cell's text or any item
    // it offers) whole beside its arrow.
    int ComboColumnWidthNeeded(int col);

    // ---- fonts (unit 2 points, otherwise pixels) ----
    void SetHeaderFont(CString face, int size, int weight, int unit);
    void SetTitleFont(CString face, int size, int weight, int unit);
    int SetEditFont(CString face, int size, int weight, int unit);

    // ---- geometry and scrolling ----
    int ScrollHorz(int delta);
    int ScrollVert(int delta);
    int SetHorzPos(int pos);
    int SetVertPos(int pos);
    int SetTopRow(int row);
    tagHitInfo HitTest(int x, int y) const;
    int GetColumnX(int col) const;
    int GetRowY(int row) const;
    int SumColumnWidths(int first, int last) const;
    int SumRowHeights(int first, int last) const;
    int CalcTotalWidth();
    int CalcTotalHeight();
    void CalcLayout();
    void CalcVisibleColumns();
    void CalcVisibleRows();
    int CalcEmptyRowLines();
    void UpdateHScrollBar();
    void UpdateVScrollBar();

    // Paints the cell area into the window's memory picture pDC: the visible rows are built in
    // an image of their own and copied onto the cell area. Derived tables override it.
    virtual int DrawCells(CDC* pDC);

    // ---- state owners set after construction ----
    int m_nRowHeight = 28;
    int m_nHeaderHeight = 88;
    int m_nBorderWidth = 1;
    int m_nGridLineWidth = 1;
    BOOL m_bGradientHeader = 0;
    // 1: a title too wide for its column breaks into centred lines instead of being cut short.
    BOOL m_bWrapTitles = 0;
    ARGB m_argbFrameFill = 0xFFFFFFFF;
    ARGB m_argbHeaderFill = 0xFFF1F4F9;
    ARGB m_argbCellAreaFill = 0xFFFFFFFE;
    ARGB m_argbFrameLine = 0xFFD8D8D8;
    COLORREF m_crGridLine = 0xD8D8D8;
    COLORREF m_crHeaderText = 0x654539;
    ARGB m_argbGradientTop = 0xFFAAABAC;
    ARGB m_argbGradientBottom = 0xFFBABBBC;
    // 0: no mouse, no wheel, no editing, every cell on its read-only background.
    BOOL m_bEditable = 1;
    COLORREF m_crHeaderLine = 0xC5C5C5;
    BOOL m_bSquareFrame = 1;
    int m_nBarCorner = kCornerToHorizontal;
    BOOL m_bGridLines = 1;
    BOOL m_bSingleSelect = 0;
    BOOL m_bClickDeselects = 0;
    BOOL m_bNotifyClicks = 0;
    BOOL m_bRoundedLook = 1;
    COLORREF m_crTransparent = 0xFFFFFF;
    int m_nCornerRadius = 8;
    ARGB m_argbRoundedFill = 0xFFF1F4F9;
    BOOL m_bHighlightSelection = 1;
    BOOL m_bLayeredFrame = 0;
    COLORREF m_crSelection = 0xEBE9CB;
    COLORREF m_crRow = 0xFEFFFF;
    // Odd rows; the same as m_crRow unless a table alternates its row colours.
    COLORREF m_crRow2 = 0xFEFFFF;
    // 0: presses on cells are ignored (no selection, no check toggling, no editor); the bars and
    // the wheel still scroll.
    BOOL m_bMouseInput = 1;
    // 0: every cell is drawn and treated as read-only (no editor opens, checks still toggle).
    BOOL m_bInPlaceEdit = 1;
    BOOL m_bSecondCheckImage = 0;
    BOOL m_bFormatSwitch = 0;
    CString m_strCaption;
    // Shown in the cell area while the grid has no rows, in place of the empty row lines: what
    // the user can do to fill it.
    CString m_strEmptyText;
    // Set by every commit of a value chosen or finished in the combo (not by the commits each
    // keystroke makes while a name is typed); owners read and clear it.
    BOOL m_bComboChanged = 0;

    CFont m_fontTitle;
    LOGFONTW m_lfTitle;
    CFont m_fontCaption;
    LOGFONTW m_lfCaption;

    // ---- the model ----
    CLinkList<tagColumnInfo> m_lnkColumns;
    CLinkList<CLinkList<tagCellInfo>> m_lnkRows;
    CLinkList<tagRowInfo> m_lnkRowInfo;
    CLinkList<tagHitInfo> m_lnkClickHistory; // bounded at 100; kept for owners
    int m_nRowCount = 0;
    int m_nColumnCount = 0;

    // Links: a column to the columns its value locks; a row to the values reported when it is
    // edited; a cell text to its link value.
    std::map<int, CLinkList<int>> m_mapColumnLinks;
    std::map<int, CLinkList<int>> m_mapRowLinks;
    std::map<CString, int> m_mapLinkValues;

    // ---- layout ----
    int m_nFirstCol = -1;
    int m_nLastCol = -1;
    int m_nFirstRow = -1;
    int m_nLastRow = -1;
    int m_nHOffset = 0; // pixels of the first visible column scrolled away
    int m_nVOffset = 0;
    int m_nColOverhang = 0; // pixels of the last visible column beyond the cell area
    int m_nRowOverhang = 0;
    int m_nTotalWidth = 0;
    int m_nTotalHeight = 0;
    int m_nVisibleWidth = 0;
    int m_nVisibleHeight = 0;
    int m_nEmptyLineCount = 0;
    int m_nEmptyLineOverhang = 0;
    CRect m_rcFrame;
    CRect m_rcHeader;
    CRect m_rcCells;
    tagScrollBar m_hBar;
    tagScrollBar m_vBar;
    tagHitInfo m_hitCurrent;
    tagHitInfo m_hitPrevious;
    BOOL m_bButtonDown = 0;

    // ---- editing ----
    int m_nEditRow = -1;
    int m_nEditCol = -1;
    int m_nPrevEditRow = -1;
    int m_nPrevEditCol = -1;
    CString m_strStartText;
    CString m_strEndText;
    CMyNewEdit m_edit;
    CMyInputCb m_combo;
    CColorSelectDlg m_colourPicker;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The font a column's cells are drawn with; tables with a density font return it for the
    // columns that ask for it.
    virtual CFont* CellFont(const tagColumnInfo& column);

    // Pieces derived tables reuse in their own DrawCells.
    bool IsCellLocked(int row, int col) const;
    void DrawCheckBox(CDC& dc, const CRect& cell, int frame);
    void DrawSwatch(CDC& dc, tagCellInfo& cell, const CRect& rect);
    void DrawComboCell(CDC& dc, const tagColumnInfo& column, const tagCellInfo& cell, const CRect& rect);
    CRect CellRectInImage(int row, int col) const;
    CRect ImageToClient(const CRect& rect) const;
    RECT ScreenRectOf(int row, const CRect& rect) const;
    static CRect SwatchRectOf(const tagCellInfo& cell, const CRect& rect);
    // The editor and swatch rectangles of a visible cell, as the next paint will store them.
    void UpdateCellRects(int row, int col);

private:
    // Editing messages.
    LRESULT OnEditFinished(WPARAM tag);
    // typing: the combo's text changed by a keystroke, the value is not final yet.
    void CommitComboText(bool typing);
    LRESULT OnColourChosen(WPARAM colour, LPARAM cell);
    void CommitText(int row, int col, CString text, bool fromEdit, bool typing = false);
    void OpenEdit(int row, int col);
    void OpenCombo(int row, int col);
    void OpenColourPicker(int row, int col);
    bool CanEditCell(int row, int col) const;
    void CreateEditors();
    static LOGFONTW MakeLogFont(const CString& face, int size, int weight, int unit);

    // Model helpers.
    CLinkList<tagCellInfo>* RowCells(int row);
    tagCellInfo MakeCell(const tagColumnInfo& column) const;
    int InsertRowRecord(int index, int height);
    void RemoveRowAt(int index);
    void Relayout();
    void Redraw(BOOL redraw);
    int ToggleCheck(int row, int col, bool notify);
    // The list a column (row) link names and the link value of the text, or why there is none.
    int FindLinks(const std::map<int, CLinkList<int>>& links, int key, const CString& text,
                  const CLinkList<int>*& listed, int& value) const;
    bool IsCheckCell(int row, int col) const;

    // Layout helpers.
    int CellAreaWidth() const { return m_rcCells.Width(); }
    int CellAreaHeight() const { return m_rcCells.Height(); }
    void PlaceColumnsAt(int pos);
    void PlaceRowsAt(int pos);
    void FindLastColumn(bool tolerateEnd);
    void FindLastRow(bool tolerateEnd);
    int ColumnPosition() const;
    int RowPosition() const;
    int ColumnAtX(int x) const;
    int RowAtY(int y) const;
    void LayoutBars(int cx, int cy, bool horizontal, bool vertical);

    // Mouse helpers.
    void DragThumb(tagScrollBar& bar, int delta);
    void ScrollByBarParts();
    bool PressBar(tagScrollBar& bar, CPoint point);
    void ClickCell(int row, int col, bool ctrl);
    void SelectByClick(int row);

    // Painting helpers.
    void PaintFrame(CDC& dc);
    void PaintHeader(CDC& dc);
    int TitleAreaHeight() const;
    void PaintCells(CDC& dc);
    void PaintScrollBar(CDC& dc, tagScrollBar& bar);
    void CopyKeyed(CDC& dc, CDC& image, const CRect& target, int srcX, int srcY);
    void DrawEmptyRowLines(CDC& dc, int width, int height);
    void DrawEmptyText(CDC& dc, int width, int height);
    void DrawRow(CDC& dc, int row, int top);
    void DrawCell(CDC& dc, int row, int col, const CRect& rect);
    void DrawGridLines(CDC& dc, int width);
    bool IsRowSelected(int row) const;

    std::unique_ptr<Gdiplus::Image> m_checkImage;
    std::unique_ptr<Gdiplus::Image> m_checkImage2;
    CPoint m_ptLastMove;
    BOOL m_bEditOpen = 0;
    BOOL m_bComboOpen = 0;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
};
