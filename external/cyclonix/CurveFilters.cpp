#include "external/cyclonix/CurveFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxTimes = 100;
constexpr int kSmoothingDegree = 3;

int ClampInt(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

void Order(double& a, double& b)
{
    const double low = std::min(a, b);
    b = std::max(a, b);
    a = low;
}

// Windows are a handful of points: sorting networks for the usual widths (branch-free),
// an insertion sort otherwise.
double MedianOf(double* window, int count)
{
    double* w = window;
    if (count == 3) {
        Order(w[0], w[1]);
        Order(w[1], w[2]);
        Order(w[0], w[1]);
        return w[1];
    }
    if (count == 5) {
        Order(w[0], w[1]);
        Order(w[3], w[4]);
        Order(w[2], w[4]);
        Order(w[2], w[3]);
        Order(w[0], w[3]);
        Order(w[0], w[2]);
        Order(w[1], w[4]);
        Order(w[1], w[3]);
        Order(w[1], w[2]);
        return w[2];
    }
    for (int i = 1; i < count; ++i) {
        const double value = window[i];
        int j = i - 1;
        for (; j >= 0 && window[j] > value; --j) {
            window[j + 1] = window[j];
        }
        window[j + 1] = value;
    }
    return window[count / 2];
}

void MedianPass(std::span<double> values, std::vector<double>& source, std::vector<double>& window, int half)
{
    const int n = static_cast<int>(values.size());
    source.assign(values.begin(), values.end());
    window.resize(2 * static_cast<std::size_t>(half) + 1);
    for (int k = 0; k < n; ++k) {
        const int h = std::min({half, k, n - 1 - k});
        if (h == 0) {
            continue;
        }
        bool defined = true;
        for (int j = -h; j <= h && defined; ++j) {
            window[j + h] = source[k + j];
            defined = !std::isnan(window[j + h]);
        }
        if (defined) {
            values[k] = MedianOf(window.data(), 2 * h + 1);
        }
    }
}

// Standard deviation of the noise on a curve, from its second differences: a smooth curve's
// are small except around its bends, so their median sees the noise. NaN points are skipped.
double NoiseDeviation(const std::vector<double>& values)
{
    std::vector<double> second;
    for (std::size_t k = 2; k < values.size(); ++k) {
        const double d = values[k - 2] - 2.0 * values[k - 1] + values[k];
        if (std::isfinite(d)) {
            second.push_back(std::fabs(d));
        }
    }
    if (second.empty()) {
        return 0.0;
    }
    const auto middle = second.begin() + static_cast<std::ptrdiff_t>(second.size() / 2);
    std::nth_element(second.begin(), middle, second.end());
    // Median absolute value of a normal variable is 0.6745 SD; a second difference has sqrt(6) SD.
    return *middle / 0.6745 / std::sqrt(6.0);
}

double TotalVariation(const std::vector<double>& values)
{
    double sum = 0.0;
    for (std::size_t k = 1; k < values.size(); ++k) {
        const double step = std::fabs(values[k] - values[k - 1]);
        if (std::isfinite(step)) {
            sum += step;
        }
    }
    return sum;
}

// Weights that evaluate, at offset 0, the least-squares polynomial of the degree through the
// points at offsets -left..right.
std::vector<double> PolynomialWeights(int left, int right, int degree)
{
    const int count = left + right + 1;
    const int terms = std::min(degree, count - 1) + 1;
    const double scale = std::max({left, right, 1});
    // Normal matrix of the scaled offsets; solve N c = e0, weight_j = sum_p c_p x_j^p.
    std::array<std::array<double, kSmoothingDegree + 2>, kSmoothingDegree + 1> system{};
    for (int j = -left; j <= right; ++j) {
        const double x = j / scale;
        std::array<double, 2 * kSmoothingDegree + 1> powers{};
        powers[0] = 1.0;
        for (int p = 1; p < 2 * terms - 1; ++p) {
            powers[p] = powers[p - 1] * x;
        }
        for (int r = 0; r < terms; ++r) {
            for (int c = 0; c < terms; ++c) {
                system[r][c] += powers[r + c];
            }
        }
    }
    system[0][terms] = 1.0;
    for (int col = 0; col < terms; ++col) {
        int best = col;
        for (int r = col + 1; r < terms; ++r) {
            if (std::fabs(system[r][col]) > std::fabs(system[best][col])) {
                best = r;
            }
        }
        std::swap(system[col], system[best]);
        for (int r = 0; r < terms; ++r) {
            if (r == col) {
                continue;
            }
            const double factor = system[r][col] / system[col][col];
            for (int c = col; c <= terms; ++c) {
                system[r][c] -= factor * system[col][c];
            }
        }
    }
    std::vector<double> weights(count);
    for (int j = -left; j <= right; ++j) {
        const double x = j / scale;
        double power = 1.0;
        double weight = 0.0;
        for (int p = 0; p < terms; ++p) {
            weight += system[p][terms] / system[p][p] * power;
            power *= x;
        }
        weights[j + left] = weight;
    }
    return weights;
}

// The largest gain of the weights over the frequencies a curve can hold.
double LargestGain(const std::vector<double>& weights, int left)
{
    constexpr int kFrequencies = 256;
    double largest = 0.0;
    for (int f = 0; f <= kFrequencies; ++f) {
        const double omega = std::numbers::pi * f / kFrequencies;
        double re = 0.0;
        double im = 0.0;
        for (std::size_t j = 0; j < weights.size(); ++j) {
            const double offset = static_cast<double>(j) - left;
            re += weights[j] * std::cos(omega * offset);
            im += weights[j] * std::sin(omega * offset);
        }
        largest = std::max(largest, std::hypot(re, im));
    }
    return largest;
}

// The local cubic keeps the bend of an amplification curve, but evaluated off the middle of a
// lopsided window it amplifies some wiggles, and repeats would build them up: the degree is
// lowered until no wiggle grows (a plain mean never lets one grow).
std::vector<double> LocalFitWeights(int left, int right)
{
    for (int degree = kSmoothingDegree; degree > 0; --degree) {
        std::vector<double> weights = PolynomialWeights(left, right, degree);
        if (LargestGain(weights, left) <= 1.0 + 1e-9) {
            return weights;
        }
    }
    return PolynomialWeights(left, right, 0);
}

// One local-fit pass; weights depend only on how much of the window fits at each end.
class CLocalFitPass
{
public:
    CLocalFitPass(int backward, int forward) : m_nBackward(backward), m_nForward(forward)
    {
        m_cache.resize(static_cast<std::size_t>(backward + 1) * (forward + 1));
    }

    void Apply(std::span<double> values, std::vector<double>& source)
    {
        const int n = static_cast<int>(values.size());
        source.assign(values.begin(), values.end());
        for (int k = 0; k < n; ++k) {
            const int left = std::min(m_nBackward, k);
            const int right = std::min(m_nForward, n - 1 - k);
            const std::vector<double>& weights = Weights(left, right);
            double sum = 0.0;
            for (int j = -left; j <= right; ++j) {
                sum += weights[j + left] * source[k + j];
            }
            values[k] = sum;
        }
    }

private:
    const std::vector<double>& Weights(int left, int right)
    {
        std::vector<double>& cached = m_cache[static_cast<std::size_t>(left) * (m_nForward + 1) + right];
        if (cached.empty()) {
            cached = LocalFitWeights(left, right);
        }
        return cached;
    }

    int m_nBackward;
    int m_nForward;
    std::vector<std::vector<double>> m_cache;
};

// A plate runs the same windows over hundreds of curves: keep their weights.
CLocalFitPass& CachedPass(int backward, int forward)
{
    thread_local std::map<std::pair<int, int>, CLocalFitPass> passes;
    return passes.try_emplace({backward, forward}, backward, forward).first->second;
}

} // namespace

