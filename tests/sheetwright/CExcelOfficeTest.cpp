/*
 * Runs the workbook exports of CExcelOffice against files in a temporary folder and reads the
 * results back through WorkbookContent. The exports append, so many tests call one twice and check
 * that the second table starts right below the first. A parameterised test compares a rich
 * workbook before and after an append, using a Python script, to show that nothing it held is
 * lost. The last tests cover the refusals and failures: a file held open, arguments with nothing
 * to write, a file that is no workbook and a folder that does not exist.
 */
#include "sheetwright/Sheetwright.h"

#include "WorkbookContent.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Counts up from first, so Sequence(3, 10) gives 10, 11, 12. Consecutive values let a test tell
// from a cell's content which element landed there.
CUIntArray Sequence(int count, UINT first = 1)
{
    CUIntArray values;
    for (int i = 0; i < count; ++i) {
        values.Add(first + static_cast<UINT>(i));
    }
    return values;
}

CString Path(const std::string& path)
{
    return CString(path.c_str());
}

// Checks the shape only, since the time of the export is not known to the test: each d stands for
// one digit and the other characters must match as they are. "2024-01-05 09:07:03" passes,
// "2024-1-5 9:07:03" fails on its length, and a month of 99 would pass.
bool IsTimeText(const std::string& text)
{
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        // The cast is needed because std::isdigit is undefined for negative char values, which
        // bytes of UTF-8 text can be.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// Every test gets its own folder, and book names a file that does not exist until an export makes
// it. folder must stay declared above book, whose initialiser calls it.
class CExcelOfficeTest : public ::testing::Test
{
protected:
    TempFolder folder;
    CExcelOffice office;
    std::string book = folder.File("values.xlsx");
};

TEST_F(CExcelOfficeTest, SingleValuesAppendOneRowPerCallFromRowOneOfANewFile)
{
    // Each call adds one row, with the time in A and the value in B. 2147483647 is the largest
    // signed 32-bit value and must come back with all its digits.
    for (int value : {7, -3, 2147483647}) {
        ASSERT_EQ(office.SaveDataByOle(value, Path(book), 0), 1);
    }
    const WorkbookContent content = WorkbookContent::Read(book);
    ASSERT_TRUE(content.loaded);
    // Three calls must share one sheet: the later ones find "Data" and do not add it again.
    EXPECT_EQ(std::count(content.sheets.begin(), content.sheets.end(), "Data"), 1);
    EXPECT_EQ(content.Cell("Data", "B1"), "7");
    EXPECT_EQ(content.Cell("Data", "B2"), "-3");
    EXPECT_EQ(content.Cell("Data", "B3"), "2147483647");
    for (const char* cell : {"A1", "A2", "A3"}) {
        EXPECT_TRUE(IsTimeText(content.Cell("Data", cell))) << cell << ": " << content.Cell("Data", cell);
    }
    EXPECT_EQ(content.UsedRows("Data"), 3);
}

TEST_F(CExcelOfficeTest, IndexValueRowsGoBelowTheUsedRangeAsSigned32BitValues)
{
    // The first call writes four rows, 1 to 4, so the second starts at row 5. The index in column
    // A counts within a call, which is why A5 is 1 again. 4294967295 has all 32 bits set and reads
    // as -1 when signed.
    CUIntArray first = Sequence(3, 10);
    first.Add(4294967295u); // written as a signed 32-bit value
    ASSERT_EQ(office.SaveDataByOle(first, Path(book), 0), 1);
    ASSERT_EQ(office.SaveDataByOle(Sequence(2, 50), Path(book), 0), 1);

    const WorkbookContent content = WorkbookContent::Read(book);
    ASSERT_TRUE(content.loaded);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A1", "1"},  {"B1", "10"}, {"A3", "3"},  {"B3", "12"}, {"A4", "4"},
        {"B4", "-1"}, {"A5", "1"},  {"B5", "50"}, {"A6", "2"},  {"B6", "51"}};
    for (const auto& [cell, value] : expected) {
        EXPECT_EQ(content.Cell("Data", cell), value) << cell;
    }
    EXPECT_EQ(content.UsedRows("Data"), 6);
}

