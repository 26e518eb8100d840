#pragma once

#include "controls/CKitBlinkButton.h"
#include "controls/KitPainting.h"
#include "controls/tagButtonLook.h"

// The push button of every window. Owners configure it through the public fields and a few
// setters; it tells its parent about clicks with the ordinary BN_CLICKED notification only.
// States: 1 normal, 2 hovered, 3 pressed, 4 disabled.
class CMyButton : public CKitBlinkButton
{
public:
    explicit CMyButton(BOOL transparent = FALSE);
    ~CMyButton() override = default;

    void SetImage(CString path, int frames, int imageWidth, int imageX, int textGap, BOOL redraw);
    void EnableButton(BOOL enable);
    void SetIconPath(CString path, BOOL redraw);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    UINT bitmapIds[4] = {0, 0, 0, 0};
    COLORREF textColourNow = 0;
    BOOL bitmapMode = 0;
    BOOL imageMode = 0;
    int frameCount = 1;
    int imageWidth = 0;
    int imageX = 0;
    int textGap = 0;
    int rightInset = 0;
    ARGB fillColours[4] = {0xFFF1F1F1, 0xFFFFFFFF, 0xFFD8D8D8, 0xFFF1F1F1};
    ARGB bottomColours[4] = {0xFFD8D8D8, 0xFFF1F1F1, 0xFFCACACA, 0xFFD8D8D8};
    ARGB borderColours[4] = {0xFFDDDDDD, 0xFFDDDDDD, 0xFFDDDDDD, 0xFFDDDDDD};
    COLORREF textColours[4] = {0x654539, 0x654539, 0x654539, 0xC4C4C6};
    BOOL frameMode = 0;
    CString imagePath;
    BOOL centreImage = 0;
    BOOL captionMode = 0;
    int captionGlyph = 3; // 1 minimise, 2 maximise, 3 close
    BOOL lampMode = 0;
    int lampFrameOff = 1;
    int lampFrameOn = 1;
    BOOL imageBackdrop = 0;
    tagButtonLook look;
    BOOL roundedLook = 0;
    // The rounded look breaks a caption too wide for its text area between words and centres the
    // lines; otherwise it draws one centred line.
    BOOL wrapText = 0;
    BOOL pressOffset = 1;
    UINT drawFlags = 37;
    BOOL firstPaint = 1;
    KitSnapshot snapshot;
    BOOL transparent = 0;
    BOOL stateStyle = 0;
    COLORREF backColour = 0xC75B03;
    BOOL gradient = 0;

private:
    void DrawBitmapStyle(CDC& dc, const CRect& item, bool selected);
    void DrawLamp(CDC& dc, const CRect& item);
    void DrawPng(CDC& dc, const CRect& item, bool selected);
    void DrawRounded(CDC& dc, CDC* itemDC, const CRect& item);
    void DrawWrappedCaption(CDC& dc, COLORREF colour);
    void DrawStateRect(CDC& dc, const CRect& item);
    void DrawCaptionGlyph(CDC& dc, CDC* itemDC, const CRect& item);
    void DrawPlain(CDC& dc, const CRect& item);
    void FillSnapshotBackground(CDC& dc, CDC* itemDC, const CRect& item);
};

// The shared look of the two buttons of a pop-up dialog (fontSize in design pixels).
void StyleOkCancelButtons(CMyButton& first, CMyButton& second, int fontSize);
// The look of the first of them alone, for a pop-up with one button.
void StyleOkButton(CMyButton& button, int fontSize);
