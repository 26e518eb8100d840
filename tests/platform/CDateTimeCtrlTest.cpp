/*
 * Drives date pickers as a program and as a user would, and checks the date held and the
 * notifications the parent receives. NotifySink is that parent and records each notification code,
 * so a test can tell silent changes by SetTime from announced ones by the user. The first test
 * covers valid, impossible and absent dates. The second covers where the calendar opens and how
 * keys move through it. Each ends by pumping the waiting messages and checking that the kit noted
 * no problems.
 */
#include "platform/CDateTimeCtrl.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NotifySink : public CWnd
{
public:
    std::vector<UINT> codes;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        // Kept in order of arrival, so both the number and the kind of notifications can be
        // compared.
        codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return TRUE;
    }
};

SYSTEMTIME Date(int year, int month, int day)
{
    // Fields not set stay zero, and the date is not checked, which lets a test build 29 February
    // 2023 on purpose.
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    return date;
}

} // namespace

TEST(CDateTimeCtrl, HoldsADateOrWithShowNoneNone)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    NotifySink parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
    CDateTimeCtrl plain;
    CDateTimeCtrl optional;
    ASSERT_TRUE(plain.Create(WS_VISIBLE, CRect(0, 0, 150, 30), &parent, 1));
    ASSERT_TRUE(optional.Create(WS_VISIBLE | DTS_SHOWNONE, CRect(0, 40, 150, 70), &parent, 2));

    SYSTEMTIME today{};
    GetLocalTime(&today);
    SYSTEMTIME held{};
    ASSERT_EQ(plain.GetTime(&held), GDT_VALID); // a new picker shows today
    EXPECT_EQ(held.wYear, today.wYear);
    EXPECT_EQ(held.wDay, today.wDay);
    EXPECT_EQ(plain.GetTime(nullptr), GDT_ERROR);

    const SYSTEMTIME leapDay = Date(2024, 2, 29);
    const SYSTEMTIME impossible = Date(2023, 2, 29);
    EXPECT_TRUE(plain.SetTime(&leapDay));
    EXPECT_FALSE(plain.SetTime(&impossible));
    EXPECT_FALSE(plain.SetTime(nullptr)); // no "no date" without the style
    // Both refused calls must leave the earlier date in place, so 29 February is still expected.
    ASSERT_EQ(plain.GetTime(&held), GDT_VALID);
    EXPECT_EQ(held.wMonth, 2);
    EXPECT_EQ(held.wDay, 29);

    EXPECT_TRUE(optional.SetTime(nullptr));
    EXPECT_EQ(optional.GetTime(&held), GDT_NONE);
    EXPECT_TRUE(optional.SetTime(&leapDay));
    EXPECT_EQ(optional.GetTime(&held), GDT_VALID);
    EXPECT_TRUE(parent.codes.empty()); // the program's own changes are not announced

    // The user: the check box square switches the date off and on, the calendar picks one.
    UiTestKit::Click(&optional, CPoint(10, 15));
    EXPECT_EQ(optional.GetTime(&held), GDT_NONE);
    UiTestKit::Click(&optional, CPoint(10, 15));
    EXPECT_EQ(optional.GetTime(&held), GDT_VALID);
    UiTestKit::Click(&plain, CPoint(100, 15));
    EXPECT_TRUE(plain.IsCalendarOpen());
    plain.PickDate(Date(2024, 3, 5));
    EXPECT_FALSE(plain.IsCalendarOpen());
    ASSERT_EQ(plain.GetTime(&held), GDT_VALID);
    EXPECT_EQ(held.wDay, 5);
    // One for switching off, one for switching on and one for the picked day.
    EXPECT_EQ(parent.codes, std::vector<UINT>(3, DTN_DATETIMECHANGE));
    parent.DestroyWindow();
    UiTestKit::Pump();
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}

TEST(CDateTimeCtrl, TheCalendarStaysOnTheScreenAndTakesKeys)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    RECT screen{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0));
    struct Case
    {
        const char* where;
        CPoint parentAt;
    };
    // The parent is 160 by 30. In the last case only 10 pixels remain beneath it, so the calendar
    // cannot simply open below the control.
    const Case cases[] = {
        {"top left", CPoint(screen.left, screen.top)},
        {"right edge", CPoint(screen.right - 160, screen.top + 10)},
        {"bottom right corner", CPoint(screen.right - 160, screen.bottom - 40)},
    };
    for (const Case& c : cases) {
        NotifySink parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE,
                                    CRect(c.parentAt.x, c.parentAt.y, c.parentAt.x + 160, c.parentAt.y + 30),
                                    nullptr, 0));
        CDateTimeCtrl picker;
        ASSERT_TRUE(picker.Create(WS_VISIBLE, CRect(0, 0, 150, 30), &parent, 1));
        const SYSTEMTIME start = Date(2024, 3, 5);
        picker.SetTime(&start);
        UiTestKit::Click(&picker, CPoint(100, 15));
        ASSERT_TRUE(picker.IsCalendarOpen()) << c.where;
        const CRect calendar = picker.GetCalendarRect();
        EXPECT_GE(calendar.left, screen.left) << c.where;
        EXPECT_GE(calendar.top, screen.top) << c.where;
        EXPECT_LE(calendar.right, screen.right) << c.where;
        EXPECT_LE(calendar.bottom, screen.bottom) << c.where;
        CRect control;
        picker.GetWindowRect(&control);
        // IntersectRect is true when the two overlap; the temporary CRect merely receives the
        // common part.
        EXPECT_FALSE(CRect().IntersectRect(&calendar, &control)) << c.where << ": the date stays readable";
        picker.DestroyWindow();
        parent.DestroyWindow();
        UiTestKit::Pump();
    }

    // Keys: the arrows move the day, Page Down the month, Enter takes the day, Esc leaves it.
    NotifySink parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_VISIBLE, CRect(0, 0, 150, 30), &parent, 1));
    const SYSTEMTIME start = Date(2024, 3, 5);
    picker.SetTime(&start);
    auto press = [](UINT key) {
        EXPECT_TRUE(UiTestKit::ToolkitPopupKey(key)) << "the keys go to the calendar";
    };
    UiTestKit::Click(&picker, CPoint(100, 15));
    ASSERT_TRUE(picker.IsCalendarOpen());
    // From 5 March, Right gives the 6th, Down a week later the 13th, Page Down 13 April, and Enter
    // takes it.
    press(VK_RIGHT);
    press(VK_DOWN);
    press(VK_NEXT);
    press(VK_RETURN);
    EXPECT_FALSE(picker.IsCalendarOpen());
    SYSTEMTIME held{};
    ASSERT_EQ(picker.GetTime(&held), GDT_VALID);
    EXPECT_EQ(held.wYear, 2024);
    EXPECT_EQ(held.wMonth, 4);
    EXPECT_EQ(held.wDay, 13);
    // Moving through the days announces nothing; only Enter does, once.
    EXPECT_EQ(parent.codes, std::vector<UINT>(1, DTN_DATETIMECHANGE));

    UiTestKit::Click(&picker, CPoint(100, 15));
    ASSERT_TRUE(picker.IsCalendarOpen());
    // Moves the calendar back to March, so that Esc has a change to discard and April below proves
    // it did.
    press(VK_PRIOR);
    press(VK_ESCAPE);
    EXPECT_FALSE(picker.IsCalendarOpen());
    ASSERT_EQ(picker.GetTime(&held), GDT_VALID);
    EXPECT_EQ(held.wMonth, 4) << "Esc changes nothing";
    EXPECT_EQ(parent.codes.size(), 1u);
    parent.DestroyWindow();
    UiTestKit::Pump();
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}
