#include "simple/CVexaIvdDlg.h"

#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "platform/CPaintDC.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/StandInScreens.h"

namespace {
constexpr ARGB kCaptionFills[4] = {0xFF06919D, 0xFF0A58C5, 0xFF00275F, 0xFF6B89B6};
constexpr COLORREF kBorderColour = 0x6F6860;
} // namespace

CVexaIvdDlg::CVexaIvdDlg() : CDialogEx(102)
{
    for (CMyButton& button : m_captionButtons) {
        button.transparent = 1;
    }
}

CRect CVexaIvdDlg::CaptionRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(0, 0, client.right, m_nCaptionHeight);
}

CRect CVexaIvdDlg::ContainerRect() const
{
    CRect client;
    GetClientRect(&client);
    const int top = m_nCaptionHeight + ScaleY(20);
    return CRect(m_nBorder, top, client.right - m_nBorder, client.bottom - m_nBorder);
}

CRect CVexaIvdDlg::TabStripRect() const
{
    return TabStripAlong(ContainerRect(), ScaleX(60));
}

CRect CVexaIvdDlg::LogoRect() const
{
    const CRect strip = TabStripRect();
    return TabStripLogoRect(strip, strip.right - ScaleX(290) + ScaleX(16) + ScaleX(12));
}

BOOL CVexaIvdDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_nCaptionHeight = ScaleY(40);
    m_nBorder = ScaleMean(4);
    SetWindowText(kProductCaption);
    m_logo = LoadStrip(kLogoPath);
    CoverWorkArea(*this);
    CreateCaptionButtons(*this, m_captionButtons, IDC_MINIMISE, 8, 10, kCaptionFills, 16);
    return TRUE;
}

BOOL CVexaIvdDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HandleCaptionCommand(*this, id, IDC_MINIMISE)) {
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CVexaIvdDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CVexaIvdDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, theApp.m_crBody);
    FillHorizontalGradient(dc, CaptionRect(), theApp.m_argbHeaderFrom, theApp.m_argbHeaderTo);
    const CRect edges[4] = {
        CRect(0, 0, client.right, m_nBorder),
        CRect(0, client.bottom - m_nBorder, client.right, client.bottom),
        CRect(0, 0, m_nBorder, client.bottom),
        CRect(client.right - m_nBorder, 0, client.right, client.bottom),
    };
    for (const CRect& edge : edges) {
        dc.FillSolidRect(&edge, kBorderColour);
    }

    // The container's page: a white sheet over the body, the tab strip below it.
    const CRect container = ContainerRect();
    const CRect strip = TabStripRect();
    const float inset = static_cast<float>(ScaleX(16));
    DrawRoundRect(&dc, static_cast<float>(container.left) + inset, static_cast<float>(container.top),
                  static_cast<float>(container.Width()) - 2 * inset,
                  static_cast<float>(strip.top - container.top - ScaleY(12)), 16, 16, 16, 16, TRUE,
                  0xFFD8D8D8, 1, TRUE, 0xFFFFFFFF);
    DrawTabStripCorner(dc, strip, LogoRect(), m_logo.get());
    canvas.CopyTo(&paintDC);
}
