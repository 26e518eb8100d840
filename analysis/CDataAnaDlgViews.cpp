// What the page shows: which curves are visible, which chart and Ct basis the view selector
// picks, the graph settings and the standard-curve axis, and the result list.

#include "analysis/CAxisZoomDlg.h"
#include "analysis/CDataAnaDlg.h"

#include "analysis/AnalysisParaRows.h"
#include "external/cyclonix/CExperimentData.h"
#include "shell/CAmploraApp.h"
#include "shell/UserLevel.h"
#include "workspace/CMiddleDlg.h"

namespace {
constexpr double kDataAnaViewsAutoRange = 1.1;
// Index for GetDefaultAxisInfoAt, which OnGraphSettings calls with a view index instead.
constexpr int kStdCurveAxis = 5;
constexpr int kDataAnaViewsNormalizedKind = 0;
constexpr int kDataAnaViewsDeltaRnKind = 1;

bool IsMaintenanceUser()
{
    return theApp.m_user.GetName() == CString(kMaintenanceName);
}

// The curve (channel, well) may show when its well is selected and its channel button is on.
bool CurveMayShow(const CTubeInfo& well, int channel, bool maintenance)
{
    // The caller has already tested the well selection and the channel button. A missing target
    // hides the curve for everyone, while an unselected target hides it from all but the
    // maintenance user.
    const CDyeTargetInfo* target = well.GetTargetInfo(channel);
    if (target == nullptr || (target->GetBeSelected() == 0 && !maintenance)) {
        return false;
    }
    if (well.GetBeNoneSampleType() != 0) {
        return false;
    }
    // An unknown well needs a sample ID to show; a well that is not unknown shows without one.
    return well.GetBeUnknown() == 0 || !well.GetSampleID().IsEmpty();
}

void SetLinesVisible(std::vector<CChanThreInfo>& elements, int channel, bool shown)
{
    // Channels outside the list are ignored, so the caller may pass each document channel even
    // when fewer line sets are loaded.
    if (channel < 0 || channel >= static_cast<int>(elements.size())) {
        return;
    }
    for (CThreLineInfo& line : elements[static_cast<size_t>(channel)].m_lines) {
        line.m_bVisible = shown ? 1 : 0;
    }
}
} // namespace

// Works out visibility for each channel and well, then writes it to the curve series, the
// threshold lines and the standard-curve series. Nothing changes if the plate and the document
// differ in tube count, since well numbers would then not match.
void CDataAnaDlg::UpdateCurveVisibility(BOOL redraw)
{
    const CExperimentData* document = Document();
    if (document == nullptr || m_plate.GetTubeCount() != document->GetTubeCount()) {
        return;
    }
    const int count = document->GetTubeCount();
    const int channels = document->m_nChannelCount;
    const bool maintenance = IsMaintenanceUser();
    const std::vector<int> buttons = document->GetDataAnaChannelBtSelectState();
    // One flag per well spares a search of the selection for each channel. Numbers out of range
    // are dropped: with 96 wells, a selection of 3 and 96 marks only well 3.
    std::vector<char> selected(static_cast<size_t>(count), 0);
    for (int well : m_selectedWells) {
        if (well >= 0 && well < count) {
            selected[static_cast<size_t>(well)] = 1;
        }
    }
    for (int c = 0; c < channels; ++c) {
        const bool buttonOn = c < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(c)] == 1;
        // One visible curve is enough to show the channel's threshold lines: wells giving false,
        // true, false leave this true.
        bool channelShown = false;
        for (int w = 0; w < count; ++w) {
            const CTubeInfo* well = document->GetTubeInfoAt(w);
            const bool shown = buttonOn && selected[static_cast<size_t>(w)] != 0 && well != nullptr &&
                               CurveMayShow(*well, c, maintenance);
            channelShown = channelShown || shown;
            const int index = SeriesIndex(c, w, count);
            for (CMyDrawCurveDlg* chart : CurveCharts()) {
                // A chart may hold fewer series than channels times wells, so an index past its
                // end is skipped.
                if (index < chart->GetSeriesCount()) {
                    chart->series[static_cast<size_t>(index)].bVisible = shown ? 1 : 0;
                }
            }
        }
        SetLinesVisible(m_chartNormalized.thresholdLines, c, channelShown);
        SetLinesVisible(m_chartDeltaRn.thresholdLines, c, channelShown);
        // This chart is indexed by channel alone, not by channel and well as the curve charts are.
        if (c < m_chartStdCurve.GetSeriesCount()) {
            m_chartStdCurve.series[static_cast<size_t>(c)].bVisible = buttonOn && channelShown ? 1 : 0;
        }
    }
    if (redraw && m_bCreated) {
        for (CMyDrawCurveDlg* chart : Charts()) {
            chart->Invalidate(FALSE);
        }
    }
}

