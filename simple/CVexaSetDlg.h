#pragma once

// The instrument settings page of the settings area. For now an empty page of the area's
// colour: its fields are not there yet.

#include "platform/CDialog.h"

class CVexaSetDlg : public CDialogEx
{
public:
    CVexaSetDlg();

    // After a change of language.
    void RefreshLanguage() {}
};
