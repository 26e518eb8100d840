/*
 * Answers how the parameter rows relate to channels and grid lines, so that the windows share one
 * rule for it. Row lookups take an optional document and give null when it is absent, while the
 * two counting functions give 0. Nothing here changes a row, but the lookups hand out pointers
 * through which a caller can.
 */
#include "analysis/AnalysisParaRows.h"

#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentCurves.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CyclonixTypes.h"

#include <algorithm>

bool IsAutoThreshold(const tagAnaAmplifyPara& row)
{
    return row.nThresholdMode == THRESHOLD_AUTO;
}

tagAnaAmplifyPara* GetChannelAmplifyRow(const CExperimentData* document, int channel)
{
    if (document == nullptr || document->GetAnalysisPara() == nullptr) {
        return nullptr;
    }
    return document->GetAnalysisPara()->GetAmplifyParaBy(channel);
}

tagAnaAmplifyPara* FindAmplifyRow(const CExperimentData* document, int well, int channel)
{
    if (document == nullptr) {
        return nullptr;
    }
    return CExperimentCurves::RowFor(*document, well, channel);
}

int GetChannelLineCount(const CDataAnalysisPara* para, int channelCount)
{
    if (para == nullptr) {
        return 0;
    }
    // The smaller count keeps the loop within the rows that exist. With 6 channels, 8 rows and
    // turbidity at index 5, rows 0 to 5 are visited and 5 lines result.
    const int channelRows = std::min(channelCount, para->GetAmplifyParaCount());
    int lines = 0;
    for (int i = 0; i < channelRows; ++i) {
        if (!para->GetAmplifyParaBy(i)->IsTurbidityRow()) {
            ++lines;
        }
    }
    return lines;
}

int GetCrosstalkEditSize(const CExperimentData* document)
{
    if (document == nullptr) {
        return 0;
    }
    // The same square the processing corrects: the turbidity channel is left out when it is the
    // last channel; an instrument without one has every channel's coefficients.
    const int channels = std::clamp(document->m_nChannelCount, 0, kMaxChannelCount);
    const int turbidity = CExperimentCurves::TurbidityChannel(*document);
    // Once clamped to 6 channels, turbidity at index 5 gives 5 and at index 2 gives 6. Testing
    // channels > 0 first keeps an index of -1 from matching an empty document and giving a side of
    // -1.
    return channels > 0 && turbidity == channels - 1 ? channels - 1 : channels;
}