// The selection is copied from the plate first because UpdateCurveVisibility reads
// m_selectedWells. Before the controls exist, the members keep the selection they already hold and
// the rest still runs.
int CDataAnaDlg::OnPlateSelChanged()
{
    if (m_bCreated) {
        m_plate.GetSelectionFlags(m_selectionFlags);
        m_plate.GetSelectedWells(m_selectedWells);
    }
    UpdateCurveVisibility(TRUE);
    for (CMyDrawCurveDlg* chart : CurveCharts()) {
        chart->AutoScale(kDataAnaViewsAutoRange);
    }
    FillResultList();
    return 1;
}

// Makes the chart of the chosen view current. A negative view index is returned as the result, and
// a view without a chart changes nothing.
int CDataAnaDlg::SwitchView()
{
    const int view = GetViewIndex();
    if (view < 0) {
        return view;
    }
    CMyDrawCurveDlg* chart = GetChartOfView(view);
    if (chart == nullptr) {
        return PAGE_OK;
    }
    MakeCurrent(*chart);
    if (view == VIEW_DELTA_RN || view == VIEW_NORMALIZED) {
        // The view index is passed on as the Ct basis, so the two VIEW_ constants must equal the
        // BASIS_ constants of the same curve. Returning to the basis in use costs nothing, as
        // SetCtBasis leaves at once.
        SetCtBasis(view);
        ShowThresholdControls(true);
    } else {
        ShowThresholdControls(false);
    }
    return PAGE_OK;
}

// Switching the basis moves every manual row to the manual mode of that curve kind; the list
// follows the standard curve, so its quantities are those of the new basis.
int CDataAnaDlg::SetCtBasis(int basis)
{
    if (basis == m_nCtBasis) {
        return PAGE_UNCHANGED;
    }
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    const int shownChannel = m_bCreated ? m_thresholdChannel.GetCurSel() : -1;
    for (int c = 0; c < document->m_nChannelCount; ++c) {
        tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, c);
        if (row == nullptr) {
            continue;
        }
        const bool automatic = IsAutoThreshold(*row);
        // Each row keeps one threshold per curve kind, so switching loses neither. With 0.2 for
        // delta Rn and 1.5 for normalized, a switch to BASIS_DELTA_RN shows 0.2.
        const double threshold = basis == BASIS_DELTA_RN ? row->dDeltaRnThreshold : row->dNormThreshold;
        if (!automatic) {
            row->nThresholdMode =
                basis == BASIS_DELTA_RN ? THRESHOLD_MANUAL_DELTA_RN : THRESHOLD_MANUAL_NORMALIZED;
        }
        if (c == shownChannel) {
            ShowThreshold(threshold);
        }
    }
    // The rows must carry their new modes before the Ct values are generated, so this follows the
    // loop.
    GenerateCtOnBasis(*document, basis);
    m_nCtBasis = basis;
    // Automatic thresholds are found anew on the new curve: the lines and the edit follow them.
    LoadThresholdsFromPara();
    RepaintThresholdCharts();
    ShowChannelThreshold();
    // The result is not checked: the list is filled even if the curve could not be calculated.
    CalcStandardCurve(document);
    FillResultList();
    return PAGE_OK;
}

