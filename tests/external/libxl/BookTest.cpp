/*
 * Writes workbooks through the library and checks them two ways: by loading them into a fresh book
 * and by listing them with openpyxl. The two sheet writers fill one book, report sheet first, and
 * the round-trip tests compare what comes back with the values set there. The other tests cover
 * saving over an existing file, failed saves and loads, and saving under another locale. Rows and
 * columns in the calls count from 0, so cell (0, 1) is B1.
 */
#include "external/libxl/libxl.h"

#include "Utf16Path.h"
#include "external/libxl/BookPtr.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

using namespace libxl;

namespace {

BookPtr NewBook()
{
    return BookPtr(xlCreateXMLBookW());
}

// Gives a null text a visible marker, since building a string from a null pointer is undefined and
// could end the test run instead of failing one check.
std::u16string Text(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"<null>");
}

// The kind of sheet the report export writes: boxes, bold and underlined labels, merges, sizes.
void WriteReportSheet(Book& book)
{
    Sheet* sheet = book.addSheet(u"样本 S1");
    ASSERT_NE(sheet, nullptr);
    Format* title = book.addFormat();
    Font* titleFont = book.addFont();
    titleFont->setBold();
    titleFont->setSize(15);
    title->setFont(titleFont);
    title->setAlignH(ALIGNH_CENTER);
    ASSERT_TRUE(sheet->writeStr(0, 1, u"检测报告 Report 😀", title));
    // Merge arguments run first row, last row, first column, last column: 0, 0, 1, 10 is B1:K1,
    // and 17, 19, 3, 10 below is D18:K20.
    ASSERT_TRUE(sheet->setMerge(0, 0, 1, 10));

    Format* value = book.addFormat();
    Font* valueFont = book.addFont();
    valueFont->setUnderline(UNDERLINE_SINGLE);
    value->setFont(valueFont);
    value->setWrap();
    value->setAlignH(ALIGNH_LEFT);
    value->setAlignV(ALIGNV_TOP);
    ASSERT_TRUE(sheet->writeStr(17, 3, u"A,B", value));
    ASSERT_TRUE(sheet->setMerge(17, 19, 3, 10));

    // The cell's format is copied before borders are added, so other cells sharing it stay plain.
    // The cell gets no value and must be stored as a blank one for its border to survive.
    Format* box = book.addFormat(sheet->cellFormat(6, 0));
    box->setBorderTop();
    box->setBorderLeft();
    sheet->setCellFormat(6, 0, box);
    Format* single = book.addFormat();
    single->setBorder();
    ASSERT_TRUE(sheet->writeNum(2, 3, 25.31, single));

    ASSERT_TRUE(sheet->setCol(0, 0, 16));
    ASSERT_TRUE(sheet->setCol(1, 10, 7.75));
    ASSERT_TRUE(sheet->setRow(0, 22.5));
    sheet->setDisplayGridlines(false);
}

void WriteDataSheet(Book& book, int rows)
{
    // An existing sheet at index 1 is reused. A new one lands there only if the book already has
    // exactly one sheet, which is why the report sheet is written first.
    Sheet* sheet = book.getSheet(1) ? book.getSheet(1) : book.addSheet(u"Origin");
    ASSERT_NE(sheet, nullptr);
    sheet->writeStr(0, 0, u"QPCR Fluoresence");
    sheet->writeStr(1, 0, u""); // an empty text, as the fluorescence blocks write
    sheet->writeStr(0, 5, u" lead\ttab\nline trail ");
    // The file format writes control characters as _xHHHH_, so a text that already looks like
    // _x0041_ must itself be escaped or it would come back as A.
    sheet->writeStr(1, 5, u"literal _x0041_ and \x01 control");
    // Row r holds r - 1 and 1000 + r / 8: with 12 rows the last is row 11, holding 10 and
    // 1001.375, the latter in D12.
    for (int r = 2; r < rows; ++r) {
        ASSERT_TRUE(sheet->writeNum(r, 1, r - 1));
        ASSERT_TRUE(sheet->writeNum(r, 3, 1000.0 + r * 0.125));
    }
}

