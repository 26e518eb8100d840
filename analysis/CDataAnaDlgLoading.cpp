// The page's processing and loading: the document processes its curves and generates the Ct
// values, the curves go into the charts, and each change runs its chain of steps in its order.

#include "analysis/CDataAnaDlg.h"

#include "controls/HelperFunctions.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "shell/CAmploraApp.h"
#include "shell/UserLevel.h"
#include "workspace/CFuncBtDlg.h"
#include "workspace/CMiddleDlg.h"

#include <cmath>
#include <new>

namespace {
// Loading, reanalysis and a crosstalk change share this stage, while filter and amplification
// parameter changes pass lower numbers. ProcessData hands the number unchanged to the document's
// amplification processing.
constexpr int kStageLoad = 5;
constexpr int kStageFilter = 3;
constexpr int kStageAmplifyPara = 2;
// The length of the cycle axis when the document names no usable cycle count.
constexpr int kDefaultCycles = 41;
constexpr double kMeltStart = 60.0;
constexpr double kMeltEnd = 90.0;
constexpr double kAutoRange = 1.1;
constexpr int kDataAnaLoadingTextChannel = 112;
// Users of these levels never see the last (turbidity) channel.
constexpr int kDataAnaLoadingTurbidityDropLevel = 1;

// The level is read afresh on each call, so a change of user takes effect the next time points are
// loaded, not on curves already in the charts.
bool DropsLastChannel()
{
    const int level = theApp.m_user.m_nLevel;
    return level == kDataAnaLoadingTurbidityDropLevel || level == USER_LEVEL_SIMPLIFIED;
}

// Filtered, normalized and delta Rn codes under their log states.
int FilteredCode(const CExperimentData& document)
{
    return document.GetFilterSelectLogState() != 0 ? DATA_FILTERED_LOG : DATA_FILTERED;
}
int NormalizedCode(const CExperimentData& document)
{
    return document.GetNormalizeSelectLogState() != 0 ? DATA_NORMALIZED_LOG : DATA_NORMALIZED;
}
int DeltaRnCode(const CExperimentData& document)
{
    return document.GetDeltaRnSelectLogState() != 0 ? DATA_DELTA_RN_LOG : DATA_DELTA_RN;
}

// A well whose curves are loaded: it exists and holds a sample.
bool LoadsCurves(const CTubeInfo* well)
{
    return well != nullptr && well->GetBeNoneSampleType() == 0;
}

// A value that is not a number is left out rather than drawn as zero, so a series can hold fewer
// points than there are cycles. The remaining points keep their own x.
void AddIfNumber(CMyDrawCurveDlg& chart, int series, double x, double y)
{
    if (!std::isnan(y)) {
        const double xy[2] = {x, y};
        chart.AddPoint(series, xy);
    }
}

// The log scale shows two decimals and lets the axis go below the floor.
void LogLook(CMyDrawCurveDlg& chart, int logState, bool decimals)
{
    chart.floorDisabled = logState != 0 ? TRUE : FALSE;
    // Charts called without decimals keep whatever yDecimals they had; the normalized chart is
    // handled this way.
    if (decimals) {
        chart.yDecimals = logState != 0 ? 2 : 0;
    }
}
} // namespace

// Limits what is loaded, not how series are numbered: with 6 channels a restricted user gets
// channels 0 to 4, and the series of channel 5 stay allocated but empty. Since SeriesIndex
// multiplies by the well count, leaving out the last channel shifts no other index. Zero channels
// stay zero.
int CDataAnaDlg::LoadedChannelCount(const CExperimentData& document) const
{
    const int channels = document.m_nChannelCount;
    return DropsLastChannel() && channels > 0 ? channels - 1 : channels;
}

// Follows the log state of the basis curve, so the Ct is taken on the same variant of the curve
// that the chart shows. Without a basis it gives -1, which GenerateCtOnBasis treats as nothing to
// do.
int CDataAnaDlg::CtCode(const CExperimentData& document, int basis) const
{
    if (basis == BASIS_DELTA_RN) {
        return DeltaRnCode(document);
    }
    if (basis == BASIS_NORMALIZED) {
        return NormalizedCode(document);
    }
    return -1;
}

