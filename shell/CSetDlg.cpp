#include "shell/CSetDlg.h"

#include "platform/Colors.h"

CSetDlg::CSetDlg() : CDialogEx(129)
{
    SetBackgroundColor(RGB(230, 244, 245), FALSE);
}
