/*
 * Turns a plate of raw readings into a stack of curve arrays, one per processing stage, each stage
 * reading an earlier one. Settings are stored first and take effect at the next Process, which
 * sizes the arrays, then works well by well: ReadWell copies the readings and notes which channels
 * have any, and ProcessWell runs the stages. Two things cross channel borders, the crosstalk
 * correction and the turbidity channel, and they dictate how the loops are split. Baselines are
 * fitted before the turbidity step and refitted after smoothing, so GetBaseline matches the final
 * filtered curve.
 */
#include "external/cyclonix/CAmplifyChain.h"

#include "external/cyclonix/CurveFilters.h"
#include "external/cyclonix/CurveStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Code
{
    kRaw = 0,
    kCrosstalk,
    kMedian,
    kBaseline,
    kTurbidity,
    kFiltered,
    kNormalized,
    kDeltaRn
};
// Maps a linear code to its log view: 5, 6 and 7 become 9, 10 and 11.
constexpr int kLogOffset = 4;

} // namespace

void CAmplifyChain::ClearSettings()
{
    m_crosstalk = CCrosstalkCorrector();
    m_filters.clear();
    m_nTurbidityChannel = -1;
    m_dJudgeValue = 0.0;
    m_turbidity.clear();
    // The outer vector keeps its size; emptied wells make WindowOf fall back to the default
    // window.
    for (std::vector<BaselineWindow>& well : m_windows) {
        well.clear();
    }
}

void CAmplifyChain::ClearFilters()
{
    m_filters.clear();
}

void CAmplifyChain::AddMedian(int window, int times)
{
    m_filters.push_back({true, times, window, 0});
}

void CAmplifyChain::AddSmoothing(int forward, int backward, int times)
{
    m_filters.push_back({false, times, forward, backward});
}

void CAmplifyChain::SetTurbidityChannel(int channel, double judgeValue)
{
    m_nTurbidityChannel = channel;
    // Zero switches the rise test off in CorrectTurbidity, so a NaN or infinite judge value means
    // every enabled channel is corrected.
    m_dJudgeValue = std::isfinite(judgeValue) ? judgeValue : 0.0;
}

void CAmplifyChain::SetTurbidityCorrection(int channel, const TurbidityCorrection& correction)
{
    if (channel < 0) {
        return;
    }
    if (static_cast<int>(m_turbidity.size()) <= channel) {
        // Channels skipped over by the growth get default entries, which have bUse false and stay
        // uncorrected.
        m_turbidity.resize(channel + 1);
    }
    m_turbidity[channel] = correction;
}

void CAmplifyChain::SetBaselineWindow(int well, int channel, const BaselineWindow& window)
{
    if (well < 0 || channel < 0) {
        return;
    }
    if (static_cast<int>(m_windows.size()) <= well) {
        m_windows.resize(well + 1);
    }
    if (static_cast<int>(m_windows[well].size()) <= channel) {
        m_windows[well].resize(channel + 1);
    }
    m_windows[well][channel] = window;
}

const CAmplifyChain::BaselineWindow& CAmplifyChain::WindowOf(int well, int channel) const
{
    // Only the upper bounds are tested, so callers must pass non-negative indices.
    if (well < static_cast<int>(m_windows.size()) && channel < static_cast<int>(m_windows[well].size())) {
        return m_windows[well][channel];
    }
    return m_defaultWindow;
}

const CCurveArray& CAmplifyChain::GetCurves(int code) const
{
    if (code < 0 || code >= kCodeCount) {
        return m_empty;
    }
    return m_codes[code];
}

const CBaselineFit& CAmplifyChain::GetBaseline(int well, int channel) const
{
    const CCurveArray& raw = m_codes[kRaw];
    // The raw array has the same dimensions as m_baselines after Process, so this test also guards
    // the flat index below.
    if (!raw.Contains(well, channel)) {
        return m_noBaseline;
    }
    return m_baselines[well * raw.GetChannelCount() + channel];
}

