#pragma once

// Checks of rendered screens against the program's pictures and the theme's colours. With
// AMPLORA_SCREENS_DIR set, Keep saves a render there as PNG to look at.

#include "platform/CImage.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace screencheck {

inline CImage LoadPicture(const char* name)
{
    CImage image;
    image.Load(CString::FromUtf8(std::string(AMPLORA_PROGRAM_DIR) + "/BkPic/" + name));
    return image;
}

inline int ColourDistance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// Share (0..1) of the pixels of rect in shot that differ from colour.
inline double ShareUnlike(const CImage& shot, const CRect& rect, COLORREF colour)
{
    int unlike = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            unlike += ColourDistance(shot.GetPixel(x, y), colour) > 24 ? 1 : 0;
        }
    }
    return static_cast<double>(unlike) / std::max(1, rect.Width() * rect.Height());
}

// Share of sample points where shot, from origin on, shows the picture's pixel (drawn unscaled).
inline double ShareLikePicture(const CImage& shot, CPoint origin, const CImage& picture)
{
    int like = 0;
    int all = 0;
    for (int y = 0; y < picture.GetHeight(); y += 7) {
        for (int x = 0; x < picture.GetWidth(); x += 7) {
            ++all;
            like += ColourDistance(shot.GetPixel(origin.x + x, origin.y + y), picture.GetPixel(x, y)) <= 12
                        ? 1
                        : 0;
        }
    }
    return static_cast<double>(like) / std::max(1, all);
}

// Share of the pixels of rect in the theme's teal family (blue and green well above red).
inline double ShareTeal(const CImage& shot, const CRect& rect)
{
    int teal = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = shot.GetPixel(x, y);
            teal += GetBValue(c) > GetRValue(c) + 60 && GetGValue(c) > GetRValue(c) + 60 ? 1 : 0;
        }
    }
    return static_cast<double>(teal) / std::max(1, rect.Width() * rect.Height());
}

inline void Keep(const CImage& shot, const char* name)
{
    if (const char* folder = std::getenv("AMPLORA_SCREENS_DIR")) {
        shot.Save(CString::FromUtf8(std::string(folder) + "/" + name + ".png"));
    }
}

} // namespace screencheck
