#pragma once

#include "controls/CFontSet.h"
#include "platform/CButton.h"

#include <string>

namespace Gdiplus {
class Image;
}

// Check box or radio-style circle, drawn from a PNG strip or simple shapes. Clicks reach the
// parent as the ordinary BN_CLICKED notification.
class CMyCheckButton : public CButton, public CFontSet
{
public:
    using CButton::SetFont;
    using CFontSet::SetFont;

    CMyCheckButton();
    ~CMyCheckButton() override = default;

    void SetImage(std::u16string path, int frames, int width, BOOL redraw);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF uncheckedColour = 0xF0FFFF;
    COLORREF checkedColour = 0xDEAA00;
    BOOL checked = 0;
    UINT bitmapId = 0;
    UINT bitmapIdUnchecked = 0;
    BOOL bitmapMode = 0;
    BOOL imageMode = 0;
    std::u16string imagePath;
    int frameCount = 2;
    COLORREF textColour = 0;
    COLORREF checkedTextColour = 0;
    // Caption of a box that is disabled and not ticked: a choice that is not available. A ticked
    // disabled box is the chosen member of a radio pair, disabled only so it cannot be chosen
    // again, and keeps the chosen look.
    COLORREF disabledTextColour = RGB(178, 178, 178);
    COLORREF backColour = 0xFFFFFF;
    BOOL readOnly = 0;
    int imageWidth = 0;
    int textGap = 2;
    int rightInset = 0;
    BOOL fillBack = 0;
    BOOL noToggle = 0;
    BOOL circleMode = 0;
    BOOL squareBox = 0;
    // A push button: a rounded fill of checkedColour or uncheckedColour on backColour.
    BOOL roundFill = 0;
    int roundRadius = 4;
    COLORREF circleBack = 0xFFFFFF;
    UINT drawFlags = 36;
    COLORREF penColour = 0;
    int checkedFrame = 2;

protected:
    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    void DrawBox(CDC& dc, const CRect& item);
    int PngFrame() const;
    // Where a frame of the strip is drawn: within the first imageWidth pixels, at most its own
    // size, its shape kept, centred.
    CRect IconRect(Gdiplus::Image& image, int height) const;
    COLORREF TextColour() const;
};
