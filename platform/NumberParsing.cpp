/*
 * Turns UTF-16 and narrow text into numbers by two separate routes. The lenient route copies the
 * ASCII head of the text and converts the number that leads it, giving 0 when there is none. The
 * strict route trims blanks, folds full-width characters to ASCII and checks the whole text
 * against a grammar before it converts, so its callers learn from a result code why a text was
 * refused. Both routes read reals with strtod_l under a "C" locale that is made once and kept for
 * the life of the process.
 */
#include "platform/NumberParsing.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

bool isSpace(char32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Copies the ASCII head of the text: a number never contains anything else.
template <typename Char> std::string asciiHead(const Char* text, std::size_t limit = 512)
{
    // Null text gives an empty head, which the parsers then read as 0.
    std::string head;
    if (!text) {
        return head;
    }
    // The limit bounds the copy for text that runs on; leading white space counts against it too.
    for (std::size_t i = 0; i < limit && text[i] != 0; ++i) {
        // Plain char may be signed, so without this cast a UTF-8 byte would turn negative and pass
        // the test below as ASCII.
        const auto c = static_cast<std::make_unsigned_t<Char>>(text[i]);
        if (c >= 0x80) {
            break;
        }
        head.push_back(static_cast<char>(c));
    }
    return head;
}

// Reads the number at the front of the text and clamps it to low..high; the callers choose the
// integer width through these two bounds alone.
std::int64_t parseInteger(const std::string& text, std::int64_t low, std::int64_t high)
{
    std::size_t pos = 0;
    while (pos < text.size() && isSpace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos++] == '-';
    }
    // The largest magnitude allowed for this sign: for int, 2147483647 upwards but 2147483648
    // downwards. Negating low as unsigned also works for the lowest 64-bit value, which has no
    // positive counterpart.
    const std::uint64_t limit =
        negative ? 0 - static_cast<std::uint64_t>(low) : static_cast<std::uint64_t>(high);
    std::uint64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
        // Tests before multiplying, so magnitude itself cannot wrap. With an int limit of
        // 2147483647 and magnitude 214748364, a digit 7 still fits (2147483640 / 10 is 214748364),
        // while 8 gives 214748363 and saturates.
        if (magnitude > (limit - digit) / 10) {
            return negative ? low : high;
        }
        magnitude = magnitude * 10 + digit;
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

double parseReal(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// Counted in characters after the surrounding blanks are gone.
constexpr std::size_t kLongestNumber = 100;
// Enough for the smallest double written out in full.
constexpr long kMostDecimals = 340;

// The ASCII form of one character of a typed number, 0 for one that has none.
char AsciiNumberChar(char16_t c)
{
    constexpr char16_t kFullWidthZero = 0xFF10;
    constexpr char16_t kFullWidthNine = 0xFF19;
    if (c < 0x80) {
        return static_cast<char>(c);
    }
    if (c >= kFullWidthZero && c <= kFullWidthNine) {
        // The full-width digits are consecutive, so 0xFF15 less 0xFF10 is 5, giving '5'.
        return static_cast<char>('0' + (c - kFullWidthZero));
    }
    switch (c) {
    case 0xFF0B: // full-width plus
        return '+';
    case 0xFF0D: // full-width minus
    case 0x2212: // minus sign
        return '-';
    case 0xFF0E: // full-width full stop
        return '.';
    case 0xFF45:
        return 'e';
    case 0xFF25:
        return 'E';
    default:
        return 0;
    }
}

bool IsBlank(char16_t c)
{
    constexpr char16_t kNoBreakSpace = 0x00A0;
    constexpr char16_t kIdeographicSpace = 0x3000;
    return c == ' ' || c == '\t' || c == kNoBreakSpace || c == kIdeographicSpace;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// [sign] (digits [. [digits]] | . digits) [(e|E) [sign] digits], the whole text.
bool IsDecimalNumber(const std::string& text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "+"
    // fail.
    std::size_t digits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        std::size_t exponentDigits = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            ++exponentDigits;
        }
        // An exponent letter needs digits: strtod_l would read "1e" as 1 and quietly leave the
        // letter.
        if (exponentDigits == 0) {
            return false;
        }
    }
    return pos == text.size();
}

// The typed number without its surrounding blanks, in ASCII; false when a character has no
// ASCII form or the text is too long to be a number anyone types.
bool TrimmedAscii(LPCWSTR text, std::string& ascii)
{
    ascii.clear();
    // Null counts as empty text, not as a failure, so ReadWholeReal answers kNoNumberText for it.
    if (text == nullptr) {
        return true;
    }
    std::u16string_view view(text);
    while (!view.empty() && IsBlank(view.front())) {
        view.remove_prefix(1);
    }
    while (!view.empty() && IsBlank(view.back())) {
        view.remove_suffix(1);
    }
    if (view.size() > kLongestNumber) {
        return false;
    }
    for (const char16_t c : view) {
        const char a = AsciiNumberChar(c);
        if (a == 0) {
            return false;
        }
        ascii.push_back(a);
    }
    return true;
}

} // namespace

