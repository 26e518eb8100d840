/*
 * Starts all pointers at null and frees them with array delete, so Clear and the destructor also
 * work on a partly allocated record.
 */
#include "analysis/CTubeFullFluInfo.h"

#include <algorithm>

CTubeFullFluInfo::CTubeFullFluInfo()
{
    std::fill(m_pSeries, m_pSeries + kSeriesCount, nullptr);
    std::fill(m_pValues, m_pValues + kValueCount, nullptr);
}

CTubeFullFluInfo::~CTubeFullFluInfo()
{
    Clear();
}

int CTubeFullFluInfo::BeAllAllocated() const
{
    const auto allocated = [](const auto* pointer) { return pointer != nullptr; };
    return std::all_of(m_pSeries, m_pSeries + kSeriesCount, allocated) &&
                   std::all_of(m_pValues, m_pValues + kValueCount, allocated)
               ? 1
               : 0;
}

void CTubeFullFluInfo::Clear()
{
    // The loop variable refers to the member itself, so the reset sticks and a second Clear frees
    // nothing.
    for (auto*& series : m_pSeries) {
        delete[] series;
        series = nullptr;
    }
    for (auto*& values : m_pValues) {
        delete[] values;
        values = nullptr;
    }
}
