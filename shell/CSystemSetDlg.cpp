/*
 * Pops up a card for editing the analysis defaults held in theApp: amplification and melt
 * parameters, two crosstalk matrices and the curve filters. OnInitDialog() builds the controls,
 * places them and fills them from theApp; nothing flows back before Save(). Save() ends open cell
 * edits, lets TypedNumbers() pair each typed text with its range and its target, and refuses the
 * whole save on the first bad value. The parameter tables need their columns before Layout() sets
 * widths, and the crosstalk grids must be placed before they are filled, because their columns
 * divide the grid's actual width.
 */
#include "shell/CSystemSetDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "controls/NumberEntry.h"
#include "controls/ParamLooks.h"
#include "controls/ParamRanges.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Sizes in design units. The panel members start from these three and are replaced by scaled
// values in OnCreate(), while Layout() and the painting keep calculating in design units and scale
// each rectangle as they use it.
constexpr int kPanelWidth = 1600;
constexpr int kPanelHeight = 920;
constexpr int kTitleHeight = 60;
constexpr float kCornerRadius = 20.0f;
// A COLORREF holds red in its low byte, so 0x654539 is red 0x39, green 0x45, blue 0x65.
constexpr COLORREF kPageText = 0x654539;
constexpr COLORREF kMarkColour = 0x9D9106;
constexpr UINT kFirstEditId = 11354;

constexpr int kTextTitle = 432;
constexpr int kTextAmplifyHeading = 433;
constexpr int kTextMeltHeading = 121;
constexpr int kTextAmplifyCrosstalkHeading = 435;
constexpr int kTextMeltCrosstalkHeading = 434;
constexpr int kTextFilterHeading = 177;
constexpr int kTextChannel = 51;
constexpr int kTextSave = 148;
constexpr int kTextCancel = 150;
// Indexed by column number, so the order here has to follow the column constants of the class; the
// same holds for kMeltTitles.
constexpr int kAmplifyTitles[CSystemSetDlg::AMP_COLUMNS] = {111, 112, 294, 114, 115, 117, 118, 119};
constexpr int kMeltTitles[CSystemSetDlg::MELT_COLUMNS] = {111, 112, 122, 123, 124};
// One entry fewer than there are columns, because SetColumnWidths() gives the last column whatever
// width remains.
constexpr int kAmplifyWidths[CSystemSetDlg::AMP_COLUMNS - 1] = {52, 72, 100, 100, 100, 100, 100};
constexpr int kMeltWidths[CSystemSetDlg::MELT_COLUMNS - 1] = {46, 70, 245, 245};

// Design rectangles of the grids, panel-relative: x, y, width, height.
constexpr int kTableWidth = 809;
// The gaps between the grids hold the headings: this grid ends at 110 + 206 = 316 and the melt
// heading starts at 360 - 40 = 320.
constexpr int kAmplifyTableRect[4] = {30, 110, kTableWidth, 206};
constexpr int kMeltTableRect[4] = {30, 360, kTableWidth, 220};
constexpr int kMeltCrosstalkRect[4] = {30, 620, kTableWidth, 220};
// The right column starts this far left of the panel's right edge.
constexpr int kRightColumn = 700;
constexpr int kCrosstalkWidth = 660;
constexpr int kCrosstalkHeight = 210;
constexpr int kMedianTop = 430;
// One top for each smoothing row. The step of 60 leaves 20 between fields that are 40 high.
constexpr int kSmoothingTops[CSystemSetDlg::kSmoothingRows] = {530, 590, 650, 710, 770};
constexpr int kEditWidth = 100;
constexpr int kEditHeight = 40;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 40;

// A size written "a/b" in the design: a, or b in English.
int LanguageSize(int size)
{
    // The extra unit is added before scaling: LanguageSize(15) scales 16 in English and 15
    // otherwise.
    return ScaleMean(IsEnglish() ? size + 1 : size);
}

