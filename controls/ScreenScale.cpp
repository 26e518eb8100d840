/*
 * Holds the shared screen metrics, starting at values that leave layouts unscaled.
 */
#include "controls/ScreenScale.h"

int g_nScreenWidth = 1920;
int g_nScreenHeight = 1080;
double g_dScaleX = 1.0;
double g_dScaleY = 1.0;
double g_dScaleMean = 1.0;
int g_nScreenDpiY = 96;
CString g_strUiFontFace = u"黑体";
