#pragma once

#include "analysis/CDataAnaDlg.h"
#include "analysis/CRunBackupBook.h"
#include "analysis/tagExportSettings.h"
#include "analysis/tagResultTable.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyStatic.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "platform/CDialog.h"
#include "platform/CRect.h"
#include "platform/TimeFunctions.h"
#include "setup/CBaseSetDlg.h"
#include "setup/CProcSetDlg.h"
#include "setup/CSamSetDlg.h"
#include "workspace/CFuncBtDlg.h"
#include "workspace/CRunMonitorDlg.h"
#include "workspace/CWndRunMessageTarget.h"
#include "workspace/tagPowerOffRecord.h"

#include <memory>
#include <string>

class CExpRunCtrl;
class CExperimentData;
class CFileManageDlg;
class CInstancePCR;

// The window of one open experiment, one tab of the experiments area: the function bar along
// its top, a column of five page buttons with the start/stop button and the connection label
// below them, and the five pages. It owns the experiment document and, from the first start
// on, the run controller, whose run messages it handles. The simplified workspace derives from
// it and replaces every virtual operation.
class CMiddleDlg : public CDialogEx, public CFontSet
{
public:
    static constexpr int kPageCount = 5;
    static constexpr UINT IDC_FIRST_PAGE_BUTTON = 10018; // to 10022
    static constexpr UINT IDC_START_STOP = 11069;
    // The simplified workspace's run button sends this one; both toggle the run.
    static constexpr UINT IDC_START_STOP_SIMPLE = 11294;
    static constexpr UINT IDC_CONNECTION = 11271;
    // The window's commands for its parameter dialogs.
    static constexpr UINT IDM_CROSSTALK = 11187;
    static constexpr UINT IDM_FILTER = 11188;
    static constexpr UINT IDM_MELT_PARAMETERS = 11268;
    static constexpr UINT WM_CHANNEL_TOGGLED = 7056;   // (channel index, new state)
    static constexpr UINT WM_RESUME_REQUEST = 7060;    // (0, 0)
    static constexpr UINT WM_INSTRUMENT_CHOSEN = 2626; // (registry index, 0)
    static constexpr UINT_PTR kRunClockTimer = 2;
    // Results of StartRun and ResumeRun; three are shared by two checks each.
    enum eStartResult
    {
        START_OK = 0,
        START_NO_DOCUMENT = -1,
        START_NO_INFORMATION = -2,
        START_NO_INSTRUMENT = -3, // or the instrument runs
        START_NO_NAME = -4,
        START_NO_FOLDER = -5, // or the data file is in use or exists
        START_FOLDER_NOT_FOUND = -6,
        START_NO_SEGMENT = -7,
        START_NO_ACQUISITION = -8,
        START_NO_SAMPLE_ID = -9,
        START_KEEP_RUN_DATA = -10,
        START_NO_LID_ANSWER = -11,
        START_COOLING_FAILED = -12,
        START_BLOCK_TOO_WARM = -13,
        START_BLOCK_UNREADABLE = -14,
        START_STATE_UNREADABLE = -16,
        START_NO_SAMPLE = -17, // or the instrument's state refuses
        START_FEW_CYCLES = -20,
        // The controller could not start its threads; the run has been reported as failed.
        START_RUN_FAILED = -21,
        // The power-off record names a position the protocol does not hold.
        START_BAD_RESUME_RECORD = -22,
        // The experiment name cannot be the data file's name in the folder.
        START_NAME_NOT_FILE_NAME = -23,
    };
    // Results of StopRun.
    enum eStopResult
    {
        STOP_NO_RUN = -1,
        STOP_NOT_CONFIRMED = -3,
    };
    // Results of ExportExcel and ExportTemperatureBook beside the writers' codes.
    enum eExportResult
    {
        EXPORT_DONE = 0, // written or attempted; failures were shown
        EXPORT_CANCELLED = -1,
        EXPORT_NO_DOCUMENT = -2,
        EXPORT_TEMPERATURE_CANCELLED = 1,
    };
    // Results of OnRunStarted and OnRunFinished.
    enum eRunMessageResult
    {
        RUN_MESSAGE_DONE = 0,
        RUN_MESSAGE_NO_WINDOW = 1, // the page is in no experiments container
        RUN_MESSAGE_NO_DOCUMENT = 2,
        RUN_MESSAGE_NO_INFORMATION = 3,
    };