// The result is compared as well as shown: TypedNumbers() formats the stored value again to see
// whether a cell was changed. A column's format must therefore be the same there as where the grid
// is filled, or untouched cells would count as typed.
CString Formatted(const char16_t* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// A channel's name for the crosstalk grids: its dye, or "通道" and its number when it has none.
CString ChannelName(int channel)
{
    // Channels count from 0 and the list of names may be shorter than the number of channels, so
    // the index is checked before the name is read. Channel 2 without a dye becomes "通道3".
    const auto& names = theApp.m_dyeNames;
    if (channel < static_cast<int>(names.size()) && !names[static_cast<size_t>(channel)].IsEmpty()) {
        return names[static_cast<size_t>(channel)];
    }
    CString text;
    text.Format(u"%s%d", u"通道", channel + 1);
    return text;
}

// Starts from GridNumLimit() and changes only the kind of number, the lower check and the two
// bounds. This rule serves the cell editor; on saving, the text is checked again against the
// ranges named in TypedNumbers().
tagNumLimit MinimumRule(bool integer, double minimum, double maximum)
{
    tagNumLimit rule = GridNumLimit();
    rule.bIntegerOnly = integer ? 1 : 0;
    rule.bReal = integer ? 0 : 1;
    rule.bCheckMin = 1;
    rule.dMin = minimum;
    rule.dMax = maximum;
    return rule;
}

// Sets no bounds of its own; for the two threshold columns that use it, the range is applied on
// saving, through ThresholdRange().
tagNumLimit RealRule()
{
    tagNumLimit rule = GridNumLimit();
    rule.bReal = 1;
    return rule;
}

// The column must already be inserted, since GetColumn() is dereferenced at once.
void MakeTextColumn(CMyLstCtrl& grid, int col, const tagNumLimit& rule)
{
    grid.GetColumn(col)->bTextEditable = 1;
    grid.SetColumnNumLimit(rule, col);
}

// Adds to the list kept for checkColumn and does not clear it first, so a second call for the same
// column would extend the links.
void LinkColumns(CMyLstCtrl& grid, int checkColumn, std::initializer_list<int> locked)
{
    CLinkList<int>& links = grid.m_mapColumnLinks[checkColumn];
    for (const int col : locked) {
        links.AddTail(col);
    }
}

// Sets the widths of the fixed columns; the last takes what is left of the grid's width.
void SetColumnWidths(CMyLstCtrl& grid, const int* widths, int fixedCount, int gridWidth)
{
    // Adds up the widths after scaling, so rounding ends up in the last column and not in a gap.
    // With a scale of 1 the amplification widths make 624 of 809, leaving 185 less the two
    // borders. The result is held at 0 when the fixed columns already exceed the grid.
    int used = 0;
    for (int col = 0; col < fixedCount; ++col) {
        grid.SetColumnWidth(col, ScaleX(widths[col]));
        used += ScaleX(widths[col]);
    }
    grid.SetColumnWidth(fixedCount, std::max(0, gridWidth - used - 2 * grid.m_nBorderWidth));
}

// Both numbers are used as given; a caller that wants them to follow the screen scales them first.
// Thickness is the height of the horizontal bar and the width of the vertical one.
void SetBarLook(CMyLstCtrl& grid, int arrowLength, int thickness)
{
    grid.m_hBar.arrowLength = arrowLength;
    grid.m_vBar.arrowLength = arrowLength;
    grid.m_hBar.height = thickness;
    grid.m_vBar.width = thickness;
}

// Starts from 0, so a cell for which GetCellCheck() writes nothing counts as unticked.
int CheckOf(const CMyLstCtrl& grid, int row, int col)
{
    int checked = 0;
    grid.GetCellCheck(row, col, checked);
    return checked;
}

void SetEditNumber(CMyNewEdit& edit, int value)
{
    edit.SetText(IntText(value), TRUE);
}

// Turns any non-zero value into 1. The state can be set before the box has a window; the repaint
// is asked for only once it has one.
void SetBox(CMyCheckButton& box, int checked)
{
    box.checked = checked != 0 ? 1 : 0;
    if (box.GetSafeHwnd() != nullptr) {
        box.Invalidate();
    }
}

} // namespace

CSystemSetDlg::CSystemSetDlg(CWnd* pParent)
    : CDialogEx(kTemplate, pParent), m_nPanelWidth(kPanelWidth), m_nPanelHeight(kPanelHeight),
      m_nTitleHeight(kTitleHeight)
{
}

// The sizes are scaled before the base class goes on with the creation, so PanelRect() already
// yields screen pixels when OnInitDialog() calls Layout().
int CSystemSetDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_nPanelWidth = ScaleX(kPanelWidth);
    m_nPanelHeight = ScaleY(kPanelHeight);
    m_nTitleHeight = ScaleY(kTitleHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

// The order matters. The children exist before they are styled, the two parameter tables get their
// columns before Layout() sets the widths, and the crosstalk grids are placed before
// FillCrosstalk() divides their width. Rows come after columns, because a cell needs both.
BOOL CSystemSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    CreateChildren();
    textColour = kPageText;
    SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    StyleChildren();
    SetUpAmplifyTable();
    SetUpCrosstalkLook(m_ampCrosstalk, 0x00ECE7E4);
    SetUpMeltTable();
    SetUpCrosstalkLook(m_meltCrosstalk, 0x00ECE7E4);
    Layout();
    // Replaces the captions given in CreateChildren() with those of the current language.
    m_btnSave.SetWindowText(Text(kTextSave));
    m_btnCancel.SetWindowText(Text(kTextCancel));
    FillFilters();
    FillCrosstalk(m_ampCrosstalk, theApp.m_ampCrosstalk);
    FillCrosstalk(m_meltCrosstalk, theApp.m_meltCrosstalk);
    FillAmplifyTable();
    FillMeltTable();
    // Buttons, boxes and fields are created without WS_VISIBLE; the ones named here and in the
    // loop below appear only now, already placed and filled.
    for (CWnd* child : std::initializer_list<CWnd*>{&m_ampTable, &m_ampCrosstalk, &m_meltTable,
                                                    &m_meltCrosstalk, &m_btnSave, &m_btnCancel, &m_chkMedian,
                                                    &m_edMedianWindow, &m_edMedianTimes}) {
        child->ShowWindow(SW_SHOW);
    }
    for (int row = 0; row < kSmoothingRows; ++row) {
        m_chkSmoothing[row].ShowWindow(SW_SHOW);
        m_edForward[row].ShowWindow(SW_SHOW);
        m_edBackward[row].ShowWindow(SW_SHOW);
        m_edTimes[row].ShowWindow(SW_SHOW);
    }
    return TRUE;
}

