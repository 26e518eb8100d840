/*
 * Holds a grid's data as linked lists and changes it for the owner: columns, rows of cells, and
 * one record for each row with its height and selection. m_lnkRows and m_lnkRowInfo run in
 * parallel, and the cells of a row follow the order of the columns, so inserts and removals touch
 * all the lists concerned. A change of structure goes to the lists first, then the counts, then
 * Relayout, then Redraw where wanted. Cell texts can also drive links: a text with a value in
 * m_mapLinkValues sets the read-only flag of other cells or has its value posted to the parent.
 */
#include "controls/CMyLstCtrl.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"

#include <algorithm>
#include <functional>

namespace {
constexpr int kNewRowHeight = 28;
constexpr int kBarThickness = 30;
constexpr int kTitleFontSize = 16;
constexpr BYTE kTitleQuality = 2;
constexpr BYTE kTitlePitchAndFamily = 0x42;
constexpr const char16_t* kTitleFace = u"微软雅黑";
constexpr const char16_t* kCheckImage = u".\\BkPic\\CheckBox.png";
constexpr const char16_t* kCheckImage2 = u".\\BkPic\\CheckBox2.png";
} // namespace

CMyLstCtrl::CMyLstCtrl() : CDialogEx(kTemplate), m_colourPicker(this)
{
    m_lnkClickHistory.bounded = 1;
    m_lnkClickHistory.maxCount = 100;
    m_hBar.orientation = tagScrollBar::kHorizontal;
    m_hBar.height = kBarThickness;
    m_hBar.glyph1.width = m_hBar.glyph2.width = 4;
    m_hBar.glyph1.height = m_hBar.glyph2.height = 8;
    m_vBar.orientation = tagScrollBar::kVertical;
    m_vBar.width = kBarThickness;
    m_vBar.glyph1.width = m_vBar.glyph2.width = 8;
    m_vBar.glyph1.height = m_vBar.glyph2.height = 4;
    m_lfTitle = MakeLogFont(kTitleFace, kTitleFontSize, FW_NORMAL, 1);
    m_lfCaption = m_lfTitle;
    m_fontTitle.CreateFontIndirect(&m_lfTitle);
    m_fontCaption.CreateFontIndirect(&m_lfCaption);
    m_checkImage = LoadStrip(kCheckImage);
    m_checkImage2 = LoadStrip(kCheckImage2);
}

CMyLstCtrl::~CMyLstCtrl() = default;

LOGFONTW CMyLstCtrl::MakeLogFont(const CString& face, int size, int weight, int unit)
{
    LOGFONTW logFont = CFontSet::DefaultLogFont();
    logFont.lfHeight = CFontSet::HeightOf(size, unit);
    logFont.lfWeight = weight;
    logFont.lfQuality = kTitleQuality;
    logFont.lfPitchAndFamily = kTitlePitchAndFamily;
    CFontSet::PutFaceName(logFont, face);
    return logFont;
}

int CMyLstCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CDialogEx::OnCreate(lpCreateStruct);
    m_hBar.scaleX = m_vBar.scaleX = g_dScaleX;
    m_hBar.scaleY = m_vBar.scaleY = g_dScaleY;
    CreateEditors();
    return result;
}

BOOL CMyLstCtrl::OnInitDialog()
{
    return CDialogEx::OnInitDialog();
}

// ---- records -----------------------------------------------------------------------------

tagColumnInfo* CMyLstCtrl::GetColumn(int col)
{
    return m_lnkColumns.GetAt(col);
}

const tagColumnInfo* CMyLstCtrl::GetColumn(int col) const
{
    return m_lnkColumns.GetAt(col);
}

tagRowInfo* CMyLstCtrl::GetRowInfo(int row)
{
    return m_lnkRowInfo.GetAt(row);
}

const tagRowInfo* CMyLstCtrl::GetRowInfo(int row) const
{
    return m_lnkRowInfo.GetAt(row);
}

CLinkList<tagCellInfo>* CMyLstCtrl::RowCells(int row)
{
    return m_lnkRows.GetAt(row);
}

tagCellInfo* CMyLstCtrl::GetCell(int row, int col)
{
    CLinkList<tagCellInfo>* cells = m_lnkRows.GetAt(row);
    return cells ? cells->GetAt(col) : nullptr;
}

