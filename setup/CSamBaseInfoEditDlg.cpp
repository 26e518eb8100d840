/*
 * Shows and edits the sample type, sample id and dye channels of the wells picked on the plate.
 * The setup page pushes data in through FillFromTube, and WindowProc turns messages from the
 * fields and the table into edits for the listener, which does the writing to the wells.
 * AddDyeChannel creates the table rows, so channels appear only after it has run. Two pieces of
 * state tie the methods together: m_bQuantityEditable, which decides whether quantity cells accept
 * input, and m_acceptedQuantities, the texts a refused entry falls back to. The target names
 * offered are shared through theApp.
 */
#include "setup/CSamBaseInfoEditDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "controls/KitPainting.h"
#include "controls/NumberEntry.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "platform/NumberParsing.h"
#include "setup/InfoPanePainting.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace {

constexpr DWORD kSamBaseInfoEditFieldStyle = WS_CHILD | WS_TABSTOP;
constexpr COLORREF kPanelText = RGB(0x39, 0x45, 0x65);
constexpr int kFieldFontSize = 16;
// The type list offers types 1, 2, 5, 4, 3 and 0, in this order, under these texts.
constexpr int kListedTypes[] = {1, 2, 5, 4, 3, 0};
// Must stay in step with kListedTypes: position 3 is type 4 and shows text 214.
constexpr int kSamBaseInfoEditTypeTexts[] = {211, 212, 215, 214, 213, 292};
constexpr int kColumnTitles[] = {50, 51, 52, 53, 54, 55};
// Design widths of the columns before the quantity. They add up to 388, which leaves 111 of the
// table's 499 for the quantity column.
constexpr int kColumnWidths[] = {60, 68, 88, 96, 76};
constexpr int kSamBaseInfoEditTableWidth = 499;
// What the columns that give room to others keep at least.
constexpr int kCheckColumnLeast = 44;
constexpr int kColourColumnLeast = 52;
constexpr int kQuantityColumnLeast = 84;
constexpr int kTargetColumnLeast = 80;
constexpr int kTextTypeLabel = 47;
constexpr int kTextIdLabel = 64;
// So many rows at the top offer theApp's shared target names; later rows keep the choices
// AddDyeChannel gave them.
constexpr int kSharedChoiceRows = 5;
// Red in the low byte: blue, red, green, dark red, gold; later rows take the last.
constexpr COLORREF kDefaultColours[] = {0xFF0000, 0x0000FF, 0x00FF00, 0x00008A, 0x15C7E1};

// The whole text (blanks at either end aside) is one finite number above zero.
bool ReadPositiveNumber(const CString& text, double& value)
{
    tagNumberRange positive;
    // The smallest double above zero serves as the lower limit, so zero and negative numbers are
    // refused while tiny amounts still pass.
    positive.dMin = std::numeric_limits<double>::denorm_min();
    return ReadNumberField(text, positive, value) == kFieldNumber;
}

// A quantity as a well shows it: written out with its decimals.
CString QuantityText(double value, int decimals)
{
    // The format is built first: 2 decimals give "%.2lf", and 12.5 then reads "12.50".
    CString format;
    format.Format(u"%%.%dlf", decimals);
    CString text;
    text.Format(format.GetString(), value);
    return text;
}

int TableFontSize()
{
    return ScaleMean(IsEnglish() ? 15 : 14);
}

// Type 4 is at position 3. A type that is not offered gives -1, so no list entry is picked for it.
int ListPositionOfType(int type)
{
    const auto* found = std::find(std::begin(kListedTypes), std::end(kListedTypes), type);
    return found == std::end(kListedTypes) ? -1 : static_cast<int>(found - std::begin(kListedTypes));
}

} // namespace

CSamBaseInfoEditDlg::CSamBaseInfoEditDlg(CWnd* parent, CInterfaceA* listener)
    : CDialogEx(129, parent), m_pListener(listener)
{
}

