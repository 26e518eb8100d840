/*
 * Exercises the grid control through its calls, its fields and simulated input. The base fixture
 * creates the grid as a child of a recording page; input goes to the grid or its editors, the
 * message queue is pumped, and the tests then read the grid's state or the messages the page
 * collected. Two derived fixtures add a table larger than the view, for scrolling, and text and
 * combo columns, for in-cell editing. Rows take their text and combo settings from the columns
 * when they are inserted, so tests that need such cells set up the columns first and insert the
 * rows afterwards.
 */
#include "controls/CMyLstCtrl.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "platform/CImage.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"

#include "KitTestSupport.h"

#include <functional>
#include <memory>

namespace {

using Grid = CMyLstCtrl;

// A grid at (10, 10) of a 900 x 700 page on a pretended 1920 x 1080 screen, with the program's
// check-box images.
class CMyLstCtrlTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Scale and screen size are global settings, so they are in place before the grid is
        // created. With a scale of 1.0, the literal sizes in the tests, such as the row height of
        // 28, are plain pixels.
        g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        page.MoveWindow(0, 0, 900, 700);
        ASSERT_TRUE(other.CreateTop(CRect(1500, 0, 1600, 100)));
        // The program folder is set just around the constructor and replaced straight after it, so
        // the images have to be loaded while the grid object is being constructed, not when its
        // window is created.
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR));
        grid = std::make_unique<Grid>();
        SetProgramFolderForTesting(u"");
        ASSERT_TRUE(grid->Create(Grid::kTemplate, &page));
        Place(620, 400);
    }
    void TearDown() override
    {
        // The grid's window is a child of the page, so it goes before the base fixture tears down,
        // and the object is released after its window. The screen metrics are global and must not
        // carry over into the next test.
        grid->DestroyWindow();
        grid.reset();
        other.DestroyWindow();
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        KitTest::TearDown();
    }
    // Pumping at the end lets the pending size and paint messages run, so a test that calls this
    // can read the layout straight away. The size is that of the whole grid, including header and
    // scroll bars.
    void Place(int width, int height)
    {
        grid->MoveWindow(10, 10, width, height);
        grid->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }
    // Appends columns named C0, C1 and so on, then the rows, in that order because the rows get
    // their cells from the columns. Cells are therefore built before the caller can set column
    // flags; tests that need those flags in the cells delete the rows and insert them again. A
    // failed ASSERT_EQ leaves Build alone: the calling test is marked as failed but runs on.
    void Build(int columns, int rows, int width = 60)
    {
        for (int col = 0; col < columns; ++col) {
            ASSERT_EQ(grid->InsertColumn(col, CString::FromUtf8("C" + std::to_string(col)), FALSE),
                      Grid::kDone);
            grid->GetColumn(col)->nWidth = width;
        }
        for (int row = 0; row < rows; ++row) {
            ASSERT_EQ(grid->InsertRow(row), Grid::kDone);
        }
        UiTestKit::Pump();
    }
    // The middle of a visible cell, in the grid's client coordinates.
    CPoint CellPoint(int row, int col) const
    {
        // The offsets remove the hidden part of the first visible column and row. In an unscrolled
        // grid with columns of 60, cell (2, 1) gives x = 1 - 0 + 60 + 30 = 91 and y = 88 - 0 + 56
        // + 14 = 158. Row and column must exist, since their records are dereferenced without a
        // check.
        const int x = grid->m_rcCells.left - grid->m_nHOffset + grid->GetColumnX(col) +
                      grid->GetColumn(col)->nWidth / 2;
        const int y =
            grid->m_rcCells.top - grid->m_nVOffset + grid->GetRowY(row) + grid->GetRowInfo(row)->nHeight / 2;
        return CPoint(x, y);
    }
    void Click(int row, int col)
    {
        UiTestKit::Click(grid.get(), CellPoint(row, col));
        UiTestKit::Pump();
    }
    void CtrlClick(int row, int col, UINT key = VK_CONTROL)
    {
        // The key has to stay down until the click has been handled, which is why Click pumps
        // before KeyUp is sent. Passing VK_SHIFT tests another modifier along the same path.
        UiTestKit::KeyDown(key);
        Click(row, col);
        UiTestKit::KeyUp(key);
        UiTestKit::Pump();
    }
    // Picks the messages of one kind out of everything the page has recorded, in order of arrival.
    // The tests do not clear that record, so the counts are running totals: an expected size that
    // stays at 1 after a second action means that the action sent nothing.
    std::vector<RecordingPage::Note> Notes(UINT message) const
    {
        std::vector<RecordingPage::Note> notes;
        for (const auto& note : page.custom) {
            if (note.message == message) {
                notes.push_back(note);
            }
        }
        return notes;
    }
    std::vector<CString> ColumnTexts(int col) const
    {
        std::vector<CString> texts;
        for (int row = 0; row < grid->GetRowCount(); ++row) {
            texts.push_back(grid->GetCellText(row, col));
        }
        return texts;
    }

    // Held by pointer so that SetUp can choose the moment of construction, after the program
    // folder has been set.
    std::unique_ptr<Grid> grid;
    // A separate top-level window, away from the page, that can take the focus from an open
    // editor.
    RecordingPage other;
};

// ---- interface ---------------------------------------------------------------------------

