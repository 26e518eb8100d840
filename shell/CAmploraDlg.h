#pragma once

// The main window of the full workflow (levels 0, 1 and 3). Until its header, navigation and
// areas are built it is a frame over the work area that closes cleanly.

#include "platform/CDialog.h"

class CAmploraDlg : public CDialogEx
{
public:
    CAmploraDlg();

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
};