// The one rule for which types carry an amount; the setup page applies it to each well of a larger
// selection.
bool CSamBaseInfoEditDlg::TypeWantsQuantity(int type)
{
    return type == SAMPLE_TYPE_STANDARD || type == SAMPLE_TYPE_7;
}

// Rows beyond the table's end take its last colour, so row 7 gets gold; a negative row takes the
// first.
COLORREF CSamBaseInfoEditDlg::DefaultChannelColour(int row)
{
    const int last = static_cast<int>(std::size(kDefaultColours)) - 1;
    return kDefaultColours[std::clamp(row, 0, last)];
}

// The order matters: the children are created, then styled and given columns, and only then laid
// out, because Layout sets the widths of columns InitTable has made.
BOOL CSamBaseInfoEditDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CFontSet::textColour = kPanelText;
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    const CRect none(0, 0, 0, 0);
    m_cbType.Create(nullptr, nullptr, kSamBaseInfoEditFieldStyle, none, this, IDC_TYPE);
    m_edSampleId.Create(nullptr, nullptr, kSamBaseInfoEditFieldStyle, none, this, IDC_SAMPLE_ID);
    m_table.Create(CMyLstCtrl::kTemplate, this);
    // Layout returns early until this is set, as a size message may arrive before the child
    // windows exist.
    m_bInitialised = 1;
    StyleFields();
    InitTable();
    Layout();
    // The two fields are created in an empty rectangle without WS_VISIBLE, so they appear only
    // once Layout has placed them.
    for (CWnd* child : std::initializer_list<CWnd*>{&m_cbType, &m_edSampleId, &m_table}) {
        child->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CSamBaseInfoEditDlg::StyleFields()
{
    for (CMyNewEdit* field : {static_cast<CMyNewEdit*>(&m_cbType), &m_edSampleId}) {
        StyleSampleField(*field, ScaleMean(kFieldFontSize));
        field->editNotify = 1;
        field->setNotify = 1;
    }
    m_edSampleId.textColours[CMyNewEdit::kDisabled] = kSampleFieldDisabledText;
    // The tags come back with the fields' messages, and OnFieldChanged tells the two fields apart
    // by them.
    m_cbType.controlTag = kTypeTag;
    m_edSampleId.controlTag = kSampleIdTag;
    StyleSampleDropList(m_cbType, ScaleMean(kFieldFontSize));
    FillTypeItems();
    m_cbType.UpdateTextMetrics();
    m_edSampleId.UpdateTextMetrics();
}

void CSamBaseInfoEditDlg::FillTypeItems()
{
    // Emptied first because RefreshLanguage fills the list again, and the old texts would
    // otherwise stay in front.
    m_cbType.list.ResetContent();
    for (int text : kSamBaseInfoEditTypeTexts) {
        m_cbType.list.AddString(Text(text), FALSE);
    }
}

// Prepares the columns only; rows come later from AddDyeChannel. Dyes can only be picked from the
// list, while targets can also be typed.
void CSamBaseInfoEditDlg::InitTable()
{
    m_table.m_nHeaderHeight = ScaleY(24);
    m_table.m_nRowHeight = ScaleY(44);
    m_table.textColour = kPanelText;
    m_table.m_crHeaderText = kPanelText;
    for (int col = 0; col < COLUMN_COUNT; ++col) {
        m_table.InsertColumn(col, CString(), FALSE);
    }
    tagColumnInfo* check = m_table.GetColumn(COL_CHECK);
    check->bCheckColumn = 1;
    tagColumnInfo* dye = m_table.GetColumn(COL_DYE);
    dye->bComboColumn = 1;
    tagColumnInfo* target = m_table.GetColumn(COL_TARGET);
    target->bComboColumn = 1;
    target->bComboTyping = 1;
    tagColumnInfo* colour = m_table.GetColumn(COL_COLOUR);
    colour->bColorColumn = 1;
    colour->bColorEditable = 1;
    tagColumnInfo* quantity = m_table.GetColumn(COL_QUANTITY);
    quantity->bTextEditable = 1;
    quantity->numLimit.bReal = 1;
    // The channel column is left out: it only numbers the rows and has no edit to report.
    for (int col : {COL_CHECK, COL_DYE, COL_TARGET, COL_COLOUR, COL_QUANTITY}) {
        m_table.GetColumn(col)->bNotifyChange = 1;
    }
    m_table.SetColumnOption(tagNumFormat{2, theApp.m_nConcentrationDigits, 1}, COL_QUANTITY);
    SetTableFonts();
    SetTableTitles();
}

void CSamBaseInfoEditDlg::SetTableFonts()
{
    const int size = TableFontSize();
    m_table.SetHeaderFont(g_strUiFontFace, size, 400, 1);
    m_table.SetTitleFont(g_strUiFontFace, size, 700, 1);
    m_table.SetFont(g_strUiFontFace, size, 400, 1);
    m_table.SetEditFont(g_strUiFontFace, size, 400, 1);
}

void CSamBaseInfoEditDlg::SetTableTitles()
{
    for (int col = 0; col < COLUMN_COUNT; ++col) {
        m_table.SetColumnTitle(Text(kColumnTitles[col]), col, FALSE);
    }
    m_table.Invalidate();
}

// Sets every position and width anew from the design values, so repeated calls do not build on
// earlier adjustments.
void CSamBaseInfoEditDlg::Layout()
{
    if (!m_bInitialised) {
        return;
    }
    m_cbType.MoveWindow(DesignRect(120, 24, 383, 40));
    m_edSampleId.MoveWindow(DesignRect(120, 72, 383, 40));
    m_table.MoveWindow(DesignRect(16, 136, kSamBaseInfoEditTableWidth, 362));
    int used = 0;
    for (int col = 0; col < COL_QUANTITY; ++col) {
        m_table.SetColumnWidth(col, ScaleX(kColumnWidths[col]));
        used += kColumnWidths[col];
    }
    // The quantity column takes what the others leave, less the border on both sides; the lower
    // limit of 0 prevents a negative width.
    m_table.SetColumnWidth(
        COL_QUANTITY, std::max(0, ScaleX(kSamBaseInfoEditTableWidth - used) - 2 * m_table.m_nBorderWidth));
    // Needs the base widths set above, as it moves room between columns starting from them.
    FitColumns();
    Invalidate();
}

// Every title and every dye reads whole ("Channel", "Cy5.5" and "Texas Red" on a small screen):
// the columns that need little room (the check box, the swatch, the quantity, the target)
// give it, none below its own title.
void CSamBaseInfoEditDlg::FitColumns()
{
    // Counts the width handed out to columns that were too narrow; the second loop takes the same
    // amount back from the donors.
    int missing = 0;
    for (int col = 0; col < COLUMN_COUNT; ++col) {
        const int need = std::max(m_table.NarrowestForTitle(col),
                                  col == COL_DYE ? m_table.ComboColumnWidthNeeded(col) : 0);
        const int width = m_table.GetColumn(col)->nWidth;
        if (need > width) {
            m_table.SetColumnWidth(col, need);
            missing += need - width;
        }
    }
    const std::pair<int, int> donors[] = {{COL_CHECK, kCheckColumnLeast},
                                          {COL_COLOUR, kColourColumnLeast},
                                          {COL_QUANTITY, kQuantityColumnLeast},
                                          {COL_TARGET, kTargetColumnLeast}};
    // The order is the order of giving: the check box column first, the target column only if the
    // others could not cover it.
    for (const auto& [col, least] : donors) {
        const int width = m_table.GetColumn(col)->nWidth;
        const int floor = std::max(ScaleX(least), m_table.NarrowestForTitle(col));
        // With 12 missing and 16 to spare, a donor gives 12 and the next ones nothing. A donor
        // already under its floor gives 0 rather than growing.
        const int given = std::clamp(width - floor, 0, missing);
        if (given > 0) {
            m_table.SetColumnWidth(col, width - given);
            missing -= given;
        }
    }
}

void CSamBaseInfoEditDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
}

