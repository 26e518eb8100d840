/*
 * Builds short UTF-16 text piece by piece and turns it back into UTF-8 on request. The appending
 * methods pass single units to Put, which alone guards the fixed buffer, and return the object so
 * calls can be chained. Text piles up until the length is reset, and no terminator is stored, so
 * readers must go by the length.
 */
#include "platform/CrashText.h"

void CrashText::Put(char16_t unit)
{
    // Units that no longer fit are dropped silently, so callers need no check for room.
    if (m_length < kCapacity) {
        m_text[m_length++] = unit;
    }
}

CrashText& CrashText::Utf8(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes) {
        std::uint32_t code = *bytes++;
        int follow = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        code &= follow == 3 ? 0x07u : follow == 2 ? 0x0Fu : follow == 1 ? 0x1Fu : 0x7Fu;
        // The terminating zero is not a continuation byte, so a sequence cut short ends here
        // instead of running past the text.
        for (; follow > 0 && (*bytes & 0xC0) == 0x80; --follow) {
            code = (code << 6) | (*bytes++ & 0x3Fu);
        }
        if (code >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into
            // 0xD83D and 0xDE00.
            code -= 0x10000;
            Put(static_cast<char16_t>(0xD800 + (code >> 10)));
            Put(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            Put(static_cast<char16_t>(code));
        }
    }
    return *this;
}

CrashText& CrashText::Ascii(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length && text[i]; ++i) {
        Put(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
    }
    return *this;
}

CrashText& CrashText::Hex(std::uint64_t value, int width)
{
    // Sixteen digits hold any 64-bit value. They are produced lowest first and put in reverse, so
    // 0x1F at width 4 becomes 001F.
    char digits[16];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = count; i < width; ++i) {
        Put(u'0');
    }
    while (count > 0) {
        Put(static_cast<char16_t>(digits[--count]));
    }
    return *this;
}

CrashText& CrashText::Decimal(std::uint64_t value, int width, char pad)
{
    // Twenty digits are enough for the largest 64-bit value; the do loop gives zero its one digit.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) {
        Put(static_cast<char16_t>(pad));
    }
    while (count > 0) {
        Put(static_cast<char16_t>(digits[--count]));
    }
    return *this;
}

std::size_t CrashText::ToUtf8(char* out, std::size_t capacity) const
{
    std::size_t used = 0;
    // Bytes beyond the capacity are dropped, and no terminator is added.
    auto emit = [&](unsigned value) {
        if (used < capacity) {
            out[used++] = static_cast<char>(value);
        }
    };
    for (std::size_t i = 0; i < m_length; ++i) {
        std::uint32_t code = m_text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < m_length) {
            code = 0x10000 + ((code - 0xD800) << 10) + (m_text[++i] - 0xDC00);
        }
        if (code < 0x80) {
            emit(code);
        } else if (code < 0x800) {
            emit(0xC0 | (code >> 6));
            emit(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            emit(0xE0 | (code >> 12));
            emit(0x80 | ((code >> 6) & 0x3F));
            emit(0x80 | (code & 0x3F));
        } else {
            emit(0xF0 | (code >> 18));
            emit(0x80 | ((code >> 12) & 0x3F));
            emit(0x80 | ((code >> 6) & 0x3F));
            emit(0x80 | (code & 0x3F));
        }
    }
    return used;
}
