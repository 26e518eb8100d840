// The grid's in-cell editing: which editor a cell gets, committing, and the editors' messages.
#include "controls/CMyLstCtrl.h"

#include "controls/ScreenScale.h"
#include "platform/DesktopFunctions.h"
#include "platform/NumberParsing.h"

namespace {
// Lays a shared edit, combo or colour picker over a cell, writes the result back and tells the
// parent. OpenEdit and OpenCombo record the cell's position and starting text in members; the
// commit paths compare the editor's text with that start, and equal texts write nothing. Edit and
// combo texts go through CommitText, while a picked colour goes straight into its cell.
// CreateEditors must run before the edit or combo is opened.
constexpr COLORREF kEditText = 0x654539;
constexpr int kEditorMargin = 8;
constexpr int kEditorFontSize = 15;
} // namespace

// The edit and combo start without WS_VISIBLE and with empty rectangles; the open methods place
// and show them for each cell.
void CMyLstCtrl::CreateEditors()
{
    const int margin = ScaleX(kEditorMargin);
    const int fontSize = ScaleMean(kEditorFontSize);
    const DWORD style = WS_CHILD | WS_TABSTOP;

    m_edit.inPlace = 1;
    // Comes back as the wParam of kInPlaceEnded, where OnEditFinished uses it to tell the edit
    // from the combo.
    m_edit.inPlaceId = kEditTag;
    m_edit.enterNotify = 1;
    for (COLORREF& colour : m_edit.textColours) {
        colour = kEditText;
    }
    m_edit.leftMargin = m_edit.rightMargin = margin;
    m_edit.SetFont(g_strUiFontFace, fontSize, FW_NORMAL, 1);
    m_edit.Create(nullptr, nullptr, style, CRect(0, 0, 0, 0), this, kEditId);

    m_combo.inPlace = 1;
    m_combo.inPlaceId = kComboTag;
    m_combo.enterNotify = 1;
    m_combo.editNotify = 1;
    m_combo.setNotify = 1;
    // WindowProc acts on text notifications only when they carry this tag.
    m_combo.controlTag = kComboNotifyTag;
    m_combo.leftMargin = m_combo.rightMargin = margin;
    m_combo.SetFont(g_strUiFontFace, fontSize, FW_NORMAL, 1);
    m_combo.list.SetFont(g_strUiFontFace, fontSize, FW_NORMAL, 1);
    m_combo.Create(nullptr, nullptr, style, CRect(0, 0, 0, 0), this, kComboId);
    m_combo.SetReadOnly(1);

    m_colourPicker.Create(CColorSelectDlg::kTemplate, this);
    m_colourPicker.ShowWindow(SW_HIDE);
}

// An index outside the table gives a null cell and so false, before the lock test is reached.
bool CMyLstCtrl::CanEditCell(int row, int col) const
{
    const tagCellInfo* cell = GetCell(row, col);
    return cell && !IsCellLocked(row, col);
}

// ---- opening -----------------------------------------------------------------------------

void CMyLstCtrl::OpenEdit(int row, int col)
{
    // Scrolling or resizing may have moved the cell since its rectangles were stored, so they are
    // refreshed before the edit is placed by them.
    UpdateCellRects(row, col);
    tagCellInfo* cell = GetCell(row, col);
    m_nPrevEditRow = m_nEditRow;
    m_nPrevEditCol = m_nEditCol;
    m_nEditRow = row;
    m_nEditCol = col;
    m_strStartText = cell->text;
    // One edit serves all cells, so the limit of the previous cell has to be replaced.
    m_edit.SetNumLimit(cell->numLimit);
    m_edit.MoveWindow(&cell->rcScreen);
    m_edit.SetText(cell->text, TRUE, FALSE);
    m_edit.ShowWindow(SW_SHOW);
    m_edit.SetFocus();
    m_bEditOpen = 1;
}

void CMyLstCtrl::OpenCombo(int row, int col)
{
    UpdateCellRects(row, col);
    tagCellInfo* cell = GetCell(row, col);
    const tagColumnInfo* column = GetColumn(col);
    const bool comboCell = cell->bComboCell != 0;
    // A combo cell with its own items offers those; a combo cell without them, or a plain cell in
    // a drop-down column, offers the column's.
    const CLinkList<CString>& items = comboCell && cell->bOwnItems ? cell->items : column->items;
    m_combo.ResetContent();
    for (auto* node = items.head; node; node = node->next) {
        m_combo.InsertString(m_combo.list.GetCount(), node->value, FALSE);
    }
    m_combo.SetText(cell->text, FALSE, FALSE);
    m_nPrevEditRow = m_nEditRow;
    m_nPrevEditCol = m_nEditCol;
    m_nEditRow = row;
    m_nEditCol = col;
    m_strStartText = cell->text;
    m_combo.leftMargin = column->nTextLeftInset;
    m_combo.rightMargin = column->nArrowAreaWidth;
    // A combo cell allows typing by its own flag, or by the column's flag if the column is a combo
    // column too. For other cells the column's typing flag alone decides.
    const bool typing = comboCell ? (cell->bComboTyping || (column->bComboColumn && column->bComboTyping))
                                  : column->bComboTyping != 0;
    m_combo.SetReadOnly(typing ? 0 : 1);
    // Only a cell the owner marked offers the delete command: a stale flag from the previous
    // cell could delete the owner's stored choices.
    m_combo.list.deleteEnabled = comboCell ? cell->bListDeleteEnabled : 0;

    CRect place(cell->rcScreen);
    const int itemHeight = m_combo.list.itemHeight;
    // Centres the combo in a taller cell: with a cell 40 high and items 28 high, the top moves
    // down 6 and 6 pixels stay free below.
    if (place.Height() > itemHeight) {
        place.top += (place.Height() - itemHeight) / 2;
        place.bottom = place.top + itemHeight;
    }
    m_combo.MoveWindow(&place);
    // The margins changed without a change of size: lay the combo out again.
    m_combo.SendMessage(WM_SIZE, 0, MAKELPARAM(place.Width(), place.Height()));
    m_combo.ShowWindow(SW_SHOW);
    m_combo.OpenDropDown();
    m_combo.SetFocus();
    m_bComboOpen = 1;
}