const tagCellInfo* CMyLstCtrl::GetCell(int row, int col) const
{
    const CLinkList<tagCellInfo>* cells = m_lnkRows.GetAt(row);
    return cells ? cells->GetAt(col) : nullptr;
}

// Callers update the lists and the counts before this. The steps go from totals to layout to
// visible ranges and last to the scroll bars; keep that order. Asking for a repaint is left to
// Redraw.
void CMyLstCtrl::Relayout()
{
    CalcTotalWidth();
    CalcTotalHeight();
    CalcLayout();
    CalcVisibleColumns();
    CalcVisibleRows();
    CalcEmptyRowLines();
    UpdateHScrollBar();
    UpdateVScrollBar();
}

// Without a window there is nothing to repaint, so a grid can be filled before it is created.
void CMyLstCtrl::Redraw(BOOL redraw)
{
    if (redraw && m_hWnd) {
        Invalidate();
    }
}

// ---- columns -----------------------------------------------------------------------------

int CMyLstCtrl::InsertColumn(int index, CString title, BOOL redraw)
{
    if (index < 0) {
        return kNegativeIndex;
    }
    // An index past the end appends: with 3 columns, 10 becomes 3. Negative ones were refused
    // above.
    index = std::min(index, m_lnkColumns.count);
    tagColumnInfo column;
    column.title = title;
    if (m_lnkColumns.InsertAt(index, column) != 0) {
        return kInsertRefused;
    }
    for (auto* node = m_lnkRows.head; node; node = node->next) {
        // Gives existing rows an empty cell at the same place, or the cells after it would sit
        // under the wrong column.
        node->value.InsertAt(index, tagCellInfo());
    }
    m_nColumnCount = m_lnkColumns.count;
    Relayout();
    Redraw(redraw);
    return kDone;
}

int CMyLstCtrl::DeleteAllColumns()
{
    if (m_lnkColumns.count == 0) {
        return kNoColumns;
    }
    // The edit ends while its cell still exists; the rows are removed too, since their cells
    // belong to columns.
    EndEdit();
    m_lnkColumns.RemoveAll();
    m_lnkRows.RemoveAll();
    m_lnkRowInfo.RemoveAll();
    m_nColumnCount = m_nRowCount = 0;
    m_nFirstCol = m_nLastCol = m_nFirstRow = m_nLastRow = -1;
    m_nHOffset = m_nVOffset = m_nColOverhang = m_nRowOverhang = 0;
    Relayout();
    Redraw(TRUE);
    return kDone;
}

// Width 0 is accepted and only a negative one refused. Unlike SetColumnTitle this ends with
// Relayout and makes no Redraw call.
int CMyLstCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0) {
        return kFirstNegative;
    }
    if (col >= m_nColumnCount) {
        return kFirstBeyond;
    }
    if (width < 0) {
        return kNegativeWidth;
    }
    tagColumnInfo* column = GetColumn(col);
    if (!column) {
        return kNoColumnRecord;
    }
    column->nWidth = width;
    Relayout();
    return kDone;
}

int CMyLstCtrl::SetColumnTitle(CString title, int col, BOOL redraw)
{
    if (col < 0) {
        return kFirstNegative;
    }
    if (col >= m_nColumnCount) {
        return kFirstBeyond;
    }
    if (tagColumnInfo* column = GetColumn(col)) {
        column->title = title;
    }
    Redraw(redraw);
    return kDone;
}

CString CMyLstCtrl::GetColumnTitle(int col) const
{
    const tagColumnInfo* column = GetColumn(col);
    return column ? column->title : CString();
}

int CMyLstCtrl::SetColumnNumLimit(tagNumLimit rule, int col)
{
    if (col < 0) {
        return kFirstNegative;
    }
    if (col >= m_nColumnCount) {
        return kFirstBeyond;
    }
    if (tagColumnInfo* column = GetColumn(col)) {
        column->numLimit = rule;
    }
    // MakeCell passes the rule on to new cells only, so cells already there are given it here.
    for (auto* node = m_lnkRows.head; node; node = node->next) {
        if (tagCellInfo* cell = node->value.GetAt(col)) {
            cell->numLimit = rule;
        }
    }
    return kDone;
}

