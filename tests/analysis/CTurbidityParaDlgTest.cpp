/*
 * Plays a user's session with the parameter dialog on a calibration of three dyes, then checks
 * what the rows show, what reaches the calibration and what m_bChanged reports. Run lends m_calib
 * to the dialog and hands the test's callback to UiTestKit, which calls it while DoModal blocks.
 * Checks on live controls therefore sit inside the callback, and checks on stored values come
 * after Run returns. The last test needs no window: it calls load, compare and store directly.
 */
#include "analysis/CTurbidityParaDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CCalibrateParaTurbidity.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// FAM, VIC and ROX on channels 1, 3 and 5; only VIC adjusted.
class CTurbidityParaDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        m_calib.SetDye(u"FAM", 1);
        m_calib.SetDye(u"VIC", 3);
        m_calib.SetDye(u"ROX", 5);
        m_calib.EnableUseCalibrate(u"VIC", 1);
        m_calib.SetAheadCycle(u"VIC", 4);
        m_calib.SetAdjustRatio(u"VIC", 1.0f);
        m_calib.m_fCurveJudgeValue = 0.5f;
    }

    // Clicks a control by position, so the press goes through the dialog as a mouse click would. A
    // missing control ends only this helper; the calling test goes on with the failure recorded.
    static void Click(CDialog& dialog, UINT id)
    {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr);
        CRect rect;
        control->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while the click is placed relative to the
        // dialog.
        dialog.ScreenToClient(&rect);
        UiTestKit::Click(&dialog, rect.CenterPoint());
        UiTestKit::Pump();
    }

    // The id must name an existing CMyNewEdit, because the result of the cast is dereferenced at
    // once.
    static CMyNewEdit& Edit(CDialog& dialog, UINT id)
    {
        return *dynamic_cast<CMyNewEdit*>(dialog.GetDlgItem(static_cast<int>(id)));
    }

    // Runs the dialog on the calibration; play acts on it and must end it.
    INT_PTR Run(CTurbidityParaDlg& dialog, const std::function<void(CTurbidityParaDlg&)>& play)
    {
        dialog.m_pCalibrate = &m_calib;
        // Registered before DoModal, which returns only after the dialog has ended. Capturing play
        // by reference is fine because Run's caller keeps it alive until then.
        UiTestKit::AnswerDialog([&play](CDialog& shown) {
            UiTestKit::Pump();
            play(dynamic_cast<CTurbidityParaDlg&>(shown));
        });
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        return result;
    }

    CCalibrateParaTurbidity m_calib;
};

TEST_F(CTurbidityParaDlgTest, RowsShowTheEntriesAndOnlyThem)
{
    CTurbidityParaDlg dialog;
    // Ends with Cancel, so m_bChanged must still be 0 afterwards.
    EXPECT_EQ(
        Run(dialog,
            [](CTurbidityParaDlg& shown) {
                EXPECT_EQ(shown.GetWindowTextString(), CString(u"MOT Channel Adjust Parameters"));
                const CString labels[] = {u"1", u"3", u"5", u"", u""}; // rows without an entry: empty
                for (int row = 0; row < CTurbidityParaDlg::kRowCount; ++row) {
                    EXPECT_EQ(shown.GetDlgItem(CTurbidityParaDlg::kLabelIds[row])->GetWindowTextString(),
                              labels[row]);
                }
                EXPECT_EQ(shown.m_rows[1].strDye, CString(u"VIC"));
                EXPECT_EQ(Edit(shown, CTurbidityParaDlg::kAheadIds[1]).GetText(), CString(u"4"));
                // The stored 1.0f appears without decimals.
                EXPECT_EQ(Edit(shown, CTurbidityParaDlg::kRatioIds[1]).GetText(), CString(u"1"));
                // Only the adjusted dye's edits are open; rows without an entry stay closed.
                for (int row = 0; row < CTurbidityParaDlg::kRowCount; ++row) {
                    EXPECT_EQ(Edit(shown, CTurbidityParaDlg::kAheadIds[row]).IsWindowEnabled() != 0, row == 1)
                        << row;
                }
                // The judgement control exists but is hidden, so its value is tested without a
                // window in the last test.
                EXPECT_FALSE(shown.GetDlgItem(CTurbidityParaDlg::kJudgeId)->IsWindowVisible());
                shown.SendMessage(WM_COMMAND, IDCANCEL);
            }),
        IDCANCEL);
    EXPECT_EQ(dialog.m_bChanged, 0);
}

TEST_F(CTurbidityParaDlgTest, RatioChangesCountBeyondTheTolerance)
{
    struct Case
    {
        const char16_t* ratio;
        int bChanged;
        float fStored;
    };
    // The stored ratio is 1.0. A difference of 0.00005 is no change and leaves 1.0 stored; 0.0002
    // is a change and is stored. Blanks around a number are accepted, so " 0.75 " gives 0.75.
    const Case cases[] = {{u"1.00005", 0, 1.0f}, {u"1.0002", 1, 1.0002f}, {u" 0.75 ", 1, 0.75f}};
    for (const Case& c : cases) {
        // Puts VIC's ratio back to 1.0, as an earlier case may have stored its own: without this,
        // the third case would be compared with 1.0002.
        SetUp();
        CTurbidityParaDlg dialog;
        EXPECT_EQ(Run(dialog,
                      [&c](CTurbidityParaDlg& shown) {
                          Edit(shown, CTurbidityParaDlg::kRatioIds[1]).SetText(c.ratio);
                          shown.SendMessage(WM_COMMAND, IDOK);
                      }),
                  IDOK);
        EXPECT_EQ(dialog.m_bChanged, c.bChanged) << CString(c.ratio).ToUtf8();
        EXPECT_FLOAT_EQ(m_calib.GetAdjustRatio(u"VIC"), c.fStored) << CString(c.ratio).ToUtf8();
    }
}

