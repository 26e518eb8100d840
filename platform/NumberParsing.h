#pragma once

// Leading-number parsing of UTF-16 text in the program's shapes: leading white space, an optional
// sign, then as many characters as form a number; no number gives 0. Integers saturate at their
// range; reals always read '.' as the decimal point, whatever the process locale says.

#include "platform/WinTypes.h"

int _wtoi(LPCWSTR text);
LONG _wtol(LPCWSTR text);
__int64 _wtoi64(LPCWSTR text);
double _wtof(LPCWSTR text);

// Whole-text reading, for numbers a user types or a file holds: the text must be one number and
// nothing else, so "1e3" is 1000 and never 1, and "50,5", "12 s", "nan", "inf" are not numbers.
// Blanks around the number are allowed. Full-width digits, sign, point and exponent letter (what
// a Chinese input method types) read as their ASCII forms: the same number as the one shown. A
// real may carry an exponent; "-0" reads as 0, so no field ever shows "-0.00". The value is
// written only for kWholeNumber.
enum eWholeNumber
{
    kWholeNumber = 0,
    kNoNumberText = 1,   // empty or only blanks
    kNotANumber = 2,     // anything else than one decimal number
    kNumberOverflow = 3, // a number, but beyond what a double (or an int) holds, or below its precision
    kNotWholeNumber = 4  // ReadWholeInteger: a real with a fraction
};
int ReadWholeReal(LPCWSTR text, double& value);
// Digits, or a real whose value is whole ("1e3", "12.0"), inside the int range.
int ReadWholeInteger(LPCWSTR text, int& value);
// The decimals a number ReadWholeReal takes shows when written out without an exponent: the
// digits after its point less its exponent ("2.50" 2, "1e-3" 3, "1.5e3" 0, "１２．５" 1), never
// below 0; 0 for a text that is not a number.
int WholeRealDecimals(LPCWSTR text);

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
