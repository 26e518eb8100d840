#pragma once

// Splits a dialog's client area into the regions no child window covers, so the dialog paints
// its background only there and its children do not flicker. On each layout change the owner
// stores clientRect, refills childRects, calls CalcPaintRects, then adds any extra regions
// (frames) with AddPaintRect or AddFrameRects, which CalcPaintRects would discard.
// No virtual functions: never delete through a pointer to this class.

#include "external/cyclonix/CLinkList.h"
#include "platform/Geometry.h"

class CRectManage
{
public:
    // Empties out first. -1 the piece is empty (nothing added); -2 the child is empty (the piece
    // added whole); 2 the child equals the piece (nothing); -3 no overlap (the piece whole);
    // -4 the child covers the piece (nothing); 0 split into at most eight rectangles.
    static int SubtractRects(RECT piece, RECT child, CLinkList<RECT>* out);
    // -1 no destination; -2 no or empty source; 0 appended in order.
    static int AppendRects(const CLinkList<RECT>* source, CLinkList<RECT>* destination);

    // 1 empty client rectangle (no paint rectangles); 2 no child rectangles (the client rectangle alone); 0.
    int CalcPaintRects();
    // -1 empty rectangle; 0 appended to childRects.
    int AddChildRect(int x, int y, int width, int height);
    // 1 when a piece already contains it (nothing added); 0 appended to paintRects.
    int AddPaintRect(int x, int y, int width, int height);
    // The four 8 x 8 corners and the four one-pixel edges of a frame; 0.
    int AddFrameRects(int x, int y, int width, int height);

    RECT clientRect{};
    CLinkList<RECT> childRects;
    CLinkList<RECT> paintRects;
};
