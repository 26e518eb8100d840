#pragma once

#include "controls/CKitButton.h"
#include "controls/KitPainting.h"

// Tab button of the experiment tab strip, with a close box. States: 1 normal, 2 hovered,
// 3 pressed, 4 selected (the current page, which ignores the mouse). A press on the close box of
// a page that is not running posts kCloseRequest (serial number, 0) to the parent.
class CMyPageSwitchBt : public CKitButton
{
public:
    static constexpr UINT kCloseRequest = WM_USER + 6008; // 7032

    CMyPageSwitchBt();
    ~CMyPageSwitchBt() override = default;

    void SetImage(CString path, int frames, int width, int x, int gap, BOOL redraw);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BOOL imageMode = 0;
    int frameCount = 1;
    int imageWidth = 0;
    int imageX = 0;
    int textGap = 0;
    COLORREF backColour = 0xFFFFFF;
    COLORREF selectedBack = 0xF5F4E6;
    COLORREF textColours[4] = {0x654539, 0x5F5700, 0x5F5700, 0x5F5700};
    CString imagePath;
    BOOL centreImage = 0;
    BOOL firstPaint = 1;
    KitSnapshot snapshot;
    BOOL transparent = 0;
    UINT drawFlags = 36;
    int closeWidth = 10;
    int closeHeight = 10;
    int closeMargin = 11;
    int closeGap = 6; // between the caption and the close box
    RECT closeRect{0, 0, 0, 0};
    BOOL closeHot = 0;
    BOOL running = 0;
    int serialNumber = 0;
    CString ownerText;

    // The last serial number handed out in this process (0 before the first button).
    static int lastSerialNumber;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseHover(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;

private:
    // Set while the capture is the one taken for the hot close box; a press's own capture is
    // never released by leaving the close box.
    BOOL m_bCloseCapture = 0;
};
