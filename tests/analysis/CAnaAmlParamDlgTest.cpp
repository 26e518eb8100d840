#include "analysis/CAnaAmlParamDlg.h"

#include "ParamDialogTestKit.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "tests/support-ui/ScreenCaseScope.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using Dlg = CAnaAmlParamDlg;

// The six-channel instrument's rows: five dyes and the turbidity channel last.
class CAnaAmlParamDlgTest : public ParamDialogTest
{
protected:
    void SetUp() override
    {
        ParamDialogTest::SetUp();
        for (const char16_t* dye : {u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"}) {
            auto* row = new tagAnaAmplifyPara();
            row->strDye = dye;
            m_para.AddAmplifyPara(row);
        }
        // Row 0 gets the automatic threshold, while the others keep the mode they are constructed
        // with, 2. Row 1 has a baseline window of its own, 4 to 18, so both the locked and the
        // open state of the cells can be seen.
        Row(0).nThresholdMode = 0;
        Row(1).bAutoBaseline = 0;
        Row(1).nBaselineStart = 4;
        Row(1).nBaselineEnd = 18;
        Row(1).dManualPara1 = 0.5;
        Row(1).dNormThreshold = 0.28;
        // Differs from the 50 of a fresh row, so a Save that overwrote the turbidity row with
        // defaults would be noticed.
        Row(5).dCutOff = 33.0;
    }

    // The pointer is not checked, so i must be an existing row.
    tagAnaAmplifyPara& Row(int i) { return *m_para.GetAmplifyParaBy(i); }

    // Every row in a manual mode other than 2, so an untouched Save changes nothing.
    void NoModeTwoRows()
    {
        // Rows in mode 0 are left alone: row 0 stays automatic and rows 1 to 5 go from 2 to 1.
        for (int i = 0; i < m_para.GetAmplifyParaCount(); ++i) {
            if (Row(i).nThresholdMode == 2) {
                Row(i).nThresholdMode = 1;
            }
        }
    }

    CDataAnalysisPara m_para;
};

TEST_F(CAnaAmlParamDlgTest, LinesShowTheRowsButTheTurbidityOne)
{
    Dlg dialog(&m_para);
    Run<Dlg>(dialog, [](Dlg& shown) {
        const CMyLstCtrl& grid = shown.m_grid;
        // Stops the function here if lines are missing, since the cells read below would not
        // exist.
        ASSERT_EQ(grid.GetRowCount(), 5);
        EXPECT_EQ(shown.m_nChannelLines, 5);
        EXPECT_EQ(grid.GetColumnTitle(Dlg::COL_CUT_OFF), CString(u"Cut-off"));
        EXPECT_EQ(grid.GetCellText(4, Dlg::COL_DYE), CString(u"ROX"));
        EXPECT_EQ(grid.GetCellText(4, Dlg::COL_NUMBER), CString(u"5"));
        EXPECT_EQ(grid.GetCellText(1, Dlg::COL_BASELINE_START), CString(u"4"));
        EXPECT_EQ(grid.GetCellText(1, Dlg::COL_RN_THRESHOLD), CString(u"0.28"));
        EXPECT_EQ(grid.GetCellText(0, Dlg::COL_CUT_OFF), CString(u"50.00"));
        // Neither 0 nor 1, so the first check fails if GetCellCheck writes nothing.
        int checked = -1;
        grid.GetCellCheck(0, Dlg::COL_AUTO_THRESHOLD, checked);
        EXPECT_EQ(checked, 1) << "mode 0 is the automatic threshold";
        grid.GetCellCheck(1, Dlg::COL_AUTO_THRESHOLD, checked);
        EXPECT_EQ(checked, 0) << "mode 2 shows unchecked";
        // A checked box locks the values it replaces; the channel lines keep their dyes.
        EXPECT_TRUE(grid.GetCell(0, Dlg::COL_RN_THRESHOLD)->bReadOnly);
        EXPECT_FALSE(grid.GetCell(1, Dlg::COL_RN_THRESHOLD)->bReadOnly);
        EXPECT_TRUE(grid.GetCell(0, Dlg::COL_BASELINE_END)->bReadOnly);
        EXPECT_FALSE(grid.GetCell(1, Dlg::COL_BASELINE_END)->bReadOnly);
        EXPECT_TRUE(grid.GetCell(2, Dlg::COL_DYE)->bReadOnly);
        // All five lines are channel lines at this point, and those cannot be deleted.
        EXPECT_FALSE(shown.m_btnDeleteTarget.IsWindowEnabled());
        EXPECT_EQ(shown.m_dyeNames.count, 5);
        Click(shown, Dlg::kCancelId);
    });
}

TEST_F(CAnaAmlParamDlgTest, EveryTitleReadsWholeInsideTheGridAtBothScreenSizesInBothLanguages)
{
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        // Declared before the dialog, so the screen size and language are in force while it is
        // built and are given back only after it is destroyed.
        const ScreenCaseScope onScreen(screen);
        Dlg dialog(&m_para);
        Run<Dlg>(dialog, [&screen](Dlg& shown) {
            CMyLstCtrl& grid = shown.m_grid;
            for (int col = 0; col < Dlg::COLUMN_COUNT; ++col) {
                EXPECT_TRUE(grid.TitleFits(col)) << screen.name << ": " << grid.GetColumnTitle(col).ToUtf8();
            }
            CRect client;
            // The border takes its width on both sides: a client 1000 wide with a border of 1
            // leaves 998 for the columns.
            grid.GetClientRect(&client);
            EXPECT_LE(grid.SumColumnWidths(0, Dlg::COLUMN_COUNT - 1),
                      client.Width() - 2 * grid.m_nBorderWidth)
                << screen.name << ": the columns still fit the grid";
            Click(shown, Dlg::kCancelId);
        });
    }
}

