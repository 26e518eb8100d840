#pragma once

#include "external/cyclonix/CLinkList.h"
#include "platform/Geometry.h"

// Splits a dialog's client area into the pieces no child window covers, so the dialog paints its
// background only there and the children do not flicker. No virtual functions.
class CRectManage
{
public:
    CRectManage() = default;
    ~CRectManage() = default;

    // -1 empty piece, -2 empty child (piece kept), 2 equal, -3 disjoint (piece kept),
    // -4 child covers the piece, 0 split.
    int SubtractRects(RECT piece, RECT child, CLinkList<RECT>* out);
    // 1 empty client rectangle, 2 no children (the whole client), 0 computed.
    int CalcPaintRects();
    int AddChildRect(int x, int y, int width, int height);
    int AddPaintRect(int x, int y, int width, int height);
    int AddFrameRects(int x, int y, int width, int height);
    int AppendRects(const CLinkList<RECT>* source, CLinkList<RECT>* destination);

    RECT clientRect{0, 0, 0, 0};
    CLinkList<RECT> childRects;
    CLinkList<RECT> paintRects;
};
