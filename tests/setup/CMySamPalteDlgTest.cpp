/*
 * Checks the plate as a store of well records: loading and reading them, writing single fields,
 * setting channel targets, merging the selected wells and resetting them. Callers never hold the
 * plate's own records in these tests; they pass records in and read copies back by well index. The
 * integer results are part of the contract and differ from call to call, so they are compared
 * exactly. Selection matters here as input to the merge and clear operations, and because some
 * record changes also notify the parent.
 */
#include "PlateTestSupport.h"

#include "setup/SampleFieldId.h"

#include <functional>
#include <string>

// Every record operation on a plate that has no wells yet returns its code for what is missing.
TEST(PlateWithoutWellsTest, EveryOperationReturnsItsCodeForTheMissingPart)
{
    // Never created as a window and never given rows, so it has no wells for the calls to work on.
    CMySamPalteDlg plate;
    CTubeInfo record;
    std::vector<CTubeInfo*> one{&record};
    // The pointers all refer to one record, which is enough because only their number matters. It
    // would suit a full plate of 96, but this plate has no wells, so the count does not match.
    std::vector<CTubeInfo*> ninetySix(96, &record);
    std::vector<CTubeInfo> all;
    std::vector<int> list;
    struct Case
    {
        const char* call;
        // Wrapped in a function so that the call runs inside the loop, where a failure is reported
        // with its label.
        std::function<int()> run;
        int code;
    };
    // Codes have no common meaning across calls: -1 is a bad argument for some and missing wells
    // for others. Where both could apply, the argument is judged first. CopyTubesFrom shows the
    // order: a null source gives -1, a count of 0 gives -2, and only valid arguments get as far as
    // -3 for the missing wells.
    const Case cases[] = {
        {"SetTubes empty", [&] { return plate.SetTubes({}, FALSE); }, -1},
        {"SetTubes", [&] { return plate.SetTubes(one, FALSE); }, -2},
        {"SetTubesFromArray null", [&] { return plate.SetTubesFromArray(nullptr); }, -1},
        {"SetTubesFromArray count", [&] { return plate.SetTubesFromArray(&ninetySix); }, -2},
        {"CopyTubesFrom null", [&] { return plate.CopyTubesFrom(1, nullptr); }, -1},
        {"CopyTubesFrom n 0", [&] { return plate.CopyTubesFrom(0, &record); }, -2},
        {"CopyTubesFrom", [&] { return plate.CopyTubesFrom(1, &record); }, -3},
        {"GetTubeCopy -1", [&] { return plate.GetTubeCopy(-1, record); }, -1},
        {"GetTubeCopy 0", [&] { return plate.GetTubeCopy(0, record); }, -2},
        {"GetAllTubes", [&] { return plate.GetAllTubes(all); }, -1},
        {"GetSampleTypes", [&] { return plate.GetSampleTypes(list); }, -1},
        {"SetTubeField -1", [&] { return plate.SetTubeField(-1, FIELD_SAMPLE_NAME, u"x", 0, FALSE); }, -1},
        {"SetTubeField 0", [&] { return plate.SetTubeField(0, FIELD_SAMPLE_NAME, u"x", 0, FALSE); }, -2},
        {"SetChannelTargetAll -1", [&] { return plate.SetChannelTargetAll(-1, TRUE, u"FAM", u"T"); }, -1},
        {"SetChannelTargetAll", [&] { return plate.SetChannelTargetAll(0, TRUE, u"FAM", u"T"); }, -2},
        {"MergeSelectedTubes", [&] { return plate.MergeSelectedTubes(record); }, -1},
        {"ResetWells", [&] { return plate.ResetWells({0}, 0, 0); }, -1},
        {"ClearAllWells", [&] { return plate.ClearAllWells(); }, -1},
        {"ClearSelectedWells", [&] { return plate.ClearSelectedWells(); }, -1},
        {"CollectSelectedWells", [&] { return plate.CollectSelectedWells(list); }, -1},
        {"SetSelectedWells", [&] { return plate.SetSelectedWells({0}); }, -2},
        {"SetRowCount -1", [&] { return plate.SetRowCount(-1); }, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.code) << c.call;
    }
    // This getter has no result code, so an empty name is its answer when there are no wells.
    EXPECT_TRUE(plate.GetChannelDyeName(0).IsEmpty());
}

