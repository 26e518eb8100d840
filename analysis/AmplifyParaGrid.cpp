/*
 * Moves one line of amplification parameters between a tagAnaAmplifyPara row and the grid.
 * WriteAmplifyGridLine puts the row out as text and check marks, and ReadAmplifyGridNumbers later
 * takes the six numeric cells back by comparing each with the text the row would give. The two
 * therefore depend on the same formatting, IntText for whole numbers and TwoDecimals for the
 * others. The reader fills a separate tagAmplifyGridNumbers and leaves the row alone, so a caller
 * can check a line before it stores anything.
 */
#include "analysis/AmplifyParaGrid.h"

#include "analysis/AnalysisParaRows.h"
#include "controls/CMyLstCtrl.h"
#include "controls/HelperFunctions.h"
#include "controls/ParamRanges.h"
#include "external/cyclonix/AnalysisParaRecords.h"
#include "platform/CString.h"

namespace {

CString LineField(const CMyLstCtrl& grid, int line, int col)
{
    return GridFieldName(line + 1, grid.GetColumnTitle(col));
}

} // namespace

CString ReadAmplifyGridNumbers(const CMyLstCtrl& grid, int line, const tagAnaAmplifyPara& row,
                               const bool logThresholds[2], tagAmplifyGridNumbers& numbers)
{
    // Starts from the row's exact values, because an unchanged cell is skipped below and its
    // number must already be in place.
    numbers = {row.nBaselineStart,    row.nBaselineEnd, row.dNormThreshold,
               row.dDeltaRnThreshold, row.dLimitPara,   row.dCutOff};
    // Each entry sets exactly one of pInteger and pReal; the loop uses the one that is not null to
    // choose both the format and the target.
    const struct
    {
        int nCol;
        int* pInteger;
        double* pReal;
        tagNumberRange range;
    } cells[] = {
        {AMPLIFY_GRID_BASELINE_START, &numbers.nBaselineStart, nullptr, BaselineCycleRange()},
        {AMPLIFY_GRID_BASELINE_END, &numbers.nBaselineEnd, nullptr, BaselineCycleRange()},
        {AMPLIFY_GRID_RN_THRESHOLD, nullptr, &numbers.dNormThreshold, ThresholdRange(logThresholds[0])},
        {AMPLIFY_GRID_DELTA_RN_THRESHOLD, nullptr, &numbers.dDeltaRnThreshold,
         ThresholdRange(logThresholds[1])},
        {AMPLIFY_GRID_LIMIT, nullptr, &numbers.dLimitPara, CutOffRange()},
        {AMPLIFY_GRID_CUT_OFF, nullptr, &numbers.dCutOff, CutOffRange()},
    };
    for (const auto& cell : cells) {
        const CString text = grid.GetCellText(line, cell.nCol);
        // The target still holds the row's value here, since each column appears once in the
        // table. A row value of 0.126 is shown as 0.13: a cell reading 0.13 keeps 0.126, while one
        // reading 0.14 is parsed and replaces it.
        const CString shown = cell.pInteger != nullptr ? IntText(*cell.pInteger) : TwoDecimals(*cell.pReal);
        if (text == shown) {
            continue;
        }
        double value = 0.0;
        const int result = ReadNumberField(text, cell.range, value);
        if (result != kFieldNumber) {
            return NumberRefusalText(LineField(grid, line, cell.nCol), text, cell.range, result);
        }
        if (cell.pInteger != nullptr) {
            *cell.pInteger = static_cast<int>(value);
        } else {
            *cell.pReal = value;
        }
    }
    return CString();
}

// Keep these formats the same as in ReadAmplifyGridNumbers. If one side changed alone, untouched
// cells would look typed and would be parsed back from their rounded text.
void WriteAmplifyGridLine(CMyLstCtrl& grid, int line, const tagAnaAmplifyPara& row)
{
    grid.SetCellText(IntText(line + 1), line, AMPLIFY_GRID_NUMBER, FALSE);
    grid.SetCellText(row.strDye, line, AMPLIFY_GRID_DYE, FALSE);
    grid.SetCellText(row.strTarget, line, AMPLIFY_GRID_TARGET, FALSE);
    grid.SetCellCheck(line, AMPLIFY_GRID_AUTO_BASELINE, row.bAutoBaseline != 0 ? 1 : 0, FALSE);
    grid.SetCellText(IntText(row.nBaselineStart), line, AMPLIFY_GRID_BASELINE_START, FALSE);
    grid.SetCellText(IntText(row.nBaselineEnd), line, AMPLIFY_GRID_BASELINE_END, FALSE);
    grid.SetCellCheck(line, AMPLIFY_GRID_AUTO_THRESHOLD, IsAutoThreshold(row) ? 1 : 0, FALSE);
    grid.SetCellText(TwoDecimals(row.dNormThreshold), line, AMPLIFY_GRID_RN_THRESHOLD, FALSE);
    grid.SetCellText(TwoDecimals(row.dDeltaRnThreshold), line, AMPLIFY_GRID_DELTA_RN_THRESHOLD, FALSE);
    grid.SetCellText(TwoDecimals(row.dLimitPara), line, AMPLIFY_GRID_LIMIT, FALSE);
    grid.SetCellText(TwoDecimals(row.dCutOff), line, AMPLIFY_GRID_CUT_OFF, FALSE);
}

void LinkAutomaticColumns(CMyLstCtrl& grid)
{
    CLinkList<int>& baseline = grid.m_mapColumnLinks[AMPLIFY_GRID_AUTO_BASELINE];
    // Emptied first, so that linking the same grid again does not list a column twice.
    baseline.RemoveAll();
    baseline.AddTail(AMPLIFY_GRID_BASELINE_START);
    baseline.AddTail(AMPLIFY_GRID_BASELINE_END);
    CLinkList<int>& threshold = grid.m_mapColumnLinks[AMPLIFY_GRID_AUTO_THRESHOLD];
    threshold.RemoveAll();
    threshold.AddTail(AMPLIFY_GRID_RN_THRESHOLD);
    threshold.AddTail(AMPLIFY_GRID_DELTA_RN_THRESHOLD);
    grid.SetLinkValue(u"FALSE", 0, FALSE);
    grid.SetLinkValue(u"TRUE", 1, FALSE);
}