TEST_F(CMyLstCtrlTest, EveryOperationAnswersWithItsCode)
{
    Build(3, 5);
    // Prepares one column for each way a link lookup can end. Column 2 has no entry in the map
    // (kNoColumnLinks), column 1 has an entry with no links (kEmptyLinks), and column 0 has a
    // link, so the lookup gets as far as the text, where "maybe" has no registered value
    // (kNoLinkValue).
    grid->GetColumn(0)->bCheckColumn = 1;
    grid->m_mapColumnLinks[1];            // a column with an empty list of links
    grid->m_mapColumnLinks[0].AddTail(2); // check column 0 locks column 2
    grid->m_mapRowLinks[1].AddTail(11);
    grid->SetLinkValue(u"TRUE", 1, FALSE);
    CLinkList<CString> items;
    COLORREF colour = 0;
    int checked = 0;
    CDC* noContext = nullptr;
    // In the codes, "first" and "second" do not always follow the argument order. SetCellText,
    // SetCellColor and GetCellColor report a bad column as the first index and a bad row as the
    // second, although they take the row before the column. SetCellCheck, GetCellCheck and
    // SetCellComboItems report the row as the first. Callers that tell the codes apart must know
    // which group a method belongs to.
    const struct
    {
        const char* call;
        std::function<int()> run;
        int expected;
    } cases[] = {
        {"InsertColumn(-1)", [&] { return grid->InsertColumn(-1, u"x", FALSE); }, Grid::kNegativeIndex},
        {"SetColumnWidth(-1)", [&] { return grid->SetColumnWidth(-1, 10); }, Grid::kFirstNegative},
        {"SetColumnWidth(3)", [&] { return grid->SetColumnWidth(3, 10); }, Grid::kFirstBeyond},
        {"SetColumnWidth(0, -1)", [&] { return grid->SetColumnWidth(0, -1); }, Grid::kNegativeWidth},
        {"SetColumnTitle(-1)", [&] { return grid->SetColumnTitle(u"t", -1, FALSE); }, Grid::kFirstNegative},
        {"SetColumnTitle(3)", [&] { return grid->SetColumnTitle(u"t", 3, FALSE); }, Grid::kFirstBeyond},
        {"SetColumnNumLimit(-1)", [&] { return grid->SetColumnNumLimit({}, -1); }, Grid::kFirstNegative},
        {"SetColumnNumLimit(3)", [&] { return grid->SetColumnNumLimit({}, 3); }, Grid::kFirstBeyond},
        {"SetColumnOption(-1)", [&] { return grid->SetColumnOption({}, -1); }, Grid::kColumnOutside},
        {"SetColumnOption(3)", [&] { return grid->SetColumnOption({}, 3); }, Grid::kColumnOutside},
        {"InsertRow(-1)", [&] { return grid->InsertRow(-1); }, Grid::kNegativeIndex},
        {"InsertRowEx(-1)", [&] { return grid->InsertRowEx(-1, 30, FALSE); }, Grid::kNegativeIndex},
        {"DeleteRow(-1)", [&] { return grid->DeleteRow(-1, FALSE); }, Grid::kNegativeIndex},
        {"DeleteRow(5)", [&] { return grid->DeleteRow(5, FALSE); }, Grid::kIndexBeyond},
        {"DeleteRows({})", [&] { return grid->DeleteRows({}, FALSE); }, Grid::kEmptyVector},
        {"SetRowNumbers(0, -1)", [&] { return grid->SetRowNumbers(0, -1); }, Grid::kFirstNegative},
        {"SetRowNumbers(0, 3)", [&] { return grid->SetRowNumbers(0, 3); }, Grid::kFirstBeyond},
        {"SetRowNumbers(-1, 0)", [&] { return grid->SetRowNumbers(-1, 0); }, Grid::kFirstRowNegative},
        {"SetCellText col -1", [&] { return grid->SetCellText(u"x", 0, -1); }, Grid::kFirstNegative},
        {"SetCellText col 3", [&] { return grid->SetCellText(u"x", 0, 3); }, Grid::kFirstBeyond},
        {"SetCellText row -1", [&] { return grid->SetCellText(u"x", -1, 0); }, Grid::kSecondNegative},
        {"SetCellText row 5", [&] { return grid->SetCellText(u"x", 5, 0); }, Grid::kSecondBeyond},
        {"SetCellColor col -1", [&] { return grid->SetCellColor(0, -1, 1, 20, 20); }, Grid::kFirstNegative},
        {"SetCellColor row 5", [&] { return grid->SetCellColor(5, 0, 1, 20, 20); }, Grid::kSecondBeyond},
        {"GetCellColor col 3", [&] { return grid->GetCellColor(0, 3, colour); }, Grid::kFirstBeyond},
        {"GetCellColor row -1", [&] { return grid->GetCellColor(-1, 0, colour); }, Grid::kSecondNegative},
        {"SetCellCheck row -1", [&] { return grid->SetCellCheck(-1, 0, 1, FALSE); }, Grid::kFirstNegative},
        {"SetCellCheck row 5", [&] { return grid->SetCellCheck(5, 0, 1, FALSE); }, Grid::kFirstBeyond},
        {"SetCellCheck col -1", [&] { return grid->SetCellCheck(0, -1, 1, FALSE); }, Grid::kSecondNegative},
        {"SetCellCheck col 3", [&] { return grid->SetCellCheck(0, 3, 1, FALSE); }, Grid::kSecondBeyond},
        {"SetCellCheck no check", [&] { return grid->SetCellCheck(0, 1, 1, FALSE); }, Grid::kNotCheckCell},
        {"GetCellCheck no check", [&] { return grid->GetCellCheck(0, 1, checked); }, Grid::kNotCheckCell},
        {"GetCellCheck row 5", [&] { return grid->GetCellCheck(5, 0, checked); }, Grid::kFirstBeyond},
        {"SetCellComboItems row -1", [&] { return grid->SetCellComboItems(-1, 0, items); },
         Grid::kFirstNegative},
        {"SetCellComboItems col 3", [&] { return grid->SetCellComboItems(0, 3, items); },
         Grid::kSecondBeyond},
        {"ApplyLinkedCells no links", [&] { return grid->ApplyLinkedCells(0, 2, u"TRUE", FALSE); },
         Grid::kNoColumnLinks},
        {"ApplyLinkedCells empty", [&] { return grid->ApplyLinkedCells(0, 1, u"TRUE", FALSE); },
         Grid::kEmptyLinks},
        {"ApplyLinkedCells no value", [&] { return grid->ApplyLinkedCells(0, 0, u"maybe", FALSE); },
         Grid::kNoLinkValue},
        {"ApplyLinkedCells col 3", [&] { return grid->ApplyLinkedCells(0, 3, u"TRUE", FALSE); },
         Grid::kSecondBeyond},
        {"PostLinkedValue no row links", [&] { return grid->PostLinkedValue(0, 0, u"TRUE", FALSE); },
         Grid::kNoColumnLinks},
        {"PostLinkedValue no value", [&] { return grid->PostLinkedValue(1, 0, u"maybe", FALSE); },
         Grid::kNoLinkValue},
        {"NotifyCellChanged silent", [&] { return grid->NotifyCellChanged(0, 0); }, Grid::kColumnSilent},
        {"NotifyCellChanged row 5", [&] { return grid->NotifyCellChanged(5, 0); }, Grid::kFirstBeyond},
        {"SumColumnWidths(0, 3)", [&] { return grid->SumColumnWidths(0, 3); }, Grid::kInvalidRange},
        {"SumRowHeights(-1, 0)", [&] { return grid->SumRowHeights(-1, 0); }, Grid::kInvalidRange},
        {"ScrollVert(-10) at the top", [&] { return grid->ScrollVert(-10); }, Grid::kNoMovement},
        {"ScrollHorz(10) when all fit", [&] { return grid->ScrollHorz(10); }, Grid::kNoMovement},
        {"SetHorzPos(-1)", [&] { return grid->SetHorzPos(-1); }, Grid::kNegativePosition},
        {"SetVertPos(-1)", [&] { return grid->SetVertPos(-1); }, Grid::kNegativePosition},
        {"DrawCells(null)", [&] { return grid->DrawCells(noContext); }, Grid::kNoDeviceContext},
        {"SetEditFont", [&] { return grid->SetEditFont(u"Arial", 15, 400, 1); }, Grid::kFontToEdit},
        {"FitRowsToHeight", [&] { return grid->FitRowsToHeight(); }, Grid::kDone},
    };
    // The calls run in table order on one shared grid of 3 columns and 5 rows. FitRowsToHeight,
    // the one call here that succeeds, stands last because it may change row heights the other
    // cases start from.
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.call;
    }
    EXPECT_TRUE(page.custom.empty());
    EXPECT_EQ(grid->GetCellText(0, 7), CString());
    EXPECT_EQ(grid->GetColumnTitle(-1), CString());

    // Deleting the columns takes the rows along and sets the first visible column to -1. From then
    // on the same calls answer with the codes for an empty table, so ScrollHorz(10) now returns
    // kNoColumns where it returned kNoMovement before.
    EXPECT_EQ(grid->DeleteAllColumns(), Grid::kDone);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->m_nFirstCol, -1);
    EXPECT_EQ(grid->DeleteAllColumns(), Grid::kNoColumns);
    EXPECT_EQ(grid->ScrollHorz(10), Grid::kNoColumns);
    EXPECT_EQ(grid->SetVertPos(0), Grid::kNoRowsToScroll);
    EXPECT_EQ(grid->FitRowsToHeight(), Grid::kNoRows);
}

