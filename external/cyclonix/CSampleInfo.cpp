#include "external/cyclonix/CSampleInfo.h"

#include <mutex>

namespace {

std::mutex g_sexTextMutex;
CString g_strMale;
CString g_strFemale;

} // namespace

void CSampleInfo::SetSexualityTexts(const CString& male, const CString& female)
{
    std::lock_guard lock(g_sexTextMutex);
    g_strMale = male;
    g_strFemale = female;
}

CString CSampleInfo::GetSexualityString() const
{
    std::lock_guard lock(g_sexTextMutex);
    if (m_nSex == 1) {
        return g_strMale;
    }
    if (m_nSex == 2) {
        return g_strFemale;
    }
    return CString();
}

CString CSampleInfo::GetAgeString() const
{
    if (m_nAge <= 0) {
        return CString();
    }
    CString text;
    text.Format(u"%d", m_nAge);
    return text;
}

CString CSampleInfo::GetCollectYMD() const
{
    const int space = m_strCollectDate.Find(u' ');
    return space < 0 ? m_strCollectDate : m_strCollectDate.Left(space);
}

void CSampleInfo::ResetSampleInfo()
{
    const CSampleInfo blank;
    *this = blank;
}