TEST_F(CExcelOfficeTest, ColumnBlockLaysValuesDownColumnsAndPadsTheBlockWithZeros)
{
    // 100 values at 40 to a column begin three columns, and zeros fill the block out to Z. With a
    // title row and a time row above the values it takes 2 + 40 = 42 rows, so the next block has
    // its title in row 43 and its values from row 45.
    ASSERT_EQ(office.SaveDataByOleNCol(Sequence(100), Path(book), 40, 0), 1);
    ASSERT_EQ(office.SaveDataByOleNCol(Sequence(5, 900), Path(book), 2, 0), 1);

    const WorkbookContent content = WorkbookContent::Read(book);
    ASSERT_TRUE(content.loaded);
    EXPECT_EQ(content.Cell("Data", "A1"), "QPCR 原始数据");
    EXPECT_TRUE(content.merges.count("Data!A1:B1"));
    EXPECT_EQ(content.Cell("Data", "A2"), "获取时间:");
    EXPECT_TRUE(IsTimeText(content.Cell("Data", "B2")));
    // Values 1..40 in A3:A42, 41..80 in B, 81..100 then 20 zeros in C, zeros to Z, nothing after.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A3", "1"},    {"A42", "40"}, {"B3", "41"}, {"B42", "80"}, {"C3", "81"},
        {"C22", "100"}, {"C23", "0"},  {"C42", "0"}, {"Z42", "0"},  {"D3", "0"}};
    for (const auto& [cell, value] : expected) {
        EXPECT_EQ(content.Cell("Data", cell), value) << cell;
    }
    EXPECT_FALSE(content.Has("Data", "AA3"));
    EXPECT_FALSE(content.Has("Data", "A43") && content.Cell("Data", "A43") != "QPCR 原始数据");
    // The second block starts right below the first.
    EXPECT_EQ(content.Cell("Data", "A43"), "QPCR 原始数据");
    EXPECT_TRUE(content.merges.count("Data!A43:B43"));
    EXPECT_EQ(content.Cell("Data", "A45"), "900");
    EXPECT_EQ(content.Cell("Data", "A46"), "901");
    // With two rows to a column, 900 and 901 go to A, 902 and 903 to B, and 904 to C, with a zero
    // below it.
    EXPECT_EQ(content.Cell("Data", "C45"), "904");
    EXPECT_EQ(content.Cell("Data", "Z46"), "0");
}

// One export and the edge it should have: lastColumn is the last column of the zero padding, and
// firstMissingColumn, the one right after it, must hold no cell.
struct BlockWidthCase
{
    int count;
    int rowsPerCol;
    const char* lastColumn;
    const char* firstMissingColumn;
};

class ColumnBlockWidth : public CExcelOfficeTest, public ::testing::WithParamInterface<BlockWidthCase>
{
};

// 26 columns for every 26 columns of values begun, named past Z and past ZZ alike.
TEST_P(ColumnBlockWidth, BlockEndsAtTheLastColumnOfItsWidth)
{
    // The cases fit 26 * ((count / rowsPerCol + 1) / 26 + 1) columns in whole-number division. For
    // 24 values in one row that is 25 / 26 + 1 = 1 group, ending at Z. For 25 it is 26 / 26 + 1 =
    // 2 groups, ending at AZ. For 701 it is 702 / 26 + 1 = 28 groups, or 728 columns, ending at
    // AAZ.
    const BlockWidthCase& width = GetParam();
    ASSERT_EQ(office.SaveDataByOleNCol(Sequence(width.count), Path(book), width.rowsPerCol, 0), 1);
    const WorkbookContent content = WorkbookContent::Read(book);
    ASSERT_TRUE(content.loaded);
    // The values start in row 3, below the title and the time, so the last row is 2 + rowsPerCol.
    // The corner cell there is padding in every case, hence the zero.
    const std::string lastRow = std::to_string(2 + width.rowsPerCol);
    EXPECT_EQ(content.Cell("Data", std::string(width.lastColumn) + lastRow), "0");
    EXPECT_FALSE(content.Has("Data", std::string(width.firstMissingColumn) + "3"));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ColumnBlockWidth,
    ::testing::Values(BlockWidthCase{1040, 40, "AZ", "BA"}, BlockWidthCase{701, 1, "AAZ", "ABA"},
                      BlockWidthCase{24, 1, "Z", "AA"}, BlockWidthCase{25, 1, "AZ", "BA"}),
    [](const auto& info) {
        // Test names must be unique within the suite. Two cases end at AZ, so the count is added:
        // ToAZ_1040 and ToAZ_25.
        return std::string("To") + info.param.lastColumn + "_" + std::to_string(info.param.count);
    });