// Creates the children with empty rectangles; their positions come from Layout() alone.
void CSystemSetDlg::CreateChildren()
{
    const CRect none(0, 0, 0, 0);
    const DWORD buttonStyle = WS_CHILD | WS_CLIPSIBLINGS;
    m_btnDefault.Create(u"默认", buttonStyle, none, this, IDC_DEFAULT);
    m_btnSave.Create(u"保存", buttonStyle, none, this, IDC_SAVE);
    m_btnCancel.Create(u"取消", buttonStyle, none, this, IDC_CANCEL);
    const DWORD editStyle = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS;
    // Ids are handed out in creation order: 11354 and 11355 for the median fields, then three for
    // each smoothing row, so row 0 has 11356 to 11358. Changing the order of these loops changes
    // the ids.
    UINT editId = kFirstEditId;
    for (CMyNewEdit* edit : {&m_edMedianWindow, &m_edMedianTimes}) {
        edit->Create(nullptr, nullptr, editStyle, none, this, editId++);
    }
    for (int row = 0; row < kSmoothingRows; ++row) {
        for (CMyNewEdit* edit : {&m_edForward[row], &m_edBackward[row], &m_edTimes[row]}) {
            edit->Create(nullptr, nullptr, editStyle, none, this, editId++);
        }
    }
    m_chkMedian.Create(u"Median", buttonStyle, none, this, IDC_MEDIAN);
    for (int row = 0; row < kSmoothingRows; ++row) {
        // The box of row n has the id IDC_SMOOTHING_FIRST + n, so the kSmoothingRows ids from
        // there on must stay free of other controls.
        m_chkSmoothing[row].Create(u"", buttonStyle, none, this,
                                   IDC_SMOOTHING_FIRST + static_cast<UINT>(row));
    }
    for (CMyLstCtrl* grid : {&m_ampTable, &m_ampCrosstalk, &m_meltTable, &m_meltCrosstalk}) {
        grid->Create(CMyLstCtrl::kTemplate, this);
    }
}

void CSystemSetDlg::StyleChildren()
{
    StyleOkCancelButtons(m_btnSave, m_btnCancel, 18);
    m_btnDefault.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_btnDefault.stateStyle = 1;
    m_btnDefault.gradient = 1;
    m_btnDefault.backColour = 0xFFFFFF;
    for (CMyNewEdit* edit : {&m_edMedianWindow, &m_edMedianTimes}) {
        SetParamEditLook(*edit);
    }
    SetParamCheckLook(m_chkMedian);
    for (int row = 0; row < kSmoothingRows; ++row) {
        SetParamEditLook(m_edForward[row]);
        SetParamEditLook(m_edBackward[row]);
        SetParamEditLook(m_edTimes[row]);
        SetParamCheckLook(m_chkSmoothing[row]);
    }
}

// The sizes go through LanguageSize(), so English texts are set one unit larger. Only the melt
// table passes false and keeps its own caption and editor fonts.
void CSystemSetDlg::SetGridFonts(CMyLstCtrl& grid, bool captionAndEditors)
{
    grid.SetHeaderFont(g_strUiFontFace, LanguageSize(15), 400, 1);
    grid.SetFont(g_strUiFontFace, LanguageSize(16), 400, 1);
    grid.textColour = kPageText;
    grid.m_bHighlightSelection = 0;
    if (captionAndEditors) {
        grid.SetTitleFont(g_strUiFontFace, LanguageSize(15), 700, 1);
        grid.SetEditFont(g_strUiFontFace, LanguageSize(16), 400, 1);
    }
}

// Sets up the look, the columns and their rules, but no rows; FillAmplifyTable() can then replace
// the rows as often as needed without touching the columns.
void CSystemSetDlg::SetUpAmplifyTable()
{
    CMyLstCtrl& grid = m_ampTable;
    grid.m_nHeaderHeight = ScaleY(28);
    grid.m_argbHeaderFill = 0xFFF1F4FA;
    grid.m_crHeaderText = kPageText;
    grid.m_nRowHeight = ScaleY(30);
    SetBarLook(grid, 34, 34);
    SetGridFonts(grid, true);
    for (int col = 0; col < AMP_COLUMNS; ++col) {
        grid.InsertColumn(col, Text(kAmplifyTitles[col]), FALSE);
    }
    grid.GetColumn(AMP_AUTO_BASELINE)->bCheckColumn = 1;
    grid.GetColumn(AMP_AUTO_THRESHOLD)->bCheckColumn = 1;
    MakeTextColumn(grid, AMP_BASELINE_START, MinimumRule(true, 1, 100));
    MakeTextColumn(grid, AMP_BASELINE_END, MinimumRule(true, 1, 100));
    MakeTextColumn(grid, AMP_RN_THRESHOLD, RealRule());
    MakeTextColumn(grid, AMP_DELTA_RN_THRESHOLD, RealRule());
    // A ticked automatic box locks the values it replaces.
    LinkColumns(grid, AMP_AUTO_BASELINE, {AMP_BASELINE_START, AMP_BASELINE_END});
    // The link concerns editing in the grid only: on saving, the text of a locked cell is still
    // collected by TypedNumbers(), and passes because it equals the stored value.
    LinkColumns(grid, AMP_AUTO_THRESHOLD, {AMP_RN_THRESHOLD, AMP_DELTA_RN_THRESHOLD});
    grid.SetLinkValue(u"FALSE", 0, FALSE);
    grid.SetLinkValue(u"TRUE", 1, FALSE);
}

void CSystemSetDlg::SetUpMeltTable()
{
    CMyLstCtrl& grid = m_meltTable;
    grid.m_nHeaderHeight = ScaleY(24);
    grid.m_crHeaderText = kPageText;
    grid.m_nRowHeight = ScaleY(37);
    grid.m_crSelection = 0xF1F1F1;
    SetBarLook(grid, 34, 34);
    SetGridFonts(grid, false);
    for (int col = 0; col < MELT_COLUMNS; ++col) {
        grid.InsertColumn(col, Text(kMeltTitles[col]), FALSE);
    }
    // Minimum and maximum have the same bounds, and neither column is compared with the other
    // here.
    MakeTextColumn(grid, MELT_MIN_TEMP, MinimumRule(false, 4.0, 100.0));
    MakeTextColumn(grid, MELT_MAX_TEMP, MinimumRule(false, 4.0, 100.0));
    MakeTextColumn(grid, MELT_PEAK_THRESHOLD, MinimumRule(false, 0.0, 100.0));
}

