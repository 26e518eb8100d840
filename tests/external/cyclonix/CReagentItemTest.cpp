/*
 * Tests a whole project: how it is set up from the instrument's channels and the user's dyes, then
 * saved, read, copied and renamed. MakeFullProject supplies the sample for most tests, with values
 * that differ from the defaults so that a lost field shows up. The file tests write it with
 * SaveFile, and some then alter the SQLite file directly to produce one particular kind of damage.
 * A project that refuses a file must stay exactly as it was.
 */
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CSqliteDb.h"
#include "external/cyclonix/ProjectFile.h"
#include "external/devora/DevoraTypes.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Channel numbers count from 1 while the vector counts from 0. Excitation runs 470, 530, 590 and
// emission 520, 580, 640, so mixed-up channels would be noticed.
std::vector<tagScanChannelInfo> ThreeScanChannels()
{
    std::vector<tagScanChannelInfo> channels(3);
    const char16_t* dyes[] = {u"FAM", u"VIC", u"ROX"};
    for (int i = 0; i < 3; ++i) {
        channels[i].nChannel = i + 1;
        channels[i].strDye = dyes[i];
        channels[i].nExcitation = 470 + 60 * i;
        channels[i].nEmission = 520 + 60 * i;
    }
    return channels;
}

// A project with something in every field, names in two scripts.
CReagentItem MakeFullProject()
{
    // The user's dye is meant for channel 2 and takes the place of the instrument's VIC. It is
    // local to this function, so the returned project cannot rely on the object staying alive.
    CDBDyeInfo userDye(u"alice", 2, u"HEX", 0x00FF00);
    CReagentItem item;
    item.InitReagentItem({&userDye}, ThreeScanChannels());
    // The single quotes have a meaning in SQL and the name mixes two scripts; both must come back
    // from the database unchanged.
    item.SetName(u"新冠 N/ORF1ab 'assay'");
    item.SetUnit(u"μL");
    item.m_nType = 4;
    item.m_nReactionVolume = 25;
    item.GetChannelTargetBy(0)->AddTarget(u"ORF1ab");
    item.GetChannelTargetBy(0)->AddTarget(u"second target");
    item.GetChannelTargetBy(1)->AddTarget(u"N 基因");
    // One channel is switched off, as new projects have all of them selected.
    item.GetChannelTargetBy(2)->m_bSelected = 0;
    // A 3 by 3 matrix stored row by row: index 1 is row 0, column 1 with 0.14, and index 3 is row
    // 1, column 0 with 0.5. The values are not symmetric, so a transposed matrix would not compare
    // equal.
    const double crosstalk[9] = {0, 0.14, 0, 0.5, 0, 0.15, 0.03, 0, 0};
    item.SetCrossTalk(crosstalk, 3);

    CSegItemInfo hold;
    hold.m_strSegName = u"Segment 1";
    CStepItemInfo step;
    step.m_strStepName = u"Step 1";
    step.m_fTemperature = 95.0f;
    step.m_nHoldSec = 120;
    hold.m_lnkStep.AddTail(step);
    CSegItemInfo cycling;
    cycling.m_strSegName = u"程序段 2";
    cycling.m_nCycleNum = 40;
    // The same step object is used again. AddTail stores a copy, so the 95 degree step in the
    // first segment stays as it is, while values not set anew carry over: the second cycling step
    // also has 60.5 degrees, 30 seconds and the gradient.
    step.m_fTemperature = 60.5f;
    step.m_nHoldSec = 30;
    step.m_nCollectMode = CStepItemInfo::COLLECT_ONCE;
    step.m_bGradient = 1;
    step.m_fGradientUpper = 64.25f;
    cycling.m_lnkStep.AddTail(step);
    step.m_fRampRate = 1.5f;
    // One step of a protocol scans once per cycle.
    step.m_nCollectMode = CStepItemInfo::COLLECT_NONE;
    cycling.m_lnkStep.AddTail(step);
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(hold);
    protocol.AddTail(cycling);
    item.SetSegment(protocol);

    // Handed over to the analysis parameters and not deleted here. It follows the three rows made
    // for the channels, so its index is 3.
    auto* extra = new tagAnaAmplifyPara;
    extra->strDye = u"FAM";
    extra->strTarget = u"second target";
    extra->dCutOff = 35.25;
    extra->nThresholdMode = 1;
    item.m_pAnalysisPara->AddAmplifyPara(extra);
    item.m_pAnalysisPara->GetMeltCurveParaBy(1)->dMaxTemp = 92.5;
    return item;
}

