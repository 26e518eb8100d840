/*
 * Checks how the wells of a sample group are condensed into one verdict, once for the report and
 * once for the result sheet. Each case fills a plate, collects the well indexes into a group, and
 * passes the counted wells and channels to both judgements, whose rules differ on purpose. Further
 * tests cover which wells are counted at all and the order in which groups are listed.
 */
#include "analysis/ResultJudgement.h"

#include "tests/analysis/ExportTestPlate.h"

#include <gtest/gtest.h>

namespace {

// Marks a channel without a target. In the cases below, a value such as 25.0 followed by 0 reads
// as amplified, and 0.0 followed by 1 as not amplified.
constexpr tagPlateTarget kResultJudgementOff{nullptr, 0.0, 1};

struct tagJudgementCase
{
    const char* what;
    std::vector<std::pair<tagPlateTarget, tagPlateTarget>> wells; // one well each, FAM and VIC
    const char16_t* sampleId;
    int sampleType;
    const char16_t* report;
    const char16_t* resultSheet;
};

CString Report(ExportTestPlate& plate, const tagSampleGroup& group)
{
    // The report judgement does not receive the sample id, so it has no special rule for control
    // groups: the positive controls below come out as "A,B" and the negative ones as "Invalid".
    return JudgeReportResult(GetCountedWells(plate.document, group), GetCountedChannels(plate.document, 2));
}

CString ResultSheet(ExportTestPlate& plate, const tagSampleGroup& group)
{
    // The sample id is passed here because groups named PC and NC are judged as controls, with
    // Pass or Fail instead of a list of targets.
    return JudgeResultSheetConclusion(group.strSampleId, GetCountedWells(plate.document, group),
                                      GetCountedChannels(plate.document, 2));
}

} // namespace

TEST(ResultJudgementTest, ReportAndResultSheetCallsFollowTheirOwnRules)
{
    // Positive targets are joined with a comma in the report and a semicolon in the result sheet.
    // An amplified IC is never listed as a positive: the first case has IC at 28.0 and still
    // yields just "A". It only decides between Negative and Invalid when no other target is
    // positive.
    const tagJudgementCase cases[] = {
        {"one positive, one negative target and an amplified internal control",
         {{{u"A", 25.0, 0}, {u"IC", 28.0, 0}}, {{u"B", 0.0, 1}, kResultJudgementOff}},
         u"S1",
         SAMPLE_TYPE_UNKNOWN,
         u"A",
         u"A"},
        {"two positives, first-seen order, each once",
         {{{u"B", 22.0, 0}, {u"A", 30.0, 0}}, {{u"A", 24.0, 0}, kResultJudgementOff}},
         u"S1",
         SAMPLE_TYPE_UNKNOWN,
         u"B,A",
         u"B;A"},
        {"no positive, internal control amplified",
         {{{u"A", 0.0, 1}, {u"IC", 27.0, 0}}},
         u"S1",
         SAMPLE_TYPE_UNKNOWN,
         u"Negative",
         u"Negative"},
        {"no positive, internal control failed",
         {{{u"A", 0.0, 1}, {u"IC", 0.0, 1}}},
         u"S1",
         SAMPLE_TYPE_UNKNOWN,
         u"Invalid",
         u"Invalid"},
        {"no positive and no internal control: the two sheets differ",
         {{{u"A", 0.0, 1}, kResultJudgementOff}},
         u"S1",
         SAMPLE_TYPE_UNKNOWN,
         u"Invalid",
         u"Negative"},
        // The result sheet looks at every well's internal control, not only the last one asked.
        {"internal control amplified in the first of two wells only",
         {{{u"A", 0.0, 1}, {u"IC", 27.0, 0}}, {{u"A", 0.0, 1}, {u"IC", 0.0, 1}}},
         u"S1",
         SAMPLE_TYPE_UNKNOWN,
         u"Negative",
         u"Negative"},
        {"positive controls, one with a negative channel",
         {{{u"A", 20.0, 0}, {u"B", 21.0, 0}}, {{u"A", 20.0, 0}, {u"B", 0.0, 1}}},
         u"PC",
         SAMPLE_TYPE_POSITIVE,
         u"A,B",
         u"Fail"},
        {"positive controls all positive",
         {{{u"A", 20.0, 0}, {u"B", 21.0, 0}}, {{u"A", 20.0, 0}, {u"B", 22.0, 0}}},
         u"PC",
         SAMPLE_TYPE_POSITIVE,
         u"A,B",
         u"Pass"},
        {"negative controls all negative",
         {{{u"A", 0.0, 1}, kResultJudgementOff}, {{u"A", 0.0, 1}, kResultJudgementOff}},
         u"NC",
         SAMPLE_TYPE_NEGATIVE,
         u"Invalid",
         u"Pass"},
        {"a group named NC holding an unknown sample",
         {{{u"A", 0.0, 1}, kResultJudgementOff}},
         u"NC",
         SAMPLE_TYPE_UNKNOWN,
         u"Invalid",
         u"Fail"},
    };
    for (const tagJudgementCase& c : cases) {
        // A fresh plate for each case, so that no well of the previous case is left over.
        ExportTestPlate plate;
        tagSampleGroup group{c.sampleId, {}};
        int index = 0;
        for (const auto& [fam, vic] : c.wells) {
            plate.SetWell(index, c.sampleType, c.sampleId, fam, vic);
            // Wells are filled from 0 upwards and the group lists the same indexes; the increment
            // comes last so that SetWell and the group agree.
            group.arrWell.push_back(index++);
        }
        EXPECT_EQ(Report(plate, group), c.report) << c.what;
        EXPECT_EQ(ResultSheet(plate, group), c.resultSheet) << c.what;
    }
}

