#pragma once

#include "controls/CFontSet.h"
#include "controls/KitPainting.h"
#include "platform/CStatic.h"

// Owner-drawn label: text, image, image strip used as a status lamp (timer 3 blinks it), optional
// rounded background. It takes the mouse rather than letting it through to the window below.
class CMyStatic : public CStatic, public CFontSet
{
public:
    using CFontSet::SetFont;
    using CStatic::SetFont;

    explicit CMyStatic(BOOL transparent = FALSE);
    ~CMyStatic() override = default;

    void SetImage(CString path, int width, int x, int gap, BOOL redraw, int frames);

    COLORREF backColour = 0xF0FAFF;
    // textColour comes from CFontSet.
    BOOL singleLine = 1;
    UINT drawFlags = 20;
    BOOL bitmapMode = 0;
    BOOL imageMode = 0;
    BOOL blinkMode = 0;
    BOOL blinkOn = 1;
    UINT bitmapId = 0;
    int imageWidth = 0;
    int frameCount = 1;
    int frameIndex = 1;
    int imageX = 0;
    int textGap = 0;
    BOOL opaque = 0;
    BOOL firstPaint = 1;
    KitSnapshot snapshot;
    BOOL transparent = 0;
    BOOL roundedBack = 0;
    COLORREF roundedCorner = 0x9D9106;
    ARGB roundedFill = 0xFF00575F;
    int roundedRadius = 4;
    CString imagePath;

protected:
    void PreSubclassWindow() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void DrawImage(CDC& dc, const CRect& item);
    void DrawLabelText(CDC& dc, const CRect& item);
};
