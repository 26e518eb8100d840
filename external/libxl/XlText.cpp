/*
 * Converts text between UTF-16 and UTF-8 and holds the rules for _xHHHH_ escapes, cell references
 * and sheet names. The functions keep no state and can be called in any order. The two conversions
 * have no way to report failure: a malformed sequence becomes U+FFFD and the scan goes on behind
 * it. The reference and name checks answer with a bool instead.
 */
#include "external/libxl/XlText.h"

#include "external/libxl/XlEnums.h"

namespace libxl {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form from the size of the code point, with six bits in each continuation
// byte: U+20AC takes three bytes, E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The 20 bits left after the subtraction are split ten and ten: U+1F600 leaves 0xF600,
        // which gives the halves D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

bool IsHigh(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Folds A to Z only, so no locale can change the outcome of a name comparison.
char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high half counts only with a low half right behind it; either half on its own falls
        // through to the replacement below.
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. The bytes C0 80 decode to 0, below
        // 0x80, and are refused as an overlong form.
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out += char16_t(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        // Stops at the first byte that is no continuation and leaves j as the number of bytes
        // used. E2 82 41 stops with j at 2, so one U+FFFD is written and the 41 is then read as
        // "A".
        for (; j <= size_t(extra); ++j) {
            if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        }
        if (j <= size_t(extra) || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += char16_t(kReplacement);
            i += j;
            continue;
        }
        AppendUtf16(out, cp);
        i += j;
    }
    return out;
}

namespace {

// The value of an _xHHHH_ escape starting at i, or -1.
int EscapeAt(std::u16string_view text, size_t i)
{
    // The length test comes first because the fixed positions up to i + 6 are read after it.
    if (i + 7 > text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_') {
        return -1;
    }
    int value = 0;
    for (size_t k = 2; k < 6; ++k) {
        const int digit = HexValue(text[i + k]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

std::u16string DecodeXmlEscapes(std::u16string_view text)
{
    if (text.find(u"_x") == std::u16string_view::npos) {
        return std::u16string(text);
    }
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const int value = EscapeAt(text, i);
        if (value >= 0) {
            // The scan resumes behind all seven characters, so a decoded underscore cannot start
            // another escape: _x005F_x000D_ yields the text _x000D_.
            out += static_cast<char16_t>(value);
            i += 7;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::u16string ProtectLiteralEscapes(std::u16string_view text)
{
    if (text.find(u"_x") == std::u16string_view::npos) {
        return std::u16string(text);
    }
    std::u16string out;
    out.reserve(text.size() + 7);
    for (size_t i = 0; i < text.size(); ++i) {
        if (EscapeAt(text, i) >= 0) {
            // Together with the underscore appended next this forms _x005F_, the escape of an
            // underscore itself.
            out += u"_x005F";
        }
        out += text[i];
    }
    return out;
}

bool ParseCellRef(std::string_view ref, int& row, int& col)
{
    size_t i = 0;
    long long c = 0;
    // Letters are base 26 without a zero, so XFD is 24*676 + 6*26 + 4 = 16384, the last column. A
    // fourth letter is already too far: AAAA is 18279.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 4) {
        c = c * 26 + (ref[i] - 'A' + 1);
        ++i;
    }
    if (i == 0 || c > kMaxCols) {
        return false;
    }
    long long r = 0;
    const size_t digits = i;
    // A ninth digit stays unread, and the length test below then refuses the reference; r
    // therefore cannot overflow.
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && i - digits < 8) {
        r = r * 10 + (ref[i] - '0');
        ++i;
    }
    if (i != ref.size() || i == digits || r < 1 || r > kMaxRows) {
        return false;
    }
    // The outputs are written only on success, so after a refusal the caller's values are as
    // before.
    row = static_cast<int>(r - 1);
    col = static_cast<int>(c - 1);
    return true;
}

bool IsValidSheetName(std::u16string_view name)
{
    if (name.empty() || name.front() == u'\'' || name.back() == u'\'') {
        return false;
    }
    size_t characters = 0;
    for (char16_t c : name) {
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' || c == u'\\') {
            return false;
        }
        // Low halves are skipped, which makes a surrogate pair count as one character towards the
        // 31.
        if (!IsLow(c)) {
            ++characters;
        }
    }
    return characters <= 31 && !SameSheetName(name, u"History");
}

// Only ASCII case is ignored: "Data" equals "DATA", while names that differ in an accented
// letter's case stay distinct.
bool SameSheetName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace libxl
