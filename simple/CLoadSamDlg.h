#pragma once

// The sample page of a simplified experiment: the plate with the sample types' legend, the
// protocol with the running step marked, and Load, which has the document fill in the sample
// information of every well that holds a sample from a sample-set workbook.

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CRectManage.h"
#include "controls/tagLegend.h"
#include "platform/CDialog.h"
#include "setup/CMySamPalteDlg.h"
#include "workspace/CMySegDlg.h"

class CExperimentData;
class CVexaPageHost;

class CLoadSamDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    static constexpr UINT IDC_LOAD = 11290;
    static constexpr UINT IDC_PROTOCOL_CAPTION = 11361;
    enum eLoadResult
    {
        LOAD_DONE = 0, // also for results the document does not explain
        LOAD_NO_DOCUMENT = -1,
        LOAD_NOT_READ = -2,
        LOAD_INVALID = -3,
    };

    explicit CLoadSamDlg(CVexaPageHost* owner);

    int SetEditMode(int newMode) override;
    void SetExperimentData(CExperimentData* document) { m_pExpData = document; }
    CExperimentData* GetExperimentData() const { return m_pExpData; }
    int Refresh();
    int LoadSamples();
    void MarkRunPosition(int segment, int step, int cycle);
    // After a run: no step marked as running and no segment counting its cycles.
    void ClearRunPosition();
    // Empties the plate and the protocol views.
    void ClearViews();

    CMySamPalteDlg& GetPlate() { return m_plate; }
    CMySegDlg& GetProtocol() { return m_protocol; }
    CMyButton& GetLoadButton() { return m_load; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    void CreateLegend();
    void StyleButtons();
    void SetUpViews();
    void Layout();
    void UpdateTexts();
    CRect LegendRect() const;
    CStepItemInfo* StepAt(int segment, int step) const;

    [[maybe_unused]] CVexaPageHost* m_pOwner; // the page host, as every simplified page keeps it
    CExperimentData* m_pExpData = nullptr;
    CMyButton m_load;
    CMyButton m_protocolCaption;
    CMySamPalteDlg m_plate;
    CMySegDlg m_protocol;
    tagLegend m_legend;
    CRectManage m_paintRegions;
    BOOL m_bCreated = 0;
};
