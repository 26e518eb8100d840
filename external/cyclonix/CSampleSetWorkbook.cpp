#include "external/cyclonix/CSampleSetWorkbook.h"

#include "external/cyclonix/CExperimentData.h"

int CSampleSetWorkbook::Read(CExperimentData& /*document*/, const std::vector<int>& /*sampleTypes*/,
                             const CString& /*path*/)
{
    return CExperimentData::SAMPLE_SET_CANNOT_OPEN;
}

int CSampleSetWorkbook::Write(const CExperimentData& /*document*/, int /*vertical*/, int /*withSamples*/,
                              const CString& /*path*/)
{
    return CExperimentData::FILE_CANNOT_WRITE;
}
