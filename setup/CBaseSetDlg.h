#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "external/cyclonix/CExperimentInfo.h"
#include "platform/CDialog.h"
#include "setup/CExpeInfoDlg.h"
#include "setup/CInstrumentInfoDlg.h"

// The basic settings page of an experiment window: the experiment information pane on the left
// and the instrument chooser on the right. It moves the experiment's name, folder, comments and
// the two run options between the panes and the experiment's run information.
class CBaseSetDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    CBaseSetDlg();

    void GetExperimentInfo(CExperimentInfo* info) const;
    void SetExperimentInfo(CExperimentInfo* info);
    void SetExperimentInfo(const CExperimentInfo* info);
    CString GetExperimentNameText() const { return m_expeInfo.GetExperimentNameText(); }
    CString GetFolderText() const { return m_expeInfo.GetFolderText(); }
    void SelectInstrument(const CString& name, const CString& sn)
    {
        m_instrumentInfo.SelectInstrument(name, sn);
    }
    int SetEditMode(int newMode) override;

    // The run information as the page shows it now.
    const CExperimentInfo& GetShownInfo() const;

    CExpeInfoDlg& GetExpeInfoPane() { return m_expeInfo; }
    CInstrumentInfoDlg& GetInstrumentPane() { return m_instrumentInfo; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void Layout();

    CInstrumentInfoDlg m_instrumentInfo;
    CExpeInfoDlg m_expeInfo;
    mutable CExperimentInfo m_info;
    BOOL m_bInitialised = 0;
};
