/*
 * Tests the cut-off popup against a small parameter set built afresh for each test. A test hands
 * the popup a pointer to that set, edits the grid from a callback while the dialog runs, ends it
 * with a button or key, and then reads the set and the change flag. The grid leaves out the
 * turbidity entry, so grid rows 0, 1 and 2 stand for parameter indexes 0, 2 and 3. The parameters
 * must be assigned before the dialog is run.
 */
#include "simple/CVexaCutOffDlg.h"

#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "tests/analysis/ParamDialogTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two targets on FAM, one on VIC, and the turbidity channel between them.
class CVexaCutOffDlgTest : public ParamDialogTest
{
protected:
    // The order matters to the whole file: index 0 is HBV on FAM, 1 the turbidity channel, 2 IC on
    // VIC and 3 HCV on FAM. Two targets share FAM so that a value stored by dye alone would land
    // on the wrong one.
    void SetUp() override
    {
        ParamDialogTest::SetUp();
        AddRow(u"FAM", u"HBV", 35.0);
        AddRow(u"MOT", u"", 10.0);
        AddRow(u"VIC", u"IC", 30.0);
        AddRow(u"FAM", u"HCV", 20.0);
    }

    void AddRow(const char16_t* dye, const char16_t* target, double cutOff)
    {
        // The list is enlarged first and the new last entry fetched afterwards, so no pointer is
        // held across the change of size.
        m_para.SetAmplifyParaCount(m_para.GetAmplifyParaCount() + 1);
        tagAnaAmplifyPara* row = m_para.GetAmplifyParaBy(m_para.GetAmplifyParaCount() - 1);
        row->strDye = dye;
        row->strTarget = target;
        row->dCutOff = cutOff;
    }

    double CutOff(int i) { return m_para.GetAmplifyParaBy(i)->dCutOff; }

    CDataAnalysisPara m_para;
};

TEST_F(CVexaCutOffDlgTest, ShowsEveryTargetButTurbidityNumberedByItsPlaceInTheList)
{
    CVexaCutOffDlg dialog;
    dialog.m_pPara = &m_para;
    Run<CVexaCutOffDlg>(dialog, [](CVexaCutOffDlg& shown) {
        const CMyLstCtrl& grid = shown.m_grid;
        ASSERT_EQ(grid.GetRowCount(), 3);
        // The numbers run 1, 3, 4: turbidity has no row in the grid, but its place 2 in the list
        // is still counted.
        const char16_t* expected[3][4] = {{u"1", u"FAM", u"HBV", u"35.00"},
                                          {u"3", u"VIC", u"IC", u"30.00"},
                                          {u"4", u"FAM", u"HCV", u"20.00"}};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < CVexaCutOffDlg::COLUMN_COUNT; ++col) {
                EXPECT_EQ(grid.GetCellText(row, col), CString(expected[row][col])) << row << "," << col;
            }
        }
        EXPECT_EQ(grid.GetColumnTitle(CVexaCutOffDlg::COL_CUT_OFF), CString(u"Cut-off"));
        Click(shown, CVexaCutOffDlg::kCancelId);
    });
}

TEST_F(CVexaCutOffDlgTest, StoresOnlyValuesThatDifferAtTwoDecimals)
{
    struct Case
    {
        const char16_t* typed;
        double stored;
        int changed;
    };
    const Case cases[] = {
        {u"35.004", 35.0, 0}, // below the second decimal
        {u"34.996", 35.0, 0}, // rounds to the same value, though it truncates to 34.99
        {u"35.01", 35.01, 1},
        {u"40", 40.0, 1},
    };
    for (const Case& c : cases) {
        // The parameter set is shared by all cases, so the starting value is restored before each
        // one; otherwise 35.01 would be the base of the last case.
        m_para.GetAmplifyParaBy(0)->dCutOff = 35.0;
        CVexaCutOffDlg dialog;
        dialog.m_pPara = &m_para;
        EXPECT_EQ(Run<CVexaCutOffDlg>(dialog,
                                      [&c](CVexaCutOffDlg& shown) {
                                          shown.m_grid.SetCellText(c.typed, 0, CVexaCutOffDlg::COL_CUT_OFF);
                                          Click(shown, CVexaCutOffDlg::kOkId);
                                      }),
                  IDOK);
        EXPECT_DOUBLE_EQ(CutOff(0), c.stored) << CString(c.typed).ToUtf8();
        EXPECT_EQ(dialog.m_bChanged, c.changed) << CString(c.typed).ToUtf8();
        EXPECT_DOUBLE_EQ(CutOff(3), 20.0) << "the other target of the dye keeps its value";
    }
}

