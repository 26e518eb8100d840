#pragma once

#include "controls/CEditModeAbs.h"
#include "platform/CDialog.h"
#include "platform/Colors.h"

#include <utility>

// The plate and protocol setup page of an experiment window.
class CProcSetDlg : public CDialogEx, public CEditModeAbs
{
public:
    CProcSetDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }

    int SetEditMode(int newMode) override { return std::exchange(mode, newMode) == newMode ? 1 : 0; }
};
