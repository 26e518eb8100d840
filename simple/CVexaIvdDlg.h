#pragma once

// The main window of the simplified workflow (level 6). Until its workspace is built it is a
// frame over the work area that closes cleanly.

#include "platform/CDialog.h"

class CVexaIvdDlg : public CDialogEx
{
public:
    CVexaIvdDlg();

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
};
