/*
 * Checks that a new melt record is all zeros, and that copying and assigning carry over its whole
 * array of ten doubles.
 */
#include "analysis/CMeltTemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace {

TEST(CMeltTemInfoTest, StartsAtZeroAndCopiesAllTenFields)
{
    // Construct over garbage, so zeros cannot come from the storage.
    alignas(CMeltTemInfo) unsigned char storage[sizeof(CMeltTemInfo)];
    std::fill(std::begin(storage), std::end(storage), static_cast<unsigned char>(0x5A));
    CMeltTemInfo* fresh = new (storage) CMeltTemInfo;
    EXPECT_TRUE(std::all_of(fresh->m_dValue, fresh->m_dValue + 10, [](double v) { return v == 0.0; }));
    // Placement new built the object in a local buffer, so its destructor has to be called by
    // hand.
    fresh->~CMeltTemInfo();

    CMeltTemInfo source;
    for (int i = 0; i < CMeltTemInfo::kFieldCount; ++i) {
        // The values 1.5, 3.0 ... 15.0 all differ, so a skipped or swapped field shows.
        source.m_dValue[i] = 1.5 * (i + 1);
    }
    const CMeltTemInfo copied(source);
    CMeltTemInfo assigned;
    assigned = source;
    EXPECT_TRUE(std::equal(source.m_dValue, source.m_dValue + 10, copied.m_dValue));
    EXPECT_TRUE(std::equal(source.m_dValue, source.m_dValue + 10, assigned.m_dValue));
    static_assert(sizeof(CMeltTemInfo) == 10 * sizeof(double));
}

} // namespace
