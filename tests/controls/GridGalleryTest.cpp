// A grid with every kind of cell (row numbers, checks that lock other cells, texts, combo
// columns, a cell with its own items, colour swatches, read-only cells), first with its in-cell
// combo open, then with the colour picker open, in English and in Chinese. With
// AMPLORA_GRID_PNG set (run under a virtual X display) it saves the screen for each, for a
// person to look at.

#include "controls/CMyLstCtrl.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CDC.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"

#include "KitTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The settings and texts for one pass of the gallery. FillGrid relies on the array sizes: seven
// titles for its seven columns, and types and names picked by row % 4 and row % 3.
struct GridLanguage
{
    // Goes into the picture names, so it has to differ between entries or one language overwrites
    // the other.
    const char* suffix;
    int language;
    const char16_t* face;
    const char16_t* titles[7];
    const char16_t* types[4];
    const char16_t* names[3];
};

const GridLanguage kGridLanguages[] = {
    {"en",
     CLanguageInfo::kEnglish,
     u"Arial",
     {u"No.", u"Use", u"Sample name", u"Sample type", u"Colour", u"Quantity", u"Target"},
     {u"Unknown", u"Standard", u"Negative control", u"No template control"},
     {u"Patient 0042", u"Calibrator A", u"Water blank"}},
    {"zh",
     CLanguageInfo::kChinese,
     u"黑体",
     {u"序号", u"启用", u"样本名称", u"样本类型", u"颜色", u"浓度", u"靶标"},
     {u"未知样本", u"标准品", u"阴性对照", u"无模板对照"},
     {u"患者 0042", u"校准品 A", u"空白水"}},
};

// Builds the whole grid in a fixed order: fonts and colours, columns with their flags, the check
// links, then the rows. Cells can only be filled once their column and row exist.
void FillGrid(CMyLstCtrl& grid, const GridLanguage& language)
{
    grid.SetFont(language.face, 15, 400, 1);
    grid.textColour = 0x565656;
    grid.SetHeaderFont(language.face, 15, 400, 1);
    grid.m_nHeaderHeight = 40;
    grid.m_crRow2 = 0xF9F8F5;
    grid.m_hBar.arrowLength = grid.m_vBar.arrowLength = 28;
    // Adds up to 820, which fits the 860 wide grid.
    const int widths[7] = {60, 60, 170, 190, 80, 110, 150};
    for (int col = 0; col < 7; ++col) {
        grid.InsertColumn(col, language.titles[col], FALSE);
        grid.GetColumn(col)->nWidth = widths[col];
    }
    grid.GetColumn(0)->bReadOnly = 1;
    grid.GetColumn(1)->bCheckColumn = 1;
    grid.GetColumn(2)->bTextEditable = 1;
    grid.GetColumn(3)->bComboColumn = 1;
    // These choices belong to the whole column. Column 6 has no list of its own and gets its
    // choices cell by cell below.
    for (const char16_t* type : language.types) {
        grid.GetColumn(3)->items.AddTail(type);
    }
    grid.GetColumn(4)->bColorColumn = 1;
    grid.GetColumn(4)->bColorEditable = 1;
    grid.GetColumn(5)->bTextEditable = 1;
    // Column 1 holds the checks; listing columns 2 and 3 under it ties the sample name and type of
    // a row to that row's check.
    grid.m_mapColumnLinks[1].AddTail(2);
    grid.m_mapColumnLinks[1].AddTail(3);
    grid.SetLinkValue(u"TRUE", 0, FALSE);
    grid.SetLinkValue(u"FALSE", 1, FALSE);
    // COLORREF keeps red in the lowest byte, so 0x3F9C5B is red 5B, green 9C, blue 3F. The four
    // are a green, a blue, a red and a grey.
    const COLORREF colours[4] = {0x3F9C5B, 0xC4702E, 0x3D3DD9, 0xA0A0A0};
    CLinkList<CString> targets;
    for (const char16_t* target : {u"FAM", u"VIC", u"ROX", u"Cy5"}) {
        targets.AddTail(target);
    }
    // The lists repeat at different lengths: row 7 takes name 1, type 3, colour 3 and target 3,
    // with the quantity 1000 / 8 = 125.00.
    for (int row = 0; row < 12; ++row) {
        grid.InsertRow(row);
        grid.SetCellText(language.names[row % 3], row, 2, FALSE);
        grid.SetCellText(language.types[row % 4], row, 3, FALSE);
        grid.SetCellColor(row, 4, colours[row % 4], 20, 20);
        CString quantity;
        quantity.Format(u"%.2lf", 1000.0 / (row + 1));
        grid.SetCellText(quantity, row, 5, FALSE);
        grid.SetCellComboItems(row, 6, targets);
        // GetAt gives a pointer. The index stays within 0 to 3 and the list has four entries, so
        // there is always one to read.
        grid.SetCellText(*targets.GetAt(row % 4), row, 6, FALSE);
        // Only row 3 is left unchecked, so the picture shows linked cells in both conditions.
        grid.SetCellCheck(row, 1, row != 3 ? 1 : 0, FALSE);
    }
    grid.SetRowNumbers(0, 0);
    // Rows count from 0, so this is the sixth. The cells clicked by the test lie in rows 1, 2 and
    // 4, away from it and from the unchecked row 3.
    grid.GetRowInfo(5)->bReadOnly = 1;
    grid.SetSelectedRows({2});
}

