#pragma once

#include "platform/CDialog.h"
#include "platform/Colors.h"

// The run monitor page of an experiment window.
class CRunMonitorDlg : public CDialogEx
{
public:
    CRunMonitorDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }
};