// Without a basis it returns before counting, so generateCt counts real requests to the document
// only.
int CDataAnaDlg::GenerateCtOnBasis(CExperimentData& document, int basis)
{
    const int code = CtCode(document, basis);
    if (code < 0) {
        return 0;
    }
    ++m_runCounts.generateCt;
    return document.GenerateCt(1, 1, code);
}

// Ct values come last because they are taken on the curves processed just before; a failed step
// returns early and leaves them ungenerated. A kind without data is skipped and is no failure, so
// an experiment without melt data still gives PAGE_OK. The document's processing calls report
// failure with 0.
int CDataAnaDlg::ProcessData(int stage)
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    ++m_runCounts.processData;
    if (document->GetAmplifyDataNum() > 0 && document->ProcessAmplifyFluData(stage) == 0) {
        return PROCESS_AMPLIFY_FAILED;
    }
    if (document->GetMeltDataNum() > 0 && document->ProcessMeltFluData() == 0) {
        return PROCESS_MELT_FAILED;
    }
    GenerateCtOnBasis(*document, m_nCtBasis);
    return PAGE_OK;
}

// Has to run before points are loaded, since it allocates the series they go into. The vector must
// have one entry per well of the document, null entries included; otherwise the well numbers would
// not match the series indices, and the charts are left as they were.
void CDataAnaDlg::SetupSeries(const std::vector<CTubeInfo*>& wells)
{
    const CExperimentData* document = Document();
    if (document == nullptr || wells.empty()) {
        return;
    }
    const int channels = document->m_nChannelCount;
    const int count = document->GetTubeCount();
    if (channels <= 0 || count <= 0 || static_cast<int>(wells.size()) != count) {
        return;
    }
    // Series are grouped by channel: with 6 channels and 96 wells, 576 are allocated, and channel
    // 2 of well 5 is number 2 x 96 + 5 = 197.
    for (CMyDrawCurveDlg* chart : CurveCharts()) {
        chart->AllocSeries(channels * count);
    }
    m_chartStdCurve.AllocSeries(channels);
    for (int w = 0; w < count; ++w) {
        const CTubeInfo* well = wells[static_cast<size_t>(w)];
        for (int c = 0; c < channels; ++c) {
            // A null well, or one without a target on this channel, still gets its series with the
            // default colour and empty texts, so the numbering has no gaps.
            const CDyeTargetInfo* target = well != nullptr ? well->GetTargetInfo(c) : nullptr;
            const COLORREF colour = target != nullptr ? target->GetTargetColor() : ChannelDefaultColour(c);
            const CString label = well != nullptr ? well->GetTubeLabel(document->GetColCount()) : CString();
            const CString dye = target != nullptr ? target->GetDyeName() : CString();
            const CString name = target != nullptr ? target->GetTargetName() : CString();
            const int index = SeriesIndex(c, w, count);
            for (CMyDrawCurveDlg* chart : CurveCharts()) {
                chart->SetSeries(index, c, colour, FALSE);
                chart->SetSeriesInfo(index, c, label, dye, name);
            }
        }
    }
    for (int c = 0; c < channels; ++c) {
        CString name = document->GetOneChannelDyeName(c);
        // A channel without a dye name is labelled by its number counted from one, so channel 0
        // gets the suffix 1.
        if (name.IsEmpty()) {
            name.Format(u"%s%d", Text(kDataAnaLoadingTextChannel), c + 1);
        }
        m_chartStdCurve.SetSeries(c, c, ChannelDefaultColour(c), TRUE);
        m_chartStdCurve.SetSeriesInfo(c, c, CString(), name, CString());
        m_chartStdCurve.series[static_cast<size_t>(c)].bLegend = 1;
    }
}

