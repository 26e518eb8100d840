// The analysis a user waits for after opening a finished experiment: 96 wells x 6 channels of
// 45 cycles through the analysis page's loading chain (processing, Ct, standard curve, result
// list, the curve charts filled and scaled). Target (release build): under 100 ms. Painting the
// charts afterwards is the chart benchmark's.
#include "analysis/CDataAnaDlg.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "workspace/CMiddleDlg.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kWells = 96;
constexpr int kChannels = 6;
constexpr int kCycles = 45;

double Fluorescence(int well, int channel, int cycle)
{
    const double midpoint = 18.0 + (well % 12) * 1.5 + channel;
    const double wobble = 15.0 * std::sin(well * 7.0 + channel * 3.0 + cycle);
    return 3000.0 + 4.0 * cycle + 9000.0 / (1.0 + std::exp(-(cycle - midpoint) / 1.5)) + wobble;
}

// A finished run: a ten-fold standard series in column 1 of every channel, unknowns elsewhere.
CExperimentData* FinishedRun()
{
    auto* doc = new CExperimentData;
    doc->InitDyeChannelInfo({u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"TexasRed"}, {});
    for (int c = 0; c < kChannels; ++c) {
        auto* row = new tagAnaAmplifyPara;
        row->nChannelNo = c + 1;
        row->strDye = doc->GetOneChannelDyeName(c);
        doc->GetAnalysisPara()->AddAmplifyPara(row);
    }
    for (int w = 0; w < kWells; ++w) {
        CTubeInfo* tube = doc->GetTubeInfoAt(w);
        const bool standard = w % 12 < 5;
        tube->SetSampleType(standard ? SAMPLE_TYPE_STANDARD : SAMPLE_TYPE_UNKNOWN);
        tube->SetSampleID(u"S");
        for (int c = 0; c < kChannels; ++c) {
            std::vector<double> curve(kCycles);
            for (int k = 0; k < kCycles; ++k) {
                curve[static_cast<size_t>(k)] = Fluorescence(w, c, k + 1);
            }
            doc->SetAmplifyRawData(w, c, curve);
            tube->GetTargetInfo(c)->SetBeSelected(1);
            if (standard) {
                tube->GetTargetInfo(c)->SetQuantity(std::pow(10.0, 6 - w % 12), 0);
            }
        }
    }
    return doc;
}

void BM_OpenFinishedExperiment(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    UiTestKit::Start();
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
    CLanguageInfo::GetInstance()->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
    CMiddleDlg window;
    window.SetExperimentData(FinishedRun());
    window.Create(129, nullptr);
    window.MoveWindow(0, 0, 1920, 921);
    CDataAnaDlg& page = window.GetDataAnaPage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.LoadExperiment());
        state.PauseTiming();
        UiTestKit::Pump();
        state.ResumeTiming();
    }
    state.counters["rows"] = page.GetResultList().m_list.GetRowCount();
    window.DestroyWindow();
}
BENCHMARK(BM_OpenFinishedExperiment)->Unit(benchmark::kMillisecond);

} // namespace
