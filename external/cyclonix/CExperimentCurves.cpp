/*
 * Turns a document's raw plate readings into corrected curves, melt temperatures and Ct values.
 * ProcessAmplify and ProcessMelt copy their input out under the document's data lock, run a
 * processing chain without it, and take it again to store the curves. GenerateCt builds on what
 * ProcessAmplify stored, both curves and baselines, so it has to run afterwards. Thresholds live
 * in the analysis rows in linear or log units, and TransformThresholds converts them when the
 * display choice changes. Large working arrays are kept per thread and reused between calls.
 */
#include "external/cyclonix/CExperimentCurves.h"

#include "external/cyclonix/CAmplifyChain.h"
#include "external/cyclonix/CAutoThreshold.h"
#include "external/cyclonix/CBaselineFit.h"
#include "external/cyclonix/CCtFinder.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CMeltChain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr char16_t kTurbidityDye[] = u"MOT";
// The codes ProcessAmplify writes back. DATA_RAW is not among them, so the input survives and the
// plate can be processed again.
constexpr int kAmplifyCodes[] = {DATA_CROSSTALK,      DATA_MEDIAN,      DATA_BASELINE, DATA_TURBIDITY,
                                 DATA_FILTERED,       DATA_NORMALIZED,  DATA_DELTA_RN, DATA_FILTERED_LOG,
                                 DATA_NORMALIZED_LOG, DATA_DELTA_RN_LOG};
constexpr int kNormalizedKind = 0;
constexpr int kDeltaRnKind = 1;

CString DyeOf(const CExperimentData& document, int well, int channel)
{
    const CTubeInfo* tube = document.GetTubeInfoAt(well);
    const CDyeTargetInfo* target = tube != nullptr ? tube->GetTargetInfo(channel) : nullptr;
    // The well's own dye has priority; the document's channel dye fills in when the well has no
    // target or an empty name.
    if (target != nullptr && !target->GetDyeName().IsEmpty()) {
        return target->GetDyeName();
    }
    return document.GetOneChannelDyeName(channel);
}

// Dyes the crosstalk matrix covers: every channel but a trailing turbidity channel,
// which is never corrected.
int CrosstalkDyeCount(const CExperimentData& document)
{
    const int channels = std::clamp(document.m_nChannelCount, 0, kMaxChannelCount);
    const int turbidity = CExperimentCurves::TurbidityChannel(document);
    // With five channels and turbidity at index 4 the matrix covers four dyes; with turbidity at
    // index 2 it covers five, since only a trailing channel can be cut off.
    return turbidity == channels - 1 ? channels - 1 : channels;
}

CCrosstalkCorrector Crosstalk(const CExperimentData& document, const float* const* matrix)
{
    CCrosstalkCorrector corrector;
    corrector.SetFractions(matrix, CrosstalkDyeCount(document));
    corrector.Prepare();
    return corrector;
}

template <class Chain> void AddFilters(CExperimentData& document, Chain& chain, bool smoothing)
{
    for (int i = 0; i < document.GetFilterCount(); ++i) {
        const tagFilterItem* item = document.GetFilterBy(i);
        if (item == nullptr || item->bEnable == 0) {
            continue;
        }
        if (item->nType == 1) {
            chain.AddMedian(item->nParam1, item->nTimes);
        }
        // Checked at compile time, so a chain type without AddSmoothing still compiles and simply
        // gets its median filters. Filters are added in the document's order.
        if constexpr (requires { chain.AddSmoothing(0, 0, 0); }) {
            if (item->nType == 2 && smoothing) {
                chain.AddSmoothing(item->nParam1, item->nParam2, item->nTimes);
            }
        }
    }
}

void ConfigureTurbidity(const CExperimentData& document, CAmplifyChain& chain)
{
    const int turbidity = CExperimentCurves::TurbidityChannel(document);
    const CCalibrateParaTurbidity* calibration = document.m_pTurbidityCalib;
    // Leaves the chain without any turbidity set-up unless a channel, a calibration and the
    // document's switch are all present.
    if (turbidity < 0 || calibration == nullptr || document.GetBeUseTurbidityCalibration() == 0) {
        return;
    }
    chain.SetTurbidityChannel(turbidity, calibration->m_fCurveJudgeValue);
    for (int c = 0; c < document.m_nChannelCount; ++c) {
        const CString dye = document.GetOneChannelDyeName(c);
        // The turbidity channel does not correct itself, and a channel without a dye name cannot
        // be looked up in the calibration.
        if (c == turbidity || dye.IsEmpty() || calibration->UseCalibrate(dye) == 0) {
            continue;
        }
        chain.SetTurbidityCorrection(c, {.bUse = true,
                                         .nAheadCycle = calibration->GetAheadCycle(dye),
                                         .dRatio = calibration->GetAdjustRatio(dye)});
    }
}