// Panel and labels are drawn on a canvas and copied over in one step, which avoids flicker. The
// label texts are looked up at each paint, so a language change needs no more than an Invalidate.
BOOL CSamBaseInfoEditDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    PaintInfoPanel(dc, client);
    DrawKitText(dc, Text(kTextTypeLabel), DesignRect(20, 32, 94, 24), font, kPanelText, kTextLeftLine);
    DrawKitText(dc, Text(kTextIdLabel), DesignRect(20, 80, 94, 24), font, kPanelText, kTextLeftLine);
    canvas.CopyTo(pDC);
    return TRUE;
}

// ---- what the setup page shows ------------------------------------------------------------

void CSamBaseInfoEditDlg::ClearRow(int row)
{
    m_table.SetCellCheck(row, COL_CHECK, 0, FALSE);
    m_table.SetCellText(CString(), row, COL_DYE, FALSE);
    m_table.SetCellText(CString(), row, COL_TARGET, FALSE);
    if (tagCellInfo* cell = m_table.GetCell(row, COL_COLOUR)) {
        cell->crColour = 0;
    }
    // Goes through ShowQuantity so that the fallback text is reset together with the cell.
    ShowQuantity(row, u"0.0000");
}

// Writes the cell and its entry in m_acceptedQuantities together. Setting the cell alone would let
// a refused entry bring back the quantity of a well shown earlier. The list grows to fit the row,
// and a negative row is ignored.
void CSamBaseInfoEditDlg::ShowQuantity(int row, const CString& text)
{
    if (row < 0) {
        return;
    }
    m_table.SetCellText(text, row, COL_QUANTITY, FALSE);
    if (static_cast<size_t>(row) >= m_acceptedQuantities.size()) {
        m_acceptedQuantities.resize(static_cast<size_t>(row) + 1);
    }
    m_acceptedQuantities[static_cast<size_t>(row)] = text;
}

