/*
 * Tests a date picker through the text on its face, its rendered pixels and the change messages
 * the page records. The fixture starts with a picker holding 2024/03/05, and tests replace or
 * clear that date, either from code with SetTime or as a user would with PickDate and a click.
 * Messages are pumped before notes are counted or pictures compared. The icon test renders two
 * further pickers, created under different program folders.
 */
#include "controls/CMyDateTimeCtrl.h"
#include "platform/FileSystem.h"

#include "KitTestSupport.h"

namespace {

SYSTEMTIME Date(int year, int month, int day)
{
    // The fields not set below, such as the weekday and the time of day, stay zero.
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    return date;
}

class CMyDateTimeCtrlTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // DTS_SHOWNONE lets the picker hold no date and gives it the check box. The control is 200
        // x 32, and the pixel positions below count from its corner.
        ASSERT_TRUE(picker.Create(WS_VISIBLE | DTS_SHOWNONE, CRect(10, 10, 210, 42), &page, 10064));
        const SYSTEMTIME date = Date(2024, 3, 5);
        picker.SetTime(&date);
    }
    void TearDown() override
    {
        // The icon test points the program folder at the fixture's own m_folder, so the setting is
        // replaced before the base class cleans up.
        SetProgramFolderForTesting(u"");
        KitTest::TearDown();
    }
    std::vector<RecordingPage::Note> Changes() const
    {
        std::vector<RecordingPage::Note> notes;
        // The page may note other messages too, so only date changes are copied, in order of
        // arrival.
        for (const auto& note : page.custom) {
            if (note.message == CMyDateTimeCtrl::kDateChanged) {
                notes.push_back(note);
            }
        }
        return notes;
    }
    CMyDateTimeCtrl picker;
};

TEST_F(CMyDateTimeCtrlTest, ShowsSetsAndClearsTheDate)
{
    EXPECT_EQ(picker.FaceText(), CString(u"2024/03/05"));
    const SYSTEMTIME newYear = Date(2025, 12, 31);
    picker.SetTime(&newYear);
    EXPECT_EQ(picker.FaceText(), CString(u"2025/12/31"));
    picker.SetTime(nullptr);
    EXPECT_EQ(picker.FaceText(), CString());
    // No date: the white box and its frame, an empty grey check box in the left square and
    // nothing written beside it.
    CImage image = (UiTestKit::Pump(), UiTestKit::Render(&picker));
    EXPECT_EQ(image.GetPixel(0, 16), RGB(197, 197, 197));
    EXPECT_EQ(image.GetPixel(8, 16), RGB(197, 197, 197)) << "the check box's frame";
    EXPECT_EQ(image.GetPixel(16, 16), RGB(255, 255, 255)) << "the empty check box";
    // This range lies between the 32-pixel check box square and the calendar icon near the right
    // edge.
    for (int x = 32; x < 140; ++x) {
        ASSERT_EQ(image.GetPixel(x, 16), RGB(255, 255, 255)) << x;
    }
    picker.SetTime(&newYear);
    // The comma operator pumps first and renders second, so the new date is handled before the
    // picture is taken.
    image = (UiTestKit::Pump(), UiTestKit::Render(&picker));
    EXPECT_EQ(image.GetPixel(8, 16), RGB(6, 145, 157)) << "a date ticks the box";
    bool written = false;
    // One pixel that is not white proves that text was drawn, whatever the font's exact shapes.
    for (int x = 32; x < 140 && !written; ++x) {
        for (int y = 8; y < 24 && !written; ++y) {
            written = image.GetPixel(x, y) != RGB(255, 255, 255);
        }
    }
    EXPECT_TRUE(written);
}

TEST_F(CMyDateTimeCtrlTest, UserChangesReachTheParentOnlyWhenAsked)
{
    const struct
    {
        int notify;
        int id;
        int day;
        size_t posts;
        // With notify 0 the face still changes but nothing is sent. With notify 1 one message
        // arrives, carrying the picker's id in wParam.
        const char16_t* face;
    } cases[] = {{0, 1, 2, 0, u"2024/04/02"}, {1, 10, 11, 1, u"2024/04/11"}, {1, 7, 30, 1, u"2024/04/30"}};
    for (const auto& c : cases) {
        page.custom.clear();
        picker.notify = c.notify;
        picker.id = c.id;
        picker.PickDate(Date(2024, 4, c.day));
        UiTestKit::Pump();
        ASSERT_EQ(Changes().size(), c.posts) << c.notify;
        if (c.posts) {
            EXPECT_EQ(Changes()[0].wParam, WPARAM(c.id));
        }
        EXPECT_EQ(picker.FaceText(), CString(c.face));
    }
    // Switching the date off with the check box square is a change too.
    page.custom.clear();
    // The page point (15, 20) is (5, 10) inside the picker, within the check box square. The
    // loop's last row left notify at 1, so the change is reported.
    UiTestKit::Click(&page, CPoint(15, 20));
    UiTestKit::Pump();
    EXPECT_EQ(Changes().size(), 1u);
    EXPECT_EQ(picker.FaceText(), CString());
}

TEST_F(CMyDateTimeCtrlTest, CalendarIconComesFromTheProgramFolder)
{
    // Rendered once from the program folder and once from a folder without the image.
    const SYSTEMTIME date = Date(2024, 3, 5);
    CMyDateTimeCtrl withIcon;
    CMyDateTimeCtrl bare;
    // The folder has to be set before each picker is created, as the two differ only in the folder
    // in force at that time.
    SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR));
    ASSERT_TRUE(withIcon.Create(WS_VISIBLE, CRect(10, 50, 210, 82), &page, 10065));
    withIcon.SetTime(&date);
    UiTestKit::Pump();
    const CImage with = UiTestKit::Render(&withIcon);
    SetProgramFolderForTesting(CString::FromUtf8(m_folder.Path().string()));
    ASSERT_TRUE(bare.Create(WS_VISIBLE, CRect(10, 90, 210, 122), &page, 10066));
    bare.SetTime(&date);
    UiTestKit::Pump();
    const CImage without = UiTestKit::Render(&bare);
    int differing = 0;
    // The area tested is 18 x 18 pixels, x 172 to 189 and y 7 to 24. It must be plain white
    // without the image.
    for (int x = 200 - 28; x < 200 - 10; ++x) {
        for (int y = 7; y < 25; ++y) {
            EXPECT_EQ(without.GetPixel(x, y), RGB(255, 255, 255));
            differing += with.GetPixel(x, y) != RGB(255, 255, 255);
        }
    }
    EXPECT_GT(differing, 0);
}

} // namespace