TEST_F(CVexaCutOffDlgTest, TypingInTheGridReachesTheRowOfThatTargetAndCancelTouchesNothing)
{
    // Grid row 2 is HCV, parameter index 3. The same typing is done twice: left with Cancel the
    // value stays 20.0, confirmed with OK it becomes 22.5.
    CVexaCutOffDlg cancelled;
    cancelled.m_pPara = &m_para;
    EXPECT_EQ(Run<CVexaCutOffDlg>(cancelled,
                                  [](CVexaCutOffDlg& shown) {
                                      EXPECT_TRUE(
                                          TypeInto(shown.m_grid, 2, CVexaCutOffDlg::COL_CUT_OFF, u"22.5"));
                                      Click(shown, CVexaCutOffDlg::kCancelId);
                                  }),
              IDCANCEL);
    EXPECT_DOUBLE_EQ(CutOff(3), 20.0);

    CVexaCutOffDlg dialog;
    dialog.m_pPara = &m_para;
    Run<CVexaCutOffDlg>(dialog, [](CVexaCutOffDlg& shown) {
        EXPECT_TRUE(TypeInto(shown.m_grid, 2, CVexaCutOffDlg::COL_CUT_OFF, u"22.5"));
        Click(shown, CVexaCutOffDlg::kOkId);
    });
    EXPECT_DOUBLE_EQ(CutOff(3), 22.5);
    EXPECT_DOUBLE_EQ(CutOff(0), 35.0);
}

TEST_F(CVexaCutOffDlgTest, EscWhileTypingCancelsAndASecondEnterConfirms)
{
    struct Case
    {
        UINT key;
        INT_PTR result;
        double stored;
    };
    // Esc is pressed with the value still typed; Enter after the first Enter took it.
    const Case cases[] = {{VK_ESCAPE, IDCANCEL, 20.0}, {VK_RETURN, IDOK, 22.5}};
    // The parameters are not reset between the cases, so Esc has to come first: it leaves 20.0 in
    // place, whereas the Enter case stores 22.5.
    for (const Case& c : cases) {
        CVexaCutOffDlg dialog;
        dialog.m_pPara = &m_para;
        EXPECT_EQ(Run<CVexaCutOffDlg>(
                      dialog,
                      [&c](CVexaCutOffDlg& shown) {
                          if (c.key == VK_ESCAPE) {
                              // Opens the cell editor and types without confirming, so Esc arrives
                              // in the middle of an edit. A single press must then close the whole
                              // popup and not just the editor.
                              UiTestKit::DoubleClick(&shown.m_grid,
                                                     CellPoint(shown.m_grid, 2, CVexaCutOffDlg::COL_CUT_OFF));
                              UiTestKit::TypeText(u"9");
                          } else {
                              EXPECT_TRUE(TypeInto(shown.m_grid, 2, CVexaCutOffDlg::COL_CUT_OFF, u"22.5"));
                          }
                          UiTestKit::PressKey(c.key);
                          EXPECT_TRUE(shown.HasEnded()) << c.key;
                      }),
                  c.result);
        EXPECT_DOUBLE_EQ(CutOff(3), c.stored) << c.key;
    }
}

TEST_F(CVexaCutOffDlgTest, ARenamedTargetFallsBackToItsDye)
{
    CVexaCutOffDlg dialog;
    dialog.m_pPara = &m_para;
    Run<CVexaCutOffDlg>(dialog, [this](CVexaCutOffDlg& shown) {
        // The target was renamed while the popup was open: the dye's row takes the value.
        m_para.GetAmplifyParaBy(2)->strTarget = u"Internal control";
        // Grid row 1 was filled from parameter index 2, whose target no longer matches "IC". VIC
        // has only this one entry, so the dye is enough to find it, and HCV on FAM stays at 20.0.
        shown.m_grid.SetCellText(u"31", 1, CVexaCutOffDlg::COL_CUT_OFF);
        Click(shown, CVexaCutOffDlg::kOkId);
    });
    EXPECT_DOUBLE_EQ(CutOff(2), 31.0);
    EXPECT_DOUBLE_EQ(CutOff(3), 20.0);
    EXPECT_EQ(dialog.m_bChanged, 1);
}