TEST_F(CMyLstCtrlTest, NewRowsTakeTheirCellKindsFromTheColumns)
{
    Build(3, 0);
    // An index past the end is not an error, unlike a negative one: with 3 columns, 9 appends the
    // new column as number 3.
    EXPECT_EQ(grid->InsertColumn(9, u"appended", FALSE), Grid::kDone);
    EXPECT_EQ(grid->GetColumnTitle(3), CString(u"appended"));
    tagNumLimit rule = GridNumLimit();
    rule.bCheckMin = 1;
    rule.dMin = 2.0;
    // The flags, the number rule and the items go into the columns while there are no rows yet,
    // because the cells checked below receive them on insertion.
    grid->GetColumn(1)->bTextEditable = 1;
    ASSERT_EQ(grid->SetColumnNumLimit(rule, 1), Grid::kDone);
    tagColumnInfo* combo = grid->GetColumn(2);
    combo->bComboColumn = 1;
    combo->bComboTyping = 1;
    combo->items.AddTail(u"A");
    combo->items.AddTail(u"B");

    grid->SetRowHeight(40);
    ASSERT_EQ(grid->InsertRow(0), Grid::kDone);
    ASSERT_EQ(grid->InsertRowEx(1, 40, FALSE), Grid::kDone);
    // SetRowHeight(40) does not reach a row added by InsertRow, which still gets 28. A different
    // height for a new row has to be passed to InsertRowEx.
    EXPECT_EQ(grid->GetRowInfo(0)->nHeight, 28);
    EXPECT_EQ(grid->GetRowInfo(1)->nHeight, 40);

    const tagCellInfo* text = grid->GetCell(0, 1);
    EXPECT_EQ(text->bTextEditable, 1);
    EXPECT_EQ(text->bComboCell, 0);
    EXPECT_EQ(text->numLimit.dMin, 2.0);
    const tagCellInfo* choice = grid->GetCell(0, 2);
    EXPECT_EQ(choice->bComboCell, 1);
    EXPECT_EQ(choice->bComboTyping, 1);
    EXPECT_EQ(choice->items.count, 2);
    EXPECT_EQ(choice->nTextLeftInset, 6);
    EXPECT_EQ(choice->nTextRightInset, 28);
    const tagCellInfo* plain = grid->GetCell(0, 0);
    EXPECT_EQ(plain->bTextEditable + plain->bComboCell, 0);
    EXPECT_EQ(plain->numLimit.nReserved5, 1); // the grid's default rule

    // A column inserted later puts a default cell into every row at its place.
    grid->SetCellText(u"moved", 1, 1);
    // Inserting at 1 moves the old column 1 to 2 together with its cells, so the text written to
    // (1, 1) is found at (1, 2). The new cell at (1, 1) does not inherit the editable flag of the
    // column it pushed aside.
    ASSERT_EQ(grid->InsertColumn(1, u"new", FALSE), Grid::kDone);
    EXPECT_EQ(grid->GetCell(1, 1)->bTextEditable, 0);
    EXPECT_EQ(grid->GetCellText(1, 2), CString(u"moved"));
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(grid->GetColumnCount(), 5);
}

TEST_F(CMyLstCtrlTest, DeleteRowsRemovesEachListedRowOnce)
{
    // Row indices count from 0 but the texts from 1, so deleting {1, 3} removes "2" and "4". The
    // indices refer to the table as it was before the call: removing 1 and then 3 without
    // adjustment would hit "5" instead of "4". A repeated index removes one row, and 9 and -1 are
    // skipped without an error.
    const struct
    {
        std::vector<int> rows;
        std::vector<CString> left;
    } cases[] = {
        {{1, 3}, {u"1", u"3", u"5"}},
        {{3, 1, 3}, {u"1", u"3", u"5"}}, // out of order and repeated
        {{9, -1, 0}, {u"2", u"3", u"4", u"5"}},
    };
    Build(1, 0);
    for (const auto& c : cases) {
        grid->DeleteAllRows(FALSE);
        for (int row = 0; row < 5; ++row) {
            grid->InsertRow(row);
        }
        // Numbers the rows before the deletion, so that the texts left over show which of the
        // original rows survived.
        grid->SetRowNumbers(0, 0);
        EXPECT_EQ(grid->DeleteRows(c.rows, FALSE), Grid::kDone);
        EXPECT_EQ(ColumnTexts(0), c.left);
        // The list of row records must shrink together with the table, or heights and selection
        // would belong to the wrong rows.
        EXPECT_EQ(grid->m_lnkRowInfo.count, grid->GetRowCount());
    }
}

TEST_F(CMyLstCtrlTest, RowsShareTheCellAreaWithTheRemainderLast)
{
    Place(300, 289); // a cell area 200 high
    Build(2, 7);
    ASSERT_EQ(grid->m_rcCells.Height(), 200);
    ASSERT_EQ(grid->FitRowsToHeight(), Grid::kDone);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(grid->GetRowInfo(row)->nHeight, 28);
    }
    // 200 pixels over 7 rows give 28 each with 4 left over, so the first six get 28 and the last
    // gets 28 + 4 = 32. The common row height stays at 28.
    EXPECT_EQ(grid->GetRowInfo(6)->nHeight, 32);
    EXPECT_EQ(grid->m_nRowHeight, 28);
    // An eighth row of 28 brings the sum to 6 * 28 + 32 + 28 = 228, more than the 200 available,
    // and the fit is refused.
    grid->InsertRowEx(7, 28, FALSE);
    EXPECT_EQ(grid->FitRowsToHeight(), Grid::kRowsTooTall);
}

TEST_F(CMyLstCtrlTest, CheckLinksLockTheDependentCellsWithoutMessages)
{
    Build(5, 3);
    grid->GetColumn(2)->bCheckColumn = 1;
    grid->m_mapColumnLinks[2].AddTail(3);
    grid->m_mapColumnLinks[2].AddTail(4);
    grid->SetLinkValue(u"FALSE", 0, FALSE);
    grid->SetLinkValue(u"TRUE", 1, FALSE);

    // The check state is turned into a link value, here "TRUE" to 1, and that value becomes the
    // read-only flag of the linked cells in the same row. Writing the text "FALSE" into the check
    // cell below takes the same path with 0 and unlocks them again.
    ASSERT_EQ(grid->SetCellCheck(1, 2, 1, FALSE), Grid::kDone);
    EXPECT_EQ(grid->GetCell(1, 3)->bReadOnly, 1);
    EXPECT_EQ(grid->GetCell(1, 4)->bReadOnly, 1);
    EXPECT_EQ(grid->GetCell(0, 3)->bReadOnly, 0);  // other rows untouched
    EXPECT_EQ(grid->GetCellText(1, 2), CString()); // a check keeps its text
    int checked = 0;
    EXPECT_EQ(grid->GetCellCheck(1, 2, checked), Grid::kDone);
    EXPECT_EQ(checked, 1);

    ASSERT_EQ(grid->SetCellText(u"FALSE", 1, 2), Grid::kDone);
    EXPECT_EQ(grid->GetCell(1, 3)->bReadOnly, 0);
    EXPECT_EQ(grid->GetCell(1, 4)->bReadOnly, 0);
    // Posted messages reach the page only through the queue, so the empty record proves something
    // only after pumping.
    UiTestKit::Pump();
    EXPECT_TRUE(page.custom.empty());

    // Row links report the value of the text for each listed value.
    grid->m_mapRowLinks[1].AddTail(7);
    grid->m_mapRowLinks[1].AddTail(8);
    // Row links are keyed by row, and their entries are handed on as they are: row 1 lists 7 and
    // 8, so the page gets two messages with 7 and 8 in wParam and the value of "TRUE", 1, in
    // lParam.
    EXPECT_EQ(grid->PostLinkedValue(1, 2, u"TRUE", FALSE), Grid::kDone);
    UiTestKit::Pump();
    const auto linked = Notes(Grid::kLinkedValue);
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(linked[0].wParam, 7u);
    EXPECT_EQ(linked[1].wParam, 8u);
    EXPECT_EQ(linked[1].lParam, 1);
}

