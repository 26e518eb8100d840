/*
 * Checks the helpers for durations, decimals, file titles, time stamps and line fitting against
 * fixed expectations. The text cases are tables, so a new case is one more row, and a failure
 * prints its input. The time stamps are compared under a fixed clock with text built from the same
 * local time, so the result does not depend on the time zone. The line fit is checked on values
 * worked out by hand and on its error codes.
 */
#include "controls/HelperFunctions.h"
#include "platform/CManualClock.h"
#include "platform/TimeFunctions.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {
TEST(HelperFunctionsTest, TextHelpers)
{
    // Negative durations show as zero. 3661 is one hour, one minute and one second, and 360000 /
    // 3600 = 100 shows that hours may grow past two digits.
    const struct
    {
        int seconds;
        const char16_t* text;
    } clocks[] = {
        {-5, u"00:00:00"}, {0, u"00:00:00"}, {59, u"00:00:59"}, {3661, u"01:01:01"}, {360000, u"100:00:00"}};
    for (const auto& c : clocks) {
        EXPECT_EQ(FormatHms(c.seconds), CString(c.text)) << c.seconds;
    }

    // What counts is the number of characters after the first dot, so "1.2.3" gives 3 for "2.3",
    // second dot included.
    const struct
    {
        const char16_t* number;
        int decimals;
    } numbers[] = {{u"12.345", 3}, {u"12.", 0}, {u"7", 0}, {u".5", 1}, {u"", 0}, {u"1.2.3", 3}};
    for (const auto& c : numbers) {
        EXPECT_EQ(CountDecimals(c.number), c.decimals) << CString(c.number);
    }

    // Both slashes separate folders, and the title ends at the last dot, so "d.e.f" gives "d.e".
    // With a dot only in a folder name, the expected title is empty.
    const struct
    {
        const char16_t* path;
        const char16_t* title;
    } paths[] = {{u"C:\\data\\run1.qstd", u"run1"},
                 {u"run1.qstd", u"run1"},
                 {u"C:\\data\\run1", u"run1"},
                 {u"C:\\a.b\\run1", u""},
                 {u"", u""},
                 {u"/home/lab/运行 2.qstd", u"运行 2"},
                 {u"run1", u"run1"},
                 {u"/a.b/c\\d.e.f", u"d.e"}};
    for (const auto& c : paths) {
        EXPECT_EQ(GetFileTitleFromPath(c.path), CString(c.title)) << CString(c.path);
    }
}

TEST(HelperFunctionsTest, TimeStampsShowTheLocalClock)
{
    CManualClock clock(1709802301000LL); // 2024-03-07 09:05:01 UTC
    // Stays in force until the end of the test, so the time read below and the helpers' stamps
    // share one instant.
    CClockOverride use(clock);
    const __time64_t now = _time64(nullptr);
    struct tm t = {};
    _localtime64_s(&t, &now);

    CString dashed;
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    dashed.Format(u"%d-%02d-%02d-%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    EXPECT_EQ(CString(FormatTimeStampDashed()), dashed);
    // Four digits for the year, five pairs and five dashes.
    EXPECT_EQ(FormatTimeStampDashed().size(), 19u);
    CString compact = dashed;
    compact.Remove(u'-');
    EXPECT_EQ(FormatTimeStampCompact(), compact.ToUtf8());

    CString date;
    date.Format(u"%d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    EXPECT_EQ(FormatDateSep(u"/", u":", u" "), date);
    CString full;
    full.Format(u"%s %02d:%02d:%02d", date, t.tm_hour, t.tm_min, t.tm_sec);
    EXPECT_EQ(FormatDateTimeSep(u"/", u":", u" "), full);
    // Longer separators are kept whole rather than cut at a fixed buffer.
    EXPECT_EQ(FormatDateTimeSep(u"--", u"::", u"  ").GetLength(), 24);
}

TEST(HelperFunctionsTest, FitLineAgainstAHandComputedLine)
{
    // n = 4, sums 10, 25, 30, 74: slope (296 - 250) / 20, intercept (750 - 740) / 20.
    const double x[] = {1, 2, 3, 4};
    const double y[] = {3, 5, 7, 10};
    double slope = 0, intercept = 0;
    ASSERT_EQ(FitLine(x, y, 4, slope, intercept), 0);
    EXPECT_DOUBLE_EQ(slope, 2.3);
    EXPECT_DOUBLE_EQ(intercept, 0.5);

    const double exact[] = {2, 4, 6};
    ASSERT_EQ(FitLine(x, exact, 3, slope, intercept), 0);
    EXPECT_DOUBLE_EQ(slope, 2.0);
    // The true value is 0, where a comparison relative to the value's size would be too strict for
    // rounding.
    EXPECT_NEAR(intercept, 0.0, 1e-12);

    const double same[] = {5, 5, 5};
    // Marker values: when all x are equal no slope exists, and the call has to return -4 and leave
    // both outputs as they were.
    slope = 11;
    intercept = 12;
    EXPECT_EQ(FitLine(same, y, 3, slope, intercept), -4);
    EXPECT_EQ(slope, 11);
    EXPECT_EQ(intercept, 12);
    // Each bad argument has its own code: missing x, missing y, and a single point, which is too
    // few for a line.
    EXPECT_EQ(FitLine(nullptr, y, 3, slope, intercept), -1);
    EXPECT_EQ(FitLine(x, nullptr, 3, slope, intercept), -2);
    EXPECT_EQ(FitLine(x, y, 1, slope, intercept), -3);
}
} // namespace
