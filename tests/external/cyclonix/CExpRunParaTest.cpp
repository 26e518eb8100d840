#include "external/cyclonix/CExpRunPara.h"

#include <gtest/gtest.h>

// The temperature thread's reading of "reached" belongs to the block target it was taken under:
// one that a new target overtook must not mark the new target reached.
TEST(CExpRunParaTest, AReachedReadingCountsOnlyForTheTargetItWasTakenUnder)
{
    CExpRunPara para;
    const int oldTarget = para.GetTargetGeneration();
    para.SetTargetReached(1, oldTarget);
    EXPECT_EQ(para.m_nTargetReached, 1);

    para.NewBlockTarget();
    EXPECT_EQ(para.m_nTargetReached, 0) << "the old target's state is cleared";
    para.SetTargetReached(1, oldTarget);
    EXPECT_EQ(para.m_nTargetReached, 0) << "a reading begun before the new target is dropped";

    para.SetTargetReached(1, para.GetTargetGeneration());
    EXPECT_EQ(para.m_nTargetReached, 1);
}
