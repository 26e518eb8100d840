/*
 * Plays an animated image in a static control, one timer tick per frame. SetGifFilePath loads the
 * file and arms the timer; a tick kills the timer, repaints and arms it again for the next period.
 * Drawing a frame is what advances m_nFrame, so any repaint while playing moves the animation on.
 * m_bPlaying decides whether ticks and paints do anything.
 */
#include "controls/CGif.h"

#include "controls/CMyGeneTipDlg.h"
#include "platform/CPaintDC.h"
#include "platform/CWnd.h"

#include <algorithm>

namespace {
constexpr const char16_t* kReplaceStopFailed = u"SetGifFilePath多次执行时定时器关闭失败";
constexpr const char16_t* kStartFailed = u"定时器启动失败";
constexpr const char16_t* kStopFailed = u"定时器关闭失败！";
constexpr const char16_t* kTickStopFailed = u"定时器关闭失败";
constexpr UINT kLaterPeriodFactor = 6;
} // namespace

// A result of 0 means there is no window yet; 1 does not say that the image loaded or that the
// timer started.
int CGif::SetGifFilePath(const CString& path, BOOL redraw)
{
    if (!m_hWnd) {
        return 0;
    }
    if (m_bPlaying) {
        m_bPlaying = 0;
        if (!KillTimer(m_nTimerId)) {
            AfxMessageBox(kReplaceStopFailed);
        }
    }
    LoadImage(path);
    // An image without frames has nothing to play: no timer would ever show anything.
    if (m_nFrameCount > 0) {
        m_bPlaying = ArmTimer(DelayOf(m_nFrame));
        if (!m_bPlaying) {
            AfxMessageBox(kStartFailed);
        }
    }
    if (redraw) {
        Invalidate(TRUE);
    }
    return 1;
}

void CGif::LoadImage(const CString& path)
{
    // Everything is reset before loading, so a file that fails to load leaves zero frames and
    // nothing to play.
    m_image.reset();
    m_delays.clear();
    m_nFrameDimensions = 0;
    m_nFrameCount = 0;
    // A new file starts at its first frame; the old index may lie past the new frame count.
    m_nFrame = 0;
    m_strPath = path;
    m_image = LoadStrip(path);
    if (!m_image) {
        return;
    }
    m_nFrameDimensions = static_cast<int>(m_image->GetFrameDimensionsCount());
    if (m_nFrameDimensions > 0) {
        std::vector<Gdiplus::GUID> dimensions(static_cast<size_t>(m_nFrameDimensions));
        if (m_image->GetFrameDimensionsList(dimensions.data(), static_cast<UINT>(m_nFrameDimensions)) ==
            Gdiplus::Ok) {
            m_nFrameCount = static_cast<int>(m_image->GetFrameCount(&dimensions[0]));
        }
    }
    const UINT size = m_image->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
    // The size covers the item's header and its data, and item->value points into the buffer. The
    // delays are therefore copied out before the buffer goes. The length is in bytes: 40 bytes
    // make 10 delays.
    if (size >= sizeof(Gdiplus::PropertyItem)) {
        std::vector<unsigned char> buffer(size);
        auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
        if (m_image->GetPropertyItem(Gdiplus::PropertyTagFrameDelay, size, item) == Gdiplus::Ok) {
            const auto* delays = static_cast<const UINT*>(item->value);
            m_delays.assign(delays, delays + item->length / sizeof(UINT));
        }
    }
    m_timeDimension = Gdiplus::FrameDimensionTime;
}

UINT CGif::DelayOf(int frame) const
{
    return frame >= 0 && frame < static_cast<int>(m_delays.size()) ? m_delays[static_cast<size_t>(frame)]
                                                                   : kDefaultDelay;
}

BOOL CGif::ArmTimer(UINT periodMs)
{
    const UINT_PTR id = SetTimer(m_nTimerId, std::max(periodMs, kMinimumPeriodMs), nullptr);
    if (id == 0) {
        return FALSE; // the old id stays: a later start must not use id 0
    }
    m_nTimerId = id;
    return TRUE;
}

// Resumes at the frame where Stop left off, since Stop does not reset m_nFrame. Calling it while
// playing succeeds without touching the timer.
int CGif::Play()
{
    if (!m_hWnd) {
        return 0;
    }
    if (m_bPlaying) {
        return 1;
    }
    if (m_nFrameCount == 0) {
        return 0;
    }
    if (!ArmTimer(DelayOf(m_nFrame))) {
        AfxMessageBox(kStartFailed);
        return 0;
    }
    m_bPlaying = 1;
    return 1;
}

int CGif::Stop()
{
    if (!m_hWnd) {
        return 0;
    }
    if (!m_bPlaying) {
        return 1;
    }
    if (!KillTimer(m_nTimerId)) {
        AfxMessageBox(kStopFailed);
        // The playing flag stays set here, because the timer may still be running.
        return 0;
    }
    m_bPlaying = 0;
    return 1;
}

void CGif::OnTimer(UINT_PTR nIDEvent)
{
    // A tick queued before Stop killed its timer: nothing is left to kill or to show.
    if (nIDEvent == m_nTimerId && !m_bPlaying) {
        return;
    }
    if (!KillTimer(nIDEvent)) {
        ShowTipOfType(nullptr, kTickStopFailed, 1);
    }
    if (nIDEvent != m_nTimerId) {
        return;
    }
    Invalidate(TRUE);
    UpdateWindow();
    // UpdateWindow paints at once, so m_nFrame has normally moved on already: after frame 0 of 10
    // is drawn, the delay of frame 1 is used. A delay of 10 asks for 60 ms, raised to the minimum
    // period if that is longer.
    if (!ArmTimer(kLaterPeriodFactor * DelayOf(m_nFrame))) {
        ShowTipOfType(nullptr, kStartFailed, 1);
    }
}

void CGif::OnDestroy()
{
    if (m_bPlaying) {
        m_bPlaying = 0;
        if (!KillTimer(m_nTimerId)) {
            AfxMessageBox(kStopFailed);
        }
    }
    CStatic::OnDestroy();
}

BOOL CGif::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CGif::OnPaint()
{
    // Must come before the early return: constructing it validates the window, and without that
    // Windows would keep sending WM_PAINT.
    CPaintDC paint(this);
    if (!m_bPlaying || !m_image || m_nFrameCount == 0) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The background is taken once, before the first frame covers it. Each frame is then drawn
    // over that copy, so its transparent parts do not show the frame before.
    if (m_bCaptureBackground) {
        m_background.Take(&paint, client.Width(), client.Height());
        m_bCaptureBackground = 0;
    }
    KitCanvas canvas(&paint, client, false);
    m_background.StretchInto(&canvas.dc(), client.Width(), client.Height());
    DrawCurrentFrame(canvas.dc(), client);
    canvas.CopyTo(&paint);
}

void CGif::DrawCurrentFrame(CDC& dc, const CRect& client)
{
    // The caller has checked that there is an image with frames. The index wraps after the last
    // one: three frames run 0, 1, 2, 0.
    m_image->SelectActiveFrame(&m_timeDimension, static_cast<UINT>(m_nFrame));
    ++m_nFrame;
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(m_image.get(), Gdiplus::Rect(0, 0, client.Width(), client.Height()), 0, 0,
                       static_cast<INT>(m_image->GetWidth()), static_cast<INT>(m_image->GetHeight()),
                       Gdiplus::UnitPixel);
    if (m_nFrame >= m_nFrameCount) {
        m_nFrame = 0;
    }
}
