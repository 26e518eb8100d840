/*
 * Builds and drives the window of one open experiment. Start-up creates the pages and controls
 * hidden, then styles, places, captions and shows them, and ends on page 1. Afterwards commands
 * and window messages are sorted by number into page changes, run control, parameter dialogs and
 * instrument events. The current page number decides which function bar buttons appear, and the
 * experiment document supplies the channel states shown with them. The stored can-run and running
 * flags drive the connection label and the start/stop button, so handlers update a flag first and
 * then refresh the controls.
 */
#include "workspace/CMiddleDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CClientDC.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/RunMessages.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr COLORREF kBackground = RGB(230, 244, 245);
constexpr int kPageButtonWidth = 136;
constexpr int kPageButtonHeight = 60;
constexpr int kPageButtonGap = 26;
constexpr int kFirstPageButtonTop = 68;
constexpr int kTextStartStop = 4;
constexpr int kMiddleTextStop = 5;
// Captions of the page buttons are consecutive texts, 13 to 17, in page order.
constexpr int kTextFirstPage = 13;
constexpr int kTextConnected = 314;
constexpr int kTextDisconnected = 315;
constexpr int kMiddleTextSegment = 57;
constexpr int kTemperatureSamples = 5;
// Without WS_VISIBLE the controls stay hidden until ShowControls, so they never appear at their
// empty creation rectangle.
constexpr DWORD kMiddleHiddenChild = WS_CHILD | WS_CLIPSIBLINGS;
constexpr const char16_t* kPageIcons[CMiddleDlg::kPageCount] = {
    u".\\BkPic\\BaseSet.png", u".\\BkPic\\SamplateEdit.png", u".\\BkPic\\SampleRegister.png",
    u".\\BkPic\\RunMonitor.png", u".\\BkPic\\DataAnalyse.png"};

// Fills an icon rectangle as x, y, width, height. The textRect members set beside it are RECTs, so
// they take right and bottom edges instead: a text 72 wide at 20 ends at 92.
void SetScaledRect(int (&target)[4], int x, int y, int w, int h)
{
    target[0] = ScaleX(x);
    target[1] = ScaleY(y);
    target[2] = ScaleX(w);
    target[3] = ScaleY(h);
}

} // namespace

// The top band is scaled once, here, so the screen scale must be known before the window object is
// constructed.
CMiddleDlg::CMiddleDlg() : CDialogEx(129), m_nTopBand(ScaleY(40))
{
    // Both lists are limited to five samples, so the mean shown follows recent readings and not
    // the whole run.
    for (CLinkList<double>* samples : {&m_blockSamples, &m_lidSamples}) {
        samples->maxCount = kTemperatureSamples;
        samples->bounded = 1;
    }
}

CMiddleDlg::~CMiddleDlg()
{
    // The order matters: the run ends first, then its controller goes, and the document last,
    // because the run thread reads the document. OnDestroy has normally ended the run already, so
    // EndRunBeforeClose has to bear a second call.
    EndRunBeforeClose();
    m_pRunCtrl.reset();
    delete m_pExpData;
}

BOOL CMiddleDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreatePages();
    CreateControls();
    // Creating and sizing a window can already send WM_SIZE. OnSize ignores it until this flag is
    // set, because Layout moves the pages and controls, which must all exist by then.
    m_bCreated = 1;
    StyleButtons();
    Layout();
    UpdateTexts();
    ShowControls();
    ShowPage(1);
    return TRUE;
}

void CMiddleDlg::CreatePages()
{
    // The setup page starts with the default program of a new experiment.
    for (int page = 1; page <= kPageCount; ++page) {
        CDialog* one = GetPage(page);
        // Only the analysis and sample pages bring their own template number; the other three
        // share 129.
        const UINT pageTemplate = one == &m_dataAna  ? CDataAnaDlg::kTemplate
                                  : one == &m_samSet ? CSamSetDlg::kTemplate
                                                     : 129;
        one->Create(pageTemplate, this);
    }
}

// Pages count from 1 and the array from 0: page 3 is pages[2], the sample page. Any number outside
// 1 to 5 gives null, which ShowPage relies on to ignore a bad request.
CDialog* CMiddleDlg::GetPage(int page)
{
    CDialog* pages[kPageCount] = {&m_baseSet, &m_procSet, &m_samSet, &m_runMonitor, &m_dataAna};
    return page >= 1 && page <= kPageCount ? pages[page - 1] : nullptr;
}

void CMiddleDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < kPageCount; ++i) {
        m_pageButtons[i].Create(Text(kTextFirstPage + i), kMiddleHiddenChild, none, this,
                                IDC_FIRST_PAGE_BUTTON + i);
    }
    m_startStop.Create(Text(kTextStartStop), kMiddleHiddenChild, none, this, IDC_START_STOP);
    m_connection.Create(Text(kTextDisconnected), kMiddleHiddenChild, none, this, IDC_CONNECTION);
    m_funcBar.Create(129, this);
}

