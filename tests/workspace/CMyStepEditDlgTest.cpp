/*
 * Opens the step edit dialog with a scripted user and checks its rules, its reading of numbers and
 * the record it hands back. A test starts from the plain step or a changed copy of it, registers
 * the script with AnswerDialog, and then calls DoModal, which runs until the script has ended the
 * dialog. The table tests tell a save from a refusal in two ways: by IDOK or IDCANCEL, and by the
 * tips list, which must hold no text or exactly one.
 */
#include "ProtocolViewTestSupport.h"

#include "workspace/CMyStepEditDlg.h"

#include <string>

namespace {

using CMyStepEditDlgTest = ProtocolViewTest;

// A step that passes the rules as it stands, so a table row has to state only what it changes.
// Members not set here keep the defaults of tagStepEditPara.
tagStepEditPara PlainStep()
{
    tagStepEditPara para;
    para.strSegName = u"Segment2";
    para.strStepName = u"Step1";
    para.fTemperature = 60.0f;
    para.nHoldSec = 30;
    para.nCollectMode = CStepItemInfo::COLLECT_NONE;
    return para;
}

// One row of the rules table. prepare changes the record before the dialog is built from it, which
// reaches values the script does not type, such as the gradient; enter changes the open dialog.
// Both are plain function pointers, so the lambdas in the table cannot capture anything.
struct tagStepCase
{
    const char* what;
    void (*prepare)(tagStepEditPara&); // the step as it comes in
    void (*enter)(CMyStepEditDlg&);    // what the user does before Save
    int rule;                          // 0: saved
};

// This and Keep fill the column a row has no use for, so the loop can call both pointers without
// testing for null.
void Nothing(tagStepEditPara&) {}
void Keep(CMyStepEditDlg&) {}

TEST_F(CMyStepEditDlgTest, SaveChecksEveryMemberInTheRulesOrder)
{
    // Most limits are tried on both sides. 3.95 and 100.05 miss the range 4 to 100 by half a
    // tenth, so a check made after rounding to one decimal could let them through. From 60 the
    // gradient may span 0 to 24 degrees: 84 is saved, 85 and 59 are refused. The row from 39 to 85
    // spans 46 degrees and so breaks the span rule as well, but expects the range text, which puts
    // the range check first.
    const tagStepCase cases[] = {
        {"temperature 4", Nothing, [](CMyStepEditDlg& d) { d.temperatureEdit.SetText(u"4", TRUE); }, 0},
        {"temperature 100", Nothing, [](CMyStepEditDlg& d) { d.temperatureEdit.SetText(u"100", TRUE); }, 0},
        {"temperature 3.95", Nothing, [](CMyStepEditDlg& d) { d.temperatureEdit.SetText(u"3.95", TRUE); },
         RULE_TEXT_TEMPERATURE},
        {"temperature 100.05", Nothing, [](CMyStepEditDlg& d) { d.temperatureEdit.SetText(u"100.05", TRUE); },
         RULE_TEXT_TEMPERATURE},
        {"hold 1", Nothing, [](CMyStepEditDlg& d) { d.holdEdit.SetText(u"1", TRUE); }, 0},
        {"hold 3601 before a bad ramp", Nothing,
         [](CMyStepEditDlg& d) {
             // Both fields are out of range here and only the hold text is expected, so the hold
             // time must be checked before the ramp and the first failure must end the checking.
             d.holdEdit.SetText(u"3601", TRUE);
             d.rampCombo.SetText(u"0", TRUE);
         },
         RULE_TEXT_HOLD},
        {"ramp 12", Nothing, [](CMyStepEditDlg& d) { d.rampCombo.SetText(u"12", TRUE); }, 0},
        {"ramp 12.1", Nothing, [](CMyStepEditDlg& d) { d.rampCombo.SetText(u"12.1", TRUE); }, RULE_TEXT_RAMP},
        {"ramp 0", [](tagStepEditPara& p) { p.fRampRate = 0.0f; }, Keep, RULE_TEXT_RAMP},
        {"segment name of 21", [](tagStepEditPara& p) { p.strSegName = u"Twenty-one characters"; }, Keep,
         RULE_TEXT_SEGMENT_NAME},
        {"empty step name", [](tagStepEditPara& p) { p.strStepName = u""; }, Keep, RULE_TEXT_STEP_NAME},
        {"gradient 60 to 84", [](tagStepEditPara& p) { p.bGradient = 1, p.fGradientUpper = 84.0f; }, Keep, 0},
        {"gradient 60 to 60", [](tagStepEditPara& p) { p.bGradient = 1, p.fGradientUpper = 60.0f; }, Keep, 0},
        {"gradient 60 to 85", [](tagStepEditPara& p) { p.bGradient = 1, p.fGradientUpper = 85.0f; }, Keep,
         RULE_TEXT_GRADIENT_SPAN},
        {"gradient 60 to 59", [](tagStepEditPara& p) { p.bGradient = 1, p.fGradientUpper = 59.0f; }, Keep,
         RULE_TEXT_GRADIENT_SPAN},
        {"gradient from 39", [](tagStepEditPara& p) { p.bGradient = 1, p.fGradientUpper = 85.0f; },
         [](CMyStepEditDlg& d) { d.temperatureEdit.SetText(u"39", TRUE); }, RULE_TEXT_GRADIENT_RANGE},
        {"gradient at 95", [](tagStepEditPara& p) { p.bGradient = 1, p.fTemperature = 95.0f; }, Keep,
         RULE_TEXT_GRADIENT_RANGE},
        {"a second once-per-cycle step", [](tagStepEditPara& p) { p.bOtherCollectOnce = 1; },
         [](CMyStepEditDlg& d) { d.SendMessage(WM_COMMAND, CMyStepEditDlg::kCollectId, 0); },
         RULE_TEXT_COLLECT_ONCE_TAKEN},
        {"the once-per-cycle step again",
         [](tagStepEditPara& p) { p.nCollectMode = CStepItemInfo::COLLECT_ONCE; }, Keep, 0},
        {"a second all-points step",
         [](tagStepEditPara& p) { p.nCollectMode = CStepItemInfo::COLLECT_ALL, p.bOtherCollectAll = 1; },
         Keep, RULE_TEXT_COLLECT_ALL_TAKEN},
        {"increment 0.1", [](tagStepEditPara& p) { p.fTempIncrement = 0.1f; }, Keep, 0},
        {"increment 0.05", [](tagStepEditPara& p) { p.fTempIncrement = 0.05f; }, Keep,
         RULE_TEXT_MELT_INCREMENT},
    };
    for (const tagStepCase& c : cases) {
        // A fresh copy for each row, so that what one prepare changes does not reach the next.
        tagStepEditPara para = PlainStep();
        c.prepare(para);
        CMyStepEditDlg dialog(para, &host);
        UiTestKit::AnswerDialog([&](CDialog&) {
            c.enter(dialog);
            dialog.SendMessage(WM_COMMAND, CMyStepEditDlg::kSaveId, 0);
            // After a refusal the dialog is still open and has to be ended here, or DoModal would
            // not return.
            if (!dialog.HasEnded()) {
                dialog.EndDialog(IDCANCEL);
            }
        });
        tips.clear();
        AnswerTips(c.rule != 0 ? 1 : 0);
        const INT_PTR result = dialog.DoModal();
        if (c.rule == 0) {
            EXPECT_EQ(result, IDOK) << c.what;
            EXPECT_TRUE(tips.empty()) << c.what << ": " << (tips.empty() ? "" : tips[0]);
        } else {
            EXPECT_EQ(result, IDCANCEL) << c.what;
            ASSERT_EQ(tips.size(), 1u) << c.what;
            EXPECT_EQ(tips[0], Rule(c.rule)) << c.what;
        }
    }
}

// The hostile inputs of every numeric field: each field is read whole before its rule; a text that
// is not a number is said with the field's name and the step is not saved.
TEST_F(CMyStepEditDlgTest, FieldsThatAreNotOneNumberAreRefusedBeforeTheRules)
{
    struct Case
    {
        // A pointer to member lets the table name a field before any dialog exists; each row then
        // applies it to its own dialog.
        CMyNewEdit CMyStepEditDlg::*field;
        const char16_t* typed;
        // Looked for anywhere in the tip, so a row may give just the part of a rule's text that
        // identifies it.
        const char* message; // nullptr: saved
    };
    // Text after the number, a decimal comma and values too large for the type are all refused
    // instead of being cut short: 99999999999 does not fit a 32-bit int. Full-width digits count
    // as digits, and -0 is a valid number that fails only at the hold rule.
    const Case cases[] = {
        {&CMyStepEditDlg::temperatureEdit, u"", "Temperature: enter a number."},
        {&CMyStepEditDlg::temperatureEdit, u"abc", "Temperature: \"abc\" is not a number."},
        {&CMyStepEditDlg::temperatureEdit, u"nan", "Temperature: \"nan\" is not a number."},
        {&CMyStepEditDlg::temperatureEdit, u"inf", "Temperature: \"inf\" is not a number."},
        {&CMyStepEditDlg::temperatureEdit, u"1e999", "Temperature: \"1e999\" is not a number."},
        {&CMyStepEditDlg::temperatureEdit, u"50,5", "Temperature: \"50,5\" is not a number."},
        {&CMyStepEditDlg::temperatureEdit, u"６０.５", nullptr},
        {&CMyStepEditDlg::holdEdit, u"90s", "Hold time: \"90s\" is not a whole number."},
        {&CMyStepEditDlg::holdEdit, u"1.5", "Hold time: \"1.5\" is not a whole number."},
        {&CMyStepEditDlg::holdEdit, u"99999999999", "Hold time: \"99999999999\" is not a whole number."},
        {&CMyStepEditDlg::holdEdit, u"1e3", nullptr},
        {&CMyStepEditDlg::holdEdit, u"-0", "The hold time"}, // a number: its rule speaks
    };
    for (const Case& c : cases) {
        // Converted to UTF-8 because char16_t text cannot be streamed as characters into a failure
        // message.
        const std::string typed = CString(c.typed).ToUtf8();
        CMyStepEditDlg dialog(PlainStep(), &host);
        UiTestKit::AnswerDialog([&](CDialog&) {
            (dialog.*c.field).SetText(c.typed, TRUE);
            dialog.SendMessage(WM_COMMAND, CMyStepEditDlg::kSaveId, 0);
            if (!dialog.HasEnded()) {
                dialog.EndDialog(IDCANCEL);
            }
        });
        tips.clear();
        AnswerTips(c.message != nullptr ? 1 : 0);
        const INT_PTR result = dialog.DoModal();
        if (c.message == nullptr) {
            EXPECT_EQ(result, IDOK) << typed;
            EXPECT_TRUE(tips.empty()) << typed;
            // A saved row has no message, and the search below must not be given a null pointer.
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << typed;
        ASSERT_EQ(tips.size(), 1u) << typed;
        EXPECT_NE(tips[0].find(c.message), std::string::npos) << tips[0];
    }
    // The table shows only that these two texts are accepted. This run saves both at once and
    // checks the values they were read as.
    CMyStepEditDlg dialog(PlainStep(), &host);
    UiTestKit::AnswerDialog([&](CDialog&) {
        dialog.holdEdit.SetText(u"1e3", TRUE);
        dialog.temperatureEdit.SetText(u"６０.５", TRUE);
        dialog.SendMessage(WM_COMMAND, CMyStepEditDlg::kSaveId, 0);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPara().nHoldSec, 1000) << "1e3 seconds is 1000 s, never 1 s";
    EXPECT_EQ(dialog.GetPara().fTemperature, 60.5f);
}

TEST_F(CMyStepEditDlgTest, SavedValuesComeBackInTheRecord)
{
    tagStepEditPara para = PlainStep();
    para.nCollectMode = CStepItemInfo::COLLECT_ALL;
    para.fRampRate = 2.25f;
    CMyStepEditDlg dialog(para, &host);
    UiTestKit::AnswerDialog([&](CDialog&) {
        // These checks run before anything is typed, so they show the state the dialog builds from
        // the record: all-points mode arrives checked and disabled, and its option is not visible.
        EXPECT_TRUE(dialog.collectAllOption.checked);
        EXPECT_FALSE(dialog.collectAllOption.IsWindowEnabled());
        EXPECT_TRUE(dialog.incrementCombo.enabled);
        EXPECT_FALSE(dialog.segNameEdit.enabled);
        EXPECT_FALSE(dialog.collectAllOption.IsWindowVisible());
        dialog.temperatureEdit.SetText(u"72.5", TRUE);
        dialog.holdEdit.SetText(u"3600", TRUE);
        dialog.SendMessage(WM_COMMAND, CMyStepEditDlg::kSaveId, 0);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const tagStepEditPara& saved = dialog.GetPara();
    EXPECT_EQ(saved.fTemperature, 72.5f);
    EXPECT_EQ(saved.nHoldSec, 3600);
    EXPECT_EQ(saved.nCollectMode, CStepItemInfo::COLLECT_ALL); // kept without a click
    // Nothing in this test sets the increment, so 0.5 has to come through the dialog without the
    // user's help.
    EXPECT_EQ(saved.fTempIncrement, 0.5f);
    // The ramp travels as text with one decimal.
    EXPECT_NEAR(saved.fRampRate, 2.2f, 0.11f);
    // One decimal turns 2.25 into 2.2 or 2.3, depending on how the tie is rounded. The tolerance
    // of 0.11 admits both, but it would admit 2.25 too, so this line rules out a ramp that never
    // went through the text.
    EXPECT_NE(saved.fRampRate, 2.25f);

    // Choosing an option disables it and frees the others.
    CMyStepEditDlg second(PlainStep(), &host);
    UiTestKit::AnswerDialog([&](CDialog&) {
        // The plain step collects nothing, so the none option is the chosen one and therefore the
        // disabled one.
        EXPECT_FALSE(second.noneOption.IsWindowEnabled());
        second.SendMessage(WM_COMMAND, CMyStepEditDlg::kCollectId, 0);
        EXPECT_TRUE(second.collectOption.checked);
        EXPECT_FALSE(second.collectOption.IsWindowEnabled());
        EXPECT_TRUE(second.noneOption.IsWindowEnabled());
        EXPECT_FALSE(second.noneOption.checked);
        second.SendMessage(WM_COMMAND, CMyStepEditDlg::kSaveId, 0);
    });
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.GetPara().nCollectMode, CStepItemInfo::COLLECT_ONCE);
}

} // namespace
