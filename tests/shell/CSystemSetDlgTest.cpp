// The system defaults page, headless: filled from known records of theApp, edited through its
// grids, boxes and edits with the mouse and keys, then Save compared record by record (and a.s
// read back) or Cancel leaving every record as it was.

#include "shell/CSystemSetDlg.h"
#include "StartupTestSupport.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "shell/CAmploraApp.h"
#include "tests/support-ui/ScreenCaseScope.h"
#include "tests/support/RestoreOnExit.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Matrix = std::vector<std::vector<float>>;

// What the page may change in theApp.
struct Defaults
{
    // These three lists are vectors, so copying a Defaults copies the records themselves and a
    // later Save in theApp can't alter the snapshot.
    std::vector<tagAnaAmplifyPara> amp;
    std::vector<tagAnaMeltCurvePara> melt;
    std::vector<tagFilterItem> filters;
    Matrix ampCrosstalk;
    Matrix meltCrosstalk;
    // Compares member by member and exactly, floats included. A Cancel that wrote a rounded
    // display value back, such as 1.13 for 1.126, would therefore count as a change.
    bool operator==(const Defaults& other) const = default;
};

// Deep copy of a square table held through row pointers. The pointer alone would show later edits
// as well and would dangle after FreeChannelTables. The table needs at least size rows of size
// entries.
Matrix CopyMatrix(float** matrix, int size)
{
    Matrix copy(static_cast<size_t>(size), std::vector<float>(static_cast<size_t>(size)));
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            copy[static_cast<size_t>(row)][static_cast<size_t>(col)] = matrix[row][col];
        }
    }
    return copy;
}

// The values are matched to the members of Defaults by position. The two matrices have the same
// type, so swapping them would still compile and mix up amplification and melting.
Defaults DefaultsOf(const CAmploraApp& app)
{
    return {app.m_ampParams, app.m_meltParams, app.m_filters,
            CopyMatrix(app.m_ampCrosstalk, app.m_nChannelCount),
            CopyMatrix(app.m_meltCrosstalk, app.m_nChannelCount)};
}

