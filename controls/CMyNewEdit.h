#pragma once

#include "controls/CFontSet.h"
#include "controls/tagNumLimit.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CEdit.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/WindowDefs.h"

#include <vector>

class CDC;

// The program's single-line text field. It keeps its own text, one measured width per
// character, its own caret, horizontal scrolling and selection, and paints everything itself:
// state colours, rounded or square frame, an optional icon in the left margin, password dots.
// Owners read the text with GetText and configure the edit through its public fields.
//
// The view: firstVisible and lastVisible are the first and last characters at least partly
// inside the text area, leftClip and rightClip the pixels of them hidden beyond its edges.
// Caret indexes (caret, selection ends) name the character left of the caret; -1 is before the
// first character. Text and widths are in UTF-16 units, but a caret never stands between the two
// halves of a surrogate pair: caret moves, clicks, deletion and drawing take the pair whole.
class CMyNewEdit : public CEdit, public CFontSet
{
public:
    using CFontSet::SetFont;
    using CWnd::SetFont;

    // Notifications, all posted to the parent.
    static constexpr UINT kInPlaceEnded = WM_USER + 6012; // 7036: in-place id, 0
    static constexpr UINT kEnterPressed = WM_USER + 6025; // 7049: 0, 0
    static constexpr UINT kTextEdited = WM_USER + 6029;   // 7053: control tag, 0
    static constexpr UINT kTextSet = WM_USER + 6030;      // 7054: control tag, 0

    // Result codes.
    static constexpr int kDone = 0;
    static constexpr int kEmptyText = 1;        // nothing to work on
    static constexpr int kNothingInside = 1;    // EnsureVisible: the character is already inside
    static constexpr int kNotMeasured = -1;     // SetText: no window yet, measured at the first paint
    static constexpr int kNoDeviceContext = -1; // UpdateTextMetrics

    // An Esc key press aimed at one of the kit's text fields (combos included). A field passes
    // Esc on to its dialog's Cancel; a main window, whose Cancel asks to exit, eats it instead.
    static bool IsEscapeInAField(const MSG& message);
    static constexpr int kNoMovement = -1;      // ScrollBy, MoveCaret: already at the end
    static constexpr int kBadIndex = -1;        // EnsureVisible: below -1
    static constexpr int kIndexBeyondText = -2; // EnsureVisible
    static constexpr int kClipboardBusy = -1;   // paste
    static constexpr int kNoClipboardText = -2; // paste
    static constexpr int kPasteNoContext = -3;  // paste
    static constexpr int kPasteRefused = -4;    // paste while disabled or read-only
    static constexpr int kNoSelection = 1;      // deleting the selection
    static constexpr int kNothingToDelete = 2;  // deleting the selection of an empty text
    static constexpr int kStillSelecting = 3;   // deleting while the mouse selects
    static constexpr int kEmptySelection = -1;  // anchor equals end

    enum State
    {
        kNormal = 0,
        kHover = 1,
        kFocus = 2,
        kDisabled = 3
    };
    enum HoverRegion
    {
        kOutside = 0,
        kInText = 1,
        kInButtonStrip = 2,
        kElsewhere = 3
    };

    CMyNewEdit();
    ~CMyNewEdit() override = default;

    // Paints the control; called for every paint message.
    virtual void Draw(CDC* pDC);
    // Called when the window is created: scales the caret width, then lets the platform create
    // the control.
    virtual int ScaleMetrics(LPCREATESTRUCT lpCreateStruct);
    virtual int SetText(CString text, BOOL redraw = TRUE, BOOL silent = FALSE);
    // The plain edit has no list: 0.
    virtual int ShowDropDown();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetValue(double value);
    CString GetText() const { return text; }
    int Clear();
    void SetNumLimit(tagNumLimit rule) { numLimit = rule; }
    int UpdateTextMetrics();
    void SetReadOnly(int mode);
    void SetEnable(bool enable);
    int SelectAll();
    int CopyToClipboard();
    int PasteFromClipboard();
    void CutToClipboard();

    int ScrollBy(int pixels, BOOL redraw, BOOL moveCaret);
    int EnsureVisible(int index);
    int MoveCaret(int step, BOOL redraw);

