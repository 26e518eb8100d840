#pragma once

#include "controls/CEditModeAbs.h"
#include "external/cyclonix/CExperimentInfo.h"
#include "platform/CDialog.h"

#include <utility>

// The basic settings page of an experiment window: it holds the experiment's information that
// the window gives it.
class CBaseSetDlg : public CDialogEx, public CEditModeAbs
{
public:
    CBaseSetDlg();

    void SetExperimentInfo(const CExperimentInfo* info);
    const CExperimentInfo& GetShownInfo() const { return m_info; }
    // What the user may have changed on the page goes back into info.
    void GetExperimentInfo(CExperimentInfo* info) const;
    CString GetExperimentNameField() const { return m_info.GetExpName(); }
    CString GetFolderField() const { return m_info.GetFilePath(); }
    int SetEditMode(int newMode) override { return std::exchange(mode, newMode) == newMode ? 1 : 0; }

private:
    CExperimentInfo m_info;
};