// What openpyxl, a reader that shares no code with ours, sees in the file: one fact per line.
std::set<std::string> DescribeWithOpenpyxl(const TempFolder& folder, const std::filesystem::path& workbook)
{
    // The listing is named after the workbook, so report.xlsx and copy.xlsx in one folder keep
    // separate listings.
    const auto listing = folder.Path() / (workbook.filename().string() + ".txt");
    const std::string command = std::string("/usr/bin/python3 '") + AMPLORA_TEST_DATA_DIR +
                                "/describe_workbook.py' '" + workbook.string() + "' > '" + listing.string() +
                                "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // A set makes the order of the script's lines irrelevant and lets two workbooks be compared
    // with one equality.
    std::set<std::string> facts;
    std::ifstream in(listing);
    for (std::string line; std::getline(in, line);) {
        facts.insert(line);
    }
    return facts;
}

} // namespace

TEST(BookTest, IndependentReaderSeesValuesMergesAndFormats)
{
    TempFolder folder;
    const auto path = folder.Path() / "report.xlsx";
    BookPtr book = NewBook();
    WriteReportSheet(*book);
    WriteDataSheet(*book, 12);
    ASSERT_TRUE(book->save(U16(path).c_str())) << book->errorMessage();

    const std::set<std::string> facts = DescribeWithOpenpyxl(folder, path);
    // Only selected facts are listed. The widths include cell padding: at 7 pixels a digit plus 5,
    // a width of 16 is 117 pixels, or 16.71, and 7.75 is cut to 59 pixels, or 8.43.
    const char* expected[] = {
        "sheet 样本 S1 gridlines=0",
        "sheet Origin gridlines=1",
        "cell 样本 S1!B1 s 检测报告 Report 😀",
        "font 样本 S1!B1 bold=1 size=15 underline=-",
        "align 样本 S1!B1 h=center v=- wrap=0",
        "merge 样本 S1!B1:K1",
        "merge 样本 S1!D18:K20",
        "cell 样本 S1!D18 s A,B",
        "font 样本 S1!D18 bold=0 size=11 underline=single",
        "align 样本 S1!D18 h=left v=top wrap=1",
        "border 样本 S1!A7 l=thin r=- t=thin b=-",
        "cell 样本 S1!D3 n 25.31",
        "border 样本 S1!D3 l=thin r=thin t=thin b=thin",
        "width 样本 S1!A 16.71",
        "width 样本 S1!B:K 8.43",
        "height 样本 S1!1 22.5",
        "cell Origin!A1 s QPCR Fluoresence",
        "cell Origin!B3 n 1",
        "cell Origin!D12 n 1001.375",
    };
    for (const char* fact : expected) {
        EXPECT_TRUE(facts.count(fact)) << fact;
    }

    // A loaded workbook saves back to the same file content as far as the other reader can tell.
    BookPtr reread = NewBook();
    ASSERT_TRUE(reread->load(U16(path).c_str())) << reread->errorMessage();
    const auto copy = folder.Path() / "copy.xlsx";
    ASSERT_TRUE(reread->save(U16(copy).c_str())) << reread->errorMessage();
    // Comparing the full sets also catches changes in facts that the list above does not name.
    EXPECT_EQ(DescribeWithOpenpyxl(folder, copy), facts);
}

