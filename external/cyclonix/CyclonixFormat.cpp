/*
 * Turns numbers, times, durations and well indexes into display text, giving an empty string for a
 * non-finite number, a zero time or a negative index.
 */
#include "external/cyclonix/CyclonixFormat.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace {

// std::localtime shares one buffer; the run thread and the user-interface thread both format times.
std::mutex g_localTimeMutex;

CString FormatLocal(std::int64_t seconds, const char* pattern)
{
    if (seconds == 0) {
        return CString();
    }
    const std::time_t value = static_cast<std::time_t>(seconds);
    char buffer[64] = {};
    {
        // The lock spans strftime as well, since local still points into the shared buffer while
        // it is read.
        std::lock_guard lock(g_localTimeMutex);
        const std::tm* local = std::localtime(&value);
        if (local == nullptr || std::strftime(buffer, sizeof(buffer), pattern, local) == 0) {
            return CString();
        }
    }
    return CString::FromUtf8(buffer);
}

} // namespace

CString FormatTrimmedNumber(double value, int digits)
{
    if (!std::isfinite(value)) {
        return CString();
    }
    if (digits < 0) {
        digits = 0;
    }
    CString pattern;
    pattern.Format(u"%%.%dlf", digits);
    CString text;
    text.Format(pattern, value);
    // Without a decimal point the zeros are significant: 100 must not shrink to 1. With two
    // digits, 1.50 becomes "1.5" and 2.00 becomes "2".
    if (text.Find(u'.') >= 0) {
        text.TrimRight(u'0');
        text.TrimRight(u'.');
    }
    // A small negative value can round to zero: -0.001 with two digits is "-0.00", trimmed to
    // "-0".
    if (text == u"-0") {
        text = u"0";
    }
    return text;
}

CString FormatLocalDateTime(std::int64_t secondsSince1970)
{
    return FormatLocal(secondsSince1970, "%Y-%m-%d %H:%M:%S");
}

CString FormatLocalDate(std::int64_t secondsSince1970)
{
    return FormatLocal(secondsSince1970, "%Y-%m-%d");
}

CString FormatDuration(std::int64_t seconds)
{
    if (seconds < 0) {
        seconds = 0;
    }
    CString text;
    // Hours do not wrap into days: 90061 seconds gives "25:01:01".
    text.Format(u"%d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
    return text;
}

CString FormatWellLabel(int index, int columns)
{
    if (index < 0 || columns <= 0) {
        return CString();
    }
    CString number;
    number.Format(u"%d", index % columns + 1);
    return CString(static_cast<char16_t>(u'A' + index / columns)) + number;
}