// ---- scrolling and hit testing -----------------------------------------------------------

// The visible ranges: first column, its hidden pixels, last column, its overhang; rows alike.
struct View
{
    int firstCol, hOffset, lastCol, colOverhang, firstRow, vOffset, lastRow, rowOverhang;
    bool operator==(const View&) const = default;
};

// Lets a failed comparison print the ranges in readable form: after scrolling right by 100 the
// columns read "cols 1+40..11-32".
std::ostream& operator<<(std::ostream& out, const View& v)
{
    return out << "cols " << v.firstCol << "+" << v.hOffset << ".." << v.lastCol << "-" << v.colOverhang
               << " rows " << v.firstRow << "+" << v.vOffset << ".." << v.lastRow << "-" << v.rowOverhang;
}

// 30 columns of 60 and 200 rows of 28 in a 620 x 400 grid: both bars show, which leaves a cell
// area of 588 x 281 at (1, 88).
class CMyLstCtrlLargeTest : public CMyLstCtrlTest
{
protected:
    void SetUp() override
    {
        CMyLstCtrlTest::SetUp();
        Build(30, 200);
    }
    View Current() const
    {
        return {grid->m_nFirstCol, grid->m_nHOffset, grid->m_nLastCol, grid->m_nColOverhang,
                grid->m_nFirstRow, grid->m_nVOffset, grid->m_nLastRow, grid->m_nRowOverhang};
    }
};

TEST_F(CMyLstCtrlLargeTest, ScrollingMovesTheVisibleRangesAndTheBars)
{
    ASSERT_TRUE(grid->m_hBar.visible && grid->m_vBar.visible);
    ASSERT_EQ(grid->m_rcCells, CRect(1, 88, 589, 369));
    // A width of 588 holds nine columns of 60 and 48 pixels of column 9, so 12 are cut off. A
    // height of 281 holds ten rows of 28 and one pixel of row 10, so 27 are cut off.
    EXPECT_EQ(Current(), (View{0, 0, 9, 12, 0, 0, 10, 27}));

    // The steps build on each other and must stay in this order. Position 100 is one column of 60
    // plus 40 hidden pixels; the right edge at 688 falls in column 11, which ends at 720, hence
    // the overhang of 32. The furthest positions are 30 * 60 - 588 = 1212 and 200 * 28 - 281 =
    // 5319. A step that goes too far stops there and still returns kDone; one that cannot move at
    // all returns kNoMovement.
    const struct
    {
        const char* step;
        std::function<int()> run;
        int result;
        View view;
        int hPosition;
        int vPosition;
    } steps[] = {
        {"right 100",
         [&] { return grid->ScrollHorz(100); },
         Grid::kDone,
         {1, 40, 11, 32, 0, 0, 10, 27},
         100,
         0},
        {"to the edge of column 2",
         [&] { return grid->SetHorzPos(120); },
         Grid::kDone,
         {2, 0, 11, 12, 0, 0, 10, 27},
         120,
         0},
        {"far right",
         [&] { return grid->ScrollHorz(100000); },
         Grid::kDone,
         {20, 12, 29, 0, 0, 0, 10, 27},
         1212,
         0},
        {"beyond the right",
         [&] { return grid->ScrollHorz(10); },
         Grid::kNoMovement,
         {20, 12, 29, 0, 0, 0, 10, 27},
         1212,
         0},
        {"to the bottom",
         [&] { return grid->SetVertPos(5319); },
         Grid::kDone,
         {20, 12, 29, 0, 189, 27, 199, 0},
         1212,
         5319},
        {"up one row",
         [&] { return grid->ScrollVert(-28); },
         Grid::kDone,
         {20, 12, 29, 0, 188, 27, 198, 0},
         1212,
         5291},
        {"left to the start",
         [&] { return grid->ScrollHorz(-5000); },
         Grid::kDone,
         {0, 0, 9, 12, 188, 27, 198, 0},
         0,
         5291},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.run(), s.result) << s.step;
        EXPECT_EQ(Current(), s.view) << s.step;
        EXPECT_EQ(grid->m_hBar.position, s.hPosition) << s.step;
        EXPECT_EQ(grid->m_vBar.position, s.vPosition) << s.step;
    }
}

