#pragma once

#include "controls/CKitSelWnd.h"

// The drop-down list of CMyNewCb, also used on its own by pages: it takes the focus when shown
// and tells its owner (7052) when the focus leaves it while it is still shown.
class CMySelWnd : public CKitSelWnd
{
public:
    static constexpr UINT kFocusLost = WM_USER + 6028; // 7052: 1 when the focus went to the owner, 0
    static constexpr int kWheelPixels = 56;

protected:
    int WheelStep() const override { return kWheelPixels; }
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnKillFocus(CWnd* pNewWnd) override;
};
