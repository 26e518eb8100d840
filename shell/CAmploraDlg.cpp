#include "shell/CAmploraDlg.h"

#include "platform/CPaintDC.h"
#include "shell/MainWindowStandIn.h"

CAmploraDlg::CAmploraDlg() : CDialogEx(102) {}

BOOL CAmploraDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(u"Amplora");
    PlaceMainWindow(*this);
    return TRUE;
}

BOOL CAmploraDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CAmploraDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintMainWindow(*this, dc, u"Amplora");
}
