#pragma once

// One experiment of the simplified workflow on one page: the experiment's name and save folder,
// the instrument with its connection state, one large Run/Stop button, the remaining run time
// and the settings button along the top, and below them the assay page and the sample page,
// switched by two page buttons. It is the experiment window with its function bar and five
// pages replaced; the document, the run controller and the run messages stay the window's.
// The run's start, resume and end are in CVexaSimpleDlgRun.cpp.

#include "controls/CMyButton.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyStatic.h"
#include "simple/CAssaySelDlg.h"
#include "simple/CLoadSamDlg.h"
#include "simple/CVexaPageHost.h"
#include "workspace/CMiddleDlg.h"

#include <vector>

class CVexaSimpleDlg : public CMiddleDlg, public CVexaPageHost
{
public:
    static constexpr UINT IDC_INSTRUMENTS = 10077;
    static constexpr UINT IDC_REFRESH = 10078;
    static constexpr UINT IDC_RUN_STOP = IDC_START_STOP_SIMPLE; // 11294
    static constexpr UINT IDC_SETTINGS = 11312;
    static constexpr UINT IDC_ASSAY_PAGE = 11295;
    static constexpr UINT IDC_SAMPLE_PAGE = 11296;
    static constexpr UINT IDC_TIME = 11297;
    static constexpr UINT IDC_NAME = 11298;
    static constexpr UINT IDC_FOLDER = 11299;
    static constexpr int kAssaySubPage = 1;
    static constexpr int kSampleSubPage = 2;
    // Results of StartRun beside the window's: the report template and the file dialog.
    enum eSimpleStartResult
    {
        START_NO_REPORT_TEMPLATE = -6,
        START_DOOR_OPEN = -17, // shares its code with an all-empty plate
        START_FILE_CANCELLED = -15,
    };
    enum eProcessResult
    {
        PROCESS_DONE = 0,
        PROCESS_NO_DOCUMENT = -1,
        PROCESS_AMPLIFY_FAILED = -3,
        PROCESS_MELT_FAILED = -4,
    };
    enum eExportReportResult
    {
        EXPORT_REPORT_NO_TEMPLATE = -1,
    };
    // Posted to itself by the end of a run: the message and the report come after the run thread
    // has been let go (wParam the end type).
    static constexpr UINT WM_RUN_END_REPORT = 1024 + 6101;

    CVexaSimpleDlg();

    // CMiddleDlg's operations as this page does them.
    BOOL DrawBackground(CDC* pDC) override;
    void CreateControls() override;
    void Layout() override;
    void ShowControls() override;
    void CreatePages() override;
    void UpdateTexts() override;
    int OnRunStarted() override;
    int OnRunFinished(int endType) override;
    int StartRun() override;
    int ResumeRun() override;
    int SetBusy(int busy) override;
    void LoadExperiment(CExperimentData* document) override;
    int SetEditMode(int mode) override;
    int SelectAssayRow(int index) override;
    int InsertAssayRow(int index) override;
    void SetExperimentData(CExperimentData* document) override;
    void ShowExperimentInfo() override;
    void RefreshPages() override;
    int RemoveAssayRow(int index) override;
    void SetCanRun(int canRun) override;
    void RefreshInstrumentList() override;
    void SelectInstrument(const CString& name, const CString& sn) override;

    virtual void CreateButtons();
    virtual void CreateStatics();
    virtual void ApplyStyles();
    virtual void StyleButtons();
    virtual void StyleStatics();
    virtual void StyleInstrumentCombo();
    // The report export of the assay page: -1 (tip 521) without a chosen report template.
    int ExportReport() override;

    // 1 the assay page, 2 the sample page; the current one's button shows disabled.
    void ShowSubPage(int page) override;
    void ShowRunInfo();
    void ClearSamplePage() override;
    int ProcessRunData();
    // The registry's instrument count.
    int FillInstrumentCombo();

    CWnd* GetPageWindow() override { return GetSafeHwnd() != nullptr ? this : nullptr; }
    CLoadSamDlg& GetSamplePage() override { return m_loadPage; }
    CAssaySelDlg& GetAssayPage() { return m_assayPage; }
    int GetCurrentSubPage() const { return m_nCurSubPage; }
    CMyNewCb& GetInstrumentCombo() { return m_instruments; }
    CMyButton& GetRunStopButton() { return GetStartStopButton(); }
    CMyButton& GetRefreshButton() { return m_refresh; }
    CMyButton& GetSettingsButton() { return m_settings; }
    CMyButton& GetSubPageButton(int page) { return page == kAssaySubPage ? m_assayButton : m_sampleButton; }
    CMyStatic& GetTimeStatic() { return m_time; }
    CMyStatic& GetNameStatic() { return m_name; }
    CMyStatic& GetFolderStatic() { return m_folder; }
    // The registry index of the instrument the drop-down shows, -1 for none.
    int ShownRegistryIndex() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The shared report templates hold one and one is chosen: a run's report needs it.
    static BOOL HasChosenReportTemplate();
    void TellInstrumentStatus();
    void OpenSettings();
    void OnRefresh();
    LRESULT OnInstrumentPicked();
    LRESULT OnStepChanged();
    void TickRunClock();
    void ShowTime(int seconds);
    int PageButtonWidth() const;
    // CVexaSimpleDlgRun.cpp: the parts of a start and of a run's end.
    int CheckStartConditions();
    void PrepareRunDocument(CInstancePCR* instance);
    int ChooseResultNames(CInstancePCR* instance, CString& folder, CString& name);
    void NameRun(const CString& folder, const CString& name);
    void ShowRunButtons(BOOL running);
    LRESULT ReportRunEnd(int endType);

    CMyStatic m_time;
    CMyStatic m_name;
    CMyStatic m_folder;
    CMyNewCb m_instruments;
    std::vector<int> m_arrRegistryIndex;
    CMyButton m_refresh;
    CMyButton m_settings;
    CMyButton m_assayButton;
    CMyButton m_sampleButton;
    CAssaySelDlg m_assayPage{this};
    CLoadSamDlg m_loadPage{this};
    int m_nCurSubPage = 0;
    CMyButton* m_pCurSubButton = nullptr;
    CDialog* m_pCurSubPage = nullptr;
    CRect m_rcStatus;
};