TEST_F(CExcelOfficeTest, ChannelSheetsAreAddedAfterExistingSheetsAndEachGetsItsOwnRow)
{
    // Makes the workbook with its "Data" sheet first, so that the channel sheets have something to
    // be added after.
    ASSERT_EQ(office.SaveDataByOle(5, Path(book), 0), 1);
    const CUIntArray empty;
    // The arrays go to the sheets in the order of the channels list below. The fifth, for ROX, is
    // empty, and the starting values 1, 11, 21, 31 and 61 show which array reached which sheet.
    ASSERT_EQ(office.SaveDataByOleNsheetMcol(Sequence(3, 1), Sequence(3, 11), Sequence(3, 21),
                                             Sequence(3, 31), empty, Sequence(3, 61), 3, Path(book), 0),
              1);
    // Only FAM1 gets a value here, yet the other sheets must get a block too, so that all of them
    // keep the same rows.
    ASSERT_EQ(
        office.SaveDataByOleNsheetMcol(Sequence(1, 7), empty, empty, empty, empty, empty, 1, Path(book), 0),
        1);

    const WorkbookContent content = WorkbookContent::Read(book);
    ASSERT_TRUE(content.loaded);
    const std::vector<std::string> channels = {"FAM1", "Cy5", "VIC", "FAM4", "ROX", "Cy3"};
    // Guards the next line, where end() - 6 would be out of bounds with fewer than six sheets.
    ASSERT_GE(content.sheets.size(), channels.size());
    EXPECT_EQ(std::vector<std::string>(content.sheets.end() - 6, content.sheets.end()), channels);
    EXPECT_EQ(content.Cell("Cy5", "A3"), "11");
    EXPECT_EQ(content.Cell("Cy3", "A5"), "63");
    // An empty array still gets its title, time and a block of zeros.
    EXPECT_EQ(content.Cell("ROX", "A1"), "QPCR 原始数据");
    EXPECT_EQ(content.Cell("ROX", "A3"), "0");
    EXPECT_EQ(content.Cell("ROX", "Z5"), "0");
    // The second call starts each sheet below its first block.
    EXPECT_EQ(content.Cell("FAM1", "A6"), "QPCR 原始数据");
    // The first block took 2 + 3 = 5 rows, so the second has its title in row 6, its time in row 7
    // and its value in row 8.
    EXPECT_EQ(content.Cell("FAM1", "A8"), "7");
    EXPECT_EQ(content.Cell("Cy5", "A8"), "0");
    // The channel export must leave the value written to "Data" at the start as it was.
    EXPECT_EQ(content.Cell("Data", "B1"), "5");
}

// A workbook another program wrote holds more than the exports write: formulas, number
// formats, column widths, merged cells, a hidden sheet, a picture. An append keeps all of it,
// and leaves each package part it has no reason to touch as it was, byte for byte.
struct AppendCase
{
    const char* name;
    std::function<int(CExcelOffice&, const CString&)> append;
    // Package parts the append may change or add (sheet3 is "Data").
    std::set<std::string> touched;
    // Cells of the appended table, as openpyxl reads them: "Sheet!A1" -> value.
    std::map<std::string, std::string> cells;
    // How rich_workbook.py makes the workbook.
    const char* make = "make";
};

class AppendKeeps : public CExcelOfficeTest, public ::testing::WithParamInterface<AppendCase>
{
};

// The script makes a workbook, a copy of it is appended to, and the two are compared in two ways:
// by the facts the script lists about each, and by the package parts that differ. Last, the cells
// of the appended table are read back.
TEST_P(AppendKeeps, EverythingTheWorkbookHeld)
{
    const AppendCase& c = GetParam();
    // Kept aside untouched, because both comparisons need the workbook as it was before the
    // append.
    const std::string original = folder.File("original.xlsx");
    bool ok = false;
    ScriptLines("rich_workbook.py", {c.make, original}, ok);
    ASSERT_TRUE(ok);
    std::filesystem::copy_file(original, book);
    ASSERT_EQ(c.append(office, Path(book)), 1);

    const std::vector<std::string> before = ScriptLines("rich_workbook.py", {"facts", original}, ok);
    ASSERT_TRUE(ok);
    const std::vector<std::string> after = ScriptLines("rich_workbook.py", {"facts", book}, ok);
    ASSERT_TRUE(ok) << (after.empty() ? "" : after.back());
    const std::set<std::string> kept(after.begin(), after.end());
    // Compared in one direction only: an append may add facts, but each fact listed before it must
    // still be there.
    for (const std::string& fact : before) {
        EXPECT_EQ(kept.count(fact), 1u) << "lost: " << fact;
    }
    // Each line holds a state, a tab and a part name. A part that is gone fails at once, and a
    // part in another state must be one the case allows in touched.
    for (const std::string& part : ScriptLines("rich_workbook.py", {"parts", original, book}, ok)) {
        const std::string name = part.substr(part.find('\t') + 1);
        EXPECT_TRUE(part.rfind("gone", 0) != 0 && c.touched.count(name) == 1) << part;
    }
    const WorkbookContent content = WorkbookContent::Read(book);
    for (const auto& [cell, value] : c.cells) {
        // Splits a key such as "Data!A5" into the sheet "Data" and the cell "A5".
        const std::size_t bang = cell.find('!');
        EXPECT_EQ(content.Cell(cell.substr(0, bang), cell.substr(bang + 1)), value) << cell;
    }
}

