#include "controls/CRectManage.h"

namespace {

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool Equal(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Covers(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

int CRectManage::SubtractRects(RECT piece, RECT child, CLinkList<RECT>* out)
{
    out->RemoveAll();
    if (Empty(piece))
        return -1;
    if (Empty(child)) {
        out->AddTail(piece);
        return -2;
    }
    if (Equal(piece, child))
        return 2;
    if (!Overlap(piece, child)) {
        out->AddTail(piece);
        return -3;
    }
    if (Covers(child, piece))
        return -4;

    const LONG L = piece.left, T = piece.top, R = piece.right, B = piece.bottom;
    const LONG l = child.left, t = child.top, r = child.right, b = child.bottom;
    const bool left = L < l, right = r < R, top = T < t, bottom = b < B;
    const LONG bandTop = top ? t : T, bandBottom = bottom ? b : B;
    const LONG bandLeft = left ? l : L, bandRight = right ? r : R;
    if (left) {
        if (top)
            out->AddTail(RECT{L, T, l, t});
        if (bottom)
            out->AddTail(RECT{L, b, l, B});
        out->AddTail(RECT{L, bandTop, l, bandBottom});
    }
    if (right) {
        if (top)
            out->AddTail(RECT{r, T, R, t});
        if (bottom)
            out->AddTail(RECT{r, b, R, B});
        out->AddTail(RECT{r, bandTop, R, bandBottom});
    }
    if (top)
        out->AddTail(RECT{bandLeft, T, bandRight, t});
    if (bottom)
        out->AddTail(RECT{bandLeft, b, bandRight, B});
    return 0;
}

int CRectManage::CalcPaintRects()
{
    paintRects.RemoveAll();
    if (Empty(clientRect))
        return 1;
    if (childRects.count == 0) {
        paintRects.AddTail(clientRect);
        return 2;
    }
    SubtractRects(clientRect, childRects.head->value, &paintRects);
    CLinkList<RECT> collected;
    CLinkList<RECT> pieces;
    for (auto* child = childRects.head->next; child; child = child->next) {
        collected.RemoveAll();
        for (auto* piece = paintRects.head; piece; piece = piece->next) {
            SubtractRects(piece->value, child->value, &pieces);
            AppendRects(&pieces, &collected);
        }
        paintRects.RemoveAll();
        AppendRects(&collected, &paintRects);
    }
    return 0;
}

int CRectManage::AddChildRect(int x, int y, int width, int height)
{
    const RECT rect{x, y, x + width, y + height};
    if (Empty(rect))
        return -1;
    childRects.AddTail(rect);
    return 0;
}

int CRectManage::AddPaintRect(int x, int y, int width, int height)
{
    const RECT rect{x, y, x + width, y + height};
    for (auto* piece = paintRects.head; piece; piece = piece->next)
        if (Covers(piece->value, rect))
            return 1;
    paintRects.AddTail(rect);
    return 0;
}

int CRectManage::AddFrameRects(int x, int y, int width, int height)
{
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

int CRectManage::AppendRects(const CLinkList<RECT>* source, CLinkList<RECT>* destination)
{
    if (!destination)
        return -1;
    if (!source || source->count == 0)
        return -2;
    for (auto* node = source->head; node; node = node->next)
        destination->AddTail(node->value);
    return 0;
}