void CDataAnaDlg::ApplyLogLook(const CExperimentData& document)
{
    LogLook(m_chartNormalized, document.GetNormalizeSelectLogState(), false);
    LogLook(m_chartDeltaRn, document.GetDeltaRnSelectLogState(), true);
    LogLook(m_chartFiltered, document.GetFilterSelectLogState(), true);
}

// Only adds points. The callers clear the chart first, as a second load on top of the first would
// put each point in twice.
void CDataAnaDlg::LoadAmplifyPoints(const CExperimentData& document, CMyDrawCurveDlg& chart, int code)
{
    const int count = document.GetTubeCount();
    const int channels = LoadedChannelCount(document);
    const int cycles = document.GetAmplifyDataNum();
    if (cycles <= 0) {
        return;
    }
    // A curve at a time: the document locks its data once a call.
    std::vector<double> values(static_cast<size_t>(cycles));
    for (int w = 0; w < count; ++w) {
        if (!LoadsCurves(document.GetTubeInfoAt(w))) {
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            // The document counts wells from 1 here, the series from 0. A non-zero answer means no
            // curve, and it must be skipped: the buffer is shared and may still hold the previous
            // curve, which would be drawn under this well.
            if (document.GetAmplifyChannelFluY(w + 1, code, c, cycles, values.data()) != 0) {
                continue;
            }
            const int series = SeriesIndex(c, w, count);
            for (int k = 0; k < cycles; ++k) {
                // Cycles are plotted from 1, so the first value stands at x = 1.
                AddIfNumber(chart, series, k + 1, values[static_cast<size_t>(k)]);
            }
        }
    }
}

// Melt temperatures are put on the straight line fitted through them, so that every well shares
// the same smooth axis; a single point, or a failing fit, keeps the temperatures as read.
void CDataAnaDlg::LoadMeltPoints(const CExperimentData& document, int points)
{
    // The buffers are allocated once for all wells. If memory runs out, the function returns
    // before adding a point and the melt charts stay as the caller cleared them.
    std::vector<double> temperatures;
    std::vector<double> melt;
    std::vector<double> peak;
    std::vector<double> numbers;
    try {
        temperatures.resize(static_cast<size_t>(points));
        melt.resize(static_cast<size_t>(points));
        peak.resize(static_cast<size_t>(points));
        numbers.resize(static_cast<size_t>(points));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int i = 0; i < points; ++i) {
        // Point numbers from 1 serve as the x values of the line fit below.
        numbers[static_cast<size_t>(i)] = i + 1;
    }
    const int count = document.GetTubeCount();
    const int channels = LoadedChannelCount(document);
    for (int w = 0; w < count; ++w) {
        if (!LoadsCurves(document.GetTubeInfoAt(w))) {
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            // Read again for each channel, because the fit overwrites the array in place; each fit
            // thus starts from the temperatures as read.
            document.GetMeltCycleX(w + 1, points, temperatures.data());
            document.GetMeltChannelFluY(w + 1, DATA_FILTERED, c, points, melt.data());
            document.GetMeltChannelFluY(w + 1, DATA_MELT_PEAK, c, points, peak.data());
            double slope = 0.0;
            double intercept = 0.0;
            // FitLine returns 0 on success. With a least-squares fit, readings of 60.0, 60.6 and
            // 60.9 give slope 0.45 and intercept 59.6, so the points move to 60.05, 60.5 and
            // 60.95: evenly spaced, with the overall course kept.
            if (points > 1 && FitLine(numbers.data(), temperatures.data(), points, slope, intercept) == 0) {
                for (int i = 0; i < points; ++i) {
                    temperatures[static_cast<size_t>(i)] =
                        intercept + slope * numbers[static_cast<size_t>(i)];
                }
            }
            const int series = SeriesIndex(c, w, count);
            for (int i = 0; i < points; ++i) {
                const double t = temperatures[static_cast<size_t>(i)];
                // Both charts get the same temperature, so a peak lines up with its melt curve.
                // Each value is tested on its own, and a gap in one leaves the other's point in
                // place.
                AddIfNumber(m_chartMeltCurve, series, t, melt[static_cast<size_t>(i)]);
                AddIfNumber(m_chartMeltPeak, series, t, peak[static_cast<size_t>(i)]);
            }
        }
    }
}

