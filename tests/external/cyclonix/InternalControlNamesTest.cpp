/*
 * Checks how control names are recognised and how a well is judged from the negative flags of its
 * selected targets. The name list is shared by the whole process, so the first test puts back what
 * it replaced. The second builds a small well for each case and asks it the same four questions.
 */
#include "external/cyclonix/InternalControlNames.h"
#include "external/cyclonix/CTubeInfo.h"

#include <gtest/gtest.h>

TEST(InternalControlNamesTest, NamesMatchWithoutCaseOrBlanks)
{
    for (const char16_t* name : {u"IC", u"ic", u" Internal control ", u"内标", u"内参"}) {
        EXPECT_EQ(IsInternalControlName(CString(name)), 1) << CString(name).ToUtf8();
    }
    // The whole name must match: u"ICX" only begins with a known name, and u"Internal" is only
    // part of one.
    for (const char16_t* name : {u"", u"ICX", u"GAPDH", u"Internal"}) {
        EXPECT_EQ(IsInternalControlName(CString(name)), 0) << CString(name).ToUtf8();
    }

    // Setting the list replaces it instead of adding to it, so u"IC" stops matching until the
    // saved names are restored.
    const std::vector<CString> shipped = GetInternalControlNames();
    SetInternalControlNames({CString(u"RNase P")});
    EXPECT_EQ(IsInternalControlName(CString(u"rnase p")), 1);
    EXPECT_EQ(IsInternalControlName(CString(u"IC")), 0);
    SetInternalControlNames(shipped);
}

// A well with a target on FAM and the internal control on VIC; the third channel is not selected.
TEST(InternalControlNamesTest, WellJudgementFromTheTargetsFlags)
{
    struct Case
    {
        const char* name;
        int nTargetNegative, nControlNegative;
        int nExists, nAmplified, nPositiveGene, nAllPositive, nAllNegative;
    };
    const Case cases[] = {
        {"both amplified", 0, 0, 1, 1, 1, 1, 0},
        {"target only", 0, 1, 1, 0, 1, 0, 0},
        {"control only", 1, 0, 1, 1, 0, 0, 0},
        {"nothing", 1, 1, 1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        CTubeInfo well;
        well.InitDyeChannel(3);
        well.GetTargetInfo(0)->SetTargetName(u"GeneX");
        well.GetTargetInfo(1)->SetTargetName(u"IC");
        // This channel bears a control name and an amplified flag but stays unselected. If it
        // counted, the "nothing" case would report an amplified control and not all negative.
        well.GetTargetInfo(2)->SetTargetName(u"IC");
        well.GetTargetInfo(0)->SetBeSelected(1);
        well.GetTargetInfo(1)->SetBeSelected(1);
        well.GetTargetInfo(0)->m_bNegative = c.nTargetNegative;
        well.GetTargetInfo(1)->m_bNegative = c.nControlNegative;
        well.GetTargetInfo(2)->m_bNegative = 0; // not selected: never counts
        // Starting at -1 shows that the call writes the result itself, even when the answer is 0.
        int amplified = -1;
        EXPECT_EQ(well.IsExistInternalControl(amplified), c.nExists) << c.name;
        EXPECT_EQ(amplified, c.nAmplified) << c.name;
        EXPECT_EQ(well.IsExistPositiveExceptICGene(), c.nPositiveGene) << c.name;
        EXPECT_EQ(well.IsAllSelectedChannelPositive(), c.nAllPositive) << c.name;
        EXPECT_EQ(well.IsAllSelectedChannelNegative(), c.nAllNegative) << c.name;
    }
    // Without channels both "all" questions answer 0, not the vacuous yes.
    CTubeInfo empty;
    int amplified = -1;
    EXPECT_EQ(empty.IsExistInternalControl(amplified), 0);
    EXPECT_EQ(amplified, 0);
    EXPECT_EQ(empty.IsAllSelectedChannelPositive(), 0);
    EXPECT_EQ(empty.IsAllSelectedChannelNegative(), 0);
}
