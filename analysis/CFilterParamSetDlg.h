#pragma once

#include "analysis/CParamPopupDlg.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyNewEdit.h"
#include "external/cyclonix/AnalysisParaRecords.h"

#include <vector>

class CExperimentData;

// The curve filters of an experiment: the median filter (item 0) and five smoothing filters
// (items 1 to 5), each switched on or off with its integer parameters. Save writes the six items
// into the filter list when any differs and sets m_bChanged; the caller then processes the data
// again from the filter stage.
class CFilterParamSetDlg : public CParamPopupDlg
{
public:
    static constexpr UINT kDefaultId = 11195;
    static constexpr UINT kSaveId = 11196;
    static constexpr UINT kCancelId = 11197;
    static constexpr UINT kMedianCheckId = 11198; // smoothing filter k: kMedianCheckId + k
    static constexpr int kSmoothingCount = 5;
    static constexpr int kItemCount = 1 + kSmoothingCount;

    enum eSmoothingEdit
    {
        EDIT_FORWARD,
        EDIT_BACKWARD,
        EDIT_TIMES,
        SMOOTHING_EDITS
    };

    // Result codes of Store.
    static constexpr int kStored = 0;
    static constexpr int kNoExperiment = -1;
    static constexpr int kNoFilters = -2;

    explicit CFilterParamSetDlg(CExperimentData* data);
    ~CFilterParamSetDlg() override = default;

    BOOL OnInitDialog() override;
    // Stores the filters and closes with IDOK whatever it reported.
    void Save();
    int Store();
    // The six items as the controls show them.
    std::vector<tagFilterItem> ReadControls() const;

    int m_bChanged = 0;
    CExperimentData* m_pData = nullptr; // not owned

    CMyButton m_btnDefault{FALSE}; // never shown
    CMyButton m_btnSave{FALSE};
    CMyButton m_btnCancel{FALSE};
    CMyCheckButton m_medianCheck;
    CMyCheckButton m_smoothingChecks[kSmoothingCount];
    CMyNewEdit m_medianWindow;
    CMyNewEdit m_medianTimes;
    CMyNewEdit m_smoothingEdits[kSmoothingCount][SMOOTHING_EDITS];

protected:
    void OnSave() override { Save(); }
    void DrawPanelExtras(CDC& dc, const CRect& panel) override;

private:
    void CreateControls();
    std::vector<CMyCheckButton*> AllChecks();
    void Layout();
    void ShowFilters();
};