int CMyLstCtrl::SetColumnOption(tagNumFormat format, int col)
{
    if (col < 0 || col >= m_nColumnCount) {
        return kColumnOutside;
    }
    tagColumnInfo* column = GetColumn(col);
    if (!column) {
        return kOptionNoRecord;
    }
    // Kept in the column alone; unlike the number limit it is not copied into cells.
    column->numFormat = format;
    return kDone;
}

// ---- rows --------------------------------------------------------------------------------

tagCellInfo CMyLstCtrl::MakeCell(const tagColumnInfo& column) const
{
    // A new cell takes over the column's settings at this moment; a setter that changes the column
    // later has to walk the rows as well, as SetColumnNumLimit does. Text editing wins over the
    // combo when a column has both flags.
    tagCellInfo cell;
    if (column.bTextEditable) {
        cell.bTextEditable = 1;
    } else if (column.bComboColumn) {
        cell.bComboCell = 1;
        cell.bComboTyping = column.bComboTyping;
        cell.nFormat = column.nFormat;
        cell.arrow = column.arrow;
        cell.items = column.items;
        cell.nTextLeftInset = column.nTextLeftInset;
        cell.nTextRightInset = column.nArrowAreaWidth;
    }
    cell.numLimit = column.numLimit;
    return cell;
}

int CMyLstCtrl::InsertRowRecord(int index, int height)
{
    // The cells are built from the columns in list order, so cell index and column index agree. An
    // index past the end appends.
    if (index < 0) {
        return kNegativeIndex;
    }
    index = std::min(index, m_lnkRows.count);
    CLinkList<tagCellInfo> cells;
    for (auto* node = m_lnkColumns.head; node; node = node->next) {
        cells.AddTail(MakeCell(node->value));
    }
    tagRowInfo record;
    record.nHeight = height;
    m_lnkRows.InsertAt(index, cells);
    m_lnkRowInfo.InsertAt(index, record);
    m_nRowCount = m_lnkRows.count;
    // The editor stays on its cell while rows move under it.
    if (m_nEditRow >= index) {
        // Inserting at 2 while row 4 is edited makes it row 5. The value -1, for no edited row, is
        // below any accepted index and stays.
        ++m_nEditRow;
    }
    Relayout();
    return kDone;
}

int CMyLstCtrl::InsertRow(int index)
{
    // Uses the fixed default height, not the m_nRowHeight of SetRowHeight, and leaves the repaint
    // to the caller.
    return InsertRowRecord(index, kNewRowHeight);
}

int CMyLstCtrl::InsertRowEx(int index, int height, BOOL redraw)
{
    const int result = InsertRowRecord(index, height);
    if (result == kDone) {
        Redraw(redraw);
    }
    return result;
}

// Expects an index already checked and does no layout, so DeleteRows can remove many rows and call
// Relayout once. The edit is ended first, while its row is still there.
void CMyLstCtrl::RemoveRowAt(int index)
{
    if (index == m_nEditRow) {
        EndEdit();
    }
    m_lnkRows.RemoveAt(index);
    m_lnkRowInfo.RemoveAt(index);
    m_nRowCount = m_lnkRows.count;
    // Editing row 4 and removing 2 leaves the editor at 3; removing 4 itself leaves no edited row.
    if (m_nEditRow > index) {
        --m_nEditRow;
    } else if (m_nEditRow == index) {
        m_nEditRow = -1;
    }
}

int CMyLstCtrl::DeleteRow(int index, BOOL redraw)
{
    if (index < 0) {
        return kNegativeIndex;
    }
    if (index >= m_nRowCount) {
        return kIndexBeyond;
    }
    const int formerTop = m_nFirstRow;
    RemoveRowAt(index);
    Relayout();
    // Keeps the same rows in view: with row 10 on top, removing row 3 makes the former top row 9,
    // while removing 10 or a later row leaves the top index alone.
    SetTopRow(index < formerTop ? formerTop - 1 : formerTop);
    Redraw(redraw);
    return kDone;
}

int CMyLstCtrl::DeleteRows(std::vector<int> rows, BOOL redraw)
{
    if (rows.empty()) {
        return kEmptyVector;
    }
    const int firstListed = rows.front();
    const int formerTop = m_nFirstRow;
    // From the highest index down, each once: a removal never shifts a row still to go, and a
    // repeated index cannot take an unrelated row with it.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        // Indexes outside the grid are skipped without an error. From 8 rows, {2, 5, 5, 9} removes
        // 5 and then 2.
        if (row >= 0 && row < m_nRowCount) {
            RemoveRowAt(row);
        }
    }
    Relayout();
    SetTopRow(firstListed < formerTop ? formerTop - 1 : formerTop);
    Redraw(redraw);
    return kDone;
}

