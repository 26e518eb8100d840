/*
 * Shows one grid line per amplification row of the given parameters, except turbidity rows, lets
 * only the cut-off column be typed in, and writes changed values back into the same rows on
 * confirmation. The opener sets m_pPara first, because OnInitDialog fills the grid from it. A line
 * keeps no link to its row: RowOfLine finds the row again from the target and dye texts on the
 * line. Confirming goes over the lines twice, first to check and then to store, so a refused value
 * leaves the parameters untouched.
 */
#include "simple/CVexaCutOffDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "controls/ParamRanges.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/language/LanguageText.h"
#include "simple/VexaPopupLook.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kVexaCutOffTextTitle = 485;
constexpr int kVexaCutOffColumnTitles[CVexaCutOffDlg::COLUMN_COUNT] = {29, 112, 53, 486};
// The cut-off column has no width here: CreateColumns gives it what the other three leave.
constexpr int kVexaCutOffColumnWidths[CVexaCutOffDlg::COLUMN_COUNT - 1] = {80, 120, 250};
constexpr int kVexaCutOffGridWidth = 668;
constexpr int kVexaCutOffRowHeight = 50;
const CString kVexaCutOffTurbidityDye = u"MOT";

} // namespace

bool ParseCutOff(const CString& text, double& value)
{
    return ReadNumberField(text, CutOffRange(), value) == kFieldNumber;
}

// Compares whole hundredths instead of the doubles themselves, so rounding noise does not count as
// a change: 35.00 and 35.01 become 3500 and 3501 and differ.
bool CutOffsDiffer(double before, double after)
{
    return std::llround(before * 100.0) != std::llround(after * 100.0);
}

CVexaCutOffDlg::CVexaCutOffDlg() : CParamPopupDlg(VexaPopupFrame(700, 700, 60, kVexaCutOffTextTitle)) {}

BOOL CVexaCutOffDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    InitFrame(kVexaPopupFontSize, kVexaPopupFontSize);
    CreateSaveCancel(m_btnOk, kOkId, m_btnCancel, kCancelId, kVexaButtonFontSize);
    m_grid.Create(CMyLstCtrl::kTemplate, this);
    // While a value is typed, Esc cancels the popup; Enter keeps the grid's meaning (the value
    // is taken), and a second Enter, with the grid focused, confirms.
    m_grid.m_edit.escapeToDialog = 1;
    Place(m_grid, 16, 80, kVexaCutOffGridWidth, 505);
    Place(m_btnOk, 300, 620, 160, 60);
    Place(m_btnCancel, 500, 620, 160, 60);
    PaintAround({&m_grid, &m_btnOk, &m_btnCancel});
    CreateColumns();
    FillCutOffGrid();
    m_grid.ShowWindow(SW_SHOW);
    return TRUE;
}

void CVexaCutOffDlg::CreateColumns()
{
    StyleVexaPopupGrid(m_grid, 60, kVexaCutOffRowHeight);
    int used = 0;
    for (int col = 0; col < COLUMN_COUNT; ++col) {
        m_grid.InsertColumn(col, Text(kVexaCutOffColumnTitles[col]), FALSE);
        if (col < COLUMN_COUNT - 1) {
            m_grid.SetColumnWidth(col, ScaleX(kVexaCutOffColumnWidths[col]));
            used += ScaleX(kVexaCutOffColumnWidths[col]);
        }
        m_grid.GetColumn(col)->bReadOnly = col == COL_CUT_OFF ? 0 : 1;
    }
    // Subtracts the widths as they were scaled one by one, so their rounding ends up in this
    // column and the four still fill the grid. Unscaled, that is 668 - (80 + 120 + 250) = 218,
    // less the two borders.
    m_grid.SetColumnWidth(COL_CUT_OFF,
                          std::max(0, ScaleX(kVexaCutOffGridWidth) - used - 2 * m_grid.m_nBorderWidth));
    tagColumnInfo* cutOff = m_grid.GetColumn(COL_CUT_OFF);
    cutOff->bTextEditable = 1;
    cutOff->numLimit = GridNumLimit();
    cutOff->numLimit.bReal = 1;
}

