#pragma once

#include "platform/CDialog.h"
#include "platform/Colors.h"

// The data analysis page of an experiment window.
class CDataAnaDlg : public CDialogEx
{
public:
    CDataAnaDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }

    // What the experiment window asks of the page around a run; the page has no view to reset
    // or reload yet.
    void ResetView() {}
    void ReloadAfterRun() {}
    void SaveDefaultAxes() {}
};
