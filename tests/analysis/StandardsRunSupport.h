#pragma once

// The two-fold standard series of a real run (tests/external/cyclonix/data), loaded into a
// document as an import does and processed with the automatic threshold.

#include "external/cyclonix/CExperimentData.h"
#include "tests/external/cyclonix/InstrumentData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<instrument::Reaction> ReadStandardsRun()
{
    return instrument::ReadAmplification(
        std::string(AMPLORA_SOURCE_DIR) +
        "/tests/external/cyclonix/data/standards_two_fold_amplification.csv");
}

// Wells 0..23 in file order; standards carry their quantities. Ct generated on delta Rn.
inline void LoadStandardsRun(CExperimentData& doc, const std::vector<instrument::Reaction>& reactions)
{
    ASSERT_EQ(reactions.size(), 24u);
    std::vector<std::vector<double>> lists;
    for (const instrument::Reaction& r : reactions) {
        lists.push_back(r.values);
    }
    auto* row = new tagAnaAmplifyPara;
    row->nThresholdMode = 0;
    doc.GetAnalysisPara()->AddAmplifyPara(row);
    ASSERT_EQ(doc.SetTubeData(lists.data(), static_cast<int>(lists.size()), 1), 0);
    doc.SetTubeInfoToBeAllProcessed();
    for (int w = 0; w < 24; ++w) {
        CTubeInfo* tube = doc.GetTubeInfoAt(w);
        const instrument::Reaction& r = reactions[w];
        tube->SetSampleType(r.strSampleType == "std"   ? SAMPLE_TYPE_STANDARD
                            : r.strSampleType == "ntc" ? SAMPLE_TYPE_NTC
                                                       : SAMPLE_TYPE_UNKNOWN);
        tube->GetTargetInfo(0)->SetQuantity(r.dQuantity, 0);
    }
    ASSERT_NE(doc.ProcessAmplifyFluData(5), 0);
    ASSERT_NE(doc.GenerateCt(1, 1, DATA_DELTA_RN), 0);
}
