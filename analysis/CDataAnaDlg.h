#pragma once

#include "analysis/CMyDrawCurveDlg.h"
#include "analysis/CResultList.h"
#include "analysis/CStandardCurve.h"
#include "analysis/CThresholdEdit.h"
#include "analysis/ThresholdLines.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "controls/CRectManage.h"
#include "controls/tagLegend.h"
#include "platform/CDialog.h"
#include "platform/Colors.h"
#include "setup/CMySamPalteDlg.h"

#include <vector>

class CExperimentData;
class CMiddleDlg;
class CTubeInfo;

// The data analysis page of an experiment window: the plate whose selection decides which
// curves show, the result list, one of three amplification charts (delta Rn, normalized,
// filtered) with a threshold line per channel, the standard-curve chart, and the bar above the
// charts with the view selector, the threshold edit, the threshold-channel selector and the
// graph settings. The experiment window owns it and drives it; the document does the curve
// processing, the page decides what to process, on which curve the Ct is taken and what shows.
//
// Operations that need the experiment return PAGE_NO_OWNER or PAGE_NO_DOCUMENT first.
// User-interface thread only.
class CDataAnaDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 106;
    static constexpr UINT IDC_GRAPH_SETTINGS = 11059;
    static constexpr UINT IDC_AXIS_ZOOM = 11060;
    static constexpr UINT IDC_VIEW_SELECTOR = 11176;
    static constexpr UINT IDC_THRESHOLD_CHANNEL = 11251;
    static constexpr UINT IDC_THRESHOLD_EDIT = 11252;
    static constexpr int kViewSelectorTag = 20;
    static constexpr int kThresholdChannelTag = 21;
    static constexpr int kThresholdEditTag = 0;

    // Position of the view selector's entry; the melt views have no entry.
    enum eView
    {
        VIEW_DELTA_RN = 0,
        VIEW_NORMALIZED = 1,
        VIEW_FILTERED = 2,
        VIEW_MELT_PEAK = 3,
        VIEW_MELT_CURVE = 4,
    };
    // The charts in their fixed order.
    enum eChart
    {
        CHART_NORMALIZED,
        CHART_DELTA_RN,
        CHART_FILTERED,
        CHART_MELT_PEAK,
        CHART_MELT_CURVE,
        CHART_STD_CURVE,
        kChartCount,
        kCurveChartCount = CHART_STD_CURVE,
    };
    // Which amplification curve the Ct values are taken on.
    enum eCtBasis
    {
        BASIS_NONE = -1,
        BASIS_DELTA_RN = 0,
        BASIS_NORMALIZED = 1,
    };
    // Results shared by the operations; each operation names its own further codes.
    enum ePageResult
    {
        PAGE_OK = 0,
        PAGE_UNCHANGED = 1, // SetCtBasis: already the basis
        PAGE_REFUSED = 2,   // OnThresholdLeft: the typed threshold was refused with a warning
        PAGE_NO_OWNER = -1,
        PAGE_NO_DOCUMENT = -2,
    };
    // Results of the loading chains and FillCurves beyond the shared ones.
    enum eLoadResult
    {
        LOAD_CURVES_FAILED = -2,     // LoadExperiment, Reanalyse
        LOAD_AFTER_RUN_FAILED = -4,  // ReloadAfterRun
        PROCESS_AMPLIFY_FAILED = -3, // ProcessData
        PROCESS_MELT_FAILED = -4,    // ProcessData
        FILL_NO_DOCUMENT = -1,       // FillCurves, FillMeltCurves, the single-chart reloads
    };
    // Results of the log-change reloads (OnNormalizeLogChanged, OnDeltaRnLogChanged).
    enum eLogChangeResult
    {
        LOG_RELOAD_FAILED = -3,
        LOG_TRANSFORM_FAILED = -4,
        LOG_LINES_FAILED = -5,
        LOG_NO_CHANNEL = -6,
        LOG_NO_LINE = -7,
    };
    // Results of ShowChannelThreshold (the selector's entry names the channel).
    enum eShowThresholdResult
    {
        SHOW_NO_SELECTOR = -1,
        SHOW_NOT_FOUND = -2,
        SHOW_BEYOND_DELTA_RN = -3,
        SHOW_BEYOND_NORMALIZED = -4,
        SHOW_NO_OWNER = -5,
        SHOW_NO_DOCUMENT = -6,
        SHOW_BEYOND_CHANNELS = -7,
        SHOW_NO_LINE = -8,
    };
    // Results of SelectThresholdChannel.
    enum eSelectChannelResult
    {
        SELECT_CHANNEL = 0,
        SELECT_OTHER_CHANNEL = 1,
        SELECT_NONE_ON = 2,
        SELECT_BAD_CHANNEL = -1,
        SELECT_NO_OWNER = -2,
        SELECT_NO_DOCUMENT = -3,
        SELECT_BEYOND_BUTTONS = -4,
    };
    // Results of SetChannelDyeName.
    enum eDyeNameResult
    {
        DYE_NAME_BAD_CHANNEL = -1,
        DYE_NAME_BEYOND_ENTRIES = -2,
        DYE_NAME_EMPTY = -3,
        DYE_NAME_NOT_SET = -4,
    };
    // Results of the parameter dialogs' commands.
    enum eDialogResult
    {
        DIALOG_OK = 0,
        DIALOG_CANCELLED = 1,
        TURBIDITY_NO_CALIBRATION = -2,
    };
    // Results of SaveChartBitmap.
    enum eSaveChartResult
    {
        SAVE_CHART_DONE = 0,
        SAVE_CHART_CANCELLED = 1,
        SAVE_CHART_NOT_WRITTEN = -1, // said to the user; a file already there is unchanged
    };

    // How often each step of the chains ran; tests read it to see that a change runs its chain
    // once.
    struct tagRunCounts
    {
        int processData = 0;
        int fillCurves = 0;
        int fillMeltCurves = 0;
        int standardCurve = 0;
        int resultList = 0;
        int thresholdsFromPara = 0;
        int generateCt = 0;
    };

    explicit CDataAnaDlg(CMiddleDlg* owner = nullptr);
    ~CDataAnaDlg() override;
    CDataAnaDlg(const CDataAnaDlg&) = delete;
    CDataAnaDlg& operator=(const CDataAnaDlg&) = delete;

    // The loading chains (the order inside each is binding).
    // A: an experiment was opened or refreshed (NULL: the owner's document).
    int LoadExperiment(CExperimentData* document = nullptr);
    // B: a run has finished; the window saves the default axes afterwards.
    int ReloadAfterRun(CExperimentData* document = nullptr);
    // C: the wells' records were re-applied.
    int Reanalyse(CExperimentData* document);
    // D: after the amplification parameters changed (ShowAmplifyParaDlg runs it on a change).
    int ReprocessAfterAmplifyPara();
    // E: after the crosstalk matrix changed.
    int ReprocessAfterCrosstalk();
    // F: after the filters changed.
    int ReprocessAfterFilter();
    // G: after the melt parameters changed.
    int ReprocessAfterMeltPara();
    // H: the function bar's channel button `channel` became `state`.
    int OnChannelButtonToggled(int channel, int state);
    // Empties plate, list and charts; called at every run start, resume and clearing.
    int ResetView();

    // Processing and loading.
    int ProcessData(int stage);
    // E and F: processes again from stage, refills curves, standard curve and list, then
    // reloads the threshold lines, which automatic thresholds may have moved.
    int ReprocessFromStage(int stage);
    int FillCurves(CExperimentData* document, BOOL redraw);
    int FillMeltCurves(CExperimentData* document);
    int AutoScaleCharts();
    int SaveDefaultAxes();
    void SetupSeries(const std::vector<CTubeInfo*>& wells);
    int ReloadNormalizedCurves(CExperimentData* document);
    int ReloadDeltaRnCurves(CExperimentData* document);
    int ReloadFilteredCurves(CExperimentData* document);

    // Views and visibility.
    void UpdateCurveVisibility(BOOL redraw);
    int SwitchView();
    int SetCtBasis(int basis);
    void SelectViewByThresholdType();
    void SelectDefaultView();
    int OnPlateSelChanged();
    int OnNormalizeLogChanged();
    int OnDeltaRnLogChanged();

    // Result list and standard curve.
    int FillResultList();
    // The standard curves of every channel (codes of CStandardCurve::Calculate): the wells get
    // their calculated quantities and the standard-curve chart one fitted series per channel.
    int CalcStandardCurve(CExperimentData* document);
    // One channel after its threshold changed (codes of CStandardCurve::CalculateChannel); its
    // series shows while the channel's analysis button is on.
    int CalcChannelStandardCurve(CExperimentData* document, int channel);

    // Threshold lines and their controls.
    int BuildThresholdLines();
    int LoadNormalizedThresholds();
    int LoadDeltaRnThresholds();
    int LoadThresholdsFromPara();
    int OnThresholdMoving(int channel);
    int OnThresholdEdited();
    // Enter in the threshold edit, or the focus leaving it: text that is not a threshold is said in
    // a warning, the threshold the edit showed before the typing began is put back (the numbers
    // typed on the way were applied) and the edit shows it again.
    int OnThresholdLeft();
    int ShowChannelThreshold();
    int OnThresholdChannelChanged() { return ShowChannelThreshold(); }
    int FillChannelCombo();
    int SelectThresholdChannel(int channel, int state);
    int SetChannelDyeName(const CString& name, int channel);

    // Commands of the function bar while this page is visible.
    // Amplification parameters: PAGE_NO_OWNER, DIALOG_CANCELLED, or DIALOG_OK (chain D when
    // the dialog reports a change).
    int ShowAmplifyParaDlg();
    // Turbidity adjustment: PAGE_NO_OWNER / PAGE_NO_DOCUMENT, TURBIDITY_NO_CALIBRATION after
    // the tip, else DIALOG_OK (also after Cancel).
    int ShowTurbidityParaDlg();
    // The chart of the current view as a bitmap file the user names.
    int SaveChartBitmap();
    // Sends the selected result rows' Ct to the laboratory information system
    // (eLisUploadResult of shell/LisUpload.h).
    int UploadResultsToLis();

    void RefreshLanguage();

    // What the owner and tests read.
    int GetViewIndex() const;
    int GetCtBasis() const { return m_nCtBasis; }
    BOOL GetBeCreated() const { return m_bCreated; }
    CMyDrawCurveDlg& GetChart(eChart chart) { return *Charts()[chart]; }
    // The chart the view shows (views 0 to 4), nullptr otherwise.
    CMyDrawCurveDlg* GetChartOfView(int view);
    CMyDrawCurveDlg* GetCurrentChart() { return m_pCurChart; }
    CMySamPalteDlg& GetPlate() { return m_plate; }
    CResultList& GetResultList() { return m_resultList; }
    CMyNewCb& GetViewSelector() { return m_viewSelector; }
    CMyNewCb& GetThresholdChannelSelector() { return m_thresholdChannel; }
    CMyNewEdit& GetThresholdEdit() { return m_thresholdEdit; }
    CMyButton& GetGraphSettingsButton() { return m_graphSettings; }
    const std::vector<int>& GetSelectionFlags() const { return m_selectionFlags; }
    const std::vector<int>& GetSelectedWells() const { return m_selectedWells; }
    const tagRunCounts& GetRunCounts() const { return m_runCounts; }
    void ResetRunCounts() { m_runCounts = tagRunCounts(); }
    // Series index of (channel, well) in the curve charts: channel x the document's wells + well.
    static int SeriesIndex(int channel, int well, int wellCount) { return channel * wellCount + well; }
    // The default colour of a channel; colours repeat beyond the sixth channel.
    static COLORREF ChannelDefaultColour(int channel);

    CStandardCurve m_stdCurve;

    // The six charts in their fixed order (Charts()).
    CMyDrawCurveDlg m_chartNormalized;
    CMyDrawCurveDlg m_chartDeltaRn;
    CMyDrawCurveDlg m_chartFiltered;
    CMyDrawCurveDlg m_chartMeltPeak;
    CMyDrawCurveDlg m_chartMeltCurve;
    CMyDrawCurveDlg m_chartStdCurve; // fit mode, one series per channel