void CMyLstCtrl::DeleteAllRows(BOOL redraw)
{
    if (m_nEditRow >= 0) {
        EndEdit();
    }
    m_lnkRows.RemoveAll();
    m_lnkRowInfo.RemoveAll();
    m_nRowCount = 0;
    m_nEditRow = -1;
    m_nFirstRow = m_nLastRow = -1;
    m_nVOffset = m_nRowOverhang = 0;
    Relayout();
    Redraw(redraw);
}

void CMyLstCtrl::SetRowHeight(int height)
{
    m_nRowHeight = height;
    for (auto* node = m_lnkRowInfo.head; node; node = node->next) {
        node->value.nHeight = height;
    }
    Relayout();
}

int CMyLstCtrl::FitRowsToHeight()
{
    if (m_nRowCount == 0) {
        return kNoRows;
    }
    const int area = CellAreaHeight();
    // When the rows do not fit as they are, no height is changed.
    if (CalcTotalHeight() > area) {
        return kRowsTooTall;
    }
    const int share = area / m_nRowCount;
    for (auto* node = m_lnkRowInfo.head; node; node = node->next) {
        node->value.nHeight = share;
    }
    // The last row takes the remainder so that the area is filled exactly: 100 for 3 rows gives
    // 33, 33 and 34.
    m_lnkRowInfo.tail->value.nHeight = share + area % m_nRowCount;
    m_nRowHeight = share;
    Relayout();
    return kDone;
}

int CMyLstCtrl::SetRowNumbers(int firstRow, int col)
{
    if (col < 0) {
        return kFirstNegative;
    }
    if (col >= m_nColumnCount) {
        return kFirstBeyond;
    }
    if (firstRow < 0) {
        return kFirstRowNegative;
    }
    // Numbers count from 1 by position in the grid, so firstRow 3 begins with 4. A firstRow past
    // the end writes nothing and still gives kDone. The text goes straight to the cell, without
    // applying links.
    for (int row = firstRow; row < m_nRowCount; ++row) {
        CString number;
        number.Format(u"%d", row + 1);
        if (tagCellInfo* cell = GetCell(row, col)) {
            cell->text = number;
        }
    }
    Redraw(TRUE);
    return kDone;
}

// ---- selection ---------------------------------------------------------------------------

void CMyLstCtrl::SetSelectedRows(std::vector<int> rows)
{
    for (auto* node = m_lnkRowInfo.head; node; node = node->next) {
        node->value.bSelected = 0;
    }
    for (const int row : rows) {
        if (tagRowInfo* record = GetRowInfo(row)) {
            record->bSelected = 1;
        }
    }
    Redraw(TRUE);
}

std::vector<int> CMyLstCtrl::GetSelectedRows() const
{
    std::vector<int> rows;
    int row = 0;
    for (auto* node = m_lnkRowInfo.head; node; node = node->next, ++row) {
        if (node->value.bSelected) {
            rows.push_back(row);
        }
    }
    return rows;
}

void CMyLstCtrl::SetSingleSelect()
{
    m_bSingleSelect = 1;
    // The first selected row from the top survives: of 2, 5 and 7 only 2 stays selected.
    bool kept = false;
    for (auto* node = m_lnkRowInfo.head; node; node = node->next) {
        if (!node->value.bSelected) {
            continue;
        }
        if (kept) {
            node->value.bSelected = 0;
        }
        kept = true;
    }
    Redraw(TRUE);
}

bool CMyLstCtrl::IsRowSelected(int row) const
{
    const tagRowInfo* record = GetRowInfo(row);
    return record && record->bSelected;
}

// ---- cells -------------------------------------------------------------------------------

namespace {
// The four index checks in the order an operation makes them.
int CheckTwo(int first, int firstCount, int second, int secondCount)
{
    // The codes tell which argument failed, not whether it was row or column. SetCellText passes
    // the column first and SetCellCheck the row first, so kFirstNegative means a negative column
    // in one and a negative row in the other.
    if (first < 0) {
        return CMyLstCtrl::kFirstNegative;
    }
    if (first >= firstCount) {
        return CMyLstCtrl::kFirstBeyond;
    }
    if (second < 0) {
        return CMyLstCtrl::kSecondNegative;
    }
    if (second >= secondCount) {
        return CMyLstCtrl::kSecondBeyond;
    }
    return CMyLstCtrl::kDone;
}
} // namespace

