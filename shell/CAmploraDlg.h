#pragma once

// The main window of the full workflow (levels 0, 1 and 3): the header band with the three
// navigation buttons, the user's name and the caption buttons, and below it one of three areas:
// the experiments, the project library and the settings. On opening it reopens the runs chosen
// on the start page for resuming; a one-second timer watches the instrument connections and,
// every seventh tick while nothing runs, tries to bring lost ones back.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyStatic.h"
#include "controls/CRectManage.h"
#include "platform/CDialog.h"
#include "setup/CPrjManageDlg.h"
#include "shell/CSetDlg.h"
#include "shell/CWorkDlg.h"

class CAmploraDlg : public CDialogEx, public CFontSet
{
public:
    static constexpr UINT IDC_MINIMISE = 11038;
    static constexpr UINT IDC_MAXIMISE = 11039;
    static constexpr UINT IDC_CLOSE = 11040;
    static constexpr UINT IDC_EXPERIMENTS = 11065;
    static constexpr UINT IDC_PROJECTS = 11066;
    static constexpr UINT IDC_SETTINGS = 11067;
    static constexpr UINT IDC_USER_NAME = 11149;
    static constexpr UINT_PTR kPollTimer = 1;
    static constexpr int kPollEvery = 7; // ticks
    enum eArea
    {
        AREA_EXPERIMENTS = 1,
        AREA_SETTINGS = 2,
        AREA_PROJECTS = 3,
    };

    CAmploraDlg();
    ~CAmploraDlg() override;

    void ShowMainPage(int area);
    void OnClose() override;
    int RefreshLanguage();
    // The temperature parameters of the instruments of all open experiments: 0 when one of them
    // took or gave the value, else -1.
    int SetLidTemperatureOfPages(int value);
    int GetLidTemperatureOfPages(float* value);
    int SetSecondTemperatureOfPages(int value);
    int GetSecondTemperatureOfPages(float* value);

    CWorkDlg& GetWorkDlg() { return m_workDlg; }
    CSetDlg& GetSetDlg() { return m_setDlg; }
    CPrjManageDlg& GetPrjManageDlg() { return m_prjManageDlg; }
    int GetCurrentArea() const { return m_nCurArea; }
    int GetPollCounter() const { return m_nPollCounter; }
    CMyButton& GetNavigationButton(int area);
    CRect HeaderRect() const;
    // The logo's place in the tab strip, in this window's client area.
    CRect LogoRect() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnDestroy() override;

private:
    void CreateAreas();
    void CreateHeader();
    void StyleNavigationButtons();
    void Layout();
    void LayoutNavigation();
    void ResumeInterruptedRuns();
    void PollInstruments();
    CDialog* AreaWindow(int area);

    CMyButton m_navigation[3]; // experiments, projects, settings
    CMyButton m_captionButtons[3];
    CMyStatic m_userName;
    CWorkDlg m_workDlg;
    CSetDlg m_setDlg;
    CPrjManageDlg m_prjManageDlg;
    int m_nCurArea = 0;
    CMyButton* m_pCurNavButton = nullptr;
    int m_nHeaderHeight = 65;
    int m_nPollCounter = 0;
    BOOL m_bCreated = 0;
    CRectManage m_paintRegions;
};

// The full workflow's main window while it is open, else null. The experiment windows reach the
// experiments area through it.
extern CAmploraDlg* g_pMainDlg;