TEST_F(CMyLstCtrlLargeTest, WheelAndBarClicksScroll)
{
    UiTestKit::Wheel(grid.get(), CPoint(300, 200), -120);
    UiTestKit::Pump();
    EXPECT_EQ(grid->m_nFirstRow, 2); // two rows a notch
    EXPECT_EQ(grid->m_nVOffset, 0);
    UiTestKit::Wheel(grid.get(), CPoint(300, 200), 120);
    UiTestKit::Pump();
    EXPECT_EQ(grid->m_nFirstRow, 0);

    // The vertical bar's track below the thumb: one page.
    const RECT thumb = grid->m_vBar.rcThumb;
    UiTestKit::Click(grid.get(), CPoint((thumb.left + thumb.right) / 2, thumb.bottom + 40));
    UiTestKit::Pump();
    // A page is the height of the cell area, 281, not a whole number of rows, so row 10 is at the
    // top afterwards with one pixel hidden.
    EXPECT_EQ(grid->m_vBar.position, 281);

    // The horizontal bar's right arrow: one row height, not a column.
    grid->m_hBar.arrowLength = 28;
    // The bar is updated after the new arrow length and before its rectangle is read, so the click
    // aims at the arrow as it now stands. The step of 28 is less than the column width of 60, so
    // column 0 stays first with 28 pixels hidden.
    grid->UpdateHScrollBar();
    const RECT arrow = grid->m_hBar.rcArrow2;
    UiTestKit::Click(grid.get(), CPoint((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2));
    UiTestKit::Pump();
    EXPECT_EQ(grid->m_hBar.position, 28);
    EXPECT_EQ(grid->m_nFirstCol, 0);
    EXPECT_EQ(grid->m_nHOffset, 28);
}

TEST_F(CMyLstCtrlLargeTest, ThumbDragScrollsToTheEnd)
{
    const RECT thumb = grid->m_vBar.rcThumb;
    const CPoint start((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    UiTestKit::MouseMove(grid.get(), start);
    UiTestKit::LButtonDown(grid.get(), start);
    UiTestKit::MouseMove(grid.get(), CPoint(start.x, start.y + 1));
    // Goes far beyond the track, and beyond the grid itself, so the drag has to stop at the
    // largest position. The short move before it starts the drag with a small distance.
    UiTestKit::MouseMove(grid.get(), CPoint(start.x, start.y + 1000));
    UiTestKit::LButtonUp(grid.get(), CPoint(start.x, start.y + 1000));
    UiTestKit::Pump();
    EXPECT_EQ(grid->m_vBar.position, 5600 - 281);
    EXPECT_EQ(grid->m_nLastRow, 199);
    EXPECT_EQ(grid->m_nRowOverhang, 0);
    EXPECT_EQ(grid->m_vBar.dragging, 0);
}

TEST_F(CMyLstCtrlLargeTest, ViewStaysValidWhenTheTableShrinksUnderIt)
{
    grid->ScrollHorz(100000);
    grid->SetVertPos(5319);
    // Narrower last column: the view ends at the table's new right edge.
    ASSERT_EQ(grid->SetColumnWidth(29, 10), Grid::kDone);
    // The table is now 29 * 60 + 10 = 1750 wide, so the largest position drops from 1212 to 1750 -
    // 588 = 1162, which is 19 * 60 + 22. The view has to move back by itself, since no scroll call
    // follows the width change.
    EXPECT_EQ(Current().firstCol, 19);
    EXPECT_EQ(Current().hOffset, 22);
    EXPECT_EQ(Current().lastCol, 29);
    EXPECT_EQ(Current().colOverhang, 0);

    std::vector<int> last50;
    for (int row = 150; row < 200; ++row) {
        last50.push_back(row);
    }
    ASSERT_EQ(grid->DeleteRows(last50, FALSE), Grid::kDone);
    // The view stood at rows 189 to 199, and just 150 rows are left, so the old range points at
    // rows that no longer exist. DeleteRows must leave a range inside the table, and the stored
    // visible height must match the rows in that range, before the next paint.
    EXPECT_GE(grid->m_nFirstRow, 0);
    EXPECT_LE(grid->m_nLastRow, 149);
    EXPECT_GE(grid->m_nLastRow, grid->m_nFirstRow);
    EXPECT_EQ(grid->m_nVisibleHeight, grid->SumRowHeights(grid->m_nFirstRow, grid->m_nLastRow));
    UiTestKit::Pump(); // paints without touching a missing row
}

TEST_F(CMyLstCtrlLargeTest, HitTestNamesTheBandAndTheCell)
{
    // For (126, 177) the cell area's origin is taken off first: 125 / 60 gives column 2 and 89 /
    // 28 gives row 3. (588, 368) is the last pixel inside the cell area, whose right and bottom
    // edges, 589 and 369, lie outside it. A part that does not apply is -1, so a header hit has a
    // column but no row.
    const struct
    {
        CPoint point;
        int code, row, col;
    } cases[] = {
        {{5, 50}, tagHitInfo::HIT_HEADER, -1, 0},      {{126, 177}, tagHitInfo::HIT_CELLS, 3, 2},
        {{588, 368}, tagHitInfo::HIT_CELLS, 10, 9},    {{300, 385}, tagHitInfo::HIT_HSCROLL, -1, -1},
        {{605, 385}, tagHitInfo::HIT_HSCROLL, -1, -1}, // the corner belongs to the horizontal bar
        {{605, 200}, tagHitInfo::HIT_VSCROLL, -1, -1}, {{700, 50}, tagHitInfo::HIT_NOWHERE, -1, -1},
    };
    for (const auto& c : cases) {
        const tagHitInfo hit = grid->HitTest(c.point.x, c.point.y);
        EXPECT_EQ(hit.nCode, c.code) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.nRow, c.row) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.nCol, c.col) << c.point.x << "," << c.point.y;
    }
}

// ---- clicks and selection ----------------------------------------------------------------

TEST_F(CMyLstCtrlTest, ClicksSelectRowsWithCtrlAddingAndClickDeselecting)
{
    Build(3, 10);
    grid->m_bNotifyClicks = 1;
    Click(2, 1);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({2}));
    CtrlClick(5, 1);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({2, 5}));
    // Ctrl toggles: on a selected row it removes that row and keeps the others, on an unselected
    // one it adds the row.
    CtrlClick(2, 1);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({5}));
    CtrlClick(7, 1, VK_SHIFT); // Shift has no meaning of its own: a plain click
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({7}));
    EXPECT_EQ(Notes(Grid::kRowClicked).size(), 4u);

    // Below the last row: a cell-area hit without a row, and nothing changes.
    UiTestKit::Click(grid.get(), CPoint(30, 88 + 10 * 28 + 10));
    UiTestKit::Pump();
    // The ten rows end at 88 + 280 = 368 and the click is at 378, still inside the cell area. The
    // click enters the click history as the fifth entry even though it has no row.
    EXPECT_EQ(grid->m_hitCurrent.nCode, tagHitInfo::HIT_CELLS);
    EXPECT_EQ(grid->m_hitCurrent.nRow, -1);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({7}));
    EXPECT_EQ(grid->m_lnkClickHistory.count, 5);

    grid->m_bClickDeselects = 1;
    Click(7, 0);
    EXPECT_TRUE(grid->GetSelectedRows().empty());

    // A read-only row ignores the click.
    grid->GetRowInfo(4)->bReadOnly = 1;
    Click(4, 0);
    EXPECT_TRUE(grid->GetSelectedRows().empty());
}

TEST_F(CMyLstCtrlTest, SingleSelectionKeepsTheFirstColumnChecksInStep)
{
    Build(3, 6);
    grid->GetColumn(0)->bCheckColumn = 1;
    // Switching to single selection must reduce an existing choice to one row; of 1 and 4, the
    // first is kept.
    grid->SetSelectedRows({1, 4});
    grid->SetSingleSelect();
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({1}));
    // Checks row 1 by hand so that check and selection agree at the start. The clicks below land
    // in columns 1 and 2, so any change in column 0 comes from the selection and not from toggling
    // a check cell.
    grid->SetCellCheck(1, 0, 1, FALSE);

    Click(3, 2);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({3}));
    CtrlClick(5, 1); // no Ctrl toggling in single selection
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({5}));
    for (int row = 0; row < 6; ++row) {
        // Starts at -1, so a GetCellCheck that refuses and leaves the variable alone is not
        // mistaken for an unchecked cell.
        int checked = -1;
        grid->GetCellCheck(row, 0, checked);
        EXPECT_EQ(checked, row == 5 ? 1 : 0) << row;
    }
}

TEST_F(CMyLstCtrlTest, CheckCellsToggleOnClickAndNotifyUnlessCtrlIsHeld)
{
    Build(3, 4);
    grid->GetColumn(1)->bCheckColumn = 1;
    grid->GetColumn(1)->bNotifyChange = 1;
    grid->m_mapColumnLinks[1].AddTail(2);
    grid->SetLinkValue(u"TRUE", 1, FALSE);
    grid->SetLinkValue(u"FALSE", 0, FALSE);
    // One click does three things: it flips the check, applies the column link, which locks (2,
    // 2), and tells the page, with the row in wParam and the column in lParam.
    Click(2, 1);
    int checked = 0;
    grid->GetCellCheck(2, 1, checked);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(grid->GetCell(2, 2)->bReadOnly, 1);
    EXPECT_TRUE(grid->GetSelectedRows().empty()); // a check column does not select
    auto changed = Notes(Grid::kCellChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].wParam, 2u);
    EXPECT_EQ(changed[0].lParam, 1);

    // With Ctrl held the cell still toggles and the link still follows, but the row is selected as
    // well and the page hears nothing, so the count of change messages stays at 1.
    CtrlClick(2, 1);
    grid->GetCellCheck(2, 1, checked);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(grid->GetCell(2, 2)->bReadOnly, 0);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int>({2}));
    EXPECT_EQ(Notes(Grid::kCellChanged).size(), 1u);

    // A read-only cell still toggles; a read-only column does not.
    grid->GetCell(3, 1)->bReadOnly = 1;
    Click(3, 1);
    grid->GetCellCheck(3, 1, checked);
    EXPECT_EQ(checked, 1);
    grid->GetColumn(1)->bReadOnly = 1;
    Click(3, 1);
    grid->GetCellCheck(3, 1, checked);
    EXPECT_EQ(checked, 1);
}