int CMyLstCtrl::SetCellText(CString text, int row, int col, BOOL redraw)
{
    const int check = CheckTwo(col, m_nColumnCount, row, m_nRowCount);
    if (check != kDone) {
        return check;
    }
    if (tagCellInfo* cell = GetCell(row, col)) {
        cell->text = text;
    }
    // A missing link is no error here, so the result is dropped; FALSE avoids asking twice for a
    // repaint.
    ApplyLinkedCells(row, col, text, FALSE);
    Redraw(redraw);
    return kDone;
}

CString CMyLstCtrl::GetCellText(int row, int col) const
{
    const tagCellInfo* cell = GetCell(row, col);
    return cell ? cell->text : CString();
}

int CMyLstCtrl::SetCellColor(int row, int col, COLORREF colour, int width, int height)
{
    const int check = CheckTwo(col, m_nColumnCount, row, m_nRowCount);
    if (check != kDone) {
        return check;
    }
    if (tagCellInfo* cell = GetCell(row, col)) {
        cell->crColour = colour;
        cell->nSwatchWidth = width;
        cell->nSwatchHeight = height;
        cell->nSwatchRadius = 2;
    }
    return kDone;
}

int CMyLstCtrl::GetCellColor(int row, int col, COLORREF& colour) const
{
    const int check = CheckTwo(col, m_nColumnCount, row, m_nRowCount);
    if (check != kDone) {
        return check;
    }
    if (const tagCellInfo* cell = GetCell(row, col)) {
        colour = cell->crColour;
    }
    return kDone;
}

// True only if the cell exists, which lets SetCellCheck and GetCellCheck use GetCell without a
// null test.
bool CMyLstCtrl::IsCheckCell(int row, int col) const
{
    const tagCellInfo* cell = GetCell(row, col);
    const tagColumnInfo* column = GetColumn(col);
    return cell && column && (cell->bCheckCell || column->bCheckColumn);
}

int CMyLstCtrl::SetCellCheck(int row, int col, int checked, BOOL redraw)
{
    const int check = CheckTwo(row, m_nRowCount, col, m_nColumnCount);
    if (check != kDone) {
        return check;
    }
    if (!IsCheckCell(row, col)) {
        return kNotCheckCell;
    }
    GetCell(row, col)->bChecked = checked;
    Redraw(redraw);
    // A check acts on links as the text TRUE or FALSE, so SetLinkValue needs entries under those
    // exact words.
    ApplyLinkedCells(row, col, checked ? u"TRUE" : u"FALSE", FALSE);
    return kDone;
}

int CMyLstCtrl::GetCellCheck(int row, int col, int& checked) const
{
    const int check = CheckTwo(row, m_nRowCount, col, m_nColumnCount);
    if (check != kDone) {
        return check;
    }
    if (!IsCheckCell(row, col)) {
        return kNotCheckCell;
    }
    checked = GetCell(row, col)->bChecked;
    return kDone;
}

int CMyLstCtrl::SetCellComboItems(int row, int col, const CLinkList<CString>& items)
{
    const int check = CheckTwo(row, m_nRowCount, col, m_nColumnCount);
    if (check != kDone) {
        return check;
    }
    // Makes the cell a combo cell even if its column is not one; bOwnItems marks the list as the
    // cell's own.
    if (tagCellInfo* cell = GetCell(row, col)) {
        cell->bComboCell = 1;
        cell->bOwnItems = 1;
        cell->items = items;
    }
    return kDone;
}

// ---- links -------------------------------------------------------------------------------

void CMyLstCtrl::SetLinkValue(CString text, int value, BOOL redraw)
{
    // A repeated text replaces its value. Cells set by an earlier value stay as they are until
    // links are applied again.
    m_mapLinkValues[text] = value;
    Redraw(redraw);
}