CAmplifyChain::BaselineWindow WindowOf(const tagAnaAmplifyPara* row)
{
    if (row == nullptr) {
        return {};
    }
    return {.bAuto = row->bAutoBaseline != 0, .nStart = row->nBaselineStart, .nEnd = row->nBaselineEnd};
}

// Copies the first `points` values of a stored code into a plate array (NaN where missing).
void ReadCurves(const CExperimentData::CurveSet* set, int wells, int channels, int points,
                CCurveArray& curves)
{
    curves.Resize(wells, channels, points, std::nan(""));
    if (set == nullptr) {
        return;
    }
    for (int c = 0; c < channels && c < static_cast<int>(set->size()); ++c) {
        for (int w = 0; w < wells && w < static_cast<int>((*set)[c].size()); ++w) {
            const std::vector<double>& values = (*set)[c][w];
            // A stored curve may be shorter than the plate array: 30 values copied into 40 points
            // leave the last 10 as NaN.
            const int count = std::min(points, static_cast<int>(values.size()));
            std::copy_n(values.begin(), count, curves.Curve(w, c).begin());
        }
    }
}

// What one thread's processing keeps from call to call: a run reprocesses the plate at every
// cycle, and a plate's arrays are too large to be made and filled afresh each time.
struct Scratch
{
    CAmplifyChain amplify;
    CMeltChain melt;
    CCurveArray raw, temperatures, curves, linear, unfiltered;
    CExperimentData::BaselineSet baselines;
};

Scratch& ThreadScratch()
{
    // One instance per thread lets processing run without locking the scratch. Its contents
    // outlive the call, so chain settings must be cleared and arrays refilled before use; the
    // returned reference must not be passed to another thread.
    thread_local Scratch scratch;
    return scratch;
}

void WriteCurves(CExperimentData::CurveSet& set, const CCurveArray& curves)
{
    // Writes only into channels and wells the set already has; it never enlarges the set. Each
    // curve written is replaced whole, including its length.
    for (int c = 0; c < curves.GetChannelCount() && c < static_cast<int>(set.size()); ++c) {
        for (int w = 0; w < curves.GetWellCount() && w < static_cast<int>(set[c].size()); ++w) {
            const auto curve = curves.Curve(w, c);
            set[c][w].assign(curve.begin(), curve.end());
        }
    }
}

bool IsLogCode(int code)
{
    return code == DATA_NORMALIZED_LOG || code == DATA_DELTA_RN_LOG;
}

int KindOf(int code)
{
    // Every code other than the two normalized ones lands in the delta Rn kind, so callers must
    // reject unrelated codes first, as GenerateCt does.
    return code == DATA_NORMALIZED || code == DATA_NORMALIZED_LOG ? kNormalizedKind : kDeltaRnKind;
}

double& ThresholdOf(tagAnaAmplifyPara& row, int kind)
{
    // Returns a reference so that callers can write a threshold back into the row as well as read
    // it.
    return kind == kNormalizedKind ? row.dNormThreshold : row.dDeltaRnThreshold;
}

// Wells and channels whose Ct this call generates.
struct CurveRef
{
    int nWell;
    int nChannel;
    CDyeTargetInfo* pTarget;
};

} // namespace

int CExperimentCurves::TurbidityChannel(const CExperimentData& document)
{
    const int channels = document.m_nChannelCount;
    const int calibrated = document.GetCalibrateChannel();
    // The calibrated channel counts from 1 while the result counts from 0: 5 becomes index 4. A
    // value outside 1 to the channel count falls through to the search by dye name.
    if (calibrated >= 1 && calibrated <= channels) {
        return calibrated - 1;
    }
    for (int c = 0; c < channels; ++c) {
        if (document.GetOneChannelDyeName(c) == kTurbidityDye) {
            return c;
        }
    }
    return -1;
}

