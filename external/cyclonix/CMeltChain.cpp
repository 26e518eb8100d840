#include "external/cyclonix/CMeltChain.h"

#include "external/cyclonix/CurveFilters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The slope is fitted over about +/-1 degree and then averaged over about +/-0.4
// degree, both symmetric so a peak stays where it is: fine steps lose their noise,
// coarse steps (1 degree) keep their shape with plain central differences.
constexpr double kDerivativeHalfSpan = 1.0;
constexpr int kMaxDerivativeHalf = 5;
constexpr double kSmoothingHalfSpan = 0.4;
constexpr int kMaxSmoothingHalf = 2;

int HalfWidth(double span, double step, int low, int high)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return low;
    return static_cast<int>(
        std::clamp(std::lround(span / step), static_cast<long>(low), static_cast<long>(high)));
}

// Least-squares line of y over the point numbers 1..n; false when it does not exist.
bool FitLine(std::span<const double> y, double& intercept, double& slope)
{
    const int n = static_cast<int>(y.size());
    double sumX = 0.0, sumY = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (std::isfinite(y[i])) {
            sumX += i + 1;
            sumY += y[i];
            ++count;
        }
    if (count < 2)
        return false;
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double sxx = 0.0, sxy = 0.0;
    for (int i = 0; i < n; ++i)
        if (std::isfinite(y[i])) {
            sxx += (i + 1 - meanX) * (i + 1 - meanX);
            sxy += (i + 1 - meanX) * (y[i] - meanY);
        }
    if (sxx <= 0.0)
        return false;
    slope = sxy / sxx;
    intercept = meanY - slope * meanX;
    return std::isfinite(slope) && std::isfinite(intercept);
}

} // namespace

const CCurveArray& CMeltChain::GetCurves(int code) const
{
    if (code == kMeltCurveCode)
        return m_curve;
    if (code == kMeltPeakCode)
        return m_peak;
    return m_empty;
}

bool CMeltChain::Process(const CCurveArray& raw, const CCurveArray& temperatures, int points)
{
    const int wells = raw.GetWellCount();
    const int channels = raw.GetChannelCount();
    const int size = raw.GetPointCount();
    m_nPoints = std::clamp(points, 0, size);
    m_curve.Resize(wells, channels, size, kNaN);
    m_peak.Resize(wells, channels, size, kNaN);
    m_temperatures.Resize(wells, 1, size, kNaN);
    m_bEvenSteps.assign(wells, false);
    if (wells == 0 || channels == 0 || m_nPoints == 0)
        return false;
    for (int w = 0; w < wells; ++w)
        for (int c = 0; c < channels; ++c) {
            const auto source = raw.Curve(w, c);
            auto target = m_curve.Curve(w, c);
            for (int k = 0; k < m_nPoints; ++k)
                target[k] = std::isfinite(source[k]) ? source[k] : kNaN;
        }
    m_crosstalk.CorrectCurves(m_curve, m_nPoints);
    for (const Median& median : m_medians)
        for (int w = 0; w < wells; ++w)
            for (int c = 0; c < channels; ++c)
                MedianFilter(m_curve.Curve(w, c).first(m_nPoints), median.nWindow, median.nTimes);
    for (int w = 0; w < wells; ++w) {
        RegulariseTemperatures(temperatures, w);
        for (int c = 0; c < channels; ++c)
            Differentiate(w, c);
    }
    return true;
}

void CMeltChain::RegulariseTemperatures(const CCurveArray& measured, int well)
{
    auto target = m_temperatures.Curve(well, 0);
    if (!measured.Contains(well, 0) || measured.GetPointCount() < m_nPoints)
        return;
    const auto source = measured.Curve(well, 0).first(m_nPoints);
    double intercept = 0.0, slope = 0.0;
    m_bEvenSteps[well] = m_nPoints > 1 && FitLine(source, intercept, slope);
    if (m_bEvenSteps[well]) {
        for (int i = 0; i < m_nPoints; ++i)
            target[i] = intercept + slope * (i + 1);
    } else {
        std::copy(source.begin(), source.end(), target.begin());
    }
}