// The hostile inputs of every numeric field: refused with the message (the popup stays open and
// the row keeps its value), or stored as the number shown.
TEST_F(CVexaCutOffDlgTest, RefusesEveryTextThatIsNotACutOffAndKeepsThePopupOpen)
{
    struct Case
    {
        const char16_t* typed;
        // Part of the expected message, or nullptr when the text is accepted and stored.
        const char* warning;
        double stored;
    };
    // Texts that are numbers but too large, such as 1e999, get the range message, not the one for
    // text that is no number. Among the accepted ones, 1e1 is stored as 10, "-0" as 0, and
    // full-width digits are read like ordinary ones, giving 25.5.
    const Case cases[] = {
        {u"", "HCV (FAM), Cut-off: enter a number.", 20.0},
        {u"abc", "\"abc\" is not a number.", 20.0},
        {u"nan", "\"nan\" is not a number.", 20.0},
        {u"inf", "\"inf\" is not a number.", 20.0},
        {u"1e999", "\"1e999\" is not a number from 0.00 to 999.00.", 20.0},
        {u"50,5", "\"50,5\" is not a number.", 20.0},
        {u"999.01", "\"999.01\" is not a number from 0.00 to 999.00.", 20.0},
        {u"-0.01", "\"-0.01\" is not a number from 0.00 to 999.00.", 20.0},
        {u"-0", nullptr, 0.0},
        {u"1e1", nullptr, 10.0},
        {u"２５.５", nullptr, 25.5},
        {u"999", nullptr, 999.0},
    };
    for (const Case& c : cases) {
        m_para.GetAmplifyParaBy(3)->dCutOff = 20.0;
        m_tips.clear();
        CVexaCutOffDlg dialog;
        dialog.m_pPara = &m_para;
        const INT_PTR result = Run<CVexaCutOffDlg>(dialog, [this, &c](CVexaCutOffDlg& shown) {
            shown.m_grid.SetCellText(c.typed, 2, CVexaCutOffDlg::COL_CUT_OFF);
            // The answer must be ready before OK is pressed, because the warning appears while
            // that click is handled.
            if (c.warning != nullptr) {
                AnswerTip();
            }
            Click(shown, CVexaCutOffDlg::kOkId);
            if (c.warning != nullptr) {
                EXPECT_FALSE(shown.HasEnded()) << c.warning;
                // A refused value leaves the popup open, so the callback has to cancel it for Run
                // to return. That is why the refused cases end with IDCANCEL.
                Click(shown, CVexaCutOffDlg::kCancelId);
            }
        });
        EXPECT_EQ(result, c.warning != nullptr ? IDCANCEL : IDOK) << CString(c.typed).ToUtf8();
        EXPECT_DOUBLE_EQ(CutOff(3), c.stored) << CString(c.typed).ToUtf8();
        if (c.warning != nullptr) {
            // Stops the test when there is not exactly one message, which also keeps the index 0
            // below valid. The text is searched for, so the tip may contain more around it.
            ASSERT_EQ(m_tips.size(), 1U) << c.warning;
            EXPECT_NE(m_tips[0].ToUtf8().find(c.warning), std::string::npos) << m_tips[0].ToUtf8();
        }
    }
}

TEST_F(CVexaCutOffDlgTest, WithoutParametersTheGridIsEmptyAndOkEndsTheDialog)
{
    // m_pPara is deliberately left unset. The dialog must still open, show no rows and report no
    // change on OK.
    CVexaCutOffDlg dialog;
    EXPECT_EQ(Run<CVexaCutOffDlg>(dialog,
                                  [](CVexaCutOffDlg& shown) {
                                      EXPECT_EQ(shown.m_grid.GetRowCount(), 0);
                                      Click(shown, CVexaCutOffDlg::kOkId);
                                  }),
              IDOK);
    EXPECT_EQ(dialog.m_bChanged, 0);
}

} // namespace