TEST_F(CAnaAmlParamDlgTest, SaveWithoutEditsKeepsEveryRowAndTurnsModeTwoIntoOne)
{
    // A full copy, because the turbidity row has no grid line and Save must not touch it. Its mode
    // 2 therefore stays, while row 1 goes from 2 to 1.
    const tagAnaAmplifyPara turbidity = Row(5);
    Dlg dialog(&m_para);
    EXPECT_EQ(Run<Dlg>(dialog, [](Dlg& shown) { Click(shown, Dlg::kSaveId); }), IDOK);
    ASSERT_EQ(m_para.GetAmplifyParaCount(), 6);
    EXPECT_EQ(Row(5), turbidity);
    EXPECT_EQ(Row(0).nThresholdMode, 0);
    EXPECT_EQ(Row(1).nThresholdMode, 1);
    // Turning mode 2 into 1 counts as a change even though nothing was typed.
    EXPECT_EQ(dialog.m_bChanged, 1);

    // The first Save left no line in mode 2, so a second one finds nothing to alter and reports no
    // change.
    Dlg again(&m_para);
    EXPECT_EQ(Run<Dlg>(again, [](Dlg& shown) { Click(shown, Dlg::kSaveId); }), IDOK);
    EXPECT_EQ(again.m_bChanged, 0);
}

// Values compare at the two decimals the grid shows, rounded: 0.29 is 28.999... hundredths.
TEST_F(CAnaAmlParamDlgTest, TypedValuesCountAsChangedAtTwoDecimals)
{
    struct Case
    {
        double stored;
        const char16_t* typed;
        double typedValue;
        bool changed;
    };
    // 0.101 and 0.104 both show as 0.10, so that is no change. 2.01 times 100 is just under 201 in
    // a double; cutting it off would give 200, the same as for 2.00, and the edit would be lost.
    for (const Case& c : {Case{0.101, u"0.104", 0.104, false}, Case{0.10, u"0.11", 0.11, true},
                          Case{0.28, u"0.29", 0.29, true}, Case{2.00, u"2.01", 2.01, true},
                          Case{1.13, u"1.13", 1.13, false}}) {
        // Without this the change from mode 2 to 1 would set m_bChanged by itself and hide the
        // result of the comparison.
        NoModeTwoRows();
        Row(2).dLimitPara = c.stored;
        Dlg dialog(&m_para);
        Run<Dlg>(dialog, [&c](Dlg& shown) {
            EXPECT_TRUE(TypeInto(shown.m_grid, 2, Dlg::COL_LIMIT, c.typed));
            Click(shown, Dlg::kSaveId);
        });
        EXPECT_EQ(dialog.m_bChanged != 0, c.changed) << CString(c.typed).ToUtf8();
        if (c.changed) {
            EXPECT_NEAR(Row(2).dLimitPara, c.typedValue, 1e-12);
        }
    }
}