// Fixture for tests that work on the global theApp. SetUp rebuilds its tables with known values
// and TearDown frees them, so no test depends on what another one saved.
class SystemSetTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CLanguageInfo::GetInstance()->InitLanguageText(CString::FromUtf8(File("language/language.xlsx")));
        // The current language is read before SetLanguage(1) replaces it, because TearDown has to
        // put it back for tests outside this fixture.
        m_nLanguage = CLanguageInfo::GetInstance()->GetLanguage();
        CLanguageInfo::GetInstance()->SetLanguage(1);
        // Old tables and filters go first, then everything is built anew. InitChannelTables has to
        // run before the loops below, which write straight into the matrices and parameter lists.
        theApp.FreeChannelTables();
        theApp.m_filters.clear();
        theApp.InitChannelTables();
        theApp.InitChannelDyeNames();
        theApp.InitFilterDefaults();
        // Every entry distinct, so a value landing in the wrong place shows.
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 6; ++col) {
                // Entry [3][0] becomes 18 / 100 = 0.18 here and 18 / 200 = 0.09 in the melting
                // matrix. The largest, 35 / 100, is still below 1, so an untouched page passes the
                // range check of Save.
                theApp.m_ampCrosstalk[row][col] = static_cast<float>(row * 6 + col) / 100.0f;
                theApp.m_meltCrosstalk[row][col] = static_cast<float>(row * 6 + col) / 200.0f;
            }
        }
        // Mode 0 is the automatic threshold; 1 and 2 are both manual. Rows 1, 3 and 5 start on 2
        // so that the Save test can see which rows are changed to 1.
        const int modes[6] = {0, 2, 1, 2, 0, 2};
        for (size_t row = 0; row < 6; ++row) {
            tagAnaAmplifyPara& amp = theApp.m_ampParams[row];
            // Even rows start with automatic baseline on and odd rows off, so row 1 is editable at
            // once and serves most of the typing tests.
            amp.bAutoBaseline = row % 2 == 0 ? 1 : 0;
            amp.nBaselineStart = static_cast<int>(row) + 2;
            amp.nBaselineEnd = static_cast<int>(row) + 20;
            amp.nThresholdMode = modes[row];
            // The two manual parameters differ from the two thresholds below, 1.25 and 2.5 against
            // 1.126 and 1501.126 in row 1, so a page showing the wrong pair is noticed.
            amp.dManualPara1 = 0.25 + static_cast<double>(row);
            amp.dManualPara2 = 1.5 + static_cast<double>(row);
            // Three decimals on purpose: the grid shows two, so 1.126 reads 1.13. A Save that took
            // the shown text for an untouched cell would change the record.
            amp.dNormThreshold = 0.126 + static_cast<double>(row);
            amp.dDeltaRnThreshold = 1500.126 + static_cast<double>(row);
            tagAnaMeltCurvePara& melt = theApp.m_meltParams[row];
            melt.dMinTemp = 55.0 + static_cast<double>(row);
            melt.dMaxTemp = 92.5;
            melt.dPeakThreshold = 7.25;
        }
    }

    void TearDown() override
    {
        // The tables are released before the base class tears down, in the reverse order of SetUp.
        theApp.FreeChannelTables();
        theApp.m_filters.clear();
        CLanguageInfo::GetInstance()->SetLanguage(m_nLanguage);
        StartupTest::TearDown();
    }

    // Opens the page as its caller does and lets play act on it; the modal result.
    static INT_PTR Run(std::function<void(CSystemSetDlg&)> play)
    {
        // The answer has to be registered before DoModal, which blocks until the page ends; play
        // then runs while the page is open.
        UiTestKit::AnswerDialog([play](CDialog& shown) {
            UiTestKit::Pump();
            // Casting to a reference throws if some other dialog came up, so play never acts on
            // the wrong window. Play also has to end the page, by a button, a key or EndDialog,
            // for DoModal to return.
            play(dynamic_cast<CSystemSetDlg&>(shown));
        });
        CSystemSetDlg dialog;
        const INT_PTR result = dialog.DoModal();
        UiTestKit::Pump();
        return result;
    }

    // Centre of a cell in the grid's client coordinates. Column and row positions count from the
    // unscrolled cell area, so its corner is added and the scroll offset subtracted: corner 10,
    // offset 20, column at 100, width 60 gives 10 - 20 + 100 + 30 = 120.
    static CPoint CellPoint(const CMyLstCtrl& grid, int row, int col)
    {
        return CPoint(
            grid.m_rcCells.left - grid.m_nHOffset + grid.GetColumnX(col) + grid.GetColumn(col)->nWidth / 2,
            grid.m_rcCells.top - grid.m_nVOffset + grid.GetRowY(row) + grid.GetRowInfo(row)->nHeight / 2);
    }

    static void ClickCell(CMyLstCtrl& grid, int row, int col)
    {
        UiTestKit::Click(&grid, CellPoint(grid, row, col));
        UiTestKit::Pump();
    }

    // Double-clicks the cell, replaces its text by typing, and leaves with Enter unless told.
    static void TypeIntoCell(CMyLstCtrl& grid, int row, int col, const CString& text, bool enter = true)
    {
        UiTestKit::DoubleClick(&grid, CellPoint(grid, row, col));
        UiTestKit::Pump();
        // ASSERT leaves this helper when no editor opened, for example on a locked cell, so the
        // text isn't typed into whatever else has the focus.
        ASSERT_TRUE(grid.m_edit.IsWindowVisible()) << row << "," << col;
        grid.m_edit.SelectAll();
        // Typing nothing would leave the selected old text in place, so an empty value needs a
        // Backspace to delete the selection.
        if (text.IsEmpty()) {
            UiTestKit::PressKey(VK_BACK);
        }
        UiTestKit::TypeText(text);
        // Enter commits the text to the cell. Without it the editor stays open, which the Esc test
        // and the Save with an unfinished edit depend on.
        if (enter) {
            UiTestKit::PressKey(VK_RETURN);
        }
        UiTestKit::Pump();
    }

    // Replaces the text of a filter field. The click is sent to the page, so the field's screen
    // rectangle is first converted to page coordinates. No Enter follows: the text simply stays in
    // the field until Save reads it.
    static void TypeIntoEdit(CSystemSetDlg& page, CMyNewEdit& edit, const CString& text)
    {
        CRect rect;
        edit.GetWindowRect(&rect);
        page.ScreenToClient(&rect);
        UiTestKit::Click(&page, rect.CenterPoint());
        UiTestKit::Pump();
        edit.SelectAll();
        if (text.IsEmpty()) {
            UiTestKit::PressKey(VK_BACK);
        }
        UiTestKit::TypeText(text);
        UiTestKit::Pump();
    }

    static void ClickChild(CSystemSetDlg& page, CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        page.ScreenToClient(&rect);
        // Five pixels in from the left edge and halfway down hits the box of a check box, whose
        // control may be much wider than the box, and works for the buttons too.
        UiTestKit::Click(&page, CPoint(rect.left + 5, rect.CenterPoint().y));
        UiTestKit::Pump();
    }

    // Locked means that the cell's read-only flag is set. The cell pointer is used unchecked, so
    // row and column must exist in the grid.
    static bool Locked(const CMyLstCtrl& grid, int row, int col)
    {
        return grid.GetCell(row, col)->bReadOnly != 0;
    }

    int m_nLanguage = 1;
};

