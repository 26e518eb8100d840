#pragma once

#include "controls/CEditModeAbs.h"
#include "platform/CDialog.h"
#include "platform/Colors.h"

#include <utility>

// The sample register page of an experiment window.
class CSamSetDlg : public CDialogEx, public CEditModeAbs
{
public:
    CSamSetDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }

    int SetEditMode(int newMode) override { return std::exchange(mode, newMode) == newMode ? 1 : 0; }
};
