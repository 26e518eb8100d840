/*
 * Checks a sheet in memory, with no file involved: which names, cells, formats, sizes and merges
 * it accepts and what it hands back afterwards. Each test starts from a new book holding one empty
 * sheet, Result, and the fixture releases the book at the end. Refused calls return null or false,
 * and several tests then confirm that they left nothing behind.
 */
#include "external/libxl/libxl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace libxl;

namespace {

class SheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_book = xlCreateXMLBookW();
        ASSERT_NE(m_book, nullptr);
        m_sheet = m_book->addSheet(u"Result");
        ASSERT_NE(m_sheet, nullptr);
    }
    void TearDown() override { m_book->release(); }

    Book* m_book = nullptr;
    Sheet* m_sheet = nullptr;
};

} // namespace

TEST_F(SheetTest, SheetNamesFollowTheSpreadsheetRules)
{
    // Names may have up to 31 UTF-16 units, so 32 is the first refused length. RESULT fails
    // because names are compared without regard to case and the fixture already added Result.
    const std::u16string tooLong(32, u'x');
    const std::u16string longest(31, u'样');
    const char16_t* refused[] = {u"",       u"a[1]",         u"a:b",     u"a*",      u"a?",
                                 u"a/b",    u"a\\b",         u"'quoted", u"quoted'", u"history",
                                 u"RESULT", tooLong.c_str(), nullptr};
    for (const char16_t* name : refused) {
        EXPECT_EQ(m_book->addSheet(name), nullptr) << (name ? name[0] : 0);
        EXPECT_STRNE(m_book->errorMessage(), "ok");
    }
    EXPECT_NE(m_book->addSheet(longest.c_str()), nullptr);
    EXPECT_NE(m_book->addSheet(u"it's"), nullptr);
    // Result and the two accepted names make three, at indexes 0 to 2; the refused ones added
    // nothing.
    EXPECT_EQ(m_book->sheetCount(), 3);
    EXPECT_EQ(m_book->getSheet(3), nullptr);
    EXPECT_EQ(m_book->getSheet(-1), nullptr);
}

TEST_F(SheetTest, WritesOutsideTheSheetOrOfUnstorableValuesAreRefused)
{
    const std::u16string tooLong(32768, u'a');
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        int row;
        int col;
        double number;
    };
    // The row and column limits are counts, so kMaxRows and kMaxCols are the first invalid
    // indexes. NaN and infinity cannot be stored as cell numbers.
    const Case numbers[] = {{-1, 0, 1.0},       {0, -1, 1.0}, {kMaxRows, 0, 1.0},
                            {0, kMaxCols, 1.0}, {0, 0, nan},  {0, 0, inf}};
    for (const Case& c : numbers) {
        EXPECT_FALSE(m_sheet->writeNum(c.row, c.col, c.number)) << c.row << "," << c.col << "," << c.number;
    }
    EXPECT_FALSE(m_sheet->writeStr(0, 0, nullptr));
    EXPECT_FALSE(m_sheet->writeStr(0, 0, tooLong.c_str()));
    EXPECT_EQ(m_sheet->lastRow(), 0);
    EXPECT_EQ(m_sheet->lastCol(), 0);

    // Dropping one of the 32768 characters gives 32767, the longest text a cell takes, here in the
    // last valid cell.
    EXPECT_TRUE(m_sheet->writeStr(kMaxRows - 1, kMaxCols - 1, tooLong.substr(1).c_str()));
    EXPECT_EQ(m_sheet->lastRow(), kMaxRows);
    EXPECT_EQ(m_sheet->lastCol(), kMaxCols);
}

TEST_F(SheetTest, CellsReadByTheirType)
{
    m_sheet->writeStr(1, 1, u"Sample");
    m_sheet->writeNum(2, 1, 3.5);
    // In memory an empty text is still a cell: it reads back as an empty string and makes row 3
    // count, so the last row is 4.
    m_sheet->writeStr(3, 1, u"");

    EXPECT_EQ(m_sheet->cellType(1, 1), CELLTYPE_STRING);
    EXPECT_EQ(m_sheet->cellType(2, 1), CELLTYPE_NUMBER);
    EXPECT_EQ(m_sheet->cellType(0, 0), CELLTYPE_EMPTY);
    EXPECT_EQ(std::u16string(m_sheet->readStr(1, 1)), u"Sample");
    EXPECT_EQ(std::u16string(m_sheet->readStr(3, 1)), u"");
    EXPECT_EQ(m_sheet->readStr(2, 1), nullptr);
    EXPECT_EQ(m_sheet->readStr(0, 0), nullptr);
    EXPECT_EQ(m_sheet->readNum(1, 1), 0.0);
    EXPECT_EQ(m_sheet->readNum(2, 1), 3.5);
    EXPECT_EQ(m_sheet->lastRow(), 4);
    EXPECT_EQ(m_sheet->lastCol(), 2);

    m_sheet->writeNum(1, 1, 7); // a cell changes type when written again
    EXPECT_EQ(m_sheet->readStr(1, 1), nullptr);
    EXPECT_EQ(m_sheet->readNum(1, 1), 7.0);
}