// Adds no columns, unlike the set-up of the parameter tables: their number and titles depend on
// the channels, so FillCrosstalk() creates them.
void CSystemSetDlg::SetUpCrosstalkLook(CMyLstCtrl& grid, ARGB headerFill)
{
    grid.m_nHeaderHeight = ScaleY(28);
    grid.m_argbHeaderFill = headerFill;
    grid.m_crHeaderText = 0x595959;
    grid.m_nRowHeight = ScaleY(30);
    SetBarLook(grid, ScaleX(28), 28);
    SetGridFonts(grid, true);
}

// Worked out afresh on each call. Layout() and the painting both start from it, which keeps the
// painted headings and labels in line with the child windows.
CRect CSystemSetDlg::PanelRect() const
{
    return CentredCard(*this, m_nPanelWidth, m_nPanelHeight);
}

// Places the children in design units relative to the panel, then hands their rectangles to the
// painting. The right column starts at 1600 - 700 = 900.
void CSystemSetDlg::Layout()
{
    const CRect panel = PanelRect();
    // Takes a reference to an array of exactly four numbers, so a rectangle with a missing number
    // does not compile.
    const auto place = [&panel](CWnd& child, const int(&rect)[4]) {
        PlaceOnCard(child, panel, rect[0], rect[1], rect[2], rect[3]);
    };
    place(m_ampTable, kAmplifyTableRect);
    place(m_meltTable, kMeltTableRect);
    place(m_meltCrosstalk, kMeltCrosstalkRect);
    const int right = kPanelWidth - kRightColumn;
    PlaceOnCard(m_ampCrosstalk, panel, right, 110, kCrosstalkWidth, kCrosstalkHeight);
    // Widths first, header fitting afterwards: where a title breaks depends on the width of its
    // column.
    SetColumnWidths(m_ampTable, kAmplifyWidths, AMP_COLUMNS - 1, ScaleX(kTableWidth));
    SetColumnWidths(m_meltTable, kMeltWidths, MELT_COLUMNS - 1, ScaleX(kTableWidth));
    // Titles too long for their column ("Auto baseline" at 1280) break into lines rather than
    // run into the next one; the tables keep their width.
    m_ampTable.FitHeaderToTitles(ScaleY(28), ScaleX(kTableWidth) - 2 * m_ampTable.m_nBorderWidth);
    m_meltTable.FitHeaderToTitles(ScaleY(24), ScaleX(kTableWidth) - 2 * m_meltTable.m_nBorderWidth);

    PlaceOnCard(m_chkMedian, panel, right, kMedianTop, 90, 20);
    PlaceOnCard(m_edMedianWindow, panel, right + 280, kMedianTop - 10, kEditWidth, kEditHeight);
    PlaceOnCard(m_edMedianTimes, panel, right + 480, kMedianTop - 10, kEditWidth, kEditHeight);
    for (int row = 0; row < kSmoothingRows; ++row) {
        // A field is 40 high and a box 20, so starting the field 10 higher puts both on one middle
        // line: for a top of 530 the box covers 530 to 550 and the field 520 to 560.
        const int top = kSmoothingTops[row];
        PlaceOnCard(m_chkSmoothing[row], panel, right, top, 76, 20);
        PlaceOnCard(m_edForward[row], panel, right + 80, top - 10, kEditWidth, kEditHeight);
        PlaceOnCard(m_edBackward[row], panel, right + 280, top - 10, kEditWidth, kEditHeight);
        PlaceOnCard(m_edTimes[row], panel, right + 480, top - 10, kEditWidth, kEditHeight);
    }

    // Worked from the lower right corner with a margin of 20: the top is 920 - 20 - 40 = 860, Save
    // starts at 1600 - 180 - 40 = 1380, and Cancel runs from 1490 to 1580.
    const int buttonTop = kPanelHeight - 20 - kButtonHeight;
    const int saveLeft = kPanelWidth - 2 * kButtonWidth - 40;
    PlaceOnCard(m_btnSave, panel, saveLeft, buttonTop, kButtonWidth, kButtonHeight);
    PlaceOnCard(m_btnCancel, panel, saveLeft + kButtonWidth + 20, buttonTop, kButtonWidth, kButtonHeight);
    PlaceOnCard(m_btnDefault, panel, saveLeft - kButtonWidth - 20, buttonTop, kButtonWidth, kButtonHeight);

    GetClientRect(&clientRect);
    // Emptied first, so that a second Layout() does not list the same children twice. The
    // rectangles are turned from screen to dialog coordinates to match clientRect, and
    // CalcPaintRects() comes last, when both are up to date.
    childRects.RemoveAll();
    for (CWnd* child : std::initializer_list<CWnd*>{&m_ampTable, &m_ampCrosstalk, &m_meltTable,
                                                    &m_meltCrosstalk, &m_btnSave, &m_btnCancel}) {
        CRect rect;
        child->GetWindowRect(&rect);
        ScreenToClient(&rect);
        AddChildRect(rect.left, rect.top, rect.Width(), rect.Height());
    }
    CalcPaintRects();
}

// ---- filling -------------------------------------------------------------------------------

