#include "setup/CBaseSetDlg.h"

#include "platform/Colors.h"

CBaseSetDlg::CBaseSetDlg() : CDialogEx(129)
{
    SetBackgroundColor(RGB(255, 255, 255), FALSE);
}

void CBaseSetDlg::SetExperimentInfo(const CExperimentInfo* info)
{
    if (info != nullptr) {
        m_info.CopyExperiment(info);
    }
}

void CBaseSetDlg::GetExperimentInfo(CExperimentInfo* info) const
{
    if (info != nullptr) {
        info->SetExpName(m_info.GetExpName());
        info->SetFilePath(m_info.GetFilePath());
        info->SetComments(m_info.GetComments());
    }
}