// Reads the typed quantity into the edit. It returns true with value, decimals and text filled in,
// or false after putting the last accepted text back and warning the user; the edit is then left
// as it came.
bool CSamBaseInfoEditDlg::TakeQuantity(int row, tagTargetEdit& edit)
{
    const CString typed = m_table.GetCellText(row, COL_QUANTITY);
    double value = 0.0;
    if (ReadPositiveNumber(typed, value)) {
        // Stored as shown: the cell shows the number as the well will ("1e-3" as 0.001, "１２．５"
        // as 12.5), never a text the well would show otherwise.
        edit.nDecimals = WholeRealDecimals(typed.GetString());
        edit.strText = QuantityText(value, edit.nDecimals);
        edit.dValue = value;
        if (row >= 0) {
            ShowQuantity(row, edit.strText);
        }
        return true;
    }
    // A row that has never shown a quantity has no text to fall back to and becomes empty.
    const CString kept = row >= 0 && static_cast<size_t>(row) < m_acceptedQuantities.size()
                             ? m_acceptedQuantities[static_cast<size_t>(row)]
                             : CString();
    m_table.SetCellText(kept, row, COL_QUANTITY, FALSE);
    m_table.Invalidate();
    ShowWarning(Text(kTextBadQuantity));
    return false;
}

