#pragma once

#include "controls/CFontSet.h"
#include "platform/CButton.h"

#include <algorithm>

// The kit buttons' states (their int field `state`). The mouse moves a button through the first
// three; the fourth is each button's own: a disabled push button, the tab of the current page.
enum eButtonState
{
    BUTTON_NORMAL = 1,
    BUTTON_HOVERED = 2,
    BUTTON_PRESSED = 3,
    BUTTON_DISABLED = 4,
    BUTTON_CURRENT_PAGE = 4,
};

// What the kit's push-style buttons share: they draw themselves, never erase, swallow Esc, and
// follow the mouse through the eButtonState states.
class CKitButton : public CButton, public CFontSet
{
public:
    using CButton::SetFont;
    using CFontSet::SetFont;

    ~CKitButton() override = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int state = BUTTON_NORMAL;
    BOOL tracking = 0;
    // Set on the button a row shows as chosen: its state marks the choice, so the mouse leaves
    // it alone.
    BOOL chosen = 0;

protected:
    // hoverRepaintErases: whether entering and leaving repaint with erase.
    explicit CKitButton(BOOL hoverRepaintErases = TRUE) : m_hoverRepaintErases(hoverRepaintErases) {}

    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseHover(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    // Index of the current state into the per-state colour tables.
    int StateIndex() const { return std::clamp<int>(state, BUTTON_NORMAL, BUTTON_DISABLED) - 1; }

private:
    BOOL m_hoverRepaintErases;
};

// Points an image button (one with the image fields imageMode, frameCount, imagePath,
// imageWidth, imageX and textGap) at a strip of frames, redrawing it when asked.
template <typename ImageButton>
void SetButtonImage(ImageButton& button, const CString& path, int frames, int width, int x, int gap,
                    BOOL redraw)
{
    button.frameCount = frames;
    button.imageMode = 1;
    button.imagePath = path;
    button.imageWidth = width;
    button.imageX = x;
    button.textGap = gap;
    if (redraw && button.GetSafeHwnd()) {
        button.Invalidate();
    }
}
