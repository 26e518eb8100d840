// Curve processing of a full plate: every stage, Ct of every well and channel, melt peaks.
// Targets (release build): the amplification chain with the Ct of the plate under 5 ms, the
// melt chain with its Tm under 20 ms; through the document, the same work within 1.5 times the
// engine's own chains (whole chain against whole chain, data point against data point).
#include "external/cyclonix/CAmplifyChain.h"
#include "external/cyclonix/CAutoThreshold.h"
#include "external/cyclonix/CCtFinder.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CMeltChain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

constexpr int kWells = 96;
constexpr int kChannels = 6;
constexpr int kCycles = 45;
constexpr int kMeltPoints = 300;

CCurveArray AmplificationPlate()
{
    CCurveArray raw(kWells, kChannels, kCycles);
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 20.0);
    for (int w = 0; w < kWells; ++w) {
        for (int c = 0; c < kChannels; ++c) {
            auto curve = raw.Curve(w, c);
            const double midpoint = 18.0 + (w % 12) * 1.5 + c;
            for (int k = 1; k <= kCycles; ++k) {
                curve[k - 1] =
                    3000.0 + 4.0 * k + 9000.0 / (1.0 + std::exp(-(k - midpoint) / 1.5)) + noise(random);
            }
        }
    }
    return raw;
}

void MeltPlate(CCurveArray& raw, CCurveArray& temperatures)
{
    raw.Resize(kWells, kChannels, kMeltPoints);
    temperatures.Resize(kWells, 1, kMeltPoints);
    std::mt19937 random(6);
    std::normal_distribution<double> noise(0.0, 15.0);
    for (int w = 0; w < kWells; ++w) {
        auto temps = temperatures.Curve(w, 0);
        for (int i = 0; i < kMeltPoints; ++i) {
            temps[i] = 60.0 + 0.1 * i + 0.02 * noise(random) / 15.0;
        }
        for (int c = 0; c < kChannels; ++c) {
            auto curve = raw.Curve(w, c);
            for (int i = 0; i < kMeltPoints; ++i) {
                curve[i] = 3000.0 - 20.0 * (temps[i] - 60.0) +
                           7000.0 / (1.0 + std::exp((temps[i] - 82.0) / 0.8)) + noise(random);
            }
        }
    }
}

void Configure(CAmplifyChain& chain)
{
    CCrosstalkCorrector crosstalk(kChannels - 1);
    crosstalk.SetFraction(0, 2, 0.14);
    crosstalk.SetFraction(1, 3, 0.15);
    crosstalk.SetFraction(2, 4, 0.03);
    crosstalk.Prepare();
    chain.SetCrosstalk(crosstalk);
    chain.AddMedian(5, 1);
    chain.AddSmoothing(1, 3, 3);
    chain.SetTurbidityChannel(kChannels - 1, 0.1);
    chain.SetTurbidityCorrection(0, {.bUse = true, .nAheadCycle = 5, .dRatio = 0.2});
}

double AllCts(const CAmplifyChain& chain, int cycles)
{
    double sum = 0.0;
    for (int c = 0; c < kChannels; ++c) {
        CAutoThreshold automatic;
        for (int w = 0; w < kWells; ++w) {
            const CBaselineFit& baseline = chain.GetBaseline(w, c);
            automatic.AddBaseline(chain.GetCurves(1).Curve(w, c).first(cycles), baseline.GetStart(),
                                  baseline.GetEnd(), false);
            automatic.AddCurve(chain.GetCurves(7).Curve(w, c).first(cycles));
        }
        for (int w = 0; w < kWells; ++w) {
            sum += CCtFinder::FindCt(chain.GetCurves(7).Curve(w, c).first(cycles), automatic.GetThreshold());
        }
    }
    return sum;
}

// The amplification chain and the Ct of every well and channel with the automatic threshold.
void BM_FullChain(benchmark::State& state)
{
    const CCurveArray raw = AmplificationPlate();
    CAmplifyChain chain;
    Configure(chain);
    for (auto _ : state) {
        chain.Process(raw, kCycles);
        benchmark::DoNotOptimize(AllCts(chain, kCycles));
    }
}
BENCHMARK(BM_FullChain)->Unit(benchmark::kMillisecond);