// The stored preference only picks the chart and the basis; the Ct is generated by the chain.
void CDataAnaDlg::SelectViewByThresholdType()
{
    const CExperimentData* document = Document();
    if (document == nullptr) {
        return;
    }
    // Type 1 selects normalized and type 2 delta Rn; any other value leaves view and basis as they
    // are.
    const int type = document->GetSplineThresholdType();
    if (type != 1 && type != 2) {
        return;
    }
    const int view = type == 2 ? VIEW_DELTA_RN : VIEW_NORMALIZED;
    if (m_bCreated) {
        m_viewSelector.SetCurSel(view, TRUE, TRUE);
    }
    MakeCurrent(*GetChartOfView(view));
    // Set directly, because SetCtBasis would change the manual rows and generate Ct values. A
    // later SetCtBasis call with this same basis returns PAGE_UNCHANGED.
    m_nCtBasis = type == 2 ? BASIS_DELTA_RN : BASIS_NORMALIZED;
}

void CDataAnaDlg::SelectDefaultView()
{
    const CExperimentData* document = Document();
    if (document == nullptr || !m_bCreated) {
        return;
    }
    // The melt peak view is chosen only when melt data is the sole data. A document with both
    // kinds, or with neither, opens on delta Rn.
    const bool meltOnly = document->GetMeltDataNum() > 0 && document->GetAmplifyDataNum() <= 0;
    const int wanted = meltOnly ? VIEW_MELT_PEAK : VIEW_DELTA_RN;
    if (m_viewSelector.GetCurSel() != wanted) {
        m_viewSelector.SetCurSel(wanted, TRUE, FALSE);
    }
}

// Lets the user change the axis range and the log state of the current chart. The two are handled
// separately, so one OK may apply either, both or neither; cancelling applies nothing.
void CDataAnaDlg::OnGraphSettings()
{
    const int view = GetViewIndex();
    CExperimentData* document = Document();
    if (view < 0 || document == nullptr || m_pCurChart == nullptr) {
        return;
    }
    int logState = 0;
    if (view == VIEW_DELTA_RN) {
        logState = document->GetDeltaRnSelectLogState();
    } else if (view == VIEW_NORMALIZED) {
        logState = document->GetNormalizeSelectLogState();
    } else if (view == VIEW_FILTERED) {
        logState = document->GetFilterSelectLogState();
    }
    CMyDrawCurveDlg& chart = *m_pCurChart;
    // The first argument depends on the numeric order of the VIEW_ constants: it is 1 for indices
    // up to VIEW_FILTERED and 0 above.
    CAxisZoomDlg dialog(view <= VIEW_FILTERED ? 1 : 0, logState != 0 ? TRUE : FALSE);
    dialog.defaultAxis = document->GetDefaultAxisInfoAt(view);
    dialog.currentAxis = CAxisInfo(chart.xMin, chart.xMax, chart.yMin, chart.yMax);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    if (dialog.changed) {
        chart.SetXMin(dialog.newAxis.m_dXMin);
        chart.SetXMax(dialog.newAxis.m_dXMax);
        chart.SetYMin(dialog.newAxis.m_dYMin);
        chart.SetYMax(dialog.newAxis.m_dYMax, TRUE, FALSE);
    }
    if (!dialog.logChanged) {
        return;
    }
    // The new state goes into the document before the reload, because the handlers receive no
    // state as an argument. The filtered view has no threshold lines, so only its curves are
    // reloaded.
    if (view == VIEW_DELTA_RN) {
        document->SetDeltaRnSelectLogState(dialog.logResult);
        OnDeltaRnLogChanged();
    } else if (view == VIEW_NORMALIZED) {
        document->SetNormalizeSelectLogState(dialog.logResult);
        OnNormalizeLogChanged();
    } else if (view == VIEW_FILTERED) {
        document->SetFilterSelectLogState(dialog.logResult);
        ReloadFilteredCurves(document);
    }
}