// Rebuilds the amplification and melt charts from what the document currently holds. It processes
// nothing, so ProcessData has to run first when the curves are out of date.
int CDataAnaDlg::FillCurves(CExperimentData* document, BOOL redraw)
{
    if (document == nullptr) {
        return FILL_NO_DOCUMENT;
    }
    ++m_runCounts.fillCurves;
    // The log look is set before scaling, because the floor flag decides how far down the y axis
    // may go.
    ApplyLogLook(*document);
    // The melt charts are cleared even when the document has no melt data, so that curves of an
    // earlier experiment do not stay behind.
    for (CMyDrawCurveDlg* chart : CurveCharts()) {
        chart->ClearAllSeriesData(FALSE);
    }
    LoadAmplifyPoints(*document, m_chartFiltered, FilteredCode(*document));
    LoadAmplifyPoints(*document, m_chartNormalized, NormalizedCode(*document));
    LoadAmplifyPoints(*document, m_chartDeltaRn, DeltaRnCode(*document));
    const int meltPoints = document->GetMeltDataNum();
    if (meltPoints > 0) {
        LoadMeltPoints(*document, meltPoints);
    }
    // A kind without data is not scaled, so its charts keep the axes they had.
    if (document->GetAmplifyDataNum() > 0) {
        for (CMyDrawCurveDlg* chart : {&m_chartNormalized, &m_chartDeltaRn, &m_chartFiltered}) {
            chart->AutoScale(kAutoRange);
        }
    }
    if (meltPoints > 0) {
        m_chartMeltPeak.AutoScale(kAutoRange);
        m_chartMeltCurve.AutoScale(kAutoRange);
    }
    if (redraw && m_bCreated) {
        for (CMyDrawCurveDlg* chart : CurveCharts()) {
            chart->Invalidate(FALSE);
        }
    }
    return PAGE_OK;
}

// The melt half of FillCurves, used when melt parameters change; the amplification charts keep
// their points and axes.
int CDataAnaDlg::FillMeltCurves(CExperimentData* document)
{
    if (document == nullptr) {
        return FILL_NO_DOCUMENT;
    }
    ++m_runCounts.fillMeltCurves;
    m_chartMeltPeak.ClearAllSeriesData(FALSE);
    m_chartMeltCurve.ClearAllSeriesData(FALSE);
    const int meltPoints = document->GetMeltDataNum();
    if (meltPoints > 0) {
        LoadMeltPoints(*document, meltPoints);
        m_chartMeltPeak.AutoScale(kAutoRange);
        m_chartMeltCurve.AutoScale(kAutoRange);
    }
    if (m_bCreated) {
        m_chartMeltPeak.Invalidate(FALSE);
        m_chartMeltCurve.Invalidate(FALSE);
    }
    return PAGE_OK;
}

