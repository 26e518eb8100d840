/*
 * Turns the stored sex, age and collect date into display text, with empty text for values not
 * set.
 */
#include "external/cyclonix/CSampleInfo.h"

#include "external/language/CLanguageInfo.h"

namespace {

constexpr int kTextMale = 182;
constexpr int kTextFemale = 183;

} // namespace

CString CSampleInfo::GetSexualityString() const
{
    if (m_nSex != 1 && m_nSex != 2) {
        return CString();
    }
    return CLanguageInfo::GetInstance()->GetText(m_nSex == 1 ? kTextMale : kTextFemale);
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
    // Text without a space is returned whole.
    const int space = m_strCollectDate.Find(u' ');
    return space < 0 ? m_strCollectDate : m_strCollectDate.Left(space);
}

// On an object of a derived class this resets only the members declared here.
void CSampleInfo::ResetSampleInfo()
{
    const CSampleInfo blank;
    *this = blank;
}
