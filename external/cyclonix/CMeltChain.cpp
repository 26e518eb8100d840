#include "external/cyclonix/CMeltChain.h"

#include "external/cyclonix/CurveFilters.h"
#include "external/cyclonix/CurveStatistics.h"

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
constexpr double kRoundingShare = 1e-6;

int HalfWidth(double span, double step, int low, int high)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return low;
    return static_cast<int>(
        std::clamp(std::lround(span / step), static_cast<long>(low), static_cast<long>(high)));
}

// Points on each side of the slope fits: about a degree.
int SpreadOf(std::span<const double> temps)
{
    const int n = static_cast<int>(temps.size());
    const double step = n > 1 ? std::fabs(temps[n - 1] - temps[0]) / (n - 1) : 0.0;
    return HalfWidth(kDerivativeHalfSpan, step, 1, kMaxDerivativeHalf);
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

// Running sums of one window of (temperature, reading) points; readings are taken
// relative to an offset so the squares keep their precision.
struct WindowSums
{
    double dOffset = 0.0;
    int nPoints = 0;
    int nMissing = 0;
    double t = 0.0, tt = 0.0, f = 0.0, ff = 0.0, tf = 0.0;

    void Add(double temp, double value, int sign)
    {
        if (!std::isfinite(temp) || !std::isfinite(value)) {
            nMissing += sign;
            return;
        }
        value -= dOffset;
        nPoints += sign;
        t += sign * temp;
        tt += sign * temp * temp;
        f += sign * value;
        ff += sign * value * value;
        tf += sign * temp * value;
    }
};

// Scatter of the readings around the straight lines the slopes are fitted to (the median
// over the curve, so the bends of a peak do not count as noise), carried through to the
// slope of one such line.
double SlopeNoise(std::span<const double> temps, std::span<const double> curve, int spread)
{
    const int n = static_cast<int>(curve.size());
    const int width = 2 * spread + 1;
    if (n < width || width < 3)
        return 0.0;
    WindowSums sums;
    for (double value : curve)
        if (std::isfinite(value)) {
            sums.dOffset = value;
            break;
        }
    // Variances: their middle is the middle of the deviations, and only it needs a root.
    thread_local std::vector<double> variances;
    variances.clear();
    double spreadOfTemps = kNaN;
    for (int j = 0; j < n; ++j) {
        sums.Add(temps[j], curve[j], 1);
        if (j >= width)
            sums.Add(temps[j - width], curve[j - width], -1);
        if (j + 1 < width || sums.nMissing > 0)
            continue;
        const double stt = sums.tt - sums.t * sums.t / width;
        const double stf = sums.tf - sums.t * sums.f / width;
        const double sff = sums.ff - sums.f * sums.f / width;
        if (!(stt > 0.0) || !std::isfinite(sff))
            continue;
        spreadOfTemps = stt;
        variances.push_back(std::max(sff - stf * stf / stt, 0.0) / (width - 2));
    }
    const auto [lower, upper] = MiddleOf(variances);
    const double middle = variances.size() % 2 == 1 ? std::sqrt(upper) : 0.5 * (std::sqrt(lower) + std::sqrt(upper));
    const double noise = middle / std::sqrt(spreadOfTemps);
    return std::isfinite(noise) ? noise : 0.0;
}

// A peak's surroundings: the lowest points it is measured against lie within this many
// degrees on each side, so a broad background swell far away does not lend it height.
constexpr double kBaseSpan = 4.0;
// The top is refined over about a degree on each side, and at least two points, so the
// ties of whole-number counts at coarse steps do not pin it between two points.
constexpr double kRefineHalfSpan = 1.0;
constexpr int kMinRefineHalf = 2;

struct PeakTop
{
    int nFirst; // a plateau of equal values counts as one top
    int nLast;
    double dProminence;
};

// How far a top stands above the higher of the lowest points on its two sides, each
// searched up to kBaseSpan degrees away or to a higher point.
double ProminenceOf(std::span<const double> temperatures, std::span<const double> peak, int first, int last)
{
    const int n = static_cast<int>(peak.size());
    const double top = peak[first];
    double leftBase = top;
    for (int j = first - 1; j >= 0 && std::isfinite(peak[j]) && peak[j] <= top &&
                            temperatures[first] - temperatures[j] <= kBaseSpan;
         --j)
        leftBase = std::min(leftBase, peak[j]);
    double rightBase = top;
    for (int j = last + 1; j < n && std::isfinite(peak[j]) && peak[j] <= top &&
                           temperatures[j] - temperatures[last] <= kBaseSpan;
         ++j)
        rightBase = std::min(rightBase, peak[j]);
    return top - std::max(leftBase, rightBase);
}

// Every top of the curve, plateaus of ties taken whole; a top touching either end of the
// collected points is no peak, as its far side is unknown.
std::vector<PeakTop> TopsOf(std::span<const double> temperatures, std::span<const double> peak)
{
    std::vector<PeakTop> tops;
    const int n = static_cast<int>(peak.size());
    for (int i = 1; i + 1 < n;) {
        int last = i;
        while (last + 1 < n && peak[last + 1] == peak[i])
            ++last;
        const bool finite = std::isfinite(peak[i]) && std::isfinite(temperatures[i]) &&
                            std::isfinite(temperatures[last]);
        if (finite && last + 1 < n && peak[i - 1] < peak[i] && peak[last + 1] < peak[i])
            tops.push_back({i, last, ProminenceOf(temperatures, peak, i, last)});
        i = last + 1;
    }
    return tops;
}

// The vertex of the least-squares parabola over the points around the top's middle.
double RefinedTop(std::span<const double> temperatures, std::span<const double> peak, const PeakTop& top)
{
    const int n = static_cast<int>(peak.size());
    const double centre = 0.5 * (temperatures[top.nFirst] + temperatures[top.nLast]);
    const double step = n > 1 ? std::fabs(temperatures[n - 1] - temperatures[0]) / (n - 1) : 0.0;
    const int half = std::max(HalfWidth(kRefineHalfSpan, step, kMinRefineHalf, kMaxDerivativeHalf),
                              (top.nLast - top.nFirst) / 2 + 1);
    const int middle = (top.nFirst + top.nLast) / 2;
    const int lo = std::max(middle - half, 0);
    const int hi = std::min(middle + half + (top.nLast - top.nFirst) % 2, n - 1);
    // Sums of the powers of x = t - centre against y.
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, y0 = 0, y1 = 0, y2 = 0;
    for (int j = lo; j <= hi; ++j) {
        if (!std::isfinite(peak[j]) || !std::isfinite(temperatures[j]))
            continue;
        const double x = temperatures[j] - centre;
        const double y = peak[j];
        s0 += 1;
        s1 += x;
        s2 += x * x;
        s3 += x * x * x;
        s4 += x * x * x * x;
        y0 += y;
        y1 += x * y;
        y2 += x * x * y;
    }
    // Cramer's rule for y = a + b x + c x^2.
    const double det = s0 * (s2 * s4 - s3 * s3) - s1 * (s1 * s4 - s2 * s3) + s2 * (s1 * s3 - s2 * s2);
    if (!(std::fabs(det) > 0.0) || s0 < 3)
        return centre;
    const double b = (s0 * (y1 * s4 - s3 * y2) - y0 * (s1 * s4 - s2 * s3) + s2 * (s1 * y2 - y1 * s2)) / det;
    const double c = (s0 * (s2 * y2 - y1 * s3) - s1 * (s1 * y2 - y1 * s2) + y0 * (s1 * s3 - s2 * s2)) / det;
    if (!(c < 0.0))
        return centre;
    const double lowest = temperatures[std::max(top.nFirst - 1, lo)];
    const double highest = temperatures[std::min(top.nLast + 1, hi)];
    return std::clamp(centre - b / (2.0 * c), std::min(lowest, highest), std::max(lowest, highest));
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
    m_peakNoise.assign(static_cast<std::size_t>(wells) * channels, 0.0);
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
    // The noise is read before the median filter: its flat runs would pass for a quiet curve.
    for (int w = 0; w < wells; ++w) {
        RegulariseTemperatures(temperatures, w);
        const auto temps = m_temperatures.Curve(w, 0).first(m_nPoints);
        for (int c = 0; c < channels; ++c)
            m_peakNoise[w * channels + c] =
                SlopeNoise(temps, m_curve.Curve(w, c).first(m_nPoints), SpreadOf(temps));
    }
    for (const Median& median : m_medians)
        for (int w = 0; w < wells; ++w)
            for (int c = 0; c < channels; ++c)
                MedianFilter(m_curve.Curve(w, c).first(m_nPoints), median.nWindow, median.nTimes);
    for (int w = 0; w < wells; ++w)
        for (int c = 0; c < channels; ++c)
            Differentiate(w, c);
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
    if (std::none_of(curve.begin(), curve.begin() + n, [](double v) { return std::isfinite(v); }))
        return;
    const int spread = SpreadOf(temps.first(n));
    thread_local std::vector<double> slope;
    slope.assign(n, kNaN);
    const bool evenSteps = m_bEvenSteps[well];
    for (int i = 0; i < n; ++i) {
        // Least-squares slope over the points around i (a central difference when spread
        // is 1); near the ends the same number of points, shifted inwards, so the first
        // and last degrees are no noisier than the rest.
        const int lo = std::clamp(i - spread, 0, std::max(n - 1 - 2 * spread, 0));
        const int hi = std::min(lo + 2 * spread, n - 1);
        const int h = i - lo;
        if (evenSteps && h > 0 && hi - i == h) {
            double weighted = 0.0;
            for (int j = 1; j <= h; ++j)
                weighted += j * (curve[i + j] - curve[i - j]);
            const double spacing = (temps[hi] - temps[lo]) / (2 * h);
            const double squares = h * (h + 1) * (2 * h + 1) / 3.0;
            if (spacing != 0.0)
                slope[i] = -weighted / (spacing * squares);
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
            slope[i] = -stf / stt;
    }
    const double step = std::fabs(temps[n - 1] - temps[0]) / (n - 1);
    const int half = HalfWidth(kSmoothingHalfSpan, step, 0, kMaxSmoothingHalf);
    for (int i = 0; i < n; ++i) {
        const int h = std::min({half, i, n - 1 - i});
        double sum = 0.0;
        for (int j = i - h; j <= i + h; ++j)
            sum += slope[j];
        peak[i] = sum / (2 * h + 1);
    }
}

double CMeltChain::GetPeakNoise(int well, int channel) const
{
    if (!m_peak.Contains(well, channel))
        return 0.0;
    return m_peakNoise[well * m_peak.GetChannelCount() + channel];
}

double CMeltChain::FindTm(std::span<const double> temperatures, std::span<const double> peak, double minTemp,
                          double maxTemp, double threshold, double noise)
{
    const int n = static_cast<int>(std::min(temperatures.size(), peak.size()));
    if (!(minTemp <= maxTemp))
        return kNaN;
    thread_local std::vector<double> inWindow;
    inWindow.clear();
    for (int i = 0; i < n; ++i)
        if (std::isfinite(peak[i]) && temperatures[i] >= minTemp && temperatures[i] <= maxTemp)
            inWindow.push_back(peak[i]);
    const auto [lower, upper] = MiddleOf(inWindow);
    const double middle = inWindow.size() % 2 == 1 ? upper : 0.5 * (lower + upper);
    // Rounding alone must not raise a peak on a noiseless straight quench.
    const double standOut = std::max(kPeakSigmas * noise, kRoundingShare * std::fabs(middle));
    const auto temps = temperatures.first(n);
    const auto values = peak.first(n);
    std::vector<PeakTop> tops = TopsOf(temps, values);
    // The most prominent top wins: a broad swell of the dye may be higher than a product.
    std::stable_sort(tops.begin(), tops.end(),
                     [](const PeakTop& a, const PeakTop& b) { return a.dProminence > b.dProminence; });
    for (const PeakTop& top : tops) {
        if (values[top.nFirst] < threshold || top.dProminence < standOut)
            continue;
        const double tm = RefinedTop(temps, values, top);
        // Tops are found on the whole curve: the window's edges never make one.
        if (std::isfinite(tm) && tm >= minTemp && tm <= maxTemp)
            return tm;
    }
    return kNaN;
}