// Six new sheets, sheet4 to sheet9, bring changes to the parts that list the sheets and their
// types. sheet3 is left out on purpose: a channel export has no reason to touch "Data".
const std::set<std::string> kChannelParts = {"xl/workbook.xml",          "xl/_rels/workbook.xml.rels",
                                             "[Content_Types].xml",      "xl/styles.xml",
                                             "xl/worksheets/sheet4.xml", "xl/worksheets/sheet5.xml",
                                             "xl/worksheets/sheet6.xml", "xl/worksheets/sheet7.xml",
                                             "xl/worksheets/sheet8.xml", "xl/worksheets/sheet9.xml"};

INSTANTIATE_TEST_SUITE_P(
    Workbooks, AppendKeeps,
    ::testing::Values(
        AppendCase{"block",
                   [](CExcelOffice& office, const CString& path) {
                       // The expected cells show the table starting in row 3 of "Data": title in
                       // row 3, time in row 4, the five values in rows 5 to 9 and zeros out to Z9.
                       return office.SaveDataByOleNCol(Sequence(5), path, 5, 0);
                   },
                   {"xl/worksheets/sheet3.xml", "xl/styles.xml"},
                   {{"Data!A3", "QPCR 原始数据"}, {"Data!A5", "1"}, {"Data!A9", "5"}, {"Data!Z9", "0"}}},
        AppendCase{"prefixed",
                   [](CExcelOffice& office, const CString& path) {
                       // The same append as in the case above, on the workbook that the script's
                       // make-prefixed command builds.
                       return office.SaveDataByOleNCol(Sequence(5), path, 5, 0);
                   },
                   {"xl/worksheets/sheet3.xml", "xl/styles.xml"},
                   {{"Data!A3", "QPCR 原始数据"}, {"Data!A5", "1"}, {"Data!A9", "5"}},
                   "make-prefixed"},
        AppendCase{
            "value",
            [](CExcelOffice& office, const CString& path) { return office.SaveDataByOle(42, path, 0); },
            {"xl/worksheets/sheet3.xml", "xl/styles.xml"},
            {{"Data!B3", "42"}}},
        AppendCase{"rows",
                   [](CExcelOffice& office, const CString& path) {
                       // The values 7 and 8 go to rows 3 and 4 with their indexes 1 and 2 beside
                       // them, so B4 is 8.
                       return office.SaveDataByOle(Sequence(2, 7), path, 0);
                   },
                   {"xl/worksheets/sheet3.xml", "xl/styles.xml"},
                   {{"Data!A3", "1"}, {"Data!B4", "8"}}},
        AppendCase{"channels",
                   [](CExcelOffice& office, const CString& path) {
                       // The channel sheets are new to this workbook, so their blocks start in row
                       // 1, and the values 1 and 2 of FAM1 land in A3 and A4.
                       const CUIntArray empty;
                       return office.SaveDataByOleNsheetMcol(Sequence(2), empty, empty, empty, empty,
                                                             Sequence(2, 9), 2, path, 0);
                   },
                   kChannelParts,
                   {{"FAM1!A1", "QPCR 原始数据"}, {"FAM1!A4", "2"}, {"Cy3!A3", "9"}}}),
    [](const ::testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

TEST_F(CExcelOfficeTest, FileOpenElsewhereStopsEveryExportWithItsMessage)
{
    ASSERT_EQ(office.SaveDataByOle(1, Path(book), 0), 1);
    // Taken before the file is held, to show at the end that none of the refused exports wrote to
    // it.
    const auto before = std::filesystem::last_write_time(book);
    CFile holder;
    // Opened for exclusive use, and kept open while the exports run, to stand in for another
    // program that has the workbook open.
    ASSERT_TRUE(holder.Open(Path(book), CFile::modeReadWrite | CFile::shareExclusive));
    const CUIntArray values = Sequence(4);
    // Wrapped as functions of one type, so that one loop can put the same demands on all four
    // exports. They capture by reference and run while values and book are still alive.
    const std::vector<std::function<int()>> exports = {
        [&] { return office.SaveDataByOle(values, Path(book), 0); },
        [&] { return office.SaveDataByOle(2, Path(book), 0); },
        [&] { return office.SaveDataByOleNCol(values, Path(book), 2, 0); },
        [&] {
            return office.SaveDataByOleNsheetMcol(values, values, values, values, values, values, 2,
                                                  Path(book), 0);
        },
    };
    for (size_t i = 0; i < exports.size(); ++i) {
        // Captured afresh for each export, since GetCapturedStderr ends the capture. This way each
        // one must print the message itself, exactly once: the path, a tab and the text.
        testing::internal::CaptureStderr();
        EXPECT_EQ(exports[i](), 0) << "export " << i;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), book + "\t已打开，请先关闭!\n") << "export " << i;
    }
    holder.Close();
    EXPECT_EQ(std::filesystem::last_write_time(book), before);
}

