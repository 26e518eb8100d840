#include "shell/CStartPageDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/LanguageText.h"
#include "platform/CClientDC.h"
#include "platform/CPaintDC.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/StandInScreens.h"

#include <algorithm>

namespace {
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT_PTR kInitTimer = 2;
constexpr UINT_PTR kCloseTimer = 3;
constexpr int kTextInitFailedWarning = 436;
constexpr UINT kInitAfterMs = 30;
constexpr const char16_t* kAnimationPath = u".\\BkPic\\Loading.gif";
} // namespace

CStartPageDlg::CStartPageDlg() : CDialogEx(130) {}

CRect CStartPageDlg::AnimationRect() const
{
    return CRect(CPoint(ScaleX(429), ScaleY(719)), CSize(ScaleX(80), ScaleX(80)));
}

CRect CStartPageDlg::LogoRect() const
{
    // The logo at twice its slot (its own rendering, so it stays sharp), above the status line.
    return CRect(CPoint(ScaleX(159), ScaleY(268)), CSize(ScaleX(152), ScaleY(80)));
}

BOOL CStartPageDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    m_status.Create(Text(340), WS_CHILD | WS_VISIBLE,
                    CRect(CPoint(ScaleX(159), ScaleY(378)), CSize(ScaleX(420), ScaleY(200))), this,
                    IDC_STATUS);
    m_status.SetFont(g_strUiFontFace, ScaleMean(36), 400, 1);
    m_status.textColour = RGB(0x39, 0x45, 0x65);
    m_status.singleLine = 0;
    m_status.drawFlags = DT_END_ELLIPSIS;

    m_animation = LoadStrip(kAnimationPath);
    if (m_animation) {
        m_nFrameCount = static_cast<int>(m_animation->GetFrameCount(&Gdiplus::FrameDimensionTime));
        const UINT size = m_animation->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
        if (size >= sizeof(Gdiplus::PropertyItem)) {
            std::vector<unsigned char> buffer(size);
            auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
            if (m_animation->GetPropertyItem(Gdiplus::PropertyTagFrameDelay, size, item) == Gdiplus::Ok) {
                const auto* delays = static_cast<const UINT*>(item->value);
                m_frameDelays.assign(delays, delays + item->length / sizeof(UINT));
            }
        }
        if (m_nFrameCount > 1) {
            SetTimer(kFrameTimer, FrameDelayMs(0));
        }
    }
    SetTimer(kInitTimer, kInitAfterMs);
    return TRUE;
}

UINT CStartPageDlg::FrameDelayMs(int frame) const
{
    // A missing or zero delay would spin the timer; a tenth of a second is what viewers assume.
    const UINT hundredths = frame < static_cast<int>(m_frameDelays.size()) ? m_frameDelays[frame] : 0;
    return hundredths > 0 ? hundredths * 10 : 100;
}

void CStartPageDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFrameTimer) {
        NextFrame();
    } else if (nIDEvent == kInitTimer) {
        KillTimer(kInitTimer);
        InitInstruments();
        SetTimer(kCloseTimer, kShownAtLeastMs - kInitAfterMs);
    } else if (nIDEvent == kCloseTimer) {
        KillTimer(kCloseTimer);
        KillTimer(kFrameTimer);
        if (m_bInitFailed) {
            // The program goes on without an instrument; the user must know why.
            ShowWarning(Text(kTextInitFailedWarning));
        }
        EndDialog(IDOK);
    } else {
        CDialogEx::OnTimer(nIDEvent);
    }
}

void CStartPageDlg::NextFrame()
{
    m_nFrame = (m_nFrame + 1) % std::max(1, m_nFrameCount);
    KillTimer(kFrameTimer);
    SetTimer(kFrameTimer, FrameDelayMs(m_nFrame));
    if (!m_background.dc) {
        return; // not painted yet: the first paint shows the frame
    }
    // Only the animation's square is drawn again, over its region of the saved background.
    CClientDC client(this);
    DrawAnimation(client);
}

void CStartPageDlg::DrawAnimation(CDC& dc)
{
    const CRect rect = AnimationRect();
    if (m_background.dc) {
        dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), m_background.dc.get(), rect.left,
                  rect.top, SRCCOPY);
    }
    if (!m_animation || m_nFrameCount == 0) {
        return;
    }
    m_animation->SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(m_nFrame));
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.DrawImage(m_animation.get(), rect.left, rect.top, rect.Width(), rect.Height());
}

void CStartPageDlg::InitInstruments()
{
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    if (!registry->Initialize(m_strProgramFolder, 1)) {
        m_bInitFailed = true;
        m_status.SetWindowText(Text(331));
        return;
    }
    CInstancePCR* instance = registry->GetAvailableInstance();
    if (instance == nullptr) {
        return;
    }
    m_serialNumbers.push_back(instance->GetSN());
    m_status.SetWindowText(Text(332) + instance->GetSN() + Text(341));
}

BOOL CStartPageDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CStartPageDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    // The stretched picture is drawn once; each turn of the animation only copies it back.
    if (m_background.width != client.Width() || m_background.height != client.Height()) {
        if (!DrawProgramPicture(dc, LoadStrip(u".\\BkPic\\StartBk.png").get(), client)) {
            dc.FillSolidRect(&client, RGB(230, 244, 245));
        }
        DrawProgramPicture(dc, LoadStrip(u".\\BkPic\\StartLogo.png").get(), LogoRect());
        m_background.Take(&dc, client.Width(), client.Height());
    } else {
        m_background.StretchInto(&dc, client.Width(), client.Height());
    }
    DrawAnimation(dc);
    canvas.CopyTo(&paintDC);
}
