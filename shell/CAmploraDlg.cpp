/*
 * Runs the main window: it creates the header controls and three area windows, shows one area at a
 * time and hands interrupted runs to experiment pages. Creation goes from OnCreate, which scales
 * the heights, to OnInitDialog, which builds the controls, lays them out, shows the experiments
 * and starts the timer. Header clicks arrive in OnCommand and lead to ShowMainPage, minimising or
 * OnClose. The current area and its button are kept as a pair so that the next switch can undo the
 * last one. Timer ticks drive the instrument poll, which pauses while a page is running.
 */
#include "shell/CAmploraDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/CMyNewEdit.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/devora/DevoraTypes.h"
#include "external/language/LanguageText.h"
#include "platform/CClientDC.h"
#include "platform/CPaintDC.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "shell/InstrumentWatch.h"
#include "shell/StandInScreens.h"
#include "workspace/CMiddleDlg.h"
#include "workspace/tagPowerOffRecord.h"

#include <algorithm>
#include <iterator>
#include <vector>

CAmploraDlg* g_pMainDlg = nullptr;

namespace {
constexpr int kTextFirstArea = 1; // experiments 1, projects 2, settings 3
constexpr int kTextRunningNoExit = 313;
constexpr int kTextExitQuestion = 204;
constexpr ARGB kCaptionFills[4] = {0xFF06919D, 0xFF0AB6C5, 0xFF00575F, 0xFF6BAFB6};
constexpr const char16_t* kNavigationIcons[3] = {u".\\BkPic\\Trial.png", u".\\BkPic\\project.png",
                                                 u".\\BkPic\\set.png"};
constexpr COLORREF kBody = RGB(230, 244, 245);
// Navigation buttons, design pixels.
constexpr int kNavWidth = 120;
constexpr int kNavGap = 24;
constexpr int kNavIconLeft = 18;
constexpr int kNavIconSize = 24;
constexpr int kNavTextGap = 6;
constexpr DWORD kHiddenChild = WS_CHILD | WS_CLIPSIBLINGS;

// The four values are left, top, width and height, not the edges of a RECT. Horizontal and
// vertical values are scaled separately.
void SetRect4(int (&target)[4], int x, int y, int w, int h)
{
    target[0] = ScaleX(x);
    target[1] = ScaleY(y);
    target[2] = ScaleX(w);
    target[3] = ScaleY(h);
}

// The size depends on the language, so RefreshLanguage has to set the button fonts again.
int NavigationFontSize()
{
    return theApp.IsEnglish() ? 15 : 12;
}

// A listed record that the start page's user chose to resume, as it stood when listed.
struct tagResumeEntry
{
    // Position in the store at listing time, valid only until a record is removed.
    int index;
    tagPowerOffRecord record;
};
} // namespace

CAmploraDlg::CAmploraDlg() : CDialogEx(102), m_prjManageDlg(this) {}

CAmploraDlg::~CAmploraDlg()
{
    // Another window may have taken the pointer over, so it is cleared only if it still names this
    // one. This also covers a window destroyed without OnDestroy having run.
    if (g_pMainDlg == this) {
        g_pMainDlg = nullptr;
    }
}

int CAmploraDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CClientDC dc(this);
    g_nScreenDpiY = dc.GetDeviceCaps(LOGPIXELSY);
    // Both heights are replaced by their scaled values, so each may be scaled only once. Layout,
    // painting and LogoRect rely on the header height being in screen pixels.
    m_nHeaderHeight = ScaleY(m_nHeaderHeight);
    theApp.m_nTabStripHeight = ScaleY(theApp.m_nTabStripHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CAmploraDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    SetWindowText(kProductCaption);
    g_pMainDlg = this;
    CreateAreas();
    CreateHeader();
    // From here on OnSize may call Layout. Sizes that arrived earlier were ignored because the
    // controls did not exist yet, so Layout is called directly below.
    m_bCreated = 1;
    for (int i = 0; i < 3; ++i) {
        m_navigation[i].SetWindowText(Text(kTextFirstArea + i));
    }
    Layout();
    for (int i = 0; i < 3; ++i) {
        m_navigation[i].ShowWindow(SW_SHOW);
        m_captionButtons[i].ShowWindow(SW_SHOW);
    }
    m_userName.ShowWindow(SW_SHOW);
    ShowMainPage(AREA_EXPERIMENTS);
    ResumeInterruptedRuns();
    // Started last, after the interrupted runs have been handed to their pages.
    SetTimer(kPollTimer, 1000, nullptr);
    return TRUE;
}

