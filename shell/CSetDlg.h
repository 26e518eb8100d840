#pragma once

// The settings area of the main window. For now an empty page of the area's colour: the
// instrument settings and user pages with their tab and action buttons are not there yet.

#include "platform/CDialog.h"

class CSetDlg : public CDialogEx
{
public:
    CSetDlg();

    // After a change of language.
    void RefreshLanguage() {}
    // The action buttons as the page on show wants them; called when the area is shown.
    void RefreshButtonRow() {}
};