// Refills a single amplification chart under its current log state. A chart other than normalized
// or delta Rn is loaded with filtered data, so a melt or standard-curve chart must not be passed.
int CDataAnaDlg::ReloadOneChart(CExperimentData* document, eChart which)
{
    if (document == nullptr) {
        return FILL_NO_DOCUMENT;
    }
    CMyDrawCurveDlg& chart = GetChart(which);
    int code = FilteredCode(*document);
    if (which == CHART_NORMALIZED) {
        LogLook(chart, document->GetNormalizeSelectLogState(), false);
        code = NormalizedCode(*document);
    } else if (which == CHART_DELTA_RN) {
        LogLook(chart, document->GetDeltaRnSelectLogState(), true);
        code = DeltaRnCode(*document);
    } else {
        LogLook(chart, document->GetFilterSelectLogState(), true);
    }
    chart.ClearAllSeriesData(FALSE);
    LoadAmplifyPoints(*document, chart, code);
    if (document->GetAmplifyDataNum() > 0) {
        if (which == CHART_NORMALIZED) {
            // The low rule applies to the linear scale and is switched off under log. It has to be
            // set before AutoScale below, and its limit and offset differ by chart because the two
            // curves have different value ranges.
            chart.lowRuleOn = document->GetNormalizeSelectLogState() == 0 ? TRUE : FALSE;
            chart.lowRuleLimit = 0.1;
            chart.lowRuleOffset = 0.02;
        } else if (which == CHART_DELTA_RN) {
            chart.lowRuleOn = document->GetDeltaRnSelectLogState() == 0 ? TRUE : FALSE;
            chart.lowRuleLimit = 100.0;
            chart.lowRuleOffset = 100.0;
        }
        chart.AutoScale(kAutoRange);
    }
    if (m_bCreated) {
        chart.Invalidate(FALSE);
    }
    return PAGE_OK;
}

int CDataAnaDlg::ReloadNormalizedCurves(CExperimentData* document)
{
    return ReloadOneChart(document, CHART_NORMALIZED);
}

int CDataAnaDlg::ReloadDeltaRnCurves(CExperimentData* document)
{
    return ReloadOneChart(document, CHART_DELTA_RN);
}

int CDataAnaDlg::ReloadFilteredCurves(CExperimentData* document)
{
    return ReloadOneChart(document, CHART_FILTERED);
}

// Fits the axes to points already loaded. The standard-curve chart is not rescaled here, but it is
// repainted with the others.
int CDataAnaDlg::AutoScaleCharts()
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    if (document->GetAmplifyDataNum() > 0) {
        for (CMyDrawCurveDlg* chart : {&m_chartNormalized, &m_chartDeltaRn, &m_chartFiltered}) {
            chart->AutoScale(kAutoRange);
        }
    }
    if (document->GetMeltDataNum() > 0) {
        m_chartMeltPeak.AutoScale(kAutoRange);
        m_chartMeltCurve.AutoScale(kAutoRange);
    }
    if (m_bCreated) {
        for (CMyDrawCurveDlg* chart : Charts()) {
            chart->Invalidate(FALSE);
        }
    }
    return PAGE_OK;
}

int CDataAnaDlg::SaveDefaultAxes()
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    document->SetDefaultAxisCount(kChartCount);
    // The document's axis slots do not follow eChart: delta Rn is slot 0 and normalized slot 1,
    // while the enum has them the other way round. Indexing with eChart would swap the stored axes
    // of these two charts.
    const CMyDrawCurveDlg* inAxisOrder[kChartCount] = {&m_chartDeltaRn,   &m_chartNormalized,
                                                       &m_chartFiltered,  &m_chartMeltPeak,
                                                       &m_chartMeltCurve, &m_chartStdCurve};
    for (int i = 0; i < kChartCount; ++i) {
        const CMyDrawCurveDlg& chart = *inAxisOrder[i];
        document->SetDefaultAxisInfoAt(i, chart.xMin, chart.xMax, chart.yMin, chart.yMax);
    }
    return PAGE_OK;
}

// Uses the planned cycle count, shortened to the collected one when a run stopped early. With 40
// planned, 25 collected give 25, while 1 or 45 collected leave 40. With 0 planned the default of
// 41 applies, even if 30 were collected.
void CDataAnaDlg::SetCycleAxis(const CExperimentData& document)
{
    int cycles = document.GetFirstEndCollectCycleNum();
    const int collected = document.GetAmplifyDataNum();
    if (collected > 1 && collected < cycles) {
        cycles = collected;
    }
    if (cycles < 1) {
        cycles = kDefaultCycles;
    }
    for (CMyDrawCurveDlg* chart : {&m_chartFiltered, &m_chartNormalized, &m_chartDeltaRn}) {
        chart->SetXCycles(cycles, FALSE);
    }
}

