/*
 * Checks the grouping of measured points into one set per key and the averaging of repeated
 * measurements within a set. Points are added one at a time; AverageReplicates then fills the
 * set's line with one point per distinct x, and its return code tells why a set cannot be
 * averaged. The efficiency derived from a slope is checked separately.
 */
#include "analysis/ReplicateSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(ReplicateSetTest, ReplicatesOfOneQuantityBecomeOnePoint)
{
    std::vector<ReplicateSet> sets;
    AddReplicatePoint(sets, 2, 1.0, 30.1);
    AddReplicatePoint(sets, 0, 3.0, 20.0);
    AddReplicatePoint(sets, 2, 2.0, 27.0);
    AddReplicatePoint(sets, 2, 1.0, 29.9);
    const double x = 3.0;
    AddReplicatePoint(sets, 2, std::nextafter(x, 4.0), 23.0); // one bit apart: another point
    AddReplicatePoint(sets, 2, x, 23.5);

    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].nKey, 2) << "sets stand in order of their first point";
    ReplicateSet* set = FindReplicateSet(sets, 2);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(AverageReplicates(*set), AVERAGE_OK);
    ASSERT_EQ(set->line.nCount, 4);
    // Points keep the order in which their x first appeared and are not sorted, so the value just
    // above 3.0 stands before 3.0 itself. The first y is the mean of 30.1 and 29.9.
    const double expectedX[] = {1.0, 2.0, std::nextafter(x, 4.0), x};
    const double expectedY[] = {30.0, 27.0, 23.0, 23.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(set->line.pX[i], expectedX[i]) << i;
        EXPECT_NEAR(set->line.pY[i], expectedY[i], 1e-12) << i;
    }
}

TEST(ReplicateSetTest, FindRemoveAndBrokenSets)
{
    std::vector<ReplicateSet> sets;
    AddReplicatePoint(sets, 1, 1.0, 30.0);
    AddReplicatePoint(sets, 4, 1.0, 30.0);
    EXPECT_EQ(FindReplicateSet(sets, 3), nullptr);
    EXPECT_EQ(RemoveReplicateSet(sets, 3), REMOVE_SET_NONE);
    EXPECT_EQ(RemoveReplicateSet(sets, 1), REMOVE_SET_DONE);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].nKey, 4);

    ReplicateSet empty;
    EXPECT_EQ(AverageReplicates(empty), AVERAGE_NO_X);
    // One x but two lists of replicates, so the lists no longer pair up.
    ReplicateSet uneven = sets[0];
    uneven.arrReplicates.push_back({1.0});
    EXPECT_EQ(AverageReplicates(uneven), AVERAGE_SIZES_DIFFER);
    ReplicateSet noReplicates;
    noReplicates.arrX = {1.0, 2.0};
    noReplicates.arrReplicates = {{}, {4.0}};
    ASSERT_EQ(AverageReplicates(noReplicates), AVERAGE_OK);
    // An x without replicates gets 0.0 instead of a division by zero.
    EXPECT_EQ(noReplicates.line.pY[0], 0.0);
}

TEST(ReplicateSetTest, EfficiencyOfTheSlope)
{
    // 10^(-1/slope) - 1: for -3.3 that is 10^0.30303 - 1, about 1.0092.
    EXPECT_NEAR(EfficiencyOfSlope(-3.3), 1.0092330, 1e-7);
    EXPECT_NEAR(EfficiencyOfSlope(-1.0 / std::log10(2.0)), 1.0, 1e-12) << "doubling each cycle";
}

} // namespace
