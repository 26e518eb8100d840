#include "external/cyclonix/CMeltChain.h"

#include "external/cyclonix/CurveFilters.h"
#include "external/cyclonix/CurveStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kMissingValue = std::numeric_limits<double>::quiet_NaN();
// The slope is fitted over about +/-1 degree and then averaged over about +/-0.4
// degree, both symmetric so a peak stays where it is: fine steps lose their noise,
// coarse steps (1 degree) keep their shape with plain central differences.
constexpr double kDerivativeHalfSpan = 1.0;
constexpr int kMaxDerivativeHalf = 5;
constexpr double kSmoothingHalfSpan = 0.4;
constexpr int kMaxSmoothingHalf = 2;
constexpr double kRoundingShare = 1e-6;
// Whole-number counts are rounded by up to half a count: their readings scatter by at least
// this much, however flat the curve's steps look.
constexpr double kRoundingDeviation = 0.28867513459481287; // 1 / sqrt(12)
// Temperatures are regularised to a line when they only jitter about it (no reading further
// from it than a step); a melt whose steps really change (a slower ramp in part) keeps them.
constexpr double kJitterSteps = 1.0;

int HalfWidth(double span, double step, int low, int high)
{
    if (!(step > 0.0) || !std::isfinite(step)) {
        return low;
    }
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
    for (int i = 0; i < n; ++i) {
        if (std::isfinite(y[i])) {
            sumX += i + 1;
            sumY += y[i];
            ++count;
        }
    }
    if (count < 2) {
        return false;
    }
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double sxx = 0.0, sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        if (std::isfinite(y[i])) {
            sxx += (i + 1 - meanX) * (i + 1 - meanX);
            sxy += (i + 1 - meanX) * (y[i] - meanY);
        }
    }
    if (sxx <= 0.0) {
        return false;
    }
    slope = sxy / sxx;
    intercept = meanY - slope * meanX;
    return std::isfinite(slope) && std::isfinite(intercept);
}

// Running sums of one window of (temperature, reading) points; readings are taken
// relative to an offset so the squares keep their precision.
struct MeltWindowSums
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
// over the curve, so the bends of a peak do not count as noise, and at least `floor`),
// carried through to the slope of one such line.
double SlopeNoise(std::span<const double> temps, std::span<const double> curve, int spread, double floor)
{
    const int n = static_cast<int>(curve.size());
    const int width = 2 * spread + 1;
    if (n < width || width < 3) {
        return 0.0;
    }
    MeltWindowSums sums;
    for (double value : curve) {
        if (std::isfinite(value)) {
            sums.dOffset = value;
            break;
        }
    }
    // Variances: their middle is the middle of the deviations, and only it needs a root.
    thread_local std::vector<double> variances;
    variances.clear();
    double spreadOfTemps = kMissingValue;
    for (int j = 0; j < n; ++j) {
        sums.Add(temps[j], curve[j], 1);
        if (j >= width) {
            sums.Add(temps[j - width], curve[j - width], -1);
        }
        if (j + 1 < width || sums.nMissing > 0) {
            continue;
        }
        const double stt = sums.tt - sums.t * sums.t / width;
        const double stf = sums.tf - sums.t * sums.f / width;
        const double sff = sums.ff - sums.f * sums.f / width;
        if (!(stt > 0.0) || !std::isfinite(sff)) {
            continue;
        }
        spreadOfTemps = stt;
        variances.push_back(std::max(std::max(sff - stf * stf / stt, 0.0) / (width - 2), floor * floor));
    }
    const auto [lower, upper] = MiddleOf(variances);
    const double middle =
        variances.size() % 2 == 1 ? std::sqrt(upper) : 0.5 * (std::sqrt(lower) + std::sqrt(upper));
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
// searched up to kBaseSpan degrees away or to a higher point, and only inside the window: a
// side with no point there gives none, so the window's edge cutting into a broad swell of the
// dye never makes a peak of its top.
double ProminenceOf(std::span<const double> temperatures, std::span<const double> peak, int first, int last,
                    double minTemp, double maxTemp)
{
    const int n = static_cast<int>(peak.size());
    const double top = peak[first];
    const auto inside = [&](int j) {
        return std::isfinite(peak[j]) && peak[j] <= top && temperatures[j] >= minTemp &&
               temperatures[j] <= maxTemp;
    };
    double leftBase = kMissingValue;
    for (int j = first - 1; j >= 0 && inside(j) && temperatures[first] - temperatures[j] <= kBaseSpan; --j) {
        leftBase = std::isnan(leftBase) ? peak[j] : std::min(leftBase, peak[j]);
    }
    double rightBase = kMissingValue;
    for (int j = last + 1; j < n && inside(j) && temperatures[j] - temperatures[last] <= kBaseSpan; ++j) {
        rightBase = std::isnan(rightBase) ? peak[j] : std::min(rightBase, peak[j]);
    }
    if (std::isnan(leftBase) || std::isnan(rightBase)) {
        return 0.0;
    }
    return top - std::max(leftBase, rightBase);
}

// Every top of the curve, plateaus of ties taken whole; a top touching either end of the
// collected points is no peak, as its far side is unknown.
std::vector<PeakTop> TopsOf(std::span<const double> temperatures, std::span<const double> peak,
                            double minTemp, double maxTemp)
{
    std::vector<PeakTop> tops;
    const int n = static_cast<int>(peak.size());
    for (int i = 1; i + 1 < n;) {
        int last = i;
        while (last + 1 < n && peak[last + 1] == peak[i]) {
            ++last;
        }
        const bool finite =
            std::isfinite(peak[i]) && std::isfinite(temperatures[i]) && std::isfinite(temperatures[last]);
        if (finite && last + 1 < n && peak[i - 1] < peak[i] && peak[last + 1] < peak[i]) {
            tops.push_back({i, last, ProminenceOf(temperatures, peak, i, last, minTemp, maxTemp)});
        }
        i = last + 1;
    }
    return tops;
}

// The vertex of the least-squares parabola over the points around the top's middle.
double ParabolaTop(std::span<const double> temperatures, std::span<const double> peak, const PeakTop& top)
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
        if (!std::isfinite(peak[j]) || !std::isfinite(temperatures[j])) {
            continue;
        }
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
    if (!(std::fabs(det) > 0.0) || s0 < 3) {
        return centre;
    }
    const double b = (s0 * (y1 * s4 - s3 * y2) - y0 * (s1 * s4 - s2 * s3) + s2 * (s1 * y2 - y1 * s2)) / det;
    const double c = (s0 * (s2 * y2 - y1 * s3) - s1 * (s1 * y2 - y1 * s2) + y0 * (s1 * s3 - s2 * s2)) / det;
    if (!(c < 0.0)) {
        return centre;
    }
    const double lowest = temperatures[std::max(top.nFirst - 1, lo)];
    const double highest = temperatures[std::min(top.nLast + 1, hi)];
    return std::clamp(centre - b / (2.0 * c), std::min(lowest, highest), std::max(lowest, highest));
}

