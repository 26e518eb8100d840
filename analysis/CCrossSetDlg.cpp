/*
 * Puts the amplification crosstalk matrix of the experiment into an editable grid when the dialog
 * opens and writes the grid back to the same matrix on Save, or does neither when there is no
 * experiment.
 */
#include "analysis/CCrossSetDlg.h"

#include "analysis/AnalysisParaRows.h"
#include "analysis/CrosstalkGrid.h"
#include "external/cyclonix/CExperimentData.h"

#include <vector>

namespace {

constexpr int kCrossSetTextTitle = 178;

} // namespace

CCrossSetDlg::CCrossSetDlg(CExperimentData* data)
    : CParamPopupDlg(tagFrame{.nWidth = 865, .nHeight = 386, .nTitleTextId = kCrossSetTextTitle}),
      m_pData(data)
{
}

BOOL CCrossSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    InitFrame(16, 17);
    m_grid.Create(CMyLstCtrl::kTemplate, this);
    CreateSaveCancel(m_btnSave, kSaveId, m_btnCancel, kCancelId);
    Place(m_grid, 30, 90, 809, 210);
    Place(m_btnSave, 617, 334, 90, 40);
    Place(m_btnCancel, 731, 334, 90, 40);
    PaintAround({&m_grid, &m_btnSave, &m_btnCancel});
    if (m_pData != nullptr) {
        const std::vector<CString> dyes = m_pData->GetChannelDyeName();
        FillCrosstalkGrid(
            m_grid, m_pData->m_ppAmpCrosstalk, GetCrosstalkEditSize(m_pData), [&dyes](int channel) {
                // A channel beyond the list of dye names gets an empty name instead of a read past
                // the end of the vector.
                return channel < static_cast<int>(dyes.size()) ? dyes[static_cast<size_t>(channel)]
                                                               : CString();
            });
    }
    m_grid.ShowWindow(SW_SHOW);
    return TRUE;
}

int CCrossSetDlg::Save()
{
    // A cell may still be open for typing, so the edit is ended first to get its text into the
    // grid before the grid is read.
    m_grid.EndEdit();
    const int result = m_pData != nullptr ? StoreCrosstalkGrid(m_grid, m_pData->m_ppAmpCrosstalk, m_bChanged)
                                          : CROSSTALK_NO_MATRIX;
    EndDialog(IDOK);
    return result;
}
