/*
 * Checks how CExperimentData reads and writes Excel workbooks, using real files in a temporary
 * folder. Two helpers build input workbooks with libxl, and the tests pass their paths to the
 * reader and compare the returned status code and the data it filled in. The sample set round trip
 * instead lets one CExperimentData export a workbook and a second one import it. Each test
 * declares its own TempFolder before it writes anything, because every path used comes from that
 * folder.
 */
#include "tests/support/TempFolder.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

namespace {

// Writes a one-sheet workbook; `fill` writes the cells.
void WriteBook(const std::string& path, const std::function<void(libxl::Sheet&)>& fill)
{
    // The wide XML factory makes an xlsx book, which is why the callers use that extension and
    // char16_t text.
    libxl::BookPtr book(xlCreateXMLBookW());
    libxl::Sheet* sheet = book->addSheet(u"Sheet1");
    fill(*sheet);
    // A failed ASSERT leaves only this helper, not the calling test, which would then go on with
    // no usable workbook.
    ASSERT_TRUE(book->save(CString::FromUtf8(path).GetString())) << book->errorMessage();
}

using TextRows = std::vector<std::vector<const char16_t*>>;

// Writes a one-sheet workbook of text cells, row by row from the top left.
void WriteTextBook(const std::string& path, const TextRows& rows)
{
    WriteBook(path, [&rows](libxl::Sheet& sheet) {
        for (size_t row = 0; row < rows.size(); ++row) {
            for (size_t col = 0; col < rows[row].size(); ++col) {
                sheet.writeStr(static_cast<int>(row), static_cast<int>(col), rows[row][col]);
            }
        }
    });
}

TEST(CExperimentWorkbookTest, RawDataColumnsBecomeValueListsUpToTheirFirstGap)
{
    TempFolder folder;
    const std::string path = folder.File("Run True.xlsx");
    // Row 0 holds headers, column 0 the cycle numbers, and columns 1 to 20 the wells. A value is
    // 1000 + well * 10 + cycle, so a swapped row or column shows up: well 19 at cycle 39 gives
    // 1229.
    WriteBook(path, [](libxl::Sheet& sheet) {
        sheet.writeStr(0, 0, u"Cycle");
        for (int well = 0; well < 20; ++well) {
            sheet.writeStr(0, well + 1, u"well");
            for (int cycle = 0; cycle < 40; ++cycle) {
                // The cycle number does not depend on the well, so each pass of the outer loop
                // rewrites column 0 with the same values.
                sheet.writeNum(cycle + 1, 0, cycle + 1);
                sheet.writeNum(cycle + 1, well + 1, 1000.0 + well * 10 + cycle);
            }
        }
        // Column 22 (list 21) stops at a text cell.
        sheet.writeNum(1, 22, 5.0);
        sheet.writeNum(2, 22, 6.0);
        sheet.writeStr(3, 22, u"end");
        sheet.writeNum(4, 22, 7.0);
    });
    // The -1.0 in every list shows that the reader clears old content, since lists without data
    // must come back empty rather than untouched.
    std::vector<std::vector<double>> lists(64, std::vector<double>{-1.0});
    CExperimentData doc;
    ASSERT_EQ(doc.ReadOriginalDataFromExcel(CString::FromUtf8(path), lists.data(), 64), 0);
    EXPECT_EQ(lists[0].size(), 40u);
    EXPECT_EQ(lists[19][39], 1000.0 + 190 + 39);
    // Column 21 was never written, so its list is empty, yet the reader still goes on to column
    // 22.
    EXPECT_TRUE(lists[20].empty());
    // The 7.0 below the text cell is left out: a list ends at its first non-numeric cell and does
    // not resume.
    EXPECT_EQ(lists[21], (std::vector<double>{5.0, 6.0}));
    EXPECT_TRUE(lists[63].empty());

    EXPECT_EQ(doc.ReadOriginalDataFromExcel(CString::FromUtf8(folder.File("none.xlsx")), lists.data(), 64),
              CExperimentData::FILE_NOT_FOUND);
    const std::string text = folder.File("text.xlsx");
    std::ofstream(text) << "plain text";
    EXPECT_EQ(doc.ReadOriginalDataFromExcel(CString::FromUtf8(text), lists.data(), 64),
              CExperimentData::FILE_NOT_OURS);
    EXPECT_EQ(doc.ReadOriginalDataFromExcel(CString::FromUtf8(path), nullptr, 64),
              CExperimentData::FILE_BAD_ARGUMENT);
}

TEST(CExperimentWorkbookTest, ASampleSetExportedFromOnePlateFillsAnother)
{
    TempFolder folder;
    CExperimentData source;
    CTubeInfo* a1 = source.GetTubeInfoAt(0);
    a1->m_eSampleType = SAMPLE_TYPE_UNKNOWN;
    a1->SetSampleID(u"样本-001");
    a1->SetSampleName(u"咽拭子");
    a1->SetPatientName(u"张三");
    a1->SetSexuality(2);
    a1->SetAge(37);
    a1->SetCollectDate(u"2026-12-16 08:30:00");
    a1->SetHospital(u"第一医院");
    a1->SetComments(u"复检");
    // Wells are numbered row by row with 12 to a row, so index 0 is A1 and index 12 is B1.
    CTubeInfo* b1 = source.GetTubeInfoAt(12);
    b1->m_eSampleType = SAMPLE_TYPE_UNKNOWN;
    b1->SetSampleID(u"样本-002");

    // Both layouts of the export must import to the same wells.
    for (int vertical = 0; vertical < 2; ++vertical) {
        SCOPED_TRACE(vertical);
        const CString path = CString::FromUtf8(folder.File("set" + std::to_string(vertical) + ".xlsx"));
        ASSERT_EQ(source.ExportSampleSetInfo(vertical, 1, path), 0);

        CExperimentData target;
        std::vector<int> types(96, SAMPLE_TYPE_NONE);
        // The source well is UNKNOWN but POSITIVE is passed here and expected below, so the
        // imported type comes from this vector and not from the source plate.
        types[0] = SAMPLE_TYPE_POSITIVE;
        types[12] = SAMPLE_TYPE_UNKNOWN;
        ASSERT_EQ(target.InputSampleSetInfo(types, path), 0);
        const CTubeInfo* t = target.GetTubeInfoAt(0);
        EXPECT_EQ(t->m_eSampleType, SAMPLE_TYPE_POSITIVE);
        EXPECT_EQ(t->GetSampleID(), CString(u"样本-001"));
        EXPECT_EQ(t->GetSampleName(), CString(u"咽拭子"));
        EXPECT_EQ(t->GetPatientName(), CString(u"张三"));
        EXPECT_EQ(t->GetSexuality(), 2);
        EXPECT_EQ(t->GetAge(), 37);
        EXPECT_EQ(t->GetCollectDate(), CString(u"2026-12-16 08:30:00"));
        EXPECT_EQ(t->GetHospital(), CString(u"第一医院"));
        EXPECT_EQ(t->GetComments(), CString(u"复检"));
        EXPECT_EQ(target.GetTubeInfoAt(12)->GetSampleID(), CString(u"样本-002"));
        // A2 had no sample ID in the source and must not pick one up from its neighbours.
        EXPECT_TRUE(target.GetTubeInfoAt(1)->GetSampleID().IsEmpty());
    }
}

TEST(CExperimentWorkbookTest, BadSampleSetsAreRefusedBeforeAnyWellChanges)
{
    struct Case
    {
        const char* name;
        TextRows rows;
        int expected;
    };
    // In the two bad-well cases a valid A1 row with a new ID comes first, so an importer that
    // wrote wells while still reading would already have replaced the old ID. I1 fails because a
    // 96-well plate ends at row H, and a1 counts as a repeat of A1 because case is ignored.
    const Case cases[] = {
        {"no well column", {{u"Sample ID"}, {u"x"}}, CExperimentData::SAMPLE_SET_NO_HEADER},
        {"well outside the plate",
         {{u"Well", u"Sample ID"}, {u"A1", u"new"}, {u"I1"}},
         CExperimentData::SAMPLE_SET_BAD_WELL},
        {"same well twice",
         {{u"well", u"Sample ID"}, {u"A1", u"new"}, {u"a1"}},
         CExperimentData::SAMPLE_SET_DUPLICATE_WELL},
        {"no well rows", {{u"Well"}}, CExperimentData::SAMPLE_SET_EMPTY},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".xlsx");
        WriteTextBook(path, c.rows);
        CExperimentData doc;
        doc.GetTubeInfoAt(0)->m_eSampleType = SAMPLE_TYPE_UNKNOWN;
        doc.GetTubeInfoAt(0)->SetSampleID(u"old");
        std::vector<int> types(96, SAMPLE_TYPE_UNKNOWN);
        EXPECT_EQ(doc.InputSampleSetInfo(types, CString::FromUtf8(path)), c.expected);
        EXPECT_EQ(doc.GetTubeInfoAt(0)->GetSampleID(), CString(u"old"));
    }
    CExperimentData doc;
    // The type list is empty here and in the next check, yet the result still names the problem
    // with the file.
    EXPECT_EQ(doc.InputSampleSetInfo({}, CString::FromUtf8(folder.File("missing.xlsx"))),
              CExperimentData::SAMPLE_SET_CANNOT_OPEN);
    const std::string text = folder.File("text.xlsx");
    std::ofstream(text) << "plain text";
    EXPECT_EQ(doc.InputSampleSetInfo({}, CString::FromUtf8(text)), CExperimentData::SAMPLE_SET_BAD_FILE);
    // Without a chooser there is no path to ask for.
    EXPECT_EQ(doc.InputSampleSetInfo(std::vector<int>(96, 1)), CExperimentData::SAMPLE_SET_NO_PATH);
}

} // namespace
