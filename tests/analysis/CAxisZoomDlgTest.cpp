/*
 * Drives the axis range dialog through its four number fields and checks which texts Save accepts,
 * which warning a refused text brings and that Esc discards what was typed. A test sets
 * currentAxis before Run opens the dialog, fills the fields in the lambda, and looks at the
 * outcome once Run has returned. Warnings gather in the inherited m_tips, which the warning tests
 * empty before a new case so that its size counts one case's warnings.
 */
#include "analysis/CAxisZoomDlg.h"

#include "ParamDialogTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CAxisZoomDlgTest : public ParamDialogTest
{
};

// One row of texts for the four fields and the outcome of Save. They are texts rather than numbers
// so that a row can hold input such as abc or an empty string.
struct AxisCase
{
    const char16_t* xMin;
    const char16_t* xMax;
    const char16_t* yMin;
    const char16_t* yMax;
    const char* warning; // part of the warning shown, or nullptr when Save ends with IDOK
};

// The range checks (texts 162 and 259) and the hostile inputs of every numeric field.
const AxisCase kAxisCases[] = {
    {u"10", u"10", u"0", u"100", "The maximum must be greater than the minimum."},
    {u"10", u"5", u"0", u"100", "The maximum must be greater than the minimum."},
    {u"0", u"40", u"100", u"100", "The maximum must be greater than the minimum."},
    {u"0", u"40", u"0", u"70000", "The Y axis maximum cannot exceed 65535."},
    {u"0", u"40", u"0", u"65535.01", "The Y axis maximum cannot exceed 65535."},
    {u"0", u"40", u"0", u"65535", nullptr},
    {u"", u"40", u"0", u"100", "X axis minimum: enter a number."},
    {u"0", u"abc", u"0", u"100", "X axis maximum: \"abc\" is not a number."},
    {u"0", u"40", u"nan", u"100", "Y axis minimum: \"nan\" is not a number."},
    {u"0", u"40", u"0", u"inf", "Y axis maximum: \"inf\" is not a number."},
    {u"0", u"40", u"-1e999", u"100", "Y axis minimum: \"-1e999\" is not a number."},
    {u"0", u"50,5", u"0", u"100", "X axis maximum: \"50,5\" is not a number."},
};

TEST_F(CAxisZoomDlgTest, SaveRefusesBadNumbersAndRangesAndKeepsTheDialogOpen)
{
    for (const AxisCase& c : kAxisCases) {
        CAxisZoomDlg dialog(0, FALSE);
        dialog.currentAxis = CAxisInfo(0, 40, 0, 1000);
        m_tips.clear();
        const INT_PTR result = Run<CAxisZoomDlg>(dialog, [this, &c](CAxisZoomDlg& shown) {
            shown.xMinEdit.SetText(c.xMin);
            shown.xMaxEdit.SetText(c.xMax);
            shown.yMinEdit.SetText(c.yMin);
            shown.yMaxEdit.SetText(c.yMax);
            if (c.warning != nullptr) {
                // The answer has to be arranged before Save, since the warning can come up while
                // Save is still running.
                AnswerTip();
            }
            shown.Save();
            UiTestKit::Pump();
            if (c.warning != nullptr) {
                // After a refused Save the dialog is still open, so the test ends it itself to let
                // Run return.
                shown.EndDialog(IDCANCEL);
            }
        });
        if (c.warning == nullptr) {
            EXPECT_EQ(result, IDOK) << CString(c.yMax);
            EXPECT_TRUE(m_tips.empty());
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << "a refused Save leaves the dialog open: " << c.warning;
        // Asserted before m_tips[0] is read, which needs a recorded warning.
        ASSERT_EQ(m_tips.size(), 1U) << c.warning;
        EXPECT_NE(m_tips[0].ToUtf8().find(c.warning), std::string::npos) << m_tips[0];
    }
}

// The warning's tip breaks Chinese lines only at spaces: a field name with a space inside would
// stand alone on the first line ("Y 轴", then the rest).
TEST_F(CAxisZoomDlgTest, ChineseFieldNamesInWarningsHaveNoSpaceToBreakAt)
{
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kChinese);
    const struct
    {
        const char16_t* edits[4];
        const char* warning;
    } cases[] = {
        {{u"abc", u"40", u"0", u"100"}, "X轴最小值："},
        {{u"0", u"abc", u"0", u"100"}, "X轴最大值："},
        {{u"0", u"40", u"abc", u"100"}, "Y轴最小值："},
        {{u"0", u"40", u"0", u"inf"}, "Y轴最大值："},
    };
    for (const auto& c : cases) {
        CAxisZoomDlg dialog(0, FALSE);
        dialog.currentAxis = CAxisInfo(0, 40, 0, 1000);
        m_tips.clear();
        Run<CAxisZoomDlg>(dialog, [this, &c](CAxisZoomDlg& shown) {
            // Same order as the texts in cases: X minimum, X maximum, Y minimum, Y maximum.
            CMyNewEdit* edits[4] = {&shown.xMinEdit, &shown.xMaxEdit, &shown.yMinEdit, &shown.yMaxEdit};
            for (int i = 0; i < 4; ++i) {
                edits[i]->SetText(c.edits[i]);
            }
            AnswerTip();
            shown.Save();
            UiTestKit::Pump();
            shown.EndDialog(IDCANCEL);
        });
        ASSERT_EQ(m_tips.size(), 1U) << c.warning;
        // rfind with start 0 can match at index 0 and nowhere else, so this checks that the
        // warning begins with the field name.
        EXPECT_EQ(m_tips[0].ToUtf8().rfind(c.warning, 0), 0U) << m_tips[0];
    }
    // The language lives in a singleton that outlasts this test, so it goes back to English for
    // those that follow.
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
}