    CMiddleDlg();
    ~CMiddleDlg() override;
    CMiddleDlg(const CMiddleDlg&) = delete;
    CMiddleDlg& operator=(const CMiddleDlg&) = delete;

    virtual BOOL DrawBackground(CDC* pDC);
    virtual void CreateControls();
    virtual void Layout();
    virtual void ShowControls();
    virtual void CreatePages();
    virtual void UpdateTexts();
    virtual int OnRunStarted();
    virtual int OnRunFinished(int endType);
    virtual int StartRun();
    virtual int ResumeRun();
    virtual int StopRun();
    virtual int SetBusy(int) { return 0; }
    virtual void LoadExperiment(CExperimentData* document);
    virtual int SetEditMode(int mode);
    virtual void SetExperimentData(CExperimentData* document) { m_pExpData = document; }
    virtual void ShowExperimentInfo();
    virtual void RefreshPages() {}
    virtual void SetCanRun(int canRun);

    void ShowPage(int page);
    void RefreshFuncBar();
    void RefreshChannelButtons();
    void RefreshLanguage();
    void SetStartStopButton(BOOL running);
    void InitCycleAxes();
    void ShowTotalTime(int seconds);
    // Cycles added to a segment while the experiment runs (the run thread reads the count under
    // the document's lock): the document's result (0, or its refusal) or ADD_CYCLES_NO_DOCUMENT.
    static constexpr int ADD_CYCLES_NO_DOCUMENT = -4;
    int AddRunCycles(int segment, int count);
    // Asks for the count with the add-cycle dialog and adds it; IDCANCEL, or IDOK after an
    // addition (nothing is added for a count of 0).
    int AddRunCyclesByDialog(int segment);
    // The parameter dialogs of the function bar; a change runs the analysis page's chain for it
    // (CMiddleDlgAnalysis.cpp).
    enum eParametersResult
    {
        PARAMETERS_DONE = 0,
        PARAMETERS_CANCELLED = 1,
        PARAMETERS_NO_DOCUMENT = -1,
    };
    int ShowCrosstalkDlg();
    int ShowFilterDlg();
    int ShowMeltParaDlg();
    // The dialog of one of the commands above; false for any other id.
    bool RunParameterCommand(UINT id);
    // The setup page's add-cycle command on the segment selected in its protocol view; each
    // refusal is told to the user.
    enum eAddSelectedResult
    {
        ADD_SELECTED_DONE = 0,
        ADD_SELECTED_CANCELLED = 1,
        ADD_SELECTED_NOT_RUNNING = -1,
        ADD_SELECTED_NO_SEGMENT = -2, // not exactly one segment holds selected steps
        ADD_SELECTED_MELT = -3,
        ADD_SELECTED_PASSED = -4, // the run is past the segment
        ADD_SELECTED_BEFORE_CURRENT = -5,
        ADD_SELECTED_REFUSED = -6, // the document refused the addition
    };
    int AddCyclesToSelectedSegment();
    // The run monitor's add-cycle button: the segment that runs (the first before the first
    // step); refusals as above.
    int AddCyclesToRunningSegment();
    void SetResumeRecord(const tagPowerOffRecord& record);
    void OnInstrumentStatus(const CString& name, const CString& sn, int canRun);

