/*
 * Fills, copies and assigns the ten doubles of the record as one plain block, and a new record
 * starts with zeros.
 */
#include "analysis/CMeltTemInfo.h"

#include <algorithm>

CMeltTemInfo::CMeltTemInfo()
{
    std::fill(m_dValue, m_dValue + kFieldCount, 0.0);
}

CMeltTemInfo::CMeltTemInfo(const CMeltTemInfo& source)
{
    std::copy(source.m_dValue, source.m_dValue + kFieldCount, m_dValue);
}

void CMeltTemInfo::operator=(const CMeltTemInfo& source)
{
    std::copy(source.m_dValue, source.m_dValue + kFieldCount, m_dValue);
}

CMeltTemInfo::~CMeltTemInfo() = default;
