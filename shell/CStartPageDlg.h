#pragma once

// The start page run between the login and the main window: the start picture over the work area,
// a status line and the turning "loading" animation, while a worker thread initialises the
// instrument registry, takes the first available instrument and asks whether to resume its
// interrupted run. The worker reports through WM_INIT_PROGRESS; the page closes on the first
// report that is not a status line, and the worker is waited for before the page goes away.

#include "controls/CFontSet.h"
#include "controls/CGif.h"
#include "controls/CMyStatic.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "platform/Gdiplus.h"
#include "platform/WindowDefs.h"

#include <memory>
#include <vector>

class CAmploraApp;
class CWinThread;

class CStartPageDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_STATUS = 11272;
    static constexpr UINT IDC_ANIMATION = 11273;
    // Posted by the worker: wParam one of the codes below, lParam its detail.
    static constexpr UINT WM_INIT_PROGRESS = WM_USER + 6035;

    // Codes of WM_INIT_PROGRESS. kStatus only changes the status line; every other code closes.
    static constexpr WPARAM kStatus = 10;
    static constexpr WPARAM kInitFailed = 5;
    static constexpr WPARAM kNoInstrument = 2;
    static constexpr WPARAM kNothingToResume = 3;
    static constexpr WPARAM kResume = 4; // detail: the power-off record's index
    // Details of kStatus.
    static constexpr LPARAM kStatusStarted = 0;
    static constexpr LPARAM kStatusInitFailed = 1;
    static constexpr LPARAM kStatusFound = 2;
    // Details of kNoInstrument.
    static constexpr LPARAM kNoRegistry = 2;
    static constexpr LPARAM kNoneAvailable = 3;

    static constexpr DWORD kWarningPauseMs = 600;

    // The page resumes into app's list from app's power-off store.
    explicit CStartPageDlg(CAmploraApp& app);
    ~CStartPageDlg() override;

    static UINT InitInstrumentThreadProc(LPVOID page);

    const CGif& GetAnimation() const { return m_animation; }
    CString GetStatusText() const;

    // Set by the caller before the page runs; the worker hands it to the registry.
    CString m_strProgramFolder;
    // The instruments found (the worker appends at most one before it reports kStatusFound).
    std::vector<CString> m_serialNumbers;

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnDestroy() override;
    // The page ends only through the worker's reports: Enter and Esc do not skip the start-up.
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnInitProgress(WPARAM code, LPARAM detail);

private:
    void CreateChildren();
    void StartWorker();
    void WaitForWorker();
    void InitInstruments();
    void Report(WPARAM code, LPARAM detail) const;
    void OfferResume(const CString& serialNumber);
    void ShowStatus(LPARAM detail);
    void Close();

    CAmploraApp& m_app;
    CMyStatic m_status{TRUE};
    CGif m_animation;
    std::unique_ptr<Gdiplus::Image> m_background;
    std::unique_ptr<CWinThread> m_pWorker;
    // The page's handle as the worker posts to it: m_hWnd itself changes on the user-interface
    // thread when the page is destroyed.
    HWND m_hPage = nullptr;
};