int CSystemSetDlg::FillFilters()
{
    // An empty list leaves the boxes and fields as they are.
    const auto& filters = theApp.m_filters;
    if (filters.empty()) {
        return kNothingToFill;
    }
    for (size_t position = 0; position < filters.size(); ++position) {
        const tagFilterItem& item = filters[position];
        // The median filter is recognised by its type wherever it stands, but a smoothing filter
        // finds its row by its position: the one at position 3 fills row 2. This matches
        // SaveFilters(), which writes the median first and the smoothing rows after it in order.
        // Other entries are passed over.
        if (item.nType == 1) {
            SetBox(m_chkMedian, item.bEnable);
            SetEditNumber(m_edMedianWindow, item.nParam1);
            SetEditNumber(m_edMedianTimes, item.nTimes);
        } else if (item.nType == 2 && position >= 1 && position <= kSmoothingRows) {
            const size_t row = position - 1;
            SetBox(m_chkSmoothing[row], item.bEnable);
            SetEditNumber(m_edForward[row], item.nParam1);
            SetEditNumber(m_edBackward[row], item.nParam2);
            SetEditNumber(m_edTimes[row], item.nTimes);
        }
    }
    return kDone;
}

int CSystemSetDlg::FillCrosstalk(CMyLstCtrl& grid, float** matrix)
{
    // Both early returns come before anything is deleted, so the grid then keeps its present
    // content.
    if (matrix == nullptr) {
        return kNothingToFill;
    }
    // The last channel is left out, both as a row and as a column: with 6 channels the grid shows
    // 5 by 5 values. The matrix must have at least that many rows and columns.
    const int shown = theApp.m_nChannelCount - 1;
    if (shown < 1) {
        return kNoChannelToShow;
    }
    // Columns are rebuilt along with the rows, since the channels' number and names decide them.
    grid.DeleteAllRows(FALSE);
    grid.DeleteAllColumns();
    grid.InsertColumn(0, Text(kTextChannel), FALSE);
    for (int channel = 0; channel < shown; ++channel) {
        grid.InsertColumn(channel + 1, ChannelName(channel), FALSE);
        MakeTextColumn(grid, channel + 1, MinimumRule(false, 0.0, 1.0));
    }
    // The channel columns share the grid's width, so the matrix fills its frame whatever the
    // grid's size.
    CRect frame;
    grid.GetClientRect(&frame);
    const int nameWidth = ScaleX(87);
    // Whole-number division; the last column takes the remainder. With a frame of 660, a name
    // column of 87 and 5 channels, the share is 573 / 5 = 114, and the last column gets 573 - 4 *
    // 114 = 117 less the borders. With a single channel the loop below does nothing and that
    // column takes it all.
    const int share = std::max(0, (frame.Width() - nameWidth) / shown);
    grid.SetColumnWidth(0, nameWidth);
    for (int col = 1; col < shown; ++col) {
        grid.SetColumnWidth(col, share);
    }
    grid.SetColumnWidth(
        shown, std::max(0, frame.Width() - nameWidth - (shown - 1) * share - 2 * grid.m_nBorderWidth));
    for (int row = 0; row < shown; ++row) {
        grid.InsertRowEx(row, ScaleY(30), FALSE);
        grid.SetCellText(ChannelName(row), row, 0, FALSE);
        for (int col = 0; col < shown; ++col) {
            grid.SetCellText(Formatted(u"%.3lf", matrix[row][col]), row, col + 1, FALSE);
        }
        // Column 0 holds the names, so column row + 1 is the channel against itself; that diagonal
        // cannot be edited.
        grid.GetCell(row, row + 1)->bReadOnly = 1;
    }
    grid.FitRowsToHeight();
    grid.Invalidate();
    return kDone;
}

int CSystemSetDlg::FillAmplifyTable()
{
    CMyLstCtrl& grid = m_ampTable;
    // The rows go before the test for an empty list, so old rows do not stay on show when there is
    // nothing to fill.
    grid.DeleteAllRows(FALSE);
    const auto& rows = theApp.m_ampParams;
    if (rows.empty()) {
        return kNothingToFill;
    }
    // The last entry of the list is not shown: 5 entries give 4 rows, and a single entry gives
    // none. Saving goes by the rows of the grid, so that entry keeps its values.
    for (int row = 0; row + 1 < static_cast<int>(rows.size()); ++row) {
        const tagAnaAmplifyPara& para = rows[static_cast<size_t>(row)];
        grid.InsertRowEx(row, ScaleY(24), FALSE);
        grid.SetCellText(IntText(row + 1), row, AMP_NUMBER, FALSE);
        grid.SetCellText(para.strDye, row, AMP_DYE, FALSE);
        grid.SetCellCheck(row, AMP_AUTO_BASELINE, para.bAutoBaseline != 0 ? 1 : 0, FALSE);
        grid.SetCellText(IntText(para.nBaselineStart), row, AMP_BASELINE_START, FALSE);
        grid.SetCellText(IntText(para.nBaselineEnd), row, AMP_BASELINE_END, FALSE);
        // Only mode 0 is automatic and ticks the box; the other modes show as unticked.
        grid.SetCellCheck(row, AMP_AUTO_THRESHOLD, para.nThresholdMode == 0 ? 1 : 0, FALSE);
        grid.SetCellText(Formatted(u"%.2lf", para.dNormThreshold), row, AMP_RN_THRESHOLD, FALSE);
        grid.SetCellText(Formatted(u"%.2lf", para.dDeltaRnThreshold), row, AMP_DELTA_RN_THRESHOLD, FALSE);
    }
    if (grid.GetColumnCount() > 0) {
        grid.FitRowsToHeight();
    }
    grid.Invalidate();
    return kDone;
}