protected:
    BOOL OnInitDialog() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<CMyDrawCurveDlg*> Charts();
    std::vector<CMyDrawCurveDlg*> CurveCharts();
    // The owner's document when the owner has a window; result PAGE_OK or the failure.
    CExperimentData* Document(int* result = nullptr) const;
    CResultList::tagPageState PageState() const;
    int LoadedChannelCount(const CExperimentData& document) const;
    int CtCode(const CExperimentData& document, int basis) const;
    int GenerateCtOnBasis(CExperimentData& document, int basis);

    void ConfigureCharts();
    void CreateControls();
    void InitCharts();
    void InitPageFont();
    void InitLegend();
    void InitButtons();
    void InitCombos();
    void InitThresholdEdit();
    void InitResultList();
    void InitPlate();
    void Layout();
    void SetTexts();
    void ShowControls();
    void StyleSelector(CMyNewEdit& selector, int fontSize, COLORREF markColour);
    void ShowThresholdControls(bool shown);
    void MakeCurrent(CMyDrawCurveDlg& chart);
    void ChartFonts();

    int RunLoadChain(CExperimentData* document, bool afterRun);
    void SetCycleAxis(const CExperimentData& document);
    void SetMeltRange(const CExperimentData& document);
    void LoadAmplifyPoints(const CExperimentData& document, CMyDrawCurveDlg& chart, int code);
    void LoadMeltPoints(const CExperimentData& document, int points);
    void ApplyLogLook(const CExperimentData& document);
    int ReloadOneChart(CExperimentData* document, eChart chart);
    int OnLogChanged(int kind);
    void OnGraphSettings();
    int OnAxisZoom();
    void ShowThreshold(double value);
    void RepaintThresholdCharts();

    CMyButton m_graphSettings{FALSE};
    CMyButton m_axisZoom{FALSE};
    CMyNewCb m_viewSelector;
    CMyNewCb m_thresholdChannel;
    CThresholdEdit m_thresholdEdit;
    // The threshold as it was at the first keystroke since the edit last showed one in use.
    tagTypedThresholdStart m_typedStart;
    CResultList m_resultList;
    CMySamPalteDlg m_plate;
    CMiddleDlg* m_pOwner = nullptr;
    std::vector<int> m_selectionFlags;
    std::vector<int> m_selectedWells;
    CMyDrawCurveDlg* m_pCurChart = nullptr;
    tagLegend m_legend;
    int m_bCreated = 0;
    int m_nCtBasis = BASIS_NONE;
    CRect m_rcThresholdLabel;
    CRectManage m_layout;
    tagRunCounts m_runCounts;
};