TEST_F(PlateTest, SetRowCountKeepsAnEqualPlateAndRebuildsAnother)
{
    // The name and the selection of well 10 serve as markers: they show whether the next call kept
    // the plate or rebuilt it.
    ASSERT_EQ(plate.SetTubeField(10, FIELD_SAMPLE_NAME, u"kept", 0, FALSE), 0);
    plate.SetSelectedWells({10});
    // The plate already has 8 rows, so the result is 1 for no change. Hosts can repeat the call
    // without losing records or selection.
    EXPECT_EQ(plate.SetRowCount(8), 1);
    CTubeInfo well;
    plate.GetTubeCopy(10, well);
    EXPECT_EQ(well.GetSampleName(), CString(u"kept"));
    EXPECT_EQ(Selected(), std::set<int>{10});

    // Another row count returns 0 and starts afresh: 4 rows of 12 make 48 empty wells, and the old
    // names and selection are gone even for wells that exist in both layouts.
    EXPECT_EQ(plate.SetRowCount(4), 0);
    EXPECT_EQ(plate.GetTubeCount(), 48);
    plate.GetTubeCopy(10, well);
    EXPECT_TRUE(well.GetSampleName().IsEmpty());
    // An empty well still carries its own position as its index.
    EXPECT_EQ(well.m_nTubeIndex, 10);
    EXPECT_TRUE(Selected().empty());
    // Indexes run from 0 to 47 now, so 48 is the first one refused.
    EXPECT_EQ(plate.GetTubeCopy(48, well), -2);
}

TEST_F(PlateTest, RecordsGoInAndOutIndexAligned)
{
    std::vector<CTubeInfo> records = Records({1, 2, 3});
    std::vector<CTubeInfo*> pointers = Pointers(records);
    pointers[1] = nullptr; // keeps what well 1 holds
    ASSERT_EQ(plate.SetTubeField(1, FIELD_SAMPLE_NAME, u"before", 0, FALSE), 0);
    // SetTubes accepts fewer records than the plate has wells and fills from well 0 on.
    // SetTubesFromArray below insists on the full number.
    pointers.resize(3);
    EXPECT_EQ(plate.SetTubes(pointers, TRUE), 0);
    std::vector<int> types;
    ASSERT_EQ(plate.GetSampleTypes(types), 0);
    EXPECT_EQ(types[0], 1);
    // The record for well 1 had type 2, but its pointer was replaced by null, so the well keeps
    // type 0.
    EXPECT_EQ(types[1], 0);
    EXPECT_EQ(types[2], 3);
    CTubeInfo well;
    plate.GetTubeCopy(1, well);
    EXPECT_EQ(well.GetSampleName(), CString(u"before"));

    std::vector<CTubeInfo> many = Records(std::vector<int>(100, SAMPLE_TYPE_STANDARD));
    EXPECT_EQ(plate.CopyTubesFrom(100, many.data()), 0); // only the plate's 96
    std::vector<CTubeInfo> out;
    ASSERT_EQ(plate.GetAllTubes(out), 0);
    ASSERT_EQ(out.size(), 96u);
    EXPECT_EQ(out[95].GetSampleType(), SAMPLE_TYPE_STANDARD);
    // The last well holds the record at the same position in the source; the four surplus records
    // are ignored.
    EXPECT_EQ(out[95].m_nTubeIndex, 95);

    std::vector<CTubeInfo> document = Records(std::vector<int>(96, SAMPLE_TYPE_NTC));
    std::vector<CTubeInfo*> array = Pointers(document);
    array[0] = nullptr;
    EXPECT_EQ(plate.SetTubesFromArray(&array), 0);
    plate.GetSampleTypes(types);
    // A null entry skips its well here too, so well 0 keeps the standard type from the copy
    // before.
    EXPECT_EQ(types[0], SAMPLE_TYPE_STANDARD);
    EXPECT_EQ(types[1], SAMPLE_TYPE_NTC);
    // With 95 entries for 96 wells the array is refused, where SetTubes would take a shorter list.
    array.pop_back();
    EXPECT_EQ(plate.SetTubesFromArray(&array), -2);
}

