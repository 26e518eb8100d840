/*
 * Feeds the loader damaged files, files that are no workbook, and workbooks in the shapes other
 * writers produce. The fixture's book starts with one sheet holding a known text; refused files
 * must leave that sheet alone and set an error message, while accepted ones replace it. Ready-made
 * files come from the test data folder, and those made during a test go into the fixture's
 * temporary folder.
 */
#include "external/libxl/libxl.h"

#include "Utf16Path.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace libxl;

namespace {

const std::string kData = AMPLORA_TEST_DATA_DIR;

class XlsxLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_book = xlCreateXMLBookW();
        ASSERT_NE(m_book, nullptr);
        m_book->addSheet(u"Before")->writeStr(0, 0, u"kept");
    }
    void TearDown() override { m_book->release(); }

    // A refused file leaves the book as it was and says why.
    void ExpectRefused(const std::filesystem::path& path)
    {
        EXPECT_FALSE(m_book->load(U16(path).c_str())) << path;
        EXPECT_STRNE(m_book->errorMessage(), "ok") << path;
        // The count is asserted first, as reading from a missing sheet would crash instead of
        // failing the check.
        ASSERT_EQ(m_book->sheetCount(), 1) << path;
        EXPECT_EQ(std::u16string(m_book->getSheet(0)->readStr(0, 0)), u"kept") << path;
    }

    Book* m_book = nullptr;
    TempFolder m_folder;
};

// Binary mode keeps the bytes exact, and the temporary stream is closed at the end of the
// statement, so the file is complete when the caller loads it. An existing file is overwritten.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(XlsxLoaderTest, DamagedWorkbooksAreRefusedCleanly)
{
    const char* fixtures[] = {
        "no_workbook_part",      "truncated_workbook_xml",     "truncated_sheet_xml", "missing_sheet_part",
        "missing_workbook_rels", "row_beyond_limit",           "huge_row_number",     "cell_beyond_limit",
        "merge_beyond_limit",    "shared_string_out_of_range", "bad_number",          "entity_expansion",
        "checksum_mismatch",
    };
    // One book goes through the whole list, so anything a refused load left behind would also show
    // in the files after it.
    for (const char* name : fixtures) {
        ExpectRefused(kData + "/damaged/" + name + ".xlsx");
    }
}

TEST_F(XlsxLoaderTest, FilesThatAreNoWorkbookAtAllAreRefused)
{
    WriteFile(m_folder.Path() / "empty.xlsx", "");
    WriteFile(m_folder.Path() / "text.xlsx", "Well,Ct\nA1,25.3\n");
    std::filesystem::create_directories(m_folder.Path() / "folder.xlsx");
    // No file is created for missing.xlsx, and folder.xlsx is a directory, so the list covers
    // unusable paths as well as unusable contents.
    for (const char* name : {"missing.xlsx", "empty.xlsx", "text.xlsx", "folder.xlsx"}) {
        ExpectRefused(m_folder.Path() / (name));
    }
}

TEST_F(XlsxLoaderTest, TruncatedCopiesOfAGoodWorkbookAreRefused)
{
    Book* good = xlCreateXMLBookW();
    Sheet* sheet = good->addSheet(u"Origin");
    for (int row = 0; row < 200; ++row) {
        sheet->writeNum(row, 1, row * 1.5);
    }
    const auto goodPath = m_folder.Path() / "good.xlsx";
    ASSERT_TRUE(good->save(U16(goodPath).c_str()));
    good->release();

    const std::string bytes = ReadFile(goodPath);
    // A zip package keeps its directory at the end, so even the smallest cut hits it: at 0.999 a
    // file of 8500 bytes keeps 8491 and loses its last 9.
    for (double fraction : {0.05, 0.5, 0.9, 0.999}) {
        const auto path = m_folder.Path() / "cut.xlsx";
        WriteFile(path, bytes.substr(0, size_t(double(bytes.size()) * fraction)));
        ExpectRefused(path);
    }
}

