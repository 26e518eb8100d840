/*
 * Manages two lists of heap-allocated rows, one for amplification and one for melting, which the
 * object owns through raw pointers. Copy construction and assignment both go through CopyFrom,
 * which frees the current rows and clones the source's. The add methods take over a caller's row,
 * while the count setters grow or shrink a list in place. Lookups hand out pointers into the
 * lists, valid only until that row is removed or the object is copied over.
 */
#include "external/cyclonix/CDataAnalysisPara.h"

CDataAnalysisPara::CDataAnalysisPara(const CDataAnalysisPara& other)
{
    CopyFrom(&other);
}

CDataAnalysisPara& CDataAnalysisPara::operator=(const CDataAnalysisPara& other)
{
    CopyFrom(&other);
    return *this;
}

CDataAnalysisPara::~CDataAnalysisPara()
{
    RemoveAllAmplifyPara();
    RemoveAllMeltCurvePara();
}

void CDataAnalysisPara::CopyFrom(const CDataAnalysisPara* other)
{
    // The self check is essential: the clearing below would otherwise delete the very rows about
    // to be copied. A null source leaves the present rows untouched.
    if (other == nullptr || other == this) {
        return;
    }
    RemoveAllAmplifyPara();
    RemoveAllMeltCurvePara();
    for (const auto* row : other->m_arrAmplifyPara) {
        m_arrAmplifyPara.push_back(new tagAnaAmplifyPara(*row));
    }
    for (const auto* row : other->m_arrMeltCurvePara) {
        m_arrMeltCurvePara.push_back(new tagAnaMeltCurvePara(*row));
    }
}

bool CDataAnalysisPara::operator==(const CDataAnalysisPara& other) const
{
    // Equal sizes must be settled first, because the loops below use one index for both objects.
    if (m_arrAmplifyPara.size() != other.m_arrAmplifyPara.size() ||
        m_arrMeltCurvePara.size() != other.m_arrMeltCurvePara.size()) {
        return false;
    }
    for (size_t i = 0; i < m_arrAmplifyPara.size(); ++i) {
        // Rows are compared by value, not by pointer, so a deep copy equals its source; the same
        // rows in another order do not.
        if (!(*m_arrAmplifyPara[i] == *other.m_arrAmplifyPara[i])) {
            return false;
        }
    }
    for (size_t i = 0; i < m_arrMeltCurvePara.size(); ++i) {
        if (!(*m_arrMeltCurvePara[i] == *other.m_arrMeltCurvePara[i])) {
            return false;
        }
    }
    return true;
}

tagAnaAmplifyPara* CDataAnalysisPara::GetAmplifyParaBy(int index) const
{
    return index >= 0 && index < GetAmplifyParaCount() ? m_arrAmplifyPara[index] : nullptr;
}

tagAnaAmplifyPara* CDataAnalysisPara::GetAmplifyParaByTarget(const CString& target, const CString& dye) const
{
    // The first row matching both names wins, so list order decides between duplicates.
    for (auto* row : m_arrAmplifyPara) {
        if (row->strTarget == target && row->strDye == dye) {
            return row;
        }
    }
    return nullptr;
}

tagAnaAmplifyPara* CDataAnalysisPara::GetAmplifyParaByDye(const CString& dye) const
{
    for (auto* row : m_arrAmplifyPara) {
        if (row->strDye == dye) {
            return row;
        }
    }
    return nullptr;
}

void CDataAnalysisPara::AddAmplifyPara(tagAnaAmplifyPara* row)
{
    if (row != nullptr) {
        m_arrAmplifyPara.push_back(row);
    }
}

void CDataAnalysisPara::DeleteOneAmplifyPara(int index)
{
    if (index < 0 || index >= GetAmplifyParaCount()) {
        return;
    }
    // The row is freed before its slot goes, and later rows move down: after deleting index 1, the
    // former index 2 is found at 1.
    delete m_arrAmplifyPara[index];
    m_arrAmplifyPara.erase(m_arrAmplifyPara.begin() + index);
}

int CDataAnalysisPara::SetAmplifyParaCount(int count)
{
    if (count < 0) {
        return -1;
    }
    // Shrinking removes rows from the end, so the leading rows keep their index and values.
    while (GetAmplifyParaCount() > count) {
        DeleteOneAmplifyPara(GetAmplifyParaCount() - 1);
    }
    while (GetAmplifyParaCount() < count) {
        auto* row = new tagAnaAmplifyPara;
        // The number is taken before the row is appended: with two rows present, the new one gets
        // channel 3.
        row->nChannelNo = GetAmplifyParaCount() + 1;
        m_arrAmplifyPara.push_back(row);
    }
    return count;
}

void CDataAnalysisPara::RemoveAllAmplifyPara()
{
    for (auto* row : m_arrAmplifyPara) {
        delete row;
    }
    m_arrAmplifyPara.clear();
}

tagAnaMeltCurvePara* CDataAnalysisPara::GetMeltCurveParaBy(int index) const
{
    return index >= 0 && index < GetMeltCurveParaCount() ? m_arrMeltCurvePara[index] : nullptr;
}

void CDataAnalysisPara::AddMeltCurvePara(tagAnaMeltCurvePara* row)
{
    if (row != nullptr) {
        m_arrMeltCurvePara.push_back(row);
    }
}

int CDataAnalysisPara::SetMeltCurveParaCount(int count)
{
    if (count < 0) {
        return -1;
    }
    while (GetMeltCurveParaCount() > count) {
        // The row must be deleted before pop_back discards the only pointer the list holds to it.
        delete m_arrMeltCurvePara.back();
        m_arrMeltCurvePara.pop_back();
    }
    while (GetMeltCurveParaCount() < count) {
        auto* row = new tagAnaMeltCurvePara;
        row->nChannelNo = GetMeltCurveParaCount() + 1;
        m_arrMeltCurvePara.push_back(row);
    }
    return count;
}

void CDataAnalysisPara::RemoveAllMeltCurvePara()
{
    for (auto* row : m_arrMeltCurvePara) {
        delete row;
    }
    m_arrMeltCurvePara.clear();
}
