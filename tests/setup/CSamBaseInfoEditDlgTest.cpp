// The well editor on its own: the rows the experiment's channels give it, what one well shows,
// every user edit as its listener hears it, and the shared list of target names.

#include "setup/CSamBaseInfoEditDlg.h"

#include "external/cyclonix/CTubeInfo.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "tests/controls/TipAnswers.h"
#include "tests/setup/SetupTestScreen.h"
#include "tests/support-ui/ScreenCaseScope.h"
#include "tests/support/ProgramFolderScope.h"
#include "tests/support/RestoreOnExit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Keeps the field and the text of a report; the other two arguments of ApplyWellField are dropped.
struct tagFieldReport
{
    int fieldId;
    CString text;
};

// Stands in for the setup page and appends each report in the order it arrives, so a test can
// check the number, order and content of reports without a plate. ApplyChannelTarget answers 0
// each time, so the editor never meets a failed edit here.
class CSamBaseInfoEditRecordingListener : public CInterfaceA
{
public:
    int ApplyChannelTarget(tagTargetEdit edit) override
    {
        targets.push_back(edit);
        return 0;
    }
    void ApplyWellField(int fieldId, CString text, int, double) override
    {
        fields.push_back({fieldId, text});
    }
    std::vector<tagTargetEdit> targets;
    std::vector<tagFieldReport> fields;
};

// The editor sits in a plain dialog with the recording listener behind it. The tests address its
// table by number: column 0 is the selection, 1 the channel number, 2 the dye, 3 the target, 4 the
// colour and 5 the quantity.
class CSamBaseInfoEditDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartEnglishScreen();
        InitSampleTypeNames();
        InitSampleTypeIds();
        // The list of target names is global and outlives a test, so it is emptied here and again
        // in TearDown; a leftover name would change the counts the tests compare.
        theApp.m_targetNames.RemoveAll();
        // The host needs its window before the editor can be created as its child. TearDown
        // destroys them in the opposite order.
        ASSERT_TRUE(host.Create(129, nullptr));
        host.MoveWindow(0, 0, 600, 700);
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(editor.Create(129, &host));
        editor.MoveWindow(0, 0, 532, 560);
        editor.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    void TearDown() override
    {
        editor.DestroyWindow();
        host.DestroyWindow();
        theApp.m_targetNames.RemoveAll();
        EndEnglishScreen();
    }

    // Channel numbers start at 1 and rows at 0, so channel i + 1 fills row i. The count may be at
    // most six, the size of the dye table, and the sixth channel alone brings a target name of its
    // own.
    void AddChannels(int count)
    {
        const char16_t* dyes[] = {u"FAM", u"VIC", u"ROX", u"Cy5", u"Cy5.5", u"MOT"};
        for (int i = 0; i < count; ++i) {
            tagDyeChannelInfo info;
            info.nChannelNo = i + 1;
            info.strDyeName = dyes[i];
            info.strTargetName = i == 5 ? u"Own" : u"";
            editor.AddDyeChannel(&info);
        }
    }

    // A cell changed by the user, as the grid reports it.
    void ChangeCell(int row, int col, const CString& text)
    {
        editor.m_table.SetCellText(text, row, col, FALSE);
        editor.m_table.NotifyCellChanged(row, col);
        UiTestKit::Pump();
    }

    // The editor is constructed with the addresses of the host and the listener, so both stand
    // before it and are destroyed after it.
    CDialogEx host{129};
    CSamBaseInfoEditRecordingListener listener;
    CSamBaseInfoEditDlg editor{&host, &listener};
};

TEST_F(CSamBaseInfoEditDlgTest, ChannelsGiveOneRowEachAndLoadingTwiceAddsNothing)
{
    AddChannels(6);
    // The second load meets channel numbers that have rows already, so it must add neither a row
    // nor a second copy of a dye or target choice.
    AddChannels(6);
    editor.AddDyeChannel(nullptr);
    ASSERT_EQ(editor.m_table.GetRowCount(), 6);
    EXPECT_EQ(editor.m_table.GetCellText(5, 1), CString(u"6"));
    EXPECT_EQ(editor.m_table.GetCell(0, 2)->items.GetCount(), 1) << "a dye is offered once";
    EXPECT_EQ(editor.m_table.GetCell(5, 3)->items.GetCount(), 1);
    editor.ResetChannelColors();
    // A COLORREF holds red in its lowest byte, so this value is red, not blue.
    EXPECT_EQ(editor.m_table.GetCell(1, 4)->crColour, static_cast<COLORREF>(0x0000FF));
    EXPECT_EQ(editor.m_table.GetCell(5, 4)->crColour, editor.m_table.GetCell(4, 4)->crColour)
        << "a sixth channel takes the fifth one's colour";

    // Two names for six rows: rows 0 and 1 take them, and row 2, past the end of the list, must
    // lose the dye it had.
    editor.SetDyeNames({u"SYBR", u"HEX"});
    EXPECT_EQ(editor.m_table.GetCellText(1, 2), CString(u"HEX"));
    EXPECT_TRUE(editor.m_table.GetCellText(2, 2).IsEmpty());
}

