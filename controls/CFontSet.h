#pragma once

#include "platform/CFont.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/WinTypes.h"

// Font mixin of every kit control and dialog: one font (two for the check box) together with
// the description it was made from. No virtual functions: never delete through this base.
class CFontSet
{
public:
    explicit CFontSet(BOOL useSecondFont = FALSE);
    ~CFontSet() = default;

    void SetFaceName(CString face);
    // unit 2: size in points (96 / 72 per point, truncated); any other unit: pixels.
    void SetFont(CString face, int size, int weight, int unit);
    void SetFont2(CString face, int size, int weight, int unit);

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

// The default description every kit font starts from.
LOGFONTW KitDefaultLogFont();
// Copies at most 31 units of face into the description, always terminated.
void CopyFaceName(LOGFONTW& logFont, const CString& face);
