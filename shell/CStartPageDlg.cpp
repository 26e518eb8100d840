#include "shell/CStartPageDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/CWinThread.h"
#include "platform/GdiDefs.h"
#include "platform/TimeFunctions.h"
#include "platform/UiLoop.h"
#include "shell/CAmploraApp.h"

#include <thread>

namespace {
constexpr int kTextStarted = 340;
constexpr int kTextInitFailed = 331;
constexpr int kTextFoundPrefix = 332;
constexpr int kTextFoundSuffix = 341;
constexpr int kTextResumeQuestion = 343;
constexpr int kTextInitFailedWarning = 436;
constexpr const char16_t* kAnimationPath = u".\\BkPic\\Loading.gif";
constexpr const char16_t* kBackgroundPath = u".\\BkPic\\StartBk.png";
} // namespace

CStartPageDlg::CStartPageDlg(CAmploraApp& app) : CDialogEx(130), m_app(app) {}

CStartPageDlg::~CStartPageDlg()
{
    WaitForWorker();
}

BOOL CStartPageDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    SetFont(g_strUiFontFace, ScaleMean(30), 400, 1);
    CreateChildren();
    m_animation.Play();
    StartWorker();
    return TRUE;
}

void CStartPageDlg::CreateChildren()
{
    m_status.Create(u"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_STATUS);
    m_animation.Create(u"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_ANIMATION);
    m_status.SetFont(g_strUiFontFace, ScaleMean(36), 400, 1);
    m_status.textColour = RGB(0x39, 0x45, 0x65);
    m_status.singleLine = 0;
    // Wrapped within its box: the found instrument's line is wider than the box in both languages.
    m_status.drawFlags = DT_WORDBREAK | DT_END_ELLIPSIS;
    m_animation.SetGifFilePath(kAnimationPath, FALSE);
    m_status.MoveWindow(ScaleX(159), ScaleY(378), ScaleX(420), ScaleY(200));
    m_animation.MoveWindow(ScaleX(429), ScaleY(719), ScaleX(80), ScaleX(80));
    m_status.ShowWindow(SW_SHOW);
    m_animation.ShowWindow(SW_SHOW);
}

void CStartPageDlg::StartWorker()
{
    m_hPage = GetSafeHwnd();
    // Kept (not self-deleting) so that the page can wait for it before it goes away.
    m_pWorker.reset(
        AfxBeginThread(InitInstrumentThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (!m_pWorker) {
        // Without the worker nothing would ever close the page.
        PostMessage(WM_INIT_PROGRESS, kInitFailed, 1);
        return;
    }
    m_pWorker->m_bAutoDelete = FALSE;
    m_pWorker->ResumeThread();
}

void CStartPageDlg::WaitForWorker()
{
    if (!m_pWorker) {
        return;
    }
    // The worker may still wait for its question on this thread: serve it while waiting.
    while (!m_pWorker->Join(0)) {
        PumpWaitingMessages();
        std::this_thread::yield();
    }
    m_pWorker.reset();
}

void CStartPageDlg::OnDestroy()
{
    WaitForWorker();
    CDialogEx::OnDestroy();
}

UINT CStartPageDlg::InitInstrumentThreadProc(LPVOID page)
{
    static_cast<CStartPageDlg*>(page)->InitInstruments();
    return 0;
}

// The worker thread. Every path ends with one closing report, and nothing of the page is touched
// after it.
void CStartPageDlg::InitInstruments()
{
    Report(kStatus, kStatusStarted);
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    if (registry == nullptr) {
        Report(kNoInstrument, kNoRegistry);
        return;
    }
    if (!registry->Initialize(m_strProgramFolder, 1)) {
        Report(kStatus, kStatusInitFailed);
        Sleep(kWarningPauseMs);
        Report(kInitFailed, 1);
        return;
    }
    CInstancePCR* instance = registry->GetAvailableInstance();
    if (instance == nullptr) {
        Report(kNoInstrument, kNoneAvailable);
        return;
    }
    const CString serialNumber = instance->GetSN();
    m_serialNumbers.push_back(serialNumber);
    Report(kStatus, kStatusFound);
    OfferResume(serialNumber);
}

void CStartPageDlg::OfferResume(const CString& serialNumber)
{
    PowerOffRecordStore& store = m_app.m_powerOffStore;
    const int index = store.FindBySN(serialNumber);
    if (index < 0) {
        Report(kNothingToResume, 0);
        return;
    }
    CString question;
    question.Format(Text(kTextResumeQuestion), serialNumber);
    // The box lives on the user-interface thread, over the page and its turning animation.
    int answer = IDCANCEL;
    RunOnUiThread([&answer, &question] { answer = ShowQuery(question); });
    if (answer == IDYES) {
        // The record stays in the store: the main window resumes the run from it.
        Report(kResume, index);
        return;
    }
    // Declined for good: the run is not offered again.
    store.RemoveAt(index);
    Report(kNothingToResume, 0);
}

void CStartPageDlg::Report(WPARAM code, LPARAM detail) const
{
    ::PostMessage(m_hPage, WM_INIT_PROGRESS, code, detail);
}

LRESULT CStartPageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INIT_PROGRESS) {
        return OnInitProgress(wParam, lParam);
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

LRESULT CStartPageDlg::OnInitProgress(WPARAM code, LPARAM detail)
{
    switch (code) {
    case kStatus:
        ShowStatus(detail);
        return 0;
    case kInitFailed:
        m_animation.Stop();
        ShowWarning(Text(kTextInitFailedWarning));
        break;
    case kResume:
        m_app.m_resumeIndexes.AddTail(static_cast<int>(detail));
        m_animation.Stop();
        break;
    default:
        m_animation.Stop();
        break;
    }
    Close();
    return 0;
}

void CStartPageDlg::ShowStatus(LPARAM detail)
{
    CString text;
    if (detail == kStatusStarted) {
        text = Text(kTextStarted);
    } else if (detail == kStatusInitFailed) {
        text = Text(kTextInitFailed);
    } else if (detail == kStatusFound) {
        text = Text(kTextFoundPrefix);
        for (size_t i = 0; i < m_serialNumbers.size(); ++i) {
            text += (i > 0 ? CString(u",") : CString()) + m_serialNumbers[i];
        }
        text += Text(kTextFoundSuffix);
    } else {
        return;
    }
    m_status.SetWindowText(text);
    // Shown at once: the resume question may follow straight away and covers the page with a
    // picture of it.
    m_status.UpdateWindow();
}

CString CStartPageDlg::GetStatusText() const
{
    return m_status.GetWindowTextString();
}

void CStartPageDlg::Close()
{
    if (!HasEnded()) {
        EndDialog(IDOK);
    }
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
    if (!m_background) {
        m_background = LoadStrip(kBackgroundPath);
    }
    if (m_background) {
        DrawStripFrame(canvas.dc(), *m_background, 1, 1, client);
    } else {
        canvas.dc().FillSolidRect(&client, RGB(230, 244, 245));
    }
    canvas.CopyTo(&paintDC);
}
