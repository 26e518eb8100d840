#pragma once

// The qualitative call of a sample: which of its targets are positive, and whether a sample
// without positives is negative or invalid, as the report sheets and the "Result" sheet give it.

#include "platform/CString.h"

#include <vector>

class CExperimentData;
class CTubeInfo;

// The wells that share one sample ID, in the order the report walks them.
struct tagSampleGroup
{
    CString strSampleId;
    std::vector<int> arrWell; // 0-based well indexes
};

// Groups in report order: sampleIdOrder 1 walks the plate row by row, other values column by
// column (the document's relation).
std::vector<tagSampleGroup> GetSampleGroups(CExperimentData& document, int sampleIdOrder);

// A well takes part in its group's call unless it holds no sample, or it is an unknown while the
// group has no sample ID.
bool IsCountedWell(const CTubeInfo& well, const CString& sampleId);
std::vector<const CTubeInfo*> GetCountedWells(const CExperimentData& document, const tagSampleGroup& group);

// Channels at least one well selects; channelCount limits them (the result sheet leaves out the
// turbidity channel).
std::vector<int> GetCountedChannels(const CExperimentData& document, int channelCount);

// Non-internal-control targets judged positive in the counted channels of the counted wells,
// first-seen order, each once. icAmplified (may be null) tells whether a selected internal control
// there was judged positive.
std::vector<CString> CollectPositiveTargets(const std::vector<const CTubeInfo*>& wells,
                                            const std::vector<int>& channels, bool* icAmplified);

CString JoinTexts(const std::vector<CString>& texts, const char16_t* separator);

// The report sheet's call: positives joined with ","; without any, "Negative" when an internal
// control amplified, else "Invalid" (also for an assay without internal control).
CString JudgeReportResult(const std::vector<const CTubeInfo*>& wells, const std::vector<int>& channels);

// The "Result" sheet's call: positives joined with ";"; without any, "Negative" when no well has
// an internal control or any well's internal control amplified, else "Invalid". Groups named
// "PC" and "NC" give "Pass" or "Fail" for their controls instead.
CString JudgeResultSheetConclusion(const CString& sampleId, const std::vector<const CTubeInfo*>& wells,
                                   const std::vector<int>& channels);
