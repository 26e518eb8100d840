#pragma once

#include "platform/CString.h"

// Screen metrics shared by every window (set at start-up by the application object).
// Layouts are designed for 1920 x 1030 pixels.
extern int g_nScreenWidth;
extern int g_nScreenHeight;
extern double g_dScaleX;
extern double g_dScaleY;
extern double g_dScaleMean;
extern int g_nScreenDpiY;
extern CString g_strUiFontFace;

inline int ScaleX(double value)
{
    return static_cast<int>(value * g_dScaleX);
}
inline int ScaleY(double value)
{
    return static_cast<int>(value * g_dScaleY);
}
inline int ScaleMean(double value)
{
    return static_cast<int>(value * g_dScaleMean);
}
