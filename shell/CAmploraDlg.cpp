#include "shell/CAmploraDlg.h"

#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/StandInScreens.h"

namespace {
constexpr int kHeaderHeight = 65;
constexpr ARGB kCaptionFills[4] = {0xFF06919D, 0xFF0AB6C5, 0xFF00575F, 0xFF6BAFB6};
constexpr const char16_t* kNavigationIcons[3] = {u".\\BkPic\\Trial.png", u".\\BkPic\\project.png",
                                                 u".\\BkPic\\set.png"};
constexpr const char16_t* kPageIcons[CAmploraDlg::kPageCount] = {
    u".\\BkPic\\BaseSet.png", u".\\BkPic\\SamplateEdit.png", u".\\BkPic\\SampleRegister.png",
    u".\\BkPic\\RunMonitor.png", u".\\BkPic\\DataAnalyse.png"};
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

void SetRect4(int (&target)[4], int x, int y, int w, int h)
{
    target[0] = ScaleX(x);
    target[1] = ScaleY(y);
    target[2] = ScaleX(w);
    target[3] = ScaleY(h);
}
} // namespace

CAmploraDlg::CAmploraDlg() : CDialogEx(102)
{
    for (CMyButton& button : m_navigation) {
        button.transparent = 1;
    }
    for (CMyButton& button : m_captionButtons) {
        button.transparent = 1;
    }
}

CRect CAmploraDlg::HeaderRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(0, 0, client.right, ScaleY(kHeaderHeight));
}

CRect CAmploraDlg::TabStripRect() const
{
    CRect client;
    GetClientRect(&client);
    return TabStripAlong(client, 0);
}

CRect CAmploraDlg::LogoRect() const
{
    return TabStripLogoRect(TabStripRect(), ScaleX(1588) - ScaleX(105));
}

int CAmploraDlg::PageBottom() const
{
    return TabStripRect().top;
}

BOOL CAmploraDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(kProductCaption);
    m_logo = LoadStrip(kLogoPath);
    CoverWorkArea(*this);
    CreateHeader();
    CreatePageButtons();
    return TRUE;
}

void CAmploraDlg::CreateHeader()
{
    const int fontSize = theApp.IsEnglish() ? 15 : 12;
    for (int i = 0; i < 3; ++i) {
        CMyButton& button = m_navigation[i];
        const CRect rect(CPoint(ScaleX(11 + i * (120 + 24)), ScaleY(12)), CSize(ScaleX(120), ScaleY(42)));
        button.Create(Text(1 + i), kChildStyle, rect, this, IDC_EXPERIMENTS + i);
        button.roundedLook = 1;
        button.look.iconPath = kNavigationIcons[i];
        SetRect4(button.look.iconRect, 18, 10, 24, 24);
        button.look.textRect = RECT{ScaleX(30), ScaleY(10), ScaleX(124), ScaleY(33)};
        button.look.noFillNormal = 1;
        button.look.noFillHover = 1;
        for (COLORREF& colour : button.textColours) {
            colour = 0xFFFFFF;
        }
        button.SetFont(g_strUiFontFace, ScaleMean(fontSize), 400, 1);
    }

    CreateCaptionButtons(*this, m_captionButtons, IDC_MINIMISE, 5, 10, kCaptionFills, fontSize);

    m_userName.Create(theApp.m_user.GetName(), kChildStyle,
                      CRect(CPoint(ScaleX(1223), ScaleY(20)), CSize(ScaleX(90), ScaleY(21))), this,
                      IDC_USER_NAME);
    m_userName.SetImage(u".\\BkPic\\user.png", 16, 0, ScaleX(8), FALSE, 1);
    m_userName.textColour = 0xFFFFFF;
    m_userName.transparent = 1;
    m_userName.drawFlags = DT_VCENTER | DT_END_ELLIPSIS;
    m_userName.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);

    CMyButton* row[3] = {&m_navigation[0], &m_navigation[1], &m_navigation[2]};
    ChooseInRow(row, 3, &m_navigation[0], 3);
}

