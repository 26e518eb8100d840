#pragma once

#include "platform/CFile.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// Strings in the program's binary files: a little-endian int32 count of UTF-16 units,
// then the units, little-endian.
class CPublicFun
{
public:
    // A longer count is taken as damage, never as an allocation request.
    static constexpr int kMaxStringUnits = 1 << 20;

    static BOOL WriteStringToFile(CFile* file, const CString& text);
    // Empty text on failure; the overload below tells a failure from an empty string.
    static CString ReadStringFromFile(CFile* file);
    // On failure (negative or oversized count, count beyond the end of the file, short
    // read) returns FALSE and puts the file position back where it was.
    static BOOL ReadStringFromFile(CFile* file, CString* text);
};
