/*
 * Copies run information whole and builds the texts derived from it, the data file's path and the
 * displayed times.
 */
#include "external/cyclonix/CExperimentInfo.h"

#include "external/cyclonix/CyclonixFormat.h"

void CExperimentInfo::CopyExperiment(const CExperimentInfo* other)
{
    if (other != nullptr && other != this) {
        *this = *other;
    }
}

CString CExperimentInfo::GetSaveDataFileName() const
{
    CString path = m_strFilePath;
    // An empty folder gets no slash, so the name stays relative: "data" and "run1" give
    // "data/run1.qstd", no folder gives "run1.qstd".
    if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/' && path[path.GetLength() - 1] != u'\\') {
        path += u'/';
    }
    return path + m_strExpName + u".qstd";
}

CString CExperimentInfo::GetStartTime() const
{
    return FormatLocalDateTime(m_tStartTime);
}

CString CExperimentInfo::GetEndTime() const
{
    return FormatLocalDateTime(m_tEndTime);
}