void CAmploraDlg::CreateAreas()
{
    m_workDlg.Create(129, this);
    m_setDlg.Create(129, this);
    m_prjManageDlg.Create(129, this);
}

void CAmploraDlg::CreateHeader()
{
    // Everything is created hidden and without size; Layout supplies the places and OnInitDialog
    // shows the controls.
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // The ids must stay consecutive and in button order: 11065 + 0, 1, 2 gives experiments,
        // projects, settings. The caption buttons count up from 11038 in the same way.
        m_navigation[i].Create(u"", kHiddenChild, none, this, IDC_EXPERIMENTS + static_cast<UINT>(i));
        m_captionButtons[i].Create(u"", kHiddenChild, none, this, IDC_MINIMISE + static_cast<UINT>(i));
        StyleCaptionButton(m_captionButtons[i], i + 1, kCaptionFills, NavigationFontSize());
    }
    m_userName.Create(theApp.m_user.GetName(), kHiddenChild, none, this, IDC_USER_NAME);
    StyleNavigationButtons();
    m_userName.SetImage(u".\\BkPic\\user.png", 16, 0, ScaleX(8), FALSE, 1);
    m_userName.textColour = 0xFFFFFF;
    m_userName.transparent = 1;
    m_userName.drawFlags = DT_VCENTER | DT_END_ELLIPSIS;
    m_userName.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
}

void CAmploraDlg::StyleNavigationButtons()
{
    for (int i = 0; i < 3; ++i) {
        CMyButton& button = m_navigation[i];
        button.transparent = 1;
        button.roundedLook = 1;
        button.look.iconPath = kNavigationIcons[i];
        SetRect4(button.look.iconRect, kNavIconLeft, 10, kNavIconSize, kNavIconSize);
        button.look.noFillNormal = 1;
        button.look.noFillHover = 1;
        std::fill(std::begin(button.textColours), std::end(button.textColours), 0xFFFFFF);
        button.SetFont(g_strUiFontFace, ScaleMean(NavigationFontSize()), 400, 1);
    }
}

void CAmploraDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    LayoutNavigation();
    // Places are counted from the right edge. Unscaled, with a client width of 1366, close stands
    // at 1366 - 14 - 24 = 1328, maximise 34 to its left at 1294 and minimise at 1260.
    const int closeLeft = w - ScaleX(14) - ScaleX(24);
    for (int i = 0; i < 3; ++i) {
        m_captionButtons[i].MoveWindow(closeLeft - (2 - i) * ScaleX(34), 5, ScaleX(24), ScaleY(24));
    }
    m_userName.MoveWindow(ScaleX(1223), ScaleY(20), ScaleX(90), ScaleY(21));
    const CRect area(0, m_nHeaderHeight, w, client.bottom);
    // The hidden areas are moved as well, so ShowMainPage can switch between them without a new
    // layout.
    CDialog* areas[3] = {&m_workDlg, &m_setDlg, &m_prjManageDlg};
    for (CDialog* window : areas) {
        window->MoveWindow(&area);
    }
    // The area below the header belongs to the child windows. Registering it here lets OnPaint
    // copy only the remaining parts of the client area.
    m_paintRegions.clientRect = client;
    m_paintRegions.childRects.RemoveAll();
    m_paintRegions.AddChildRect(area.left, area.top, area.Width(), area.Height());
    m_paintRegions.CalcPaintRects();
}

