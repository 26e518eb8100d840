#pragma once

// Leading-number parsing of UTF-16 text in the program's shapes: leading white space, an optional
// sign, then as many characters as form a number; no number gives 0. Integers saturate at their
// range; reals always read '.' as the decimal point, whatever the process locale says.

#include "platform/WinTypes.h"

int _wtoi(LPCWSTR text);
LONG _wtol(LPCWSTR text);
__int64 _wtoi64(LPCWSTR text);
double _wtof(LPCWSTR text);

// The narrow forms the program also uses on UTF-8 text; same rules.
int AmploraAtoi(const char* text);
double AmploraAtof(const char* text);

inline int _ttoi(LPCTSTR text)
{
    return _wtoi(text);
}
inline double _ttof(LPCTSTR text)
{
    return _wtof(text);
}
inline double _tstof(LPCTSTR text)
{
    return _wtof(text);
}
inline __int64 _ttoi64(LPCTSTR text)
{
    return _wtoi64(text);
}
