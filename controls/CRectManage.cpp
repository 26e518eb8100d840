/*
 * Works out which parts of a client rectangle its children leave uncovered. SubtractRects cuts one
 * rectangle out of another, and CalcPaintRects applies it child by child, feeding the pieces left
 * by one child into the cut for the next. AddPaintRect and AddFrameRects then append to the same
 * paintRects list, so they must run after CalcPaintRects.
 */
#include "controls/CRectManage.h"

namespace {
void Append(CLinkList<RECT>* out, LONG left, LONG top, LONG right, LONG bottom)
{
    out->AddTail(RECT{left, top, right, bottom});
}

bool Contains(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
} // namespace

int CRectManage::SubtractRects(RECT piece, RECT child, CLinkList<RECT>* out)
{
    if (out == nullptr) {
        return -1;
    }
    out->RemoveAll();
    if (IsRectEmpty(&piece)) {
        return -1;
    }
    if (IsRectEmpty(&child)) {
        out->AddTail(piece);
        return -2;
    }
    // Tested before the containment check, which would also hold for equal rectangles and return
    // -4 instead of 2.
    if (EqualRect(&piece, &child)) {
        return 2;
    }
    RECT overlap{};
    if (!IntersectRect(&overlap, &piece, &child)) {
        out->AddTail(piece);
        return -3;
    }
    if (Contains(child, piece)) {
        return -4;
    }
    const LONG L = piece.left, T = piece.top, R = piece.right, B = piece.bottom;
    const LONG l = child.left, t = child.top, r = child.right, b = child.bottom;
    // Each flag says that part of the piece sticks out past the child on that side. Piece
    // (0,0,100,100) with child (20,30,60,120) sets left, right and top, so the bands run from 30
    // to 100 and five pieces result: (0,0,20,30), (0,30,20,100), (60,0,100,30), (60,30,100,100)
    // and (20,0,60,30).
    const bool left = L < l, right = r < R, top = T < t, bottom = b < B;
    const LONG bandTop = top ? t : T, bandBottom = bottom ? b : B;
    const LONG bandLeft = left ? l : L, bandRight = right ? r : R;
    // Corners go with the side bands, so the top and bottom bands need none of their own.
    if (left) {
        if (top) {
            Append(out, L, T, l, t);
        }
        if (bottom) {
            Append(out, L, b, l, B);
        }
        Append(out, L, bandTop, l, bandBottom);
    }
    if (right) {
        if (top) {
            Append(out, r, T, R, t);
        }
        if (bottom) {
            Append(out, r, b, R, B);
        }
        Append(out, r, bandTop, R, bandBottom);
    }
    if (top) {
        Append(out, bandLeft, T, bandRight, t);
    }
    if (bottom) {
        Append(out, bandLeft, b, bandRight, B);
    }
    return 0;
}

int CRectManage::AppendRects(const CLinkList<RECT>* source, CLinkList<RECT>* destination)
{
    if (destination == nullptr) {
        return -1;
    }
    if (source == nullptr || source->GetCount() == 0) {
        return -2;
    }
    for (const CLinkNode<RECT>* node = source->head; node != nullptr; node = node->next) {
        destination->AddTail(node->value);
    }
    return 0;
}

int CRectManage::CalcPaintRects()
{
    paintRects.RemoveAll();
    if (IsRectEmpty(&clientRect)) {
        return 1;
    }
    if (childRects.GetCount() == 0) {
        paintRects.AddTail(clientRect);
        return 2;
    }
    SubtractRects(clientRect, childRects.head->value, &paintRects);
    CLinkList<RECT> collected;
    CLinkList<RECT> pieces;
    for (const CLinkNode<RECT>* child = childRects.head->next; child != nullptr; child = child->next) {
        collected.RemoveAll();
        for (const CLinkNode<RECT>* piece = paintRects.head; piece != nullptr; piece = piece->next) {
            // The return code can be ignored: in each case pieces holds just what remains of this
            // piece, and it is emptied at the start of the next call.
            SubtractRects(piece->value, child->value, &pieces);
            AppendRects(&pieces, &collected);
        }
        // Replaced only after the inner loop, which is still walking the nodes of paintRects.
        paintRects.Copy(collected);
    }
    return 0;
}

int CRectManage::AddChildRect(int x, int y, int width, int height)
{
    const RECT rect{x, y, x + width, y + height};
    if (IsRectEmpty(&rect)) {
        return -1;
    }
    childRects.AddTail(rect);
    return 0;
}

int CRectManage::AddPaintRect(int x, int y, int width, int height)
{
    const RECT rect{x, y, x + width, y + height};
    for (const CLinkNode<RECT>* node = paintRects.head; node != nullptr; node = node->next) {
        // Only containment in a single piece counts. A rectangle that overlaps a piece partly, or
        // is covered by several together, is still appended, so entries may overlap.
        if (Contains(node->value, rect)) {
            return 1;
        }
    }
    paintRects.AddTail(rect);
    return 0;
}

int CRectManage::AddFrameRects(int x, int y, int width, int height)
{
    // The edges fill the gaps between the corners: at width 100 the top edge starts at x + 8 and
    // is 84 wide, ending at x + 92 where the right corner begins.
    AddPaintRect(x, y, 8, 8);
    AddPaintRect(x + width - 8, y, 8, 8);
    AddPaintRect(x + width - 8, y + height - 8, 8, 8);
    AddPaintRect(x, y + height - 8, 8, 8);
    AddPaintRect(x + 8, y, width - 16, 1);
    AddPaintRect(x + width - 1, y + 8, 1, height - 16);
    AddPaintRect(x + 8, y + height - 1, width - 16, 1);
    AddPaintRect(x, y + 8, 1, height - 16);
    return 0;
}