// "Cy5.5" read "Cy…" and "Channel" ran to its column's edges at 1280 x 1024: every dye a
// channel offers reads whole beside its arrow and every title reads whole, within the table's
// width, on each screen.
TEST_F(CSamBaseInfoEditDlgTest, EveryDyeAndTitleReadsWholeOnEachScreenInBothLanguages)
{
    AddChannels(6);
    tagDyeChannelInfo longest;
    // Channel 5 exists already, so this offers a second, longer dye name in its row and makes the
    // dye column need more room than the usual names do.
    longest.nChannelNo = 5;
    longest.strDyeName = u"Texas Red";
    editor.AddDyeChannel(&longest);
    CMyLstCtrl& table = editor.m_table;
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        SCOPED_TRACE(screen.name);
        const ScreenCaseScope onScreen(screen);
        // The widths are worked out again here, so this has to follow the change of screen and
        // language made by the scope above.
        editor.RefreshLanguage();
        EXPECT_GE(table.GetColumn(CSamBaseInfoEditDlg::COL_DYE)->nWidth,
                  table.ComboColumnWidthNeeded(CSamBaseInfoEditDlg::COL_DYE));
        int widths = 0;
        for (int col = 0; col < table.GetColumnCount(); ++col) {
            EXPECT_TRUE(table.TitleFits(col)) << table.GetColumnTitle(col).ToUtf8();
            widths += table.GetColumn(col)->nWidth;
        }
        // The designed 499 pixels grow with the screen and are cut to a whole number: a factor of
        // 1.5 gives 748. A column may therefore widen only at the cost of the others.
        EXPECT_LE(widths, static_cast<int>(499 * screen.x)) << "the table's designed width";
    }
    // The language object is shared by the whole program, so later tests need it back in English.
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    editor.RefreshLanguage();
}

TEST_F(CSamBaseInfoEditDlgTest, OneWellIsShownAndAWellWithoutTargetsClearsTheRows)
{
    AddChannels(3);
    CTubeInfo standard(0);
    standard.SetSampleType(SAMPLE_TYPE_STANDARD);
    standard.SetSampleID(u"STD-1");
    // The channels must exist before GetTargetInfo(1) is used. Two are made for an editor of three
    // rows, so row 2 has no counterpart in this well.
    standard.InitDyeChannel(2);
    standard.GetTargetInfo(1)->SetBeSelected(1);
    standard.GetTargetInfo(1)->SetDyeName(u"VIC");
    standard.GetTargetInfo(1)->SetTargetName(u"HBV");
    standard.GetTargetInfo(1)->SetTargetColor(0x123456);
    // The value and its decimals are given apart: 1.25 with 3 decimals must be shown as "1.250".
    standard.GetTargetInfo(1)->SetQuantity(1.25, 3);
    editor.FillFromTube(standard, TRUE);
    EXPECT_EQ(editor.m_cbType.GetText(), GetSampleTypeName(SAMPLE_TYPE_STANDARD));
    EXPECT_EQ(editor.m_edSampleId.GetText(), CString(u"STD-1"));
    int checked = 0;
    editor.m_table.GetCellCheck(1, 0, checked);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(editor.m_table.GetCellText(1, 3), CString(u"HBV"));
    EXPECT_EQ(editor.m_table.GetCellText(1, 5), CString(u"1.250"));
    EXPECT_EQ(editor.m_table.GetCell(1, 4)->crColour, static_cast<COLORREF>(0x123456));
    EXPECT_TRUE(editor.GetQuantityEditable()) << "a standard opens the quantities";
    EXPECT_FALSE(editor.m_table.GetCell(1, 5)->bReadOnly);
    // A report while a well is being shown would write its values back to the selected wells as if
    // the user had typed them.
    EXPECT_TRUE(listener.fields.empty()) << "showing a well reports nothing";

    CTubeInfo empty(1);
    empty.SetSampleType(8);
    // This well never got channels, so each row must fall back to no target, colour 0 and "0.0000"
    // and keep nothing of the standard shown before.
    editor.FillFromTube(empty, TRUE);
    EXPECT_TRUE(editor.m_cbType.GetText().IsEmpty()) << "type 8 has no entry";
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(editor.m_table.GetCellText(row, 5), CString(u"0.0000"));
        EXPECT_TRUE(editor.m_table.GetCellText(row, 3).IsEmpty());
        EXPECT_EQ(editor.m_table.GetCell(row, 4)->crColour, static_cast<COLORREF>(0));
    }
    EXPECT_FALSE(editor.GetQuantityEditable());
}

