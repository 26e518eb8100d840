#include "shell/CStartPageDlg.h"

#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "platform/WindowDefs.h"

CStartPageDlg::CStartPageDlg() : CDialogEx(130) {}

BOOL CStartPageDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    if (registry->Initialize(m_strProgramFolder, 1)) {
        if (CInstancePCR* instance = registry->GetAvailableInstance(); instance != nullptr) {
            m_serialNumbers.push_back(instance->GetSN());
        }
    }
    EndDialog(IDOK);
    return TRUE;
}
