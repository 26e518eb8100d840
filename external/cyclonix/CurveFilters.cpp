#include "external/cyclonix/CurveFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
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

// Weights that evaluate, at offset 0, the least-squares polynomial through the
// points at offsets -left..right.
std::vector<double> LocalFitWeights(int left, int right)
{
    const int count = left + right + 1;
    const int terms = std::min(kSmoothingDegree, count - 1) + 1;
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
    if (forward + backward == 0) {
        return;
    }
    CLocalFitPass& ahead = CachedPass(backward, forward);
    CLocalFitPass& mirrored = CachedPass(forward, backward);
    std::vector<double> source;
    for (int t = 0; t < times; ++t) {
        ahead.Apply(values, source);
        mirrored.Apply(values, source);
    }
}
