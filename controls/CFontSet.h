#pragma once

// The font mixin of every kit control and dialog: one or two fonts with the logical
// descriptions they were made from. The default is 16 pixels, normal weight, "微软雅黑"; a new
// object reports fontHeight 17 until SetFont sets the real height.
// No virtual functions: never delete through a pointer to this class.

#include "platform/CFont.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"

class CFontSet
{
public:
    explicit CFontSet(BOOL useSecondFont = FALSE);
    ~CFontSet();
    CFontSet(const CFontSet&) = delete;
    CFontSet& operator=(const CFontSet&) = delete;

    // The face into logFont and the font made again; fontHeight is unchanged.
    void SetFaceName(CString face);
    // unit 2: size in points (size * 96 / 72, truncated); any other unit: pixels.
    void SetFont(CString face, int size, int weight, int unit);
    // The same for the second font; only for objects constructed with the second font.
    void SetFont2(CString face, int size, int weight, int unit);

    // The default description of the kit's fonts.
    static LOGFONTW DefaultLogFont();
    // Height in pixels of size in the given unit.
    static int HeightOf(int size, int unit);
    // Copies a face into a description, cut to what the description holds.
    static void PutFaceName(LOGFONTW& logFont, const CString& face);

    CFont font;
    LOGFONTW logFont;
    CFont font2;
    LOGFONTW logFont2;
    COLORREF colour = 0;
    COLORREF textColour = 0;
    int fontHeight = 17;
    int fontHeight2 = 0;
    BOOL useFont2 = FALSE;
};