// At steps of about a degree the peak curve is plain central differences, too coarse for a
// parabola to place a lopsided top; there the top is refined on the melt curve itself, by the
// steepest fall of a local cubic spline through it.
constexpr double kCoarseStep = 0.75;
constexpr int kSplineHalf = 3; // points on each side through which the spline runs
// Whole-number counts are first smoothed over this many points on each side: their rounding
// (a count in either direction) wiggles an interpolating spline by up to a degree. The penalty
// is on third differences, so a straight quench and a symmetric top pass through unbent.
constexpr int kCountSmoothingHalf = 4;
constexpr double kCountSmoothing = 0.3;

// Solves the dense n x n system a x = b in place by elimination with partial pivoting; b
// becomes x. False when it is singular.
bool SolveDense(std::vector<double>& a, std::vector<double>& b, int n)
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row) {
            if (std::fabs(a[row * n + col]) > std::fabs(a[pivot * n + col])) {
                pivot = row;
            }
        }
        if (!(std::fabs(a[pivot * n + col]) > 0.0)) {
            return false;
        }
        if (pivot != col) {
            for (int k = 0; k < n; ++k) {
                std::swap(a[col * n + k], a[pivot * n + k]);
            }
            std::swap(b[col], b[pivot]);
        }
        for (int row = col + 1; row < n; ++row) {
            const double factor = a[row * n + col] / a[col * n + col];
            for (int k = col; k < n; ++k) {
                a[row * n + k] -= factor * a[col * n + k];
            }
            b[row] -= factor * b[col];
        }
    }
    for (int row = n - 1; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < n; ++k) {
            sum -= a[row * n + k] * b[k];
        }
        b[row] = sum / a[row * n + row];
    }
    return std::all_of(b.begin(), b.begin() + n, [](double v) { return std::isfinite(v); });
}

// Whittaker smoother: the z nearest to y with little third difference,
// (I + lambda D'D) z = y.
bool SmoothCounts(std::vector<double>& y, double lambda)
{
    const int n = static_cast<int>(y.size());
    if (n < 4) {
        return true;
    }
    constexpr double kThird[4] = {-1.0, 3.0, -3.0, 1.0};
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        a[i * n + i] = 1.0;
    }
    for (int r = 0; r + 3 < n; ++r) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                a[(r + i) * n + (r + j)] += lambda * kThird[i] * kThird[j];
            }
        }
    }
    return SolveDense(a, y, n);
}