    // Settings owners assign.
    BOOL roundedStyle = 1;
    BOOL enabled = 1;
    int readOnly = 0;
    BOOL enterNotify = 0;
    // 1: Enter goes on to the dialog, as its default button, instead of being eaten by the
    // field; for the fields of a pop-up that closes with it. Esc always goes on to the dialog
    // (its Cancel) except from an in-place editor, which eats it unless escapeToDialog is 1.
    BOOL enterToDialog = 0;
    BOOL escapeToDialog = 0;
    BOOL editNotify = 0;
    BOOL setNotify = 0;
    int controlTag = 1;
    BOOL inPlace = 0;
    int inPlaceId = 0;
    BOOL passwordMode = 0;
    int dotDiameter = 4;
    int dotAdvance = 9;
    BOOL iconShown = 0;
    int iconFrames = 1;
    CString iconPath;
    tagNumLimit numLimit;

    // Colours by state: border and background ARGB, the others 0x00BBGGRR.
    ARGB borderColours[4] = {0x00D9D9D9, 0x00BCA160, 0x00C75B02, 0x00D1D1D1};
    ARGB backColours[4] = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00F6F6F6};
    COLORREF textColours[4] = {0x565656, 0x565656, 0x565656, 0x545454};
    COLORREF selectedTextColours[4] = {0x654539, 0x654539, 0x654539, 0x979797};
    COLORREF selectionColours[4] = {0xFFFFFF, 0xFFFFFF, 0xDBD37E, 0xF7F7F7};

    // Geometry.
    int leftMargin = 16;
    int rightMargin = 16;
    int topMargin = 6;
    int bottomMargin = 7;
    int borderWidth = 1;
    CRect clientRect;
    CRect textRect;
    CRect buttonStrip;
    HoverRegion hoverRegion = kOutside;

    // Text, widths, caret.
    CString text;
    CLinkList<int> widths;
    int caretIndex = -1;
    int caretX = 0;
    int caretY = 0;
    int caretWidth = 1;
    int caretHeight = 14;
    // First half of a character outside the basic plane, typed and waiting for its second half.
    char16_t pendingHighSurrogate = 0;

    // View.
    int firstVisible = -1;
    int lastVisible = -1;
    int leftClip = 0;
    int rightClip = 0;
    int areaWidth = 0;
    int visibleWidth = 0;
    int selectedVisibleWidth = 0;

    // Selection.
    int selAnchor = -1;
    int selEnd = -1;
    int selCount = 0;
    BOOL mouseSelecting = 0;
    BOOL caretHidden = 0;
    int dragDirection = 0; // 0 none, 1 beyond the left edge, 2 beyond the right edge, 3 inside
    int lastDragDirection = 0;
    CPoint lastMouse;
    BOOL mouseInside = 0;

    int state = kNormal;
    int previousState = kNormal;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

    // Pieces the combo boxes reuse.
    void DrawFrame(CDC& dc);
    void DrawIcon(CDC& dc);
    void DrawTextAndSelection(CDC& dc, BOOL dots);
    void Notify(UINT message, WPARAM wParam);
    void ChangeState(int newState);

    // Layout.
    int WidthAt(int index) const;
    int SumOfWidths(int from, int to) const;
    int HiddenLeftWidth() const;
    int HiddenRightWidth() const;
    int CaretXFromView() const;
    int ForwardLayout();
    int BackwardLayout();
    void ResetView();
    int ScrollView(int pixels, BOOL redraw, BOOL moveCaret, bool pullCaret);
    void PlaceCaretByX(int x);
    void PlaceCaretByXInUnits(int x);
    void PutCaret();

    // Editing.
    bool MeasureCharacters(const CString& characters, std::vector<int>& measured);
    int MeasuredFontHeight();
    void InsertText(const CString& inserted, const std::vector<int>& measured);
    int DeleteSelection(BOOL redraw);
    void DeleteBackward();
    void DeleteForward();
    void ClearSelection();
    CString SelectedText() const;
    void RemeasureIfStale();
    void UpdateGeometry(int cx, int cy);
    HoverRegion RegionAt(CPoint point) const;
};