bool CAmplifyChain::Process(const CCurveArray& raw, int cycles)
{
    const int wells = raw.GetWellCount();
    const int channels = raw.GetChannelCount();
    const int points = raw.GetPointCount();
    // Every later first(m_nCycles) relies on this clamp to stay inside the curves.
    m_nCycles = std::clamp(cycles, 0, points);
    // Arrays keep their memory from call to call: a run reprocesses the plate every cycle.
    for (int code = 0; code < kCodeCount; ++code) {
        // Codes 0 to 7 and 9 to 11 hold curves; code 8 gets zero size, so GetCurves returns an
        // empty array for it.
        const bool used = code <= kDeltaRn || code >= kFiltered + kLogOffset;
        m_codes[code].Resize(used ? wells : 0, used ? channels : 0, used ? points : 0, kNaN);
    }
    m_baselines.assign(static_cast<std::size_t>(wells) * channels, CBaselineFit());
    m_hasData.assign(static_cast<std::size_t>(wells) * channels, false);
    if (wells == 0 || channels == 0 || m_nCycles == 0) {
        return false;
    }
    // One well at a time: its channels go through every stage while they are in cache.
    for (int w = 0; w < wells; ++w) {
        if (ReadWell(raw, w)) {
            ProcessWell(w);
        }
    }
    return true;
}

bool CAmplifyChain::ReadWell(const CCurveArray& raw, int well)
{
    const int channels = raw.GetChannelCount();
    bool any = false;
    for (int c = 0; c < channels; ++c) {
        const auto source = raw.Curve(well, c).first(m_nCycles);
        auto target = m_codes[kRaw].Curve(well, c);
        bool hasData = false;
        for (int k = 0; k < m_nCycles; ++k) {
            // Infinities become NaN here, which is why the isnan test on the next line is enough
            // to recognise a usable reading.
            target[k] = std::isfinite(source[k]) ? source[k] : kNaN;
            hasData = hasData || !std::isnan(target[k]);
        }
        m_hasData[well * channels + c] = hasData;
        any = any || hasData;
    }
    return any;
}

// The first loop must cover every channel, even empty ones, because CorrectWell works on the well
// as a whole. The second and third loops stay separate because CorrectTurbidity reads the
// turbidity channel's median curve, which may have a higher index than the channel being
// corrected; merged, the lower channels would read it before it was filled.
void CAmplifyChain::ProcessWell(int well)
{
    const int channels = m_codes[kRaw].GetChannelCount();
    for (int c = 0; c < channels; ++c) {
        CopyStage(kRaw, kCrosstalk, well, c);
    }
    m_crosstalk.CorrectWell(m_codes[kCrosstalk], well, m_nCycles);
    for (int c = 0; c < channels; ++c) {
        if (!m_hasData[well * channels + c]) {
            continue;
        }
        CopyStage(kCrosstalk, kMedian, well, c);
        ApplyFilters(m_codes[kMedian].Curve(well, c).first(m_nCycles), true);
        RemoveDrift(well, c);
    }
    for (int c = 0; c < channels; ++c) {
        if (!m_hasData[well * channels + c]) {
            continue;
        }
        CorrectTurbidity(well, c);
        CopyStage(kTurbidity, kFiltered, well, c);
        ApplyFilters(m_codes[kFiltered].Curve(well, c).first(m_nCycles), false);
        MeasureFromBaseline(well, c);
        for (int code = kFiltered; code <= kDeltaRn; ++code) {
            FillLogView(code + kLogOffset, code, well, c);
        }
    }
}

void CAmplifyChain::CopyStage(int from, int to, int well, int channel)
{
    const auto source = m_codes[from].Curve(well, channel).first(m_nCycles);
    std::copy(source.begin(), source.end(), m_codes[to].Curve(well, channel).begin());
}

void CAmplifyChain::ApplyFilters(std::span<double> curve, bool median) const
{
    for (const FilterPass& pass : m_filters) {
        // Medians run before the baseline fit and smoothing after the turbidity step, whatever
        // order they were added in; passes of one kind keep their order.
        if (pass.bMedian != median) {
            continue;
        }
        if (median) {
            MedianFilter(curve, pass.nParam1, pass.nTimes);
        } else {
            ZeroPhaseSmooth(curve, pass.nParam1, pass.nParam2, pass.nTimes);
        }
    }
}

