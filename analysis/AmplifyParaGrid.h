#pragma once

// The grid of amplification parameter rows that the parameter dialog and the project editor
// both show: one line per row, its columns in this order.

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
    AMPLIFY_GRID_MANUAL_1,
    AMPLIFY_GRID_MANUAL_2,
    AMPLIFY_GRID_LIMIT,
    AMPLIFY_GRID_CUT_OFF,
    AMPLIFY_GRID_COLUMNS
};

// Text ids of the column titles.
inline constexpr int kAmplifyGridTitles[AMPLIFY_GRID_COLUMNS] = {111, 112, 53,  294, 114, 115,
                                                                 117, 118, 119, 279, 280};

// Writes row into an existing line, numbered line + 1, without redrawing.
void WriteAmplifyGridLine(CMyLstCtrl& grid, int line, const tagAnaAmplifyPara& row);
// A checked automatic box locks the manual values it replaces: the baseline's start and end, the
// threshold's two values.
void LinkAutomaticColumns(CMyLstCtrl& grid);