// The caption stands right of the icon; a caption wider than the design's 120 leaves room for
// (a narrow screen, a long language) widens its button rather than running into the icon.
void CAmploraDlg::LayoutNavigation()
{
    int x = ScaleX(11);
    const int textLeft = ScaleX(kNavIconLeft + kNavIconSize + kNavTextGap);
    for (CMyButton& button : m_navigation) {
        // The width is measured with the button's current font and caption, so both must be set
        // before this method runs.
        const int caption = KitTextWidth(button.font, button.GetWindowTextString());
        // Unscaled, the text starts at 18 + 24 + 6 = 48. A caption of 60 needs 48 + 60 + 6 = 114
        // and keeps the width of 120. One of 90 needs 144, and the next button then starts at 11 +
        // 144 + 24 = 179.
        const int width = std::max(ScaleX(kNavWidth), textLeft + caption + ScaleX(kNavTextGap));
        button.look.textRect = RECT{textLeft, ScaleY(10), width - ScaleX(kNavTextGap), ScaleY(33)};
        button.MoveWindow(x, ScaleY(12), width, ScaleY(42));
        button.Invalidate();
        x += width + ScaleX(kNavGap);
    }
}

void CAmploraDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Minimising reports a size of zero, which must not be laid out.
    if (m_bCreated && cx > 0 && cy > 0) {
        Layout();
    }
}

CMyButton& CAmploraDlg::GetNavigationButton(int area)
{
    // Areas 1 experiments, 2 settings, 3 projects; the buttons stand experiments, projects, settings.
    return m_navigation[area == AREA_SETTINGS ? 2 : area == AREA_PROJECTS ? 1 : 0];
}

// Gives null for an unknown area. That includes the initial m_nCurArea of 0, so the first switch
// has nothing to hide.
CDialog* CAmploraDlg::AreaWindow(int area)
{
    switch (area) {
    case AREA_EXPERIMENTS:
        return &m_workDlg;
    case AREA_SETTINGS:
        return &m_setDlg;
    case AREA_PROJECTS:
        return &m_prjManageDlg;
    default:
        return nullptr;
    }
}

void CAmploraDlg::ShowMainPage(int area)
{
    CDialog* next = AreaWindow(area);
    // An unknown area is turned away before anything changes, so the current page and button stay
    // as they are.
    if (next == nullptr) {
        return;
    }
    // The old area and button are reset before the new ones are set. When the current area is
    // chosen again it is hidden and shown once more, and its button still ends up pressed.
    if (CDialog* current = AreaWindow(m_nCurArea)) {
        current->ShowWindow(SW_HIDE);
    }
    if (m_pCurNavButton != nullptr) {
        m_pCurNavButton->chosen = FALSE;
        m_pCurNavButton->state = BUTTON_NORMAL;
        m_pCurNavButton->Invalidate();
    }
    CMyButton& button = GetNavigationButton(area);
    CancelHoverAndLeave(button.GetSafeHwnd());
    button.tracking = 0;
    button.chosen = TRUE;
    button.state = BUTTON_PRESSED;
    button.Invalidate();
    next->ShowWindow(SW_SHOW);
    m_pCurNavButton = &button;
    m_nCurArea = area;
    if (area == AREA_EXPERIMENTS) {
        // The experiments area may have no page, or one whose window does not exist yet, and
        // neither can refresh its function bar.
        CMiddleDlg* page = m_workDlg.GetCurrentPage();
        if (page != nullptr && page->GetSafeHwnd() != nullptr) {
            page->RefreshFuncBar();
        }
    } else if (area == AREA_SETTINGS) {
        m_setDlg.RefreshButtonRow();
    }
}

