#pragma once

#include "controls/KitPainting.h"
#include "platform/CStatic.h"
#include "platform/CString.h"
#include "platform/Gdiplus.h"

#include <memory>
#include <vector>

// A static control that plays an animated GIF frame by frame on a timer, over whatever its parent
// painted beneath it (saved on the first paint). Every paint while playing shows the current frame
// and moves on to the next. The first period is the current frame's delay taken as milliseconds,
// every later one six times the delay of the frame about to show; no period is shorter than
// kMinimumPeriodMs, and a frame without a delay counts kDefaultDelay hundredths.
class CGif : public CStatic
{
public:
    static constexpr UINT kMinimumPeriodMs = 10;
    static constexpr UINT kDefaultDelay = 10;

    CGif() = default;
    ~CGif() override = default;

    // 0 without a window, else 1. Loads path (the frame index starts again at 0) and plays it when
    // it has a frame; redraw invalidates the control.
    int SetGifFilePath(const CString& path, BOOL redraw);
    // 0 without a window, without a frame or when the timer cannot start; 1 playing.
    int Play();
    // 0 without a window or when the timer cannot be killed; 1 stopped.
    int Stop();

    BOOL IsPlaying() const { return m_bPlaying; }
    int GetFrameIndex() const { return m_nFrame; }
    int GetFrameCount() const { return m_nFrameCount; }
    const CString& GetFilePath() const { return m_strPath; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    void LoadImage(const CString& path);
    void DrawCurrentFrame(CDC& dc, const CRect& client);
    // The delay of frame in hundredths of a second, kDefaultDelay where the file gives none.
    UINT DelayOf(int frame) const;
    BOOL ArmTimer(UINT periodMs);

    CString m_strPath;
    int m_nFrameDimensions = 0;
    int m_nFrameCount = 0;
    std::vector<UINT> m_delays;
    Gdiplus::GUID m_timeDimension = Gdiplus::FrameDimensionTime;
    std::unique_ptr<Gdiplus::Image> m_image;
    int m_nFrame = 0;
    BOOL m_bPlaying = 0;
    UINT_PTR m_nTimerId = 1;
    BOOL m_bCaptureBackground = 1;
    KitSnapshot m_background;
};
