#pragma once

#include "controls/tagArrowGlyph.h"
#include "platform/Colors.h"
#include "platform/Geometry.h"

// The kit's own scroll bar: the owner embeds it, lays out the bar rectangle, sets range, page and
// position, and paints and hit-tests it; the record only works out the thumb and arrow geometry.
struct tagScrollBar
{
    RECT rcBar{0, 0, 0, 0};
    RECT rcArrow1{0, 0, 0, 0}; // left or top
    RECT rcArrow2{0, 0, 0, 0}; // right or bottom
    RECT rcThumb{7, 3, 31, 8};
    COLORREF backColour = 0xFEFFFF;
    COLORREF lineColours[3] = {0xC5C5C5, 0xC5C5C5, 0xC5C5C5};
    ARGB thumbColour = 0xFFE3E3E3;
    ARGB thumbColour2 = 0xFF00663E;
    int thumbHover = 0;
    int pressed = 0;
    int pressedOnThumb = 0;
    int dragging = 0;
    int arrowLength = 0;
    int width = 0;
    int height = 0;
    int page = 0;     // visible pixels
    int range = 0;    // total pixels
    int position = 0; // pixels scrolled away from the start
    int thumbOffset = 0;
    int freeTrack = 0;
    int visible = 0;
    double ratio = 0.0;
    double pixelsPerThumbPixel = 0.0;
    int pressX = 0;
    int pressY = 0;
    int orientation = 3; // owners set kHorizontal or kVertical
    int reserved[7] = {1, 1, 1, 0, 1, 1, 1};
    double scaleX = 1.0;
    double scaleY = 1.0;
    tagArrowGlyph glyph1;
    tagArrowGlyph glyph2;
    int hoverArrow1 = 0;
    int hoverTrackBefore = 0;
    int hoverTrackAfter = 0;
    int hoverArrow2 = 0;

    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;

    tagScrollBar();

    // Thumb and arrow rectangles from range, page and position; nothing while hidden.
    void Update();
    // Hover flags for the point; nothing while hidden.
    void HitTest(int x, int y);
};
