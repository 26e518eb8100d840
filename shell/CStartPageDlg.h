#pragma once

// The start page run between the login and the main window. For now it only initialises the
// instrument registry (the simulated instrument among them) and closes itself; the page with its
// picture, status line, animation and the resume question replaces it.

#include "platform/CDialog.h"
#include "platform/CString.h"

#include <vector>

class CStartPageDlg : public CDialogEx
{
public:
    CStartPageDlg();

    CString m_strProgramFolder;
    std::vector<CString> m_serialNumbers;

protected:
    BOOL OnInitDialog() override;
};
