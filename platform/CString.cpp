/*
 * Implements a UTF-16 string on top of std::u16string, where lengths and indexes count 16-bit
 * units rather than characters. Raw text pointers pass through viewOf, or a null check in the
 * constructors, so null acts as empty text. Searches return -1 when nothing is found, and most
 * editing methods clamp their positions instead of failing. Trimming shares two templates that
 * take a predicate, and GetBuffer and ReleaseBuffer bracket direct writes into the storage.
 */
#include "platform/CString.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <ostream>

namespace {

char16_t asciiUpper(char16_t c)
{
    // Only a to z change; accented and other letters pass through, so the result does not depend
    // on the locale.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}
char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

std::u16string_view viewOf(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

} // namespace

CString::CString(const char16_t* text) : m_text(viewOf(text)) {}

CString::CString(const char16_t* text, int length)
{
    // A null pointer or a length of zero or less leaves the string empty. Otherwise exactly that
    // many units are copied, embedded NULs included, so the source must hold them all.
    if (text && length > 0) {
        m_text.assign(text, static_cast<std::size_t>(length));
    }
}

CString::CString(char16_t ch, int repeat)
{
    if (repeat > 0) {
        m_text.assign(static_cast<std::size_t>(repeat), ch);
    }
}

CString::CString(const char* utf8) : m_text(utf8 ? Utf8ToUtf16(utf8) : std::u16string()) {}

CString::CString(const wchar_t* wide) : m_text(wide ? WideToUtf16(wide) : std::u16string()) {}

CString CString::FromUtf8(std::string_view utf8)
{
    return CString(Utf8ToUtf16(utf8));
}

CString CString::FromWide(std::wstring_view wide)
{
    return CString(WideToUtf16(wide));
}

std::string CString::ToUtf8() const
{
    return Utf16ToUtf8(m_text);
}

std::wstring CString::ToWide() const
{
    return Utf16ToWide(m_text);
}

char16_t CString::GetAt(int index) const
{
    // An index out of range reads as NUL, which a caller cannot tell from a NUL stored in the
    // text.
    if (index < 0 || index >= GetLength()) {
        return 0;
    }
    return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char16_t ch)
{
    if (index >= 0 && index < GetLength()) {
        m_text[static_cast<std::size_t>(index)] = ch;
    }
}

CString& CString::operator=(const char16_t* text)
{
    m_text = viewOf(text);
    return *this;
}

CString& CString::operator=(char16_t ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char16_t* text)
{
    m_text += viewOf(text);
    return *this;
}

CString& CString::operator+=(char16_t ch)
{
    m_text += ch;
    return *this;
}

int CString::Compare(LPCTSTR text) const
{
    const int result = View().compare(viewOf(text));
    // Reduced to -1, 0 or 1, since the library promises only the sign.
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CString::CompareNoCase(LPCTSTR text) const
{
    const std::u16string_view other = viewOf(text);
    const std::size_t common = std::min(m_text.size(), other.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Both sides are lowered, which also settles the order against signs between Z and a: an
        // underscore sorts before every letter.
        const char16_t a = asciiLower(m_text[i]);
        const char16_t b = asciiLower(other[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    // With the common part equal, the shorter text comes first: "ab" against "ABC" gives -1.
    return m_text.size() == other.size() ? 0 : m_text.size() < other.size() ? -1 : 1;
}

int CString::Find(char16_t ch, int start) const
{
    if (start < 0 || start >= GetLength()) {
        return -1;
    }
    const std::size_t found = m_text.find(ch, static_cast<std::size_t>(start));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

int CString::Find(LPCTSTR text, int start) const
{
    // Unlike the single-character search, a start equal to the length is allowed, because empty
    // text is found there.
    if (start < 0 || start > GetLength()) {
        return -1;
    }
    const std::size_t found = m_text.find(viewOf(text), static_cast<std::size_t>(start));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

int CString::ReverseFind(char16_t ch) const
{
    const std::size_t found = m_text.rfind(ch);
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

int CString::FindOneOf(LPCTSTR chars) const
{
    const std::u16string_view set = viewOf(chars);
    if (set.empty()) {
        return -1;
    }
    const std::size_t found = m_text.find_first_of(set);
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

CString CString::Mid(int first) const
{
    // The full length is more than enough as a count; the other overload cuts it to what remains.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // Relies on first being clamped already, so the remainder cannot be negative. Mid(2, 10) of
    // "abcde" takes 3 units and gives "cde".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::Tokenize(LPCTSTR delimiters, int& start) const
{
    const std::u16string_view set = viewOf(delimiters);
    // A start of -1 marks the end. An empty token is returned only with it, so callers loop until
    // start is negative.
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    // Without delimiters the rest is one token, and the next call ends the walk.
    if (set.empty()) {
        CString rest = Mid(start);
        start = GetLength();
        return rest;
    }
    // Leading delimiters are skipped, so runs of them yield no empty tokens. For ",a,,b" split at
    // commas from 0, the first call returns "a" and sets start to 3, the second returns "b" and
    // sets it to 5, and the third sets -1.
    const std::size_t begin = m_text.find_first_not_of(set, static_cast<std::size_t>(start));
    if (begin == std::u16string::npos) {
        start = -1;
        return CString();
    }
    std::size_t end = m_text.find_first_of(set, begin);
    if (end == std::u16string::npos) {
        end = m_text.size();
    }
    // Steps past the delimiter just found, but not beyond the end when the token was the last one.
    start = static_cast<int>(std::min(end + 1, m_text.size()));
    return CString(m_text.substr(begin, end - begin));
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), asciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), asciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

bool CString::isTrimSpace(char16_t ch)
{
    // Besides the ASCII blanks this covers next line, no-break space and the ideographic space.
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r') || ch == 0x85 || ch == 0xA0 || ch == 0x3000;
}

template <typename Predicate> CString& CString::trimLeftWhile(Predicate predicate)
{
    std::size_t begin = 0;
    while (begin < m_text.size() && predicate(m_text[begin])) {
        ++begin;
    }
    // Counts first and erases once, so the remaining text is shifted a single time.
    m_text.erase(0, begin);
    return *this;
}

template <typename Predicate> CString& CString::trimRightWhile(Predicate predicate)
{
    std::size_t end = m_text.size();
    // The end > 0 test comes first, so text made up wholly of trimmed characters stops at empty
    // and never reads before the start.
    while (end > 0 && predicate(m_text[end - 1])) {
        --end;
    }
    m_text.erase(end);
    return *this;
}

CString& CString::Trim()
{
    return TrimLeft().TrimRight();
}
CString& CString::Trim(char16_t ch)
{
    return TrimLeft(ch).TrimRight(ch);
}
CString& CString::Trim(LPCTSTR chars)
{
    return TrimLeft(chars).TrimRight(chars);
}
CString& CString::TrimLeft()
{
    return trimLeftWhile(isTrimSpace);
}
CString& CString::TrimLeft(char16_t ch)
{
    return trimLeftWhile([ch](char16_t c) { return c == ch; });
}
CString& CString::TrimLeft(LPCTSTR chars)
{
    const std::u16string_view set = viewOf(chars);
    // The argument is a set of characters, not a prefix: trimming "ab" from "baabc" leaves "c".
    return trimLeftWhile([set](char16_t c) { return set.find(c) != std::u16string_view::npos; });
}
CString& CString::TrimRight()
{
    return trimRightWhile(isTrimSpace);
}
CString& CString::TrimRight(char16_t ch)
{
    return trimRightWhile([ch](char16_t c) { return c == ch; });
}
CString& CString::TrimRight(LPCTSTR chars)
{
    const std::u16string_view set = viewOf(chars);
    return trimRightWhile([set](char16_t c) { return set.find(c) != std::u16string_view::npos; });
}

int CString::Replace(char16_t oldCh, char16_t newCh)
{
    int count = 0;
    for (char16_t& c : m_text) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText)
{
    const std::u16string_view from = viewOf(oldText);
    const std::u16string_view to = viewOf(newText);
    // Empty text would match at every position without moving forward, so it replaces nothing.
    if (from.empty()) {
        return 0;
    }
    // Built separately and swapped in at the end, so either argument may point into this string
    // while it is being read.
    std::u16string result;
    int count = 0;
    std::size_t pos = 0;
    // The search resumes after each match in the original text, so inserted text is not searched
    // again. Replacing "aa" with "b" in "aaa" gives "ba" and a count of 1.
    for (std::size_t found; (found = m_text.find(from, pos)) != std::u16string::npos;
         pos = found + from.size()) {
        result.append(m_text, pos, found - pos);
        result.append(to);
        ++count;
    }
    result.append(m_text, pos);
    m_text = std::move(result);
    return count;
}

int CString::Remove(char16_t ch)
{
    const auto removed = std::erase(m_text, ch);
    return static_cast<int>(removed);
}

int CString::Insert(int index, char16_t ch)
{
    // A negative index inserts at the front, and one past the end appends.
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCTSTR text)
{
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), viewOf(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0) {
        // The count is not shortened when the index is raised: Delete(-2, 3) on "abcdef" removes
        // "abc".
        index = 0;
    }
    if (index < GetLength() && count > 0) {
        m_text.erase(static_cast<std::size_t>(index),
                     static_cast<std::size_t>(std::min(count, GetLength() - index)));
    }
    return GetLength();
}

LPTSTR CString::GetBuffer(int minLength)
{
    // Grows but never shrinks, and the NUL padding counts towards the length until ReleaseBuffer
    // is called. The pointer stays good only until the string is next changed in size.
    if (minLength > GetLength()) {
        m_text.resize(static_cast<std::size_t>(minLength), u'\0');
    }
    return m_text.data();
}

LPTSTR CString::GetBufferSetLength(int length)
{
    // Sets the length exactly, cutting longer text or padding with NULs; a negative length counts
    // as 0.
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)), u'\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means the writer left a NUL-terminated text: after GetBuffer(10) and
    // writing "abc" with its NUL, the length becomes 3. A given length only cuts, and one beyond
    // the buffer is ignored.
    if (newLength < 0) {
        const std::size_t nul = m_text.find(u'\0');
        if (nul != std::u16string::npos) {
            m_text.resize(nul);
        }
    } else if (static_cast<std::size_t>(newLength) <= m_text.size()) {
        m_text.resize(static_cast<std::size_t>(newLength));
    }
}

std::ostream& operator<<(std::ostream& stream, const CString& text)
{
    return stream << text.ToUtf8();
}