// Finds the row governing one well and channel, from the most specific match to the least: target
// with dye, then dye alone, then the row at the channel's index. The result points into the
// document's own parameters, so changing it affects every well that resolves to the same row; it
// is null when nothing matches.
tagAnaAmplifyPara* CExperimentCurves::RowFor(const CExperimentData& document, int well, int channel)
{
    const CDataAnalysisPara* para = document.GetAnalysisPara();
    if (para == nullptr) {
        return nullptr;
    }
    const CString dye = DyeOf(document, well, channel);
    const CTubeInfo* tube = document.GetTubeInfoAt(well);
    const CDyeTargetInfo* target = tube != nullptr ? tube->GetTargetInfo(channel) : nullptr;
    tagAnaAmplifyPara* row = nullptr;
    if (target != nullptr && !target->GetTargetName().IsEmpty()) {
        row = para->GetAmplifyParaByTarget(target->GetTargetName(), dye);
    }
    if (row == nullptr && !dye.IsEmpty()) {
        row = para->GetAmplifyParaByDye(dye);
    }
    return row != nullptr ? row : para->GetAmplifyParaBy(channel);
}

// Returns 1 when curves were stored, and 0 when there is nothing to process or the chain fails; in
// that case the stored curves and baselines stay as they were.
int CExperimentCurves::ProcessAmplify(CExperimentData& document)
{
    const int cycles = document.GetAmplifyDataNum();
    const int wells = document.GetTubeCount();
    const int channels = document.m_nChannelCount;
    if (cycles <= 0 || wells <= 0 || channels <= 0) {
        return 0;
    }
    Scratch& scratch = ThreadScratch();
    CAmplifyChain& chain = scratch.amplify;
    // The chain is reused, so filters and turbidity settings from the previous call must go before
    // new ones are added.
    chain.ClearSettings();
    CCurveArray& raw = scratch.raw;
    {
        // Raw curves and crosstalk matrix are read in one locked block. The block ends before the
        // chain runs, so the lock is not held during the calculation.
        auto lock = document.LockData();
        ReadCurves(document.FindAmplifyCurves(DATA_RAW), wells, channels, cycles, raw);
        chain.SetCrosstalk(Crosstalk(document, document.m_ppAmpCrosstalk));
    }
    AddFilters(document, chain, true);
    ConfigureTurbidity(document, chain);
    for (int w = 0; w < wells; ++w) {
        for (int c = 0; c < channels; ++c) {
            // Windows are set for each well, since wells in the same channel can have different
            // targets and therefore different rows.
            chain.SetBaselineWindow(w, c, WindowOf(RowFor(document, w, c)));
        }
    }
    if (!chain.Process(raw, cycles)) {
        return 0;
    }
    // Held to the end of the function, so curves and baselines are replaced together and a reader
    // holding the lock never sees a mix of two passes.
    auto lock = document.LockData();
    for (int code : kAmplifyCodes) {
        WriteCurves(document.AmplifyCurves(code), chain.GetCurves(code));
    }
    CExperimentData::BaselineSet& baselines = document.AmplifyBaselines();
    // Indexed by channel first and then well, the order GenerateCt relies on when it looks a
    // baseline up.
    baselines.assign(channels, std::vector<CBaselineFit>(wells));
    for (int c = 0; c < channels; ++c) {
        for (int w = 0; w < wells; ++w) {
            baselines[c][w] = chain.GetBaseline(w, c);
        }
    }
    return 1;
}

