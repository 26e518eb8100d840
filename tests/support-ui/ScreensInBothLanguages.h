#pragma once

// The screens a layout must read whole on: the design's 1920 x 1080, and 1280 x 1024 with a
// 50-pixel task bar (a work area 974 high) and without one (fonts scale with the mean of the two
// factors, so they are larger there while widths are not), each in English and Chinese.
struct tagScreenCase
{
    const char* name;
    double x, y;
    bool chinese;
};

inline constexpr tagScreenCase kScreensInBothLanguages[] = {
    {"1920 English", 1.0, 1.0, false},
    {"1920 Chinese", 1.0, 1.0, true},
    {"1280 English", 1280.0 / 1920.0, 974.0 / 1030.0, false},
    {"1280 Chinese", 1280.0 / 1920.0, 974.0 / 1030.0, true},
    {"1280 English, no task bar", 1280.0 / 1920.0, 1024.0 / 1030.0, false},
    {"1280 Chinese, no task bar", 1280.0 / 1920.0, 1024.0 / 1030.0, true},
};