TEST_F(CMyLstCtrlTest, AGridThatIsNotEditableIgnoresTheMouse)
{
    Build(2, 30);
    grid->GetColumn(0)->bCheckColumn = 1;
    grid->GetColumn(1)->bTextEditable = 1;
    // Build made the rows before the columns got their flags. Inserting them again gives column 1
    // cells that really are editable, so an edit that stays closed is due to m_bEditable and not
    // to a plain cell.
    grid->DeleteAllRows(FALSE);
    for (int row = 0; row < 30; ++row) {
        grid->InsertRow(row);
    }
    grid->m_bEditable = 0;
    Click(1, 0);
    Click(1, 1);
    UiTestKit::DoubleClick(grid.get(), CellPoint(1, 1));
    // Thirty rows of 28 are 840 high, more than the grid shows, so the wheel would have room to
    // scroll if it were heeded.
    UiTestKit::Wheel(grid.get(), CellPoint(1, 1), -120);
    UiTestKit::Pump();
    int checked = -1;
    grid->GetCellCheck(1, 0, checked);
    EXPECT_EQ(checked, 0);
    EXPECT_TRUE(grid->GetSelectedRows().empty());
    EXPECT_FALSE(grid->m_edit.IsWindowVisible());
    EXPECT_EQ(grid->m_nFirstRow, 0);
    EXPECT_EQ(grid->m_lnkClickHistory.count, 0);
}

// ---- in-cell editing ---------------------------------------------------------------------

TEST_F(CMyLstCtrlTest, ClampToMinimumRaisesOnlyNumbersBelowTheMinimum)
{
    tagNumLimit integer = GridNumLimit();
    integer.bIntegerOnly = 1;
    integer.bCheckMin = 1;
    integer.dMin = 1.0;
    tagNumLimit real = GridNumLimit();
    real.bReal = 1;
    real.bCheckMin = 1;
    real.dMin = 4.0;
    tagNumLimit maximum = GridNumLimit();
    maximum.bCheckMax = 1;
    maximum.dMax = 100.0;
    tagNumLimit both = integer;
    both.bReal = 1; // the real flag wins over the integer flag
    // Only a number below the minimum is rewritten, and the format follows the rule: 0.5 against 4
    // becomes "4.00" under the real flag, while 1e-1, which is 0.1, becomes "1" under the integer
    // flag. A number equal to the minimum keeps its own text, so "4" does not turn into "4.00".
    // The maximum is not applied here, so 250 passes a limit of 100.
    const struct
    {
        tagNumLimit rule;
        const char16_t* typed;
        const char16_t* committed;
    } cases[] = {
        {integer, u"0", u"1"},
        {integer, u"3", u"3"},
        {integer, u"-0", u"1"},
        {real, u"0.5", u"4.00"},
        {real, u"4", u"4"},
        {maximum, u"250", u"250"},
        {both, u"0.5", u"1.00"},
        {integer, u"1e-1", u"1"},
        // Text that is not a number stays as typed: the owner's save refuses it with a message.
        {integer, u"abc", u"abc"},
        {integer, u"", u""},
        {real, u"nan", u"nan"},
        {real, u"3,5", u"3,5"},
    };
    for (const auto& c : cases) {
        // ClampToMinimum changes the string it is given, so it works on a copy and the typed text
        // stays available for the failure message.
        CString text = c.typed;
        Grid::ClampToMinimum(c.rule, text);
        EXPECT_EQ(text, CString(c.committed)) << CString(c.typed);
    }
}

class CMyLstCtrlEditTest : public CMyLstCtrlTest
{
protected:
    void SetUp() override
    {
        CMyLstCtrlTest::SetUp();
        Build(4, 5, 100);
        tagColumnInfo* text = grid->GetColumn(1);
        text->bTextEditable = 1;
        text->bNotifyChange = 1;
        tagColumnInfo* combo = grid->GetColumn(2);
        combo->bComboColumn = 1;
        combo->bNotifyChange = 1;
        for (const char16_t* item : {u"Standard", u"Unknown", u"NTC"}) {
            combo->items.AddTail(item);
        }
        tagNumLimit rule = GridNumLimit();
        rule.bIntegerOnly = 1;
        rule.bCheckMin = 1;
        rule.dMin = 1.0;
        // The rows from Build have plain cells, because the column flags came later. Deleting and
        // inserting them again passes the flags and the combo items on.
        grid->DeleteAllRows(FALSE);
        for (int row = 0; row < 5; ++row) {
            grid->InsertRow(row);
        }
        // Set after the rows were inserted, so the rule also has to take effect for rows that
        // already exist; the test of the Enter key depends on that.
        grid->SetColumnNumLimit(rule, 1);
        UiTestKit::Pump();
    }
    void OpenEdit(int row)
    {
        UiTestKit::DoubleClick(grid.get(), CellPoint(row, 1));
        UiTestKit::Pump();
    }
    // Names no target window, so an editor has to be open before it is called.
    void Type(const CString& text)
    {
        UiTestKit::TypeText(text);
        UiTestKit::Pump();
    }
    void PickInList(int item)
    {
        // Measured from the top of the list, 10 pixels into the wanted item, which is right as
        // long as the list is not scrolled.
        UiTestKit::Click(&grid->m_combo.list, CPoint(40, item * grid->m_combo.list.itemHeight + 10));
        UiTestKit::Pump();
    }
};

TEST_F(CMyLstCtrlEditTest, EnterCommitsTheEditClampedToTheMinimum)
{
    OpenEdit(2);
    ASSERT_TRUE(grid->m_edit.IsWindowVisible());
    CRect placed;
    grid->m_edit.GetWindowRect(&placed);
    grid->ScreenToClient(&placed);
    // The window rectangle is converted to the grid's client coordinates before the comparison, so
    // rcScreen is in client coordinates too. In numbers: column 1 runs from 1 + 100 = 101 to 201,
    // and row 2 from 144 to 172, reduced by one pixel at the top and bottom to 145 and 171.
    EXPECT_EQ(placed, CRect(grid->GetCell(2, 1)->rcScreen));
    EXPECT_EQ(placed, CRect(101, 88 + 2 * 28 + 1, 201, 88 + 3 * 28 - 1));
    EXPECT_EQ(grid->m_nEditRow, 2);
    EXPECT_EQ(grid->m_nEditCol, 1);
    // Below the column's minimum of 1, so the commit has to store "1" and not what was typed.
    Type(u"0");
    UiTestKit::PressKey(VK_ESCAPE); // no cancel: Esc is eaten
    UiTestKit::Pump();
    EXPECT_TRUE(grid->m_edit.IsWindowVisible());
    UiTestKit::PressKey(VK_RETURN);
    UiTestKit::Pump();
    EXPECT_FALSE(grid->m_edit.IsWindowVisible());
    // Enter and Esc must end at the editor and not close the grid's own window.
    EXPECT_TRUE(grid->IsWindowVisible());
    EXPECT_EQ(grid->GetCellText(2, 1), CString(u"1"));
    auto changed = Notes(Grid::kCellChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].wParam, 2u);
    EXPECT_EQ(changed[0].lParam, 1);
    EXPECT_EQ(grid->m_bComboChanged, 0);

    // Leaving with the text it started with commits nothing.
    OpenEdit(2);
    // The edit opened with "1" and still holds it, so the total of change messages stays at 1.
    UiTestKit::PressKey(VK_RETURN);
    UiTestKit::Pump();
    EXPECT_EQ(Notes(Grid::kCellChanged).size(), 1u);
}

