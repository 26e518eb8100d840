// CRunMonitorDlg: filling the page from a document, for an opened experiment and after an
// analysis.

#include "workspace/CRunMonitorDlg.h"

#include "external/cyclonix/CExperimentData.h"
#include "shell/CAmploraApp.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kRunMonitorLoadFilteredCurve = 5;
constexpr int kRunMonitorLoadTurbidityDropLevel = 1;
// Upper end of the amplification axis when the document gives no cycle count of at least 1.
constexpr int kNoCyclesAxis = 41;
constexpr double kRunMonitorLoadDefaultMeltFrom = 60.0;
constexpr double kRunMonitorLoadDefaultMeltTo = 90.0;
constexpr double kScaleFactor = 1.1;
} // namespace

// A document passed in wins over the owner's. The result is null when neither exists, so callers
// test it before use.
CExperimentData* CRunMonitorDlg::Document(CExperimentData* given) const
{
    if (given != nullptr) {
        return given;
    }
    return m_pOwner != nullptr ? m_pOwner->GetExperimentData() : nullptr;
}

// The view is emptied first because FillTemperatureCurves only appends: without the reset, a
// second load would add the temperature record on top of the old one. A template file gets just
// the channel buttons and the axis ranges.
int CRunMonitorDlg::LoadExperiment(CExperimentData* given)
{
    CExperimentData* document = Document(given);
    if (document == nullptr) {
        return -1;
    }
    ResetView(FALSE);
    // Curve visibility depends on the channel buttons, so they are all switched on in the document
    // and copied to the function bar before any curve is shown.
    document->SetMonitorChannelBtAllSelected();
    if (m_pOwner != nullptr) {
        m_pOwner->GetFuncBar().SetChannelButtonStates(document->GetMonitorChannelBtSelectState());
    }
    if (!document->GetBeTemplateFile()) {
        m_stateDlg.GetPanel().ShowRunTimes(document->GetExpInfo());
        const std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
        if (m_bCreated && !wells.empty()) {
            m_plate.SetTubes(wells, FALSE);
        }
        FillTemperatureCurves(document);
        // The series must exist before FillCurves, which addresses them by index.
        BuildSeries(wells);
        FillCurves(document);
        ShowRunProtocol(document->GetSegment());
        // An opened run shows its curves at once: every well chosen, as when a run starts.
        SelectAllWells();
        // BuildSeries leaves its series hidden; this call shows them, and it needs the well
        // selection made just before.
        UpdateCurveVisibility(FALSE);
    }
    // The axis ends at the protocol's cycle count, or at the recorded points if there are at least
    // two but fewer than that. With 40 cycles, 25 points give an axis to 25, while a single point
    // leaves it at 40.
    int cycles = document->GetFirstEndCollectCycleNum();
    const int points = document->GetAmplifyDataNum();
    if (points >= 2 && points < cycles) {
        cycles = points;
    }
    SetXCycles(cycles < 1 ? kNoCyclesAxis : cycles);
    // The defaults go in by reference and stand if the document does not overwrite them.
    double from = kRunMonitorLoadDefaultMeltFrom;
    double to = kRunMonitorLoadDefaultMeltTo;
    document->GetFirstMeltCollectStartAndEndTemperature(from, to);
    SetMeltRange(from, to);
    if (m_bCreated) {
        m_charts[CHART_AMPLIFY].Invalidate(FALSE);
        m_charts[CHART_MELT].Invalidate(FALSE);
    }
    return 0;
}

// Unlike LoadExperiment, this leaves the protocol, the temperature chart and the axis ranges
// alone, and reports 0 even without a document.
int CRunMonitorDlg::RefreshCurves(CExperimentData* given)
{
    CExperimentData* document = Document(given);
    if (document == nullptr) {
        return 0;
    }
    std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
    if (m_bCreated) {
        m_plate.SetTubesFromArray(&wells);
    }
    BuildSeries(wells);
    FillCurves(document);
    return 0;
}

