// The sample information form on its own: what one record shows (the collect date above all),
// and every user change as its listener hears it.

#include "setup/CSamInfoDlg.h"

#include "controls/CInterfaceC.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "setup/SampleFieldId.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "tests/setup/SetupTestScreen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call of OnSampleFieldChanged as it was heard: which field, its text and its number. The
// call's last argument, a double, is not kept.
struct tagSamInfoFieldReport
{
    int fieldId;
    CString text;
    int value;
};

// Appends each report, so their order is the order of the changes, and the count goes on growing
// until a test clears the list.
class CSamInfoRecordingListener : public CInterfaceC
{
public:
    void OnSampleFieldChanged(int fieldId, CString text, int value, double) override
    {
        reports.push_back({fieldId, text, value});
    }
    std::vector<tagSamInfoFieldReport> reports;
};

// The time of day stays 00:00:00, so a time found in a sent date must come from the form and not
// from the pick.
SYSTEMTIME Day(int year, int month, int day)
{
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    return date;
}

class CSamInfoDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The global tables are filled before any window is created, so a form that reads them on
        // creation finds them ready. A failed ASSERT below ends SetUp, and the test body is then
        // skipped.
        StartEnglishScreen();
        InitSampleTypeNames();
        InitSampleTypeIds();
        theApp.InitChannelIndexMap();
        ASSERT_TRUE(host.Create(129, nullptr));
        host.MoveWindow(0, 0, 400, 900);
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(form.Create(CSamInfoDlg::kTemplate, &host));
        form.MoveWindow(0, 0, 360, 860);
        form.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    void TearDown() override
    {
        form.DestroyWindow();
        host.DestroyWindow();
        EndEnglishScreen();
    }

    // Typing into a field, as the user does.
    void Type(int tag, const CString& text)
    {
        // A failed check leaves this helper, not the calling test. Old text is neither selected
        // nor cleared here, so a caller that needs an empty field empties it first.
        CMyNewEdit* field = form.FieldOfTag(tag);
        ASSERT_NE(field, nullptr);
        UiTestKit::Click(field, CPoint(10, 10));
        UiTestKit::TypeText(text);
        UiTestKit::Pump();
    }

    // The tips the form shows from now on are answered, and their texts kept.
    void CollectTips()
    {
        // Registered four times though one tip is expected: a surplus tip is then answered and
        // recorded too, and the size check fails.
        for (int i = 0; i < 4; ++i) {
            UiTestKit::AnswerDialog([this](CDialog& dialog) {
                if (auto* tip = dynamic_cast<CMyGeneTipDlg*>(&dialog)) {
                    tips.push_back(tip->text);
                }
                // Outside the if, so a dialog of another kind is closed as well but leaves no text
                // in tips.
                dialog.EndDialog(IDOK);
            });
        }
    }

    // Laid out like the first ten characters of a sent date, so it can be compared with Left(10).
    static CString Today() { return COleDateTime::GetCurrentTime().Format(u"%Y-%m-%d"); }

    // The order of these members matters: the form takes the addresses of host and listener, so
    // both are constructed before it and destroyed after it.
    CDialogEx host{129};
    CSamInfoRecordingListener listener;
    CSamInfoDlg form{&host, &listener};
    std::vector<CString> tips;
};

TEST_F(CSamInfoDlgTest, TypedFieldsReachTheListenerWithTheAgeAsANumber)
{
    const struct
    {
        int tag;
        const char16_t* typed;
        // The age "12a" goes out with its text unchanged and the number 12; the other fields send
        // 0, even the bed number "12".
        int value;
    } cases[] = {
        {FIELD_SAMPLE_NAME, u"Serum 1", 0}, {FIELD_SAMPLE_ID, u"S-001", 0},
        {FIELD_PATIENT_NAME, u"Li Na", 0},  {FIELD_AGE, u"12a", 12},
        {FIELD_PROPOSER, u"Dr. Wu", 0},     {FIELD_DEPARTMENT, u"ICU", 0},
        {FIELD_CASE_ID, u"C7", 0},          {FIELD_BED_NO, u"12", 0},
        {FIELD_HOSPITAL, u"H9", 0},         {FIELD_CLINIC_ID, u"O3", 0},
        {FIELD_COMMENTS, u"redo", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        listener.reports.clear();
        Type(c.tag, c.typed);
        // Ends the test before back() is called on an empty vector, which is undefined.
        ASSERT_FALSE(listener.reports.empty());
        // "ICU" goes out as "I", "IC" and "ICU", so the last report is the one that holds the
        // whole text.
        const tagSamInfoFieldReport& last = listener.reports.back();
        EXPECT_EQ(last.fieldId, c.tag);
        EXPECT_EQ(last.text, CString(c.typed));
        EXPECT_EQ(last.value, c.value);
    }
    // Every key is a change: the age's first digit already went out as 1.
    listener.reports.clear();
    // The field still holds "12a". Clearing it from code must send nothing, or the count below
    // would be 2 and not 1.
    form.FieldOfTag(FIELD_AGE)->SetText(CString(), TRUE, TRUE);
    Type(FIELD_AGE, u"4");
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].value, 4);
    form.FieldOfTag(FIELD_AGE)->SetText(CString(), TRUE, TRUE);
    // Clearing from code is silent, so the edit notice is sent by hand. The list already holds the
    // report with 4, so a 0 at its end proves a new one was added.
    EXPECT_EQ(form.SendMessage(CMyNewEdit::kTextEdited, FIELD_AGE), CSamInfoDlg::FIELD_SENT);
    EXPECT_EQ(listener.reports.back().value, 0) << "an empty age is 0";
}

