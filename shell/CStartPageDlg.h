#pragma once

// The start page run between the login and the main window: the start picture over the work
// area with the logo, a status line and the turning "loading" animation. For now it initialises
// the instrument registry (the simulated instrument among them) on its first tick, in the
// user-interface thread, and closes itself once it has been seen for a moment; the worker thread
// and the resume question of the real page replace that.

#include "controls/CMyStatic.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "platform/Gdiplus.h"

#include <memory>
#include <vector>

class CStartPageDlg : public CDialogEx
{
public:
    static constexpr UINT IDC_STATUS = 11272;
    static constexpr UINT kShownAtLeastMs = 600;

    CStartPageDlg();

    // The animation's rectangle in client pixels.
    CRect AnimationRect() const;
    // The logo's rectangle in client pixels.
    CRect LogoRect() const;
    int GetAnimationFrame() const { return m_nFrame; }

    CString m_strProgramFolder;
    std::vector<CString> m_serialNumbers;

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void InitInstruments();
    void NextFrame();
    void DrawAnimation(CDC& dc);
    UINT FrameDelayMs(int frame) const;

    // Transparent: a new text is drawn over the saved background, not over the old text.
    CMyStatic m_status{TRUE};
    KitSnapshot m_background;
    std::unique_ptr<Gdiplus::Image> m_animation;
    int m_nFrame = 0;
    int m_nFrameCount = 0;
    bool m_bInitFailed = false;
    std::vector<UINT> m_frameDelays; // hundredths of a second, as the file gives them
};