// Clears both charts before adding points, so it can be repeated on the same series without
// doubling them.
int CRunMonitorDlg::FillCurves(CExperimentData* given)
{
    CExperimentData* document = Document(given);
    if (document == nullptr) {
        return -1;
    }
    // Level 1 does not see the last channel, the turbidity channel.
    const int channels =
        document->GetChannelCount() - (theApp.m_user.m_nLevel == kRunMonitorLoadTurbidityDropLevel ? 1 : 0);
    CMyDrawCurveDlg& amplify = m_charts[CHART_AMPLIFY];
    CMyDrawCurveDlg& melt = m_charts[CHART_MELT];
    amplify.ClearAllSeriesData(FALSE);
    melt.ClearAllSeriesData(FALSE);
    const std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
    const int count = static_cast<int>(wells.size());
    const int amplifyPoints = document->GetAmplifyDataNum();
    const int meltPoints = document->GetMeltDataNum();
    // A document opened from its file has its readings but no curves until they are worked out
    // (the analysis page does it when it loads first).
    if (amplifyPoints > 0 && count > 0 &&
        std::isnan(document->GetAmplifyChannelCycleFluY(1, kRunMonitorLoadFilteredCurve, 0, 0))) {
        // One value, the first cycle of the first well on channel 0, is probed for the whole
        // document; NaN there means the curves have still to be computed.
        document->ProcessAmplifyFluData(kRunMonitorLoadFilteredCurve);
    }
    if (meltPoints > 0 && count > 0) {
        // The getter is asked for meltPoints values, so the buffer has that length although only
        // the first is tested. A non-zero return counts as not computed, like NaN.
        std::vector<double> probe(static_cast<size_t>(meltPoints));
        if (document->GetMeltChannelFluY(1, kRunMonitorLoadFilteredCurve, 0, meltPoints, probe.data()) != 0 ||
            std::isnan(probe[0])) {
            document->ProcessMeltFluData();
        }
    }
    // The clamp keeps a negative count from turning into a huge size_t.
    std::vector<double> meltX(static_cast<size_t>(std::max(meltPoints, 0)));
    std::vector<double> meltY(meltX.size());
    for (int t = 0; t < count; ++t) {
        // A skipped well still uses up its t, so the series numbers of the wells after it do not
        // shift.
        if (wells[static_cast<size_t>(t)] == nullptr ||
            wells[static_cast<size_t>(t)]->GetBeNoneSampleType()) {
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            // Same numbering as in BuildSeries: with 96 wells, channel 2 and t = 5 give series
            // 197. Leaving out the last channel does not change the numbers of the others.
            const int index = c * count + t;
            for (int k = 0; k < amplifyPoints; ++k) {
                const double xy[2] = {
                    static_cast<double>(k + 1),
                    document->GetAmplifyChannelCycleFluY(t + 1, kRunMonitorLoadFilteredCurve, c, k)};
                amplify.AddPoint(index, xy);
            }
            // Melt points are added only when both the temperatures and the readings were
            // delivered; otherwise this melt series stays empty. Wells are numbered from 1 in
            // these getters, channels from 0.
            if (meltPoints > 0 && document->GetMeltCycleX(t + 1, meltPoints, meltX.data()) == 0 &&
                document->GetMeltChannelFluY(t + 1, kRunMonitorLoadFilteredCurve, c, meltPoints,
                                             meltY.data()) == 0) {
                for (int k = 0; k < meltPoints; ++k) {
                    const double xy[2] = {meltX[static_cast<size_t>(k)], meltY[static_cast<size_t>(k)]};
                    melt.AddPoint(index, xy);
                }
            }
        }
    }
    if (m_bCreated) {
        amplify.AutoScale(kScaleFactor);
        melt.AutoScale(kScaleFactor);
        amplify.Invalidate(FALSE);
        melt.Invalidate(FALSE);
    }
    return 0;
}

// Appends to series 0 for the block and series 1 for the lid without clearing either, so the
// caller empties the chart first. An empty record returns 0 and leaves the chart untouched.
int CRunMonitorDlg::FillTemperatureCurves(CExperimentData* given)
{
    CExperimentData* document = Document(given);
    if (document == nullptr) {
        return -1;
    }
    const CTemperatureData* record = document->GetTemperatureData();
    const int n = record->GetDataCount();
    if (n == 0) {
        return 0;
    }
    CMyDrawCurveDlg& chart = m_charts[CHART_TEMPERATURE];
    // Both conditions are needed: the run must use the lid heater, and the record must have a
    // second channel to read.
    const bool lid = document->GetExpInfo()->m_nLidHeater != 0 && record->GetChannelCount() > 1;
    for (int i = 0; i < n; ++i) {
        const double block[2] = {record->GetOneTimeData(i), record->GetOneTempData(0, i)};
        chart.AddPoint(0, block);
        if (lid) {
            const double lidPoint[2] = {record->GetOneTimeData(i), record->GetOneTempData(1, i)};
            chart.AddPoint(1, lidPoint);
        }
    }
    if (m_bCreated) {
        chart.AutoScale(kScaleFactor);
        chart.Invalidate(TRUE);
    }
    return 0;
}