// Second derivatives at the knots of the not-a-knot cubic spline through (x, y).
bool SplineMoments(std::span<const double> x, std::span<const double> y, std::vector<double>& moments)
{
    const int n = static_cast<int>(x.size());
    if (n < 4) {
        return false;
    }
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    moments.assign(n, 0.0);
    const auto h = [&x](int i) { return x[i + 1] - x[i]; };
    // Third derivative continuous across the second and the last but one knot.
    a[0] = h(1);
    a[1] = -(h(0) + h(1));
    a[2] = h(0);
    for (int i = 1; i + 1 < n; ++i) {
        a[i * n + i - 1] = h(i - 1);
        a[i * n + i] = 2.0 * (h(i - 1) + h(i));
        a[i * n + i + 1] = h(i);
        moments[i] = 6.0 * ((y[i + 1] - y[i]) / h(i) - (y[i] - y[i - 1]) / h(i - 1));
    }
    a[(n - 1) * n + n - 3] = h(n - 2);
    a[(n - 1) * n + n - 2] = -(h(n - 3) + h(n - 2));
    a[(n - 1) * n + n - 1] = h(n - 3);
    return SolveDense(a, moments, n);
}

// Where in [from, to] the spline falls fastest: on each piece -S' is a parabola, so its
// largest value lies at an end of the piece or where S'' changes sign.
double SteepestFall(std::span<const double> x, std::span<const double> y, const std::vector<double>& m,
                    double from, double to)
{
    double best = kMissingValue, bestFall = -std::numeric_limits<double>::infinity();
    for (int j = 0; j + 1 < static_cast<int>(x.size()); ++j) {
        const double lo = std::max(x[j], from), hi = std::min(x[j + 1], to);
        if (lo > hi) {
            continue;
        }
        const double h = x[j + 1] - x[j];
        const auto fall = [&](double t) {
            const double a = x[j + 1] - t, b = t - x[j];
            return -(-m[j] * a * a / (2 * h) + m[j + 1] * b * b / (2 * h) + (y[j + 1] - y[j]) / h -
                     (m[j + 1] - m[j]) * h / 6);
        };
        std::array<double, 3> candidates = {lo, hi, kMissingValue};
        if (m[j] * m[j + 1] < 0.0) {
            candidates[2] = x[j] + h * m[j] / (m[j] - m[j + 1]);
        }
        for (double t : candidates) {
            if (t >= lo && t <= hi && fall(t) > bestFall) {
                bestFall = fall(t);
                best = t;
            }
        }
    }
    return best;
}

// The steepest fall of the melt curve around a top of its peak curve: a not-a-knot cubic
// spline through the points around the top's middle (whole-number counts smoothed first),
// searched between the points beside the top. False when the points around are not all there.
bool SplineTop(std::span<const double> temperatures, std::span<const double> curve, const PeakTop& top,
               bool wholeCounts, double& tm)
{
    const int n = static_cast<int>(std::min(temperatures.size(), curve.size()));
    const int middle = (top.nFirst + top.nLast) / 2;
    const int reach =
        std::max(wholeCounts ? kCountSmoothingHalf : kSplineHalf, (top.nLast - top.nFirst) / 2 + 1);
    const int lo = std::max(middle - reach, 0);
    const int hi = std::min(middle + reach + (top.nLast - top.nFirst) % 2, n - 1);
    std::vector<double> x(temperatures.begin() + lo, temperatures.begin() + hi + 1);
    std::vector<double> y(curve.begin() + lo, curve.begin() + hi + 1);
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!std::all_of(x.begin(), x.end(), finite) || !std::all_of(y.begin(), y.end(), finite) ||
        !std::is_sorted(x.begin(), x.end()) || std::adjacent_find(x.begin(), x.end()) != x.end()) {
        return false;
    }
    if (wholeCounts && !SmoothCounts(y, kCountSmoothing)) {
        return false;
    }
    // The spline runs through kSplineHalf points on each side of the top's ends.
    const int first = std::max(top.nFirst - kSplineHalf, lo) - lo;
    const int last = std::min(top.nLast + kSplineHalf, hi) - lo;
    const std::span<const double> xs = std::span<const double>(x).subspan(first, last - first + 1);
    const std::span<const double> ys = std::span<const double>(y).subspan(first, last - first + 1);
    std::vector<double> moments;
    if (!SplineMoments(xs, ys, moments)) {
        return false;
    }
    const double from = temperatures[std::max(top.nFirst - 1, lo)];
    const double to = temperatures[std::min(top.nLast + 1, hi)];
    tm = SteepestFall(xs, ys, moments, std::min(from, to), std::max(from, to));
    return std::isfinite(tm);
}