TEST_F(CMyLstCtrlEditTest, LeavingTheEditCommitsIntoItsOwnCell)
{
    OpenEdit(1);
    Type(u"7");
    other.SetFocus(); // the edit hides itself and reports on its own
    UiTestKit::Pump();
    EXPECT_FALSE(grid->m_edit.IsWindowVisible());
    EXPECT_EQ(grid->GetCellText(1, 1), CString(u"7"));

    // Its report may still wait while the next click opens the combo on another cell.
    OpenEdit(3);
    Type(u"9");
    other.SetFocus();
    // There is no pumping between the loss of focus and this click, so the edit's report can still
    // be queued when the combo takes over as the current editor. The "9" must go to (3, 1), where
    // it was typed, and not to (4, 2), the cell being edited by the time the report is handled.
    UiTestKit::Click(grid.get(), CellPoint(4, 2));
    UiTestKit::Pump();
    EXPECT_EQ(grid->GetCellText(3, 1), CString(u"9"));
    EXPECT_EQ(grid->GetCellText(4, 2), CString());
    EXPECT_TRUE(grid->m_combo.IsWindowVisible());
}

TEST_F(CMyLstCtrlEditTest, DoubleClicksOpenTheEditOnlyOnEditableTextCells)
{
    grid->GetColumn(3)->bCheckColumn = 1;
    const struct
    {
        int row, col;
        const char* what;
    } cells[] = {{0, 0, "plain"}, {0, 2, "combo"}, {0, 3, "check"}, {1, 1, "read-only cell"}};
    grid->GetCell(1, 1)->bReadOnly = 1;
    for (const auto& c : cells) {
        UiTestKit::DoubleClick(grid.get(), CellPoint(c.row, c.col));
        UiTestKit::Pump();
        EXPECT_FALSE(grid->m_edit.IsWindowVisible()) << c.what;
        // Closes any editor the double-click did open, such as the combo in column 2, so the next
        // case does not begin with one left over.
        grid->EndEdit();
        UiTestKit::Pump();
    }
    // With in-place editing off, even (2, 1) stays closed, although it passes every condition
    // tested above.
    grid->m_bInPlaceEdit = 0;
    OpenEdit(2);
    EXPECT_FALSE(grid->m_edit.IsWindowVisible());
}

TEST_F(CMyLstCtrlEditTest, ComboCommitsEveryPickAndAgainWhenItCloses)
{
    // A single click is enough for a combo cell, and its list drops down at once. The column does
    // not set bComboTyping, so the field allows choosing and no typing.
    Click(1, 2);
    ASSERT_TRUE(grid->m_combo.IsWindowVisible());
    EXPECT_TRUE(grid->m_combo.list.IsWindowVisible());
    EXPECT_EQ(grid->m_combo.list.GetCount(), 3);
    EXPECT_EQ(grid->m_combo.readOnly, 1); // choose only
    EXPECT_EQ(grid->m_combo.list.deleteEnabled, 0);
    EXPECT_TRUE(Notes(Grid::kCellChanged).empty()); // its own 7054 found the text unchanged

    PickInList(1);
    EXPECT_EQ(grid->m_combo.GetText(), CString(u"Unknown"));
    EXPECT_EQ(grid->GetCellText(1, 2), CString(u"Unknown"));
    // The pick is stored and reported while the combo is still open, without waiting for it to
    // close.
    EXPECT_EQ(Notes(Grid::kCellChanged).size(), 1u);
    EXPECT_EQ(grid->m_bComboChanged, 1);

    // Closing commits once more although the text has not changed since the pick, so the page has
    // to cope with two messages for one choice.
    grid->EndEdit();
    UiTestKit::Pump();
    EXPECT_FALSE(grid->m_combo.IsWindowVisible());
    const auto changed = Notes(Grid::kCellChanged);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1].wParam, 1u);
}

TEST_F(CMyLstCtrlEditTest, ComboOffersTheCellsOwnItemsAndItsDeleteFlag)
{
    CLinkList<CString> own;
    own.AddTail(u"FAM");
    own.AddTail(u"VIC");
    // Column 0 is plain; giving the cell its own items is what makes it open a combo. The delete
    // and typing flags are read from the cell as well, so they can differ from cell to cell.
    ASSERT_EQ(grid->SetCellComboItems(2, 0, own), Grid::kDone);
    grid->GetCell(2, 0)->bListDeleteEnabled = 1;
    grid->GetCell(2, 0)->bComboTyping = 1;
    Click(2, 0);
    ASSERT_TRUE(grid->m_combo.IsWindowVisible());
    EXPECT_EQ(grid->m_combo.list.GetCount(), 2);
    EXPECT_EQ(grid->m_combo.list.deleteEnabled, 1);
    EXPECT_EQ(grid->m_combo.readOnly, 0);

    // A cell that became part of a combo column later never offers the delete command.
    grid->EndEdit();
    grid->GetColumn(3)->bComboColumn = 1;
    grid->GetColumn(3)->items.AddTail(u"x");
    grid->GetCell(2, 3)->bListDeleteEnabled = 1;
    UiTestKit::Pump();
    // The cell was made before its column became a combo column, so the one item it offers comes
    // from the column, and its own delete flag is ignored.
    Click(2, 3);
    ASSERT_TRUE(grid->m_combo.IsWindowVisible());
    EXPECT_EQ(grid->m_combo.list.deleteEnabled, 0);
    EXPECT_EQ(grid->m_combo.list.GetCount(), 1);

    // The list's deletion reaches the parent with the editing column.
    grid->SendMessage(Grid::kItemDeleting, 0, 0);
    // SendMessage returns after the message has been handled, so no pumping is needed. The column
    // passed on is that of the combo still open on (2, 3).
    const auto deleting = Notes(Grid::kItemDeleting);
    ASSERT_EQ(deleting.size(), 1u);
    EXPECT_EQ(deleting[0].wParam, 3u);
}

TEST_F(CMyLstCtrlEditTest, ColourCellsOpenThePickerAndTakeTheChosenColour)
{
    tagColumnInfo* colour = grid->GetColumn(3);
    colour->bColorColumn = 1;
    colour->bColorEditable = 1;
    grid->SetCellColor(1, 3, 0x0000FF, 20, 20);
    grid->m_bNotifyClicks = 1;
    UiTestKit::Pump();
    Click(1, 3);
    ASSERT_TRUE(grid->m_colourPicker.IsWindowVisible());
    EXPECT_TRUE(Notes(Grid::kRowClicked).empty()); // opening the picker is not a row click
    CRect shown;
    grid->m_colourPicker.GetWindowRect(&shown);
    // The expected place comes from the grid's own PlacePopup; the placement rule itself is
    // checked with plain numbers in the popup test.
    EXPECT_EQ(shown, grid->PlacePopup(grid->GetCell(1, 3)->rcSwatch, grid->m_colourPicker.m_nWidth,
                                      grid->m_colourPicker.m_nHeight));
    EXPECT_EQ(grid->m_colourPicker.m_nRow, 1);
    EXPECT_EQ(grid->m_colourPicker.m_nCol, 3);

    // The tint in row 2, column 3.
    const CPoint tint =
        grid->m_colourPicker.m_ptOrigin[CColorSelectDlg::kTintGrid] + CPoint(3 * 25 + 10, 2 * 20 + 10);
    // Tints are spaced 25 pixels across and 20 down, and the extra 10 moves the click off the
    // edge, to (85, 50) from the origin of the tint grid.
    UiTestKit::Click(&grid->m_colourPicker, tint);
    UiTestKit::Pump();
    EXPECT_FALSE(grid->m_colourPicker.IsWindowVisible());
    COLORREF chosen = 0;
    grid->GetCellColor(1, 3, chosen);
    // A COLORREF holds blue in the high byte and red in the low one, so this is red 0x54, green
    // 0x8D, blue 0xD4.
    EXPECT_EQ(chosen, 0xD48D54u);
    auto changed = Notes(Grid::kCellChanged);
    ASSERT_EQ(changed.size(), 1u); // whatever the column's notify flag
    EXPECT_EQ(changed[0].lParam, 3);

    // The first answer relies on the colour just picked for (1, 3): sending it again is refused as
    // the same. The grid has rows 0 to 4, so -1 and 5 are both outside and share one code.
    const struct
    {
        LPARAM cell;
        COLORREF colour;
        LRESULT result;
    } answers[] = {
        {CColorSelectDlg::PackCell(1, 3), 0xD48D54, Grid::kSameColour},
        {CColorSelectDlg::PackCell(-1, 3), 0x123456, Grid::kColourRowBeyond},
        {CColorSelectDlg::PackCell(5, 3), 0x123456, Grid::kColourRowBeyond},
        {CColorSelectDlg::PackCell(1, -1), 0x123456, Grid::kColourColumnBeyond},
        {CColorSelectDlg::PackCell(0, 3), 0x123456, Grid::kDone},
    };
    for (const auto& a : answers) {
        EXPECT_EQ(grid->SendMessage(CColorSelectDlg::kColourChosen, a.colour, a.cell), a.result) << a.cell;
    }
    UiTestKit::Pump();
    // One message from the pick and one from the last answer; the four refused colours sent
    // nothing.
    EXPECT_EQ(Notes(Grid::kCellChanged).size(), 2u);
}