// The melt chain and the Tm of every well and channel.
void BM_MeltChain(benchmark::State& state)
{
    CCurveArray meltRaw, temperatures;
    MeltPlate(meltRaw, temperatures);
    CMeltChain melt;
    melt.AddMedian(5, 1);
    for (auto _ : state) {
        melt.Process(meltRaw, temperatures, kMeltPoints);
        double sum = 0.0;
        for (int w = 0; w < kWells; ++w) {
            for (int c = 0; c < kChannels; ++c) {
                sum += melt.FindTm(w, c, 60.0, 90.0, 10.0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MeltChain)->Unit(benchmark::kMillisecond);

// The engine's own chains for all the work of the document's full chain below: amplification
// with the Ct of the plate, then melt with the Tm. The document's figure is held against this.
void BM_EngineWholeChain(benchmark::State& state)
{
    const CCurveArray raw = AmplificationPlate();
    CCurveArray meltRaw, temperatures;
    MeltPlate(meltRaw, temperatures);
    CAmplifyChain chain;
    Configure(chain);
    CMeltChain melt;
    melt.AddMedian(5, 1);
    for (auto _ : state) {
        chain.Process(raw, kCycles);
        double sum = AllCts(chain, kCycles);
        melt.Process(meltRaw, temperatures, kMeltPoints);
        for (int w = 0; w < kWells; ++w) {
            for (int c = 0; c < kChannels; ++c) {
                sum += melt.FindTm(w, c, 60.0, 90.0, 10.0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EngineWholeChain)->Unit(benchmark::kMillisecond);

// During a run every new cycle reprocesses the collected part of the plate.
void BM_LiveDataPoint(benchmark::State& state)
{
    const CCurveArray raw = AmplificationPlate();
    CAmplifyChain chain;
    Configure(chain);
    const int cycles = static_cast<int>(state.range(0));
    for (auto _ : state) {
        chain.Process(raw, cycles);
        benchmark::DoNotOptimize(chain.GetCurves(5).Curve(0, 0).data());
    }
}
BENCHMARK(BM_LiveDataPoint)->Arg(10)->Arg(45)->Unit(benchmark::kMillisecond);

// The same plate through the document, as the analysis page and the run monitor call it.
class DocumentPlate
{
public:
    DocumentPlate()
    {
        m_doc.InitDyeChannelInfo({u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"}, {});
        m_doc.m_ppAmpCrosstalk[0][2] = 0.14f;
        m_doc.m_ppAmpCrosstalk[1][3] = 0.15f;
        m_doc.m_ppAmpCrosstalk[2][4] = 0.03f;
        const CCurveArray raw = AmplificationPlate();
        CCurveArray meltRaw, temperatures;
        MeltPlate(meltRaw, temperatures);
        for (int w = 0; w < kWells; ++w) {
            m_doc.GetTubeInfoAt(w)->SetSampleType(SAMPLE_TYPE_UNKNOWN);
            const auto temps = temperatures.Curve(w, 0);
            for (int c = 0; c < kChannels; ++c) {
                const auto curve = raw.Curve(w, c);
                m_doc.SetAmplifyRawData(w, c, {curve.begin(), curve.end()});
                const auto melt = meltRaw.Curve(w, c);
                m_doc.SetMeltRawData(w, c, {melt.begin(), melt.end()}, {temps.begin(), temps.end()});
            }
        }
    }
    CExperimentData& Document() { return m_doc; }

private:
    CExperimentData m_doc;
};

void BM_DocumentFullChain(benchmark::State& state)
{
    DocumentPlate plate;
    CExperimentData& doc = plate.Document();
    for (auto _ : state) {
        doc.ProcessAmplifyFluData(5);
        doc.ProcessMeltFluData();
        doc.GenerateCt(1, 1, 7);
    }
}
BENCHMARK(BM_DocumentFullChain)->Unit(benchmark::kMillisecond);

// The run monitor's per-data-point call on the collected cycles.
void BM_DocumentLiveDataPoint(benchmark::State& state)
{
    DocumentPlate plate;
    CExperimentData& doc = plate.Document();
    for (auto _ : state) {
        doc.ProcessAmplifyFluData(5);
        benchmark::DoNotOptimize(doc.GetAmplifyChannelCycleFluY(1, 5, 0, kCycles - 1));
    }
}
BENCHMARK(BM_DocumentLiveDataPoint)->Unit(benchmark::kMillisecond);

} // namespace