// The refined top: on the melt curve at coarse steps, else on the peak curve.
double RefinedTop(std::span<const double> temperatures, std::span<const double> curve,
                  std::span<const double> peak, const PeakTop& top, bool wholeCounts)
{
    const int n = static_cast<int>(peak.size());
    const double step = n > 1 ? std::fabs(temperatures[n - 1] - temperatures[0]) / (n - 1) : 0.0;
    double tm = kMissingValue;
    if (step >= kCoarseStep && curve.size() == peak.size() &&
        SplineTop(temperatures, curve, top, wholeCounts, tm)) {
        return tm;
    }
    return ParabolaTop(temperatures, peak, top);
}

// Readings that are all whole numbers (at least one there): counts as a run delivers them.
bool AreWholeCounts(std::span<const double> readings)
{
    bool any = false;
    for (double value : readings) {
        if (!std::isfinite(value)) {
            continue;
        }
        if (value != std::nearbyint(value)) {
            return false;
        }
        any = true;
    }
    return any;
}

} // namespace

const CCurveArray& CMeltChain::GetCurves(int code) const
{
    if (code == kMeltCurveCode) {
        return m_curve;
    }
    if (code == kMeltPeakCode) {
        return m_peak;
    }
    return m_empty;
}

bool CMeltChain::Process(const CCurveArray& raw, const CCurveArray& temperatures, int points)
{
    const int wells = raw.GetWellCount();
    const int channels = raw.GetChannelCount();
    const int size = raw.GetPointCount();
    m_nPoints = std::clamp(points, 0, size);
    m_curve.Resize(wells, channels, size, kMissingValue);
    m_peak.Resize(wells, channels, size, kMissingValue);
    m_temperatures.Resize(wells, 1, size, kMissingValue);
    m_bEvenSteps.assign(wells, false);
    m_peakNoise.assign(static_cast<std::size_t>(wells) * channels, 0.0);
    m_wholeCounts.assign(static_cast<std::size_t>(wells) * channels, false);
    if (wells == 0 || channels == 0 || m_nPoints == 0) {
        return false;
    }
    for (int w = 0; w < wells; ++w) {
        for (int c = 0; c < channels; ++c) {
            m_wholeCounts[w * channels + c] = AreWholeCounts(raw.Curve(w, c).first(m_nPoints));
        }
    }
    for (int w = 0; w < wells; ++w) {
        for (int c = 0; c < channels; ++c) {
            const auto source = raw.Curve(w, c);
            auto target = m_curve.Curve(w, c);
            for (int k = 0; k < m_nPoints; ++k) {
                target[k] = std::isfinite(source[k]) ? source[k] : kMissingValue;
            }
        }
    }
    m_crosstalk.CorrectCurves(m_curve, m_nPoints);
    // The noise is read before the median filter: its flat runs would pass for a quiet curve.
    for (int w = 0; w < wells; ++w) {
        RegulariseTemperatures(temperatures, w);
        const auto temps = m_temperatures.Curve(w, 0).first(m_nPoints);
        for (int c = 0; c < channels; ++c) {
            m_peakNoise[w * channels + c] =
                SlopeNoise(temps, m_curve.Curve(w, c).first(m_nPoints), SpreadOf(temps),
                           m_wholeCounts[w * channels + c] ? kRoundingDeviation : 0.0);
        }
    }
    for (const Median& median : m_medians) {
        for (int w = 0; w < wells; ++w) {
            for (int c = 0; c < channels; ++c) {
                MedianFilter(m_curve.Curve(w, c).first(m_nPoints), median.nWindow, median.nTimes);
            }
        }
    }
    for (int w = 0; w < wells; ++w) {
        for (int c = 0; c < channels; ++c) {
            Differentiate(w, c);
        }
    }
    return true;
}