// Carries a log change through curves, threshold values, lines and edit, in that order. The first
// failure ends the chain with its own code, and steps already done are not undone. Any kind other
// than normalized is treated as delta Rn.
int CDataAnaDlg::OnLogChanged(int kind)
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    const bool normalized = kind == kDataAnaViewsNormalizedKind;
    if ((normalized ? ReloadNormalizedCurves(document) : ReloadDeltaRnCurves(document)) != PAGE_OK) {
        return LOG_RELOAD_FAILED;
    }
    // The values are transformed before the lines are reloaded, otherwise the chart would show
    // lines on the former scale.
    if (document->AutoTransformThresholdValue(kind) != 0) {
        return LOG_TRANSFORM_FAILED;
    }
    if ((normalized ? LoadNormalizedThresholds() : LoadDeltaRnThresholds()) != PAGE_OK) {
        return LOG_LINES_FAILED;
    }
    const int channel = m_bCreated ? m_thresholdChannel.GetCurSel() : -1;
    // Curves and lines are already up to date here; this code and LOG_NO_LINE only mean that the
    // edit was not refreshed.
    if (channel < 0) {
        return LOG_NO_CHANNEL;
    }
    std::vector<CChanThreInfo>& lines =
        normalized ? m_chartNormalized.thresholdLines : m_chartDeltaRn.thresholdLines;
    CThreLineInfo* line = channel < static_cast<int>(lines.size())
                              ? lines[static_cast<size_t>(channel)].GetCurSelThreInfo()
                              : nullptr;
    if (line == nullptr) {
        return LOG_NO_LINE;
    }
    // This also clears m_typedStart, so a threshold remembered on the former scale cannot be
    // restored later.
    ShowThreshold(line->m_dManualValue);
    return PAGE_OK;
}

int CDataAnaDlg::OnNormalizeLogChanged()
{
    return OnLogChanged(kDataAnaViewsNormalizedKind);
}

int CDataAnaDlg::OnDeltaRnLogChanged()
{
    return OnLogChanged(kDataAnaViewsDeltaRnKind);
}

// Sets the axis range of the standard-curve chart, which must already have a window. Without a
// document the dialog still opens, just without a default axis from here.
int CDataAnaDlg::OnAxisZoom()
{
    if (m_chartStdCurve.m_hWnd == nullptr) {
        return PAGE_NO_OWNER;
    }
    CAxisZoomDlg dialog(0, FALSE);
    if (const CExperimentData* document = Document()) {
        dialog.defaultAxis = document->GetDefaultAxisInfoAt(kStdCurveAxis);
    }
    CMyDrawCurveDlg& chart = m_chartStdCurve;
    dialog.currentAxis = CAxisInfo(chart.xMin, chart.xMax, chart.yMin, chart.yMax);
    // The chart keeps its range unless the dialog was confirmed and the axis really changed.
    if (dialog.DoModal() == IDOK && dialog.changed) {
        chart.SetXMin(dialog.newAxis.m_dXMin);
        chart.SetXMax(dialog.newAxis.m_dXMax);
        chart.SetYMin(dialog.newAxis.m_dYMin);
        chart.SetYMax(dialog.newAxis.m_dYMax, TRUE, FALSE);
    }
    return PAGE_OK;
}

int CDataAnaDlg::FillResultList()
{
    int result = PAGE_OK;
    if (Document(&result) == nullptr) {
        return result;
    }
    // The run is counted even before the controls exist; only filling the list itself waits for
    // m_bCreated.
    ++m_runCounts.resultList;
    if (m_bCreated) {
        m_resultList.FillResultList(PageState());
    }
    return PAGE_OK;
}
