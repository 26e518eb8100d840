/*
 * Shows the amplification rows in an editable grid and writes them back only when Save accepts
 * every line. Until then, adding, deleting and typing change the grid alone. Lines and rows are
 * matched by position with the turbidity row skipped, and FillGrid, RowOfLine and StoreLines all
 * have to count that way. m_nChannelLines divides the grid: lines below it stand for channels and
 * are kept, and those from it onward are targets that may be removed. Save ends the open edit,
 * checks dyes and duplicates, checks the numbers, and then stores and closes.
 */
#include "analysis/CAnaAmlParamDlg.h"

#include "analysis/AnalysisParaRows.h"
#include "controls/CMyGeneTipDlg.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/language/LanguageText.h"
#include "platform/NumberParsing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kAnaAmlParamTextTitle = 100;
constexpr int kTextNoDye = 489;
constexpr int kTextDuplicate = 490;
constexpr int kAnaAmlParamTextAddTarget = 522;
constexpr int kAnaAmlParamTextDeleteTarget = 523;
// Design widths; the last column takes what is left of the grid.
constexpr int kAnaAmlParamColumnWidths[CAnaAmlParamDlg::COLUMN_COUNT - 1] = {32, 72, 72, 80, 80,
                                                                             80, 80, 90, 90, 90};
constexpr int kGridX = 10;
constexpr int kGridY = 70;
constexpr int kGridWidth = 849;
constexpr int kGridHeight = 446;
constexpr int kButtonY = 534;
constexpr int kAnaAmlParamButtonWidth = 120;
constexpr int kAnaAmlParamButtonHeight = 40;
constexpr int kAnaAmlParamHeaderHeight = 28;
constexpr int kLineHeight = 35;
constexpr int kNewLineHeight = 24;
constexpr int kBaselineMinimum = 1;
constexpr int kBaselineMaximum = 100;

// Values are shown with two decimals, so they count as changed only when those differ. Rounded,
// not truncated: 0.29 is 28.999... times 100, and truncation would take 0.28 -> 0.29 for no change.
bool DiffersAtTwoDecimals(double a, double b)
{
    return std::llround(a * 100.0) != std::llround(b * 100.0);
}

// Limits entry in the two baseline columns to whole numbers from 1 to 100. Save checks the same
// cells against BaselineCycleRange, so a change of range has to be made in both places.
tagNumLimit BaselineRule()
{
    tagNumLimit rule = GridNumLimit();
    rule.bIntegerOnly = 1;
    rule.bCheckMin = 1;
    rule.dMin = kBaselineMinimum;
    rule.bCheckMax = 1;
    rule.dMax = kBaselineMaximum;
    return rule;
}

} // namespace

CAnaAmlParamDlg::CAnaAmlParamDlg(CDataAnalysisPara* para, int channelCount)
    : CParamPopupDlg(tagFrame{.nWidth = 865, .nHeight = 586, .nTitleTextId = kAnaAmlParamTextTitle}),
      m_pPara(para)
{
    m_dyeNames.maxCount = kDyeListLimit;
    m_dyeNames.bounded = 1;
    // Must be known before FillGrid runs, which uses it to tell channel lines from targets. Null
    // parameters give 0.
    m_nChannelLines = GetChannelLineCount(para, channelCount);
}

BOOL CAnaAmlParamDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    InitFrame(16, 17);
    // The order matters: Layout sets the widths of columns that CreateColumns inserts, and
    // FillGrid writes into those columns. The grid is shown last, once it is filled.
    CreateControls();
    CreateColumns();
    Layout();
    FillGrid();
    m_grid.ShowWindow(SW_SHOW);
    return TRUE;
}

void CAnaAmlParamDlg::CreateControls()
{
    m_grid.Create(CMyLstCtrl::kTemplate, this);
    const CRect none(0, 0, 0, 0);
    m_btnAddTarget.Create(u"增加目标", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, none, this, kAddTargetId);
    m_btnDeleteTarget.Create(u"删除目标", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, none, this,
                             kDeleteTargetId);
    StyleOkButton(m_btnAddTarget, 18);
    StyleOkButton(m_btnDeleteTarget, 18);
    m_btnAddTarget.SetWindowText(Text(kAnaAmlParamTextAddTarget));
    m_btnDeleteTarget.SetWindowText(Text(kAnaAmlParamTextDeleteTarget));
    // Nothing is selected yet; UpdateDeleteButton enables the button once a target line is
    // clicked.
    m_btnDeleteTarget.EnableButton(FALSE);
    CreateSaveCancel(m_btnSave, kSaveId, m_btnCancel, kCancelId);
}