int CMyLstCtrl::FindLinks(const std::map<int, CLinkList<int>>& links, int key, const CString& text,
                          const CLinkList<int>*& listed, int& value) const
{
    // Shared by column links and row links; the caller chooses the map. The outputs are written
    // only on kDone, and listed points into that map, so it must not be kept past a change to the
    // entry.
    const auto found = links.find(key);
    if (found == links.end()) {
        return kNoColumnLinks;
    }
    if (found->second.count == 0) {
        return kEmptyLinks;
    }
    const auto linked = m_mapLinkValues.find(text);
    if (linked == m_mapLinkValues.end()) {
        return kNoLinkValue;
    }
    listed = &found->second;
    value = linked->second;
    return kDone;
}

// Carries a cell's text over to the bReadOnly flag of other cells in its row. If column 2 lists 3
// and 4 and the text Auto has value 1, setting Auto in row 5 sets the flag to 1 in cells 3 and 4
// of that row. A text without a value leaves the flags as they were.
int CMyLstCtrl::ApplyLinkedCells(int row, int col, CString text, BOOL redraw)
{
    int result = CheckTwo(row, m_nRowCount, col, m_nColumnCount);
    const CLinkList<int>* columns = nullptr;
    int value = 0;
    if (result == kDone) {
        result = FindLinks(m_mapColumnLinks, col, text, columns, value);
    }
    if (result != kDone) {
        return result;
    }
    for (auto* node = columns->head; node; node = node->next) {
        if (tagCellInfo* cell = GetCell(row, node->value)) {
            cell->bReadOnly = value;
        }
    }
    Redraw(redraw);
    return kDone;
}

// Looks up the links by row; col is only checked for range. The parent gets one message for each
// listed number, with the number in wParam and the text's value in lParam. They are posted, so
// this call does not wait for the parent.
int CMyLstCtrl::PostLinkedValue(int row, int col, CString text, BOOL redraw)
{
    int result = CheckTwo(row, m_nRowCount, col, m_nColumnCount);
    const CLinkList<int>* values = nullptr;
    int value = 0;
    if (result == kDone) {
        result = FindLinks(m_mapRowLinks, row, text, values, value);
    }
    if (result != kDone) {
        return result;
    }
    if (CWnd* parent = GetParent()) {
        for (auto* node = values->head; node; node = node->next) {
            parent->PostMessage(kLinkedValue, static_cast<WPARAM>(node->value), static_cast<LPARAM>(value));
        }
    }
    Redraw(redraw);
    return kDone;
}

int CMyLstCtrl::NotifyCellChanged(int row, int col)
{
    const int check = CheckTwo(row, m_nRowCount, col, m_nColumnCount);
    if (check != kDone) {
        return check;
    }
    const tagColumnInfo* column = GetColumn(col);
    if (!column || !column->bNotifyChange) {
        return kColumnSilent;
    }
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (!parent) {
        return kNoParent;
    }
    parent->PostMessage(kCellChanged, static_cast<WPARAM>(row), static_cast<LPARAM>(col));
    return kDone;
}

// ---- fonts -------------------------------------------------------------------------------

void CMyLstCtrl::SetHeaderFont(CString face, int size, int weight, int unit)
{
    m_lfTitle = MakeLogFont(face, size, weight, unit);
    // The old font object is deleted first, since a CFont has to be empty before a new font is
    // created in it.
    m_fontTitle.DeleteObject();
    m_fontTitle.CreateFontIndirect(&m_lfTitle);
    Redraw(TRUE);
}

void CMyLstCtrl::SetTitleFont(CString face, int size, int weight, int unit)
{
    // Mind the names: SetTitleFont changes m_fontCaption, while m_fontTitle belongs to
    // SetHeaderFont.
    m_lfCaption = MakeLogFont(face, size, weight, unit);
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(&m_lfCaption);
    Redraw(TRUE);
}

int CMyLstCtrl::SetEditFont(CString face, int size, int weight, int unit)
{
    const bool edit = m_edit.m_hWnd != nullptr;
    const bool combo = m_combo.m_hWnd != nullptr;
    if (edit) {
        m_edit.SetFont(face, size, weight, unit);
        m_edit.UpdateTextMetrics();
    }
    if (combo) {
        m_combo.SetFont(face, size, weight, unit);
        m_combo.list.SetFont(face, size, weight, unit);
        m_combo.UpdateTextMetrics();
    }
    // The edit comes first in the answer: kFontToEdit is also returned when both editors were
    // changed.
    if (edit) {
        return kFontToEdit;
    }
    return combo ? kFontToCombo : kNoEditors;
}