void CMeltChain::RegulariseTemperatures(const CCurveArray& measured, int well)
{
    auto target = m_temperatures.Curve(well, 0);
    if (!measured.Contains(well, 0) || measured.GetPointCount() < m_nPoints) {
        return;
    }
    const auto source = measured.Curve(well, 0).first(m_nPoints);
    double intercept = 0.0, slope = 0.0;
    m_bEvenSteps[well] = m_nPoints > 1 && FitLine(source, intercept, slope);
    for (int i = 0; i < m_nPoints && m_bEvenSteps[well]; ++i) {
        m_bEvenSteps[well] =
            !std::isfinite(source[i]) ||
            std::fabs(source[i] - (intercept + slope * (i + 1))) <= kJitterSteps * std::fabs(slope);
    }
    if (m_bEvenSteps[well]) {
        for (int i = 0; i < m_nPoints; ++i) {
            target[i] = intercept + slope * (i + 1);
        }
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
    if (n < 2) {
        return;
    }
    if (std::none_of(curve.begin(), curve.begin() + n, [](double v) { return std::isfinite(v); })) {
        return;
    }
    const int spread = SpreadOf(temps.first(n));
    thread_local std::vector<double> slope;
    slope.assign(n, kMissingValue);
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
            for (int j = 1; j <= h; ++j) {
                weighted += j * (curve[i + j] - curve[i - j]);
            }
            const double spacing = (temps[hi] - temps[lo]) / (2 * h);
            const double squares = h * (h + 1) * (2 * h + 1) / 3.0;
            if (spacing != 0.0) {
                slope[i] = -weighted / (spacing * squares);
            }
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
        if (stt > 0.0 && std::isfinite(stt)) {
            slope[i] = -stf / stt;
        }
    }
    const double step = std::fabs(temps[n - 1] - temps[0]) / (n - 1);
    const int half = HalfWidth(kSmoothingHalfSpan, step, 0, kMaxSmoothingHalf);
    for (int i = 0; i < n; ++i) {
        const int h = std::min({half, i, n - 1 - i});
        double sum = 0.0;
        for (int j = i - h; j <= i + h; ++j) {
            sum += slope[j];
        }
        peak[i] = sum / (2 * h + 1);
    }
}

double CMeltChain::GetPeakNoise(int well, int channel) const
{
    if (!m_peak.Contains(well, channel)) {
        return 0.0;
    }
    return m_peakNoise[well * m_peak.GetChannelCount() + channel];
}

double CMeltChain::FindTm(int well, int channel, double minTemp, double maxTemp, double threshold) const
{
    if (!m_peak.Contains(well, channel) || !m_temperatures.Contains(well, 0)) {
        return kMissingValue;
    }
    const tagMeltCurveView view{m_temperatures.Curve(well, 0).first(m_nPoints),
                                m_curve.Curve(well, channel).first(m_nPoints),
                                m_peak.Curve(well, channel).first(m_nPoints), GetPeakNoise(well, channel),
                                m_wholeCounts[well * m_peak.GetChannelCount() + channel]};
    return FindTm(view, minTemp, maxTemp, threshold);
}

double CMeltChain::FindTm(const tagMeltCurveView& view, double minTemp, double maxTemp, double threshold)
{
    const int n = static_cast<int>(std::min(view.temperatures.size(), view.peak.size()));
    if (!(minTemp <= maxTemp)) {
        return kMissingValue;
    }
    thread_local std::vector<double> inWindow;
    inWindow.clear();
    for (int i = 0; i < n; ++i) {
        if (std::isfinite(view.peak[i]) && view.temperatures[i] >= minTemp &&
            view.temperatures[i] <= maxTemp) {
            inWindow.push_back(view.peak[i]);
        }
    }
    const auto [lower, upper] = MiddleOf(inWindow);
    const double middle = inWindow.size() % 2 == 1 ? upper : 0.5 * (lower + upper);
    // Rounding alone must not raise a peak on a noiseless straight quench.
    const double standOut = std::max(kPeakSigmas * view.noise, kRoundingShare * std::fabs(middle));
    const auto temps = view.temperatures.first(n);
    const auto values = view.peak.first(n);
    std::vector<PeakTop> tops = TopsOf(temps, values, minTemp, maxTemp);
    // The most prominent top wins: a broad swell of the dye may be higher than a product.
    std::stable_sort(tops.begin(), tops.end(),
                     [](const PeakTop& a, const PeakTop& b) { return a.dProminence > b.dProminence; });
    for (const PeakTop& top : tops) {
        // The threshold counts in noise deviations, so it means the same in any units.
        if (!(values[top.nFirst] > 0.0) || values[top.nFirst] < threshold * view.noise ||
            top.dProminence < standOut) {
            continue;
        }
        const double tm = RefinedTop(temps, view.curve.first(std::min<std::size_t>(n, view.curve.size())),
                                     values, top, view.bWholeCounts);
        // Tops are found on the whole curve: the window's edges never make one.
        if (std::isfinite(tm) && tm >= minTemp && tm <= maxTemp) {
            return tm;
        }
    }
    return kMissingValue;
}