TEST(ReagentItem, NewProjectFollowsTheInstrumentAndTheUsersDyes)
{
    CDBDyeInfo userDye(u"alice", 2, u"HEX", 0x00FF00);
    CReagentItem item;
    item.InitReagentItem({&userDye}, ThreeScanChannels());
    ASSERT_EQ(item.GetChannelTargetCount(), 3);
    // The user's HEX replaces VIC on channel 2; the other two channels keep the dyes of the
    // instrument.
    const char16_t* dyes[] = {u"FAM", u"HEX", u"ROX"};
    for (int i = 0; i < 3; ++i) {
        const CItemChannelInfo* channel = item.GetChannelTargetBy(i);
        EXPECT_EQ(channel->GetDyeName(), CString(dyes[i]));
        EXPECT_EQ(channel->m_nExcitation, 470 + 60 * i);
        EXPECT_EQ(channel->m_bSelected, 1);
        EXPECT_EQ(*item.GetLnkDyeName().GetAt(i), CString(dyes[i]));
        EXPECT_EQ(item.m_pAnalysisPara->GetAmplifyParaBy(i)->strDye, CString(dyes[i]));
        EXPECT_EQ(item.m_pAnalysisPara->GetMeltCurveParaBy(i)->nChannelNo, i + 1);
    }
    EXPECT_EQ(item.GetChannelTargetBy(3), nullptr);
    // The crosstalk matrix has one row and one column per channel and starts out with zeros.
    EXPECT_EQ(item.m_nCrossTalkDim, 3);
    EXPECT_EQ(item.GetCrossTalk(2, 2), 0.0);
    EXPECT_EQ(item.m_nReactionVolume, 20);
    EXPECT_EQ(item.GetBeEditable(), 1);
}

TEST(ReagentItem, FileRoundTripKeepsEveryPart)
{
    TempFolder folder;
    const CReagentItem saved = MakeFullProject();
    const CString path = CString::FromUtf8(folder.File("assay.qprj"));
    ASSERT_TRUE(saved.SaveFile(path));

    CReagentItem read;
    ASSERT_TRUE(read.OpenFile(path));
    EXPECT_TRUE(read == saved);
    // Single values are checked besides the comparison as a whole, since a part that operator==
    // passed over would otherwise go unnoticed.
    EXPECT_EQ(read.GetChannelTargetBy(0)->GetTargetName(1), CString(u"second target"));
    EXPECT_EQ(read.GetCrossTalk(1, 0), 0.5);
    EXPECT_EQ(read.m_lnkSegment.GetAt(1)->m_lnkStep.GetAt(1)->m_fRampRate, 1.5f);
    // Finds the extra row by target and dye together; FAM alone would also fit the row of channel
    // 1.
    EXPECT_EQ(read.m_pAnalysisPara->GetAmplifyParaByTarget(u"second target", u"FAM")->dCutOff, 35.25);
}

TEST(ReagentItem, CopiesAreDeepAndIndependent)
{
    const CReagentItem original = MakeFullProject();
    CReagentItem copy;
    copy.CopyFrom(&original);
    ASSERT_TRUE(copy == original);
    // Writes through the raw pointer: index 1 is row 0, column 1, the value read from the original
    // below. A shared buffer would show 9.0 there.
    copy.m_pCrossTalk[1] = 9.0;
    copy.GetChannelTargetBy(0)->SetTargetName(0, u"changed");
    copy.m_lnkSegment.GetAt(0)->m_lnkStep.GetAt(0)->m_fTemperature = 20.0f;
    copy.m_pAnalysisPara->GetAmplifyParaBy(0)->dCutOff = 1.0;
    EXPECT_EQ(original.GetCrossTalk(0, 1), 0.14);
    EXPECT_EQ(original.GetChannelTargetBy(0)->GetTargetName(0), CString(u"ORF1ab"));
    EXPECT_EQ(original.m_lnkSegment.GetAt(0)->m_lnkStep.GetAt(0)->m_fTemperature, 95.0f);
    EXPECT_EQ(original.m_pAnalysisPara->GetAmplifyParaBy(0)->dCutOff, 50.0);

    CReagentItem targetsOnly;
    // Takes over the channels with their targets and leaves the protocol alone, hence no segments.
    // Success is 0, a null source -1.
    EXPECT_EQ(targetsOnly.CopyChanTargetInfo(&original), 0);
    EXPECT_EQ(targetsOnly.GetChannelTargetCount(), 3);
    EXPECT_EQ(targetsOnly.m_lnkSegment.GetCount(), 0);
    EXPECT_EQ(targetsOnly.CopyChanTargetInfo(nullptr), -1);
}