    // The function bar's commands on the experiment (CMiddleDlgCommands.cpp).
    enum eSaveAsKind
    {
        SAVE_AS_EXPERIMENT = 0,
        SAVE_AS_TEMPLATE = 1,
    };
    enum eSaveAsResult
    {
        SAVE_AS_CANCELLED = 0,
        SAVE_AS_SAVED = 1,
        SAVE_AS_FAILED = -1, // shown to the user; the experiment keeps its file
    };
    // Asks for the path of an experiment or template file and saves the pages' state there.
    int SaveAsFile(int kind);
    // Closing the experiment (its tab, or the program): a document changed since it was last
    // loaded, saved or run asks to be saved, not saved, or not closed.
    enum eCloseAnswer
    {
        CLOSE_GO_ON = 0,
        CLOSE_CANCELLED = 1,
    };
    int AskToSaveBeforeClose();
    // Whether the pages or the document differ from what was last noted as saved.
    bool HasUnsavedChanges();
    // What the pages and the document hold now counts as saved (after loading, saving, a run).
    void NoteSavedState();
    // Every page commits what it shows into the document: experiment information, run options,
    // the project pane, protocol and wells.
    void StorePagesToData();
    // The set-up plate's wells into the document; the plate keeps its own copy while edited.
    void StoreWellsToData();
    // -1 no document, 1 no run data, 2 running, 0 the curves were filled again.
    int Analyse();

    // Exports of the analysed experiment and the run's backup workbook (CMiddleDlgExport.cpp).
    // The export command: the sample set from the set-up pages, the report from the analysis page.
    int ExportCommand();
    // Asks for the report workbook's path; the data workbook and the CSV go beside it.
    int ExportExcel();
    int SaveReportBooks(const CString& reportPath, const CString& dataPath);
    int SaveDataBook(const CString& path);
    // An empty path asks for one.
    int ExportTemperatureBook(const CString& path);
    // Made at every run start and resume; the run goes on without it when it fails.
    int CreateBackupBook();
    void ReleaseBackupBook();
    const CRunBackupBook& GetBackupBook() const { return m_backupBook; }

    // What the setup page asks of its window (CMiddleDlgSetup.cpp).
    // Resets the selected wells' set-up on the shown plate and stores the wells: 0, or -1 when
    // no plate page is shown.
    int ClearSelectedWells();
    // Wells, protocol and run data of the experiment gone, the pages emptied.
    void ClearExperimentData();
    // A sample set read into the experiment's wells: the document's result.
    int ImportSampleSet();
    // 1 unchanged, 0 renamed; -1 no document, -2 channel below 0, -3 beyond the channels,
    // -4 empty name.
    int SetChannelDyeName(int channel, CString dye);
    // The well editor's channel rows from the document's dye channels.
    void LoadWellEditorChannels();

    // What the experiments container asks of its pages (CMiddleDlgContainer.cpp).
    void RefreshAllPages();
    virtual int SelectAssayRow(int row);
    virtual int InsertAssayRow(int index);
    virtual int RemoveAssayRow(int index);
    int UpdateProjectRow(int index, BOOL added);
    int RemoveProjectRow(int index);
    void RefreshTargetNameChoices();
    virtual void RefreshInstrumentList();
    virtual void SelectInstrument(const CString& name, const CString& sn);
    // The parameters of the experiment's instrument: 0 taken or read, -1 no instrument or it
    // refused.
    int SetInstrumentLidTemperature(int value);
    int GetInstrumentLidTemperature(float* value);
    int SetInstrumentSecondTemperature(int value);
    int GetInstrumentSecondTemperature(float* value);
    // The page's tab in the full main window's tab strip shows whether the page runs.
    void ShowRunningOnTab(BOOL running);
    // The tab takes the name and data file of the run that starts.
    void NameTabAfterRun(const CString& caption, const CString& path);
    // The page's tab shows the caption (the name typed for an experiment that never ran).
    void CaptionTab(const CString& caption);