void CMiddleDlg::StyleButtons()
{
    m_startStop.roundedLook = 1;
    m_startStop.look = tagButtonLook();
    m_startStop.look.iconPath = u".\\BkPic\\start.png";
    SetScaledRect(m_startStop.look.iconRect, 35, 20, 36, 36);
    m_startStop.look.textRect = RECT{ScaleX(20), ScaleY(58), ScaleX(20 + 72), ScaleY(84)};
    std::fill(std::begin(m_startStop.textColours), std::end(m_startStop.textColours), RGB(255, 255, 255));
    m_startStop.SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);

    for (int i = 0; i < kPageCount; ++i) {
        StylePageButton(i);
    }
    m_connection.transparent = 1;
    m_connection.drawFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    m_connection.textColour = RGB(0x39, 0x45, 0x65);
    m_connection.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
}

// Also called on a language change, because the places of icon and caption depend on the language.
// It starts from a default look, so nothing of the earlier style remains.
void CMiddleDlg::StylePageButton(int index)
{
    CMyButton& button = m_pageButtons[index];
    button.roundedLook = 1;
    button.look = tagButtonLook();
    button.look.iconPath = kPageIcons[index];
    button.look.iconFrames = 2;
    button.look.iconToggle = 0;
    if (CLanguageInfo::GetInstance()->GetBeEnglish()) {
        // English captions are longer than the room beside the icon: the icon goes above them.
        SetScaledRect(button.look.iconRect, 56, 6, 24, 24);
        button.look.textRect = RECT{0, ScaleY(32), ScaleX(kPageButtonWidth), ScaleY(56)};
    } else {
        SetScaledRect(button.look.iconRect, 18, 18, 24, 24);
        button.look.textRect = RECT{ScaleX(44), ScaleY(16), ScaleX(134), ScaleY(43)};
    }
    button.look.drawFrame = 0;
    // Fill and text colours pair up by index: entries 0 and 1 put dark text on white, 2 and 3
    // white text on teal. Changing one array alone can make a caption unreadable.
    const ARGB fills[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF06919D, 0xFF06919D};
    std::copy(std::begin(fills), std::end(fills), button.look.fillColours);
    const COLORREF texts[4] = {RGB(0x39, 0x45, 0x65), RGB(0x39, 0x45, 0x65), RGB(255, 255, 255),
                               RGB(255, 255, 255)};
    std::copy(std::begin(texts), std::end(texts), button.textColours);
    button.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
}

// Page buttons are placed from the top down, the start/stop button and label from the bottom up.
// At scale 1 the page buttons start at 68, 154, 240, 326 and 412. In a client area 900 high the
// start/stop button spans 744 to 840 and the label 658 to 718.
void CMiddleDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    m_funcBar.MoveWindow(0, 0, client.Width(), m_nTopBand);

    const int width = ScaleX(kPageButtonWidth);
    const int height = ScaleY(kPageButtonHeight);
    for (int i = 0; i < kPageCount; ++i) {
        const int top = ScaleY(kFirstPageButtonTop) + i * (height + ScaleY(kPageButtonGap));
        m_pageButtons[i].MoveWindow(0, top, width, height);
    }

    // A twelfth of the column is left free on both sides: a width of 136 gives an inset of 11 and
    // a button 114 wide.
    const int inset = width / 12;
    const int runBottom = client.bottom - height;
    const int runTop = runBottom - static_cast<int>(1.6 * height);
    m_startStop.MoveWindow(inset, runTop, width - 2 * inset, runBottom - runTop);

    const int labelBottom = runTop - ScaleY(kPageButtonGap);
    m_rcLabelArea = CRect(20, labelBottom - height, width, labelBottom);
    m_connection.MoveWindow(&m_rcLabelArea);

    // The pages fill what the button column and function bar leave. The maxima keep the rectangle
    // from turning inside out when the window is smaller than those two.
    const CRect pageRect(width, m_nTopBand, std::max<int>(width, client.right),
                         std::max<int>(m_nTopBand, client.bottom));
    for (int page = 1; page <= kPageCount; ++page) {
        GetPage(page)->MoveWindow(&pageRect);
    }
}

void CMiddleDlg::ShowControls()
{
    m_funcBar.ShowWindow(SW_SHOW);
    for (CMyButton& button : m_pageButtons) {
        button.ShowWindow(SW_SHOW);
    }
    m_startStop.ShowWindow(SW_SHOW);
    m_connection.ShowWindow(SW_SHOW);
}

