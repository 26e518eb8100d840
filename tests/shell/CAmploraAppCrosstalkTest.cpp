#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CPcrSimModel.h"
#include "shell/CAmploraApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kFam = 0;
constexpr int kVic = 2;
constexpr int kCycles = 40;

// The simulated instrument's plate through 40 cycles of denaturing and annealing, read at
// the anneal step: one vector of 96 readings per cycle and channel.
std::vector<std::array<std::vector<unsigned>, CPcrSimModel::kChannelCount>> RunPlate(CPcrSimModel& model)
{
    std::vector<std::array<std::vector<unsigned>, CPcrSimModel::kChannelCount>> scans;
    double now = 0.0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        model.SetBlockTargets(95.0f, 95.0f, 95.0f, 0.0f);
        now += 15.0;
        model.AdvanceTo(now);
        model.SetBlockTargets(60.0f, 60.0f, 60.0f, 0.0f);
        now += 30.0;
        model.AdvanceTo(now);
        model.Scan();
        auto& scan = scans.emplace_back();
        for (int channel = 0; channel < CPcrSimModel::kChannelCount; ++channel) {
            for (int well = 0; well < CPcrSimModel::kWellCount; ++well) {
                scan[channel].push_back(model.GetReading(well, channel));
            }
        }
    }
    return scans;
}

} // namespace

// The simulated instrument stands for one calibrated with the default crosstalk matrix: with
// every default setting, a FAM target at six loads beside a constant internal control on VIC
// leaves the empty channels without Ct and the control's Ct where it is, in both views.
TEST(CAmploraAppCrosstalkTest, DefaultMatrixCleansTheSimulatedInstrumentsSpillOver)
{
    CAmploraApp app;
    app.InitChannelTables();
    app.InitChannelDyeNames();
    app.InitFilterDefaults();
    app.InitCrosstalkDefaults();
    const int channels = app.m_nChannelCount;
    ASSERT_EQ(channels, CPcrSimModel::kChannelCount);

    const double loads[] = {1e7, 1e6, 1e5, 1e4, 1e3, 1e2};
    constexpr int kReplicates = 2;
    constexpr double kControlCopies = 1e4;
    CPcrSimModel model(11);
    std::vector<int> wells;
    for (int load = 0; load < 6; ++load) {
        for (int r = 0; r < kReplicates; ++r) {
            const int well = load * 12 + r;
            model.SetWellCopies(well, kFam, loads[load]);
            model.SetWellCopies(well, kVic, kControlCopies);
            wells.push_back(well);
        }
    }
    const auto scans = RunPlate(model);

    // The document as a new experiment on this instrument takes the program's defaults.
    CExperimentData doc;
    doc.SetChannelCount(channels);
    doc.SetChannelDyeName(app.m_dyeNames);
    std::vector<double> matrix(static_cast<size_t>(channels * channels));
    for (int i = 0; i < channels; ++i) {
        for (int j = 0; j < channels; ++j) {
            matrix[static_cast<size_t>(i * channels + j)] = app.m_ampCrosstalk[i][j];
        }
    }
    doc.SetChannelCrossTalkParam(matrix.data(), channels);
    doc.SetFilterList(app.m_filters);
    for (const tagAnaAmplifyPara& row : app.m_ampParams) {
        doc.GetAnalysisPara()->AddAmplifyPara(new tagAnaAmplifyPara(row));
    }
    for (const auto& scan : scans) {
        for (int channel = 0; channel < channels; ++channel) {
            ASSERT_EQ(
                doc.AddAmplifyFluOriginalData(scan[channel].data(), CPcrSimModel::kWellCount, channel + 1),
                0);
        }
    }
    for (int well : wells) {
        CTubeInfo* tube = doc.GetTubeInfoAt(well);
        tube->SetSampleType(SAMPLE_TYPE_UNKNOWN);
        for (int channel = 0; channel < channels; ++channel) {
            tube->GetTargetInfo(channel)->SetBeSelected(1);
        }
    }
    ASSERT_NE(doc.ProcessAmplifyFluData(5), 0);

    for (int code : {DATA_DELTA_RN, DATA_NORMALIZED}) {
        ASSERT_NE(doc.GenerateCt(1, 1, code), 0);
        std::vector<double> control;
        std::vector<double> target;
        for (int well : wells) {
            const CTubeInfo* tube = doc.GetTubeInfoAt(well);
            for (int channel : {1, 3, 4}) {
                EXPECT_EQ(tube->GetTargetInfo(channel)->m_dCt, 0.0)
                    << "code " << code << " well " << well << " channel " << channel;
            }
            target.push_back(tube->GetTargetInfo(kFam)->m_dCt);
            control.push_back(tube->GetTargetInfo(kVic)->m_dCt);
        }
        // On delta Rn the control's curves are the same in every well. Normalized, each curve is
        // divided by its own well's background, which the simulated wells vary by up to 8 % around
        // the same product: that alone moves a crossing by up to 0.12 cycle either way, noise aside.
        const double spread = code == DATA_DELTA_RN ? 0.2 : 0.35;
        const auto [low, high] = std::minmax_element(control.begin(), control.end());
        EXPECT_GT(*low, 15.0) << "code " << code;
        EXPECT_LE(*high - *low, spread)
            << "code " << code << ": internal control from " << *low << " to " << *high;
        // The loads themselves come out ten-fold apart (3.45 cycles at the simulated efficiency).
        for (size_t i = kReplicates; i + 1 < target.size(); i += kReplicates) {
            const double step = (target[i] + target[i + 1] - target[i - 2] - target[i - 1]) / 2.0;
            EXPECT_NEAR(step, 3.45, 0.4) << "code " << code << " load " << i / kReplicates;
        }
    }
}
