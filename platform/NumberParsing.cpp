#include "platform/NumberParsing.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

bool isSpace(char32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Copies the ASCII head of the text: a number never contains anything else.
template <typename Char> std::string asciiHead(const Char* text, std::size_t limit = 512)
{
    std::string head;
    if (!text) {
        return head;
    }
    for (std::size_t i = 0; i < limit && text[i] != 0; ++i) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(text[i]);
        if (c >= 0x80) {
            break;
        }
        head.push_back(static_cast<char>(c));
    }
    return head;
}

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
    const std::uint64_t limit =
        negative ? 0 - static_cast<std::uint64_t>(low) : static_cast<std::uint64_t>(high);
    std::uint64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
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

} // namespace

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
