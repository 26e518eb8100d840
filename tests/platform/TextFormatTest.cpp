/*
 * Pins down how CString formats text: the specs in regular use, formats put together at run time,
 * specs that do not match their arguments, and appending. Most cases go through one helper that
 * formats and converts to UTF-8, so a table row is just a result beside its expected text.
 */
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Returns UTF-8 so that expectations can be narrow literals and a failure prints readably.
template <typename... Args> std::string formatted(const char16_t* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text.ToUtf8();
}

} // namespace

TEST(TextFormat, RendersTheSpecsTheProgramUses)
{
    const CString name(u"Tube");
    struct Case
    {
        std::string actual;
        std::string expected;
    };
    // Width includes the sign, so %010d of -42 has seven zeros, and %u shows -1 as 32 bits,
    // 4294967295. Exact ties round to the even digit: 2.5 with no decimals gives 2, and 2.25 with
    // one gives 2.2. A star takes its width or precision from the arguments, before the value.
    const Case cases[] = {
        {formatted(u"%d", 42), "42"},
        {formatted(u"%d", -7), "-7"},
        {formatted(u"%02d", 5), "05"},
        {formatted(u"%01d:%02d:%02d", 1, 2, 3), "1:02:03"},
        {formatted(u"%010d", -42), "-000000042"},
        {formatted(u"%5d|%-5d|", 42, 42), "   42|42   |"},
        {formatted(u"%+d % d", 3, 3), "+3  3"},
        {formatted(u"%u", 4000000000u), "4000000000"},
        {formatted(u"%u", -1), "4294967295"},
        {formatted(u"%x %X %#x %08X", 255, 255, 255, 0xBEEF), "ff FF 0xff 0000BEEF"},
        {formatted(u"%lld", std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {formatted(u"%I64d", std::int64_t{1} << 40), "1099511627776"},
        {formatted(u"%.3d", 7), "007"},
        {formatted(u"%s", name), "Tube"},
        {formatted(u"%s_%s_%s_%hs", u"A", "B", u8"℃", std::string("D")), "A_B_℃_D"},
        {formatted(u"Tube%c%d", u'A', 12), "TubeA12"},
        {formatted(u"%c%d", 'H', 1), "H1"},
        {formatted(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abc"), "[    ab][ab    ][ab]"},
        {formatted(u"%f", 1.5), "1.500000"},
        {formatted(u"%.2lf", 2.345), "2.35"},
        {formatted(u"%.2f", -0.001), "-0.00"},
        {formatted(u"%.3lf", 1.0 / 3), "0.333"},
        {formatted(u"%.0f", 2.5), "2"},
        {formatted(u"%8.2f|%-8.2f|%08.2f", 3.14159, 3.14159, -3.14159), "    3.14|3.14    |-0003.14"},
        {formatted(u"%e", 12345.678), "1.234568e+04"},
        {formatted(u"%g %g", 0.0001, 1e20), "0.0001 1e+20"},
        {formatted(u"%.2lf℃", 95.0), "95.00℃"},
        {formatted(u"100%%"), "100%"},
        {formatted(u"%*d|%.*f", 4, 7, 1, 2.25), "   7|2.2"},
        {formatted(u"%s(%s)", u"FAM", u"目标"), "FAM(目标)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(TextFormat, FormatBuiltAtRunTimeIsUsedAsAFormat)
{
    CString pattern;
    // Each %% becomes a single percent sign while %d fills in a precision, so 1 and 3 turn this
    // into a new format for two reals.
    pattern.Format(u"(%%.%dlf,%%.%dlf)", 1, 3);
    EXPECT_EQ(pattern, u"(%.1lf,%.3lf)");
    CString tip;
    tip.Format(pattern, 2.25, 0.1234);
    EXPECT_EQ(tip.ToUtf8(), "(2.2,0.123)");

    CString label;
    label.Format(CString(u"%.") + CString(u"2") + u"lf", 7.0);
    EXPECT_EQ(label, u"7.00");
}

TEST(TextFormat, MismatchedSpecsGiveReadableText)
{
    const CString text(u"abc");
    struct Case
    {
        std::string actual;
        std::string expected;
    };
    // The argument's own type decides the output: a text under %d prints as text, and 3.9 is cut
    // to 3. A spec left without an argument stays as written, and surplus arguments are dropped.
    // %n prints nothing and takes no argument, so the 5 goes to %d; the unknown %q is copied and
    // takes none either. The 4098 is a field capped at 4096 plus two brackets.
    const Case cases[] = {
        {formatted(u"%d wells", text), "abc wells"},
        {formatted(u"%s wells", 96), "96 wells"},
        {formatted(u"%s", 2.5), "2.5"},
        {formatted(u"%d", 3.9), "3"},
        {formatted(u"%.2lf", 7), "7.00"},
        {formatted(u"%f", u"x"), "x"},
        {formatted(u"%d and %d", 1), "1 and %d"},
        {formatted(u"%s", static_cast<const char16_t*>(nullptr)), "(null)"},
        {formatted(u"no specs", 1, 2), "no specs"},
        {formatted(u"%n%d", 5), "5"},
        {formatted(u"%q %d", 5), "%q 5"},
        {formatted(u"ends with %", 5), "ends with %"},
        {formatted(u"%.*f", 1.5), "%.*f"},
        {std::to_string(formatted(u"[%*d]", std::numeric_limits<long long>::min(), 1).size()),
         "4098"}, // left-aligned, bounded
        {formatted(u"%99999999d", 1).size() <= 4096 ? std::string("bounded") : std::string("huge"),
         "bounded"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(TextFormat, AppendFormatKeepsWhatIsThere)
{
    CString text(u"Channel");
    text.AppendFormat(u" %d", 3);
    // The text is both target and argument, so its old content has to be read before the result
    // replaces it: "Channel 3" must appear whole inside the brackets.
    text.AppendFormat(u"(%s)", text);
    EXPECT_EQ(text, u"Channel 3(Channel 3)");
}
