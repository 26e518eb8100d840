#pragma once

// Reading INI files ("[Section]" then "Key=Value" lines) in the private-profile shape. Sections
// and keys match without regard to ASCII case, the first occurrence wins, values are trimmed and
// lose one pair of surrounding quotes, lines starting with ';' are comments. Files may be UTF-8
// (with or without BOM) or UTF-16LE with BOM. The program never writes these files.

#include "platform/CString.h"

// Copies the value (or the default, when the file, section or key is missing) into buffer,
// cut to size - 1 characters and NUL-terminated; returns the number of characters copied.
DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName);
// The leading decimal number of the value; the default when missing or not a number.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);

inline DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                                      DWORD size, LPCWSTR fileName)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, fileName);
}
inline UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName)
{
    return GetPrivateProfileInt(section, key, defaultValue, fileName);
}
