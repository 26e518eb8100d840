#pragma once

// The project library area of the main window. For now an empty page of the area's colour: the
// project list and its editor are not there yet.

#include "platform/CDialog.h"

class CPrjManageDlg : public CDialogEx
{
public:
    explicit CPrjManageDlg(CWnd* owner);

    // After a change of language.
    void RefreshLanguage() {}
};
