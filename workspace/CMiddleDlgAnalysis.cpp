// The experiment window's parameter dialogs whose changes the analysis page processes again:
// the crosstalk matrix, the filters and the melt parameters.

#include "workspace/CMiddleDlg.h"

#include "analysis/CAnaMeltParamDlg.h"
#include "analysis/CCrossSetDlg.h"
#include "analysis/CFilterParamSetDlg.h"
#include "external/cyclonix/CExperimentData.h"

// Each Show method follows one path: with no document it returns before a dialog is built;
// otherwise a modal dialog opens on the shared m_pExpData, and only an OK with a reported change
// leads to the matching Reprocess call on m_dataAna. RunParameterCommand maps command ids to these
// methods and drops their result codes.
int CMiddleDlg::ShowCrosstalkDlg()
{
    if (m_pExpData == nullptr) {
        return PARAMETERS_NO_DOCUMENT;
    }
    CCrossSetDlg dialog(m_pExpData);
    if (dialog.DoModal() != IDOK) {
        return PARAMETERS_CANCELLED;
    }
    if (dialog.m_bChanged != 0) {
        m_dataAna.ReprocessAfterCrosstalk();
    }
    return PARAMETERS_DONE;
}

int CMiddleDlg::ShowFilterDlg()
{
    if (m_pExpData == nullptr) {
        return PARAMETERS_NO_DOCUMENT;
    }
    CFilterParamSetDlg dialog(m_pExpData);
    if (dialog.DoModal() != IDOK) {
        return PARAMETERS_CANCELLED;
    }
    if (dialog.m_bChanged != 0) {
        m_dataAna.ReprocessAfterFilter();
    }
    return PARAMETERS_DONE;
}

int CMiddleDlg::ShowMeltParaDlg()
{
    if (m_pExpData == nullptr) {
        return PARAMETERS_NO_DOCUMENT;
    }
    CAnaMeltParamDlg dialog(m_pExpData);
    if (dialog.DoModal() != IDOK) {
        return PARAMETERS_CANCELLED;
    }
    if (dialog.AnythingChanged()) {
        m_dataAna.ReprocessAfterMeltPara();
    }
    return PARAMETERS_DONE;
}

// True means that the id was one of the three handled here, not that anything changed: a cancelled
// dialog or a null document also gives true.
bool CMiddleDlg::RunParameterCommand(UINT id)
{
    switch (id) {
    case IDM_CROSSTALK:
        ShowCrosstalkDlg();
        return true;
    case IDM_FILTER:
        ShowFilterDlg();
        return true;
    case IDM_MELT_PARAMETERS:
        ShowMeltParaDlg();
        return true;
    default:
        return false;
    }
}
