#include "setup/CPrjManageDlg.h"

#include "platform/Colors.h"

CPrjManageDlg::CPrjManageDlg(CWnd* owner) : CDialogEx(129, owner)
{
    SetBackgroundColor(RGB(230, 244, 245), FALSE);
}