TEST(BookTest, SavedWorkbookLoadsBackWithValuesAndFormats)
{
    TempFolder folder;
    const auto path = folder.Path() / "report.xlsx";
    {
        BookPtr book = NewBook();
        WriteReportSheet(*book);
        WriteDataSheet(*book, 12);
        ASSERT_TRUE(book->save(U16(path).c_str())) << book->errorMessage();
        EXPECT_STREQ(book->errorMessage(), "ok");
    }
    BookPtr book = NewBook();
    ASSERT_TRUE(book->load(U16(path).c_str())) << book->errorMessage();
    ASSERT_EQ(book->sheetCount(), 2);
    Sheet* report = book->getSheet(0);
    Sheet* data = book->getSheet(1);
    EXPECT_EQ(Text(report->name()), u"样本 S1");
    EXPECT_EQ(Text(data->name()), u"Origin");

    EXPECT_EQ(Text(report->readStr(0, 1)), u"检测报告 Report 😀");
    EXPECT_EQ(report->cellType(2, 3), CELLTYPE_NUMBER);
    EXPECT_DOUBLE_EQ(report->readNum(2, 3), 25.31);
    EXPECT_EQ(report->readStr(2, 3), nullptr);
    // The last row and column are one past the last used cell, D18 at (17, 3). The merge reaching
    // K20 does not extend them.
    EXPECT_EQ(report->lastRow(), 18);
    EXPECT_EQ(report->lastCol(), 4);
    EXPECT_FALSE(report->displayGridlines());
    EXPECT_TRUE(data->displayGridlines());
    EXPECT_NEAR(report->colWidth(0), 16.0, 0.01);
    // Columns 1 to 10 were stored in whole pixels: the 54 left without padding read back as about
    // 7.71, hence the wider tolerance. Column 11 lies just outside the range and has the default.
    EXPECT_NEAR(report->colWidth(5), 7.75, 0.1);
    EXPECT_NEAR(report->colWidth(11), 8.43, 0.01);
    EXPECT_DOUBLE_EQ(report->rowHeight(0), 22.5);
    EXPECT_DOUBLE_EQ(report->rowHeight(1), 15.0);

    Format* title = report->cellFormat(0, 1);
    EXPECT_TRUE(title->font()->bold());
    EXPECT_EQ(title->font()->size(), 15);
    EXPECT_EQ(title->alignH(), ALIGNH_CENTER);
    Format* value = report->cellFormat(17, 3);
    EXPECT_EQ(value->font()->underline(), UNDERLINE_SINGLE);
    EXPECT_FALSE(value->font()->bold());
    EXPECT_TRUE(value->wrap());
    EXPECT_EQ(value->alignH(), ALIGNH_LEFT);
    EXPECT_EQ(value->alignV(), ALIGNV_TOP);
    Format* corner = report->cellFormat(6, 0);
    EXPECT_EQ(report->cellType(6, 0), CELLTYPE_BLANK);
    EXPECT_EQ(corner->borderTop(), BORDERSTYLE_THIN);
    EXPECT_EQ(corner->borderLeft(), BORDERSTYLE_THIN);
    EXPECT_EQ(corner->borderRight(), BORDERSTYLE_NONE);
    Format* single = report->cellFormat(2, 3);
    EXPECT_EQ(single->borderBottom(), BORDERSTYLE_THIN);
    EXPECT_EQ(single->borderRight(), BORDERSTYLE_THIN);

    EXPECT_EQ(Text(data->readStr(0, 0)), u"QPCR Fluoresence");
    EXPECT_EQ(data->cellType(1, 0), CELLTYPE_EMPTY); // the file format cannot hold an empty text
    EXPECT_EQ(Text(data->readStr(0, 5)), u" lead\ttab\nline trail ");
    EXPECT_EQ(Text(data->readStr(1, 5)), u"literal _x0041_ and \x01 control");
    EXPECT_DOUBLE_EQ(data->readNum(11, 3), 1000.0 + 11 * 0.125);
    EXPECT_EQ(data->lastRow(), 12);
    EXPECT_EQ(data->lastCol(), 6);
}

