#pragma once

#include "platform/CString.h"

#include <vector>

class CExperimentData;

// The sample-set workbook: one row per well with its sample fields (layout in README.md).
class CSampleSetWorkbook
{
public:
    static int Read(CExperimentData& document, const std::vector<int>& sampleTypes, const CString& path);
    static int Write(const CExperimentData& document, int vertical, int withSamples, const CString& path);
};
