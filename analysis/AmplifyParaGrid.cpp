#include "analysis/AmplifyParaGrid.h"

#include "analysis/AnalysisParaRows.h"
#include "controls/CMyLstCtrl.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/AnalysisParaRecords.h"
#include "platform/CString.h"

void WriteAmplifyGridLine(CMyLstCtrl& grid, int line, const tagAnaAmplifyPara& row)
{
    grid.SetCellText(IntText(line + 1), line, AMPLIFY_GRID_NUMBER, FALSE);
    grid.SetCellText(row.strDye, line, AMPLIFY_GRID_DYE, FALSE);
    grid.SetCellText(row.strTarget, line, AMPLIFY_GRID_TARGET, FALSE);
    grid.SetCellCheck(line, AMPLIFY_GRID_AUTO_BASELINE, row.bAutoBaseline != 0 ? 1 : 0, FALSE);
    grid.SetCellText(IntText(row.nBaselineStart), line, AMPLIFY_GRID_BASELINE_START, FALSE);
    grid.SetCellText(IntText(row.nBaselineEnd), line, AMPLIFY_GRID_BASELINE_END, FALSE);
    grid.SetCellCheck(line, AMPLIFY_GRID_AUTO_THRESHOLD, IsAutoThreshold(row) ? 1 : 0, FALSE);
    grid.SetCellText(TwoDecimals(row.dManualPara1), line, AMPLIFY_GRID_MANUAL_1, FALSE);
    grid.SetCellText(TwoDecimals(row.dManualPara2), line, AMPLIFY_GRID_MANUAL_2, FALSE);
    grid.SetCellText(TwoDecimals(row.dLimitPara), line, AMPLIFY_GRID_LIMIT, FALSE);
    grid.SetCellText(TwoDecimals(row.dCutOff), line, AMPLIFY_GRID_CUT_OFF, FALSE);
}

void LinkAutomaticColumns(CMyLstCtrl& grid)
{
    CLinkList<int>& baseline = grid.m_mapColumnLinks[AMPLIFY_GRID_AUTO_BASELINE];
    baseline.RemoveAll();
    baseline.AddTail(AMPLIFY_GRID_BASELINE_START);
    baseline.AddTail(AMPLIFY_GRID_BASELINE_END);
    CLinkList<int>& threshold = grid.m_mapColumnLinks[AMPLIFY_GRID_AUTO_THRESHOLD];
    threshold.RemoveAll();
    threshold.AddTail(AMPLIFY_GRID_MANUAL_1);
    threshold.AddTail(AMPLIFY_GRID_MANUAL_2);
    grid.SetLinkValue(u"FALSE", 0, FALSE);
    grid.SetLinkValue(u"TRUE", 1, FALSE);
}