TEST(BookTest, SavingAgainAfterMoreRowsReplacesTheFile)
{
    TempFolder folder;
    // Paths come the program's way, with '\' separators, and folder names in the users' language.
    const std::u16string name = U16(folder.Path()) + u"\\数据 Data2\\backup.xlsx";
    // The same file as name, spelled with native separators for the file system calls.
    const std::filesystem::path path = folder.Path() / std::filesystem::path(u"数据 Data2") / "backup.xlsx";
    std::filesystem::create_directories(path.parent_path());
    BookPtr book = NewBook();
    Sheet* sheet = book->addSheet(u"1");
    sheet->writeStr(1, 1, u"TubeA1");
    // Each pass adds one row and saves over the previous file; the third writes 30 to row 5, so
    // the reread sheet must end at row 6.
    for (int point = 1; point <= 3; ++point) {
        sheet->writeNum(point + 2, 1, point * 10.0);
        ASSERT_TRUE(book->save(name.c_str())) << book->errorMessage();
    }
    BookPtr reread = NewBook();
    ASSERT_TRUE(reread->load(name.c_str())) << reread->errorMessage();
    EXPECT_EQ(reread->getSheet(0)->lastRow(), 6);
    EXPECT_DOUBLE_EQ(reread->getSheet(0)->readNum(5, 1), 30.0);
    // Only the workbook is left in the folder: no half-written neighbours.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(BookTest, ReadOnlyTargetIsRefusedAndKept)
{
    TempFolder folder;
    const auto path = folder.Path() / "report.xlsx";
    BookPtr book = NewBook();
    book->addSheet(u"Result")->writeStr(0, 0, u"first");
    ASSERT_TRUE(book->save(U16(path).c_str()));
    // On POSIX, renaming a file over another needs write access to the folder, not to the file
    // replaced, so the refusal has to come from the target's own permissions.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    book->getSheet(0)->writeStr(0, 0, u"second");
    EXPECT_FALSE(book->save(U16(path).c_str()));
    EXPECT_STRNE(book->errorMessage(), "ok");

    BookPtr reread = NewBook();
    ASSERT_TRUE(reread->load(U16(path).c_str()));
    EXPECT_EQ(Text(reread->getSheet(0)->readStr(0, 0)), u"first");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(BookTest, SaveIntoMissingFolderFails)
{
    TempFolder folder;
    BookPtr book = NewBook();
    book->addSheet(u"Result");
    // Saving does not create the folders of its path, so callers have to make them first.
    EXPECT_FALSE(book->save(U16(folder.Path() / "no/such/folder/x.xlsx").c_str()));
    EXPECT_STRNE(book->errorMessage(), "ok");
}

// A successful load replaces the book's sheets; when it fails, the earlier sheet and its text must
// still be there.
TEST(BookTest, FailedLoadKeepsTheBook)
{
    BookPtr book = NewBook();
    book->addSheet(u"Result")->writeStr(0, 0, u"kept");
    EXPECT_FALSE(book->load(u"/nonexistent/amplora/nothing.xlsx"));
    EXPECT_STRNE(book->errorMessage(), "ok");
    ASSERT_EQ(book->sheetCount(), 1);
    EXPECT_EQ(Text(book->getSheet(0)->readStr(0, 0)), u"kept");
}

// With a German locale the C functions print 95.25 as 95,25, which is not a number in the
// workbook's XML. The file must hold a point whatever the process locale is.
TEST(BookTest, NumbersSurviveALocaleWithADecimalComma)
{
    TempFolder folder;
    const std::string locales = folder.File("locales");
    std::filesystem::create_directories(locales);
    const std::string build = "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' > /dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
        GTEST_SKIP() << "no de_DE locale source on this machine";
    }
    // The C library looks for locales in LOCPATH, so it must be set before setlocale is asked for
    // the freshly built one.
    setenv("LOCPATH", locales.c_str(), 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "the de_DE locale did not load";
    }

    const auto path = folder.Path() / "numbers.xlsx";
    BookPtr book = NewBook();
    Sheet* sheet = book->addSheet(u"Temperature");
    sheet->writeNum(1, 1, 95.25);
    sheet->setCol(0, 3, 15.17);
    sheet->setRow(1, 22.5);
    // The result is held until the locale is back, because a failing ASSERT would leave the test
    // with the German locale still set. Loading under C also means a comma in the file cannot go
    // unnoticed by being parsed the same way.
    const bool saved = book->save(U16(path).c_str());
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(saved) << book->errorMessage();

    BookPtr reread = NewBook();
    ASSERT_TRUE(reread->load(U16(path).c_str())) << reread->errorMessage();
    EXPECT_DOUBLE_EQ(reread->getSheet(0)->readNum(1, 1), 95.25);
    EXPECT_NEAR(reread->getSheet(0)->colWidth(2), 15.17, 0.1);
    EXPECT_DOUBLE_EQ(reread->getSheet(0)->rowHeight(1), 22.5);
}
