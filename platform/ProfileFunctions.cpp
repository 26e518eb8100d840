/*
 * Looks up one value in an INI file by reading and scanning the file afresh on each call, so an
 * edit shows at the next one. GetPrivateProfileString does the work: readText decodes the file to
 * UTF-16, findValue walks its lines, and the result is cut to the caller's buffer.
 * GetPrivateProfileInt takes the same path with an empty default and converts the text it gets.
 */
#include "platform/ProfileFunctions.h"

#include "platform/FileSystem.h"
#include "platform/NumberParsing.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// Settings files are small; anything larger is not one of ours.
constexpr std::size_t kMaxFileSize = 1 << 20;

// Gives no value only when the file cannot be opened; an empty file gives empty text.
std::optional<std::u16string> readText(LPCTSTR fileName)
{
    std::ifstream stream(ToSystemPath(fileName), std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    stream.seekg(0, std::ios::end);
    // tellg returns -1 on failure, which would become an enormous size without the lower bound of
    // 0.
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(stream.tellg(), 0));
    stream.seekg(0, std::ios::beg);
    std::string bytes(std::min(size, kMaxFileSize), '\0');
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        // Pairs are joined low byte first, so 41 00 is 'A'; an odd last byte is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        return text;
    }
    // Left in place, the mark would precede a '[' on the first line and hide that section.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes.erase(0, 3);
    }
    return Utf8ToUtf16(bytes);
}

CString trimmed(std::u16string_view text)
{
    CString result(text);
    result.Trim(u" \t\r\n");
    return result;
}

std::optional<CString> findValue(const std::u16string& text, const CString& section, const CString& key)
{
    bool inSection = false;
    std::size_t pos = 0;
    // The comparison includes the end so that a last line without a newline is read; pos then
    // becomes size + 1 and the loop stops.
    while (pos <= text.size()) {
        std::size_t end = text.find(u'\n', pos);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        const CString line = trimmed(std::u16string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (line.IsEmpty() || line[0] == u';') {
            continue;
        }
        if (line[0] == u'[') {
            // Without a closing bracket the rest of the line is the name: "[Main" reads as "Main".
            const int close = line.Find(u']');
            const CString name = trimmed(line.Mid(1, close < 0 ? line.GetLength() - 1 : close - 1).View());
            if (inSection) {
                return std::nullopt; // first section of that name only
            }
            inSection = name.CompareNoCase(section) == 0;
            continue;
        }
        // The first '=' splits the line, so "a=b=c" has the value "b=c".
        const int equals = line.Find(u'=');
        if (!inSection || equals < 0) {
            continue;
        }
        if (trimmed(line.Left(equals).View()).CompareNoCase(key) != 0) {
            continue;
        }
        CString value = trimmed(line.Mid(equals + 1).View());
        const int length = value.GetLength();
        // The length test keeps a lone quote from matching itself. Blanks inside the quotes
        // survive, since trimming came first.
        if (length >= 2 && (value[0] == u'"' || value[0] == u'\'') && value[length - 1] == value[0]) {
            value = value.Mid(1, length - 2);
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName)
{
    if (!buffer || size == 0) {
        return 0;
    }
    CString result = CString(defaultValue).TrimRight(u' ');
    if (section && key) {
        if (const auto text = readText(fileName)) {
            if (const auto value = findValue(*text, section, key)) {
                result = *value;
            }
        } else {
            SetLastError(ERROR_FILE_NOT_FOUND);
        }
    }
    // One place is kept for the terminator: "abcdef" with size 4 gives "abc" and returns 3.
    const DWORD length = std::min<DWORD>(static_cast<DWORD>(result.GetLength()), size - 1);
    std::copy_n(result.GetString(), length, buffer);
    buffer[length] = 0;
    return length;
}

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName)
{
    char16_t buffer[64];
    // With an empty default, 0 means missing or empty, and both give the caller's default.
    if (GetPrivateProfileString(section, key, u"", buffer, 64, fileName) == 0) {
        return static_cast<UINT>(defaultValue);
    }
    const CString value(buffer);
    const int first = value.FindOneOf(u"0123456789");
    // The first digit must lead the value or follow a single '-': "12abc" gives 12, but "+5" and
    // "x5" give the default.
    if (first < 0 || (first > 0 && !(first == 1 && value[0] == u'-'))) {
        return static_cast<UINT>(defaultValue);
    }
    return static_cast<UINT>(_wtoi(buffer));
}