TEST_F(PlateTest, SetTubeFieldWritesEachWellFieldById)
{
    using Read = std::function<CString(const CTubeInfo&)>;
    // Turns numbers into text, so that one string comparison serves both the text fields and the
    // numeric ones.
    const auto number = [](int value) {
        CString text;
        text.Format(u"%d", value);
        return text;
    };
    struct Case
    {
        int id;
        CString text;
        // Used by the numeric fields; the others take their content from the text. Sample type is
        // a number that is set by its name, so those rows pass 0 here.
        int value;
        Read read;
        CString expected;
    };
    // The rows run in order on the same well. The type is therefore 2 when the unknown type name
    // arrives, and the expected 0 shows that such a name resets the type instead of leaving it.
    // Type names are accepted in Chinese as well as in English.
    const Case cases[] = {
        {FIELD_WELL_LABEL, u"X9", 0, [](const CTubeInfo& t) { return t.m_strTubeLabel; }, u"X9"},
        {FIELD_SAMPLE_TYPE, u"阳性对照", 0, [&](const CTubeInfo& t) { return number(t.GetSampleType()); },
         u"5"},
        {FIELD_SAMPLE_TYPE, u"Standard", 0, [&](const CTubeInfo& t) { return number(t.GetSampleType()); },
         u"2"},
        {FIELD_SAMPLE_TYPE, u"no such type", 0, [&](const CTubeInfo& t) { return number(t.GetSampleType()); },
         u"0"},
        {FIELD_TUBE_INTEGER, u"", 42, [&](const CTubeInfo& t) { return number(t.m_nTubeField); }, u"42"},
        {FIELD_SAMPLE_NAME, u"name", 0, [](const CTubeInfo& t) { return t.GetSampleName(); }, u"name"},
        {FIELD_SAMPLE_ID, u"id-1", 0, [](const CTubeInfo& t) { return t.GetSampleID(); }, u"id-1"},
        {FIELD_PATIENT_NAME, u"patient", 0, [](const CTubeInfo& t) { return t.GetPatientName(); },
         u"patient"},
        {FIELD_SEX, u"", 2, [&](const CTubeInfo& t) { return number(t.GetSexuality()); }, u"2"},
        {FIELD_AGE, u"", 37, [&](const CTubeInfo& t) { return number(t.GetAge()); }, u"37"},
        {FIELD_COLLECT_DATE, u"2026-01-02 03:04:05", 0, [](const CTubeInfo& t) { return t.GetCollectDate(); },
         u"2026-01-02 03:04:05"},
        {FIELD_PROPOSER, u"doctor", 0, [](const CTubeInfo& t) { return t.GetProposer(); }, u"doctor"},
        {FIELD_DEPARTMENT, u"dept", 0, [](const CTubeInfo& t) { return t.GetDepartment(); }, u"dept"},
        {FIELD_CASE_ID, u"case", 0, [](const CTubeInfo& t) { return t.GetCaseID(); }, u"case"},
        {FIELD_BED_NO, u"bed", 0, [](const CTubeInfo& t) { return t.GetBedNo(); }, u"bed"},
        {FIELD_HOSPITAL, u"hospital", 0, [](const CTubeInfo& t) { return t.GetHospital(); }, u"hospital"},
        {FIELD_CLINIC_ID, u"clinic", 0, [](const CTubeInfo& t) { return t.GetClinicID(); }, u"clinic"},
        {FIELD_COMMENTS, u"note", 0, [](const CTubeInfo& t) { return t.GetComments(); }, u"note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(plate.SetTubeField(7, c.id, c.text, c.value, TRUE), 0);
        CTubeInfo well;
        plate.GetTubeCopy(7, well);
        EXPECT_EQ(c.read(well), c.expected);
    }
    // Ids that are not well fields write nothing, and still succeed.
    std::vector<CTubeInfo> before;
    plate.GetAllTubes(before);
    // The casts give the braced list a single element type, which a range-based for needs to loop
    // over it.
    for (int id : {0, int(FIELD_NONE), int(FIELD_REPLICATE_NO), int(FIELD_HR_SAMPLE_CATEGORY), 99}) {
        EXPECT_EQ(plate.SetTubeField(7, id, u"text", 5, FALSE), 0) << id;
    }
    std::vector<CTubeInfo> after;
    plate.GetAllTubes(after);
    EXPECT_EQ(after[7].GetSampleName(), before[7].GetSampleName());
    EXPECT_EQ(after[7].m_nTubeField, before[7].m_nTubeField);
    // An index past the last well is an error, in contrast to an id that names no well field.
    EXPECT_EQ(plate.SetTubeField(96, FIELD_SAMPLE_NAME, u"x", 0, FALSE), -2);
}

TEST_F(PlateTest, ChannelTargetsAreSetOnWellsThatHaveTheChannel)
{
    std::vector<CTubeInfo> records = Records({}, 2);
    // Well 3 gets four channels while the other records keep two, which makes it the only well
    // with a channel 2.
    records[3].InitDyeChannel(4);
    plate.SetTubes(Pointers(records), FALSE);
    EXPECT_TRUE(plate.GetChannelDyeName(2).IsEmpty());

    // Succeeds although a single well has the channel; the wells without it are passed over.
    EXPECT_EQ(plate.SetChannelTargetAll(2, TRUE, u"ROX", u"Gene"), 0);
    // The name is found although wells 0 to 2 have no such channel, so the lookup does not rely on
    // the first well.
    EXPECT_EQ(plate.GetChannelDyeName(2), CString(u"ROX"));
    CTubeInfo well;
    plate.GetTubeCopy(3, well);
    EXPECT_EQ(well.GetSampleChannelSelectState(2), 1);
    EXPECT_EQ(well.GetTargetName(2), CString(u"Gene"));
    plate.GetTubeCopy(4, well);
    // The call must not add channels: well 4 still has two, and asking it for the third dye gives
    // an empty name.
    EXPECT_EQ(well.GetTargetCount(), 2);
    EXPECT_TRUE(well.GetDyeName(2).IsEmpty());
}

TEST_F(PlateTest, MergedRecordKeepsWhatAllSelectedWellsShare)
{
    std::vector<CTubeInfo> records = Records({}, 2);
    // Wells 1 and 2 are built to agree on name, age, hospital, first dye and the second channel's
    // selection. They differ in type, sample id, apply date and first target name, so both
    // outcomes of the merge can be seen in one record.
    for (int well : {1, 2}) {
        records[well].SetSampleType(well); // types 1 and 2
        records[well].SetSampleName(u"same");
        records[well].SetSampleID(well == 1 ? u"a" : u"b");
        records[well].SetAge(40);
        records[well].SetHospital(u"h");
        records[well].m_strApplyDate = well == 1 ? u"2026-01-01" : u"2026-01-02";
        records[well].GetTargetInfo(0)->SetDyeName(u"FAM");
        records[well].GetTargetInfo(0)->SetTargetName(well == 1 ? u"T1" : u"T2");
        records[well].GetTargetInfo(1)->SetBeSelected(1);
    }
    records[3].SetSampleType(SAMPLE_TYPE_UNKNOWN);
    // A third channel makes this well's target list differ in length from those of wells 1 and 2.
    records[3].InitDyeChannel(3);
    plate.SetTubes(Pointers(records), FALSE);

    CTubeInfo untouched;
    untouched.SetSampleName(u"untouched");
    // With nothing selected the result is 1 and the caller's record is not written, so the caller
    // must check the result before using it.
    EXPECT_EQ(plate.MergeSelectedTubes(untouched), 1);
    EXPECT_EQ(untouched.GetSampleName(), CString(u"untouched"));

    plate.SetSelectedWells({1, 2});
    CTubeInfo merged;
    // Neither well has comments, so this text must be overwritten; the merge replaces what the
    // record held before.
    merged.SetComments(u"stale");
    ASSERT_EQ(plate.MergeSelectedTubes(merged), 0);
    // Types 1 and 2 disagree, and a type cannot be left blank as text can, so a value of its own
    // marks the mixture.
    EXPECT_EQ(merged.GetSampleType(), SAMPLE_TYPE_MIXED);
    EXPECT_EQ(merged.GetSampleName(), CString(u"same"));
    EXPECT_TRUE(merged.GetSampleID().IsEmpty());
    EXPECT_TRUE(merged.GetComments().IsEmpty());
    EXPECT_EQ(merged.GetAge(), 40);
    EXPECT_EQ(merged.GetHospital(), CString(u"h"));
    EXPECT_TRUE(merged.m_strApplyDate.IsEmpty());
    ASSERT_EQ(merged.GetTargetCount(), 2);
    EXPECT_EQ(merged.GetDyeName(0), CString(u"FAM"));
    // Channels are merged field by field: the dye both wells share stays, while the target name
    // they disagree on is emptied.
    EXPECT_TRUE(merged.GetTargetName(0).IsEmpty());
    EXPECT_EQ(merged.GetSampleChannelSelectState(1), 1);

    plate.SetSelectedWells({1, 3}); // different target counts
    ASSERT_EQ(plate.MergeSelectedTubes(merged), 0);
    // Lists of 2 and 3 targets cannot be matched, so the result has none and the two from the
    // merge before are dropped. The other fields are still merged, as the shared type shows.
    EXPECT_EQ(merged.GetTargetCount(), 0);
    EXPECT_EQ(merged.GetSampleType(), SAMPLE_TYPE_UNKNOWN);

    plate.SetSelectedWells({2});
    ASSERT_EQ(plate.MergeSelectedTubes(merged), 0);
    EXPECT_EQ(merged.GetSampleType(), SAMPLE_TYPE_STANDARD);
    EXPECT_EQ(merged.GetSampleID(), CString(u"b"));
    // A single selected well has nothing to disagree with, so its values come through unchanged,
    // its index included.
    EXPECT_EQ(merged.m_nTubeIndex, 2);
}

TEST_F(PlateTest, ResetsClearTheirPartOfTheWellsAndKeepTheSelection)
{
    struct Case
    {
        int mode;
        bool typeCleared;
        bool nameCleared;
        bool labelCleared;
    };
    // Mode 0 clears type, name and label, mode 1 only the type and mode 2 only the name.
    const Case cases[] = {
        {0, true, true, true},
        {1, true, false, false},
        {2, false, true, false},
        {3, false, false, false}, // other modes change nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Refilled on each pass, because the modes before have already cleared parts of wells 5
        // and 6.
        std::vector<CTubeInfo> records = Records(std::vector<int>(96, SAMPLE_TYPE_POSITIVE));
        for (CTubeInfo& record : records) {
            record.SetSampleName(u"n");
            record.SetTubeLabel(u"l");
        }
        plate.SetTubes(Pointers(records), FALSE);
        plate.SetSelectedWells({5});
        host.messages.clear();
        // The list decides which wells are reset, not the selection: well 6 is reset without being
        // selected. Numbers outside the plate, such as -3 and 400, are skipped without changing
        // the result.
        EXPECT_EQ(plate.ResetWells({5, 6, -3, 400}, c.mode, CTubeInfo::RESET_ALL), 0);
        UiTestKit::Pump();
        // The parent is told once in all four modes, even in mode 3, which changes no record, and
        // although the selection itself stays the same.
        EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), 1);
        for (int well : {5, 6}) {
            CTubeInfo after;
            plate.GetTubeCopy(well, after);
            EXPECT_EQ(after.GetSampleType() == SAMPLE_TYPE_NONE, c.typeCleared);
            EXPECT_EQ(after.GetSampleName().IsEmpty(), c.nameCleared);
            EXPECT_EQ(after.m_strTubeLabel.IsEmpty(), c.labelCleared);
        }
        CTubeInfo other;
        plate.GetTubeCopy(7, other);
        EXPECT_EQ(other.GetSampleType(), SAMPLE_TYPE_POSITIVE);
        EXPECT_EQ(Selected(), std::set<int>{5});
    }
    // An empty list is an error with its own code, not a request to reset nothing.
    EXPECT_EQ(plate.ResetWells({}, 0, 0), -4);
}

