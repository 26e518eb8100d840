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
constexpr int kLogOffset = 4;

} // namespace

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
    m_dJudgeValue = std::isfinite(judgeValue) ? judgeValue : 0.0;
}

void CAmplifyChain::SetTurbidityCorrection(int channel, const TurbidityCorrection& correction)
{
    if (channel < 0)
        return;
    if (static_cast<int>(m_turbidity.size()) <= channel)
        m_turbidity.resize(channel + 1);
    m_turbidity[channel] = correction;
}

void CAmplifyChain::SetBaselineWindow(int well, int channel, const BaselineWindow& window)
{
    if (well < 0 || channel < 0)
        return;
    if (static_cast<int>(m_windows.size()) <= well)
        m_windows.resize(well + 1);
    if (static_cast<int>(m_windows[well].size()) <= channel)
        m_windows[well].resize(channel + 1);
    m_windows[well][channel] = window;
}

const CAmplifyChain::BaselineWindow& CAmplifyChain::WindowOf(int well, int channel) const
{
    if (well < static_cast<int>(m_windows.size()) && channel < static_cast<int>(m_windows[well].size()))
        return m_windows[well][channel];
    return m_defaultWindow;
}

const CCurveArray& CAmplifyChain::GetCurves(int code) const
{
    if (code < 0 || code >= kCodeCount)
        return m_empty;
    return m_codes[code];
}

const CBaselineFit& CAmplifyChain::GetBaseline(int well, int channel) const
{
    const CCurveArray& raw = m_codes[kRaw];
    if (!raw.Contains(well, channel))
        return m_noBaseline;
    return m_baselines[well * raw.GetChannelCount() + channel];
}

bool CAmplifyChain::Process(const CCurveArray& raw, int cycles)
{
    const int wells = raw.GetWellCount();
    const int channels = raw.GetChannelCount();
    const int points = raw.GetPointCount();
    m_nCycles = std::clamp(cycles, 0, points);
    for (CCurveArray& curves : m_codes)
        curves.Resize(0, 0, 0);
    for (int code : {kRaw, kCrosstalk, kMedian, kBaseline, kTurbidity, kFiltered, kNormalized, kDeltaRn})
        m_codes[code].Resize(wells, channels, points, kNaN);
    for (int code = kFiltered; code <= kDeltaRn; ++code)
        m_codes[code + kLogOffset].Resize(wells, channels, points, kNaN);
    m_baselines.assign(static_cast<std::size_t>(wells) * channels, CBaselineFit());
    if (wells == 0 || channels == 0 || m_nCycles == 0)
        return false;

    for (int w = 0; w < wells; ++w)
        for (int c = 0; c < channels; ++c) {
            auto source = raw.Curve(w, c).first(m_nCycles);
            auto target = m_codes[kRaw].Curve(w, c);
            for (int k = 0; k < m_nCycles; ++k)
                target[k] = std::isfinite(source[k]) ? source[k] : kNaN;
        }
    m_codes[kCrosstalk] = m_codes[kRaw];
    m_crosstalk.CorrectCurves(m_codes[kCrosstalk], m_nCycles);
    m_codes[kMedian] = m_codes[kCrosstalk];
    ApplyFilters(m_codes[kMedian], true);

    for (int w = 0; w < wells; ++w)
        for (int c = 0; c < channels; ++c)
            RemoveDrift(w, c);
    for (int w = 0; w < wells; ++w)
        for (int c = 0; c < channels; ++c)
            CorrectTurbidity(w, c);
    m_codes[kFiltered] = m_codes[kTurbidity];
    ApplyFilters(m_codes[kFiltered], false);
    for (int w = 0; w < wells; ++w)
        for (int c = 0; c < channels; ++c)
            MeasureFromBaseline(w, c);
    for (int code = kFiltered; code <= kDeltaRn; ++code)
        FillLogView(code + kLogOffset, code);
    return true;
}