int CExperimentCurves::ProcessMelt(CExperimentData& document, int points)
{
    const int collected = document.GetMeltDataNum();
    // A negative count asks for everything collected, and a larger one is cut back: with 80 points
    // collected, both -1 and 200 give 80.
    points = points < 0 ? collected : std::min(points, collected);
    const int wells = document.GetTubeCount();
    const int channels = document.m_nChannelCount;
    if (points <= 0 || wells <= 0 || channels <= 0) {
        return 0;
    }
    Scratch& scratch = ThreadScratch();
    CMeltChain& chain = scratch.melt;
    chain.ClearFilters();
    CCurveArray& raw = scratch.raw;
    CCurveArray& temperatures = scratch.temperatures;
    // Temperatures belong to the well, not to a dye, so a single channel is enough.
    temperatures.Resize(wells, 1, points);
    {
        auto lock = document.LockData();
        ReadCurves(document.FindMeltCurves(DATA_RAW), wells, channels, points, raw);
        chain.SetCrosstalk(Crosstalk(document, document.m_ppMeltCrosstalk));
        for (int w = 0; w < wells; ++w) {
            // This call is given the well counted from 1, unlike the index used for the array.
            document.GetMeltCycleX(w + 1, points, temperatures.Curve(w, 0).data());
        }
    }
    // Smoothing filters are left out for melt curves; enabled median filters still apply.
    AddFilters(document, chain, false);
    if (!chain.Process(raw, temperatures, points)) {
        return 0;
    }
    {
        auto lock = document.LockData();
        WriteCurves(document.MeltCurves(CMeltChain::kMeltCurveCode),
                    chain.GetCurves(CMeltChain::kMeltCurveCode));
        WriteCurves(document.MeltCurves(CMeltChain::kMeltPeakCode),
                    chain.GetCurves(CMeltChain::kMeltPeakCode));
    }
    for (int c = 0; c < channels; ++c) {
        const tagAnaMeltCurvePara* found = document.GetMeltAnaParamAt(c);
        // Without a stored row the default temperature range and peak threshold are used.
        const tagAnaMeltCurvePara row = found != nullptr ? *found : tagAnaMeltCurvePara{};
        for (int w = 0; w < wells; ++w) {
            CTubeInfo* tube = document.GetTubeInfoAt(w);
            CDyeTargetInfo* target = tube != nullptr ? tube->GetTargetInfo(c) : nullptr;
            if (target == nullptr) {
                continue;
            }
            const double tm = chain.FindTm(w, c, row.dMinTemp, row.dMaxTemp, row.dPeakThreshold);
            // A search without a finite result is stored as 0, which the target reads as no melt
            // temperature; this also clears a value from an earlier pass.
            target->m_dTm1 = std::isfinite(tm) ? tm : 0.0;
        }
    }
    return 1;
}