TEST_F(SystemSetTest, ShowsEveryChannelButTheLastAndCancelChangesNothing)
{
    // Taken before the page opens, since filling the page must not alter theApp either.
    const Defaults before = DefaultsOf(theApp);
    const INT_PTR result = Run([](CSystemSetDlg& page) {
        const CMyLstCtrl& amp = page.m_ampTable;
        // theApp holds six channels and the page lists five: the last one is left out of all four
        // tables.
        ASSERT_EQ(amp.GetRowCount(), 5);
        ASSERT_EQ(amp.GetColumnCount(), static_cast<int>(CSystemSetDlg::AMP_COLUMNS));
        EXPECT_EQ(amp.GetColumnTitle(CSystemSetDlg::AMP_AUTO_BASELINE), Text(294));
        // The threshold columns show the thresholds the analysis uses while the threshold is manual.
        const std::vector<CString> row1 = {u"2",      theApp.m_dyeNames[1], u"", u"3", u"21", u"", u"1.13",
                                           u"1501.13"};
        // Row 1 is channel 2: baseline 1 + 2 = 3 to 1 + 20 = 21, then 1.126 and 1501.126 rounded
        // to two decimals. The empty texts belong to the cells that hold a box.
        for (int col = 0; col < CSystemSetDlg::AMP_COLUMNS; ++col) {
            EXPECT_EQ(amp.GetCellText(1, col), row1[static_cast<size_t>(col)]) << col;
        }
        // Neither state of a box is -1, so a first call that failed to fill in the value can't
        // pass by chance.
        int checked = -1;
        for (int row = 0; row < 5; ++row) {
            amp.GetCellCheck(row, CSystemSetDlg::AMP_AUTO_BASELINE, checked);
            EXPECT_EQ(checked, row % 2 == 0 ? 1 : 0) << row;
            // A ticked automatic box locks the values beside it.
            EXPECT_EQ(Locked(amp, row, CSystemSetDlg::AMP_BASELINE_START), row % 2 == 0) << row;
            EXPECT_EQ(Locked(amp, row, CSystemSetDlg::AMP_BASELINE_END), row % 2 == 0) << row;
            amp.GetCellCheck(row, CSystemSetDlg::AMP_AUTO_THRESHOLD, checked);
            // Only mode 0 ticks the box. Rows 0 and 4 are ticked; row 2 with mode 1 and rows 1 and
            // 3 with mode 2 look alike on the page.
            EXPECT_EQ(checked, theApp.m_ampParams[static_cast<size_t>(row)].nThresholdMode == 0 ? 1 : 0)
                << row;
            EXPECT_EQ(Locked(amp, row, CSystemSetDlg::AMP_DELTA_RN_THRESHOLD), checked == 1) << row;
        }

        const CMyLstCtrl& melt = page.m_meltTable;
        ASSERT_EQ(melt.GetRowCount(), 5);
        EXPECT_EQ(melt.GetCellText(4, CSystemSetDlg::MELT_DYE), theApp.m_dyeNames[4]);
        // 55.0 + 4 for row 4, shown with two decimals.
        EXPECT_EQ(melt.GetCellText(4, CSystemSetDlg::MELT_MIN_TEMP), CString(u"59.00"));
        EXPECT_EQ(melt.GetCellText(4, CSystemSetDlg::MELT_PEAK_THRESHOLD), CString(u"7.25"));

        for (const CMyLstCtrl* grid : {&page.m_ampCrosstalk, &page.m_meltCrosstalk}) {
            ASSERT_EQ(grid->GetRowCount(), 5);
            // Column 0 names the row's dye, so channel n sits in column n + 1 and five channels
            // need six columns.
            ASSERT_EQ(grid->GetColumnCount(), 6);
            EXPECT_EQ(grid->GetColumnTitle(0), Text(51));
            EXPECT_EQ(grid->GetColumnTitle(5), theApp.m_dyeNames[4]);
            EXPECT_EQ(grid->GetCellText(3, 0), theApp.m_dyeNames[3]);
            for (int row = 0; row < 5; ++row) {
                // Column row + 1 is the channel against itself, the diagonal, and is locked. The
                // next line tries the following channel, which wraps round: row 4 looks at column
                // 1.
                EXPECT_TRUE(Locked(*grid, row, row + 1)) << row;
                EXPECT_FALSE(Locked(*grid, row, (row + 1) % 5 + 1)) << row;
            }
        }
        // Entry [2][3] of each matrix.
        EXPECT_EQ(page.m_ampCrosstalk.GetCellText(2, 4), CString(u"0.150"));
        // 2 * 6 + 3 = 15, so 15 / 100 shows as 0.150 above and 15 / 200 as 0.075 here. Swapped
        // indices would give 20 instead of 15.
        EXPECT_EQ(page.m_meltCrosstalk.GetCellText(2, 4), CString(u"0.075"));

        // The default filters: median 5 x 1, then smoothing 1 / 3 x 3 with only the first on.
        EXPECT_EQ(page.m_chkMedian.checked, 1);
        EXPECT_EQ(page.m_edMedianWindow.GetText(), CString(u"5"));
        EXPECT_EQ(page.m_edMedianTimes.GetText(), CString(u"1"));
        EXPECT_EQ(page.m_chkSmoothing[0].checked, 1);
        // Smoothing rows are numbered from 0 but follow the median in the filter list: row 0 is
        // filter 1 and row 4 is filter 5.
        EXPECT_EQ(page.m_chkSmoothing[4].checked, 0);
        EXPECT_EQ(page.m_edForward[4].GetText(), CString(u"1"));
        EXPECT_EQ(page.m_edBackward[4].GetText(), CString(u"3"));
        EXPECT_EQ(page.m_edTimes[4].GetText(), CString(u"3"));
        EXPECT_EQ(page.m_btnSave.GetWindowTextString(), Text(148));
        EXPECT_FALSE(page.m_btnDefault.IsWindowVisible());

        // Edits of every kind, then Cancel.
        TypeIntoCell(page.m_ampTable, 1, CSystemSetDlg::AMP_BASELINE_START, u"9");
        TypeIntoCell(page.m_ampCrosstalk, 0, 2, u"0.9");
        ClickChild(page, page.m_chkMedian);
        TypeIntoEdit(page, page.m_edTimes[2], u"8");
        // Each edit above would be valid for Save, so an unchanged theApp shows that the page
        // holds its edits back until Save.
        ClickChild(page, page.m_btnCancel);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(DefaultsOf(theApp) == before);
    EXPECT_FALSE(std::filesystem::exists(File("a.s")));
}

TEST_F(SystemSetTest, EscCancelsFromAFieldABoxOrAfterAGridEditAndKeepsNothing)
{
    enum eEscFocus
    {
        eFilterField,
        eCheckBox,
        eGridEditor
    };
    // The snapshot and the page are new in each round, so an edit kept by one way of cancelling
    // isn't hidden by the next.
    for (const eEscFocus focus : {eFilterField, eCheckBox, eGridEditor}) {
        const Defaults before = DefaultsOf(theApp);
        // Starts as true because only the grid round tests it; the other two rounds open no cell
        // editor.
        bool editorKeptEsc = true;
        const INT_PTR result = Run([focus, &editorKeptEsc](CSystemSetDlg& page) {
            if (focus == eFilterField) {
                TypeIntoEdit(page, page.m_edTimes[2], u"8");
            } else if (focus == eCheckBox) {
                ClickChild(page, page.m_chkMedian);
            } else {
                // The cell editor keeps its Esc; once the edit is left, Esc is the dialog's.
                TypeIntoCell(page.m_ampTable, 1, CSystemSetDlg::AMP_BASELINE_START, u"9", false);
                UiTestKit::PressKey(VK_ESCAPE);
                UiTestKit::Pump();
                // After the first Esc both must hold: the page is still open and the editor still
                // visible. Enter then closes the editor, so that the Esc further down reaches the
                // dialog.
                editorKeptEsc = !page.HasEnded() && page.m_ampTable.m_edit.IsWindowVisible();
                UiTestKit::PressKey(VK_RETURN);
                UiTestKit::Pump();
            }
            UiTestKit::PressKey(VK_ESCAPE);
            UiTestKit::Pump();
            // If Esc failed to close the page, DoModal would never return. Ending it with -2,
            // which isn't IDCANCEL, turns a hang into a failed comparison.
            if (!page.HasEnded()) {
                page.EndDialog(-2);
            }
        });
        EXPECT_EQ(result, IDCANCEL) << focus;
        EXPECT_TRUE(editorKeptEsc);
        EXPECT_TRUE(DefaultsOf(theApp) == before) << focus;
        EXPECT_FALSE(std::filesystem::exists(File("a.s")));
    }
}

TEST_F(SystemSetTest, GridEditsCommitTheirMinimumAndSaveWritesEveryRecordBack)
{
    // Starts as a copy of the present records and gets only the intended changes after Save, so
    // any side effect on another field shows as a difference.
    Defaults expected = DefaultsOf(theApp);
    const INT_PTR result = Run([](CSystemSetDlg& page) {
        CMyLstCtrl& amp = page.m_ampTable;
        // Row 1: automatic baseline off, so its values are editable; 0 commits the minimum 1.
        TypeIntoCell(amp, 1, CSystemSetDlg::AMP_BASELINE_START, u"0");
        EXPECT_EQ(amp.GetCellText(1, CSystemSetDlg::AMP_BASELINE_START), CString(u"1"));
        // Above the maximum the cell keeps what was typed (Save refuses it); 25 is taken.
        TypeIntoCell(amp, 1, CSystemSetDlg::AMP_BASELINE_END, u"250");
        EXPECT_EQ(amp.GetCellText(1, CSystemSetDlg::AMP_BASELINE_END), CString(u"250"));
        TypeIntoCell(amp, 1, CSystemSetDlg::AMP_BASELINE_END, u"25");
        // Ticking locks the two values, unticking frees them; ticked it stays.
        ClickCell(amp, 1, CSystemSetDlg::AMP_AUTO_BASELINE);
        EXPECT_TRUE(Locked(amp, 1, CSystemSetDlg::AMP_BASELINE_START));
        EXPECT_TRUE(Locked(amp, 1, CSystemSetDlg::AMP_BASELINE_END));
        ClickCell(amp, 1, CSystemSetDlg::AMP_AUTO_BASELINE);
        EXPECT_FALSE(Locked(amp, 1, CSystemSetDlg::AMP_BASELINE_START));
        ClickCell(amp, 1, CSystemSetDlg::AMP_AUTO_BASELINE);
        // Row 0 goes from automatic to manual threshold with a typed delta-Rn threshold.
        ClickCell(amp, 0, CSystemSetDlg::AMP_AUTO_THRESHOLD);
        EXPECT_FALSE(Locked(amp, 0, CSystemSetDlg::AMP_DELTA_RN_THRESHOLD));
        TypeIntoCell(amp, 0, CSystemSetDlg::AMP_DELTA_RN_THRESHOLD, u"5000");

        CMyLstCtrl& melt = page.m_meltTable;
        TypeIntoCell(melt, 2, CSystemSetDlg::MELT_MIN_TEMP, u"2.5");
        // 2.5 is below the minimum of this column, so the cell commits 4.00 instead.
        EXPECT_EQ(melt.GetCellText(2, CSystemSetDlg::MELT_MIN_TEMP), CString(u"4.00"));
        TypeIntoCell(melt, 2, CSystemSetDlg::MELT_PEAK_THRESHOLD, u"12");

        // The matrices clamp below 0 only: 1.7 stays as typed, for Save to refuse.
        TypeIntoCell(page.m_ampCrosstalk, 0, 2, u"-0.2");
        // Grid column 2 is matrix column 1, so this clamp ends up in entry [0][1]; the 0.7 typed
        // into column 1 of row 3 goes to [3][0].
        EXPECT_EQ(page.m_ampCrosstalk.GetCellText(0, 2), CString(u"0.00"));
        TypeIntoCell(page.m_ampCrosstalk, 3, 1, u"1.7");
        EXPECT_EQ(page.m_ampCrosstalk.GetCellText(3, 1), CString(u"1.7"));
        TypeIntoCell(page.m_ampCrosstalk, 3, 1, u"0.7");
        // The diagonal opens no editor.
        UiTestKit::DoubleClick(&page.m_meltCrosstalk, CellPoint(page.m_meltCrosstalk, 2, 3));
        UiTestKit::Pump();
        EXPECT_FALSE(page.m_meltCrosstalk.m_edit.IsWindowVisible());

        ClickChild(page, page.m_chkMedian);
        TypeIntoEdit(page, page.m_edMedianWindow, u"7");
        ClickChild(page, page.m_chkSmoothing[3]);
        TypeIntoEdit(page, page.m_edBackward[3], u"4");
        // Typed but not yet left: Save still takes it.
        TypeIntoCell(page.m_meltCrosstalk, 4, 1, u"0.5", false);
        // Clicking Save with the cell editor still open has to commit its 0.5 first, or entry
        // [4][0] would keep its old 24 / 200 = 0.12.
        ClickChild(page, page.m_btnSave);
    });
    ASSERT_EQ(result, IDOK);

    expected.amp[1].bAutoBaseline = 1;
    expected.amp[1].nBaselineStart = 1;
    expected.amp[1].nBaselineEnd = 25;
    expected.amp[0].nThresholdMode = 1;
    expected.amp[0].dDeltaRnThreshold = 5000.0;
    // Unticked rows come back on the manual mode 1, whatever manual mode they had.
    expected.amp[1].nThresholdMode = 1;
    // Rows 1 and 3 go from 2 to 1. Row 5 also has mode 2 but isn't on the page, so it must keep
    // it.
    expected.amp[3].nThresholdMode = 1;
    expected.melt[2].dMinTemp = 4.0;
    expected.melt[2].dPeakThreshold = 12.0;
    expected.ampCrosstalk[0][1] = 0.0f;
    expected.ampCrosstalk[3][0] = 0.7f;
    expected.meltCrosstalk[4][0] = 0.5f;
    expected.filters[0].bEnable = 0;
    expected.filters[0].nParam1 = 7;
    // Smoothing row 3 is filter 4, one further on because the median is filter 0. Its backward
    // width is nParam2.
    expected.filters[4].bEnable = 1;
    expected.filters[4].nParam2 = 4;
    const Defaults saved = DefaultsOf(theApp);
    // All six rows are compared, the sixth included, because Save must leave the channel it
    // doesn't show untouched. Comparing row by row also names the row that differs.
    for (size_t row = 0; row < 6; ++row) {
        EXPECT_EQ(saved.amp[row], expected.amp[row]) << row;
        EXPECT_EQ(saved.melt[row], expected.melt[row]) << row;
        EXPECT_EQ(saved.ampCrosstalk[row], expected.ampCrosstalk[row]) << row;
        EXPECT_EQ(saved.meltCrosstalk[row], expected.meltCrosstalk[row]) << row;
    }
    EXPECT_EQ(saved.filters, expected.filters);

    // What the caller writes after OK reads back the same.
    ASSERT_EQ(theApp.SaveSystemSettings(), CAmploraApp::SETTINGS_OK);
    // A second application object proves that the values come from the file and not from theApp.
    // Its tables are set up first, in the order SetUp uses, and then loading replaces the
    // defaults.
    CAmploraApp other;
    other.InitChannelTables();
    other.InitChannelDyeNames();
    other.InitFilterDefaults();
    ASSERT_EQ(other.LoadSystemSettings(), CAmploraApp::SYSTEM_SETTINGS_READ);
    const Defaults read = DefaultsOf(other);
    EXPECT_EQ(read.filters, saved.filters);
    EXPECT_EQ(read.melt, saved.melt);
    EXPECT_EQ(read.ampCrosstalk, saved.ampCrosstalk);
    EXPECT_EQ(read.meltCrosstalk, saved.meltCrosstalk);
    for (size_t row = 0; row < 6; ++row) {
        EXPECT_EQ(read.amp[row].nBaselineEnd, saved.amp[row].nBaselineEnd) << row;
        EXPECT_EQ(read.amp[row].nThresholdMode, saved.amp[row].nThresholdMode) << row;
        EXPECT_EQ(read.amp[row].dDeltaRnThreshold, saved.amp[row].dDeltaRnThreshold) << row;
        EXPECT_EQ(read.amp[row].dManualPara2, saved.amp[row].dManualPara2) << row;
    }
}

// The hostile inputs of every numeric field, in the page's grids and filter fields: refused with
// the message (the page stays open, theApp unchanged) or stored as the number shown.
TEST_F(SystemSetTest, SaveRefusesEveryValueThatIsNotANumberInsideItsRange)
{
    // Each place names one field with its own range. The page shows rows and columns from 1, so
    // amplification row 1 is "Row 2" in the messages, and matrix entry [3][0] is grid row 3,
    // column 1.
    enum eWhere
    {
        BASELINE_END,  // amplification row 1, whole 1 to 100
        DELTA_RN,      // amplification row 1, 0.01 to 1000000
        CROSSTALK,     // amplification matrix [3][0], 0 to 1
        MEDIAN_WINDOW, // filter field, whole 1 to 99
    };
    struct Case
    {
        eWhere where;
        const char16_t* typed;
        const char* warning; // nullptr: saved
        // Expected number in theApp after a successful Save. In refused cases it isn't compared;
        // there the whole of theApp is checked against the snapshot instead.
        double stored;
    };
    // A text is judged by its value, not its spelling: 1e2 is 100 and passes as a baseline end,
    // 1e3 is 1000 and doesn't, yet the same 1e3 is fine as a delta-Rn threshold. Full-width digits
    // count as digits.
    const Case cases[] = {
        {BASELINE_END, u"", "Row 2, Baseline end: enter a number.", 21},
        {BASELINE_END, u"abc", "Row 2, Baseline end: \"abc\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"nan", "\"nan\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"inf", "\"inf\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"1e999", "\"1e999\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"99999999999", "\"99999999999\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"1e3", "\"1e3\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"50,5", "\"50,5\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"101", "\"101\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"12.5", "\"12.5\" is not a whole number from 1 to 100.", 21},
        {BASELINE_END, u"５０", nullptr, 50},
        {BASELINE_END, u"1e2", nullptr, 100},
        {BASELINE_END, u"-0", nullptr, 1}, // below the minimum: the cell commits 1
        {DELTA_RN, u"0", "Row 2, ΔRn threshold: \"0\" is not a number from 0.01 to 1000000.00.", 1501.126},
        {DELTA_RN, u"-0", "\"-0\" is not a number from 0.01 to 1000000.00.", 1501.126},
        {DELTA_RN, u"nan", "\"nan\" is not a number.", 1501.126},
        {DELTA_RN, u"1000000.01", "is not a number from 0.01 to 1000000.00.", 1501.126},
        {DELTA_RN, u"1e3", nullptr, 1000},
        {DELTA_RN, u"1501.13", nullptr, 1501.126}, // the value as shown: kept exactly
        {CROSSTALK, u"1.7", "Row 4, " /* column title: the dye */, 0.18},
        {CROSSTALK, u"1.001", "\"1.001\" is not a number from 0.000 to 1.000.", 0.18},
        {CROSSTALK, u"1", nullptr, 1},
        {CROSSTALK, u"-0", nullptr, 0},
        {MEDIAN_WINDOW, u"0", "Median nWnd: \"0\" is not a whole number from 1 to 99.", 5},
        {MEDIAN_WINDOW, u"100", "\"100\" is not a whole number from 1 to 99.", 5},
        {MEDIAN_WINDOW, u"1e1", nullptr, 10},
    };
    // Reads the field a case typed into, widened to double so that whole numbers and floats share
    // one comparison. The -1 for an empty filter list matches no expected value.
    const auto storedValue = [](eWhere where) -> double {
        switch (where) {
        case BASELINE_END:
            return theApp.m_ampParams[1].nBaselineEnd;
        case DELTA_RN:
            return theApp.m_ampParams[1].dDeltaRnThreshold;
        case CROSSTALK:
            return theApp.m_ampCrosstalk[3][0];
        default:
            return theApp.m_filters.empty() ? -1 : theApp.m_filters[0].nParam1;
        }
    };
    for (const Case& c : cases) {
        const Defaults before = DefaultsOf(theApp);
        std::vector<CString> warnings;
        const INT_PTR result = Run([&c, &warnings](CSystemSetDlg& page) {
            switch (c.where) {
            case BASELINE_END:
                TypeIntoCell(page.m_ampTable, 1, CSystemSetDlg::AMP_BASELINE_END, c.typed);
                break;
            case DELTA_RN:
                TypeIntoCell(page.m_ampTable, 1, CSystemSetDlg::AMP_DELTA_RN_THRESHOLD, c.typed);
                break;
            case CROSSTALK:
                TypeIntoCell(page.m_ampCrosstalk, 3, 1, c.typed);
                break;
            case MEDIAN_WINDOW:
                TypeIntoEdit(page, page.m_edMedianWindow, c.typed);
                break;
            }
            // The answer for the message box is registered before Save is clicked, because the box
            // is modal and the click would otherwise wait for it. It records the text and closes
            // the box.
            if (c.warning != nullptr) {
                UiTestKit::AnswerDialog([&warnings](CDialog& box) {
                    warnings.push_back(dynamic_cast<CMyGeneTipDlg&>(box).text);
                    box.EndDialog(IDOK);
                });
            }
            ClickChild(page, page.m_btnSave);
            // A refused Save leaves the page open, so the case has to cancel it. The IDCANCEL
            // checked below thus also proves that Save didn't close the page.
            if (c.warning != nullptr) {
                ClickChild(page, page.m_btnCancel);
            }
        });
        const std::string typed = CString(c.typed).ToUtf8();
        if (c.warning != nullptr) {
            EXPECT_EQ(result, IDCANCEL) << typed;
            ASSERT_EQ(warnings.size(), 1U) << typed;
            // Only a part of the message has to match, so most cases leave out the row and column
            // at its start.
            EXPECT_NE(warnings[0].ToUtf8().find(c.warning), std::string::npos) << warnings[0].ToUtf8();
            EXPECT_TRUE(DefaultsOf(theApp) == before) << typed;
            continue;
        }
        EXPECT_EQ(result, IDOK) << typed;
        EXPECT_TRUE(warnings.empty()) << typed;
        EXPECT_DOUBLE_EQ(storedValue(c.where), c.stored) << typed;
        // Puts the tested fields back for the next case. Other effects of a Save, such as row 1
        // going from mode 2 to 1, may stay, since each case takes its own snapshot.
        theApp.m_ampParams[1].nBaselineEnd = 21;
        theApp.m_ampParams[1].dDeltaRnThreshold = 1501.126;
        theApp.m_ampCrosstalk[3][0] = 0.18f;
        theApp.m_filters.clear();
        theApp.InitFilterDefaults();
    }
}

TEST_F(SystemSetTest, FilterListWithoutMedianLeavesItsRowBlankAndSaveWritesOneFirst)
{
    // Fields are enabled, kind, times and two parameters. Kind 1 is the median and 2 smoothing.
    // Position 0 holds a smoothing filter where the median belongs, and position 2 has kind 0,
    // which is neither.
    theApp.m_filters = {{1, 2, 2, 4, 5}, {1, 2, 3, 6, 7}, {0, 0, 9, 9, 9}};
    const INT_PTR result = Run([](CSystemSetDlg& page) {
        EXPECT_EQ(page.m_chkMedian.checked, 0);
        EXPECT_EQ(page.m_edMedianWindow.GetText(), CString());
        EXPECT_EQ(page.m_edMedianTimes.GetText(), CString());
        // Position 0 is never a smoothing row; position 1 is the first.
        EXPECT_EQ(page.m_edForward[0].GetText(), CString(u"6"));
        EXPECT_EQ(page.m_edBackward[0].GetText(), CString(u"7"));
        EXPECT_EQ(page.m_edTimes[0].GetText(), CString(u"3"));
        // Position 2 isn't a smoothing filter, so its nines aren't shown and the second smoothing
        // row stays blank.
        EXPECT_EQ(page.m_edForward[1].GetText(), CString());
        ClickChild(page, page.m_btnSave);
    });
    ASSERT_EQ(result, IDOK);
    // Three records become six: a switched-off median, the one real smoothing filter unchanged,
    // and four switched-off smoothing rows. Blank fields of unticked rows are saved as 0 instead
    // of being refused.
    const std::vector<tagFilterItem> expected = {{0, 1, 0, 0, 0}, {1, 2, 3, 6, 7}, {0, 2, 0, 0, 0},
                                                 {0, 2, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 2, 0, 0, 0}};
    EXPECT_EQ(theApp.m_filters, expected);
}

TEST_F(SystemSetTest, TheWindowBeneathShowsDarkenedAroundThePanel)
{
    CWnd beneath;
    // This window has to be visible and cover the corner that is sampled, since the page takes its
    // surroundings from what lies beneath it.
    ASSERT_TRUE(
        beneath.CreateEx(0, nullptr, u"beneath", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1030), nullptr, 0));
    UiTestKit::Pump();
    // Sampled before the page opens, at the same corner pixel as later. That point lies outside
    // the panel in the middle, so it shows the dimmed background.
    const COLORREF under = UiTestKit::Render(&beneath).GetPixel(5, 5);
    Run([under](CSystemSetDlg& page) {
        const COLORREF dimmed = UiTestKit::Render(&page).GetPixel(5, 5);
        // Dimming keeps 223 of 255 parts of each colour: 200 becomes 200 * 223 / 255 = 174. The
        // tolerance of 2 allows for rounding.
        EXPECT_NEAR(GetRValue(dimmed), GetRValue(under) * 223 / 255, 2);
        EXPECT_NEAR(GetGValue(dimmed), GetGValue(under) * 223 / 255, 2);
        EXPECT_GT(GetBValue(dimmed), 0) << "not black";
        page.EndDialog(IDCANCEL);
    });
    // Destroyed only after Run has returned, so the window stays beneath the page for as long as
    // the page is open.
    beneath.DestroyWindow();
}

// "Auto baselineBaseline start" ran together and "Auto thresh…" was cut at 1280: every title
// of the four tables reads whole and every channel row shows, on each screen.
TEST_F(SystemSetTest, EveryTitleReadsWholeAndEveryRowShowsOnEachScreenInBothLanguages)
{
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        SCOPED_TRACE(screen.name);
        // Has to exist before Run so that the page is laid out for this screen and language, and
        // it lasts until the end of the round.
        const ScreenCaseScope onScreen(screen);
        Run([](CSystemSetDlg& page) {
            for (CMyLstCtrl* grid :
                 {&page.m_ampTable, &page.m_meltTable, &page.m_ampCrosstalk, &page.m_meltCrosstalk}) {
                for (int col = 0; col < grid->GetColumnCount(); ++col) {
                    EXPECT_TRUE(grid->TitleFits(col)) << grid->GetColumnTitle(col).ToUtf8();
                }
                const int last = grid->GetRowCount() - 1;
                // An empty grid gives -1, which must not be used as a row index below; it would
                // also mean that no channel is shown at all.
                ASSERT_GE(last, 0);
                // The lower edge of the last row, counted from the top of the cells, must lie
                // within their visible height: five rows of 30 need at least 150. Otherwise the
                // last channel would only appear after scrolling.
                EXPECT_LE(grid->GetRowY(last) + grid->GetRowInfo(last)->nHeight, grid->m_rcCells.Height())
                    << grid->GetColumnTitle(1).ToUtf8();
            }
            page.EndDialog(IDCANCEL);
        });
    }
}

} // namespace