int ReadWholeReal(LPCWSTR text, double& value)
{
    std::string ascii;
    if (!TrimmedAscii(text, ascii)) {
        return kNotANumber;
    }
    if (ascii.empty()) {
        return kNoNumberText;
    }
    // This check also keeps out the hexadecimal, "inf" and "nan" spellings that strtod_l would
    // accept.
    if (!IsDecimalNumber(ascii)) {
        return kNotANumber;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // strtod_l sets errno on a range error but does not reset it on success, so an older ERANGE
    // would be mistaken for this number's.
    errno = 0;
    const double read = strtod_l(ascii.c_str(), nullptr, cLocale);
    if (errno == ERANGE || !std::isfinite(read)) {
        // A written zero ("0e5") is no underflow; a tiny non-zero number that reads as 0 or as a
        // denormal is not the number shown.
        if (!(read == 0.0 && ascii.find_first_of("123456789") == std::string::npos)) {
            return kNumberOverflow;
        }
    }
    // Negative zero compares equal to 0.0, so this replaces it with the positive one.
    value = read == 0.0 ? 0.0 : read;
    return kWholeNumber;
}

int WholeRealDecimals(LPCWSTR text)
{
    std::string ascii;
    // Empty text passes TrimmedAscii but fails the grammar, so null and blank texts end here as
    // well.
    if (!TrimmedAscii(text, ascii) || !IsDecimalNumber(ascii)) {
        return 0;
    }
    const std::size_t exponentAt = ascii.find_first_of("eE");
    const std::string mantissa = ascii.substr(0, exponentAt);
    const std::size_t point = mantissa.find('.');
    const long afterPoint = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    // A number ReadWholeReal takes has an exponent of a few digits at most; longer ones saturate.
    const long exponent =
        exponentAt == std::string::npos ? 0 : std::strtol(ascii.c_str() + exponentAt + 1, nullptr, 10);
    // "12.5e-2" has one digit after the point and exponent -2, so 1 + 2 gives 3, as in 0.125.
    return static_cast<int>(std::clamp(afterPoint - exponent, 0L, kMostDecimals));
}

// Goes through double, which holds each 32-bit int exactly, so the range comparison below is
// exact: "2147483647" is read and "2147483648" overflows.
int ReadWholeInteger(LPCWSTR text, int& value)
{
    double read = 0.0;
    const int result = ReadWholeReal(text, read);
    if (result != kWholeNumber) {
        return result;
    }
    if (read != std::trunc(read)) {
        return kNotWholeNumber;
    }
    // A huge value such as 1e30 has no fraction and passes the test above; it must stop here,
    // because casting it to int would be undefined.
    if (read < static_cast<double>(std::numeric_limits<int>::min()) ||
        read > static_cast<double>(std::numeric_limits<int>::max())) {
        return kNumberOverflow;
    }
    value = static_cast<int>(read);
    return kWholeNumber;
}

// Saturates: "99999999999" gives 2147483647.
int _wtoi(LPCWSTR text)
{
    return static_cast<int>(
        parseInteger(asciiHead(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

LONG _wtol(LPCWSTR text)
{
    return static_cast<LONG>(
        parseInteger(asciiHead(text), std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

__int64 _wtoi64(LPCWSTR text)
{
    return parseInteger(asciiHead(text), std::numeric_limits<__int64>::min(),
                        std::numeric_limits<__int64>::max());
}

double _wtof(LPCWSTR text)
{
    return parseReal(asciiHead(text));
}

int AmploraAtoi(const char* text)
{
    return static_cast<int>(
        parseInteger(asciiHead(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double AmploraAtof(const char* text)
{
    return parseReal(asciiHead(text));
}
