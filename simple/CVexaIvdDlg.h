#pragma once

// The main window of the simplified workflow (level 6): the caption band in the theme's gradient
// with its three caption buttons, the border, and the experiments container. On opening it
// reopens the first run the start page chose to resume; a one-second timer watches the
// instruments every seventh tick, also while a page runs. Every way of closing it asks as the
// close button does and is refused while a page runs.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CRectManage.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CDialog.h"
#include "simple/CVexaWorkDlg.h"

#include <memory>

class CVexaIvdDlg : public CDialogEx, public CFontSet
{
public:
    static constexpr UINT IDC_MINIMISE = 11300;
    static constexpr UINT IDC_MAXIMISE = 11301;
    static constexpr UINT IDC_CLOSE = 11302;
    static constexpr UINT_PTR kWatchdogTimer = 1;
    static constexpr int kPollEvery = 7; // ticks

    CVexaIvdDlg();
    ~CVexaIvdDlg() override;
    CVexaIvdDlg(const CVexaIvdDlg&) = delete;
    CVexaIvdDlg& operator=(const CVexaIvdDlg&) = delete;

    CVexaWorkDlg& GetWorkDlg() { return m_workDlg; }
    int GetPollCounter() const { return m_nPollCounter; }
    BOOL HasSnapshot() const { return m_pSnapshotBitmap != nullptr; }
    CRect CaptionRect() const;
    // The logo's place in the tab strip, in this window's client area.
    CRect LogoRect() const;
    CMyButton& GetCaptionButton(int index) { return m_captionButtons[index]; }

    void OnClose() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnDestroy() override;

private:
    void CreateCaptionButtons();
    void Layout();
    void ResumeInterruptedRun();
    void PollInstruments();
    void TakeSnapshot();
    void DropSnapshot();

    CMyButton m_captionButtons[3]; // minimise, maximise, close
    CVexaWorkDlg m_workDlg;
    CRectManage m_paintRegions;
    int m_nCaptionHeight = 40;
    int m_nBorder = 4;
    std::unique_ptr<CDC> m_pSnapshotDC;
    std::unique_ptr<CBitmap> m_pSnapshotBitmap;
    BOOL m_bMinimized = 0;
    BOOL m_bCreated = 0;
    int m_nPollCounter = 0;
};

// The simplified main window while it is open, else null. The simplified experiment pages reach
// their container and its tab strip through it.
extern CVexaIvdDlg* g_pVexaIvdDlg;