TEST_F(SheetTest, ChangingTheFormatOfOneUnformattedCellLeavesTheOthersAlone)
{
    m_sheet->writeStr(2, 4, u"S1");
    m_sheet->writeStr(2, 5, u"Negative");
    // The cell has no format of its own yet. Changing what it is given must not reach the default
    // that (2, 5) and new formats use.
    Format* format = m_sheet->cellFormat(2, 4);
    format->setAlignV(ALIGNV_TOP);
    format->setWrap();
    m_sheet->setCellFormat(2, 4, format);

    EXPECT_EQ(m_sheet->cellFormat(2, 4)->alignV(), ALIGNV_TOP);
    EXPECT_EQ(m_sheet->cellFormat(2, 5)->alignV(), ALIGNV_BOTTOM);
    EXPECT_FALSE(m_book->addFormat()->wrap());
    // Asking for the format of an empty cell does not make the cell used.
    m_sheet->cellFormat(40, 40);
    EXPECT_EQ(m_sheet->lastRow(), 3);
    EXPECT_EQ(m_sheet->lastCol(), 6);
}

TEST_F(SheetTest, CopiedFormatsAndFontsAreIndependent)
{
    // The label-cell pattern: copy the cell's format, give the copy its own bold copy of the font.
    Format* plain = m_book->addFormat();
    plain->setBorderTop();
    m_sheet->writeStr(6, 1, u"Name", plain);
    Format* label = m_book->addFormat(m_sheet->cellFormat(6, 1));
    Font* bold = m_book->addFont(label->font());
    bold->setBold();
    bold->setSize(15);
    ASSERT_TRUE(label->setFont(bold));
    m_sheet->writeStr(6, 1, u"Name", label);

    EXPECT_EQ(label->borderTop(), BORDERSTYLE_THIN);
    EXPECT_FALSE(plain->font()->bold());
    EXPECT_EQ(plain->font()->size(), 11);
    EXPECT_TRUE(m_sheet->cellFormat(6, 1)->font()->bold());

    // Writing without a format keeps the one the cell has.
    m_sheet->writeStr(6, 1, u"Other");
    // Compares pointers: the cell must keep the very same format object, not an equal copy.
    EXPECT_EQ(m_sheet->cellFormat(6, 1), label);
}

TEST_F(SheetTest, FormatsAndFontsOfAnotherBookAreRefused)
{
    Book* other = xlCreateXMLBookW();
    Format* foreign = other->addFormat();
    EXPECT_FALSE(m_sheet->writeStr(0, 0, u"x", foreign));
    EXPECT_FALSE(m_sheet->writeNum(0, 0, 1, foreign));
    EXPECT_FALSE(m_book->addFormat()->setFont(other->addFont()));
    // Copying one is fine: the copy and its font belong to this book.
    Format* copy = m_book->addFormat(foreign);
    EXPECT_TRUE(m_sheet->writeStr(0, 0, u"x", copy));
    // The other book goes before the last check, so a copy still relying on that book's font would
    // be caught reading released memory.
    other->release();
    EXPECT_EQ(m_sheet->cellFormat(0, 0)->font()->size(), 11);
}

TEST_F(SheetTest, ColumnWidthsRowHeightsAndTheirDefaults)
{
    EXPECT_DOUBLE_EQ(m_sheet->colWidth(0), 8.43);
    EXPECT_DOUBLE_EQ(m_sheet->rowHeight(0), 15.0);
    ASSERT_TRUE(m_sheet->setCol(0, 10, 5));
    // The second range cuts the first in three: columns 0 to 2 and 5 to 10 stay at 5, while 3 and
    // 4 become 9.
    ASSERT_TRUE(m_sheet->setCol(3, 4, 9));
    ASSERT_TRUE(m_sheet->setRow(7, 30));
    EXPECT_DOUBLE_EQ(m_sheet->colWidth(2), 5);
    EXPECT_DOUBLE_EQ(m_sheet->colWidth(3), 9);
    EXPECT_DOUBLE_EQ(m_sheet->colWidth(4), 9);
    EXPECT_DOUBLE_EQ(m_sheet->colWidth(5), 5);
    EXPECT_DOUBLE_EQ(m_sheet->colWidth(11), 8.43);
    EXPECT_DOUBLE_EQ(m_sheet->rowHeight(7), 30);

    // Reversed ranges, indexes outside the sheet, negative or NaN widths and a row above the 409
    // points a spreadsheet allows are refused.
    EXPECT_FALSE(m_sheet->setCol(4, 3, 5));
    EXPECT_FALSE(m_sheet->setCol(0, kMaxCols, 5));
    EXPECT_FALSE(m_sheet->setCol(0, 0, -1));
    EXPECT_FALSE(m_sheet->setCol(0, 0, std::nan("")));
    EXPECT_FALSE(m_sheet->setRow(-1, 20));
    EXPECT_FALSE(m_sheet->setRow(0, 500));
}

TEST_F(SheetTest, MergesMustNotOverlap)
{
    EXPECT_TRUE(m_sheet->setMerge(17, 19, 3, 10));
    EXPECT_TRUE(m_sheet->setMerge(0, 0, 1, 10));
    EXPECT_FALSE(m_sheet->setMerge(19, 20, 10, 11)); // shares the corner cell
    EXPECT_FALSE(m_sheet->setMerge(5, 4, 0, 1));
    EXPECT_FALSE(m_sheet->setMerge(0, kMaxRows, 0, 1));
    // Row 20 lies directly below the first merge, which is allowed. The merge refused above for
    // rows 19 to 20 would overlap this one at (20, 10), so success also shows that it was not
    // kept.
    EXPECT_TRUE(m_sheet->setMerge(20, 21, 3, 10));
}
