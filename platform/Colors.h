#pragma once

// Two colour encodings meet in the program: COLORREF is 0x00BBGGRR (red in the low byte), the
// ARGB value of the anti-aliased drawing calls is 0xAARRGGBB. Convert only with these helpers.

#include "platform/WinTypes.h"

typedef DWORD COLORREF;
typedef DWORD ARGB;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b)
{
    return static_cast<COLORREF>((r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16));
}
constexpr BYTE GetRValue(COLORREF color)
{
    return static_cast<BYTE>(color & 0xFFu);
}
constexpr BYTE GetGValue(COLORREF color)
{
    return static_cast<BYTE>((color >> 8) & 0xFFu);
}
constexpr BYTE GetBValue(COLORREF color)
{
    return static_cast<BYTE>((color >> 16) & 0xFFu);
}

constexpr ARGB MakeARGB(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return static_cast<ARGB>(((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu));
}
constexpr BYTE ArgbAlpha(ARGB color)
{
    return static_cast<BYTE>(color >> 24);
}
constexpr BYTE ArgbRed(ARGB color)
{
    return static_cast<BYTE>((color >> 16) & 0xFFu);
}
constexpr BYTE ArgbGreen(ARGB color)
{
    return static_cast<BYTE>((color >> 8) & 0xFFu);
}
constexpr BYTE ArgbBlue(ARGB color)
{
    return static_cast<BYTE>(color & 0xFFu);
}

constexpr ARGB ColorRefToArgb(COLORREF color, unsigned alpha = 255)
{
    return MakeARGB(alpha, GetRValue(color), GetGValue(color), GetBValue(color));
}
// The alpha byte is dropped: COLORREF has none.
constexpr COLORREF ArgbToColorRef(ARGB color)
{
    return RGB(ArgbRed(color), ArgbGreen(color), ArgbBlue(color));
}