void CAmploraDlg::CreatePageButtons()
{
    const int pageTop = ScaleY(kHeaderHeight);
    for (int i = 0; i < kPageCount; ++i) {
        CMyButton& button = m_pages[i];
        const int top = pageTop + ScaleY(68) + i * (ScaleY(60) + ScaleY(26));
        button.Create(Text(13 + i), kChildStyle, CRect(CPoint(0, top), CSize(ScaleX(136), ScaleY(60))), this,
                      IDC_FIRST_PAGE + i);
        button.roundedLook = 1;
        button.look.iconPath = kPageIcons[i];
        button.look.iconFrames = 2;
        button.look.iconToggle = 0;
        // The icon above its caption: the captions of the languages with longer words fit the
        // column that way.
        SetRect4(button.look.iconRect, 56, 6, 24, 24);
        button.look.textRect = RECT{0, ScaleY(32), ScaleX(136), ScaleY(56)};
        button.look.drawFrame = 0;
        const ARGB fills[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF06919D, 0xFF06919D};
        std::copy(std::begin(fills), std::end(fills), button.look.fillColours);
        const COLORREF texts[4] = {RGB(0x39, 0x45, 0x65), RGB(0x39, 0x45, 0x65), 0xFFFFFF, 0xFFFFFF};
        std::copy(std::begin(texts), std::end(texts), button.textColours);
        button.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    }
    CMyButton* row[kPageCount] = {&m_pages[0], &m_pages[1], &m_pages[2], &m_pages[3], &m_pages[4]};
    ChooseInRow(row, kPageCount, &m_pages[0], 4);

    const int pageHeight = ScaleY(60);
    const int inset = ScaleX(136) / 12;
    const int bottom = PageBottom() - pageHeight;
    const int height = static_cast<int>(1.6 * pageHeight);
    m_run.Create(Text(4), kChildStyle, CRect(inset, bottom - height, ScaleX(136) - inset, bottom), this,
                 IDC_RUN);
    m_run.roundedLook = 1;
    m_run.look.iconPath = u".\\BkPic\\start.png";
    SetRect4(m_run.look.iconRect, 35, 20, 36, 36);
    m_run.look.textRect = RECT{ScaleX(20), ScaleY(58), ScaleX(72 + 20), ScaleY(84)};
    for (COLORREF& colour : m_run.textColours) {
        colour = 0xFFFFFF;
    }
    m_run.SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);
}

BOOL CAmploraDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HandleCaptionCommand(*this, id, IDC_MINIMISE)) {
        return TRUE;
    }
    if (id >= IDC_EXPERIMENTS && id <= IDC_SETTINGS) {
        CMyButton* row[3] = {&m_navigation[0], &m_navigation[1], &m_navigation[2]};
        ChooseInRow(row, 3, &m_navigation[id - IDC_EXPERIMENTS], 3);
        return TRUE;
    }
    if (id >= IDC_FIRST_PAGE && id < IDC_FIRST_PAGE + kPageCount) {
        CMyButton* row[kPageCount] = {&m_pages[0], &m_pages[1], &m_pages[2], &m_pages[3], &m_pages[4]};
        ChooseInRow(row, kPageCount, &m_pages[id - IDC_FIRST_PAGE], 4);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CAmploraDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CAmploraDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, RGB(230, 244, 245));
    FillHorizontalGradient(dc, HeaderRect(), 0xFF06919D, 0xFF00BACA);

    // The experiment page: the panel behind its page buttons and the page itself.
    const int pageTop = ScaleY(kHeaderHeight);
    const int panelTop = pageTop + ScaleY(40 + 12);
    const int bottom = PageBottom();
    DrawRoundRect(&dc, 0, static_cast<float>(panelTop), static_cast<float>(ScaleX(136)),
                  static_cast<float>(bottom - panelTop), 0, 16, 0, 0, FALSE, 0, 1, TRUE, 0xFFFFFFFF);
    const float pageLeft = static_cast<float>(ScaleX(136 + 16));
    DrawRoundRect(&dc, pageLeft, static_cast<float>(panelTop),
                  static_cast<float>(client.right - ScaleX(16)) - pageLeft,
                  static_cast<float>(bottom - ScaleY(12) - panelTop), 16, 16, 16, 16, TRUE, 0xFFD8D8D8, 1,
                  TRUE, 0xFFFFFFFF);

    const CRect strip = TabStripRect();
    DrawTabStripCorner(dc, strip, LogoRect(), m_logo.get());
    CRect line(strip.left, strip.top, strip.right, strip.top + 1);
    dc.FillSolidRect(&line, RGB(216, 216, 216));
    canvas.CopyTo(&paintDC);
}