// With followType the tube's own type opens or closes the quantity cells; without it they stay as
// they are and the caller decides through SetQuantityEditable. Channels for which the table has no
// row are not shown.
void CSamBaseInfoEditDlg::FillFromTube(const CTubeInfo& tube, BOOL followType)
{
    m_cbType.SetCurSel(ListPositionOfType(tube.GetSampleType()), TRUE, TRUE);
    m_edSampleId.SetText(tube.GetSampleID(), TRUE, TRUE);
    // Brought to 0 or 1 because it is compared directly with m_bQuantityEditable below.
    const BOOL wanted = TypeWantsQuantity(tube.GetSampleType()) ? 1 : 0;
    const int count = tube.GetTargetCount();
    for (int i = 0; i < count && i < m_table.GetRowCount(); ++i) {
        const CDyeTargetInfo* target = tube.GetTargetInfo(i);
        CString number;
        number.Format(u"%d", i + 1);
        m_table.SetCellText(number, i, COL_CHANNEL, FALSE);
        m_table.SetCellCheck(i, COL_CHECK, target->GetBeSelected(), FALSE);
        m_table.SetCellText(target->GetDyeName(), i, COL_DYE, FALSE);
        m_table.SetCellText(target->GetTargetName(), i, COL_TARGET, FALSE);
        if (tagCellInfo* cell = m_table.GetCell(i, COL_COLOUR)) {
            cell->crColour = target->GetTargetColor();
        }
        ShowQuantity(i, QuantityText(target->GetQuantity(), target->GetQuanIDPD()));
    }
    // A tube without channels would otherwise leave the previous well's values standing.
    if (count == 0) {
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            ClearRow(row);
        }
    }
    if (followType && wanted != m_bQuantityEditable) {
        m_bQuantityEditable = wanted;
        OpenQuantityCells(count);
    }
    m_table.Invalidate();
}

// Copies m_bQuantityEditable into the cells, so the member has to be set before the call. Rows
// beyond the table are ignored.
void CSamBaseInfoEditDlg::OpenQuantityCells(int rows)
{
    for (int row = 0; row < rows && row < m_table.GetRowCount(); ++row) {
        if (tagCellInfo* cell = m_table.GetCell(row, COL_QUANTITY)) {
            cell->bReadOnly = m_bQuantityEditable ? 0 : 1;
        }
    }
}

// Both flags are reduced to true or false before comparing, so a non-zero value other than TRUE is
// no change. A negative channel count, as without a document, leaves the cells alone.
void CSamBaseInfoEditDlg::SetQuantityEditable(BOOL editable, int channelCount)
{
    if ((editable != FALSE) == (m_bQuantityEditable != FALSE) || channelCount < 0) {
        return;
    }
    m_bQuantityEditable = editable ? 1 : 0;
    OpenQuantityCells(channelCount);
}

// Locks whole columns, on top of the per-cell lock that OpenQuantityCells sets. Mode 1 keeps
// check, channel, dye and target locked even when enabled; otherwise check and target follow the
// enable flag.
void CSamBaseInfoEditDlg::SetEditorEnabled(BOOL enable)
{
    const auto lock = [this](int col, int locked) {
        if (tagColumnInfo* column = m_table.GetColumn(col)) {
            column->bReadOnly = locked;
        }
    };
    if (mode == 1) {
        m_table.m_bInPlaceEdit = enable;
        for (int col : {COL_CHECK, COL_CHANNEL, COL_DYE, COL_TARGET}) {
            lock(col, 1);
        }
        if (!enable) {
            lock(COL_COLOUR, 1);
        }
        // The column stays open in both modes, so whether a quantity can be typed is left to the
        // cells' own flags.
        lock(COL_QUANTITY, 0);
    } else {
        lock(COL_CHECK, enable ? 0 : 1);
        lock(COL_TARGET, enable ? 0 : 1);
        for (int col : {COL_CHANNEL, COL_DYE, COL_COLOUR, COL_QUANTITY}) {
            lock(col, 0);
        }
    }
    m_table.Invalidate();
    for (CMyNewEdit* field : {static_cast<CMyNewEdit*>(&m_cbType), &m_edSampleId}) {
        // Only a field whose state really changes is switched and repainted.
        if ((field->enabled != FALSE) != (enable != FALSE)) {
            field->SetEnable(enable != FALSE);
            field->Invalidate();
        }
    }
    // Remembered for SetEditMode, which restores in-place editing from it on return to mode 0.
    m_bEnabled = enable ? 1 : 0;
}