// For each language, fills a new grid and drives it with mouse input through three pictures: the
// open combo, the colour picker and a text cell being edited.
TEST(GridGalleryTest, EveryCellKindWithTheComboAndThenThePickerOpen)
{
    const char* target = std::getenv("AMPLORA_GRID_PNG");
    if (!target) {
        GTEST_SKIP() << "set AMPLORA_GRID_PNG to save the gallery";
    }
    UiTestKit::Start();
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
    SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR));
    CLanguageInfo::GetInstance()->InitLanguageText(
        CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
    for (const GridLanguage& language : kGridLanguages) {
        // Language and font face are set before the page and grid are created, so both are built
        // with them.
        CLanguageInfo::GetInstance()->SetLanguage(language.language);
        g_strUiFontFace = language.face;
        GalleryPage page;
        ASSERT_TRUE(
            page.CreateEx(0, nullptr, u"gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 520), nullptr, 0));
        auto grid = std::make_unique<CMyLstCtrl>();
        ASSERT_TRUE(grid->Create(CMyLstCtrl::kTemplate, &page));
        FillGrid(*grid, language);
        grid->MoveWindow(20, 20, 860, 330);
        grid->ShowWindow(SW_SHOW);
        UiTestKit::Pump();

        // Looks the cell up at each call, so it follows the current layout. The centre of rcScreen
        // is passed on as a point in the grid's own client coordinates.
        const auto cellPoint = [&](int row, int col) {
            const CRect cell(grid->GetCell(row, col)->rcScreen);
            return cell.CenterPoint();
        };
        // Row 1 is checked and column 3 is the combo column, so the click opens the list of sample
        // types.
        UiTestKit::Click(grid.get(), cellPoint(1, 3));
        UiTestKit::Pump();
        // Puts the mouse over the open list, so the picture includes a hovered item.
        UiTestKit::MouseMove(&grid->m_combo.list, CPoint(60, 60));
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::SaveScreen(
            CString::FromUtf8(std::string(target) + "." + language.suffix + ".combo.png")));

        // Ends the combo edit before the click on the colour cell, which belongs to the next
        // picture.
        grid->EndEdit();
        UiTestKit::Click(grid.get(), cellPoint(2, 4));
        UiTestKit::Pump();
        EXPECT_TRUE(grid->m_colourPicker.IsWindowVisible());
        EXPECT_TRUE(UiTestKit::SaveScreen(
            CString::FromUtf8(std::string(target) + "." + language.suffix + ".picker.png")));

        // Column 2 is text editable and row 4 is checked, so the double click starts a text edit
        // for the third picture.
        UiTestKit::DoubleClick(grid.get(), cellPoint(4, 2));
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::SaveScreen(
            CString::FromUtf8(std::string(target) + "." + language.suffix + ".edit.png")));
        grid->DestroyWindow();
        // Frees the grid before its parent page goes and before the next language builds a new
        // one.
        grid.reset();
        page.DestroyWindow();
        UiTestKit::Pump();
    }
    // Language, screen metrics and program folder are shared by the whole process, so they are set
    // again for the tests that follow.
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    SetProgramFolderForTesting(u"");
}

} // namespace