// Works like FillAmplifyTable(), the last entry again left out, but an empty list simply gives an
// empty grid and still returns kDone.
int CSystemSetDlg::FillMeltTable()
{
    CMyLstCtrl& grid = m_meltTable;
    grid.DeleteAllRows(FALSE);
    const auto& rows = theApp.m_meltParams;
    for (int row = 0; row + 1 < static_cast<int>(rows.size()); ++row) {
        const tagAnaMeltCurvePara& para = rows[static_cast<size_t>(row)];
        grid.InsertRow(row);
        grid.SetCellText(IntText(row + 1), row, MELT_NUMBER, FALSE);
        grid.SetCellText(para.strDye, row, MELT_DYE, FALSE);
        grid.SetCellText(Formatted(u"%.2lf", para.dMinTemp), row, MELT_MIN_TEMP, FALSE);
        grid.SetCellText(Formatted(u"%.2lf", para.dMaxTemp), row, MELT_MAX_TEMP, FALSE);
        grid.SetCellText(Formatted(u"%.2lf", para.dPeakThreshold), row, MELT_PEAK_THRESHOLD, FALSE);
    }
    if (grid.GetColumnCount() > 0 && grid.GetRowCount() > 0) {
        grid.FitRowsToHeight();
    }
    grid.Invalidate();
    return kDone;
}

// ---- saving --------------------------------------------------------------------------------

void CSystemSetDlg::Save()
{
    // A cell still being typed into counts as typed.
    for (CMyLstCtrl* grid : {&m_ampTable, &m_meltTable, &m_ampCrosstalk, &m_meltCrosstalk}) {
        grid->EndEdit();
    }
    // Every value is checked before any is copied, so a refused one leaves theApp as it was.
    if (const CString refused = FirstRefusedValue(); !refused.IsEmpty()) {
        // Returns without ending the dialog, so what was typed stays in place and can be
        // corrected.
        ShowWarning(refused + u" " + Text(1466));
        return;
    }
    // Stores the changed numbers of all four grids. The calls after it add what is not a typed
    // number in a grid: dyes, ticks and the filter list.
    SaveTypedNumbers();
    SaveAmplifyTable();
    SaveMeltTable();
    SaveFilters();
    SaveCrosstalk(m_ampCrosstalk, theApp.m_ampCrosstalk);
    SaveCrosstalk(m_meltCrosstalk, theApp.m_meltCrosstalk);
    EndDialog(IDOK);
}

// Gathers the numbers the user can type, each with its name for a message, its present text, the
// text of the stored value, its range and at most one target pointer. The pointers lead straight
// into theApp's lists and matrices, so a result must be used before those lists are resized; both
// callers build a fresh one and drop it after their loop.
std::vector<CSystemSetDlg::tagTypedNumber> CSystemSetDlg::TypedNumbers()
{
    std::vector<tagTypedNumber> typed;
    const auto cell = [&typed](CMyLstCtrl& grid, int row, int col, const tagNumberRange& range,
                               const CString& shown, int* integer, double* real, float* single) {
        typed.push_back({GridFieldName(row + 1, grid.GetColumnTitle(col)), grid.GetCellText(row, col), shown,
                         range, integer, real, single});
    };
    auto& amplify = theApp.m_ampParams;
    // Bounded by the grid and by the list, so a grid with more rows than theApp has entries does
    // not read past the end.
    for (int row = 0; row < m_ampTable.GetRowCount() && row < static_cast<int>(amplify.size()); ++row) {
        tagAnaAmplifyPara& para = amplify[static_cast<size_t>(row)];
        cell(m_ampTable, row, AMP_BASELINE_START, BaselineCycleRange(), IntText(para.nBaselineStart),
             &para.nBaselineStart, nullptr, nullptr);
        cell(m_ampTable, row, AMP_BASELINE_END, BaselineCycleRange(), IntText(para.nBaselineEnd),
             &para.nBaselineEnd, nullptr, nullptr);
        cell(m_ampTable, row, AMP_RN_THRESHOLD, ThresholdRange(false),
             Formatted(u"%.2lf", para.dNormThreshold), nullptr, &para.dNormThreshold, nullptr);
        cell(m_ampTable, row, AMP_DELTA_RN_THRESHOLD, ThresholdRange(false),
             Formatted(u"%.2lf", para.dDeltaRnThreshold), nullptr, &para.dDeltaRnThreshold, nullptr);
    }
    auto& melt = theApp.m_meltParams;
    for (int row = 0; row < m_meltTable.GetRowCount() && row < static_cast<int>(melt.size()); ++row) {
        tagAnaMeltCurvePara& para = melt[static_cast<size_t>(row)];
        cell(m_meltTable, row, MELT_MIN_TEMP, MeltTemperatureRange(), Formatted(u"%.2lf", para.dMinTemp),
             nullptr, &para.dMinTemp, nullptr);
        cell(m_meltTable, row, MELT_MAX_TEMP, MeltTemperatureRange(), Formatted(u"%.2lf", para.dMaxTemp),
             nullptr, &para.dMaxTemp, nullptr);
        cell(m_meltTable, row, MELT_PEAK_THRESHOLD, PeakThresholdRange(),
             Formatted(u"%.2lf", para.dPeakThreshold), nullptr, &para.dPeakThreshold, nullptr);
    }
    for (auto [grid, matrix] : {std::pair{&m_ampCrosstalk, theApp.m_ampCrosstalk},
                                std::pair{&m_meltCrosstalk, theApp.m_meltCrosstalk}}) {
        const int shown = grid->GetRowCount();
        // Skips a matrix whose grid was not filled or no longer fits. For 5 rows there must be 6
        // columns, the name and 5 values, and theApp must have at least 6 channels. A grid that
        // never got columns fails the test with 0 against 1.
        if (matrix == nullptr || grid->GetColumnCount() != shown + 1 || shown >= theApp.m_nChannelCount) {
            continue;
        }
        for (int row = 0; row < shown; ++row) {
            for (int col = 0; col < shown; ++col) {
                cell(*grid, row, col + 1, CrosstalkRange(), Formatted(u"%.3lf", matrix[row][col]), nullptr,
                     nullptr, &matrix[row][col]);
            }
        }
    }
    // Filter fields have no target, because SaveFilters() builds that list anew. Their stored text
    // is given as empty, so a blank field counts as unchanged and anything else is checked against
    // its range.
    const auto field = [&typed](const CString& name, CMyNewEdit& edit, const tagNumberRange& range) {
        typed.push_back({name, edit.GetText(), CString(), range, nullptr, nullptr, nullptr});
    };
    field(u"Median nWnd", m_edMedianWindow, FilterWindowRange());
    field(u"Median Times", m_edMedianTimes, FilterTimesRange());
    for (int row = 0; row < kSmoothingRows; ++row) {
        field(GridFieldName(row + 1, u"Forward-M"), m_edForward[row], FilterPointsRange());
        field(GridFieldName(row + 1, u"Backward-N"), m_edBackward[row], FilterPointsRange());
        field(GridFieldName(row + 1, u"Times"), m_edTimes[row], FilterTimesRange());
    }
    return typed;
}

