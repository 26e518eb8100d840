#pragma once

// Conversions between the program's UTF-16 text and the UTF-8 / UTF-32 text of the system.
// Malformed input (bad UTF-8, lone surrogates, code points past U+10FFFF) becomes U+FFFD,
// so a damaged file name or setting is shown rather than dropped.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view text);

// Appends one code point as UTF-16; invalid code points append U+FFFD.
void AppendCodePoint(std::u16string& out, char32_t codePoint);
