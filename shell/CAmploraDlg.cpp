#include "shell/CAmploraDlg.h"

#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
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

CRect CAmploraDlg::ExperimentsRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(0, ScaleY(kHeaderHeight), client.right, TabStripRect().top);
}

BOOL CAmploraDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(kProductCaption);
    m_logo = LoadStrip(kLogoPath);
    CoverWorkArea(*this);
    CreateHeader();
    OpenNewExperiment();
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
    ChooseInRow(row, 3, &m_navigation[0], BUTTON_PRESSED);
}

// The experiments area shows one new experiment until the experiments container takes it over.
void CAmploraDlg::OpenNewExperiment()
{
    m_experiment.SetExperimentData(new CExperimentData);
    m_experiment.Create(129, this);
    const CRect area = ExperimentsRect();
    m_experiment.MoveWindow(&area);
    m_experiment.LoadExperiment(m_experiment.GetExperimentData());
    m_experiment.ShowExperimentInfo();
    m_experiment.RefreshChannelButtons();
    m_experiment.ShowWindow(SW_SHOW);
}

BOOL CAmploraDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HandleCaptionCommand(*this, id, IDC_MINIMISE)) {
        return TRUE;
    }
    if (id >= IDC_EXPERIMENTS && id <= IDC_SETTINGS) {
        CMyButton* row[3] = {&m_navigation[0], &m_navigation[1], &m_navigation[2]};
        ChooseInRow(row, 3, &m_navigation[id - IDC_EXPERIMENTS], BUTTON_PRESSED);
        m_experiment.ShowWindow(id == IDC_EXPERIMENTS ? SW_SHOW : SW_HIDE);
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


    const CRect strip = TabStripRect();
    DrawTabStripCorner(dc, strip, LogoRect(), m_logo.get());
    CRect line(strip.left, strip.top, strip.right, strip.top + 1);
    dc.FillSolidRect(&line, RGB(216, 216, 216));
    canvas.CopyTo(&paintDC);
}