void CAnaAmlParamDlg::CreateColumns()
{
    m_grid.SetSingleSelect();
    m_grid.m_bNotifyClicks = 1;
    m_grid.m_nHeaderHeight = ScaleY(kAnaAmlParamHeaderHeight);
    m_grid.m_nRowHeight = ScaleY(kLineHeight);
    StyleParamGrid(m_grid, 15, 16);
    for (int col = 0; col < COLUMN_COUNT; ++col) {
        m_grid.InsertColumn(col, Text(kAmplifyGridTitles[col]), FALSE);
    }
    // The dye is not typed on any line. Added targets choose it from the list that OfferDyes
    // attaches to their cell.
    for (int col : {COL_NUMBER, COL_DYE}) {
        m_grid.GetColumn(col)->bTextEditable = 0;
    }
    for (int col : {COL_TARGET, COL_BASELINE_START, COL_BASELINE_END, COL_RN_THRESHOLD,
                    COL_DELTA_RN_THRESHOLD, COL_LIMIT, COL_CUT_OFF}) {
        m_grid.GetColumn(col)->bTextEditable = 1;
    }
    for (int col : {COL_AUTO_BASELINE, COL_AUTO_THRESHOLD}) {
        m_grid.GetColumn(col)->bCheckColumn = 1;
    }
    for (int col : {COL_BASELINE_START, COL_BASELINE_END}) {
        m_grid.GetColumn(col)->numLimit = BaselineRule();
    }
    LinkAutomaticColumns(m_grid);
}

void CAnaAmlParamDlg::Layout()
{
    Place(m_grid, kGridX, kGridY, kGridWidth, kGridHeight);
    // Adds up the widths after scaling, so that rounding in single columns ends up in the last
    // one. Unscaled, the ten fixed columns take 766 of 849, which leaves 83 less both borders for
    // the cut-off column.
    int used = 0;
    for (int col = 0; col < COLUMN_COUNT - 1; ++col) {
        m_grid.SetColumnWidth(col, ScaleX(kAnaAmlParamColumnWidths[col]));
        used += ScaleX(kAnaAmlParamColumnWidths[col]);
    }
    const int inside = ScaleX(kGridWidth) - 2 * m_grid.m_nBorderWidth;
    m_grid.SetColumnWidth(COL_CUT_OFF, std::max(0, inside - used));
    // Long titles break into two lines inside the grid's width instead of being cut short.
    m_grid.FitHeaderToTitles(ScaleY(kAnaAmlParamHeaderHeight), inside);
    Place(m_btnAddTarget, 20, kButtonY, kAnaAmlParamButtonWidth, kAnaAmlParamButtonHeight);
    Place(m_btnDeleteTarget, 155, kButtonY, kAnaAmlParamButtonWidth, kAnaAmlParamButtonHeight);
    Place(m_btnSave, 567, kButtonY, kAnaAmlParamButtonWidth, kAnaAmlParamButtonHeight);
    Place(m_btnCancel, 701, kButtonY, kAnaAmlParamButtonWidth, kAnaAmlParamButtonHeight);
    PaintAround({&m_grid, &m_btnAddTarget, &m_btnDeleteTarget, &m_btnSave, &m_btnCancel});
}

void CAnaAmlParamDlg::FillGrid()
{
    m_grid.DeleteAllRows(FALSE);
    if (m_pPara == nullptr) {
        return;
    }
    int line = 0;
    for (int i = 0; i < m_pPara->GetAmplifyParaCount(); ++i) {
        const tagAnaAmplifyPara* row = m_pPara->GetAmplifyParaBy(i);
        if (row == nullptr || row->IsTurbidityRow()) {
            continue;
        }
        m_grid.InsertRowEx(line, ScaleY(kNewLineHeight), FALSE);
        WriteAmplifyGridLine(m_grid, line, *row);
        if (line < m_nChannelLines) {
            // Channel lines come first, so the list of dyes is complete by the time the first
            // target line is offered it.
            m_dyeNames.AddTail(row->strDye);
            m_grid.GetCell(line, COL_DYE)->bReadOnly = 1;
        } else {
            OfferDyes(line);
        }
        ++line;
    }
    m_grid.SetRowHeight(ScaleY(kLineHeight));
    m_grid.Invalidate();
}

