#pragma once

#include "controls/CKitSelWnd.h"

// The drop-down list of CMyInputCb. It leaves the focus with its combo and offers a menu on
// the right button that deletes the item under the mouse; the owner hears of the deletion
// before (7062) and after (7063) it happens, both sent.
class CMyCbSelWnd : public CKitSelWnd
{
public:
    static constexpr UINT kItemDeleting = WM_USER + 6038; // 7062: item index, 0
    static constexpr UINT kItemDeleted = WM_USER + 6039;  // 7063: 0, 0
    static constexpr UINT kDeleteCommand = 12101;
    static constexpr int kDeleteTextId = 45;

    BOOL deleteEnabled = 1;

protected:
    int WheelStep() const override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