BOOL CMiddleDlg::OnEraseBkgnd(CDC* pDC)
{
    return DrawBackground(pDC);
}

BOOL CMiddleDlg::DrawBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Everything is drawn on the canvas and copied to the window in one go, which avoids flicker
    // between the fill and the white panel.
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kBackground);
    const int top = static_cast<int>((40 + 12) * g_dScaleY);
    DrawRoundRect(&dc, 0, static_cast<float>(top), static_cast<float>(ScaleX(kPageButtonWidth)),
                  static_cast<float>(client.bottom - top), 0, 16, 0, 0, FALSE, 0, 1, TRUE, 0xFFFFFFFF);
    canvas.CopyTo(pDC);
    // Nonzero tells Windows that the background is done, so it does not erase it again.
    return 1;
}

void CMiddleDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        Layout();
    }
}

void CMiddleDlg::UpdateTexts()
{
    m_funcBar.UpdateTexts();
    for (int i = 0; i < kPageCount; ++i) {
        m_pageButtons[i].SetWindowText(Text(kTextFirstPage + i));
    }
    m_startStop.SetWindowText(Text(m_bRunning ? kMiddleTextStop : kTextStartStop));
    // Passing the stored flag changes no state; it rewrites the connection label in the current
    // language and sets the button's enabling again.
    SetCanRun(m_bCanRun);
}

// Call this after the language has been switched: the current language is taken as the new one,
// and the opposite one of the Chinese and English pair as the language the segment names were
// written in.
void CMiddleDlg::RefreshLanguage()
{
    if (m_pExpData != nullptr) {
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        const int current = language->GetLanguage();
        const int other =
            CLanguageInfo::IsEnglishNumber(current) ? CLanguageInfo::kChinese : CLanguageInfo::kEnglish;
        m_pExpData->CorrectSegmentNameByLanguage(language->GetText(kMiddleTextSegment, other),
                                                 language->GetText(kMiddleTextSegment));
    }
    // A run's button keeps saying Stop in the new language: a Start caption on the button that
    // stops the run would mislead.
    for (int i = 0; i < kPageCount; ++i) {
        StylePageButton(i);
        m_pageButtons[i].SetWindowText(Text(kTextFirstPage + i));
    }
    m_startStop.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_startStop.SetWindowText(Text(m_bRunning ? kMiddleTextStop : kTextStartStop));
    m_funcBar.UpdateTexts();
    m_baseSet.GetExpeInfoPane().RefreshLanguage();
    m_baseSet.GetInstrumentPane().RefreshLanguage();
    m_procSet.RefreshLanguage();
    m_samSet.RefreshLanguage();
    m_runMonitor.RefreshLanguage();
    m_dataAna.RefreshLanguage();
    SetCanRun(m_bCanRun);
}

// The label follows the stored m_bCanRun and the button follows the argument, so a caller with a
// new state must store it before calling. During a run the button stays enabled whatever the
// argument is, since it is then the way to stop.
void CMiddleDlg::SetCanRun(int canRun)
{
    m_connection.SetWindowText(Text(m_bCanRun ? kTextConnected : kTextDisconnected));
    Invalidate();
    m_startStop.EnableButton(canRun != 0 || m_bRunning ? TRUE : FALSE);
}

// Changes only the button's face. m_bRunning is left alone, and the later text refreshes read that
// flag, so the caller has to keep both in step.
void CMiddleDlg::SetStartStopButton(BOOL running)
{
    m_startStop.look.iconPath = running ? u".\\BkPic\\stop.png" : u".\\BkPic\\start.png";
    m_startStop.SetWindowText(Text(running ? kMiddleTextStop : kTextStartStop));
    m_startStop.Invalidate();
}

void CMiddleDlg::ShowPage(int page)
{
    CDialog* next = GetPage(page);
    if (next == nullptr) {
        return;
    }
    if (m_pCurPage != nullptr) {
        m_pCurPage->ShowWindow(SW_HIDE);
    }
    // The button of the shown page is disabled, so the page being left must get its button back
    // first. Showing the same page again also works: it is hidden, then shown, and its button ends
    // up disabled.
    if (m_pCurPageButton != nullptr) {
        m_pCurPageButton->EnableButton(TRUE);
    }
    m_pCurPageButton = &m_pageButtons[page - 1];
    m_pCurPageButton->chosen = TRUE;
    m_pCurPageButton->EnableButton(FALSE);
    for (CMyButton& button : m_pageButtons) {
        button.chosen = &button == m_pCurPageButton ? TRUE : FALSE;
    }
    m_pCurPage = next;
    m_pCurPage->ShowWindow(SW_SHOW);
    // Must be set before the two calls below, which both choose by m_nCurPage.
    m_nCurPage = page;
    RefreshFuncBar();
    ApplyChannelButtonStates();
}