    int GetCurrentPage() const { return m_nCurPage; }
    int GetPageId() const { return m_nPageId; }
    void SetPageId(int id) { m_nPageId = id; }
    CExperimentData* GetExperimentData() const { return m_pExpData; }
    BOOL IsRunning() const { return m_bRunning; }
    int GetCanRun() const { return m_bCanRun; }
    CExpRunCtrl* GetRunCtrl() const { return m_pRunCtrl.get(); }
    CDialog* GetPage(int page);
    CMyButton& GetPageButton(int page) { return m_pageButtons[page - 1]; }
    CMyButton& GetStartStopButton() { return m_startStop; }
    CMyStatic& GetConnectionLabel() { return m_connection; }
    CFuncBtDlg& GetFuncBar() { return m_funcBar; }
    CBaseSetDlg& GetBaseSetPage() { return m_baseSet; }
    CProcSetDlg& GetSetupPage() { return m_procSet; }
    CSamSetDlg& GetSamplePage() { return m_samSet; }
    CRunMonitorDlg& GetRunMonitor() { return m_runMonitor; }
    CDataAnaDlg& GetDataAnaPage() { return m_dataAna; }
    int GetCurrentCycle() const { return m_nCurCycle; }
    int GetCurrentSegment() const { return m_nCurSegment; }
    int GetCurrentStep() const { return m_nCurStep; }

    // The last three characters of an instrument's serial number, whole when it has three or
    // fewer, as they go into experiment and file names: a serial number is the instrument's
    // word, so a character a file name cannot hold becomes '_'.
    static CString SerialNumberPart(const CString& sn);

protected:
    // What the simplified workspace shares of a run with this window.
    // The document's instrument binding, name and channel set-up; the instrument found for it.
    CInstancePCR* PrepareDocument(CExperimentData* document);
    void ForgetRunPosition();
    void TakeHardwareInfo(CInstancePCR* instance);
    // FALSE (with its message) when the instrument does not tell its lid temperature.
    BOOL TakeLidTemperature(CInstancePCR* instance);
    // The block may not be much warmer than the first step: START_OK, or the refusal (shown).
    int CheckBlockTemperature(CInstancePCR* instance);
    // START_OK, or START_BAD_RESUME_RECORD (shown) when the restored record names a position the
    // protocol does not hold.
    int CheckResumePosition();
    void SkipWhatTheFileHolds();
    int LaunchRun(CInstancePCR* instance, BOOL resume, __time64_t startTime);
    int SaveRunFile(int which);
    // The questions about the protocol; a resume asks only the first.
    int CheckProtocol(BOOL askCycles);
    void SetPlannedRunTime(CInstancePCR* instance);
    void PlanResumedRunTime(CInstancePCR* instance);
    int PlannedSegmentSeconds(CInstancePCR* instance, int segment);
    // The text id that tells why a name cannot be a file name (eExperimentNameCheck), 0 for none.
    static int ExperimentNameMessage(int check);
    // Total, elapsed and remaining seconds of a run that ended.
    void SetFinishedTimes(int endType);
    BOOL IsClosing() const { return m_bClosing; }
    // A real instrument chosen for the experiment: the can-run flag follows its status, the
    // experiment information takes its name, serial number and lid temperature.
    void TakeChosenInstrument(CInstancePCR* instance);

    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Run state the simplified workspace keeps as this window does.
    std::unique_ptr<CExpRunCtrl> m_pRunCtrl;
    BOOL m_bRunning = 0;
    BOOL m_bCreated = 0;
    int m_bCanRun = 0;
    tagPowerOffRecord m_resumeRecord;
    // Where a resumed run goes on: the record's position past what the data file holds.
    tagRunPosition m_resumeStart;
    // The data file holds every scan of the resumed run: only its end is left.
    BOOL m_bOnlyEndLeft = 0;
    BOOL m_bResumed = 0;
    int m_nPageId = 0;
    CExperimentData* m_pExpData = nullptr;

private:
    // The tab strip that holds the page's tab, or null.
    CFileManageDlg* FindTabStrip();
    // The pages committed and the document as a data file's bytes; empty when this window has no
    // set-up pages or the bytes cannot be had.
    std::string ContentBytes();
    // Saves into the document's own data file, or asks where: true when saved.
    bool SaveBeforeClose();
    void StyleButtons();
    void StylePageButton(int index);
    LRESULT OnRunMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int OnTempSample();
    double ShownBlockTemperature(double mean) const;
    int OnDataPoint(int count, int kind);
    int LiveChannelCount() const;
    int ShowAmplifyPoints(int cycles);
    int ShowMeltPoints(int scans);
    int OnStepChanged();
    int OnCommState(int connected);
    LRESULT OnChannelToggled(int index, int state);
    LRESULT OnInstrumentChosen(int index);
    int ToggleRun();
    // Forgets the last run position and finds the document's information and instrument;
    // START_OK, or the code that refuses the run.
    int FindRunParties(CExperimentInfo*& info, CInstancePCR*& instance);
    int CheckNameAndFolder(const CString& name, const CString& folder);
    BOOL PutDataFileAside(const CString& file);
    // Asks for the count and adds it to a segment of the running protocol in every view.
    int AskAndAddRunCycles(int segment);
    int CheckWells(CInstancePCR* instance);
    int CheckInstrumentReady(CInstancePCR* instance, BOOL askDoor);
    void PrepareMonitorForRun(BOOL newRun);
    CInstancePCR* FindExperimentInstrument() const;
    CInstancePCR* BindInstrument();
    void NameNewExperiment(CInstancePCR* instance);
    void TakeInstrumentSettings(CInstancePCR* instance);
    void TakeCalibration(CInstancePCR* instance);
    void ResetChannelButtonStates();
    void TakeChannelDyeNames(CInstancePCR* instance);
    void CompleteAnalysisRows();
    void TellHowTheRunEnded(int endType);
    void ApplyChannelButtonStates();
    void EndRunBeforeClose();
    tagExportSettings MakeExportSettings() const;
    tagResultTable CollectResultTable() const;
    // kind: the data message's lParam (amplification or melt data).
    void AppendBackupPoint(int kind);
    static constexpr int kAmplifyDataPoint = 0;