void CAnaAmlParamDlg::OfferDyes(int line)
{
    m_grid.SetCellComboItems(line, COL_DYE, m_dyeNames);
}

// Only the grid grows here. StoreLines creates the row on Save, when it finds no row for the line.
void CAnaAmlParamDlg::AddTarget()
{
    const tagAnaAmplifyPara defaults;
    const int line = m_grid.GetRowCount();
    m_grid.InsertRowEx(line, ScaleY(kLineHeight), FALSE);
    WriteAmplifyGridLine(m_grid, line, defaults);
    OfferDyes(line);
    m_grid.Invalidate();
}

void CAnaAmlParamDlg::DeleteTargets()
{
    std::vector<int> lines;
    for (int line : m_grid.GetSelectedRows()) {
        // The channel lines stand for the channels' own rows, which the analysis indexes by channel.
        if (line >= m_nChannelLines) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return;
    }
    const int first = *std::min_element(lines.begin(), lines.end());
    m_grid.DeleteRows(lines, FALSE);
    if (first < m_grid.GetRowCount()) {
        m_grid.SetRowNumbers(first, COL_NUMBER);
    }
    m_grid.Invalidate();
    m_btnDeleteTarget.EnableButton(FALSE);
}

void CAnaAmlParamDlg::UpdateDeleteButton()
{
    const std::vector<int> selected = m_grid.GetSelectedRows();
    // Without a selection the button keeps its state. Testing the first selected line is enough
    // because the grid is set to single selection, and DeleteTargets filters out channel lines
    // again.
    if (selected.empty()) {
        return;
    }
    m_btnDeleteTarget.EnableButton(selected.front() >= m_nChannelLines ? TRUE : FALSE);
}

// Dye and target together must be unique, since FindAmplifyRow looks a row up by that pair. Two
// lines with the same dye and an empty target are therefore duplicates as well. Each line is
// compared only with later ones, so each pair is tested once.
int CAnaAmlParamDlg::FindInvalidLine() const
{
    const int lines = m_grid.GetRowCount();
    for (int i = 0; i < lines; ++i) {
        const CString dye = m_grid.GetCellText(i, COL_DYE);
        if (dye.IsEmpty()) {
            return kTextNoDye;
        }
        const CString target = m_grid.GetCellText(i, COL_TARGET);
        for (int j = i + 1; j < lines; ++j) {
            if (m_grid.GetCellText(j, COL_DYE) == dye && m_grid.GetCellText(j, COL_TARGET) == target) {
                return kTextDuplicate;
            }
        }
    }
    return 0;
}

bool CAnaAmlParamDlg::Save()
{
    // An open cell edit is ended before any cell is read. Both checks then run over the whole grid
    // before StoreLines, so a refusal on the last line leaves every row as it was.
    m_grid.EndEdit();
    if (const int tip = FindInvalidLine(); tip != 0) {
        ShowTip(Text(tip));
        return false;
    }
    if (const CString refused = FindRefusedNumber(); !refused.IsEmpty()) {
        ShowWarning(refused + u" " + Text(1466));
        return false;
    }
    StoreLines();
    EndDialog(IDOK);
    return true;
}

const tagAnaAmplifyPara* CAnaAmlParamDlg::RowOfLine(int line) const
{
    if (m_pPara == nullptr) {
        return nullptr;
    }
    int k = 0;
    for (int i = 0; i <= line; ++i, ++k) {
        const tagAnaAmplifyPara* row = m_pPara->GetAmplifyParaBy(k);
        if (row != nullptr && row->IsTurbidityRow()) {
            ++k;
        }
    }
    return m_pPara->GetAmplifyParaBy(k - 1);
}

CString CAnaAmlParamDlg::FindRefusedNumber() const
{
    // Stands in for the row of an added line, matching the fresh row StoreLines will create, so
    // unchanged default cells pass as unchanged in both places.
    const tagAnaAmplifyPara defaults;
    for (int line = 0; line < m_grid.GetRowCount(); ++line) {
        const tagAnaAmplifyPara* row = RowOfLine(line);
        tagAmplifyGridNumbers numbers;
        const CString refused =
            ReadAmplifyGridNumbers(m_grid, line, row != nullptr ? *row : defaults, m_bLogThresholds, numbers);
        if (!refused.IsEmpty()) {
            return refused;
        }
    }
    return CString();
}