TEST(CMyLstCtrlPopupTest, ThePickerGoesBelowTheSwatchWhereItFits)
{
    const RECT work{0, 0, 1920, 1030};
    // The popup is 255 x 275 and starts below the swatch at its left edge. At 920 the bottom would
    // be 1195, past 1030, so it goes above: 900 - 275 = 625. At 1800 the right edge would be 2055,
    // past 1920, so it is aligned right: 1820 + 1 = 1821, and 1821 - 255 = 1566. An aligned popup
    // prefers the place above, even with room below, and falls back to below when the top would be
    // negative, as with 100 - 275.
    const struct
    {
        RECT swatch;
        CRect expected;
    } cases[] = {
        {{100, 100, 120, 120}, CRect(100, 120, 355, 395)},
        {{100, 900, 120, 920}, CRect(100, 625, 355, 900)},     // no room below: above
        {{1800, 100, 1820, 120}, CRect(1566, 120, 1821, 395)}, // no room to the right, none above
        {{1800, 500, 1820, 520}, CRect(1566, 225, 1821, 500)}, // right-aligned, and above where it fits
        {{1800, 950, 1820, 970}, CRect(1566, 675, 1821, 950)}, // the bottom-right corner
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMyLstCtrl::PopupRect(c.swatch, 255, 275, work), c.expected)
            << c.swatch.left << "," << c.swatch.top;
    }
}

// ---- drawing -----------------------------------------------------------------------------

TEST_F(CMyLstCtrlTest, PaintShowsTheHeaderAlternateRowsAndTheSelection)
{
    Place(300, 250);
    Build(3, 5, 80);
    grid->m_nHeaderHeight = 40;
    grid->m_crRow2 = 0xF0F0F0;
    grid->GetColumn(2)->bHighlight = 1;
    grid->GetColumn(2)->crHighlight = 0x00C0FF;
    grid->SetSelectedRows({1});
    grid->GetCell(3, 0)->bReadOnly = 1;
    Place(300, 250);
    const CImage image = UiTestKit::Render(grid.get());
    // With the header at 40, the middle of row n is at 40 + 28n + 14, and 67 is the last pixel
    // line of row 0. The points show which colour wins: selection over the odd-row colour in row
    // 1, and the read-only colour over the odd-row colour in row 3, where the neighbouring cell at
    // x = 120 keeps 0xF0F0F0.
    const struct
    {
        const char* where;
        CPoint point;
        COLORREF colour;
    } pixels[] = {
        {"header", {40, 15}, 0xF9F4F1},
        {"highlighted header", {200, 15}, 0x00C0FF},
        {"row 0", {40, 40 + 14}, 0xFEFFFF},
        {"selected row 1", {40, 40 + 28 + 14}, 0xEBE9CB},
        {"row 2", {120, 40 + 56 + 14}, 0xFEFFFF},
        {"odd row 3", {120, 40 + 84 + 14}, 0xF0F0F0},
        {"read-only cell", {40, 40 + 84 + 14}, 0xF7F7F7},
        {"grid line under row 0", {40, 40 + 27}, 0xD8D8D8},
        {"below the rows", {40, 40 + 5 * 28 + 14}, 0xFEFFFF},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(image.GetPixel(p.point.x, p.point.y), p.colour) << p.where;
    }

    // A list nobody edits in place (every cell locked) still fills the selected row, read-only
    // cells included, and keeps the read-only look elsewhere.
    grid->m_bInPlaceEdit = 0;
    // Selects the row that holds the read-only cell, so both of its pixels must now show the
    // selection. Row 1 loses it and takes the read-only colour instead of the odd-row one,
    // although none of its cells was marked read-only.
    grid->SetSelectedRows({3});
    const CImage locked = UiTestKit::Render(grid.get());
    EXPECT_EQ(locked.GetPixel(40, 40 + 84 + 14), 0xEBE9CBu) << "selected row 3, read-only cell";
    EXPECT_EQ(locked.GetPixel(120, 40 + 84 + 14), 0xEBE9CBu) << "selected row 3";
    EXPECT_EQ(locked.GetPixel(120, 40 + 28 + 14), 0xF7F7F7u) << "row 1, no longer selected";
}

TEST_F(CMyLstCtrlTest, LongTitlesBreakIntoLinesThatReadWholeAndFitTheGivenWidth)
{
    Build(3, 2, 50);
    grid->SetHeaderFont(g_strUiFontFace, 15, 400, 1);
    grid->SetColumnTitle(u"Auto baseline", 0, FALSE);
    grid->SetColumnTitle(u"Extraordinarily", 1, FALSE);
    grid->SetColumnTitle(u"Cut-off", 2, FALSE);
    // Room for the longer word and the insets, not for both words on one line.
    const int twoWords = WidestWord(grid->m_fontTitle, u"Auto baseline") + 12;
    // Exactly wide enough for the longer word plus 12 pixels of insets. The title can therefore
    // fit by breaking at the space, and the column has no reason to grow.
    grid->GetColumn(0)->nWidth = twoWords;
    // Deliberately wide, as a reserve from which the last column can give up width.
    grid->GetColumn(2)->nWidth = 200;
    grid->m_nHeaderHeight = 24;
    EXPECT_FALSE(grid->TitleFits(0)) << "cut short on one line";
    EXPECT_FALSE(grid->TitleFits(1));

    // 24 is the height the header starts from and 300 the width the columns must add up to. A
    // title with a space gains a second line, while a single long word can only fit if its column
    // grows. Column 2 takes what is left: if column 0 were 70 and column 1 grew to 90, it would
    // end at 140.
    grid->FitHeaderToTitles(24, 300);
    for (int col = 0; col < 3; ++col) {
        EXPECT_TRUE(grid->TitleFits(col)) << col;
    }
    EXPECT_EQ(grid->GetColumn(0)->nWidth, twoWords) << "two words break into two lines in the old width";
    EXPECT_GT(grid->GetColumn(1)->nWidth, 50) << "a word wider than its column widens it";
    EXPECT_GT(grid->m_nHeaderHeight, 24) << "two lines need a higher header";
    EXPECT_EQ(grid->SumColumnWidths(0, 2), 300) << "the last column gave back what the second took";
}

} // namespace