void MedianFilter(std::span<double> values, int window, int times)
{
    const int n = static_cast<int>(values.size());
    if (n < 3) {
        return;
    }
    window = ClampInt(window, 1, n);
    if (window % 2 == 0) {
        ++window;
    }
    const int half = window / 2;
    times = ClampInt(times, 0, kMaxTimes);
    std::vector<double> source, buffer;
    for (int t = 0; t < times && half > 0; ++t) {
        MedianPass(values, source, buffer, half);
    }
}

void ZeroPhaseSmooth(std::span<double> values, int forward, int backward, int times)
{
    const int n = static_cast<int>(values.size());
    if (n < 2) {
        return;
    }
    forward = ClampInt(forward, 0, n - 1);
    backward = ClampInt(backward, 0, n - 1);
    times = ClampInt(times, 0, kMaxTimes);
    if (forward + backward == 0 || times == 0) {
        return;
    }
    // A curve may only be smoothed within its own noise: repeats then settle on the smoothest
    // curve the readings allow instead of bending the curve further, and a repeat that would
    // leave it rougher ends the smoothing. A curve without noise is left as it is.
    const std::vector<double> readings(values.begin(), values.end());
    const double band = NoiseDeviation(readings);
    if (!(band > 0.0)) {
        return;
    }
    CLocalFitPass& ahead = CachedPass(backward, forward);
    CLocalFitPass& mirrored = CachedPass(forward, backward);
    std::vector<double> trial(readings);
    std::vector<double> source;
    double roughness = TotalVariation(readings);
    for (int t = 0; t < times; ++t) {
        ahead.Apply(trial, source);
        mirrored.Apply(trial, source);
        for (int k = 0; k < n; ++k) {
            // A missing reading stays missing and does not spread to its neighbours.
            trial[k] = std::isnan(trial[k]) || std::isnan(readings[k])
                           ? readings[k]
                           : std::clamp(trial[k], readings[k] - band, readings[k] + band);
        }
        const double trialRoughness = TotalVariation(trial);
        if (!(trialRoughness <= roughness)) {
            break;
        }
        roughness = trialRoughness;
        std::copy(trial.begin(), trial.end(), values.begin());
    }
}
