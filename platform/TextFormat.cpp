/*
 * Expands a printf-shaped format into UTF-16, letting the argument's own kind, not the conversion
 * letter, have the last word on how it is shown. AppendFormatted builds a Formatter for one pass:
 * Run copies plain text and hands each '%' to convertOne, which parses a Spec, takes an argument
 * and passes both to render. The renderAs functions choose a path by argument kind, and the text
 * then reaches the output through pad or padNumber. One index into the arguments, m_next, is
 * shared by '*' and the conversions, so parsing must go strictly left to right.
 */
#include "platform/TextFormat.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Hostile or broken formats must not make us allocate without bound.
constexpr int kMaxWidth = 4096;
// Also keeps renderReal inside its 512-byte buffer: the largest double has 309 digits before the
// point, so with the point and 100 decimals it needs 410. Raising this limit means enlarging that
// buffer.
constexpr int kMaxPrecision = 100;

// One parsed conversion. The render functions take it by const reference and change it only
// through copies, so a fallback to another conversion cannot affect the caller's spec.
struct Spec
{
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: "%.0f" asks for no decimals,
    // while "%f" gets the default of six.
    int precision = -1;
    char16_t conversion = 0;
};

using Kind = CFormatArgument::Kind;

// Holds references to the caller's output and argument array without owning them, so both must
// outlive the object. It is meant for one format string, because m_next is not reset between runs.
class Formatter
{
public:
    Formatter(std::u16string& out, const CFormatArgument* args, std::size_t count)
        : m_out(out), m_args(args), m_count(count)
    {
    }