TEST(ReagentItem, DyeChangeReachesEveryPlaceThatNamesTheChannel)
{
    CReagentItem item = MakeFullProject();
    // Index 0 is the FAM channel. Its dye is named in the channel, the amplification row, the melt
    // row, the dye list and the added row for the second target, and all of them have to follow.
    ASSERT_EQ(item.DyeNameChanged(0, u"SYBR"), 0);
    EXPECT_EQ(item.GetChannelTargetBy(0)->GetDyeName(), CString(u"SYBR"));
    EXPECT_EQ(item.m_pAnalysisPara->GetAmplifyParaBy(0)->strDye, CString(u"SYBR"));
    EXPECT_EQ(item.m_pAnalysisPara->GetAmplifyParaBy(3)->strDye, CString(u"SYBR"))
        << "extra row of the old dye";
    EXPECT_EQ(item.m_pAnalysisPara->GetMeltCurveParaBy(0)->strDye, CString(u"SYBR"));
    EXPECT_EQ(*item.GetLnkDyeName().GetAt(0), CString(u"SYBR"));
    EXPECT_EQ(item.GetChannelTargetBy(1)->GetDyeName(), CString(u"HEX"));
    // Valid indexes run from 0 to 2 for three channels, so both 3 and -1 are refused.
    EXPECT_EQ(item.DyeNameChanged(3, u"x"), -1);
    EXPECT_EQ(item.DyeNameChanged(-1, u"x"), -1);
}

TEST(ReagentItem, DamagedProjectFilesAreRefusedWithoutChangingTheProject)
{
    TempFolder folder;
    std::ofstream(folder.File("text.qprj"))
        << "a plain text file pretending to be a project file, long enough\n";
    {
        // The inner block ends the life of the database object before the file is read further
        // down. Identifier and tables are the expected ones, so only the version, one too high,
        // can be the reason for refusal.
        CSqliteDb newer;
        ASSERT_EQ(newer.Open(folder.File("newer.qprj"), kProjectFileApplicationId,
                             kProjectFileSchemaVersion + 1, CSqliteDb::OPEN_OR_CREATE, ProjectTablesSchema()),
                  CSqliteDb::OPEN_CREATED);
    }
    ASSERT_TRUE(MakeFullProject().SaveFile(CString::FromUtf8(folder.File("huge.qprj"))));
    {
        // Starts from a good project and changes one number. A dimension of 100000 would call for
        // 10 billion values, or 80 GB of doubles, where the project has only nine.
        CSqliteDb huge;
        ASSERT_EQ(huge.Open(folder.File("huge.qprj"), kProjectFileApplicationId, kProjectFileSchemaVersion,
                            CSqliteDb::OPEN_EXISTING),
                  CSqliteDb::OPEN_OK);
        ASSERT_TRUE(huge.Exec("UPDATE projects SET crosstalk_dim = 100000"));
    }
    ASSERT_TRUE(MakeFullProject().SaveFile(CString::FromUtf8(folder.File("notables.qprj"))));
    {
        // Identifier and version remain right, so the missing table has to be noticed while
        // reading.
        CSqliteDb broken;
        ASSERT_EQ(broken.Open(folder.File("notables.qprj"), kProjectFileApplicationId,
                              kProjectFileSchemaVersion, CSqliteDb::OPEN_EXISTING),
                  CSqliteDb::OPEN_OK);
        ASSERT_TRUE(broken.Exec("DROP TABLE project_steps"));
    }
    // A protocol no editor could make: it would run for centuries.
    ASSERT_TRUE(MakeFullProject().SaveFile(CString::FromUtf8(folder.File("cycles.qprj"))));
    {
        // The cycling segment has two steps of 30 seconds, so 2147483647 cycles of 60 seconds
        // would take about 4000 years. The value still fits an int, so only a limit on the
        // protocol can stop it.
        CSqliteDb endless;
        ASSERT_EQ(endless.Open(folder.File("cycles.qprj"), kProjectFileApplicationId,
                               kProjectFileSchemaVersion, CSqliteDb::OPEN_EXISTING),
                  CSqliteDb::OPEN_OK);
        ASSERT_TRUE(endless.Exec("UPDATE project_segments SET cycles = 2147483647"));
    }

    struct Case
    {
        const char* file;
        int result;
    };
    // The codes keep a missing file, a foreign one, a newer one and a damaged one apart.
    const Case cases[] = {
        {"missing.qprj", PROJECT_FILE_MISSING},  {"text.qprj", PROJECT_FILE_NOT_OURS},
        {"newer.qprj", PROJECT_FILE_NEWER},      {"huge.qprj", PROJECT_FILE_DAMAGED},
        {"notables.qprj", PROJECT_FILE_DAMAGED}, {"cycles.qprj", PROJECT_FILE_DAMAGED},
    };
    for (const Case& c : cases) {
        // The reader returns raw pointers, so after a failure the list must be empty, with no
        // partly read project left for the caller to free.
        std::vector<CReagentItem*> items;
        EXPECT_EQ(ReadProjectFile(CString::FromUtf8(folder.File(c.file)), items), c.result) << c.file;
        EXPECT_TRUE(items.empty());
        CReagentItem item = MakeFullProject();
        EXPECT_FALSE(item.OpenFile(CString::FromUtf8(folder.File(c.file))));
        // MakeFullProject builds the same project on each call, so a fresh one serves as the state
        // before the failed read.
        EXPECT_TRUE(item == MakeFullProject()) << c.file;
    }
}

} // namespace