TEST_F(CSamInfoDlgTest, ListsSendTheChosenTypeNameAndTheSexCode)
{
    // Unlike SetText above, choosing a list entry from code does send a report. The sex code is
    // the entry's index plus one: index 1 goes out as 2.
    form.TypeList().SetCurSel(1, TRUE, FALSE);
    form.SexList().SetCurSel(1, TRUE, FALSE);
    UiTestKit::Pump();
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[0].fieldId, FIELD_SAMPLE_TYPE);
    EXPECT_EQ(listener.reports[0].text, GetSampleTypeName(SAMPLE_TYPE_STANDARD));
    EXPECT_EQ(listener.reports[1].fieldId, FIELD_SEX);
    EXPECT_EQ(listener.reports[1].value, 2);

    // Codes of the handlers: tags they do not know, and no listener.
    EXPECT_EQ(form.SendMessage(CMyNewEdit::kTextSet, FIELD_AGE), CSamInfoDlg::FIELD_OTHER_TAG);
    // Each message is paired with the tag of a control that does not send it: a text field's edit
    // notice with the sex list, and the date notice with the age.
    EXPECT_EQ(form.SendMessage(CMyNewEdit::kTextEdited, FIELD_SEX), CSamInfoDlg::FIELD_OTHER_TAG);
    EXPECT_EQ(form.SendMessage(CMyDateTimeCtrl::kDateChanged, FIELD_AGE), CSamInfoDlg::DATE_OTHER_TAG);
    // The tags sent to this form are ones the handlers know, so the missing listener alone
    // explains the codes returned.
    CSamInfoDlg deaf(&host, nullptr);
    ASSERT_TRUE(deaf.Create(CSamInfoDlg::kTemplate, &host));
    EXPECT_EQ(deaf.SendMessage(CMyNewEdit::kTextSet, FIELD_SEX), CSamInfoDlg::FIELD_NO_LISTENER);
    EXPECT_EQ(deaf.SendMessage(CMyNewEdit::kTextEdited, FIELD_COMMENTS), CSamInfoDlg::FIELD_NO_LISTENER);
    EXPECT_EQ(deaf.SendMessage(CMyDateTimeCtrl::kDateChanged, FIELD_COLLECT_DATE),
              CSamInfoDlg::DATE_NO_LISTENER);
}