// Returns an empty text when all is acceptable. Otherwise it describes the first refusal in the
// order of TypedNumbers(): amplification, melt, crosstalk, then filters. It changes nothing in
// theApp.
CString CSystemSetDlg::FirstRefusedValue()
{
    for (const tagTypedNumber& number : TypedNumbers()) {
        // A cell that still shows the stored value keeps it exactly, whatever its range says; a
        // blank filter field is a filter left unset, as a list without that filter shows it.
        if (number.strText == number.strShown) {
            continue;
        }
        double value = 0.0;
        const int result = ReadNumberField(number.strText, number.range, value);
        if (result != kFieldNumber) {
            return NumberRefusalText(number.strField, number.strText, number.range, result);
        }
    }
    return CString();
}

// Writes only cells whose text differs from the stored value's text. A threshold of 0.1234 shows
// as "0.12"; left alone it stays 0.1234 and is not rounded to what the cell shows. The list is
// complete before the first store, so no comparison sees a value written by this loop.
void CSystemSetDlg::SaveTypedNumbers()
{
    for (const tagTypedNumber& number : TypedNumbers()) {
        double value = 0.0;
        if (number.strText == number.strShown ||
            ReadNumberField(number.strText, number.range, value) != kFieldNumber) {
            continue;
        }
        // The one pointer that is set decides the type stored. A filter field has none and falls
        // through all three tests.
        if (number.pInteger != nullptr) {
            *number.pInteger = static_cast<int>(value);
        } else if (number.pReal != nullptr) {
            *number.pReal = value;
        } else if (number.pFloat != nullptr) {
            *number.pFloat = static_cast<float>(value);
        }
    }
}

// Stores the dye and the two ticks; the cycles and thresholds have already gone through
// SaveTypedNumbers(). Entries beyond the grid's rows are not touched.
int CSystemSetDlg::SaveAmplifyTable()
{
    const CMyLstCtrl& grid = m_ampTable;
    if (grid.GetRowCount() == 0) {
        return kEmptyGrid;
    }
    auto& rows = theApp.m_ampParams;
    for (int row = 0; row < grid.GetRowCount() && row < static_cast<int>(rows.size()); ++row) {
        tagAnaAmplifyPara& para = rows[static_cast<size_t>(row)];
        para.strDye = grid.GetCellText(row, AMP_DYE);
        para.bAutoBaseline = CheckOf(grid, row, AMP_AUTO_BASELINE);
        // Unticked means manual: a row on the delta-Rn mode comes back on the normalised one.
        para.nThresholdMode = CheckOf(grid, row, AMP_AUTO_THRESHOLD) != 0 ? 0 : 1;
    }
    return kDone;
}

// Only the dye is left to store here, as temperatures and peak threshold are typed numbers.
int CSystemSetDlg::SaveMeltTable()
{
    const CMyLstCtrl& grid = m_meltTable;
    if (grid.GetRowCount() == 0) {
        return kEmptyGrid;
    }
    auto& rows = theApp.m_meltParams;
    for (int row = 0; row < grid.GetRowCount() && row < static_cast<int>(rows.size()); ++row) {
        rows[static_cast<size_t>(row)].strDye = grid.GetCellText(row, MELT_DYE);
    }
    return kDone;
}