void CAmplifyChain::RemoveDrift(int well, int channel)
{
    const auto filtered = m_codes[kMedian].Curve(well, channel).first(m_nCycles);
    const BaselineWindow& window = WindowOf(well, channel);
    // The readings before the median filter go along so that the fit can judge noise from their
    // scatter, which the filter would understate.
    const auto readings = m_codes[kCrosstalk].Curve(well, channel).first(m_nCycles);
    const CBaselineFit fit =
        window.bAuto ? CBaselineFit::FitAuto(filtered, window.nStart, readings)
                     : CBaselineFit::FitTypedWindow(filtered, window.nStart, window.nEnd, readings);
    m_baselines[well * m_codes[kRaw].GetChannelCount() + channel] = fit;
    auto adjusted = m_codes[kBaseline].Curve(well, channel);
    for (int k = 1; k <= m_nCycles; ++k) {
        // The line is turned about its centre, so the level survives: with slope 2 and centre 9,
        // cycle 12 loses 6, cycle 9 nothing and cycle 6 gains 6.
        adjusted[k - 1] = filtered[k - 1] - fit.GetSlope() * (k - fit.GetCentre());
    }
}

void CAmplifyChain::CorrectTurbidity(int well, int channel)
{
    const auto adjusted = m_codes[kBaseline].Curve(well, channel);
    auto corrected = m_codes[kTurbidity].Curve(well, channel);
    // The copy comes first so that each early return below leaves a complete, uncorrected curve
    // for the next stage.
    std::copy(adjusted.begin(), adjusted.begin() + m_nCycles, corrected.begin());
    const int turbidity = m_nTurbidityChannel;
    if (turbidity < 0 || channel == turbidity || turbidity >= m_codes[kRaw].GetChannelCount() ||
        channel >= static_cast<int>(m_turbidity.size()) || !m_turbidity[channel].bUse) {
        return;
    }
    const TurbidityCorrection& setting = m_turbidity[channel];
    const auto cloud = m_codes[kMedian].Curve(well, turbidity);
    // At least one cycle is averaged, so the division below is never by zero, and at most the
    // collected ones.
    const int ahead = std::clamp(setting.nAheadCycle, 1, m_nCycles);
    double start = 0.0;
    for (int k = 0; k < ahead; ++k) {
        start += cloud[k];
    }
    start /= ahead;
    // One undefined cycle among the leading ones makes the mean NaN; subtracting it would wipe out
    // the whole curve.
    if (!std::isfinite(start)) {
        return;
    }
    double largestRise = 0.0;
    for (int k = 0; k < m_nCycles; ++k) {
        if (std::isfinite(cloud[k])) {
            largestRise = std::max(largestRise, cloud[k] - start);
        }
    }
    // With a start of 200 and a largest rise of 10 the fraction is 0.05, so a judge value of 0.1
    // skips the well. A start of zero has no fraction, and the correction goes ahead.
    if (m_dJudgeValue > 0.0 && start != 0.0 && largestRise / std::fabs(start) < m_dJudgeValue) {
        return;
    }
    for (int k = 0; k < m_nCycles; ++k) {
        // Only the change since the start is removed: ratio 0.5 and turbidity 230 against 200 take
        // off 15. A cycle with undefined turbidity becomes undefined here too.
        corrected[k] -= setting.dRatio * (cloud[k] - start);
    }
}

void CAmplifyChain::MeasureFromBaseline(int well, int channel)
{
    const auto filtered = m_codes[kFiltered].Curve(well, channel).first(m_nCycles);
    CBaselineFit& stored = m_baselines[well * m_codes[kRaw].GetChannelCount() + channel];
    // Turbidity correction and smoothing have moved the curve since RemoveDrift, so the line is
    // fitted again over the same window; the growth flag is carried over.
    const CBaselineFit fit = stored.RefitTo(filtered);
    stored = fit;
    auto deltaRn = m_codes[kDeltaRn].Curve(well, channel);
    auto normalized = m_codes[kNormalized].Curve(well, channel);
    const double background = fit.GetLevel();
    const bool canNormalize = fit.IsValid() && IsUsableBackground(filtered, background);
    for (int k = 1; k <= m_nCycles; ++k) {
        deltaRn[k - 1] = fit.IsValid() ? filtered[k - 1] - fit.At(k) : kNaN;
        // Divides by the level at the window's centre, not by the line at each cycle: delta Rn 250
        // over level 500 gives 0.5.
        normalized[k - 1] = canNormalize ? deltaRn[k - 1] / background : kNaN;
    }
}

void CAmplifyChain::FillLogView(int code, int source, int well, int channel)
{
    const auto from = m_codes[source].Curve(well, channel);
    auto to = m_codes[code].Curve(well, channel);
    for (int k = 0; k < m_nCycles; ++k) {
        // NaN fails the comparison as well, so undefined, zero and negative values all end as NaN;
        // 1000 gives 3.
        to[k] = from[k] > 0.0 ? std::log10(from[k]) : kNaN;
    }
}
