// Four-parameter logistic fits of a plate: 96 amplification curves of 45 cycles, each
// from its own start line. bench/regrava_logistic.py times scipy's curve_fit on the same
// curves in the same run and reports the ratio; it reads the fitted parameters from the
// file named by REGRAVA_BENCH_PARAMS_OUT to compare the sums of squared residuals.
#include "regrava/CLogisticFit.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCycles = 45;

std::vector<std::vector<double>> ReadCurves()
{
    std::ifstream in(std::string(AMPLORA_SOURCE_DIR) + "/bench/data/logistic_curves.csv");
    std::vector<std::vector<double>> curves;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::vector<double> curve;
        std::string field;
        while (std::getline(fields, field, ',')) {
            curve.push_back(std::stod(field));
        }
        curves.push_back(curve);
    }
    return curves;
}

void WriteParameters(const std::vector<std::array<double, 4>>& fitted)
{
    const char* path = std::getenv("REGRAVA_BENCH_PARAMS_OUT");
    if (path == nullptr) {
        return;
    }
    std::ofstream out(path);
    out.precision(17);
    for (const auto& p : fitted) {
        out << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3] << '\n';
    }
}

void BM_LogisticFitPlate(benchmark::State& state)
{
    std::vector<std::vector<double>> curves = ReadCurves();
    std::vector<double> cycles;
    for (int c = 1; c <= kCycles; ++c) {
        cycles.push_back(c);
    }
    std::vector<std::array<double, 4>> fitted(curves.size());
    CLogisticFit fit;
    for (auto _ : state) {
        for (std::size_t w = 0; w < curves.size(); ++w) {
            fitted[w] = {0, 0, 0, 0};
            benchmark::DoNotOptimize(
                fit.LogisticFitSol(cycles.data(), curves[w].data(), fitted[w].data(), kCycles, 0));
        }
    }
    state.counters["fits"] =
        benchmark::Counter(static_cast<double>(curves.size()), benchmark::Counter::kIsIterationInvariantRate);
    WriteParameters(fitted);
}
BENCHMARK(BM_LogisticFitPlate)->Unit(benchmark::kMillisecond);

} // namespace