TEST_F(CTurbidityParaDlgTest, UncheckingClosesTheEditsButKeepsTheirValues)
{
    CTurbidityParaDlg dialog;
    EXPECT_EQ(Run(dialog,
                  [](CTurbidityParaDlg& shown) {
                      // Typed while the edit is still open. The uncheck that follows closes the
                      // edit, yet OK must still store the 6.
                      Edit(shown, CTurbidityParaDlg::kAheadIds[1]).SetText(u"6");
                      Click(shown, CTurbidityParaDlg::kCheckIds[1]);
                      EXPECT_FALSE(Edit(shown, CTurbidityParaDlg::kAheadIds[1]).IsWindowEnabled());
                      EXPECT_FALSE(Edit(shown, CTurbidityParaDlg::kRatioIds[1]).IsWindowEnabled());
                      // The opposite direction: FAM starts unadjusted, so this click checks its
                      // box and opens its edits.
                      Click(shown, CTurbidityParaDlg::kCheckIds[0]);
                      EXPECT_TRUE(Edit(shown, CTurbidityParaDlg::kRatioIds[0]).IsWindowEnabled());
                      shown.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(dialog.m_bChanged, 1);
    EXPECT_EQ(m_calib.UseCalibrate(u"VIC"), 0);
    EXPECT_EQ(m_calib.GetAheadCycle(u"VIC"), 6);
    EXPECT_EQ(m_calib.UseCalibrate(u"FAM"), 1);
    EXPECT_EQ(m_calib.GetParaCount(), 3) << "rows without an entry add none";
}

TEST_F(CTurbidityParaDlgTest, AnEntryThatIsNoNumberKeepsTheDialogOpen)
{
    // A full copy, compared after each case to prove that a refused OK followed by Cancel leaves
    // no trace.
    const CCalibrateParaTurbidity before = m_calib;
    struct Case
    {
        UINT id;
        const char16_t* text;
        const char16_t* warning;
    };
    // A fraction is refused for the cycle count and a decimal comma for the ratio. The middle case
    // uses row 3, which has no entry and whose edit is closed: its text is checked all the same.
    const Case cases[] = {{CTurbidityParaDlg::kAheadIds[1], u"4.5", u"Please enter an integer."},
                          {CTurbidityParaDlg::kAheadIds[3], u"", u"Please enter an integer."},
                          {CTurbidityParaDlg::kRatioIds[1], u"1,5", u"Please enter a number."}};
    for (const Case& c : cases) {
        CTurbidityParaDlg dialog;
        std::vector<CString> warnings;
        EXPECT_EQ(Run(dialog,
                      [&](CTurbidityParaDlg& shown) {
                          // Must be in place before OK is sent, because the warning box opens
                          // while that command is being handled and has to be answered there.
                          UiTestKit::AnswerDialog([&warnings](CDialog& box) {
                              warnings.push_back(dynamic_cast<CMyGeneTipDlg&>(box).text);
                              box.SendMessage(WM_COMMAND, CMyGeneTipDlg::kFirstButtonId);
                          });
                          // A valid change made ahead of the bad entry: if OK stored values before
                          // checking all of them, this 2 would show up in m_calib. In the ratio
                          // case the next line overwrites it.
                          Edit(shown, CTurbidityParaDlg::kRatioIds[1]).SetText(u"2");
                          Edit(shown, c.id).SetText(c.text);
                          shown.SendMessage(WM_COMMAND, IDOK);
                          UiTestKit::Pump();
                          // The warning has been answered and the dialog is still open, so Cancel
                          // is needed to let Run return.
                          EXPECT_FALSE(shown.HasEnded());
                          shown.SendMessage(WM_COMMAND, IDCANCEL);
                      }),
                  IDCANCEL);
        // Asserted rather than expected, since the next line reads the first element.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], CString(c.warning));
        EXPECT_EQ(m_calib, before);
    }
}

TEST(CTurbidityParaDlgLogicTest, JudgementValueAloneIsAChange)
{
    CCalibrateParaTurbidity calib;
    calib.SetDye(u"FAM", 1);
    CTurbidityParaDlg dialog;
    // Load, compare and store all work through this pointer, so it is set before the first of
    // them.
    dialog.m_pCalibrate = &calib;
    dialog.LoadFromCalibration();
    EXPECT_FALSE(dialog.DiffersFromCalibration());
    // The rows still match the calibration here, so only the judgement value can make the
    // comparison true.
    dialog.m_fJudgeValue = 0.25f;
    EXPECT_TRUE(dialog.DiffersFromCalibration());
    dialog.StoreIntoCalibration();
    EXPECT_EQ(calib.m_fCurveJudgeValue, 0.25f);

    // Without a calibration, loading must clear the rows: row 0 still held FAM from the first
    // load. With nothing to compare against, the dialog reports no difference.
    dialog.m_pCalibrate = nullptr;
    dialog.LoadFromCalibration();
    EXPECT_EQ(dialog.m_rows[0].strDye, CString());
    EXPECT_FALSE(dialog.DiffersFromCalibration());
}

} // namespace
