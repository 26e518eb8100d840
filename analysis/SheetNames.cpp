/*
 * Makes names a workbook accepts and adds sheets under them. MakeValidSheetName cleans and
 * shortens the text; AddUniqueSheet tries that name first and then numbered forms of it, leaving
 * it to the book to refuse a name already in use. Lengths are counted in characters, with a
 * surrogate pair as one.
 */
#include "analysis/SheetNames.h"

#include "external/libxl/libxl.h"

#include <algorithm>

namespace {

constexpr int kMaxNumberedAttempts = 1000;

bool IsForbiddenInSheetName(char16_t ch)
{
    return ch < 0x20 || ch == u'[' || ch == u']' || ch == u':' || ch == u'*' || ch == u'?' || ch == u'/' ||
           ch == u'\\';
}

bool IsLowSurrogate(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// The first `characters` characters, a surrogate pair counting as one.
CString CutToCharacters(const CString& text, int characters)
{
    const std::u16string& units = text.Str();
    size_t end = 0;
    for (int counted = 0; end < units.size() && counted < characters; ++counted) {
        ++end;
        // A low surrogate belongs to the unit just taken, so it is taken along without being
        // counted, and the cut cannot split a pair.
        if (end < units.size() && IsLowSurrogate(units[end])) {
            ++end;
        }
    }
    return CString(units.substr(0, end));
}

int CountCharacters(const CString& text)
{
    const std::u16string& units = text.Str();
    return static_cast<int>(
        std::count_if(units.begin(), units.end(), [](char16_t ch) { return !IsLowSurrogate(ch); }));
}

bool IsReserved(const CString& name, const std::vector<CString>& reserved)
{
    return std::any_of(reserved.begin(), reserved.end(),
                       [&](const CString& other) { return name.CompareNoCase(other) == 0; });
}

CString NumberedName(const CString& base, int number)
{
    CString suffix;
    suffix.Format(u" (%d)", number);
    // The suffix takes its room from the base: " (2)" leaves 27 characters, " (10)" leaves 26.
    CString name = CutToCharacters(base, kMaxSheetNameLength - CountCharacters(suffix));
    if (!name.IsEmpty() && name[name.GetLength() - 1] == u'\'') {
        name.SetAt(name.GetLength() - 1, u'_');
    }
    return name + suffix;
}

} // namespace

CString MakeValidSheetName(const CString& text)
{
    CString name = text;
    for (int i = 0; i < name.GetLength(); ++i) {
        if (IsForbiddenInSheetName(name[i])) {
            name.SetAt(i, u'_');
        }
    }
    // The cut comes before the apostrophe checks because it can make an apostrophe from the middle
    // of the text the last character.
    name = CutToCharacters(name, kMaxSheetNameLength);
    if (name.IsEmpty()) {
        return CString(u"_");
    }
    if (name[0] == u'\'') {
        name.SetAt(0, u'_');
    }
    if (name[name.GetLength() - 1] == u'\'') {
        name.SetAt(name.GetLength() - 1, u'_');
    }
    return name;
}

libxl::Sheet* AddUniqueSheet(libxl::Book* book, const CString& text, const std::vector<CString>& reserved)
{
    const CString base = MakeValidSheetName(text);
    // A reserved name is not offered to the book, which would accept it as long as the sheet it is
    // kept for does not exist.
    if (!IsReserved(base, reserved)) {
        if (libxl::Sheet* sheet = book->addSheet(base)) {
            return sheet;
        }
    }
    // Numbering starts at 2 because the plain name counts as the first.
    for (int number = 2; number <= kMaxNumberedAttempts; ++number) {
        const CString name = NumberedName(base, number);
        if (IsReserved(name, reserved)) {
            continue;
        }
        if (libxl::Sheet* sheet = book->addSheet(name)) {
            return sheet;
        }
    }
    return nullptr;
}
