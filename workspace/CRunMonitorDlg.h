#pragma once

#include "analysis/CMyDrawCurveDlg.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/tagLegend.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "platform/CDialog.h"
#include "setup/CMySamPalteDlg.h"
#include "workspace/CMySegDlg.h"
#include "workspace/CRunStateDlg.h"

#include <vector>

class CExperimentData;
class CMiddleDlg;
class CTubeInfo;

// The run monitor page of an experiment window: the plate (its selection decides whose curves
// are drawn), the live amplification chart, the protocol with its running step or the
// temperature chart of block and lid, and the run state panel. The experiment window fills it
// from an opened document and feeds it through the operations below while run messages arrive.
class CRunMonitorDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    // The page's three charts; the melt chart is kept up to date but not shown.
    enum eChart
    {
        CHART_AMPLIFY,
        CHART_MELT,
        CHART_TEMPERATURE,
        kChartCount,
    };
    // The run state panel's value labels.
    enum eStateLabel
    {
        LABEL_START_TIME = CMonitorBaseInfoDlg::VALUE_START_TIME,
        LABEL_END_TIME = CMonitorBaseInfoDlg::VALUE_END_TIME,
        LABEL_LID_TEMP = CMonitorBaseInfoDlg::VALUE_LID_TEMP,
        LABEL_BLOCK_TEMP = CMonitorBaseInfoDlg::VALUE_BLOCK_TEMP,
        LABEL_TOTAL_TIME = CMonitorBaseInfoDlg::VALUE_TOTAL_TIME,
        LABEL_REMAIN_TIME = CMonitorBaseInfoDlg::VALUE_REMAIN_TIME,
    };
    // The view buttons.
    static constexpr UINT IDC_RUN_PROGRAM = 11048;
    static constexpr UINT IDC_TEMPERATURE_CURVE = 11049;
    static constexpr UINT IDC_AMPLIFY_CURVE = 11050;
    // Adds cycles to the running protocol; shown only while a run goes on.
    static constexpr UINT IDC_ADD_CYCLES = 11051;
    // The lower view selector.
    static constexpr int kLowerProtocol = 1;
    static constexpr int kLowerTemperature = 2;
    // Results of AddSegmentCycles.
    static constexpr int kSegmentBelowZero = -1;
    static constexpr int kSegmentTooLarge = -2;

    explicit CRunMonitorDlg(CMiddleDlg* owner);

    // Empties the plate, the charts, the protocol view and the run state panel.
    void ResetView(BOOL redraw);
    void ClearView() { ResetView(TRUE); }
    // The whole page from a document (null: the owner's): -1 without one, else 0 (CRunMonitorDlgLoad.cpp).
    int LoadExperiment(CExperimentData* document);
    // Plate, series and curves again from the document; 0.
    int RefreshCurves(CExperimentData* document);
    // All points of the amplification and melt charts; -1 without a document, else 0.
    int FillCurves(CExperimentData* document);
    // The temperature record; -1 without a document, else 0.
    int FillTemperatureCurves(CExperimentData* document);
    // One hidden series per channel and well (index channel x wells + well); the vector must
    // hold the document's well count.
    void BuildSeries(const std::vector<CTubeInfo*>& wells);
    // The same from an array of count wells, which the plate takes too.
    void BuildSeriesFromArray(int count, const CTubeInfo* wells);
    // The protocol view forgets the running step, shows protocol and clears its selection.
    void ShowRunProtocol(const CLinkList<CSegItemInfo>& protocol);
    // Marks the step that runs (0-based); the position is kept even when the protocol has no
    // such step. Returns 0.
    int SetCurrentStep(int segment, int step, int cycle);
    // Cycles added to a segment while the run goes on.
    int AddSegmentCycles(int segment, int count);
    void ShowAddCyclesButton(BOOL show);
    CMyButton& GetAddCyclesButton() { return m_addCyclesButton; }
    CMyButton& GetProtocolViewButton() { return m_programButton; }
    CMyButton& GetTemperatureViewButton() { return m_temperatureButton; }
    // One second of run time on the owner's experiment information.
    void TickRunClock();
    void SetStateText(eStateLabel label, const CString& text);
    CString GetStateText(eStateLabel label) const;

    // The charts.
    void ClearChart(eChart chart, BOOL redraw);
    void AddLivePoint(eChart chart, int series, double x, double y, double factor, BOOL redraw);
    void AutoScaleY(eChart chart, BOOL redraw, double factor);
    // Amplification x axis from 1 to cycles; melt x range.
    void SetXCycles(int cycles);
    void SetMeltRange(double from, double to);
    void SelectAllWells();
    // A series is shown when its well has a selected target on the channel, its channel button
    // is on and its well is selected on the plate.
    void UpdateCurveVisibility(BOOL redraw);
    // The y axes of both curve charts fitted to what is shown.
    int RescaleCharts();
    // Texts after a language switch.
    int RefreshLanguage();

    int GetPointCount(eChart chart) const;
    int GetVisibleSeriesCount(eChart chart) const;
    int GetSeriesCount() const { return m_charts[CHART_AMPLIFY].GetSeriesCount(); }
    int GetXCycles() const { return m_nXCycles; }
    int GetMarkedSegment() const { return m_nMarkedSegment; }
    int GetMarkedStep() const { return m_nMarkedStep; }
    int GetMarkedCycle() const { return m_nMarkedCycle; }
    int GetLowerView() const { return m_nLowerView; }
    const CLinkList<CSegItemInfo>& GetShownProtocol() const { return m_segDlg.Segments(); }
    CMySegDlg& GetProtocolView() { return m_segDlg; }
    CRunStateDlg& GetStatePanel() { return m_stateDlg; }
    CMyDrawCurveDlg& GetChart(eChart chart) { return m_charts[chart]; }
    CMySamPalteDlg& GetPlate() { return m_plate; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ConfigureCharts();
    void CreateViewButtons();
    void ConfigurePlate();
    void SetPlateFonts();
    void ConfigureProtocolView();
    void Layout();
    CExperimentData* Document(CExperimentData* given) const;
    void ShowLowerView(int view);
    void UpdateButtonTexts();
    void UpdateChartTexts();
    bool SeriesShown(const CExperimentData& document, const CTubeInfo& well, int channel,
                     const std::vector<int>& states, bool maintenance) const;

    CMiddleDlg* m_pOwner;
    CMySamPalteDlg m_plate;
    CMyDrawCurveDlg m_charts[kChartCount];
    CMyButton m_amplifyButton{FALSE};
    CMyButton m_programButton{FALSE};
    CMyButton m_temperatureButton{FALSE};
    CMyButton m_addCyclesButton{FALSE};
    CMySegDlg m_segDlg;
    CRunStateDlg m_stateDlg;
    std::vector<int> m_selectedWells;
    tagLegend m_legend;
    int m_nLowerView = kLowerProtocol;
    int m_nSwitchFrameWidth = 0; // the lower view switch's frame, pixels; set by the layout
    int m_nXCycles = 40;
    int m_nMarkedSegment = -1;
    int m_nMarkedStep = -1;
    int m_nMarkedCycle = -1;
    BOOL m_bCreated = 0;
};
