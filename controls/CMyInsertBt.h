#pragma once

#include "controls/CKitBlinkButton.h"
#include "controls/KitPainting.h"
#include "controls/tagArrowGlyph.h"

#include <string>

// Split button: a text part and a drop part with a triangle. The owner gets the ordinary click and
// tells the parts apart by the pointer position. No setters: owners write the fields.
class CMyInsertBt : public CKitBlinkButton
{
public:
    CMyInsertBt() = default;
    ~CMyInsertBt() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BOOL imageMode = 0;
    int frameCount = 1;
    int imageWidth = 0;
    int imageX = 0;
    ARGB fillColours[4] = {0xFF06919D, 0xFF0AB6C5, 0xFF00575F, 0xFF6BAFB6};
    ARGB glyphColours[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFC6C4C4};
    ARGB moreColours[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFC6C4C4};
    COLORREF textColours[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x979797};
    ARGB borderColours[4] = {0xFFD8D8D8, 0xFFD8D8D8, 0xFFD8D8D8, 0xFFD8D8D8};
    std::u16string imagePath;
    BOOL centreImage = 0;
    BOOL textAtBottom = 0;
    int splitX = 69;
    BOOL rounded = 1;
    ARGB backColour = 0xFFFFFFFF;
    int cornerRadius = 4;
    tagArrowGlyph glyph;

private:
    void DrawDefaultLook(CDC& dc, const CRect& item);
    void DrawImageLook(CDC& dc, const CRect& item, bool selected);
};