TEST_F(CSamInfoDlgTest, ARecordIsShownWithoutAnyReport)
{
    CTubeInfo tube(5);
    tube.SetSampleType(SAMPLE_TYPE_NTC);
    tube.SetSampleName(u"water");
    tube.SetPatientName(u"Zhang San");
    tube.SetSexuality(2);
    tube.SetAge(41);
    tube.SetComments(u"none");
    tube.SetCollectDate(u"2025-06-30 08:15:00");
    form.ShowTubeInfo(&tube);
    UiTestKit::Pump();
    // Checked after the pump, so a notice still in the queue would have been counted. A report
    // here would pass a mere display off as a user's change.
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(form.TypeList().GetText(), GetSampleTypeName(SAMPLE_TYPE_NTC));
    EXPECT_EQ(form.SexList().GetText(), CLanguageInfo::GetInstance()->GetText(183));
    EXPECT_EQ(form.FieldOfTag(FIELD_AGE)->GetText(), CString(u"41"));
    EXPECT_EQ(form.FieldOfTag(FIELD_PATIENT_NAME)->GetText(), CString(u"Zhang San"));
    // The record's dashes become slashes, and the time of day is not shown.
    EXPECT_EQ(form.DatePicker().FaceText(), CString(u"2025/06/30"));

    // Wells of different types merge to type 10, which the list has no entry for; a sex code
    // outside the list shows nothing either.
    CTubeInfo merged;
    merged.SetSampleType(10);
    merged.SetSexuality(7);
    form.ShowTubeInfo(&merged);
    EXPECT_TRUE(form.TypeList().GetText().IsEmpty());
    EXPECT_TRUE(form.SexList().GetText().IsEmpty());
    // The record before had "Zhang San" here; showing a record without a name must empty the field
    // rather than leave the old one.
    EXPECT_TRUE(form.FieldOfTag(FIELD_PATIENT_NAME)->GetText().IsEmpty());
    UiTestKit::Pump();
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(CSamInfoDlgTest, CollectDatesReadTheirOwnFormatFirstThenTheLocale)
{
    // Format() without a pattern writes the date as the current locale does, so this text can
    // differ between machines while the face expected below stays the same.
    const COleDateTime localeWritten(2024, 2, 29, 17, 45, 0);
    const struct
    {
        const char* name;
        CString stored;
        CString face; // what the picker shows; empty for no date
    } cases[] = {
        {"the form's own text", u"2024-02-29 17:45:30", u"2024/02/29"},
        {"the user's locale", localeWritten.Format(), u"2024/02/29"},
        {"not a date", u"soon", u""},
        {"an impossible day", u"2024-02-30 10:00:00", u""},
        {"none stored", u"", COleDateTime::GetCurrentTime().Format(u"%Y/%m/%d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so nothing but the collect date differs. Unreadable text
        // leaves the picker empty, and 30 February must not roll over to 1 March; an empty text
        // shows today instead.
        CTubeInfo tube;
        tube.SetCollectDate(c.stored);
        form.ShowTubeInfo(&tube);
        EXPECT_EQ(form.DatePicker().FaceText(), c.face);
    }
    // The picker's face has no time, so the parser is asked directly to show that 17:45:30 is
    // kept.
    const COleDateTime own = CSamInfoDlg::ParseCollectDate(u"2024-02-29 17:45:30");
    EXPECT_EQ(own, COleDateTime(2024, 2, 29, 17, 45, 30)) << "the time of day is kept";
}

TEST_F(CSamInfoDlgTest, APickedDateIsSentAndADayOtherThanTodayIsPointedOut)
{
    // The answers must be waiting before the pick, because the tip opens while the pick is
    // handled.
    CollectTips();
    CTubeInfo tube;
    tube.SetCollectDate(u"2025-06-30 08:15:09");
    form.ShowTubeInfo(&tube);

    form.DatePicker().PickDate(Day(2025, 7, 2));
    UiTestKit::Pump();
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].fieldId, FIELD_COLLECT_DATE);
    EXPECT_EQ(listener.reports[0].text, CString(u"2025-07-02 08:15:09")) << "the day changes, the time stays";
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], CLanguageInfo::GetInstance()->GetText(396));

    const COleDateTime now = COleDateTime::GetCurrentTime();
    form.DatePicker().PickDate(Day(now.GetYear(), now.GetMonth(), now.GetDay()));
    UiTestKit::Pump();
    // The list is not cleared between the steps, so the counts run 1, 2, 3, one report for each
    // change.
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[1].text.Left(10), Today());
    EXPECT_EQ(tips.size(), 1u) << "today needs no tip";

    // The check box square switches the date off: no date is sent, and it is no other day.
    UiTestKit::Click(&form.DatePicker(), CPoint(5, 5));
    UiTestKit::Pump();
    ASSERT_EQ(listener.reports.size(), 3u);
    EXPECT_TRUE(listener.reports[2].text.IsEmpty());
    EXPECT_EQ(tips.size(), 1u);
    UiTestKit::Reset();
}

TEST_F(CSamInfoDlgTest, DisablingTouchesOnlyTheControlsThatDiffer)
{
    form.EnableInfo(FALSE);
    EXPECT_FALSE(form.IsInfoEnabled());
    // The lists answer to FieldOfTag just as the text fields do.
    for (int tag : {FIELD_SAMPLE_TYPE, FIELD_SEX, FIELD_SAMPLE_NAME, FIELD_COMMENTS}) {
        EXPECT_EQ(form.FieldOfTag(tag)->state, CMyNewEdit::kDisabled) << tag;
    }
    EXPECT_FALSE(form.DatePicker().IsWindowEnabled());
    // Sets up the one control that EnableInfo(TRUE) must skip. It goes from disabled to normal
    // here, so previousState is kDisabled; enabling it a second time would overwrite that with
    // kNormal.
    form.FieldOfTag(FIELD_SAMPLE_ID)->SetEnable(true);
    form.EnableInfo(TRUE);
    EXPECT_EQ(form.FieldOfTag(FIELD_SAMPLE_ID)->previousState, CMyNewEdit::kDisabled)
        << "the already enabled field kept its own history";
    EXPECT_EQ(form.FieldOfTag(FIELD_COMMENTS)->state, CMyNewEdit::kNormal);
    EXPECT_TRUE(form.DatePicker().IsWindowEnabled());
    // Returns 0 when the mode changes and 1 when the form already has it.
    EXPECT_EQ(form.SetEditMode(2), 0);
    EXPECT_EQ(form.SetEditMode(2), 1);
}

} // namespace
