#include "analysis/CAnaAmlParamDlg.h"

#include "ParamDialogTestKit.h"
#include "external/cyclonix/CDataAnalysisPara.h"

#include <gtest/gtest.h>

#include <initializer_list>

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
        Row(0).nThresholdMode = 0;
        Row(1).bAutoBaseline = 0;
        Row(1).nBaselineStart = 4;
        Row(1).nBaselineEnd = 18;
        Row(1).dManualPara1 = 0.28;
        Row(5).dCutOff = 33.0;
    }

    tagAnaAmplifyPara& Row(int i) { return *m_para.GetAmplifyParaBy(i); }

    // Every row in a manual mode other than 2, so an untouched Save changes nothing.
    void NoModeTwoRows()
    {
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
        ASSERT_EQ(grid.GetRowCount(), 5);
        EXPECT_EQ(shown.m_nChannelLines, 5);
        EXPECT_EQ(grid.GetColumnTitle(Dlg::COL_CUT_OFF), CString(u"Cut-off"));
        EXPECT_EQ(grid.GetCellText(4, Dlg::COL_DYE), CString(u"ROX"));
        EXPECT_EQ(grid.GetCellText(4, Dlg::COL_NUMBER), CString(u"5"));
        EXPECT_EQ(grid.GetCellText(1, Dlg::COL_BASELINE_START), CString(u"4"));
        EXPECT_EQ(grid.GetCellText(1, Dlg::COL_RN_THRESHOLD), CString(u"0.28"));
        EXPECT_EQ(grid.GetCellText(0, Dlg::COL_CUT_OFF), CString(u"50.00"));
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
        EXPECT_FALSE(shown.m_btnDeleteTarget.IsWindowEnabled());
        EXPECT_EQ(shown.m_dyeNames.count, 5);
        Click(shown, Dlg::kCancelId);
    });
}

TEST_F(CAnaAmlParamDlgTest, SaveWithoutEditsKeepsEveryRowAndTurnsModeTwoIntoOne)
{
    const tagAnaAmplifyPara turbidity = Row(5);
    Dlg dialog(&m_para);
    EXPECT_EQ(Run<Dlg>(dialog, [](Dlg& shown) { Click(shown, Dlg::kSaveId); }), IDOK);
    ASSERT_EQ(m_para.GetAmplifyParaCount(), 6);
    EXPECT_EQ(Row(5), turbidity);
    EXPECT_EQ(Row(0).nThresholdMode, 0);
    EXPECT_EQ(Row(1).nThresholdMode, 1);
    EXPECT_EQ(dialog.m_bChanged, 1);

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
    for (const Case& c : {Case{0.101, u"0.104", 0.104, false}, Case{0.10, u"0.11", 0.11, true},
                          Case{0.28, u"0.29", 0.29, true}, Case{2.00, u"2.01", 2.01, true},
                          Case{1.13, u"1.13", 1.13, false}}) {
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
        EXPECT_EQ(shown.m_grid.GetCellText(1, Dlg::COL_BASELINE_START), CString(u"1"));
        EXPECT_TRUE(TypeInto(shown.m_grid, 1, Dlg::COL_BASELINE_END, u"1000"));
        // Automatic baseline on line 0: its window cannot be typed.
        EXPECT_FALSE(TypeInto(shown.m_grid, 0, Dlg::COL_BASELINE_END, u"9"));
        Click(shown, Dlg::kSaveId);
    });
    EXPECT_EQ(dialog.m_bChanged, 1);
    EXPECT_EQ(Row(1).nBaselineStart, 1);
    EXPECT_EQ(Row(1).nBaselineEnd, 1000) << "stored as typed; the processing clamps it";
    EXPECT_EQ(Row(0).nBaselineEnd, 15);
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
        UiTestKit::Click(&grid.m_combo.list, CPoint(40, 2 * grid.m_combo.list.itemHeight + 10));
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
    EXPECT_EQ(m_tips,
              (std::vector<CString>{u"The dye cannot be empty.", u"Two rows have the same dye and target."}));
    EXPECT_TRUE(m_para == before);
    EXPECT_EQ(dialog.m_bChanged, 0);
}

// Without a turbidity channel every channel row is a channel line, and the lines after them
// are targets the user may delete.
TEST_F(CAnaAmlParamDlgTest, ChannelLinesFollowTheChannelRows)
{
    CDataAnalysisPara para;
    for (const char16_t* dye : {u"FAM", u"VIC", u"VIC"}) {
        auto* row = new tagAnaAmplifyPara();
        row->strDye = dye;
        para.AddAmplifyPara(row);
    }
    para.GetAmplifyParaBy(2)->strTarget = u"IC";
    Dlg dialog(&para, 2);
    Run<Dlg>(dialog, [](Dlg& shown) {
        EXPECT_EQ(shown.m_nChannelLines, 2);
        EXPECT_TRUE(shown.m_grid.GetCell(2, Dlg::COL_DYE)->bComboCell);
        Click(shown, Dlg::kCancelId);
    });
}

} // namespace
