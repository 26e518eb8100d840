#pragma once

#include "platform/CDialog.h"
#include "platform/Colors.h"

// The data analysis page of an experiment window.
class CDataAnaDlg : public CDialogEx
{
public:
    CDataAnaDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }
};