TEST_F(CExcelOfficeTest, ArgumentsThatLeaveNothingToWriteStopBeforeAnyFileWork)
{
    const CUIntArray empty;
    const CUIntArray values = Sequence(3);
    testing::internal::CaptureStderr();
    // An empty index and value list is the odd one out: it prints a message and still returns 1,
    // while the other calls in this test return 0.
    EXPECT_EQ(office.SaveDataByOle(empty, Path(book), 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "IDS_Count_SourceData_Empty\n");
    EXPECT_EQ(office.SaveDataByOle(values, CString(), 0), 0);
    EXPECT_EQ(office.SaveDataByOle(3, CString(), 0), 0);
    // The column block refuses an empty array, unlike the channel export, which accepts one and
    // writes zeros for it.
    EXPECT_EQ(office.SaveDataByOleNCol(empty, Path(book), 2, 0), 0);
    EXPECT_EQ(office.SaveDataByOleNCol(values, CString(), 2, 0), 0);
    // Zero and negative row counts are both refused, although the values and the path are good.
    for (int rowsPerCol : {0, -1}) {
        EXPECT_EQ(office.SaveDataByOleNCol(values, Path(book), rowsPerCol, 0), 0);
        EXPECT_EQ(office.SaveDataByOleNsheetMcol(values, values, values, values, values, values, rowsPerCol,
                                                 Path(book), 0),
                  0);
    }
    // Several of the calls above were given a usable path, so this shows that they stopped before
    // making the file.
    EXPECT_FALSE(std::filesystem::exists(book));
}

TEST_F(CExcelOfficeTest, FileThatIsNoWorkbookIsReplacedByANewOne)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the export opens the file.
    std::ofstream(book) << "not a workbook";
    ASSERT_EQ(office.SaveDataByOleNCol(Sequence(2), Path(book), 2, 0), 1);
    const WorkbookContent content = WorkbookContent::Read(book);
    ASSERT_TRUE(content.loaded);
    // The values start in row 3, as in a new file: nothing of the old content counts as used rows.
    EXPECT_EQ(content.Cell("Data", "A3"), "1");
    EXPECT_EQ(content.Cell("Data", "A4"), "2");
}

TEST_F(CExcelOfficeTest, FailedSaveIsReportedAndLeavesNothingBehind)
{
    // The parent folder is not there, so the file cannot be created at this path. The arguments
    // are otherwise valid, which takes the exports past their early checks and on to the file
    // work.
    const std::string unreachable = folder.File("missing-folder/values.xlsx");
    EXPECT_EQ(office.SaveDataByOleNCol(Sequence(3), Path(unreachable), 2, 0), 0);
    EXPECT_EQ(office.SaveDataByOleNsheetMcol(Sequence(1), Sequence(1), Sequence(1), Sequence(1), Sequence(1),
                                             Sequence(1), 1, Path(unreachable), 0),
              0);
    EXPECT_FALSE(std::filesystem::exists(unreachable));
    // The object is reusable after a failure.
    EXPECT_EQ(office.SaveDataByOleNCol(Sequence(3), Path(book), 2, 0), 1);
}

} // namespace
