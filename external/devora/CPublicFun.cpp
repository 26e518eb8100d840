/*
 * Stores and loads a string as a 4-byte little-endian count of UTF-16 units followed by two bytes
 * per unit, low byte first, with no terminator; "AB" becomes 02 00 00 00 41 00 42 00.
 */
#include "external/devora/CPublicFun.h"

#include <string>
#include <vector>

BOOL CPublicFun::WriteStringToFile(CFile* file, const CString& text)
{
    // A string over the limit is refused before anything is written, matching the limit the reader
    // applies.
    if (file == nullptr || text.GetLength() > kMaxStringUnits) {
        return FALSE;
    }
    const auto count = static_cast<uint32_t>(text.GetLength());
    std::vector<unsigned char> bytes;
    bytes.reserve(4 + 2 * static_cast<size_t>(count));
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>((count >> shift) & 0xFFu));
    }
    for (char16_t unit : text.View()) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFFu));
        bytes.push_back(static_cast<unsigned char>((unit >> 8) & 0xFFu));
    }
    return file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// An empty result can mean either a stored empty string or a failed read; the two-argument form
// tells them apart.
CString CPublicFun::ReadStringFromFile(CFile* file)
{
    CString text;
    return ReadStringFromFile(file, &text) ? text : CString();
}

BOOL CPublicFun::ReadStringFromFile(CFile* file, CString* text)
{
    if (file == nullptr || text == nullptr) {
        return FALSE;
    }
    const ULONGLONG start = file->GetPosition();
    // A failed read seeks back to where it began and leaves *text untouched.
    const auto fail = [&] {
        file->Seek(static_cast<LONGLONG>(start), CFile::begin);
        return FALSE;
    };
    unsigned char header[4] = {};
    if (file->Read(header, 4) != 4) {
        return fail();
    }
    const auto count =
        static_cast<int32_t>(static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
                             static_cast<uint32_t>(header[2]) << 16 | static_cast<uint32_t>(header[3]) << 24);
    const ULONGLONG length = file->GetLength();
    const ULONGLONG position = file->GetPosition();
    const ULONGLONG remaining = length > position ? length - position : 0;
    // The count is checked before memory is sized from it: FF FF FF FF reads as -1 and is refused,
    // and a count of 5 needs 10 bytes, so 8 remaining bytes fail.
    if (count < 0 || count > kMaxStringUnits || static_cast<ULONGLONG>(count) * 2 > remaining) {
        return fail();
    }
    std::vector<unsigned char> bytes(2 * static_cast<size_t>(count));
    if (count > 0 && file->Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) {
        return fail();
    }
    std::u16string units(static_cast<size_t>(count), u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    *text = CString(std::move(units));
    return TRUE;
}