TEST(ResultJudgementTest, CountedWellsLeaveOutEmptyWellsAndUnknownsWithoutId)
{
    ExportTestPlate plate;
    plate.SetWell(0, SAMPLE_TYPE_UNKNOWN, u"", {u"A", 20.0, 0}, kResultJudgementOff);
    plate.SetWell(1, SAMPLE_TYPE_STANDARD, u"", {u"A", 20.0, 0}, kResultJudgementOff);
    plate.SetWell(2, SAMPLE_TYPE_NONE, u"", {u"A", 20.0, 0}, kResultJudgementOff);
    // Only well 1 is left: well 0 is an unknown without an id, and well 2 has no sample type. A
    // standard is counted even without an id.
    const std::vector<const CTubeInfo*> wells = GetCountedWells(plate.document, {u"", {0, 1, 2}});
    ASSERT_EQ(wells.size(), 1u);
    EXPECT_EQ(wells[0]->m_nTubeIndex, 1);

    // A positive control group without a counted well has shown nothing and cannot pass.
    plate.SetWell(3, SAMPLE_TYPE_NONE, u"PC", {u"A", 20.0, 0}, kResultJudgementOff);
    EXPECT_EQ(ResultSheet(plate, {u"PC", {3}}), u"Fail");
}

TEST(ResultJudgementTest, GroupsFollowTheSampleIdOrder)
{
    ExportTestPlate plate;
    // Rows hold 12 wells, so index 1 is A2 and index 12 is B1. Order 1 goes along the rows and
    // meets A2 first; order 2 goes down the columns and meets B1 first.
    plate.SetWell(1, SAMPLE_TYPE_UNKNOWN, u"row first", kResultJudgementOff, kResultJudgementOff);  // A2
    plate.SetWell(12, SAMPLE_TYPE_UNKNOWN, u"col first", kResultJudgementOff, kResultJudgementOff); // B1
    const auto named = [&](int order) {
        std::vector<CString> ids;
        for (const tagSampleGroup& group : GetSampleGroups(plate.document, order)) {
            // Groups with an empty id are passed over, so that only the two named wells are
            // compared.
            if (!group.strSampleId.IsEmpty()) {
                ids.push_back(group.strSampleId);
            }
        }
        return ids;
    };
    EXPECT_EQ(named(1), (std::vector<CString>{u"row first", u"col first"}));
    EXPECT_EQ(named(2), (std::vector<CString>{u"col first", u"row first"}));
}