// Computes thresholds and Ct values for one channel, or for all channels when the channel is
// negative. Wells are grouped by analysis row, each group gets one threshold, and the Ct and
// negative flag are then written into each target. Returns 0 for an unsupported code, an empty
// document or a channel beyond the last.
int CExperimentCurves::GenerateCt(CExperimentData& document, int code, int channel)
{
    if (code != DATA_NORMALIZED && code != DATA_DELTA_RN && !IsLogCode(code)) {
        return 0;
    }
    const int kind = KindOf(code);
    // Automatic thresholds are derived from the linear curves even when the Ct is read on log
    // curves, so both views share one threshold.
    const int linearCode = kind == kNormalizedKind ? DATA_NORMALIZED : DATA_DELTA_RN;
    const int cycles = document.GetAmplifyDataNum();
    const int wells = document.GetTubeCount();
    const int channels = document.m_nChannelCount;
    if (cycles <= 0 || wells <= 0 || channels <= 0 || channel >= channels) {
        return 0;
    }
    Scratch& scratch = ThreadScratch();
    CCurveArray& curves = scratch.curves;
    CCurveArray& linear = scratch.linear;
    CCurveArray& unfiltered = scratch.unfiltered;
    CExperimentData::BaselineSet& baselines = scratch.baselines;
    {
        auto lock = document.LockData();
        ReadCurves(document.FindAmplifyCurves(code), wells, channels, cycles, curves);
        ReadCurves(document.FindAmplifyCurves(linearCode), wells, channels, cycles, linear);
        ReadCurves(document.FindAmplifyCurves(DATA_CROSSTALK), wells, channels, cycles, unfiltered);
        // Copied so that the lock can be released before the longer work below.
        baselines = document.GetAmplifyBaselines();
    }
    // The processing's own baselines: a well it could not fit (no data, not processed) has
    // an invalid one and gets no Ct.
    auto baselineOf = [&baselines](const CurveRef& ref) -> const CBaselineFit& {
        // Static because the lambda returns a reference, which must outlive the call.
        static const CBaselineFit kNone;
        if (ref.nChannel >= static_cast<int>(baselines.size()) ||
            ref.nWell >= static_cast<int>(baselines[ref.nChannel].size())) {
            return kNone;
        }
        return baselines[ref.nChannel][ref.nWell];
    };
    // Wells grouped by the row that holds their threshold.
    std::map<tagAnaAmplifyPara*, std::vector<CurveRef>> groups;
    for (int w = 0; w < wells; ++w) {
        CTubeInfo* tube = document.GetTubeInfoAt(w);
        if (tube == nullptr || tube->GetBeNoneSampleType()) {
            continue;
        }
        // With four channels, -1 visits 0 to 3, while 2 visits only channel 2.
        for (int c = channel < 0 ? 0 : channel; c < (channel < 0 ? channels : channel + 1); ++c) {
            CDyeTargetInfo* target = tube->GetTargetInfo(c);
            if (target != nullptr) {
                // Targets without any row gather under the null key and are later handled with
                // default parameters.
                groups[RowFor(document, w, c)].push_back({w, c, target});
            }
        }
    }
    const bool rowLogUnits = document.GetThresholdLogUnits(kind) != 0;
    for (auto& [row, refs] : groups) {
        // Mode 0 means an automatic threshold; any other mode uses the row's value as it stands.
        if (row != nullptr && row->nThresholdMode == 0) {
            CAutoThreshold automatic;
            for (const CurveRef& ref : refs) {
                const CBaselineFit& fit = baselineOf(ref);
                if (!fit.IsValid()) {
                    continue;
                }
                // The background comes from the crosstalk-corrected curves within the fitted
                // baseline window, whereas the growth curves come from the linear set.
                automatic.AddBaseline(unfiltered.Curve(ref.nWell, ref.nChannel), fit.GetStart(), fit.GetEnd(),
                                      kind == kNormalizedKind);
                automatic.AddCurve(linear.Curve(ref.nWell, ref.nChannel));
            }
            const double value = automatic.GetThreshold();
            // If no finite threshold comes out, the row keeps its earlier one.
            if (std::isfinite(value)) {
                // Stored in the units the rows currently use: 0.1 is kept as -1 when they are in
                // log units.
                ThresholdOf(*row, kind) = rowLogUnits ? std::log10(value) : value;
            }
        }
        const tagAnaAmplifyPara defaults;
        const tagAnaAmplifyPara& used = row != nullptr ? *row : defaults;
        double threshold = kind == kNormalizedKind ? used.dNormThreshold : used.dDeltaRnThreshold;
        // Brings the threshold into the units of the curves being searched. A row value of 0.1
        // becomes -1 for log curves, and a log value of -1 becomes 0.1 for linear ones. Zero or
        // below has no logarithm and turns into NaN. Only the local copy changes, not the row.
        if (IsLogCode(code) && !rowLogUnits) {
            threshold = threshold > 0.0 ? std::log10(threshold) : std::nan("");
        } else if (!IsLogCode(code) && rowLogUnits) {
            threshold = std::pow(10.0, threshold);
        }
        for (const CurveRef& ref : refs) {
            // A curve that never grows out of its background has no Ct, wherever the line lies.
            const double ct = baselineOf(ref).HasGrowth()
                                  ? CCtFinder::FindCt(curves.Curve(ref.nWell, ref.nChannel), threshold)
                                  : 0.0;
            ref.pTarget->m_dCt = ct;
            // Judged from the Ct just found, the number of cycles and the row's cut-off, so it
            // must be updated together with the Ct.
            ref.pTarget->m_bNegative = CCtFinder::IsNegative(ct, cycles, used.dCutOff);
        }
    }
    return 1;
}

// Converts the stored thresholds of one kind to the units selected in the document. Returns -1 for
// an unknown kind, and 0 both after converting and when nothing had to change.
int CExperimentCurves::TransformThresholds(CExperimentData& document, int kind)
{
    if (kind != kNormalizedKind && kind != kDeltaRnKind) {
        return -1;
    }
    const int wanted =
        kind == kNormalizedKind ? document.GetNormalizeSelectLogState() : document.GetDeltaRnSelectLogState();
    // Prevents a second conversion: 100 becomes 2 in log units, and taking the logarithm again
    // would give about 0.3.
    if (document.GetThresholdLogUnits(kind) == wanted) {
        return 0;
    }
    CDataAnalysisPara* para = document.GetAnalysisPara();
    for (int i = 0; para != nullptr && i < para->GetAmplifyParaCount(); ++i) {
        double& value = ThresholdOf(*para->GetAmplifyParaBy(i), kind);
        // A threshold at or below zero has no log: it stays as typed.
        if (wanted != 0 && value > 0.0) {
            value = std::log10(value);
        } else if (wanted == 0) {
            value = std::pow(10.0, value);
        }
    }
    // Recorded even when there are no rows, because GenerateCt uses this state to interpret and
    // store thresholds.
    document.SetThresholdLogUnits(kind, wanted);
    return 0;
}
