/*
 * Checks how a channel's threshold record picks one of its four lines from the kind and scale set
 * on it, and that copying and assigning carry its fields over.
 */
#include "analysis/CChanThreInfo.h"

#include <gtest/gtest.h>

TEST(CChanThreInfoTest, TheLineInUseFollowsKindAndScale)
{
    // inUse and partner are line indexes, where -1 stands for a null pointer.
    struct Case
    {
        int kind;
        int log;
        int inUse;
        int partner;
    };
    const Case cases[] = {{0, 0, 0, 2}, {1, 0, 1, 3},   {0, 1, 2, 0},
                          {1, 1, 3, 1}, {2, 0, -1, -1}, {-1, 0, -1, -1}};
    for (const Case& c : cases) {
        CChanThreInfo info;
        info.m_nKind = c.kind;
        info.m_nLog = c.log;
        CThreLineInfo* inUse = info.GetCurSelThreInfo();
        CThreLineInfo* partner = info.GetCurSelAssociatedThreInfo();
        EXPECT_EQ(inUse, c.inUse < 0 ? nullptr : &info.m_lines[c.inUse]) << c.kind << "/" << c.log;
        EXPECT_EQ(partner, c.partner < 0 ? nullptr : &info.m_lines[c.partner]) << c.kind << "/" << c.log;
    }
}

TEST(CChanThreInfoTest, CopiesKeepEveryFieldAndAutoFlagsAllFourLines)
{
    CChanThreInfo info;
    EXPECT_EQ(info.m_nChannel, -1);
    EXPECT_EQ(info.m_lines[3].m_nPenWidth, 2);
    EXPECT_EQ(info.m_lines[3].m_nSecondWidth, 4);
    EXPECT_EQ(info.m_lines[3].m_colour, 0xFF000000u);
    EXPECT_EQ(info.m_lines[3].m_dAutoValue, 0.1);
    EXPECT_EQ(info.m_lines[3].Value(), 0.1);
    info.m_nKind = 1;
    info.m_nLog = 1;
    info.m_nChannel = 4;
    info.m_strDye = u"ROX";
    info.m_strTarget = u"RNase P";
    info.m_lines[2].m_dManualValue = 3.5;
    info.m_lines[2].m_hitRect = RECT{1, 2, 3, 4};
    // Called before the copies are made, so the loop below finds its effect in them: m_bAuto 0 and
    // m_bRecompute 1 in the four lines.
    info.SetBeAutoThre(0);

    CChanThreInfo copy(info);
    CChanThreInfo assigned;
    // A const reference and a plain object can select different assignment operators, so both ways
    // are tried besides the copy constructor.
    const CChanThreInfo& constSource = info;
    assigned = constSource;
    CChanThreInfo assignedNonConst;
    assignedNonConst = info;
    for (CChanThreInfo* other : {&copy, &assigned, &assignedNonConst}) {
        EXPECT_EQ(other->m_nKind, 1);
        EXPECT_EQ(other->m_nLog, 1);
        EXPECT_EQ(other->m_nChannel, 4);
        EXPECT_EQ(other->m_strDye, CString(u"ROX"));
        EXPECT_EQ(other->m_strTarget, CString(u"RNase P"));
        EXPECT_EQ(other->m_lines[2].m_dManualValue, 3.5);
        EXPECT_EQ(other->m_lines[2].m_hitRect.bottom, 4);
        for (const CThreLineInfo& line : other->m_lines) {
            EXPECT_EQ(line.m_bAuto, 0);
            EXPECT_EQ(line.m_bRecompute, 1);
        }
    }
}
