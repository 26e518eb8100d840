#pragma once

#include "analysis/AmplifyParaGrid.h"
#include "analysis/CParamPopupDlg.h"
#include "controls/CMyButton.h"
#include "controls/CMyLstCtrl.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CString.h"

class CDataAnalysisPara;
struct tagAnaAmplifyPara;

// The amplification parameters of an experiment on a grid: one line per row of the parameters
// (the turbidity row is never shown), the channel lines first, then the added target lines. Save
// checks the lines, writes them into the rows in place, adds and removes rows to match, and sets
// m_bChanged when anything the analysis uses differs.
class CAnaAmlParamDlg : public CParamPopupDlg
{
public:
    static constexpr UINT kAddTargetId = 11367;
    static constexpr UINT kDeleteTargetId = 11368;
    static constexpr UINT kSaveId = 11184;
    static constexpr UINT kCancelId = 11185;
    static constexpr int kDyeListLimit = 100;

    enum eColumn
    {
        COL_NUMBER = AMPLIFY_GRID_NUMBER,
        COL_DYE = AMPLIFY_GRID_DYE,
        COL_TARGET = AMPLIFY_GRID_TARGET,
        COL_AUTO_BASELINE = AMPLIFY_GRID_AUTO_BASELINE,
        COL_BASELINE_START = AMPLIFY_GRID_BASELINE_START,
        COL_BASELINE_END = AMPLIFY_GRID_BASELINE_END,
        COL_AUTO_THRESHOLD = AMPLIFY_GRID_AUTO_THRESHOLD,
        COL_RN_THRESHOLD = AMPLIFY_GRID_RN_THRESHOLD,
        COL_DELTA_RN_THRESHOLD = AMPLIFY_GRID_DELTA_RN_THRESHOLD,
        COL_LIMIT = AMPLIFY_GRID_LIMIT,
        COL_CUT_OFF = AMPLIFY_GRID_CUT_OFF,
        COLUMN_COUNT = AMPLIFY_GRID_COLUMNS
    };

    // channelCount: the experiment's channels; the lines standing for them can be neither
    // deleted nor given another dye.
    explicit CAnaAmlParamDlg(CDataAnalysisPara* para, int channelCount = 6);
    ~CAnaAmlParamDlg() override = default;

    BOOL OnInitDialog() override;

    void AddTarget();
    void DeleteTargets();
    // Checks and stores the lines; false (dialog left open, nothing stored) after a tip.
    bool Save();

    int m_bChanged = 0;
    int m_nChannelLines = 5;
    // Per kind (0 normalised, 1 delta-Rn): the rows hold that threshold as a logarithm. The opener
    // sets it from the experiment; it sets the range a typed threshold must be in.
    bool m_bLogThresholds[2] = {false, false};
    CDataAnalysisPara* m_pPara = nullptr; // not owned
    CLinkList<CString> m_dyeNames;        // bounded to kDyeListLimit

    CMyLstCtrl m_grid;
    CMyButton m_btnAddTarget{FALSE};
    CMyButton m_btnDeleteTarget{FALSE};
    CMyButton m_btnSave{FALSE};
    CMyButton m_btnCancel{FALSE};

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSave() override { Save(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void CreateColumns();
    void Layout();
    void FillGrid();
    void OfferDyes(int line);
    void UpdateDeleteButton();
    // The tip text id of the first line that cannot be stored, 0 when all can.
    int FindInvalidLine() const;
    // The message for the first typed number that is refused, empty when all are numbers in range.
    CString FindRefusedNumber() const;
    // The row a line is stored into (the turbidity row skipped), null for a line beyond the rows.
    const tagAnaAmplifyPara* RowOfLine(int line) const;
    void StoreLines();
    bool StoreLine(int line, tagAnaAmplifyPara& row) const;
    bool ReadCheck(int line, int col) const;
};