TEST_F(CSamBaseInfoEditDlgTest, EveryUserEditReachesTheListener)
{
    AddChannels(3);
    editor.m_table.SetCellCheck(2, 0, 1, FALSE);
    editor.m_table.NotifyCellChanged(2, 0);
    UiTestKit::Pump();
    ChangeCell(1, 2, u"HEX");
    ChangeCell(0, 3, u"HBV");
    editor.m_table.SetCellColor(2, 4, 0x00FF00, 20, 20);
    editor.m_table.NotifyCellChanged(2, 4);
    ChangeCell(0, 5, u"1.250");
    ChangeCell(1, 5, u"7");
    struct tagExpected
    {
        int row;
        int column;
        int check;
        CString text;
        double value;
        int decimals;
        int colour;
    };
    // One entry for each edit above, in the same order. What an edit does not concern arrives as
    // check 0, an empty text, 0.0, 4 decimals and colour 0xFF. Decimals are counted from the text:
    // "1.250" gives 3 and "7" gives 0.
    const tagExpected expected[] = {
        {2, 0, 1, CString(), 0.0, 4, 0xFF}, {1, 2, 0, u"HEX", 0.0, 4, 0xFF},
        {0, 3, 0, u"HBV", 0.0, 4, 0xFF},    {2, 4, 0, CString(), 0.0, 4, 0x00FF00},
        {0, 5, 0, u"1.250", 1.25, 3, 0xFF}, {1, 5, 0, u"7", 7.0, 0, 0xFF},
    };
    // Stops the test on a missing report, as the loop indexes both lists with the same number.
    ASSERT_EQ(listener.targets.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const tagTargetEdit& edit = listener.targets[i];
        EXPECT_EQ(edit.nRow, expected[i].row);
        EXPECT_EQ(edit.nColumn, expected[i].column);
        EXPECT_EQ(edit.nCheck, expected[i].check);
        EXPECT_EQ(edit.strText, expected[i].text);
        EXPECT_DOUBLE_EQ(edit.dValue, expected[i].value);
        EXPECT_EQ(edit.nDecimals, expected[i].decimals);
        EXPECT_EQ(edit.nColour, expected[i].colour);
    }

    // Choosing a standard opens the quantities at once; the sample ID is reported as typed.
    editor.m_cbType.SetCurSel(1, TRUE, FALSE);
    UiTestKit::Pump();
    EXPECT_TRUE(editor.GetQuantityEditable());
    EXPECT_FALSE(editor.m_table.GetCell(2, 5)->bReadOnly);
    editor.m_edSampleId.SetFocus();
    UiTestKit::TypeText(u"P7");
    UiTestKit::Pump();
    // Typing may be reported key by key, so the count is a minimum and the last report is the one
    // compared with the full text.
    ASSERT_GE(listener.fields.size(), 2u);
    // Field 2 is the sample type, sent by its displayed name, and field 6 the sample ID.
    EXPECT_EQ(listener.fields.front().fieldId, 2);
    EXPECT_EQ(listener.fields.front().text, GetSampleTypeName(SAMPLE_TYPE_STANDARD));
    EXPECT_EQ(listener.fields.back().fieldId, 6);
    EXPECT_EQ(listener.fields.back().text, CString(u"P7"));
}

