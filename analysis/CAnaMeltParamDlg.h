#pragma once

#include "analysis/CParamPopupDlg.h"
#include "controls/CMyButton.h"
#include "controls/CMyLstCtrl.h"
#include "controls/tagChannelFlags.h"

class CExperimentData;

// The melt parameters of an experiment: the melt-peak rows (window and peak threshold per
// channel) in the upper grid and the melt crosstalk matrix in the lower one. Save writes both
// back and records what changed: m_bMatrixChanged and, per channel, which of the three values
// the user retyped (m_channelFlags). The caller re-processes the melt data when anything did.
class CAnaMeltParamDlg : public CParamPopupDlg
{
public:
    static constexpr UINT kSaveId = 11269;
    static constexpr UINT kCancelId = 11270;

    enum eColumn
    {
        COL_NUMBER,
        COL_CHANNEL,
        COL_MIN_TEMP,
        COL_MAX_TEMP,
        COL_PEAK_THRESHOLD,
        COLUMN_COUNT
    };

    // Result codes of StoreMeltRows.
    static constexpr int kStored = 0;
    static constexpr int kNoExperiment = -1;
    static constexpr int kNoParameters = -2;
    static constexpr int kCountRefused = -3;

    explicit CAnaMeltParamDlg(CExperimentData* data);
    ~CAnaMeltParamDlg() override = default;

    BOOL OnInitDialog() override;
    // Stores the matrix and the rows and closes with IDOK whatever they reported.
    void Save();
    int StoreMeltRows();
    // Whether the caller has the melt data processed again.
    bool AnythingChanged() const { return m_bMatrixChanged != 0 || m_channelFlags.AnyChanged() != 0; }

    int m_bMatrixChanged = 0;
    tagChannelFlags m_channelFlags;
    CExperimentData* m_pData = nullptr; // not owned

    CMyLstCtrl m_meltGrid;
    CMyLstCtrl m_matrixGrid;
    CMyButton m_btnSave{FALSE};
    CMyButton m_btnCancel{FALSE};

protected:
    void OnSave() override { Save(); }
    void DrawPanelExtras(CDC& dc, const CRect& panel) override;

private:
    void CreateMeltColumns();
    void FillMeltGrid();
    void FillMatrixGrid();
};