TEST_F(CAxisZoomDlgTest, AcceptedTextsAreStoredAsTheNumbersShown)
{
    CAxisZoomDlg dialog(0, FALSE);
    dialog.currentAxis = CAxisInfo(0, 40, 0, 1000);
    const INT_PTR result = Run<CAxisZoomDlg>(dialog, [](CAxisZoomDlg& shown) {
        // The four texts are read as 0, 1000, -500 and 600: a signed zero, an exponent,
        // surrounding spaces and full-width digits are accepted.
        shown.xMinEdit.SetText(u"-0");
        shown.xMaxEdit.SetText(u"1e3");
        shown.yMinEdit.SetText(u" -500 ");
        shown.yMaxEdit.SetText(u"６００");
        shown.Save();
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dialog.newAxis, CAxisInfo(0, 1000, -500, 600));
    EXPECT_TRUE(dialog.changed);
}

TEST_F(CAxisZoomDlgTest, EscCancelsFromEveryFieldAndKeepsNothingTyped)
{
    for (int field = 0; field < 4; ++field) {
        CAxisZoomDlg dialog(0, FALSE);
        dialog.currentAxis = CAxisInfo(0, 40, 0, 1000);
        bool typed = false;
        const INT_PTR result = Run<CAxisZoomDlg>(dialog, [field, &typed](CAxisZoomDlg& shown) {
            CMyNewEdit* const fields[] = {&shown.xMinEdit, &shown.xMaxEdit, &shown.yMinEdit, &shown.yMaxEdit};
            CMyNewEdit& edit = *fields[field];
            edit.SetFocus();
            // With the old text selected, the typed 7 replaces it; an exact 7 in the field proves
            // that the key reached this field before Esc is pressed.
            edit.SelectAll();
            UiTestKit::TypeText(u"7");
            typed = edit.GetText() == CString(u"7");
            UiTestKit::PressKey(VK_ESCAPE);
            UiTestKit::Pump();
            if (!shown.HasEnded()) {
                // -2 is neither IDOK nor IDCANCEL, so a dialog that Esc failed to close makes the
                // check on result fail instead of keeping Run waiting.
                shown.EndDialog(-2);
            }
        });
        EXPECT_TRUE(typed) << field;
        EXPECT_EQ(result, IDCANCEL) << field;
        EXPECT_FALSE(dialog.changed) << field;
    }
}

} // namespace