TEST_F(CSamBaseInfoEditDlgTest, TheSharedTargetListGrowsAndShrinksOnlyByItsOwnNames)
{
    // Set up before any name is added, because the list's file dg.n goes into this folder.
    ProgramFolderScope folder;
    AddChannels(6);
    // The shared list is empty at this point, so the editor fills it with its two first names,
    // Actin and GAPDH.
    editor.RefreshTargetNameChoices();
    ASSERT_EQ(theApp.m_targetNames.GetCount(), 2);
    EXPECT_EQ(*theApp.m_targetNames.GetAt(0), CString(u"Actin"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("dg.n"))) << "the first names are not written";
    EXPECT_EQ(editor.m_table.GetCell(4, 3)->items.GetCount(), 2);
    EXPECT_EQ(editor.m_table.GetCell(5, 3)->items.GetCount(), 1) << "a sixth channel keeps its own choices";

    // A new name typed into a target cell joins the list and its file.
    editor.m_table.m_bComboChanged = 1;
    ChangeCell(0, 3, u"HBV");
    EXPECT_EQ(theApp.m_targetNames.GetCount(), 3);
    EXPECT_TRUE(std::filesystem::exists(folder.File("dg.n")));
    EXPECT_EQ(editor.m_table.GetCell(1, 3)->items.GetCount(), 3) << "the other rows offer it too";

    // Deleting the first choice of the sixth row ("Own") must not delete the first shared name.
    editor.m_table.m_nEditRow = 5;
    editor.SendMessage(CMyLstCtrl::kItemDeleting, 3, 0);
    EXPECT_EQ(theApp.m_targetNames.GetCount(), 3);
    editor.m_table.m_nEditRow = 0;
    // The same message from row 0 means Actin: the list goes from three names to two and GAPDH
    // moves to the front.
    editor.SendMessage(CMyLstCtrl::kItemDeleting, 3, 0);
    ASSERT_EQ(theApp.m_targetNames.GetCount(), 2);
    EXPECT_EQ(*theApp.m_targetNames.GetAt(0), CString(u"GAPDH"));
    EXPECT_EQ(editor.m_table.GetCell(2, 3)->items.GetCount(), 2);
}

TEST_F(CSamBaseInfoEditDlgTest, OnlyTheTargetNameTypedToTheEndJoinsTheSharedList)
{
    ProgramFolderScope folder;
    AddChannels(2);
    editor.RefreshTargetNameChoices();
    const int before = theApp.m_targetNames.GetCount();
    CMyLstCtrl& table = editor.m_table;
    // The middle of the target cell in row 0: the cell area's corner, plus the column and row
    // position, plus half the width and height.
    const CPoint cell(table.m_rcCells.left + table.GetColumnX(3) + table.GetColumn(3)->nWidth / 2,
                      table.m_rcCells.top + table.GetRowY(0) + table.GetRowInfo(0)->nHeight / 2);
    UiTestKit::Click(&table, cell);
    UiTestKit::Pump();
    ASSERT_TRUE(table.m_combo.IsWindowVisible());
    table.m_combo.SetFocus();
    UiTestKit::TypeText(u"GeneX");
    UiTestKit::Pump();
    // If each key press were taken as a change, "G", "Ge" and the other beginnings would join the
    // list and be offered in every row.
    EXPECT_EQ(theApp.m_targetNames.GetCount(), before) << "nothing joins while the name is typed";
    // The user moves on to the sample ID: the name typed is committed.
    editor.m_edSampleId.SetFocus();
    UiTestKit::Pump();

    std::vector<CString> names;
    for (auto* node = theApp.m_targetNames.head; node != nullptr; node = node->next) {
        names.push_back(node->value);
    }
    // The whole list is compared, so a half-typed name would fail the test even if the full one
    // had joined too.
    EXPECT_EQ(names, (std::vector<CString>{u"Actin", u"GAPDH", u"GeneX"}));
    ASSERT_FALSE(listener.targets.empty());
    EXPECT_EQ(listener.targets.back().strText, u"GeneX") << "the wells take the name as typed";
}

