#pragma once

#include "controls/KitPainting.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CDC.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"

#include <initializer_list>

class CFont;
class CMyStatic;
class CRectManage;
class CWnd;

// The look the program's pop-up dialogs share: the dialog covers the work area, what lies
// beneath shows through darkened, and a card sits in the middle, a teal title band over a
// white body.

// Moves and sizes the dialog over the screen's work area.
void CoverWorkArea(CWnd& dialog);
// A card of the given size centred in the dialog's client area.
CRect CentredCard(const CWnd& dialog, int width, int height);
// Places a child on the card at design coordinates (x by the x scale, y by the y scale).
void PlaceOnCard(CWnd& child, const CRect& card, int x, int y, int width, int height);
// Refills the paint rectangles of `rects`: the dialog's client area less the given children.
void SplitAroundChildren(CRectManage& rects, const CWnd& dialog, std::initializer_list<const CWnd*> children);
// A text label of a card: opaque, dark blue-grey on white, in the interface face.
void StyleCardText(CMyStatic& label, int fontHeight, UINT drawFlags);

struct tagPopupCard
{
    CRect card;
    int titleHeight = 0;
    float cornerRadius = 0.0f;
    // Outlines of the body and the title band, when borderWidth is above 0.
    float borderWidth = 0.0f;
    // The title band's own outline; a width of 0 takes the body's.
    ARGB titleBorder = 0xFF5F6F7F;
    float titleBorderWidth = 0.0f;
    CString title;
    CFont* titleFont = nullptr;
    COLORREF titleColour = 0xFFFFFF;
    // A grey line across the card this far below its top; none when negative.
    int separatorY = -1;
};

// Paints the darkened backdrop (taken into `backdrop` at the first call, so later erasures do
// not darken it again) and the card off screen, then copies the regions no child covers.
void PaintPopupCard(CDC* pDC, const CRect& client, KitSnapshot& backdrop, const tagPopupCard& look,
                    const CLinkList<RECT>& paintRects);