TEST_F(PlateTest, ClearSelectedWellsTellsOnlyWhenAWellWasSelected)
{
    std::vector<CTubeInfo> records = Records(std::vector<int>(96, SAMPLE_TYPE_NEGATIVE));
    plate.SetTubes(Pointers(records), FALSE);
    // With no well selected the call still succeeds, so the result does not tell whether anything
    // was cleared.
    EXPECT_EQ(plate.ClearSelectedWells(), 0);
    UiTestKit::Pump();
    EXPECT_TRUE(host.messages.empty());

    // The first and the last well together cover both ends of the index range.
    plate.SetSelectedWells({0, 95});
    EXPECT_EQ(plate.ClearSelectedWells(), 0);
    UiTestKit::Pump();
    EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), 1);
    std::vector<int> types;
    plate.GetSampleTypes(types);
    EXPECT_EQ(types[0], SAMPLE_TYPE_NONE);
    EXPECT_EQ(types[95], SAMPLE_TYPE_NONE);
    EXPECT_EQ(types[1], SAMPLE_TYPE_NEGATIVE);
    std::vector<int> selected;
    // The records are emptied but the wells stay selected, so the user can go on working with
    // them. The numbers come back in ascending order.
    EXPECT_EQ(plate.CollectSelectedWells(selected), 0);
    EXPECT_EQ(selected, (std::vector<int>{0, 95}));
}
