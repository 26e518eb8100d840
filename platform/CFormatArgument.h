/*
 * Captures a value of nearly any type as a kind tag plus a number or a text view. The implicit
 * constructor hands the value to capture, which picks a branch at compile time; pointers go on to
 * capturePointer, and small setters fill the fields that belong to the kind. A formatter reads
 * GetKind first and then the getter that matches it, since the other fields keep their defaults.
 */
#pragma once

// One argument of a printf-shaped call, captured with its real type so that the formatter can
// render it sensibly whatever the format text asks for. Types that cannot be rendered do not
// compile.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

// Text is held as views, not copies, so the source string must outlive this object. A temporary in
// the same call expression does, because it lives until the full expression ends.
class CFormatArgument
{
public:
    enum class Kind
    {
        SignedInt,
        UnsignedInt,
        Character,
        Real,
        Utf16Text,
        Utf8Text,
        WideText,
        Pointer
    };

    // Taking the value by reference keeps arrays as arrays: for "abc", T is char[4], so the array
    // reaches the text branches of capture.
    template <typename T>
    CFormatArgument(const T& value) // NOLINT: implicit by design, built from every argument
    {
        capture(value);
    }

    Kind GetKind() const { return m_kind; }
    std::int64_t GetSigned() const { return m_signed; }
    std::uint64_t GetUnsigned() const { return m_unsigned; }
    int GetByteSize() const { return m_byteSize; }
    double GetReal() const { return m_real; }
    std::u16string_view GetUtf16() const { return m_utf16; }
    std::string_view GetUtf8() const { return m_utf8; }
    std::wstring_view GetWide() const { return m_wide; }
    bool IsNullText() const { return m_nullText; }

private:
    // The order of the branches matters: bool and the character types are also integral, so they
    // must be tested before the general integer cases.
    template <typename T> void capture(const T& value)
    {
        using D = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<D, bool>) {
            setSigned(value ? 1 : 0, sizeof(int));
        } else if constexpr (std::is_same_v<D, char> || std::is_same_v<D, char16_t> ||
                             std::is_same_v<D, char32_t> || std::is_same_v<D, wchar_t> ||
                             std::is_same_v<D, char8_t>) {
            m_kind = Kind::Character;
            // Going through the unsigned type of the same width prevents sign extension: a char
            // holding byte 0xE9 gives 233 even where char is signed.
            m_unsigned = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<D>>(value));
            m_signed = static_cast<std::int64_t>(m_unsigned);
            m_byteSize = sizeof(D);
        } else if constexpr (std::is_enum_v<D>) {
            // An enum is captured again as its underlying type, so scoped enums work and one based
            // on char becomes a Character.
            capture(static_cast<std::underlying_type_t<D>>(value));
        } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
            setSigned(value, sizeof(D));
        } else if constexpr (std::is_integral_v<D>) {
            // Unsigned char lands here and not under Character, so a byte is kept as a number.
            m_kind = Kind::UnsignedInt;
            m_unsigned = value;
            // Values above the signed range wrap: the largest 64-bit value reads as -1 through
            // GetSigned.
            m_signed = static_cast<std::int64_t>(value);
            m_byteSize = sizeof(D);
        } else if constexpr (std::is_floating_point_v<D>) {
            m_kind = Kind::Real;
            m_real = static_cast<double>(value);
        } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
            // A literal nullptr is a pointer of value 0, not null text; that needs a typed
            // character pointer.
            setPointer(nullptr);
        } else if constexpr (std::is_pointer_v<D>) {
            capturePointer(value);
        } else if constexpr (std::is_same_v<D, CString>) {
            // Uses the string's own length, so no terminator is searched for.
            setUtf16(value.GetString(), static_cast<std::size_t>(value.GetLength()));
        } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
            // Character arrays arrive here through their pointer conversion, so the view ends at
            // the first zero and not at the array's size.
            const std::u16string_view view = value;
            setUtf16(view.data(), view.size());
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            setNarrow(std::string_view(value));
        } else if constexpr (std::is_convertible_v<const T&, std::u8string_view>) {
            const std::u8string_view view = value;
            setNarrow(std::string_view(reinterpret_cast<const char*>(view.data()), view.size()));
        } else if constexpr (std::is_convertible_v<const T&, std::wstring_view>) {
            setWide(std::wstring_view(value));
        } else if constexpr (std::is_array_v<D>) {
            // Arrays that no text view accepts decay to a pointer to their first element and are
            // captured again as that.
            capture(static_cast<const std::remove_extent_t<D>*>(value));
        } else {
            // The condition depends on T, so it fails only when this branch is instantiated for an
            // unsupported type.
            static_assert(sizeof(T) == 0, "this type cannot be formatted");
        }
    }

    // Pointers to the four handled character types are read as zero-terminated text, after a null
    // check because measuring a null string is undefined. Other pointers keep just their address.
    template <typename P> void capturePointer(P value)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<P>>;
        if constexpr (std::is_same_v<Pointee, char16_t>) {
            if (value == nullptr) {
                return setNullText();
            }
            setUtf16(value, std::char_traits<char16_t>::length(value));
        } else if constexpr (std::is_same_v<Pointee, char>) {
            if (value == nullptr) {
                return setNullText();
            }
            setNarrow(std::string_view(value));
        } else if constexpr (std::is_same_v<Pointee, char8_t>) {
            if (value == nullptr) {
                return setNullText();
            }
            setNarrow(std::string_view(reinterpret_cast<const char*>(value)));
        } else if constexpr (std::is_same_v<Pointee, wchar_t>) {
            if (value == nullptr) {
                return setNullText();
            }
            setWide(std::wstring_view(value));
        } else if constexpr (std::is_function_v<Pointee>) {
            // A function pointer does not convert to an object pointer with static_cast, hence the
            // separate branch.
            setPointer(reinterpret_cast<const void*>(value));
        } else {
            setPointer(static_cast<const void*>(value));
        }
    }

    void setSigned(std::int64_t value, int byteSize)
    {
        m_kind = Kind::SignedInt;
        m_signed = value;
        // The value is sign-extended to 64 bits, so -1 from an int becomes sixteen F digits in
        // hex; m_byteSize 4 tells how many bytes are really the argument's.
        m_unsigned = static_cast<std::uint64_t>(value);
        m_byteSize = byteSize;
    }
    void setUtf16(const char16_t* text, std::size_t length)
    {
        m_kind = Kind::Utf16Text;
        m_utf16 = std::u16string_view(text, length);
    }
    void setNarrow(std::string_view text)
    {
        m_kind = Kind::Utf8Text;
        m_utf8 = text;
    }
    void setWide(std::wstring_view text)
    {
        m_kind = Kind::WideText;
        m_wide = text;
    }
    // Null text reports Utf16Text whatever its pointer type, with an empty view; IsNullText tells
    // it from an empty string.
    void setNullText()
    {
        m_kind = Kind::Utf16Text;
        m_nullText = true;
    }
    void setPointer(const void* value)
    {
        m_kind = Kind::Pointer;
        m_unsigned = reinterpret_cast<std::uintptr_t>(value);
        m_signed = static_cast<std::int64_t>(m_unsigned);
        m_byteSize = sizeof(void*);
    }

    Kind m_kind = Kind::SignedInt;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    int m_byteSize = sizeof(int);
    double m_real = 0.0;
    std::u16string_view m_utf16;
    std::string_view m_utf8;
    std::wstring_view m_wide;
    bool m_nullText = false;
};
