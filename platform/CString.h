/*
 * Wraps a single std::u16string, so copying, moving and destruction follow the standard string and
 * two objects never share text. The inline operators compare and join directly on that string, and
 * raw pointers enter them through one helper that turns null into an empty view. Formatting builds
 * its result with FormatUtf16 and then replaces or extends the same string. Pointers and views
 * handed out by the accessors refer to the object's own storage, so they last only until the text
 * is next changed or the object ends.
 */
#pragma once

// The program's text: UTF-16 code units (char16_t), positions and lengths in code units, the
// operations and index rules of the text class the program was written against (out-of-range
// positions are clamped, searches return -1). UTF-8 and wchar_t text only at the edges:
// FromUtf8/ToUtf8, FromWide/ToWide.

#include "platform/TextFormat.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class CString
{
public:
    CString() = default;
    CString(const char16_t* text);
    CString(const char16_t* text, int length);
    // Explicit, so a lone character is not turned into a text by an implicit conversion; joining a
    // character to a text has its own operators below.
    explicit CString(char16_t ch, int repeat = 1);
    CString(const std::u16string& text) : m_text(text) {}
    CString(std::u16string&& text) : m_text(std::move(text)) {}
    explicit CString(std::u16string_view text) : m_text(text) {}
    // Explicit because the bytes are decoded as UTF-8: narrow text has to be converted on purpose.
    explicit CString(const char* utf8);
    explicit CString(const wchar_t* wide);

    static CString FromUtf8(std::string_view utf8);
    static CString FromWide(std::wstring_view wide);
    std::string ToUtf8() const;
    std::wstring ToWide() const;

    // A character outside the basic plane takes two code units, so a text of one emoji has length
    // 2.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char16_t GetAt(int index) const;
    void SetAt(int index, char16_t ch);
    char16_t operator[](int index) const { return GetAt(index); }
    // Never null and always NUL-terminated, even for an empty text. The pointer must not be kept
    // across a change of the text.
    LPCTSTR GetString() const { return m_text.c_str(); }
    // Lets a CString go straight into calls that take LPCTSTR, such as Compare and Find here. A
    // receiver that stops at the first NUL loses whatever follows an embedded one; View keeps the
    // length and so the rest.
    operator LPCTSTR() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }
    std::u16string_view View() const { return m_text; }

    CString& operator=(const char16_t* text);
    CString& operator=(char16_t ch);
    CString& operator+=(const CString& text);
    CString& operator+=(const char16_t* text);
    CString& operator+=(char16_t ch);

    // Ordinal comparisons; NoCase folds ASCII letters only.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    int Find(char16_t ch, int start = 0) const;
    int Find(LPCTSTR text, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(LPCTSTR chars) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString Tokenize(LPCTSTR delimiters, int& start) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char16_t ch);
    CString& Trim(LPCTSTR chars);
    CString& TrimLeft();
    CString& TrimLeft(char16_t ch);
    CString& TrimLeft(LPCTSTR chars);
    CString& TrimRight();
    CString& TrimRight(char16_t ch);
    CString& TrimRight(LPCTSTR chars);

    int Replace(char16_t oldCh, char16_t newCh);
    int Replace(LPCTSTR oldText, LPCTSTR newText);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);

    // Raw access for calls that fill a character buffer; ReleaseBuffer(-1) takes the length up
    // to the first NUL.
    LPTSTR GetBuffer(int minLength = 0);
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // printf-shaped, type-safe: see platform/TextFormat.h for how mismatches are rendered.
    template <typename... Args> void Format(const CString& format, const Args&... args)
    {
        // The result is complete before m_text is assigned, so the object's own text can be among
        // the arguments.
        m_text = FormatUtf16(format.View(), args...);
    }
    template <typename... Args> void AppendFormat(const CString& format, const Args&... args)
    {
        m_text += FormatUtf16(format.View(), args...);
    }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    // An exact match for a text and a pointer. Without it, the implicit conversions in both
    // directions would compete, and one of them compares addresses instead of characters.
    friend bool operator==(const CString& a, const char16_t* b) { return a.View() == view(b); }
    friend bool operator==(const char16_t* a, const CString& b) { return view(a) == b.View(); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator!=(const char16_t* a, const CString& b) { return !(a == b); }
    // Ordered by code unit value: "Z" (0x5A) comes before "a" (0x61), and a prefix comes before
    // the longer text.
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator<(const CString& a, const char16_t* b) { return a.View() < view(b); }
    friend bool operator<(const char16_t* a, const CString& b) { return view(a) < b.View(); }
    friend bool operator>(const CString& a, const CString& b) { return b < a; }
    friend bool operator>(const CString& a, const char16_t* b) { return a.View() > view(b); }
    friend bool operator>(const char16_t* a, const CString& b) { return view(a) > b.View(); }
    // Derived from < alone, which is enough because any two texts are either equal or ordered.
    friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const char16_t* b)
    {
        // A null pointer adds nothing, as view turns it into an empty view.
        return CString(a.m_text + std::u16string(view(b)));
    }
    friend CString operator+(const char16_t* a, const CString& b)
    {
        return CString(std::u16string(view(a)) + b.m_text);
    }
    // Needed as its own overload: otherwise the CString could convert to a pointer and the
    // character would be added to it as an offset.
    friend CString operator+(const CString& a, char16_t b) { return CString(a.m_text + b); }
    friend CString operator+(char16_t a, const CString& b) { return CString(a + b.m_text); }

private:
    // Building a view from a null pointer is undefined, since its length is found by scanning for
    // the NUL. Null therefore counts as an empty text in the operators above.
    static std::u16string_view view(const char16_t* text)
    {
        return text ? std::u16string_view(text) : std::u16string_view();
    }
    static bool isTrimSpace(char16_t ch);
    template <typename Predicate> CString& trimLeftWhile(Predicate predicate);
    template <typename Predicate> CString& trimRightWhile(Predicate predicate);

    std::u16string m_text;
};

// Writes the text as UTF-8 (test output, logs).
std::ostream& operator<<(std::ostream& stream, const CString& text);

// Lets CString be a key in unordered containers. It hashes the same string that operator==
// compares, so equal texts have equal hashes.
template <> struct std::hash<CString>
{
    std::size_t operator()(const CString& text) const noexcept
    {
        return std::hash<std::u16string>()(text.Str());
    }
};