    void Run(std::u16string_view format)
    {
        std::size_t pos = 0;
        while (pos < format.size()) {
            const std::size_t percent = format.find(u'%', pos);
            if (percent == std::u16string_view::npos) {
                m_out.append(format.substr(pos));
                return;
            }
            m_out.append(format.substr(pos, percent - pos));
            // convertOne returns a position past the '%' in every branch, which is what makes this
            // loop end.
            pos = convertOne(format, percent);
        }
    }

private:
    // Parses and renders the conversion starting at format[start] == '%'; returns where to continue.
    std::size_t convertOne(std::u16string_view format, std::size_t start)
    {
        std::size_t pos = start + 1;
        if (pos < format.size() && format[pos] == u'%') {
            m_out.push_back(u'%');
            return pos + 1;
        }
        Spec spec;
        // A missing '*' argument is only noted here. Parsing goes on to the conversion letter so
        // that the whole spec can be copied to the output, not just its first part.
        bool missing = false;
        for (; pos < format.size(); ++pos) {
            const char16_t c = format[pos];
            if (c == u'-') {
                spec.leftAlign = true;
            } else if (c == u'+') {
                spec.plusSign = true;
            } else if (c == u' ') {
                spec.spaceSign = true;
            } else if (c == u'#') {
                spec.alternate = true;
            } else if (c == u'0') {
                // Zeros before the width are taken here as flags, so "%08d" gives zeroPad and a
                // width of 8. A zero inside the width, as in "%10d", is left to readNumber.
                spec.zeroPad = true;
            } else {
                break;
            }
        }
        if (pos < format.size() && format[pos] == u'*') {
            ++pos;
            std::int64_t width = 0;
            missing |= !takeStar(width);
            // As in printf, a negative '*' width means left alignment: -5 acts like "%-5d". The
            // negation cannot overflow, since takeStar keeps the value within kMaxWidth on both
            // sides of zero.
            if (width < 0) {
                spec.leftAlign = true;
                width = -width;
            }
            spec.width = static_cast<int>(std::min<std::int64_t>(width, kMaxWidth));
        } else {
            spec.width = readNumber(format, pos, kMaxWidth);
        }
        if (pos < format.size() && format[pos] == u'.') {
            ++pos;
            if (pos < format.size() && format[pos] == u'*') {
                ++pos;
                std::int64_t precision = 0;
                missing |= !takeStar(precision);
                // A negative '*' precision counts as none given, so it returns to -1 instead of
                // being clamped to 0.
                spec.precision =
                    precision < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(precision, kMaxPrecision));
            } else {
                spec.precision = readNumber(format, pos, kMaxPrecision);
            }
        }
        pos = skipLengthModifier(format, pos);
        // The format ended before a conversion letter, so the text from '%' on is copied: "50%"
        // stays "50%".
        if (pos >= format.size()) {
            m_out.append(format.substr(start));
            return format.size();
        }
        spec.conversion = format[pos++];
        // An unknown letter is copied with its whole spec and takes no argument of its own, so the
        // next conversion still gets the argument it would have had.
        if (!isConversion(spec.conversion)) {
            m_out.append(format.substr(start, pos - start));
            return pos;
        }
        if (spec.conversion == u'n') {
            return pos; // never writes through a pointer
        }
        // Tested after the '*' values are taken, because they use up arguments too: "%*d" with a
        // single argument spends it on the width and is then copied as it stands.
        if (missing || m_next >= m_count) {
            m_out.append(format.substr(start, pos - start));
            return pos;
        }
        render(spec, m_args[m_next++]);
        return pos;
    }

    // Width or precision taken from the arguments; kept within the bounds a format may ask for.
    bool takeStar(std::int64_t& value)
    {
        if (m_next >= m_count) {
            return false;
        }
        const CFormatArgument& arg = m_args[m_next++];
        value = 0;
        switch (arg.GetKind()) {
        case Kind::SignedInt:
        case Kind::Character:
            value = std::clamp<std::int64_t>(arg.GetSigned(), -kMaxWidth, kMaxWidth);
            break;
        case Kind::UnsignedInt:
            value = static_cast<std::int64_t>(std::min<std::uint64_t>(arg.GetUnsigned(), kMaxWidth));
            break;
        case Kind::Real:
            // Converting NaN, an infinity or an out-of-range double to an integer is undefined,
            // hence the finite test and the clamp before the cast. 5.7 becomes 5.
            if (std::isfinite(arg.GetReal())) {
                value = static_cast<std::int64_t>(
                    std::clamp(arg.GetReal(), double{-kMaxWidth}, double{kMaxWidth}));
            }
            break;
        default:
            break;
        }
        return true;
    }

    // Moves pos past the digits and returns their value, or 0 if there are none, so "%.f" means
    // precision 0.
    static int readNumber(std::u16string_view format, std::size_t& pos, int limit)
    {
        int value = 0;
        while (pos < format.size() && format[pos] >= u'0' && format[pos] <= u'9') {
            // Limiting at each digit, not at the end, keeps the product small: with a limit of
            // 4096 the largest intermediate value is 40969. Digits past the limit are still
            // consumed, so "%99999d" is read as width 4096 and none of it leaks into the output.
            value = std::min(limit, value * 10 + (format[pos] - u'0'));
            ++pos;
        }
        return value;
    }

    // The modifier is skipped without being used, since each argument already knows its type and
    // size.
    static std::size_t skipLengthModifier(std::u16string_view format, std::size_t pos)
    {
        const std::u16string_view rest = format.substr(pos);
        // The longer modifiers must be tried first. If "%lld" matched the single 'l', the second
        // 'l' would be taken for the conversion letter and the spec would be copied as unknown.
        for (std::u16string_view modifier : {u"I64", u"I32", u"hh", u"ll"}) {
            if (rest.substr(0, modifier.size()) == modifier) {
                return pos + modifier.size();
            }
        }
        if (!rest.empty() && std::u16string_view(u"hlLqjztIw").find(rest[0]) != std::u16string_view::npos) {
            return pos + 1;
        }
        return pos;
    }

    static bool isConversion(char16_t c)
    {
        return std::u16string_view(u"diuoxXcCsSfFeEgGaApn").find(c) != std::u16string_view::npos;
    }

    // Expects a letter that isConversion accepted and that is not 'n'; what remains for the
    // default branch are the floating-point letters.
    void render(const Spec& spec, const CFormatArgument& arg)
    {
        switch (spec.conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X':
            return renderAsInteger(spec, arg);
        case u'c':
        case u'C':
            return renderAsCharacter(spec, arg);
        case u's':
        case u'S':
            return renderAsText(spec, arg);
        case u'p':
            return renderAsPointer(spec, arg);
        default:
            return renderAsReal(spec, arg);
        }
    }

    void renderAsInteger(const Spec& spec, const CFormatArgument& arg)
    {
        switch (arg.GetKind()) {
        case Kind::SignedInt:
        case Kind::UnsignedInt:
        case Kind::Character:
        case Kind::Pointer:
            return renderInteger(spec, arg);
        case Kind::Real: {
            const double value = arg.GetReal();
            // The bound lies just under 2^63, about 9.22e18, past which the cast to int64 would be
            // undefined. Larger values, infinities and NaN are shown in 'g' form instead; the rest
            // lose their fraction, so 3.9 prints as 3.
            if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
                return renderReal(withConversion(spec, u'g'), value);
            }
            return renderInteger(spec, CFormatArgument(static_cast<std::int64_t>(value)));
        }
        default:
            return renderText(spec, arg);
        }
    }

    void renderAsCharacter(const Spec& spec, const CFormatArgument& arg)
    {
        switch (arg.GetKind()) {
        case Kind::SignedInt:
        case Kind::UnsignedInt:
        case Kind::Character: {
            std::u16string text;
            // The cap is one past the last code point, so AppendCodePoint turns anything too large
            // into U+FFFD. Without it the cast would drop high bits and 0x100000041 would come out
            // as 'A'.
            AppendCodePoint(text,
                            static_cast<char32_t>(std::min<std::uint64_t>(arg.GetUnsigned(), 0x110000)));
            return pad(spec, text);
        }
        case Kind::Real:
            return renderReal(withConversion(spec, u'g'), arg.GetReal());
        case Kind::Pointer:
            return renderAsPointer(spec, arg);
        default:
            return renderText(spec, arg);
        }
    }

    void renderAsText(const Spec& spec, const CFormatArgument& arg)
    {
        switch (arg.GetKind()) {
        case Kind::SignedInt:
        case Kind::UnsignedInt:
            // For text a precision is a maximum length, for an integer a minimum digit count. It
            // is dropped so that 7 under "%.3s" prints as 7 and not 007.
            return renderInteger(
                withConversion(withoutPrecision(spec), arg.GetKind() == Kind::SignedInt ? u'd' : u'u'), arg);
        case Kind::Character:
            return renderAsCharacter(spec, arg);
        case Kind::Real:
            return renderShortestReal(spec, arg.GetReal());
        case Kind::Pointer:
            return renderAsPointer(spec, arg);
        default:
            return renderText(spec, arg);
        }
    }

    void renderAsPointer(const Spec& spec, const CFormatArgument& arg)
    {
        switch (arg.GetKind()) {
        case Kind::Real:
            return renderReal(withConversion(spec, u'g'), arg.GetReal());
        case Kind::Utf16Text:
        case Kind::Utf8Text:
        case Kind::WideText:
            return renderText(spec, arg);
        default: {
            // Pointers print as upper-case hex at the full pointer width: 0x1A2B becomes
            // 0000000000001A2B where pointers have 8 bytes. A precision in the format is
            // overridden.
            Spec hex = withConversion(spec, u'X');
            hex.precision = static_cast<int>(sizeof(void*) * 2);
            return renderInteger(hex, arg);
        }
        }
    }

    void renderAsReal(const Spec& spec, const CFormatArgument& arg)
    {
        switch (arg.GetKind()) {
        case Kind::Real:
            return renderReal(spec, arg.GetReal());
        case Kind::SignedInt:
        case Kind::Character:
            return renderReal(spec, static_cast<double>(arg.GetSigned()));
        case Kind::UnsignedInt:
        case Kind::Pointer:
            return renderReal(spec, static_cast<double>(arg.GetUnsigned()));
        default:
            return renderText(spec, arg);
        }
    }

    static Spec withConversion(Spec spec, char16_t conversion)
    {
        spec.conversion = conversion;
        return spec;
    }
    static Spec withoutPrecision(Spec spec)
    {
        spec.precision = -1;
        return spec;
    }

    void renderInteger(const Spec& spec, const CFormatArgument& arg)
    {
        const char16_t conversion = spec.conversion;
        const bool isSigned = conversion == u'd' || conversion == u'i';
        bool negative = false;
        std::uint64_t magnitude = arg.GetUnsigned();
        if (isSigned && arg.GetKind() == Kind::SignedInt && arg.GetSigned() < 0) {
            negative = true;
            // Negating as unsigned is defined for the lowest int64 too, whose magnitude does not
            // fit in a signed value.
            magnitude = 0 - static_cast<std::uint64_t>(arg.GetSigned());
        } else if (!isSigned && arg.GetKind() == Kind::SignedInt && arg.GetSigned() < 0 &&
                   arg.GetByteSize() < 8) {
            // An unsigned view of a negative value shows the bits of the argument's own width.
            magnitude &= (std::uint64_t{1} << (arg.GetByteSize() * 8)) - 1;
        }
        const int base = conversion == u'o' ? 8 : (conversion == u'x' || conversion == u'X') ? 16 : 10;
        char buffer[72];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
        std::string digits(buffer, result.ptr);
        if (conversion == u'X') {
            std::transform(digits.begin(), digits.end(), digits.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
        }
        // Precision is the least number of digits: 42 under "%.5d" gives 00042. As in printf, zero
        // with a precision of 0 yields no digits.
        if (spec.precision >= 0) {
            if (spec.precision == 0 && magnitude == 0) {
                digits.clear();
            }
            if (static_cast<int>(digits.size()) < spec.precision) {
                digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
            }
        }
        std::string prefix;
        if (negative) {
            prefix = "-";
        } else if (isSigned && spec.plusSign) {
            prefix = "+";
        } else if (isSigned && spec.spaceSign) {
            prefix = " ";
        }
        // 255 under "%#x" gives 0xff and 8 under "%#o" gives 010. The hex mark goes into the
        // prefix so that zero fill lands after it, while the octal zero is itself a digit and is
        // added only if precision has not already put one there.
        if (spec.alternate && magnitude != 0) {
            if (base == 16) {
                prefix += conversion == u'X' ? "0X" : "0x";
            } else if (base == 8 && (digits.empty() || digits[0] != '0')) {
                digits.insert(digits.begin(), '0');
            }
        }
        // An explicit precision switches zero fill off, as in printf: 5 under "%08.3d" is five
        // spaces and 005.
        padNumber(spec, prefix, digits, spec.precision < 0);
    }

    void renderReal(const Spec& spec, double value)
    {
        const char16_t conversion = spec.conversion;
        const bool upper =
            conversion == u'F' || conversion == u'E' || conversion == u'G' || conversion == u'A';
        const int precision = spec.precision < 0 ? 6 : spec.precision;
        std::chars_format style = std::chars_format::fixed;
        if (conversion == u'e' || conversion == u'E') {
            style = std::chars_format::scientific;
        } else if (conversion == u'g' || conversion == u'G') {
            style = std::chars_format::general;
        } else if (conversion == u'a' || conversion == u'A') {
            style = std::chars_format::hex;
        }
        char buffer[512];
        const bool hexWithoutPrecision = style == std::chars_format::hex && spec.precision < 0;
        // Converts the absolute value and leaves the sign to the prefix, so zeros can be filled in
        // between. Hex without a precision uses the overload that writes as many digits as the
        // value needs, and general style treats precision 0 as 1.
        auto result =
            hexWithoutPrecision
                ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), style)
                : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), style,
                                style == std::chars_format::general ? std::max(precision, 1) : precision);
        std::string digits(buffer, result.ptr);
        const bool finite = std::isfinite(value);
        // std::to_chars writes hex without the 0x that printf shows.
        if (finite && style == std::chars_format::hex) {
            digits = "0x" + digits;
        }
        if (finite && spec.alternate && digits.find('.') == std::string::npos &&
            style != std::chars_format::general) {
            // The point belongs before the exponent: 5 under "%#.0e" turns from 5e+00 into 5.e+00,
            // and under "%#.0f" it becomes "5.".
            const std::size_t exponent = digits.find_first_of("ep");
            digits.insert(exponent == std::string::npos ? digits.size() : exponent, 1, '.');
        }
        if (upper) {
            std::transform(digits.begin(), digits.end(), digits.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
        }
        std::string prefix;
        // signbit, unlike a comparison with zero, also sees negative zero, which prints as
        // -0.000000 under "%f". NaN never gets a minus.
        if (std::signbit(value) && !(std::isnan(value))) {
            prefix = "-";
        } else if (spec.plusSign) {
            prefix = "+";
        } else if (spec.spaceSign) {
            prefix = " ";
        }
        // Infinities and NaN are filled with spaces, since zeros before "inf" would make no sense.
        padNumber(spec, prefix, digits, finite);
    }

    // A real shown where text was asked for: the shortest form that reads back the same.
    void renderShortestReal(const Spec& spec, double value)
    {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        pad(withoutPrecision(spec),
            Utf8ToUtf16(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer))));
    }

    void renderText(const Spec& spec, const CFormatArgument& arg)
    {
        // Owns the converted text that the view below points to, so it has to live until pad has
        // copied it.
        std::u16string converted;
        std::u16string_view text;
        if (arg.IsNullText()) {
            text = u"(null)";
        } else if (arg.GetKind() == Kind::Utf16Text) {
            text = arg.GetUtf16();
        } else if (arg.GetKind() == Kind::Utf8Text) {
            converted = Utf8ToUtf16(arg.GetUtf8());
            text = converted;
        } else {
            converted = WideToUtf16(arg.GetWide());
            text = converted;
        }
        // Counts UTF-16 units and applies to the null placeholder too: "%.3s" with a null text
        // prints "(nu".
        if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision)) {
            text = text.substr(0, static_cast<std::size_t>(spec.precision));
        }
        pad(spec, text);
    }

    // Zero fill goes between prefix and digits: -42 under "%06d" has length 3, so three zeros
    // follow the minus and give -00042. Left alignment overrides it, and then pad adds spaces.
    void padNumber(const Spec& spec, const std::string& prefix, const std::string& digits, bool zeroAllowed)
    {
        const std::size_t length = prefix.size() + digits.size();
        const std::size_t width = static_cast<std::size_t>(spec.width);
        if (spec.zeroPad && !spec.leftAlign && zeroAllowed && length < width) {
            appendAscii(prefix);
            m_out.append(width - length, u'0');
            appendAscii(digits);
            return;
        }
        pad(spec, Utf8ToUtf16(prefix + digits));
    }

    // Width is a minimum in UTF-16 units; longer text is written whole.
    void pad(const Spec& spec, std::u16string_view text)
    {
        const std::size_t width = static_cast<std::size_t>(spec.width);
        const std::size_t fill = text.size() < width ? width - text.size() : 0;
        if (!spec.leftAlign) {
            m_out.append(fill, u' ');
        }
        m_out.append(text);
        if (spec.leftAlign) {
            m_out.append(fill, u' ');
        }
    }

    // Widens each char unchanged, which is right only for ASCII; text with other characters has to
    // go through Utf8ToUtf16.
    void appendAscii(const std::string& text) { m_out.append(text.begin(), text.end()); }

    std::u16string& m_out;
    const CFormatArgument* m_args;
    std::size_t m_count;
    std::size_t m_next = 0;
};

} // namespace

void AppendFormatted(std::u16string& out, std::u16string_view format, const CFormatArgument* args,
                     std::size_t count)
{
    Formatter(out, args, count).Run(format);
}