// Stores by position: after a target is deleted, the later lines move up into the rows before
// their own, and the surplus rows at the end are removed. k is the row index and runs ahead of
// line once the turbidity row is passed.
void CAnaAmlParamDlg::StoreLines()
{
    if (m_pPara == nullptr) {
        return;
    }
    int k = 0;
    for (int line = 0; line < m_grid.GetRowCount(); ++line) {
        tagAnaAmplifyPara* row = m_pPara->GetAmplifyParaBy(k);
        if (row != nullptr && row->IsTurbidityRow()) {
            row = m_pPara->GetAmplifyParaBy(++k);
        }
        if (row == nullptr) {
            row = new tagAnaAmplifyPara();
            m_pPara->AddAmplifyPara(row);
            m_bChanged = 1;
        }
        if (StoreLine(line, *row)) {
            m_bChanged = 1;
        }
        ++k;
    }
    // Rows past the last line are targets the user deleted; the turbidity row stays.
    for (int i = m_pPara->GetAmplifyParaCount() - 1; i >= k; --i) {
        if (!m_pPara->GetAmplifyParaBy(i)->IsTurbidityRow()) {
            m_pPara->DeleteOneAmplifyPara(i);
        }
    }
}

bool CAnaAmlParamDlg::ReadCheck(int line, int col) const
{
    int checked = 0;
    m_grid.GetCellCheck(line, col, checked);
    return checked != 0;
}

// Returns whether the line changes anything that counts for the analysis, which StoreLines gathers
// into m_bChanged.
bool CAnaAmlParamDlg::StoreLine(int line, tagAnaAmplifyPara& row) const
{
    bool changed = false;
    const CString dye = m_grid.GetCellText(line, COL_DYE);
    const CString target = m_grid.GetCellText(line, COL_TARGET);
    if (dye != row.strDye || target != row.strTarget) {
        changed = true;
        row.strDye = dye;
        row.strTarget = target;
    }
    const int autoBaseline = ReadCheck(line, COL_AUTO_BASELINE) ? 1 : 0;
    if (autoBaseline != row.bAutoBaseline) {
        changed = true;
        row.bAutoBaseline = autoBaseline;
    }
    tagAmplifyGridNumbers numbers;
    // Reads against the row before its numbers are overwritten, since unchanged cells take their
    // exact values from it. The returned message is not needed, because Save has already put every
    // line through FindRefusedNumber.
    ReadAmplifyGridNumbers(m_grid, line, row, m_bLogThresholds, numbers);
    const int start = numbers.nBaselineStart;
    const int end = numbers.nBaselineEnd;
    // The window only counts while the baseline is typed; it is kept either way.
    if (autoBaseline == 0 && (start != row.nBaselineStart || end != row.nBaselineEnd)) {
        changed = true;
    }
    row.nBaselineStart = start;
    row.nBaselineEnd = end;
    const int mode = ReadCheck(line, COL_AUTO_THRESHOLD) ? THRESHOLD_AUTO : THRESHOLD_MANUAL_NORMALIZED;
    if (mode != row.nThresholdMode) {
        changed = true;
        row.nThresholdMode = mode;
    }
    // A value is stored when it differs at the two decimals shown; the thresholds are the ones the
    // analysis uses, so a typed one changes the Ct once the page reprocesses.
    auto store = [&changed](double read, double& value) {
        if (DiffersAtTwoDecimals(read, value)) {
            changed = true;
            value = read;
        }
    };
    store(numbers.dNormThreshold, row.dNormThreshold);
    store(numbers.dDeltaRnThreshold, row.dDeltaRnThreshold);
    store(numbers.dLimitPara, row.dLimitPara);
    store(numbers.dCutOff, row.dCutOff);
    return changed;
}

BOOL CAnaAmlParamDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kAddTargetId:
        AddTarget();
        return TRUE;
    case kDeleteTargetId:
        DeleteTargets();
        return TRUE;
    // The save and cancel buttons are left to the base class, which reaches Save through OnSave.
    default:
        return CParamPopupDlg::OnCommand(wParam, lParam);
    }
}

LRESULT CAnaAmlParamDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Clicking a row is what re-evaluates the delete button; the message is used up here.
    if (message == CMyLstCtrl::kRowClicked) {
        UpdateDeleteButton();
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}