// Each index names a record as the store held it when the start page listed it, so every record
// is copied before any is removed, and the handed ones go from the highest index down.
void CAmploraDlg::ResumeInterruptedRuns()
{
    PowerOffRecordStore& store = theApp.m_powerOffStore;
    std::vector<tagResumeEntry> entries;
    for (CLinkNode<int>* node = theApp.m_resumeIndexes.head; node != nullptr; node = node->next) {
        tagResumeEntry entry{node->value, {}};
        // An index the store cannot supply is dropped.
        if (store.GetAt(entry.index, &entry.record) == 0) {
            entries.push_back(entry);
        }
    }
    theApp.m_resumeIndexes.RemoveAll();

    std::vector<int> handed;
    for (const tagResumeEntry& entry : entries) {
        // A record whose experiment does not open is not added to handed, so it stays in the
        // store.
        if (m_workDlg.OpenExperimentPage(entry.record.filePath) != CWorkDlg::OPEN_OK) {
            continue;
        }
        CMiddleDlg* page = m_workDlg.GetCurrentPage();
        if (page == nullptr || page->GetSafeHwnd() == nullptr) {
            continue;
        }
        page->SetResumeRecord(entry.record);
        // The record must be set before the request goes out. Posting instead of sending means
        // this loop does not wait for the page to act on it.
        page->PostMessage(CMiddleDlg::WM_RESUME_REQUEST, 0, 0);
        handed.push_back(entry.index);
    }
    // Removing index 1 first would move the record at 4 to 3. Going from 4 to 1 keeps the indexes
    // still to come correct.
    std::sort(handed.begin(), handed.end(), std::greater<int>());
    for (int index : handed) {
        store.RemoveAt(index);
    }
    // Without a page the experiments area would offer no way to open one.
    if (entries.empty() || m_workDlg.GetPageCount() == 0) {
        NewExperimentPage(&m_workDlg.GetTabStrip());
    }
}

void CAmploraDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kPollTimer) {
        PollInstruments();
    }
    CDialogEx::OnTimer(nIDEvent);
}

// A run owns its instrument: no poll while any page runs, and the count waits with it.
void CAmploraDlg::PollInstruments()
{
    if (m_workDlg.IsAnyPageRunning()) {
        return;
    }
    // With kPollEvery at 7, six ticks raise the counter from 0 to 6 and the seventh polls and
    // resets it, which makes one poll every seven seconds while nothing runs.
    if (m_nPollCounter < kPollEvery - 1) {
        ++m_nPollCounter;
        return;
    }
    PollInstrumentRegistry(m_workDlg, 0);
    m_nPollCounter = 0;
}

// Tries every open page and goes on after a failure, so 0 means at least one instrument took the
// value, not all of them.
int CAmploraDlg::SetLidTemperatureOfPages(int value)
{
    int result = -1;
    for (int i = 0; i < m_workDlg.GetPageCount(); ++i) {
        CMiddleDlg* page = m_workDlg.GetPageAt(i);
        if (page->GetSafeHwnd() == nullptr || page->GetExperimentData() == nullptr) {
            continue;
        }
        if (page->SetInstrumentLidTemperature(value) == 0) {
            // The experiment's own record follows only after its instrument accepted the value, so
            // the two do not drift apart.
            page->GetExperimentData()->GetExpInfo()->m_fLidTemp = static_cast<float>(value);
            result = 0;
        }
    }
    return result;
}

// The first page whose instrument answers supplies the value; later pages are not asked.
int CAmploraDlg::GetLidTemperatureOfPages(float* value)
{
    for (int i = 0; i < m_workDlg.GetPageCount(); ++i) {
        CMiddleDlg* page = m_workDlg.GetPageAt(i);
        if (page->GetSafeHwnd() != nullptr && page->GetExperimentData() != nullptr &&
            page->GetInstrumentLidTemperature(value) == 0) {
            return 0;
        }
    }
    return -1;
}

// Works like SetLidTemperatureOfPages, but the value is not written into the experiment data.
int CAmploraDlg::SetSecondTemperatureOfPages(int value)
{
    int result = -1;
    for (int i = 0; i < m_workDlg.GetPageCount(); ++i) {
        CMiddleDlg* page = m_workDlg.GetPageAt(i);
        if (page->GetSafeHwnd() != nullptr && page->GetExperimentData() != nullptr &&
            page->SetInstrumentSecondTemperature(value) == 0) {
            result = 0;
        }
    }
    return result;
}

// Stops at the first instrument that answers, as the lid reading does.
int CAmploraDlg::GetSecondTemperatureOfPages(float* value)
{
    for (int i = 0; i < m_workDlg.GetPageCount(); ++i) {
        CMiddleDlg* page = m_workDlg.GetPageAt(i);
        if (page->GetSafeHwnd() != nullptr && page->GetExperimentData() != nullptr &&
            page->GetInstrumentSecondTemperature(value) == 0) {
            return 0;
        }
    }
    return -1;
}