// The quantity cell over the hostile inputs every numeric field is tried with: a text that is not
// a number above 0 is refused with the message and the old value stays; a number is stored as the
// cell then shows it, and the well shows the same text when it is selected again ("1e-3" is not
// 0, "１２．５" is not 13).
TEST_F(CSamBaseInfoEditDlgTest, AQuantityMustBeAPositiveNumberAndIsStoredAsShown)
{
    AddChannels(2);
    editor.m_cbType.SetCurSel(1, TRUE, FALSE); // a standard: the quantities open
    UiTestKit::Pump();
    ChangeCell(0, 5, u"2.5");
    // This first accepted value is both the old value that the refused cases must keep and the
    // base for counting reports.
    ASSERT_EQ(listener.targets.size(), 1u);
    const struct
    {
        const char16_t* typed;
        const char16_t* shown; // nullptr: refused
        double value;
    } cases[] = {
        {u"", nullptr, 0.0},         {u"abc", nullptr, 0.0},       {u"nan", nullptr, 0.0},
        {u"inf", nullptr, 0.0},      {u"1e999", nullptr, 0.0}, // one past the largest number
        {u"-0", nullptr, 0.0},       {u"0", nullptr, 0.0},     // one past the lower limit
        {u"-3", nullptr, 0.0},       {u"12abc", nullptr, 0.0},     {u"50,5", nullptr, 0.0},
        {u"1e3", u"1000", 1000.0},   {u"１２．５", u"12.5", 12.5}, {u" 7.25 ", u"7.25", 7.25},
        {u"0.001", u"0.001", 0.001}, {u"1e-3", u"0.001", 0.001},   {u"2.50", u"2.50", 2.5},
        {u"1.5e3", u"1500", 1500.0}, {u"2.5E-2", u"0.025", 0.025},
    };
    // The text last accepted, carried from case to case. The refused cases come first, so each of
    // them must leave "2.5" in the cell.
    CString shown = u"2.5";
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.typed).ToUtf8());
        const size_t reported = listener.targets.size();
        std::vector<CString> tips;
        // A refused text must bring up exactly one message and an accepted one none. This is
        // prepared before the edit, since the message appears while the edit is handled.
        AnswerTips(c.shown != nullptr ? 0 : 1, IDOK, [&tips](const CString& text) { tips.push_back(text); });
        ChangeCell(0, 5, c.typed);
        if (c.shown == nullptr) {
            EXPECT_EQ(listener.targets.size(), reported) << "no well takes it";
            EXPECT_EQ(editor.m_table.GetCellText(0, 5), shown) << "the old value stays";
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_EQ(tips[0], CLanguageInfo::GetInstance()->GetText(CSamBaseInfoEditDlg::kTextBadQuantity));
            EXPECT_TRUE(UiTestKit::TakeProblems().empty());
            continue;
        }
        ASSERT_EQ(listener.targets.size(), reported + 1);
        const tagTargetEdit& taken = listener.targets.back();
        // Compared exactly, not nearly: "2.5E-2" must be stored as the very number that its shown
        // text 0.025 reads as.
        EXPECT_EQ(taken.dValue, c.value);
        shown = editor.m_table.GetCellText(0, 5);
        EXPECT_EQ(shown, CString(c.shown));
        // The well, selected again, shows what the cell showed.
        CTubeInfo well(0);
        well.SetSampleType(SAMPLE_TYPE_STANDARD);
        well.InitDyeChannel(2);
        well.GetTargetInfo(0)->SetQuantity(taken.dValue, taken.nDecimals);
        editor.FillFromTube(well, FALSE);
        EXPECT_EQ(editor.m_table.GetCellText(0, 5), CString(c.shown));
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }
}

TEST_F(CSamBaseInfoEditDlgTest, DisablingKeepsTheTextsAndLocksTheColumnsOfTheMode)
{
    AddChannels(2);
    CTubeInfo well(0);
    well.SetSampleID(u"kept");
    editor.FillFromTube(well, TRUE);
    // Disabling locks the selection and target columns, which act on selected wells, while the
    // sample ID keeps its text.
    editor.SetEditorEnabled(FALSE);
    EXPECT_EQ(editor.m_edSampleId.GetText(), CString(u"kept"));
    EXPECT_EQ(editor.m_edSampleId.state, CMyNewEdit::kDisabled);
    EXPECT_TRUE(editor.m_table.GetColumn(0)->bReadOnly);
    EXPECT_TRUE(editor.m_table.GetColumn(3)->bReadOnly);
    EXPECT_FALSE(editor.m_table.GetColumn(2)->bReadOnly) << "a dye applies to the plate, not to a selection";
    editor.SetEditorEnabled(TRUE);
    EXPECT_FALSE(editor.m_table.GetColumn(3)->bReadOnly);

    // As on the setup page, 0 means the mode changed and 1 that it was set already. Mode 1 stops
    // editing in the cells and mode 0 allows it again.
    EXPECT_EQ(editor.SetEditMode(1), 0);
    EXPECT_EQ(editor.SetEditMode(1), 1);
    EXPECT_FALSE(editor.m_table.m_bInPlaceEdit);
    EXPECT_EQ(editor.SetEditMode(0), 0);
    EXPECT_TRUE(editor.m_table.m_bInPlaceEdit);
}

} // namespace