void CMiddleDlg::RefreshFuncBar()
{
    switch (m_nCurPage) {
    case 1:
        m_funcBar.ShowBaseSetButtons();
        break;
    case 2:
    case 3:
        m_funcBar.ShowSetupButtons();
        break;
    case 4:
        m_funcBar.ShowMonitorButtons();
        break;
    default:
        m_funcBar.ShowAnalysisButtons();
        break;
    }
}

// The monitor and analysis pages each keep their own channel selection in the document, so the bar
// is loaded again on every page change. Other pages get an empty selection and hidden channel
// buttons. Without a document the states stay as they were and only the visibility changes.
void CMiddleDlg::ApplyChannelButtonStates()
{
    if (m_pExpData != nullptr) {
        if (m_nCurPage == 4) {
            m_funcBar.SetChannelButtonStates(m_pExpData->GetMonitorChannelBtSelectState());
        } else if (m_nCurPage == 5) {
            m_funcBar.SetChannelButtonStates(m_pExpData->GetDataAnaChannelBtSelectState());
        } else {
            m_funcBar.SetChannelButtonStates({});
        }
    }
    m_funcBar.ShowChannelButtons(m_nCurPage == 4 || m_nCurPage == 5 ? TRUE : FALSE);
}

BOOL CMiddleDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // The button ids run in page order: 10020 - 10018 + 1 shows page 3.
    if (id >= IDC_FIRST_PAGE_BUTTON && id < IDC_FIRST_PAGE_BUTTON + kPageCount) {
        ShowPage(static_cast<int>(id - IDC_FIRST_PAGE_BUTTON) + 1);
        return TRUE;
    }
    if (id == IDC_START_STOP || id == IDC_START_STOP_SIMPLE) {
        ToggleRun();
        return TRUE;
    }
    if (RunParameterCommand(id)) {
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

int CMiddleDlg::SetEditMode(int mode)
{
    m_baseSet.SetEditMode(mode);
    m_procSet.SetEditMode(mode);
    m_samSet.SetEditMode(mode);
    return 0;
}

LRESULT CMiddleDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The run messages are tested as one range, so their numbers must stay together between these
    // two; an unrelated message numbered in between would end up in OnRunMessage.
    if (message >= WM_RUN_STARTED && message <= WM_RUN_COMM_STATE) {
        return OnRunMessage(message, wParam, lParam);
    }
    switch (message) {
    case WM_RESUME_REQUEST:
        return ResumeRun();
    case WM_CHANNEL_TOGGLED:
        return OnChannelToggled(static_cast<int>(wParam), static_cast<int>(lParam));
    case WM_INSTRUMENT_CHOSEN:
        return OnInstrumentChosen(static_cast<int>(wParam));
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

LRESULT CMiddleDlg::OnInstrumentChosen(int index)
{
    CInstancePCR* instance = CInstrumentPCR::GetInstance()->GetInstancePCR(index);
    // An unknown index or a demo instrument leaves the document, the flag and the controls
    // untouched.
    if (instance == nullptr || instance->IsDemo()) {
        return 0;
    }
    TakeChosenInstrument(instance);
    // The label shows the flag just derived from the status, while the button follows the
    // instrument's own CanRunExp answer; the two can differ.
    SetCanRun(instance->CanRunExp());
    return 0;
}

void CMiddleDlg::TakeChosenInstrument(CInstancePCR* instance)
{
    const int status = instance->GetInstanceStatus();
    // Status 0 and 1 count as able to run; status 2, for example, clears the flag.
    m_bCanRun = status == 0 || status == 1 ? 1 : 0;
    if (m_pExpData != nullptr) {
        CExperimentInfo* info = m_pExpData->GetExpInfo();
        info->SetInstrument(instance->GetName());
        info->SetInstrumentSN(instance->GetSN());
        info->m_fLidTemp = instance->GetLidTem();
    }
}

void CMiddleDlg::OnInstrumentStatus(const CString& name, const CString& sn, int canRun)
{
    if (m_pExpData == nullptr) {
        return;
    }
    const CExperimentInfo* info = m_pExpData->GetExpInfo();
    // Name and serial number must both match, so reports about other instruments are ignored. A
    // report that repeats the stored value is dropped too, which spares a repaint of the whole
    // window.
    if (info->GetInstrument() == name && info->GetInstrumentSN() == sn && canRun != m_bCanRun) {
        m_bCanRun = canRun;
        SetCanRun(canRun);
    }
}

void CMiddleDlg::OnDestroy()
{
    // The run has to end while the window still exists, before the base class handles its
    // destruction, because the run's messages are handled here.
    EndRunBeforeClose();
    CDialogEx::OnDestroy();
}