TEST_F(XlsxLoaderTest, ReadsShapesOtherWritersUse)
{
    ASSERT_TRUE(m_book->load(U16(kData + "/foreign/prefixed_inline_rich.xlsx").c_str()))
        << m_book->errorMessage();
    ASSERT_EQ(m_book->sheetCount(), 1); // the chart sheet holds no cells and is left out
    Sheet* sheet = m_book->getSheet(0);
    EXPECT_EQ(std::u16string(sheet->name()), u"Data");
    EXPECT_FALSE(sheet->displayGridlines());
    EXPECT_EQ(std::u16string(sheet->readStr(0, 0)), u" inline ");
    EXPECT_EQ(sheet->cellType(0, 1), CELLTYPE_BOOLEAN);
    // A boolean cell can be read as a number, with true as 1.
    EXPECT_EQ(sheet->readNum(0, 1), 1.0);
    EXPECT_EQ(std::u16string(sheet->readStr(0, 2)), u"cached");
    EXPECT_EQ(std::u16string(sheet->readStr(2, 2)), u"Ct 值\t"); // runs joined, phonetic hint left out
    EXPECT_EQ(sheet->cellType(2, 3), CELLTYPE_ERROR);
    EXPECT_DOUBLE_EQ(sheet->readNum(2, 4), -1.25e-3);
    EXPECT_DOUBLE_EQ(sheet->rowHeight(2), 30);
    // A width that reaches the last column does not make those columns used: the last column below
    // is 5, from the cell at column 4.
    EXPECT_DOUBLE_EQ(sheet->colWidth(kMaxCols - 1), 12.0);
    EXPECT_EQ(sheet->lastRow(), 3);
    EXPECT_EQ(sheet->lastCol(), 5);
}

TEST_F(XlsxLoaderTest, ReadsWhatOpenpyxlWrote)
{
    const auto path = m_folder.Path() / "openpyxl.xlsx";
    const std::string command =
        "/usr/bin/python3 '" + kData + "/write_with_openpyxl.py' '" + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    ASSERT_TRUE(m_book->load(U16(path).c_str())) << m_book->errorMessage();
    ASSERT_EQ(m_book->sheetCount(), 2);
    Sheet* texts = m_book->getSheet(0);
    EXPECT_EQ(std::u16string(texts->name()), u"Texts");
    EXPECT_EQ(texts->readNum(1, 0), 7.0);
    EXPECT_EQ(std::u16string(texts->readStr(1, 2)), u"实验名称");
    EXPECT_EQ(std::u16string(texts->readStr(2, 1)), u"No.");
    // Exact equality holds only if the stored 0.1 is parsed to the nearest double, the one the
    // literal stands for.
    EXPECT_EQ(texts->readNum(4, 1), 0.1);
    EXPECT_NEAR(texts->colWidth(1), 20.0, 0.75);
    EXPECT_DOUBLE_EQ(texts->rowHeight(4), 33.0);
    Format* format = texts->cellFormat(4, 1);
    EXPECT_TRUE(format->font()->bold());
    EXPECT_EQ(format->font()->size(), 14);
    EXPECT_EQ(format->font()->underline(), UNDERLINE_SINGLE);
    EXPECT_EQ(format->alignH(), ALIGNH_RIGHT);
    EXPECT_EQ(format->alignV(), ALIGNV_CENTER);
    EXPECT_TRUE(format->wrap());
    EXPECT_EQ(format->borderLeft(), BORDERSTYLE_THIN);
    EXPECT_EQ(format->borderBottom(), BORDERSTYLE_THIN); // any drawn style reads as thin
    EXPECT_EQ(format->borderTop(), BORDERSTYLE_NONE);
    // The merge is tested by collision: (5, 4) is E6, the lower right corner of C5:E6, so a loaded
    // merge makes the new one fail.
    EXPECT_FALSE(texts->setMerge(5, 5, 4, 4)); // C5:E6 came back as a merge
    EXPECT_EQ(std::u16string(m_book->getSheet(1)->readStr(0, 0)), u"second sheet");
}
