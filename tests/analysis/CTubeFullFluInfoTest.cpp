#include "analysis/CTubeFullFluInfo.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Two records freeing the same arrays would be a double free: copying is refused.
static_assert(!std::is_copy_constructible_v<CTubeFullFluInfo>);
static_assert(!std::is_copy_assignable_v<CTubeFullFluInfo>);
static_assert(sizeof(CTubeFullFluInfo) == 15 * sizeof(void*));

void AllocateAll(CTubeFullFluInfo& record)
{
    for (auto*& series : record.m_pSeries) {
        series = new std::vector<double>[3] {
            {1.0, 2.0}, {3.0}, {}
        };
    }
    for (auto*& values : record.m_pValues) {
        values = new double[4]{};
    }
}

// The sanitizers check that every array, and every element of the growable arrays, is
// freed exactly once by Clear and by the destructor.
TEST(CTubeFullFluInfoTest, ReportsAllAllocatedOnlyWhenEveryArrayIsThere)
{
    CTubeFullFluInfo record;
    EXPECT_EQ(record.BeAllAllocated(), 0);
    AllocateAll(record);
    EXPECT_EQ(record.BeAllAllocated(), 1);
    for (int missing = 0; missing < 15; ++missing) {
        SCOPED_TRACE(missing);
        CTubeFullFluInfo partial;
        AllocateAll(partial);
        if (missing < CTubeFullFluInfo::kSeriesCount) {
            delete[] partial.m_pSeries[missing];
            partial.m_pSeries[missing] = nullptr;
        } else {
            delete[] partial.m_pValues[missing - CTubeFullFluInfo::kSeriesCount];
            partial.m_pValues[missing - CTubeFullFluInfo::kSeriesCount] = nullptr;
        }
        EXPECT_EQ(partial.BeAllAllocated(), 0);
    }
    record.Clear();
    EXPECT_EQ(record.BeAllAllocated(), 0);
    for (auto* series : record.m_pSeries) {
        EXPECT_EQ(series, nullptr);
    }
    for (auto* values : record.m_pValues) {
        EXPECT_EQ(values, nullptr);
    }
    record.Clear();
    AllocateAll(record);
}

} // namespace
