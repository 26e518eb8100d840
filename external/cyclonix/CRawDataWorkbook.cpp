#include "external/cyclonix/CRawDataWorkbook.h"

#include "external/cyclonix/CExperimentData.h"

int CRawDataWorkbook::Read(const CString& /*path*/, std::vector<double>* /*lists*/, int /*listCount*/)
{
    return CExperimentData::FILE_CANNOT_READ;
}
