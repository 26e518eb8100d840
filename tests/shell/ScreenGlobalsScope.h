#pragma once

// The screen metrics and interface face that start-up sets for every window, put back as they
// were when the scope ends: a test that starts the program leaves the next test its defaults.

#include "controls/ScreenScale.h"
#include "platform/DesktopFunctions.h"
#include "tests/support/RestoreOnExit.h"

class ScreenGlobalsScope
{
public:
    ScreenGlobalsScope() = default;
    ~ScreenGlobalsScope() { SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0}); }
    ScreenGlobalsScope(const ScreenGlobalsScope&) = delete;
    ScreenGlobalsScope& operator=(const ScreenGlobalsScope&) = delete;

private:
    RestoreOnExit<int, int, double, double, double, int, CString> m_saved{
        g_nScreenWidth, g_nScreenHeight, g_dScaleX, g_dScaleY, g_dScaleMean, g_nScreenDpiY, g_strUiFontFace};
};
