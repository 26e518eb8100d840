#pragma once

#include "controls/CMyStatic.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "platform/CDialog.h"

class CExperimentData;
class CMiddleDlg;
class CTubeInfo;

// The run monitor page of an experiment window. For now a plain page: it shows the run state
// values (times, temperatures) and the step that runs as lines of text, and keeps count of the
// live points its charts are given; the experiment window feeds it through the operations below.
class CRunMonitorDlg : public CDialogEx
{
public:
    // The page's three charts.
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
        LABEL_START_TIME,
        LABEL_END_TIME,
        LABEL_LID_TEMP,
        LABEL_BLOCK_TEMP,
        LABEL_TOTAL_TIME,
        LABEL_REMAIN_TIME,
        kLabelCount,
    };

    explicit CRunMonitorDlg(CMiddleDlg* owner);

    // Empties the charts, the protocol view and the run state panel.
    void ResetView(BOOL redraw);
    // One series per channel and well of the plate; count must be the document's well count.
    void BuildSeriesFromArray(int count, const CTubeInfo* wells);
    // The protocol view forgets the running step, shows protocol and clears its selection.
    void ShowRunProtocol(const CLinkList<CSegItemInfo>& protocol);
    // Marks the step that runs (0-based); the position is kept even when the protocol has no
    // such step. Returns 0.
    int SetCurrentStep(int segment, int step, int cycle);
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
    void UpdateCurveVisibility(BOOL redraw);
    // Texts after a language switch.
    int RefreshLanguage();

    int GetPointCount(eChart chart) const { return m_pointCount[chart]; }
    int GetSeriesCount() const { return m_nSeriesCount; }
    int GetXCycles() const { return m_nXCycles; }
    int GetMarkedSegment() const { return m_nMarkedSegment; }
    int GetMarkedStep() const { return m_nMarkedStep; }
    int GetMarkedCycle() const { return m_nMarkedCycle; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void Layout();
    void ShowPosition();

    CMiddleDlg* m_pOwner;
    CMyStatic m_labels[kLabelCount];
    CMyStatic m_position;
    CString m_values[kLabelCount];
    CLinkList<CSegItemInfo> m_protocol;
    int m_pointCount[kChartCount] = {0, 0, 0};
    int m_nSeriesCount = 0;
    int m_nXCycles = 40;
    double m_dMeltFrom = 60.0;
    double m_dMeltTo = 90.0;
    int m_nMarkedSegment = -1;
    int m_nMarkedStep = -1;
    int m_nMarkedCycle = -1;
    BOOL m_bCreated = 0;
};
