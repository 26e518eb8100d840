/*
 * Hosts the experiments container in a window that draws its own caption band and border. OnCreate
 * scales the sizes, OnInitDialog then builds the children, and once m_bCreated is set Layout
 * places them and records the areas that OnPaint may copy to the screen. After that the timer
 * drives the instrument polling. The ways of closing meet in OnClose, which alone ends the dialog.
 * For minimising, a picture of the client area is kept that OnPaint can show while m_bMinimized is
 * still set.
 */
#include "simple/CVexaIvdDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/CMyNewEdit.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/CClientDC.h"
#include "platform/CPaintDC.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/InstrumentWatch.h"
#include "shell/StandInScreens.h"
#include "workspace/CMiddleDlg.h"
#include "workspace/tagPowerOffRecord.h"

CVexaIvdDlg* g_pVexaIvdDlg = nullptr;

namespace {
constexpr int kVexaIvdTextRunningNoExit = 313;
constexpr int kVexaIvdTextExitQuestion = 204;
constexpr ARGB kVexaIvdCaptionFills[4] = {0xFF06919D, 0xFF0A58C5, 0xFF00275F, 0xFF6B89B6};
constexpr COLORREF kBorderColour = 0x6F6860;
constexpr DWORD kVexaIvdHiddenChild = WS_CHILD | WS_CLIPSIBLINGS;
} // namespace

CVexaIvdDlg::CVexaIvdDlg() : CDialogEx(102)
{
    for (CMyButton& button : m_captionButtons) {
        button.transparent = 1;
    }
}

// The test leaves the pointer alone if another window has registered itself in the meantime.
CVexaIvdDlg::~CVexaIvdDlg()
{
    DropSnapshot();
    if (g_pVexaIvdDlg == this) {
        g_pVexaIvdDlg = nullptr;
    }
}

// The sizes are scaled in place, before the base class call and before any child exists, because
// Layout and the painting use them as finished pixel values.
int CVexaIvdDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CClientDC dc(this);
    g_nScreenDpiY = dc.GetDeviceCaps(LOGPIXELSY);
    m_nCaptionHeight = ScaleY(m_nCaptionHeight);
    m_nBorder = ScaleMean(m_nBorder);
    theApp.m_nTabStripHeight = ScaleY(theApp.m_nTabStripHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CVexaIvdDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The window has no system caption of its own to rely on; these styles let the taskbar and the
    // system menu minimise it.
    ModifyStyle(0, WS_MINIMIZEBOX | WS_SYSMENU);
    CoverWorkArea(*this);
    SetWindowText(kProductCaption);
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    textColour = 0xFFFFFF;
    // Set before the container is created, since the experiment pages reach their container
    // through this pointer.
    g_pVexaIvdDlg = this;
    m_workDlg.Create(129, this);
    CreateCaptionButtons();
    // Until now OnSize has skipped Layout because the children did not exist, so the first layout
    // is called by hand.
    m_bCreated = 1;
    Layout();
    m_workDlg.ShowWindow(SW_SHOW);
    for (CMyButton& button : m_captionButtons) {
        button.ShowWindow(SW_SHOW);
    }
    // Comes after the container is placed and visible, as it opens a page in it.
    ResumeInterruptedRun();
    SetTimer(kWatchdogTimer, 1000, nullptr);
    return TRUE;
}

void CVexaIvdDlg::CreateCaptionButtons()
{
    // The ids are consecutive from IDC_MINIMISE, so the array order minimise, maximise, close must
    // match the order of the IDC_ constants that OnCommand switches on. The buttons start hidden
    // and empty; Layout gives them their places.
    for (int i = 0; i < 3; ++i) {
        m_captionButtons[i].Create(u"", kVexaIvdHiddenChild, CRect(0, 0, 0, 0), this,
                                   IDC_MINIMISE + static_cast<UINT>(i));
        StyleCaptionButton(m_captionButtons[i], i + 1, kVexaIvdCaptionFills, 16);
    }
}

void CVexaIvdDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int width = ScaleX(24);
    // Buttons are placed leftwards from the close button. Unscaled in a client 1000 wide, close is
    // at 1000 - 14 - 24 = 962, maximise at 962 - 34 = 928 and minimise at 962 - 68 = 894.
    const int closeLeft = client.Width() - ScaleX(14) - width;
    for (int i = 0; i < 3; ++i) {
        const int left = closeLeft - (2 - i) * (width + ScaleX(10));
        m_captionButtons[i].MoveWindow(left, ScaleY(8), width, ScaleY(24));
    }
    // With caption 40, border 4 and a client 800 high, the container starts at 60 and is 800 - 8 -
    // 60 = 732 high, so it ends at 792, clear of the bottom border.
    const int top = m_nCaptionHeight + 20;
    const CRect container(CPoint(m_nBorder, top),
                          CSize(client.Width() - 2 * m_nBorder, client.Height() - 2 * m_nBorder - top));
    m_workDlg.MoveWindow(&container);
    m_paintRegions.clientRect = client;
    // Rebuilt at every layout, because OnPaint copies only the areas computed here and they must
    // follow the container.
    m_paintRegions.childRects.RemoveAll();
    m_paintRegions.AddChildRect(container.left, container.top, container.Width(), container.Height());
    m_paintRegions.CalcPaintRects();
}

// Only the first chosen record is taken up; a record whose file does not open stays in the store
// for the next start.
void CVexaIvdDlg::ResumeInterruptedRun()
{
    CLinkNode<int>* first = theApp.m_resumeIndexes.head;
    tagPowerOffRecord record;
    // With nothing chosen, or a record that cannot be fetched, the window starts with a new
    // experiment.
    if (first == nullptr || theApp.m_powerOffStore.GetAt(first->value, &record) != 0) {
        NewExperimentPage(&m_workDlg.GetTabStrip());
        return;
    }
    if (m_workDlg.OpenExperimentPage(record.filePath) != CWorkDlg::OPEN_OK) {
        return;
    }
    CMiddleDlg* page = m_workDlg.GetCurrentPage();
    if (page == nullptr || page->GetSafeHwnd() == nullptr) {
        return;
    }
    // The page gets the record before the message that makes it ask. The message is posted, not
    // sent, so it is handled from the message loop and not in the middle of this window's
    // initialisation.
    page->SetResumeRecord(record);
    page->PostMessage(CMiddleDlg::WM_RESUME_REQUEST, 0, 0);
    theApp.m_powerOffStore.RemoveAt(first->value);
}

void CVexaIvdDlg::OnTimer(UINT_PTR)
{
    PollInstruments();
}

// Polled also while a page runs: a lost instrument must show on every page at once.
void CVexaIvdDlg::PollInstruments()
{
    // The counter runs from 0 to 6: six ticks only count, the seventh polls and starts again. With
    // the one-second timer that is a poll about every seven seconds.
    if (m_nPollCounter < kPollEvery - 1) {
        ++m_nPollCounter;
        return;
    }
    PollInstrumentRegistry(m_workDlg, 1);
    m_nPollCounter = 0;
}

// Every way of closing (the close button, the window's close, Alt+F4, Esc) asks the same.
void CVexaIvdDlg::OnClose()
{
    // A running page refuses the exit outright; the question is not even asked.
    if (m_workDlg.IsAnyPageRunning()) {
        ShowTip(Text(kVexaIvdTextRunningNoExit));
        return;
    }
    if (ShowQuery(Text(kVexaIvdTextExitQuestion)) == IDYES) {
        EndDialog(IDCANCEL);
    }
}

// Empty on purpose: the inherited handler would close the main window when Enter is pressed.
void CVexaIvdDlg::OnOK() {}

// Does not call the base class, which would end the dialog without asking.
void CVexaIvdDlg::OnCancel()
{
    OnClose();
}

