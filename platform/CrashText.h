#pragma once

// Fixed-size UTF-16 text the crash logger builds its report pieces in. It never allocates, so
// it may be used inside a signal handler; text that does not fit is cut off.

#include <cstddef>
#include <cstdint>

class CrashText
{
public:
    static constexpr std::size_t kCapacity = 1024;

    void Clear() { m_length = 0; }
    // UTF-8 in, UTF-16 stored.
    CrashText& Utf8(const char* text);
    CrashText& Ascii(const char* text, std::size_t length);
    // Upper-case hex, at least `width` digits.
    CrashText& Hex(std::uint64_t value, int width);
    // Decimal, at least `width` digits, padded with `pad`.
    CrashText& Decimal(std::uint64_t value, int width, char pad = '0');

    const char16_t* Data() const { return m_text; }
    std::size_t Length() const { return m_length; }
    std::size_t ByteCount() const { return m_length * sizeof(char16_t); }
    // The text as UTF-8 into `out` (for printing); returns the bytes written.
    std::size_t ToUtf8(char* out, std::size_t capacity) const;

private:
    void Put(char16_t unit);

    char16_t m_text[kCapacity];
    std::size_t m_length = 0;
};
