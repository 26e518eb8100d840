#pragma once

// The grid of amplification parameter rows that the parameter dialog and the project editor
// both show: one line per row, its columns in this order.

#include "platform/CString.h"

class CMyLstCtrl;
struct tagAnaAmplifyPara;

enum eAmplifyGridColumn
{
    AMPLIFY_GRID_NUMBER,
    AMPLIFY_GRID_DYE,
    AMPLIFY_GRID_TARGET,
    AMPLIFY_GRID_AUTO_BASELINE,
    AMPLIFY_GRID_BASELINE_START,
    AMPLIFY_GRID_BASELINE_END,
    AMPLIFY_GRID_AUTO_THRESHOLD,
    AMPLIFY_GRID_RN_THRESHOLD,
    AMPLIFY_GRID_DELTA_RN_THRESHOLD,
    AMPLIFY_GRID_LIMIT,
    AMPLIFY_GRID_CUT_OFF,
    AMPLIFY_GRID_COLUMNS
};

// Text ids of the column titles.
inline constexpr int kAmplifyGridTitles[AMPLIFY_GRID_COLUMNS] = {111, 112, 53,  294, 114, 115,
                                                                 117, 118, 119, 279, 280};

// The numbers of one line. The "Rn threshold" and "ΔRn threshold" columns are the row's normalised
// and delta-Rn thresholds: the ones the analysis uses while the threshold is manual.
struct tagAmplifyGridNumbers
{
    int nBaselineStart = 0;
    int nBaselineEnd = 0;
    double dNormThreshold = 0.0;
    double dDeltaRnThreshold = 0.0;
    double dLimitPara = 0.0;
    double dCutOff = 0.0;
};

// Reads the line's numbers, starting from row's. A cell that still shows the row's value as the
// grid wrote it keeps the row's exact value (a threshold of 1234.567 is not cut to 1234.57 by
// opening and saving); a typed cell must be a number inside its column's range. logThresholds
// says, per kind (0 normalised, 1 delta-Rn), that the row holds its threshold as a logarithm.
// Returns the message for the first refused cell (numbers then partly read), empty when all read.
CString ReadAmplifyGridNumbers(const CMyLstCtrl& grid, int line, const tagAnaAmplifyPara& row,
                               const bool logThresholds[2], tagAmplifyGridNumbers& numbers);

// Writes row into an existing line, numbered line + 1, without redrawing.
void WriteAmplifyGridLine(CMyLstCtrl& grid, int line, const tagAnaAmplifyPara& row);
// A checked automatic box locks the manual values it replaces: the baseline's start and end, the
// threshold's two values.
void LinkAutomaticColumns(CMyLstCtrl& grid);
