#include "simple/CVexaSetDlg.h"

#include "platform/Colors.h"

CVexaSetDlg::CVexaSetDlg() : CDialogEx(129)
{
    SetBackgroundColor(RGB(230, 244, 245), FALSE);
}