// The language must already be switched when this is called, because the texts and the font size
// are fetched anew here.
int CAmploraDlg::RefreshLanguage()
{
    InitSampleTypeNames();
    for (int i = 0; i < 3; ++i) {
        m_navigation[i].SetFont(g_strUiFontFace, ScaleMean(NavigationFontSize()), 400, 1);
        m_navigation[i].SetWindowText(Text(kTextFirstArea + i));
    }
    // New captions and fonts change the button widths, so the row is placed again after all three
    // are set.
    LayoutNavigation();
    m_setDlg.RefreshLanguage();
    m_workDlg.RefreshLanguageOfPages();
    m_prjManageDlg.RefreshLanguage();
    return 0;
}

// Every way of closing the window asks as the close button does.
void CAmploraDlg::OnClose()
{
    // The order matters: a running experiment blocks the exit before any question about saving is
    // asked.
    if (m_workDlg.IsAnyPageRunning()) {
        ShowTip(Text(kTextRunningNoExit));
        return;
    }
    // Changed experiments ask to be saved in place of the exit question.
    if (m_workDlg.HasUnsavedPages()) {
        // A false answer keeps the window open.
        if (m_workDlg.AskToSaveEveryPage()) {
            EndDialog(IDCANCEL);
        }
        return;
    }
    if (ShowQuery(Text(kTextExitQuestion)) == IDYES) {
        EndDialog(IDCANCEL);
    }
}

// The default handler would end the dialog on Enter without any of OnClose's questions.
void CAmploraDlg::OnOK() {}

void CAmploraDlg::OnCancel()
{
    OnClose();
}

// Esc asks to exit from anywhere in the window but a text field, which leaves it alone.
BOOL CAmploraDlg::PreTranslateMessage(MSG* pMsg)
{
    // Returning TRUE marks the key as handled, so the dialog does not turn it into IDCANCEL and
    // ask to exit.
    if (CMyNewEdit::IsEscapeInAField(*pMsg)) {
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CAmploraDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word holds the control's id.
    switch (LOWORD(wParam)) {
    case IDC_EXPERIMENTS:
        ShowMainPage(AREA_EXPERIMENTS);
        return TRUE;
    case IDC_PROJECTS:
        ShowMainPage(AREA_PROJECTS);
        return TRUE;
    case IDC_SETTINGS:
        ShowMainPage(AREA_SETTINGS);
        return TRUE;
    case IDC_MINIMISE:
        ShowWindow(SW_MINIMIZE);
        return TRUE;
    // Taken as handled without any action, so the base class does not see it.
    case IDC_MAXIMISE:
        return TRUE;
    case IDC_CLOSE:
        OnClose();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

CRect CAmploraDlg::HeaderRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(0, 0, client.right, m_nHeaderHeight);
}

// The tab strip gives the logo in its own coordinates. Adding the strip's place in the work window
// and then the header height, where that window starts, gives this window's coordinates: a logo at
// (10, 5) in a strip at (0, 0) below a 65 pixel header lands at (10, 70).
CRect CAmploraDlg::LogoRect() const
{
    const CRect strip = m_workDlg.TabStripRect();
    CRect logo = m_workDlg.GetTabStrip().LogoRect();
    logo.OffsetRect(strip.left, strip.top + m_nHeaderHeight);
    return logo;
}

// Reporting the background as erased avoids flicker, since OnPaint fills it.
BOOL CAmploraDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CAmploraDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // The body and the header gradient are drawn on the canvas first. Only the rectangles worked
    // out by Layout are then copied to the screen, which leaves the area windows alone.
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kBody);
    FillHorizontalGradient(dc, HeaderRect(), 0xFF06919D, 0xFF00BACA);
    CopyPaintRects(&paintDC, dc, m_paintRegions.paintRects, client);
}

void CAmploraDlg::OnDestroy()
{
    // The timer is stopped while the window handle is still valid.
    KillTimer(kPollTimer);
    // Cleared before the base class finishes the teardown, so code that checks the pointer finds
    // null from then on.
    if (g_pMainDlg == this) {
        g_pMainDlg = nullptr;
    }
    CDialogEx::OnDestroy();
}
