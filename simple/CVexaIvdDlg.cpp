#include "simple/CVexaIvdDlg.h"

#include "platform/CPaintDC.h"
#include "shell/MainWindowStandIn.h"

CVexaIvdDlg::CVexaIvdDlg() : CDialogEx(102) {}

BOOL CVexaIvdDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(u"Amplora");
    PlaceMainWindow(*this);
    return TRUE;
}

BOOL CVexaIvdDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CVexaIvdDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintMainWindow(*this, dc, u"Amplora IVD");
}