// Does not repaint by itself; OnPlateSelChanged calls SetEditorEnabled next, which repaints the
// table. The column check covers a table whose columns are not set up yet.
void CSamBaseInfoEditDlg::ResetChannelColors()
{
    if (m_table.GetColumnCount() <= COL_COLOUR) {
        return;
    }
    for (int row = 0; row < m_table.GetRowCount(); ++row) {
        if (tagCellInfo* cell = m_table.GetCell(row, COL_COLOUR)) {
            cell->crColour = DefaultChannelColour(row);
        }
    }
}

// Clears the two fields only; the channel rows keep their contents until the next FillFromTube.
void CSamBaseInfoEditDlg::ClearFields()
{
    m_cbType.SetText(CString(), TRUE, TRUE);
    m_edSampleId.SetText(CString(), TRUE, TRUE);
}

// ---- what the experiment window sets --------------------------------------------------------

void CSamBaseInfoEditDlg::AddDyeChannel(const tagDyeChannelInfo* info)
{
    if (info == nullptr) {
        return;
    }
    // A channel number has one row. If it is already there, the steps below only add to its lists:
    // channel 3 passed twice with two dyes gives one row offering both.
    int row = -1;
    for (int i = 0; i < m_table.GetRowCount() && row < 0; ++i) {
        if (_wtoi(m_table.GetCellText(i, COL_CHANNEL).GetString()) == info->nChannelNo) {
            row = i;
        }
    }
    if (row < 0) {
        row = m_table.GetRowCount();
        m_table.InsertRowEx(row, ScaleY(57), FALSE);
        CString number;
        number.Format(u"%d", info->nChannelNo);
        m_table.SetCellText(number, row, COL_CHANNEL, FALSE);
        tagCellInfo* dye = m_table.GetCell(row, COL_DYE);
        dye->bComboCell = 1;
        dye->bComboTyping = 0;
        tagCellInfo* target = m_table.GetCell(row, COL_TARGET);
        target->bComboCell = 1;
        target->bComboTyping = 1;
        // Deleting from the list is offered only in the rows that show the shared names, as
        // OnChoiceDeleted removes from the shared list.
        target->bListDeleteEnabled = row < kSharedChoiceRows ? 1 : 0;
        // OpenQuantityCells reaches only rows that exist, so a new row has to take over the
        // present state here.
        m_table.GetCell(row, COL_QUANTITY)->bReadOnly = m_bQuantityEditable ? 0 : 1;
        m_table.SetCellColor(row, COL_COLOUR, DefaultChannelColour(row), ScaleX(20), ScaleY(20));
    }
    // Adds a choice unless the cell has it already. It extends a copy of the list and hands that
    // back through SetCellComboItems.
    const auto appendChoice = [this, row](int col, const CString& text) {
        tagCellInfo* cell = m_table.GetCell(row, col);
        for (auto* node = cell->items.head; node != nullptr; node = node->next) {
            if (node->value == text) {
                return;
            }
        }
        CLinkList<CString> items = cell->items;
        items.AddTail(text);
        m_table.SetCellComboItems(row, col, items);
    };
    appendChoice(COL_DYE, info->strDyeName);
    if (!info->strTargetName.IsEmpty()) {
        appendChoice(COL_TARGET, info->strTargetName);
    }
    // A new dye may be longer than those before it, and FitColumns then has to widen the dye
    // column.
    Layout();
}