void CAmplifyChain::ApplyFilters(CCurveArray& curves, bool median) const
{
    for (const FilterPass& pass : m_filters) {
        if (pass.bMedian != median)
            continue;
        for (int w = 0; w < curves.GetWellCount(); ++w)
            for (int c = 0; c < curves.GetChannelCount(); ++c) {
                auto curve = curves.Curve(w, c).first(m_nCycles);
                if (median)
                    MedianFilter(curve, pass.nParam1, pass.nTimes);
                else
                    ZeroPhaseSmooth(curve, pass.nParam1, pass.nParam2, pass.nTimes);
            }
    }
}

void CAmplifyChain::RemoveDrift(int well, int channel)
{
    const auto filtered = m_codes[kMedian].Curve(well, channel).first(m_nCycles);
    const BaselineWindow& window = WindowOf(well, channel);
    const CBaselineFit fit = window.bAuto ? CBaselineFit::FitAuto(filtered, window.nStart)
                                          : CBaselineFit::FitWindow(filtered, window.nStart, window.nEnd);
    m_baselines[well * m_codes[kRaw].GetChannelCount() + channel] = fit;
    auto adjusted = m_codes[kBaseline].Curve(well, channel);
    for (int k = 1; k <= m_nCycles; ++k)
        adjusted[k - 1] = filtered[k - 1] - fit.GetSlope() * (k - fit.GetCentre());
}

void CAmplifyChain::CorrectTurbidity(int well, int channel)
{
    const auto adjusted = m_codes[kBaseline].Curve(well, channel);
    auto corrected = m_codes[kTurbidity].Curve(well, channel);
    std::copy(adjusted.begin(), adjusted.begin() + m_nCycles, corrected.begin());
    const int turbidity = m_nTurbidityChannel;
    if (turbidity < 0 || channel == turbidity || turbidity >= m_codes[kRaw].GetChannelCount() ||
        channel >= static_cast<int>(m_turbidity.size()) || !m_turbidity[channel].bUse)
        return;
    const TurbidityCorrection& setting = m_turbidity[channel];
    const auto cloud = m_codes[kMedian].Curve(well, turbidity);
    const int ahead = std::clamp(setting.nAheadCycle, 1, m_nCycles);
    double start = 0.0;
    for (int k = 0; k < ahead; ++k)
        start += cloud[k];
    start /= ahead;
    if (!std::isfinite(start))
        return;
    double largestRise = 0.0;
    for (int k = 0; k < m_nCycles; ++k)
        if (std::isfinite(cloud[k]))
            largestRise = std::max(largestRise, cloud[k] - start);
    if (m_dJudgeValue > 0.0 && start != 0.0 && largestRise / std::fabs(start) < m_dJudgeValue)
        return;
    for (int k = 0; k < m_nCycles; ++k)
        corrected[k] -= setting.dRatio * (cloud[k] - start);
}

void CAmplifyChain::MeasureFromBaseline(int well, int channel)
{
    const auto filtered = m_codes[kFiltered].Curve(well, channel).first(m_nCycles);
    CBaselineFit& stored = m_baselines[well * m_codes[kRaw].GetChannelCount() + channel];
    const CBaselineFit fit = CBaselineFit::FitWindow(filtered, stored.GetStart(), stored.GetEnd());
    stored = fit;
    auto deltaRn = m_codes[kDeltaRn].Curve(well, channel);
    auto normalized = m_codes[kNormalized].Curve(well, channel);
    const double background = fit.GetLevel();
    const bool canNormalize = fit.IsValid() && IsUsableBackground(filtered, background);
    for (int k = 1; k <= m_nCycles; ++k) {
        deltaRn[k - 1] = fit.IsValid() ? filtered[k - 1] - fit.At(k) : kNaN;
        normalized[k - 1] = canNormalize ? deltaRn[k - 1] / background : kNaN;
    }
}

void CAmplifyChain::FillLogView(int code, int source)
{
    const CCurveArray& linear = m_codes[source];
    CCurveArray& log = m_codes[code];
    for (int w = 0; w < linear.GetWellCount(); ++w)
        for (int c = 0; c < linear.GetChannelCount(); ++c) {
            const auto from = linear.Curve(w, c);
            auto to = log.Curve(w, c);
            for (int k = 0; k < m_nCycles; ++k)
                to[k] = from[k] > 0.0 ? std::log10(from[k]) : kNaN;
        }
}
