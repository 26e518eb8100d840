#pragma once

// A small analysed plate for the export tests: two channels (FAM, VIC), a few wells with known
// sample IDs, targets, Ct values and negative flags, raw curves the processing turns into every
// stage, and melt data when asked.

#include "analysis/tagExportSettings.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "platform/Colors.h"

#include <cmath>
#include <vector>

struct tagPlateTarget
{
    const char16_t* name;
    double ct;    // below 1: no Ct
    int negative; // the analysis' negative flag
};

class ExportTestPlate
{
public:
    static constexpr int kCycles = 40;

    ExportTestPlate()
    {
        document.InitDyeChannelInfo({u"FAM", u"VIC"}, {RGB(0, 0, 255), RGB(0, 255, 0)});
        document.SetProjectName(u"Proj");
        document.SetTester(u"Tess");
        document.SetReviewer(u"Rex");
    }

    // Well index, sample type, sample ID, one target per channel (a null name: not selected).
    CTubeInfo* SetWell(int index, int type, const CString& sampleId, tagPlateTarget fam, tagPlateTarget vic)
    {
        CTubeInfo* well = document.GetTubeInfoAt(index);
        well->SetSampleType(type);
        well->SetSampleID(sampleId);
        well->SetSampleName(u"Name " + sampleId);
        const tagPlateTarget targets[] = {fam, vic};
        for (int channel = 0; channel < 2; ++channel) {
            CDyeTargetInfo* target = well->GetTargetInfo(channel);
            target->SetBeSelected(targets[channel].name != nullptr ? 1 : 0);
            target->SetTargetName(targets[channel].name != nullptr ? targets[channel].name : u"");
            target->m_dCt = targets[channel].ct;
            target->m_bNegative = targets[channel].negative;
        }
        return well;
    }

    // Raw readings of every well that holds a sample: a sigmoid for FAM, flat for VIC.
    void AddRawCurves(int cycles = kCycles)
    {
        for (int k = 0; k < cycles; ++k) {
            std::vector<unsigned int> fam(96), vic(96);
            for (int w = 0; w < 96; ++w) {
                fam[w] =
                    static_cast<unsigned int>(1000.0 + w + 20000.0 / (1.0 + std::exp(-(k - 20.0 - w % 5))));
                vic[w] = 1500u + static_cast<unsigned int>(w);
            }
            document.AddAmplifyFluOriginalData(fam.data(), 96, 1);
            document.AddAmplifyFluOriginalData(vic.data(), 96, 2);
        }
    }

    void AddMeltCurves(int points)
    {
        for (int k = 0; k < points; ++k) {
            std::vector<unsigned int> values(96);
            for (int w = 0; w < 96; ++w) {
                values[w] = static_cast<unsigned int>(
                    5000.0 + 4000.0 / (1.0 + std::exp((60.0 + k * 0.5 - 80.0) * 1.5)));
            }
            for (int channelNo = 1; channelNo <= 2; ++channelNo) {
                document.AddMeltFluOriginalData(values.data(), 96, channelNo, 60.0 + k * 0.5);
            }
        }
    }

    CExperimentData document;
    tagExportSettings settings;
};