// Names are matched by row. An empty list changes nothing, but a list that is too short blanks the
// dyes of the remaining rows.
void CSamBaseInfoEditDlg::SetDyeNames(const std::vector<CString>& names)
{
    if (names.empty()) {
        return;
    }
    for (int row = 0; row < m_table.GetRowCount(); ++row) {
        const CString name =
            row < static_cast<int>(names.size()) ? names[static_cast<size_t>(row)] : CString();
        m_table.SetCellText(name, row, COL_DYE, FALSE);
        m_table.ApplyLinkedCells(row, COL_DYE, name, FALSE);
    }
    Layout();
}

// Puts two starting names into the shared list if it is empty, before looking at the table, so the
// list is filled even when the table has no columns yet.
void CSamBaseInfoEditDlg::RefreshTargetNameChoices()
{
    if (theApp.m_targetNames.GetCount() == 0) {
        theApp.AddTargetName(u"Actin", FALSE);
        theApp.AddTargetName(u"GAPDH", FALSE);
    }
    if (m_table.GetColumnCount() < COL_TARGET + 1) {
        return;
    }
    for (int row = 0; row < kSharedChoiceRows && row < m_table.GetRowCount(); ++row) {
        m_table.SetCellComboItems(row, COL_TARGET, theApp.m_targetNames);
    }
}

// ---- language and modes ---------------------------------------------------------------------

int CSamBaseInfoEditDlg::RefreshLanguage()
{
    SetFaceName(g_strUiFontFace);
    SetTableFonts();
    SetTableTitles();
    for (CMyNewEdit* field : {static_cast<CMyNewEdit*>(&m_cbType), &m_edSampleId}) {
        field->SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
        field->UpdateTextMetrics();
    }
    m_cbType.list.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    const CString shown = m_cbType.GetText();
    // Looked up while the list still holds the old language. The position survives the refill,
    // whereas the old text might not be found in the new list.
    const int position = shown.IsEmpty() ? -1 : m_cbType.list.FindString(shown);
    FillTypeItems();
    m_cbType.SetCurSel(position, FALSE, TRUE);
    Layout(); // the dye column follows the new font
    Invalidate();
    return 0;
}

// Returns 1 if the mode was already set and 0 after a change.
int CSamBaseInfoEditDlg::SetEditMode(int newMode)
{
    if (mode == newMode) {
        return 1;
    }
    mode = newMode;
    // Mode 1 turns in-place editing off, mode 0 restores what SetEditorEnabled last set, and other
    // modes keep the present state.
    const BOOL wanted = newMode == 1 ? 0 : newMode == 0 ? m_bEnabled : m_table.m_bInPlaceEdit;
    if ((wanted != FALSE) != (m_table.m_bInPlaceEdit != FALSE)) {
        m_table.m_bInPlaceEdit = wanted;
        m_table.Invalidate();
    }
    return 0;
}

// ---- user edits -------------------------------------------------------------------------------

int CSamBaseInfoEditDlg::OnFieldChanged(UINT message, WPARAM tag)
{
    // Finds the field by its tag; an unknown tag gives null and the message is ignored.
    CMyNewEdit* field = tag == kTypeTag       ? static_cast<CMyNewEdit*>(&m_cbType)
                        : tag == kSampleIdTag ? &m_edSampleId
                                              : nullptr;
    if (field == nullptr || field->GetSafeHwnd() == nullptr) {
        return IGNORED;
    }
    const CString text = field->GetText();
    // The quantity cells follow a type that has been set, not one still being typed. This happens
    // before the listener is checked, so the table is right even without one.
    if (message == CMyNewEdit::kTextSet && tag == kTypeTag) {
        const BOOL wanted = TypeWantsQuantity(GetSampleTypeByName(text)) ? 1 : 0;
        if (wanted != m_bQuantityEditable) {
            m_bQuantityEditable = wanted;
            OpenQuantityCells(m_table.GetRowCount());
            m_table.Invalidate();
        }
    }
    if (m_pListener == nullptr) {
        return NO_LISTENER;
    }
    m_pListener->ApplyWellField(static_cast<int>(tag), text, 0, 0.0);
    return HANDLED;
}