void CMeltChain::Differentiate(int well, int channel)
{
    const int n = m_nPoints;
    const auto temps = m_temperatures.Curve(well, 0);
    const auto curve = m_curve.Curve(well, channel);
    auto peak = m_peak.Curve(well, channel);
    if (n < 2)
        return;
    double largest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i)
        if (std::isfinite(curve[i]))
            largest = std::max(largest, curve[i]);
    if (!(largest > 0.0))
        return;
    const double step = std::fabs(temps[n - 1] - temps[0]) / (n - 1);
    const int spread = HalfWidth(kDerivativeHalfSpan, step, 1, kMaxDerivativeHalf);
    std::vector<double> slope(n, kNaN);
    const bool evenSteps = m_bEvenSteps[well];
    for (int i = 0; i < n; ++i) {
        // Least-squares slope over the points around i: a central difference when spread is 1.
        const int h = std::max(std::min({spread, i, n - 1 - i}), 1);
        const int lo = std::max(i - h, 0);
        const int hi = std::min(i + h, n - 1);
        if (evenSteps && hi - i == h && i - lo == h) {
            double weighted = 0.0;
            for (int j = 1; j <= h; ++j)
                weighted += j * (curve[i + j] - curve[i - j]);
            const double spacing = (temps[hi] - temps[lo]) / (2 * h);
            const double squares = h * (h + 1) * (2 * h + 1) / 3.0;
            if (spacing != 0.0)
                slope[i] = -100.0 * weighted / (largest * spacing * squares);
            continue;
        }
        double sumT = 0.0, sumF = 0.0;
        for (int j = lo; j <= hi; ++j) {
            sumT += temps[j];
            sumF += curve[j];
        }
        const double meanT = sumT / (hi - lo + 1);
        const double meanF = sumF / (hi - lo + 1);
        double stt = 0.0, stf = 0.0;
        for (int j = lo; j <= hi; ++j) {
            stt += (temps[j] - meanT) * (temps[j] - meanT);
            stf += (temps[j] - meanT) * (curve[j] - meanF);
        }
        if (stt > 0.0 && std::isfinite(stt))
            slope[i] = -100.0 * stf / (largest * stt);
    }
    const int half = HalfWidth(kSmoothingHalfSpan, step, 0, kMaxSmoothingHalf);
    for (int i = 0; i < n; ++i) {
        const int h = std::min({half, i, n - 1 - i});
        double sum = 0.0;
        for (int j = i - h; j <= i + h; ++j)
            sum += slope[j];
        peak[i] = sum / (2 * h + 1);
    }
}

double CMeltChain::FindTm(std::span<const double> temperatures, std::span<const double> peak, double minTemp,
                          double maxTemp, double threshold)
{
    const int n = static_cast<int>(std::min(temperatures.size(), peak.size()));
    if (!(minTemp <= maxTemp))
        return kNaN;
    int best = -1;
    for (int i = 1; i + 1 < n; ++i) {
        const double t = temperatures[i];
        const double p = peak[i];
        if (!std::isfinite(p) || !std::isfinite(t) || t < minTemp || t > maxTemp || p < threshold)
            continue;
        if (!(p >= peak[i - 1] && p > peak[i + 1]))
            continue;
        if (best < 0 || p > peak[best])
            best = i;
    }
    if (best < 0)
        return kNaN;
    const double left = peak[best - 1];
    const double top = peak[best];
    const double right = peak[best + 1];
    const double bend = left - 2.0 * top + right;
    double offset = bend < 0.0 ? 0.5 * (left - right) / bend : 0.0;
    offset = std::clamp(offset, -0.5, 0.5);
    const double tLeft = temperatures[best - 1];
    const double tRight = temperatures[best + 1];
    return temperatures[best] + offset * (tRight - tLeft) / 2.0;
}