void CSystemSetDlg::SaveFilters()
{
    // Read before the list is emptied: the fields were checked, so each reads whole.
    const auto read = [](const CMyNewEdit& edit) {
        // The value stays 0 when the field gives no number, so a blank field is stored as 0.
        double value = 0.0; // a blank field
        ReadNumberField(edit.GetText(), IntegerRange(0, 100), value);
        return static_cast<int>(value);
    };
    auto& filters = theApp.m_filters;
    // Emptying the list loses nothing still needed, as the new entries are read from the boxes and
    // fields.
    filters.clear();
    tagFilterItem median;
    median.bEnable = m_chkMedian.checked != 0 ? 1 : 0;
    median.nType = 1;
    median.nTimes = read(m_edMedianTimes);
    median.nParam1 = read(m_edMedianWindow);
    median.nParam2 = 0;
    // The median goes in first and the smoothing rows follow at positions 1 to kSmoothingRows,
    // switched off or not; FillFilters() relies on these positions to find each row again.
    filters.push_back(median);
    for (int row = 0; row < kSmoothingRows; ++row) {
        tagFilterItem smoothing;
        smoothing.bEnable = m_chkSmoothing[row].checked != 0 ? 1 : 0;
        smoothing.nType = 2;
        smoothing.nTimes = read(m_edTimes[row]);
        smoothing.nParam1 = read(m_edForward[row]);
        smoothing.nParam2 = read(m_edBackward[row]);
        filters.push_back(smoothing);
    }
}

// Copies nothing: it reports whether the grid and the matrix fit together. The cell values are
// stored by SaveTypedNumbers(), which passes over a matrix of the wrong shape by the same test.
int CSystemSetDlg::SaveCrosstalk(CMyLstCtrl& grid, float** matrix)
{
    if (matrix == nullptr) {
        return kNoMatrix;
    }
    const int shown = grid.GetRowCount();
    if (shown == 0) {
        return kEmptyGrid;
    }
    // The matrix may not be larger than the channels theApp holds.
    if (grid.GetColumnCount() != shown + 1 || shown >= theApp.m_nChannelCount) {
        return kShapeDiffers;
    }
    return kDone;
}

// ---- painting and commands -----------------------------------------------------------------

void CSystemSetDlg::DrawHeading(CDC& dc, int textId, int x, int y)
{
    // A small teal plus sign, then the heading.
    const CRect panel = PanelRect();
    const int left = panel.left + ScaleX(x);
    // The text box is 40 high, so y + 20 is its middle and the sign is centred on the text. The
    // sign is a 12 by 4 bar crossed by a 4 by 12 bar, in pixels that are not scaled.
    const int middle = panel.top + ScaleY(y + 20);
    dc.FillSolidRect(left, middle - 2, 12, 4, kMarkColour);
    dc.FillSolidRect(left + 4, middle - 6, 4, 12, kMarkColour);
    const CRect text(left + 20, panel.top + ScaleY(y), left + ScaleX(kTableWidth),
                     panel.top + ScaleY(y + 40));
    DrawKitText(dc, Text(textId), text, font, textColour,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CSystemSetDlg::DrawFilterLabels(CDC& dc, const CRect& panel)
{
    // The offsets repeat those of the fields in Layout() and must move with them: a median label
    // ends at 180 + 90 = 270, 10 before its field at 280.
    const int right = kPanelWidth - kRightColumn;
    const auto label = [&](const char16_t* text, int x, int top, int width, UINT align) {
        const CRect rect(panel.left + ScaleX(x), panel.top + ScaleY(top), panel.left + ScaleX(x + width),
                         panel.top + ScaleY(top + kEditHeight));
        DrawKitText(dc, text, rect, font, textColour, align | DT_VCENTER | DT_SINGLELINE);
    };
    const UINT rightAligned = DT_RIGHT;
    label(u"nWnd", right + 180, kMedianTop - 10, 90, rightAligned);
    label(u"Times", right + 380, kMedianTop - 10, 90, rightAligned);
    // The column heads sit above the first smoothing row: 530 - 10 - 40 - 5 = 475, so they end at
    // 515, just over the fields that start at 520.
    const int headTop = kSmoothingTops[0] - 10 - kEditHeight - 5;
    label(u"Forward-M", right + 80, headTop, 190, DT_LEFT);
    label(u"Backward-N", right + 280, headTop, 190, DT_LEFT);
    label(u"Times", right + 480, headTop, 190, DT_LEFT);
}

// Paints the card, its headings and the filter labels as background, since none of them is a
// window of its own. Returning TRUE tells Windows that the background is done, so it is not filled
// again over the card.
BOOL CSystemSetDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look;
    look.card = PanelRect();
    look.titleHeight = m_nTitleHeight;
    look.cornerRadius = kCornerRadius;
    look.borderWidth = 1.0f;
    look.title = Text(kTextTitle);
    look.titleFont = &font;
    look.titleColour = 0xFFFFFF;
    PaintPopupCard(pDC, client, m_backdrop, look, [this, &look](CDC& dc) {
        const int right = kPanelWidth - kRightColumn;
        // The distances put a heading in the free strip over its grid. This one starts at 110 - 45
        // = 65, below the title bar of 60, and the crosstalk heading on the right uses the same
        // height so that both line up.
        DrawHeading(dc, kTextAmplifyHeading, kAmplifyTableRect[0], kAmplifyTableRect[1] - 45);
        DrawHeading(dc, kTextAmplifyCrosstalkHeading, right, 110 - 45);
        DrawHeading(dc, kTextMeltHeading, kMeltTableRect[0], kMeltTableRect[1] - 40);
        DrawHeading(dc, kTextMeltCrosstalkHeading, kMeltCrosstalkRect[0], kMeltCrosstalkRect[1] - 40);
        DrawHeading(dc, kTextFilterHeading, right, 365);
        DrawFilterLabels(dc, look.card);
    });
    return TRUE;
}

// Handles the card's own buttons and leaves other commands to the base class. Cancel has nothing
// to undo, because edits stay in the controls until Save() stores them.
BOOL CSystemSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDC_SAVE) {
        Save();
        return TRUE;
    }
    if (id == IDC_CANCEL) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (id == IDC_DEFAULT) {
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}