// Packs the one changed cell into a tagTargetEdit and passes it on. Only the member belonging to
// the column is filled in, and ApplyChannelTarget uses the column to pick the same one.
int CSamBaseInfoEditDlg::OnCellChanged(int row, int column)
{
    if (m_pListener == nullptr) {
        return IGNORED;
    }
    tagTargetEdit edit;
    edit.nRow = row;
    edit.nColumn = column;
    switch (column) {
    case COL_CHECK:
        if (row >= 0) {
            m_table.GetCellCheck(row, COL_CHECK, edit.nCheck);
        }
        break;
    case COL_DYE:
    case COL_TARGET:
        edit.strText = m_table.GetCellText(row, column);
        break;
    case COL_COLOUR: {
        COLORREF colour = 0;
        m_table.GetCellColor(row, column, colour);
        edit.nColour = static_cast<int>(colour);
        break;
    }
    case COL_QUANTITY:
        // A standard curve needs a positive amount: anything else never reaches a well.
        if (!TakeQuantity(row, edit)) {
            // TakeQuantity has already restored the cell and told the user, so the listener hears
            // nothing.
            return REFUSED;
        }
        break;
    default:
        break;
    }
    m_pListener->ApplyChannelTarget(edit);
    // The flag is cleared before the name is added, so one typed name is handled once. The well
    // gets the name either way; the lists are refreshed only when AddTargetName reports 0.
    if (column == COL_TARGET && m_table.m_bComboChanged) {
        m_table.m_bComboChanged = 0;
        if (theApp.AddTargetName(edit.strText, TRUE) == 0) {
            RefreshEveryPageTargets();
        }
    }
    return HANDLED;
}

// Only target names can be deleted, and only while the index lies within the shared list.
int CSamBaseInfoEditDlg::OnChoiceDeleted(int column, int index)
{
    if (column != COL_TARGET || index < 0 || index >= theApp.m_targetNames.GetCount()) {
        return HANDLED;
    }
    // Only the first rows offer the shared list in its own order; a row with choices of its own
    // must not delete a shared name that merely sits at the same position.
    const tagCellInfo* cell = m_table.GetCell(m_table.m_nEditRow, COL_TARGET);
    const CString* offered = cell != nullptr ? cell->items.GetAt(index) : nullptr;
    // The text must match as well as the position. If the row offers "Actin" at 0 but the shared
    // list has "GAPDH" there, nothing is removed.
    if (offered == nullptr || *offered != *theApp.m_targetNames.GetAt(index)) {
        return HANDLED;
    }
    // Removed before the refresh, since the refresh fills the rows from this same list.
    theApp.m_targetNames.RemoveAt(index);
    theApp.SaveTargetNames();
    RefreshEveryPageTargets();
    return HANDLED;
}

// Goes through the main window so that the lists on other pages change too; without that window
// only this table is refreshed.
void CSamBaseInfoEditDlg::RefreshEveryPageTargets()
{
    if (g_pMainDlg != nullptr && g_pMainDlg->GetSafeHwnd() != nullptr) {
        g_pMainDlg->GetWorkDlg().RefreshTargetNameLists();
    } else {
        RefreshTargetNameChoices();
    }
}

// wParam and lParam differ by message: a field's tag for text messages, row and column for a
// changed cell, column and list index for a deleted choice.
LRESULT CSamBaseInfoEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMyNewEdit::kTextEdited:
    case CMyNewEdit::kTextSet:
        return OnFieldChanged(message, wParam);
    case CMyLstCtrl::kCellChanged:
        return OnCellChanged(static_cast<int>(wParam), static_cast<int>(lParam));
    case CMyLstCtrl::kItemDeleting:
        return OnChoiceDeleted(static_cast<int>(wParam), static_cast<int>(lParam));
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}
