#pragma once

#include "analysis/CParamPopupDlg.h"
#include "controls/CMyButton.h"
#include "controls/CMyLstCtrl.h"

class CExperimentData;

// The amplification crosstalk matrix of an experiment on a grid. Save copies the coefficients
// into the matrix when any differs and sets m_bChanged; the caller then processes the data
// again from the crosstalk stage.
class CCrossSetDlg : public CParamPopupDlg
{
public:
    static constexpr UINT kSaveId = 11189;
    static constexpr UINT kCancelId = 11190;

    explicit CCrossSetDlg(CExperimentData* data);
    ~CCrossSetDlg() override = default;

    BOOL OnInitDialog() override;
    // Stores the matrix (codes of StoreCrosstalkGrid; nothing without an experiment) and closes
    // with IDOK whatever it reported.
    int Save();

    int m_bChanged = 0;
    CExperimentData* m_pData = nullptr; // not owned

    CMyLstCtrl m_grid;
    CMyButton m_btnSave{FALSE};
    CMyButton m_btnCancel{FALSE};

protected:
    void OnSave() override { Save(); }
};