// Esc asks to exit from anywhere in the window but a text field, which leaves it alone.
BOOL CVexaIvdDlg::PreTranslateMessage(MSG* pMsg)
{
    if (CMyNewEdit::IsEscapeInAField(*pMsg)) {
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CVexaIvdDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_MINIMISE:
        ShowWindow(SW_MINIMIZE);
        return TRUE;
    // Swallowed without effect; the window already covers the work area.
    case IDC_MAXIMISE:
        return TRUE;
    case IDC_CLOSE:
        OnClose();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

void CVexaIvdDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing. The picture must be taken before the base class minimises the window, while the
    // client area is still on the screen.
    if ((nID & 0xFFF0) == SC_MINIMIZE) {
        TakeSnapshot();
    }
    CDialogEx::OnSysCommand(nID, lParam);
}

// Drops the old picture first and fills the members only when both new objects exist. If either
// creation fails there is no snapshot at all, and OnPaint draws normally.
void CVexaIvdDlg::TakeSnapshot()
{
    DropSnapshot();
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    auto snapshotDC = std::make_unique<CDC>();
    auto bitmap = std::make_unique<CBitmap>();
    if (!snapshotDC->CreateCompatibleDC(&dc) ||
        !bitmap->CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        return;
    }
    snapshotDC->SelectObject(bitmap.get());
    snapshotDC->BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
    m_pSnapshotDC = std::move(snapshotDC);
    m_pSnapshotBitmap = std::move(bitmap);
}

void CVexaIvdDlg::DropSnapshot()
{
    // The DC goes before the bitmap, because GDI does not delete a bitmap that is still selected
    // into a DC.
    if (m_pSnapshotDC != nullptr) {
        m_pSnapshotDC->DeleteDC();
    }
    m_pSnapshotDC.reset();
    m_pSnapshotBitmap.reset();
}

void CVexaIvdDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // A zero size means minimised. The next size message is taken as the restore and only clears
    // the flag: the children still have their places, so no layout is needed.
    if (cx == 0 || cy == 0) {
        m_bMinimized = 1;
        return;
    }
    if (m_bMinimized) {
        m_bMinimized = 0;
        return;
    }
    if (m_bCreated) {
        Layout();
        Invalidate();
    }
}

void CVexaIvdDlg::OnLButtonDblClk(UINT, CPoint) {}

CRect CVexaIvdDlg::CaptionRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(0, 0, client.right, m_nCaptionHeight);
}

// Goes through screen coordinates because the strip lies inside the container and has its own
// client origin.
CRect CVexaIvdDlg::LogoRect() const
{
    const CVexaIvdFileManagerDlg& strip = m_workDlg.GetVexaTabStrip();
    CRect logo = strip.VexaLogoRect();
    strip.ClientToScreen(&logo);
    ScreenToClient(&logo);
    return logo;
}

// Reports the background as erased, so the window does not flash before OnPaint copies its
// finished picture.
BOOL CVexaIvdDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CVexaIvdDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    if (m_bMinimized) {
        m_bMinimized = 0;
        if (m_pSnapshotDC != nullptr) {
            paintDC.BitBlt(0, 0, client.Width(), client.Height(), m_pSnapshotDC.get(), 0, 0, SRCCOPY);
            return;
        }
    }
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, theApp.m_crBody);
    FillHorizontalGradient(dc, CaptionRect(), theApp.m_argbHeaderFrom, theApp.m_argbHeaderTo);
    // Drawn after the gradient, so that the top and side edges lie over the caption band.
    const CRect edges[4] = {
        CRect(0, 0, client.right, m_nBorder),
        CRect(0, client.bottom - m_nBorder, client.right, client.bottom),
        CRect(0, 0, m_nBorder, client.bottom),
        CRect(client.right - m_nBorder, 0, client.right, client.bottom),
    };
    for (const CRect& edge : edges) {
        dc.FillSolidRect(&edge, kBorderColour);
    }
    CopyPaintRects(&paintDC, dc, m_paintRegions.paintRects, client);
}

void CVexaIvdDlg::OnDestroy()
{
    CDialogEx::OnDestroy();
    KillTimer(kWatchdogTimer);
    if (g_pVexaIvdDlg == this) {
        g_pVexaIvdDlg = nullptr;
    }
}