void CDataAnaDlg::SetMeltRange(const CExperimentData& document)
{
    // Passed by reference as starting values, so they remain in use wherever the document does not
    // overwrite them.
    double start = kMeltStart;
    double end = kMeltEnd;
    document.GetFirstMeltCollectStartAndEndTemperature(start, end);
    for (CMyDrawCurveDlg* chart : {&m_chartMeltCurve, &m_chartMeltPeak}) {
        chart->SetXMin(start);
        chart->SetXMax(end);
    }
}

// Works without a window and without a document: plate and list are touched only once the page is
// created, and button states are reset only when a document is found. Series keep their allocation
// and lose their points.
int CDataAnaDlg::ResetView()
{
    if (m_bCreated) {
        // The page empties itself: the plate's own selection message would come back later and
        // run the selection's steps a second time.
        m_plate.m_bNotifyParent = FALSE;
        m_plate.ClearAllWells();
        m_plate.m_bNotifyParent = TRUE;
        m_resultList.m_list.DeleteAllRows(TRUE);
    }
    m_selectionFlags.clear();
    m_selectedWells.clear();
    for (CMyDrawCurveDlg* chart : Charts()) {
        chart->ClearAllSeriesData(m_bCreated ? TRUE : FALSE);
    }
    if (CExperimentData* document = Document()) {
        document->ResetDataAnaChannelBtSelectState();
    }
    return PAGE_OK;
}

// Chains A and B share their steps; A also follows a template file's stop, the stored threshold
// type and the default axes.
int CDataAnaDlg::RunLoadChain(CExperimentData* document, bool afterRun)
{
    // Must come before the channel buttons are switched on, since ResetView resets the document's
    // button states; the other way round, the chain would lose the selection it has just made.
    ResetView();
    document->SetDataAnaChannelBtAllSelected();
    // The bar receives a copy of the document's state at this point, so it follows the line that
    // selects all channels.
    if (m_pOwner != nullptr) {
        m_pOwner->GetFuncBar().SetChannelButtonStates(document->GetDataAnaChannelBtSelectState());
    }
    // A template stops here with plate, list and charts emptied and the buttons set; no wells are
    // attached and no curves processed. After a run this test is skipped.
    if (!afterRun && document->GetBeTemplateFile()) {
        return PAGE_OK;
    }
    const std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
    if (m_bCreated) {
        m_plate.SetTubes(wells, FALSE);
        // The Ct column's title depends on the file's instrument.
        m_resultList.SetResultListTitles(PageState());
    }
    SetupSeries(wells);
    // Placed before ProcessData, which reads m_nCtBasis, so that a basis chosen with the view
    // already holds for the first Ct values.
    if (!afterRun) {
        SelectViewByThresholdType();
    }
    ProcessData(kStageLoad);
    if (FillCurves(document, TRUE) != PAGE_OK) {
        return afterRun ? LOAD_AFTER_RUN_FAILED : LOAD_CURVES_FAILED;
    }
    SetCycleAxis(*document);
    SetMeltRange(*document);
    BuildThresholdLines();
    FillChannelCombo();
    CalcStandardCurve(document);
    UpdateCurveVisibility(TRUE);
    if (m_bCreated) {
        // Its selection message runs OnPlateSelChanged before the next step.
        m_plate.SelectAll();
    }
    ShowChannelThreshold();
    // Defaults already stored in the document are kept; the current axes are saved only when it
    // has none. After a run the saving is left to the window.
    if (!afterRun && document->GetDefaultAxisCount() < 1) {
        SaveDefaultAxes();
    }
    SelectDefaultView();
    return PAGE_OK;
}

int CDataAnaDlg::LoadExperiment(CExperimentData* document)
{
    if (document == nullptr) {
        document = Document();
    }
    if (document == nullptr) {
        return PAGE_NO_OWNER;
    }
    return RunLoadChain(document, false);
}

