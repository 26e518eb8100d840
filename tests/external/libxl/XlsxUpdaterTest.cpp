// Saving a loaded book over its file's package: what changed is rewritten, the rest is kept.
#include "external/libxl/libxl.h"

#include "Utf16Path.h"
#include "external/libxl/BookPtr.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace libxl;

namespace {

std::u16string BookText(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"<null>");
}

// A workbook with a title row, a block of values, a column range of one width and a merge.
void WriteOriginal(const std::u16string& path)
{
    BookPtr book(xlCreateXMLBookW());
    Sheet* sheet = book->addSheet(u"Data");
    ASSERT_NE(sheet, nullptr);
    Format* centred = book->addFormat();
    centred->setAlignH(ALIGNH_CENTER);
    ASSERT_TRUE(sheet->writeStr(0, 0, u"title & <notes>", centred));
    ASSERT_TRUE(sheet->setMerge(0, 0, 0, 3));
    for (int row = 1; row <= 3; ++row) {
        ASSERT_TRUE(sheet->writeNum(row, 1, row * 1.5));
    }
    ASSERT_TRUE(sheet->setCol(1, 5, 7.75));
    ASSERT_TRUE(book->save(path.c_str())) << book->errorMessage();
}

TEST(XlsxUpdaterTest, ChangedRowsColumnsAndNewSheetsGoIntoTheLoadedPackage)
{
    TempFolder folder;
    const std::u16string path = U16(folder.Path() / "kept.xlsx");
    WriteOriginal(path);
    {
        BookPtr book(xlCreateXMLBookW());
        ASSERT_TRUE(book->load(path.c_str())) << book->errorMessage();
        Sheet* sheet = book->getSheet(0);
        // A column inside the range B:F widens; the columns around it keep their width.
        ASSERT_TRUE(sheet->setCol(3, 3, 20));
        ASSERT_TRUE(sheet->writeStr(4, 2, u"new row"));
        sheet->cellFormat(4, 2)->setAlignH(ALIGNH_RIGHT);
        ASSERT_TRUE(sheet->setMerge(5, 5, 0, 1));
        ASSERT_TRUE(sheet->writeNum(5, 0, -2.25));
        Sheet* added = book->addSheet(u"Added");
        ASSERT_NE(added, nullptr);
        ASSERT_TRUE(added->writeNum(0, 0, 7));
        ASSERT_TRUE(book->saveKeepingParts(path.c_str())) << book->errorMessage();
    }
    BookPtr book(xlCreateXMLBookW());
    ASSERT_TRUE(book->load(path.c_str())) << book->errorMessage();
    ASSERT_EQ(book->sheetCount(), 2);
    Sheet* sheet = book->getSheet(0);
    EXPECT_EQ(BookText(sheet->readStr(0, 0)), u"title & <notes>");
    Format* format = nullptr;
    sheet->readStr(0, 0, &format);
    EXPECT_EQ(format->alignH(), ALIGNH_CENTER);
    EXPECT_DOUBLE_EQ(sheet->readNum(3, 1), 4.5);
    EXPECT_EQ(BookText(sheet->readStr(4, 2, &format)), u"new row");
    EXPECT_EQ(format->alignH(), ALIGNH_RIGHT);
    EXPECT_DOUBLE_EQ(sheet->readNum(5, 0), -2.25);
    // Widths are stored in whole pixels.
    EXPECT_NEAR(sheet->colWidth(2), 7.75, 0.1);
    EXPECT_NEAR(sheet->colWidth(3), 20, 0.01);
    EXPECT_NEAR(sheet->colWidth(4), 7.75, 0.1);
    EXPECT_NEAR(sheet->colWidth(6), Sheet::kDefaultColWidth, 0.01);
    // Both merges: the loaded one and the one set since; an overlapping merge is refused.
    EXPECT_FALSE(sheet->setMerge(0, 0, 1, 1));
    EXPECT_FALSE(sheet->setMerge(5, 5, 1, 1));
    EXPECT_EQ(BookText(book->getSheet(1)->name()), u"Added");
    EXPECT_DOUBLE_EQ(book->getSheet(1)->readNum(0, 0), 7);
}

TEST(XlsxUpdaterTest, ANewBookIsSavedWhole)
{
    TempFolder folder;
    const std::u16string path = U16(folder.Path() / "new.xlsx");
    {
        BookPtr book(xlCreateXMLBookW());
        ASSERT_TRUE(book->addSheet(u"Only")->writeNum(2, 2, 3));
        ASSERT_TRUE(book->saveKeepingParts(path.c_str())) << book->errorMessage();
    }
    BookPtr book(xlCreateXMLBookW());
    ASSERT_TRUE(book->load(path.c_str())) << book->errorMessage();
    EXPECT_DOUBLE_EQ(book->getSheet(0)->readNum(2, 2), 3);
}

} // namespace
