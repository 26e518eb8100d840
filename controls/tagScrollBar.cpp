/*
 * Turns range, page and position into thumb and arrow rectangles, and a point into hover flags.
 * HitTest reads the rectangles that Update stored, so Update has to run after each change of
 * layout or scroll state and before the next hit test. Both do nothing while the bar is hidden,
 * leaving the earlier values in place.
 */
#include "controls/tagScrollBar.h"

#include <algorithm>

namespace {
// The bar along its length: start and end on the scrolling axis.
struct Axis
{
    int start;
    int end;
};
} // namespace

tagScrollBar::tagScrollBar()
{
    glyph1.chevron = 1;
    glyph2.chevron = 1;
}

void tagScrollBar::Update()
{
    if (!visible) {
        return;
    }
    // Any orientation other than kVertical, the initial 3 included, is laid out horizontally.
    const bool horizontal = orientation != kVertical;
    const Axis bar = horizontal ? Axis{rcBar.left, rcBar.right} : Axis{rcBar.top, rcBar.bottom};
    // An empty page or a bar shorter than its arrows would divide by zero below: the thumb
    // then fills what track there is and does not move.
    ratio = page > 0 ? std::max(range - page, 0) / static_cast<double>(page) : 0.0;
    const int track = std::max(bar.end - bar.start - 2 * arrowLength, 0);
    // The thumb takes the page's share of the track: range 300, page 100 and track 150 give ratio
    // 2 and a thumb of 50.
    const int thumbLength = static_cast<int>(track / (ratio + 1));
    if (track <= thumbLength) {
        pixelsPerThumbPixel = 0.0;
        thumbOffset = 0;
    } else {
        // Reached only when range exceeds a positive page, so the divisor on the next line is
        // above zero. In the same example 200 / 100 gives 2, and position 100 puts the thumb 50
        // pixels along.
        pixelsPerThumbPixel = (range - page) / static_cast<double>(track - thumbLength);
        thumbOffset = static_cast<int>(position / pixelsPerThumbPixel);
    }
    const int thumbStart = bar.start + arrowLength + thumbOffset;
    const int thumbEnd = thumbStart + thumbLength;
    freeTrack = bar.end - thumbLength - (bar.start + arrowLength) - arrowLength;
    if (horizontal) {
        const int inset = static_cast<int>(8 * scaleY);
        rcThumb = {thumbStart, rcBar.top + inset, thumbEnd, rcBar.bottom - inset};
        rcArrow1 = {rcBar.left, rcBar.top, rcBar.left + arrowLength, rcBar.bottom};
        rcArrow2 = {rcBar.right - arrowLength, rcBar.top, rcBar.right, rcBar.bottom};
    } else {
        // At scale 1 a bar 20 wide gets inset 4 and keeps a thumb 12 wide; an inset of 8 would
        // leave only 4.
        const bool narrow = rcBar.right - rcBar.left < 24 * scaleX;
        const int inset = static_cast<int>((narrow ? 4 : 8) * scaleX);
        rcThumb = {rcBar.left + inset, thumbStart, rcBar.right - inset, thumbEnd};
        rcArrow1 = {rcBar.left, rcBar.top, rcBar.right, rcBar.top + arrowLength};
        rcArrow2 = {rcBar.left, rcBar.bottom - arrowLength, rcBar.right, rcBar.bottom};
    }
}

void tagScrollBar::HitTest(int x, int y)
{
    if (!visible) {
        return;
    }
    const POINT point{x, y};
    // Cleared before the bounds test, so a point outside the bar also removes the old hover state.
    hoverArrow1 = hoverArrow2 = thumbHover = hoverTrackBefore = hoverTrackAfter = 0;
    if (!PtInRect(&rcBar, point)) {
        return;
    }
    hoverArrow1 = PtInRect(&rcArrow1, point) ? 1 : 0;
    hoverArrow2 = PtInRect(&rcArrow2, point) ? 1 : 0;
    thumbHover = PtInRect(&rcThumb, point) ? 1 : 0;
    if (hoverArrow1 || hoverArrow2 || thumbHover) {
        return;
    }
    const bool horizontal = orientation != kVertical;
    const int along = horizontal ? x : y;
    const int arrow1End = horizontal ? rcArrow1.right : rcArrow1.bottom;
    const int arrow2Start = horizontal ? rcArrow2.left : rcArrow2.top;
    const int thumbStart = horizontal ? rcThumb.left : rcThumb.top;
    const int thumbEnd = horizontal ? rcThumb.right : rcThumb.bottom;
    hoverTrackBefore = along > arrow1End && along < thumbStart ? 1 : 0;
    hoverTrackAfter = along > thumbEnd && along < arrow2Start ? 1 : 0;
}