int CDataAnaDlg::ReloadAfterRun(CExperimentData* document)
{
    if (document == nullptr) {
        int result = PAGE_OK;
        document = Document(&result);
        if (document == nullptr) {
            return result;
        }
    }
    return RunLoadChain(document, true);
}

// Unlike the loading chains it does not call ResetView, so the well selection and the channel
// buttons survive. The series are set up again because colours, labels and names come from the
// wells' records. There is no fallback to the owner's document.
int CDataAnaDlg::Reanalyse(CExperimentData* document)
{
    if (document == nullptr) {
        return PAGE_NO_OWNER;
    }
    std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
    if (m_bCreated) {
        m_plate.SetTubesFromArray(&wells);
    }
    SetupSeries(wells);
    ProcessData(kStageLoad);
    // No repaint is asked for here, as the visibility update and the final AutoScaleCharts repaint
    // the charts.
    if (FillCurves(document, FALSE) != PAGE_OK) {
        return LOAD_CURVES_FAILED;
    }
    CalcStandardCurve(document);
    UpdateCurveVisibility(TRUE);
    FillResultList();
    ShowChannelThreshold();
    AutoScaleCharts();
    return PAGE_OK;
}

// Here the threshold lines are loaded right after processing, before curves, standard curve and
// list are refilled, whereas ReprocessFromStage reloads them afterwards. ShowChannelThreshold is
// last in both, so the edit shows the new lines.
int CDataAnaDlg::ReprocessAfterAmplifyPara()
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    ProcessData(kStageAmplifyPara);
    LoadThresholdsFromPara();
    FillCurves(document, TRUE);
    CalcStandardCurve(document);
    FillResultList();
    ShowChannelThreshold();
    return PAGE_OK;
}

// Chains E and F, and the turbidity chain: automatic thresholds may have moved with the new
// curves, so the lines are reloaded from the rows after the steps of the chain.
int CDataAnaDlg::ReprocessFromStage(int stage)
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    // Curves, standard curve and list all read the document's processed results, so processing has
    // to come first.
    ProcessData(stage);
    FillCurves(document, TRUE);
    CalcStandardCurve(document);
    FillResultList();
    LoadThresholdsFromPara();
    RepaintThresholdCharts();
    ShowChannelThreshold();
    return PAGE_OK;
}

int CDataAnaDlg::ReprocessAfterCrosstalk()
{
    // Uses the loading stage, the highest one passed here, so the amplification data is processed
    // as it is on opening an experiment.
    return ReprocessFromStage(kStageLoad);
}

int CDataAnaDlg::ReprocessAfterFilter()
{
    return ReprocessFromStage(kStageFilter);
}

// Calls the document's melt processing directly: ProcessData would also rerun the amplification
// data and generate the Ct values again, which melt parameters do not affect. Threshold lines and
// standard curve are left alone for the same reason.
int CDataAnaDlg::ReprocessAfterMeltPara()
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    document->ProcessMeltFluData();
    FillMeltCurves(document);
    FillResultList();
    return PAGE_OK;
}

int CDataAnaDlg::OnChannelButtonToggled(int channel, int state)
{
    int result = PAGE_OK;
    CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    // The new state is stored first, so that the steps after it find it in the document. Curves
    // are not reprocessed, as a button changes what shows, not the data. The visibility update
    // asks for no redraw because AutoScaleCharts repaints the charts next.
    document->SetDataAnaChannelBtSelectState(channel, state);
    UpdateCurveVisibility(FALSE);
    AutoScaleCharts();
    FillResultList();
    SelectThresholdChannel(channel, state);
    return PAGE_OK;
}

// The filtered chart is left out: a Ct basis is either the delta Rn or the normalized curve, and
// only these two have thresholds loaded.
void CDataAnaDlg::RepaintThresholdCharts()
{
    if (m_bCreated) {
        m_chartNormalized.Invalidate(FALSE);
        m_chartDeltaRn.Invalidate(FALSE);
    }
}