void CMyLstCtrl::OpenColourPicker(int row, int col)
{
    UpdateCellRects(row, col);
    const tagCellInfo* cell = GetCell(row, col);
    if (!cell || !m_colourPicker.m_hWnd) {
        return;
    }
    // The position is kept in the picker, not in m_nEditRow and m_nEditCol, so choosing a colour
    // leaves the record of the text editors alone.
    m_colourPicker.m_nRow = row;
    m_colourPicker.m_nCol = col;
    const CRect place = PlacePopup(cell->rcSwatch, m_colourPicker.m_nWidth, m_colourPicker.m_nHeight);
    m_colourPicker.MoveWindow(&place, FALSE);
    m_colourPicker.ShowWindow(SW_SHOW);
}

CRect CMyLstCtrl::PlacePopup(const RECT& swatch, int width, int height) const
{
    CRect onScreen(swatch);
    if (m_hWnd) {
        ClientToScreen(&onScreen);
    }
    RECT workArea{0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    return PopupRect(onScreen, width, height, workArea);
}

// The popup goes below the swatch, left edges aligned, and above it when the bottom would pass the
// work area. With a work area 1000 wide and 700 high, a 200 by 150 popup for a swatch at 100 to
// 120 across and 600 to 620 down lands at 450 to 600 down.
CRect CMyLstCtrl::PopupRect(const RECT& swatch, int width, int height, const RECT& workArea)
{
    CRect place(swatch.left, swatch.bottom, swatch.left + width, swatch.bottom + height);
    if (place.bottom > workArea.bottom) {
        place.top = swatch.top - height;
        place.bottom = swatch.top;
    }
    // Too far right, the popup is aligned with the swatch's right edge: a swatch at 900 to 920 and
    // a width of 200 give 721 to 921. It also moves above the swatch if there is room, even where
    // it would have fitted below.
    if (place.right > workArea.right) {
        place.left = swatch.right - width + 1;
        place.right = swatch.right + 1;
        if (swatch.top - height >= workArea.top) {
            place.top = swatch.top - height;
            place.bottom = swatch.top;
        }
    }
    return place;
}

// ---- committing --------------------------------------------------------------------------

void CMyLstCtrl::ClampToMinimum(const tagNumLimit& rule, CString& text)
{
    if (!rule.bCheckMin) {
        return;
    }
    const bool integer = rule.bIntegerOnly && !rule.bReal;
    // Only a number is raised to the minimum; any other text stays as typed, for the owner's save
    // to refuse with a message rather than turn it silently into the minimum.
    double value = 0.0;
    // With a minimum of 5, "3" becomes "5" for an integer rule and "5.00" otherwise, while "7" and
    // "abc" are left alone.
    if (ReadWholeReal(text, value) != kWholeNumber || value >= rule.dMin) {
        return;
    }
    if (integer) {
        text.Format(u"%d", static_cast<int>(rule.dMin));
    } else {
        text.Format(u"%.2lf", rule.dMin);
    }
}

// The cell is stored before the links and the parent are served, and all of them get the adjusted
// text: "3" typed under an integer minimum of 5 reaches them as "5".
void CMyLstCtrl::CommitText(int row, int col, CString text, bool fromEdit, bool typing)
{
    tagCellInfo* cell = GetCell(row, col);
    const tagColumnInfo* column = GetColumn(col);
    if (!cell || !column) {
        return;
    }
    if (fromEdit) {
        // Clamping comes before formatting so that a raised minimum also gets the column's
        // decimals.
        ClampToMinimum(cell->numLimit, text);
        if (m_bFormatSwitch) {
            FormatToDecimals(column->numFormat, text);
        }
    } else if (!typing) {
        m_bComboChanged = 1;
    }
    cell->text = text;
    ApplyLinkedCells(row, col, text, TRUE);
    PostLinkedValue(row, col, text, FALSE);
    NotifyCellChanged(row, col);
}

void CMyLstCtrl::EndEdit()
{
    // If the recorded position no longer names a cell, there is nowhere to commit to, so the text
    // is dropped and both flags are cleared.
    if (!GetCell(m_nEditRow, m_nEditCol)) {
        m_bEditOpen = m_bComboOpen = 0;
        return;
    }
    // An editor that already hid itself on losing the focus still has its commit waiting in
    // the queue: it is committed here, into its own cell, before another editor can open.
    if (m_bEditOpen || (m_edit.m_hWnd && m_edit.IsWindowVisible())) {
        // Cleared before hiding, because hiding can end the edit and bring kInPlaceEnded;
        // OnEditFinished then finds the flag at 0 and does not commit a second time.
        m_bEditOpen = 0;
        m_strEndText = m_edit.GetText();
        m_edit.ShowWindow(SW_HIDE);
        if (m_strEndText != m_strStartText) {
            CommitText(m_nEditRow, m_nEditCol, m_strEndText, true);
        }
    }
    if (m_bComboOpen || (m_combo.m_hWnd && m_combo.IsWindowVisible())) {
        m_bComboOpen = 0;
        m_strEndText = m_combo.GetText();
        m_combo.ShowWindow(SW_HIDE);
        if (m_combo.list.m_hWnd && m_combo.list.IsWindowVisible()) {
            m_combo.list.ShowWindow(SW_HIDE);
        }
        m_combo.listClosed = 1;
        if (m_strEndText != m_strStartText) {
            CommitText(m_nEditRow, m_nEditCol, m_strEndText, false);
        }
    }
    if (m_hWnd) {
        Invalidate();
    }
}

// Commits only while the matching open flag is set, so a message arriving after EndEdit has done
// the work just repaints.
LRESULT CMyLstCtrl::OnEditFinished(WPARAM tag)
{
    if (GetCell(m_nEditRow, m_nEditCol)) {
        if (tag == static_cast<WPARAM>(kEditTag) && m_edit.m_hWnd && m_bEditOpen) {
            m_bEditOpen = 0;
            m_strEndText = m_edit.GetText();
            if (m_strEndText != m_strStartText) {
                CommitText(m_nEditRow, m_nEditCol, m_strEndText, true);
            }
        } else if (tag == static_cast<WPARAM>(kComboTag) && m_combo.m_hWnd && m_bComboOpen) {
            m_bComboOpen = 0;
            m_strEndText = m_combo.GetText();
            if (m_strEndText != m_strStartText) {
                CommitText(m_nEditRow, m_nEditCol, m_strEndText, false);
            }
        }
    }
    Invalidate();
    return 1;
}

// Writes the combo's text into the cell while the combo stays open. The starting text is not moved
// forward, so a finished value that differs from it is committed again with typing off, which sets
// m_bComboChanged.
void CMyLstCtrl::CommitComboText(bool typing)
{
    if (!GetCell(m_nEditRow, m_nEditCol) || !m_combo.IsWindowVisible()) {
        return;
    }
    m_strEndText = m_combo.GetText();
    if (m_strEndText != m_strStartText) {
        CommitText(m_nEditRow, m_nEditCol, m_strEndText, false, typing);
    }
    Invalidate();
}

LRESULT CMyLstCtrl::OnColourChosen(WPARAM colour, LPARAM packed)
{
    // Both words unsigned: an unset picker's -1 arrives as 65535 and is refused like any other
    // index beyond the table.
    const int row = static_cast<int>(LOWORD(static_cast<DWORD>(packed)));
    const int col = static_cast<int>(HIWORD(static_cast<DWORD>(packed)));
    if (row >= m_nRowCount) {
        return kColourRowBeyond;
    }
    if (col >= m_nColumnCount) {
        return kColourColumnBeyond;
    }
    tagCellInfo* cell = GetCell(row, col);
    const COLORREF chosen = static_cast<COLORREF>(colour);
    if (cell->crColour == chosen) {
        return kSameColour;
    }
    cell->crColour = chosen;
    Invalidate();
    // Posted directly rather than through NotifyCellChanged, so the column's notify setting is not
    // consulted for colours.
    if (CWnd* parent = GetParent()) {
        parent->PostMessage(kCellChanged, static_cast<WPARAM>(row), static_cast<LPARAM>(col));
    }
    return kDone;
}

LRESULT CMyLstCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMyNewEdit::kInPlaceEnded:
        return OnEditFinished(wParam);
    case CMyNewEdit::kEnterPressed:
        EndEdit();
        return 1;
    case CMyNewEdit::kTextEdited:
    case CMyNewEdit::kTextSet:
        if (wParam == static_cast<WPARAM>(kComboNotifyTag)) {
            CommitComboText(message == CMyNewEdit::kTextEdited);
        }
        return 0;
    case CColorSelectDlg::kColourChosen:
        return OnColourChosen(wParam, lParam);
    case kItemDeleting:
        if (CWnd* parent = GetParent()) {
            // The combo's item index moves from wParam to lParam to make room for the column being
            // edited. It is sent, not posted, so the parent has handled it before this returns.
            parent->SendMessage(kItemDeleting, static_cast<WPARAM>(m_nEditCol), static_cast<LPARAM>(wParam));
        }
        return 0;
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}
