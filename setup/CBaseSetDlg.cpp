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
