#include "external/cyclonix/CExperimentFile.h"

#include "external/cyclonix/CExperimentData.h"

int CExperimentFile::Save(const CExperimentData& /*document*/, const CString& /*path*/, int /*kind*/)
{
    return CExperimentData::FILE_CANNOT_WRITE;
}

int CExperimentFile::Load(CExperimentData& /*document*/, const CString& /*path*/)
{
    return CExperimentData::FILE_CANNOT_READ;
}