TEST_F(CAnaAmlParamDlgTest, TypedBaselinesAreStoredAndZeroBecomesOne)
{
    NoModeTwoRows();
    Dlg dialog(&m_para);
    Run<Dlg>(dialog, [](Dlg& shown) {
        EXPECT_TRUE(TypeInto(shown.m_grid, 1, Dlg::COL_BASELINE_START, u"0"));
        // The 0 is raised to 1 in the cell as soon as it is typed, before Save.
        EXPECT_EQ(shown.m_grid.GetCellText(1, Dlg::COL_BASELINE_START), CString(u"1"));
        // 100 is the highest baseline end the column accepts, so this tests the upper limit.
        EXPECT_TRUE(TypeInto(shown.m_grid, 1, Dlg::COL_BASELINE_END, u"100"));
        // Automatic baseline on line 0: its window cannot be typed.
        EXPECT_FALSE(TypeInto(shown.m_grid, 0, Dlg::COL_BASELINE_END, u"9"));
        Click(shown, Dlg::kSaveId);
    });
    EXPECT_EQ(dialog.m_bChanged, 1);
    EXPECT_EQ(Row(1).nBaselineStart, 1);
    EXPECT_EQ(Row(1).nBaselineEnd, 100);
    // 15 is the value the row was constructed with, which shows that the refused 9 left no trace.
    EXPECT_EQ(Row(0).nBaselineEnd, 15);
}