void CVexaCutOffDlg::FillCutOffGrid()
{
    if (m_pPara == nullptr || m_grid.GetSafeHwnd() == nullptr) {
        return;
    }
    m_grid.DeleteAllRows(FALSE);
    for (int i = 0; i < m_pPara->GetAmplifyParaCount(); ++i) {
        const tagAnaAmplifyPara* row = m_pPara->GetAmplifyParaBy(i);
        // A skipped row takes no line but keeps its number: if the second of three rows is
        // turbidity, the lines show 1 and 3. A line index is therefore not a row index.
        if (row == nullptr || row->strDye == kVexaCutOffTurbidityDye) {
            continue;
        }
        const int line = m_grid.GetRowCount();
        m_grid.InsertRowEx(line, ScaleY(kVexaCutOffRowHeight), FALSE);
        CString number;
        number.Format(u"%d", i + 1);
        m_grid.SetCellText(number, line, COL_NUMBER, FALSE);
        m_grid.SetCellText(row->strDye, line, COL_DYE, FALSE);
        m_grid.SetCellText(row->strTarget, line, COL_TARGET, FALSE);
        m_grid.SetCellText(TwoDecimals(row->dCutOff), line, COL_CUT_OFF, FALSE);
    }
    m_grid.Invalidate();
}

void CVexaCutOffDlg::OnConfirm()
{
    // Any edit in progress has to end before the cells are read below.
    m_grid.EndEdit();
    m_bChanged = 0;
    // All lines are checked before the first one is stored; on a refusal the popup stays open with
    // the typed texts.
    if (const CString refused = FirstRefusedCutOff(); !refused.IsEmpty()) {
        ShowWarning(refused + u" " + Text(1466));
        return;
    }
    if (m_pPara != nullptr) {
        for (int line = 0; line < m_grid.GetRowCount(); ++line) {
            StoreRow(line);
        }
    }
    EndDialog(IDOK);
}

// Uses m_pPara without a test, so callers must have checked it, as OnConfirm and
// FirstRefusedCutOff do.
tagAnaAmplifyPara* CVexaCutOffDlg::RowOfLine(int line) const
{
    const CString dye = m_grid.GetCellText(line, COL_DYE);
    tagAnaAmplifyPara* row = m_pPara->GetAmplifyParaByTarget(m_grid.GetCellText(line, COL_TARGET), dye);
    return row != nullptr ? row : m_pPara->GetAmplifyParaByDye(dye);
}

// A stored 35.004 is shown as 35.00. As long as the cell reads 35.00 the line counts as untouched,
// so it is neither range-checked nor rounded, and an old value outside the range does not block
// OK.
bool CVexaCutOffDlg::ShowsStoredValue(int line, const tagAnaAmplifyPara& row) const
{
    CString shown;
    shown.Format(u"%.2f", row.dCutOff);
    return m_grid.GetCellText(line, COL_CUT_OFF) == shown;
}

// Without parameters the loop never starts and the result is empty, which OnConfirm takes as
// nothing refused.
CString CVexaCutOffDlg::FirstRefusedCutOff() const
{
    for (int line = 0; m_pPara != nullptr && line < m_grid.GetRowCount(); ++line) {
        const tagAnaAmplifyPara* row = RowOfLine(line);
        if (row == nullptr || ShowsStoredValue(line, *row)) {
            continue;
        }
        const CString text = m_grid.GetCellText(line, COL_CUT_OFF);
        double value = 0.0;
        const int result = ReadNumberField(text, CutOffRange(), value);
        if (result != kFieldNumber) {
            const CString field = m_grid.GetCellText(line, COL_TARGET) + u" (" +
                                  m_grid.GetCellText(line, COL_DYE) + u"), " +
                                  m_grid.GetColumnTitle(COL_CUT_OFF);
            return NumberRefusalText(field, text, CutOffRange(), result);
        }
    }
    return CString();
}

void CVexaCutOffDlg::StoreRow(int line)
{
    tagAnaAmplifyPara* row = RowOfLine(line);
    double value = 0.0;
    if (row == nullptr || ShowsStoredValue(line, *row) ||
        !ParseCutOff(m_grid.GetCellText(line, COL_CUT_OFF), value)) {
        return;
    }
    // With 35.004 stored, typing 35.0 gets this far but is the same at two decimals, so the row
    // keeps 35.004 and m_bChanged stays as it was.
    if (CutOffsDiffer(row->dCutOff, value)) {
        row->dCutOff = value;
        m_bChanged = 1;
    }
}