    CFuncBtDlg m_funcBar;
    CMyButton m_pageButtons[kPageCount];
    CMyButton m_startStop;
    CMyStatic m_connection;
    CRect m_rcLabelArea;
    // The latest block and lid temperature samples, whose mean is shown.
    CLinkList<double> m_blockSamples;
    CLinkList<double> m_lidSamples;
    CMyButton* m_pCurPageButton = nullptr;
    CDialog* m_pCurPage = nullptr;
    int m_nCurPage = 1;
    int m_nCurCycle = -1;
    int m_nCurSegment = -1;
    int m_nCurStep = -1;
    CWndRunMessageTarget m_runTarget{this};
    CBaseSetDlg m_baseSet;
    CProcSetDlg m_procSet{this};
    CSamSetDlg m_samSet{this};
    CRunMonitorDlg m_runMonitor{this};
    CDataAnaDlg m_dataAna{this};
    CRunBackupBook m_backupBook;
    // Set while the window closes with a run still going on: run messages change only the
    // document and the program's records, nothing on screen and no message is shown.
    BOOL m_bClosing = 0;
    // The document's count of communication losses when the current run started.
    int m_nCommLossesBefore = 0;
    // A failed save of the running experiment has been shown once in this run.
    BOOL m_bSaveFailureShown = 0;
    // The previous run's data file, put aside by a start that runs the experiment again; removed
    // once the new run has saved its first data point.
    CString m_strAsideDataFile;
    int m_nTopBand = 40;
    // ContentBytes when the document was last loaded, saved or run; empty when not known.
    std::string m_strSavedContent;
};