// The hostile inputs of every numeric field, in the parameter grid: refused with the message (the
// dialog stays open, no row changes) or stored as the number shown.
TEST_F(CAnaAmlParamDlgTest, SaveRefusesEveryValueThatIsNotANumberInsideItsColumnsRange)
{
    struct Case
    {
        int col;
        const char16_t* typed;
        const char* warning;
    };
    // Whole-number columns refuse exponents, so "1e3" fails for the baseline end while "1e4" is
    // accepted as a ΔRn threshold. "1e999" overflows a double and is reported as out of range.
    // Full-width digits count as digits, so the last but one case is stored as 40.
    const Case cases[] = {
        {Dlg::COL_BASELINE_END, u"", "Row 2, Baseline end: enter a number."},
        {Dlg::COL_BASELINE_END, u"abc", "\"abc\" is not a whole number from 1 to 100."},
        {Dlg::COL_BASELINE_END, u"1e3", "\"1e3\" is not a whole number from 1 to 100."},
        {Dlg::COL_BASELINE_END, u"101", "\"101\" is not a whole number from 1 to 100."},
        {Dlg::COL_BASELINE_END, u"50,5", "\"50,5\" is not a whole number from 1 to 100."},
        {Dlg::COL_DELTA_RN_THRESHOLD, u"nan", "Row 2, ΔRn threshold: \"nan\" is not a number."},
        {Dlg::COL_DELTA_RN_THRESHOLD, u"inf", "\"inf\" is not a number."},
        {Dlg::COL_DELTA_RN_THRESHOLD, u"0", "\"0\" is not a number from 0.01 to 1000000.00."},
        {Dlg::COL_DELTA_RN_THRESHOLD, u"-0", "\"-0\" is not a number from 0.01 to 1000000.00."},
        {Dlg::COL_RN_THRESHOLD, u"1e999", "Row 2, Rn threshold: \"1e999\" is not a number from"},
        {Dlg::COL_CUT_OFF, u"999.01", "Row 2, Cut-off: \"999.01\" is not a number from 0.00 to 999.00."},
        {Dlg::COL_LIMIT, u"-1", "Row 2, Limit: \"-1\" is not a number from 0.00 to 999.00."},
        {Dlg::COL_BASELINE_END, u"４０", nullptr},
        {Dlg::COL_DELTA_RN_THRESHOLD, u"1e4", nullptr},
    };
    for (const Case& c : cases) {
        NoModeTwoRows();
        // Taken after the modes are adjusted, so that a refused Save can be compared with the rows
        // exactly as the dialog received them.
        const CDataAnalysisPara before = m_para;
        m_tips.clear();
        Dlg dialog(&m_para);
        const INT_PTR result = Run<Dlg>(dialog, [this, &c](Dlg& shown) {
            // Put straight into the cell instead of typed, so that Save itself meets the raw text.
            shown.m_grid.SetCellText(c.typed, 1, c.col);
            if (c.warning != nullptr) {
                // Arranged before the click, because the message appears while Save is still being
                // handled.
                AnswerTip();
            }
            Click(shown, Dlg::kSaveId);
            if (c.warning != nullptr) {
                EXPECT_FALSE(shown.HasEnded());
                // A refused Save leaves the dialog open, so it has to be cancelled for Run to
                // return.
                Click(shown, Dlg::kCancelId);
            }
        });
        const std::string typed = CString(c.typed).ToUtf8();
        if (c.warning == nullptr) {
            EXPECT_EQ(result, IDOK) << typed;
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << typed;
        EXPECT_TRUE(m_para == before) << typed;
        // Exactly one message: Save stops at the first bad value. The list is cleared for each
        // case.
        ASSERT_EQ(m_tips.size(), 1U) << typed;
        EXPECT_NE(m_tips[0].ToUtf8().find(c.warning), std::string::npos) << m_tips[0].ToUtf8();
    }
    // The two accepted cases both write to row 1 and no later case changes it, so their results
    // can be checked together here.
    EXPECT_EQ(Row(1).nBaselineEnd, 40);
    EXPECT_EQ(Row(1).dDeltaRnThreshold, 10000.0);
}

// The "Rn threshold" and "ΔRn threshold" columns are the thresholds the analysis uses: a typed one
// is stored in the row and counts as a change; the manual values the file also keeps are left as
// they were, and a value only shown (1234.567 as 1234.57) is kept exactly.
TEST_F(CAnaAmlParamDlgTest, ThresholdColumnsAreTheRowsThresholds)
{
    NoModeTwoRows();
    Row(2).dDeltaRnThreshold = 1234.567;
    Row(3).dDeltaRnThreshold = 800.0;
    Dlg dialog(&m_para);
    Run<Dlg>(dialog, [](Dlg& shown) {
        EXPECT_EQ(shown.m_grid.GetCellText(2, Dlg::COL_DELTA_RN_THRESHOLD), CString(u"1234.57"));
        EXPECT_EQ(shown.m_grid.GetColumnTitle(Dlg::COL_DELTA_RN_THRESHOLD), CString(u"ΔRn threshold"));
        EXPECT_TRUE(TypeInto(shown.m_grid, 3, Dlg::COL_DELTA_RN_THRESHOLD, u"5000"));
        EXPECT_TRUE(TypeInto(shown.m_grid, 3, Dlg::COL_RN_THRESHOLD, u"0.35"));
        Click(shown, Dlg::kSaveId);
    });
    EXPECT_EQ(dialog.m_bChanged, 1);
    EXPECT_EQ(Row(3).dDeltaRnThreshold, 5000.0);
    EXPECT_EQ(Row(3).dNormThreshold, 0.35);
    // Both manual values still hold what the row was constructed with, although both thresholds
    // beside them were typed.
    EXPECT_EQ(Row(3).dManualPara1, 0.1);
    EXPECT_EQ(Row(3).dManualPara2, 0.1);
    EXPECT_EQ(Row(2).dDeltaRnThreshold, 1234.567);
}

TEST_F(CAnaAmlParamDlgTest, AddedTargetsBecomeRowsAfterTheTurbidityRowAndCanBeDeleted)
{
    Dlg dialog(&m_para);
    Run<Dlg>(dialog, [](Dlg& shown) {
        Click(shown, Dlg::kAddTargetId);
        CMyLstCtrl& grid = shown.m_grid;
        ASSERT_EQ(grid.GetRowCount(), 6);
        EXPECT_EQ(grid.GetCellText(5, Dlg::COL_CUT_OFF), CString(u"50.00"));
        EXPECT_EQ(grid.GetCell(5, Dlg::COL_DYE)->items.count, 5);
        ClickCell(grid, 5, Dlg::COL_DYE); // opens the dye list
        ASSERT_TRUE(grid.m_combo.list.IsWindowVisible());
        // Hits the third entry: with items 30 high, y is 70, inside the 60 to 90 of index 2. The
        // dyes are listed in row order, so that is VIC after FAM and Cy5.
        UiTestKit::Click(&grid.m_combo.list, CPoint(40, 2 * grid.m_combo.list.itemHeight + 10));
        // Lets the pending messages run, so the choice has reached the cell before it is read.
        UiTestKit::Pump();
        EXPECT_EQ(grid.GetCellText(5, Dlg::COL_DYE), CString(u"VIC"));
        EXPECT_TRUE(TypeInto(grid, 5, Dlg::COL_TARGET, u"HBV"));
        Click(shown, Dlg::kSaveId);
    });
    ASSERT_EQ(m_para.GetAmplifyParaCount(), 7);
    EXPECT_EQ(Row(5).strDye, CString(u"MOT"));
    EXPECT_EQ(Row(6).strDye, CString(u"VIC"));
    EXPECT_EQ(Row(6).strTarget, CString(u"HBV"));
    EXPECT_EQ(dialog.m_bChanged, 1);

    // A new dialog has to find the stored target again and tell it from the channel lines by its
    // position.
    Dlg again(&m_para);
    Run<Dlg>(again, [](Dlg& shown) {
        CMyLstCtrl& grid = shown.m_grid;
        ASSERT_EQ(grid.GetRowCount(), 6);
        ClickCell(grid, 2, Dlg::COL_NUMBER);
        EXPECT_FALSE(shown.m_btnDeleteTarget.IsWindowEnabled()) << "a channel line";
        ClickCell(grid, 5, Dlg::COL_NUMBER);
        EXPECT_TRUE(shown.m_btnDeleteTarget.IsWindowEnabled());
        Click(shown, Dlg::kDeleteTargetId);
        EXPECT_EQ(grid.GetRowCount(), 5);
        EXPECT_FALSE(shown.m_btnDeleteTarget.IsWindowEnabled());
        Click(shown, Dlg::kSaveId);
    });
    ASSERT_EQ(m_para.GetAmplifyParaCount(), 6);
    EXPECT_EQ(Row(5).strDye, CString(u"MOT"));
}

TEST_F(CAnaAmlParamDlgTest, LinesWithoutDyeOrTwiceTheSameTargetAreRefused)
{
    const CDataAnalysisPara before = m_para;
    Dlg dialog(&m_para);
    const INT_PTR result = Run<Dlg>(dialog, [this](Dlg& shown) {
        // The added line starts without a dye, which causes the first refusal.
        Click(shown, Dlg::kAddTargetId);
        AnswerTip();
        Click(shown, Dlg::kSaveId);
        EXPECT_FALSE(shown.HasEnded());
        CMyLstCtrl& grid = shown.m_grid;
        grid.SetCellText(u"FAM", 5, Dlg::COL_DYE, FALSE);
        grid.SetCellText(u"", 0, Dlg::COL_TARGET, FALSE);
        AnswerTip();
        Click(shown, Dlg::kSaveId);
        EXPECT_FALSE(shown.HasEnded());
        Click(shown, Dlg::kCancelId);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Compares the whole list, so the order counts and any extra message fails the test.
    EXPECT_EQ(m_tips,
              (std::vector<CString>{u"The dye cannot be empty.", u"Two rows have the same dye and target."}));
    // Neither refused Save may have written part of the lines before it stopped.
    EXPECT_TRUE(m_para == before);
    EXPECT_EQ(dialog.m_bChanged, 0);
}

// Without a turbidity channel every channel row is a channel line, and the lines after them
// are targets the user may delete.
TEST_F(CAnaAmlParamDlgTest, ChannelLinesFollowTheChannelRows)
{
    // A separate set of rows, because the shared one ends its channels with the turbidity row.
    CDataAnalysisPara para;
    for (const char16_t* dye : {u"FAM", u"VIC", u"VIC"}) {
        auto* row = new tagAnaAmplifyPara();
        row->strDye = dye;
        para.AddAmplifyPara(row);
    }
    // Tells the second VIC row from the channel row of the same dye, as a dye and target pair may
    // occur once.
    para.GetAmplifyParaBy(2)->strTarget = u"IC";
    // With two channels, rows 0 and 1 are channel lines and row 2 is an added target, whose dye
    // can be chosen from a list.
    Dlg dialog(&para, 2);
    Run<Dlg>(dialog, [](Dlg& shown) {
        EXPECT_EQ(shown.m_nChannelLines, 2);
        EXPECT_TRUE(shown.m_grid.GetCell(2, Dlg::COL_DYE)->bComboCell);
        Click(shown, Dlg::kCancelId);
    });
}

} // namespace
