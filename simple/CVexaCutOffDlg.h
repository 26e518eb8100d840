#pragma once

#include "analysis/CParamPopupDlg.h"
#include "controls/CMyButton.h"
#include "controls/CMyLstCtrl.h"

class CDataAnalysisPara;
struct tagAnaAmplifyPara;

// The cut-off value of each target of an assay, edited in place in the amplification rows of
// the given analysis parameters. The turbidity channel has none. After IDOK, m_bChanged tells
// whether any value was stored; what is saved where is the opener's business.
class CVexaCutOffDlg : public CParamPopupDlg
{
public:
    static constexpr UINT kOkId = 11307;
    static constexpr UINT kCancelId = 11308;

    enum eColumn
    {
        COL_NUMBER,
        COL_DYE,
        COL_TARGET,
        COL_CUT_OFF,
        COLUMN_COUNT
    };

    CVexaCutOffDlg();
    ~CVexaCutOffDlg() override = default;

    BOOL OnInitDialog() override;
    // (Re)fills the grid from the parameters; nothing while there are none.
    void FillCutOffGrid();
    // Stores the values that changed at two decimals and closes with IDOK.
    void OnConfirm();

    CDataAnalysisPara* m_pPara = nullptr; // not owned
    int m_bChanged = 0;

    CMyLstCtrl m_grid;
    CMyButton m_btnOk{FALSE};
    CMyButton m_btnCancel{FALSE};

protected:
    // OK and Enter confirm.
    void OnSave() override { OnConfirm(); }

private:
    void CreateColumns();
    void StoreRow(int line);
    // The parameter row of a grid line: by target and dye, else by dye; null when neither.
    tagAnaAmplifyPara* RowOfLine(int line) const;
    // The line still shows the row's value as the grid wrote it: the row keeps its exact value.
    bool ShowsStoredValue(int line, const tagAnaAmplifyPara& row) const;
    // The message for the first typed cut-off that is not a number inside its range, else empty.
    CString FirstRefusedCutOff() const;
};

// The value a cut-off cell stands for: the whole text as one number inside CutOffRange, or false.
bool ParseCutOff(const CString& text, double& value);
// Whether two cut-offs differ at two decimals (rounded, so 35.004 is 35.00 and 34.999 is 35.00).
bool CutOffsDiffer(double before, double after);
