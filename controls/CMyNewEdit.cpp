/*
 * Implements a self-drawn, single-line edit field that keeps its own text, caret, selection and
 * horizontal scroll. The widths list holds one pixel width per UTF-16 unit of text, and the two
 * have to change together. The view is the range firstVisible to lastVisible, with leftClip and
 * rightClip pixels cut off at its ends; caretIndex names the unit before the caret, so -1 is the
 * very start. An edit changes text and widths, runs ForwardLayout or BackwardLayout, then derives
 * caretX from the new view and repaints. Changes are posted to the parent, and painting goes
 * through an off-screen canvas.
 */
#include "controls/CMyNewEdit.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "platform/CBitmap.h"
#include "platform/CClientDC.h"
#include "platform/CPaintDC.h"
#include "platform/CPen.h"
#include "platform/DesktopFunctions.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr ARGB kDotColour = 0xFF394565;
// Pixels scrolled per wheel message; the size of the wheel's delta plays no part, just its sign.
constexpr int kWheelStep = 20;

bool IsKeyboardMessage(UINT message)
{
    // The range also takes in key-up and character messages, so a key claimed in
    // PreTranslateMessage is claimed in those forms too.
    return message >= WM_KEYDOWN && message <= WM_KEYDOWN + 9;
}

// A single-line field takes no line breaks or other control characters: they would end up in
// file names and records.
bool IsControlCharacter(char16_t ch)
{
    return ch < 0x20 || ch == 0x7F;
}

bool IsBreakOrTab(char16_t ch)
{
    return ch == u'\r' || ch == u'\n' || ch == u'\t';
}

// Pasted lines and table cells: each run of line breaks and tabs between words becomes one
// space, as a person reads them; runs at either end (the break after a copied cell) go. Other
// control characters are dropped.
CString ForSingleLine(const CString& text)
{
    std::u16string kept;
    bool pendingSpace = false;
    for (char16_t ch : text.View()) {
        // Has to come before the control character test: breaks and tabs are below 0x20 as well
        // and would be dropped without leaving a space.
        if (IsBreakOrTab(ch)) {
            // The space is just remembered here and written when a further character follows, so a
            // run at the end leaves nothing, and a run at the start finds kept empty.
            // "\r\nA\r\n\tB\n" becomes "A B".
            pendingSpace = !kept.empty();
            continue;
        }
        if (IsControlCharacter(ch)) {
            continue;
        }
        if (pendingSpace) {
            kept.push_back(u' ');
            pendingSpace = false;
        }
        kept.push_back(ch);
    }
    return CString(kept);
}

bool IsHighSurrogate(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLowSurrogate(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// True when the units at index and index + 1 form one character outside the basic plane.
bool PairStartsAt(std::u16string_view units, int index)
{
    // Callers pass caretIndex, or one less or more, so an index of -1 or one at the end of the
    // text has to give false rather than read outside the units.
    return index >= 0 && static_cast<size_t>(index) + 1 < units.size() &&
           IsHighSurrogate(units[static_cast<size_t>(index)]) &&
           IsLowSurrogate(units[static_cast<size_t>(index) + 1]);
}

} // namespace

CMyNewEdit::CMyNewEdit()
{
    widths.bounded = 0;
}

// ---- Creation and geometry ----

int CMyNewEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return ScaleMetrics(lpCreateStruct);
}

int CMyNewEdit::ScaleMetrics(LPCREATESTRUCT lpCreateStruct)
{
    // The cast drops the fraction: a width of 1 at a scale of 1.5 stays 1.
    caretWidth = static_cast<int>(caretWidth * g_dScaleX);
    return CEdit::OnCreate(lpCreateStruct);
}

void CMyNewEdit::OnSize(UINT nType, int cx, int cy)
{
    CEdit::OnSize(nType, cx, cy);
    // The geometry comes first, because ForwardLayout fills the areaWidth that is computed there.
    UpdateGeometry(cx, cy);
    ForwardLayout();
}

// Derives the rectangles from the client size. With cx 200, a border of 1 and margins of 5 and 20,
// the text runs from x 6 to 179, the button strip from 179 to 199, and areaWidth is 173.
void CMyNewEdit::UpdateGeometry(int cx, int cy)
{
    clientRect = CRect(0, 0, cx, cy);
    textRect = CRect(borderWidth + leftMargin, borderWidth + topMargin, cx - borderWidth - rightMargin,
                     cy - borderWidth - bottomMargin);
    buttonStrip = CRect(cx - borderWidth - rightMargin, borderWidth, cx - borderWidth, cy - borderWidth);
    // Held at 0 for a window narrower than its borders and margins; both layouts take 0 as
    // "nothing can be shown" and reset the view.
    areaWidth = std::max(0, cx - 2 * borderWidth - leftMargin - rightMargin);
    caretY = (cy - caretHeight) / 2;
}

CMyNewEdit::HoverRegion CMyNewEdit::RegionAt(CPoint point) const
{
    if (!clientRect.PtInRect(point)) {
        return kOutside;
    }
    // The text and the strip share the edge x = cx - borderWidth - rightMargin. PtInRect leaves
    // out the right edge, so a point there belongs to the strip.
    if (textRect.PtInRect(point)) {
        return kInText;
    }
    if (buttonStrip.PtInRect(point)) {
        return kInButtonStrip;
    }
    return kElsewhere;
}

// ---- Width sums and layout ----

int CMyNewEdit::WidthAt(int index) const
{
    const int* width = widths.GetAt(index);
    return width ? *width : 0;
}

// Adds the widths from one index to another, both included. A range with to below from gives 0,
// which callers use for "nothing before the first unit". Walking the nodes avoids a fresh lookup
// by index for each unit.
int CMyNewEdit::SumOfWidths(int from, int to) const
{
    int sum = 0;
    auto* node = widths.GetNodeAt(std::max(from, 0));
    for (int i = std::max(from, 0); i <= to && node; ++i, node = node->next) {
        sum += node->value;
    }
    return sum;
}

// Pixels of text to the left of the area: the units before firstVisible in full, plus the cut part
// of firstVisible itself. ScrollView uses this as its limit, so the view can't go past the start.
int CMyNewEdit::HiddenLeftWidth() const
{
    return firstVisible < 0 ? 0 : SumOfWidths(0, firstVisible - 1) + leftClip;
}

int CMyNewEdit::HiddenRightWidth() const
{
    return lastVisible < 0 ? 0 : rightClip + SumOfWidths(lastVisible + 1, widths.GetCount() - 1);
}

// The caret stands at the right edge of unit caretIndex. With the text starting at x 6, widths of
// 8, firstVisible 2, leftClip 3 and caretIndex 4, that is 6 + 24 - 3 = 27. A caret before the view
// is put at the left edge.
int CMyNewEdit::CaretXFromView() const
{
    const int left = borderWidth + leftMargin;
    if (caretIndex < firstVisible || firstVisible < 0) {
        return left;
    }
    return left + SumOfWidths(firstVisible, caretIndex) - leftClip;
}

// -1 in firstVisible and lastVisible means that there is no layout; the methods that read the view
// test for it before using the indexes.
void CMyNewEdit::ResetView()
{
    firstVisible = -1;
    lastVisible = -1;
    leftClip = 0;
    rightClip = 0;
}

// Keeps the left end of the view and finds the right one. With ten units of 8 pixels, an area of
// 50, firstVisible 2 and leftClip 3, the sum reaches 53 at unit 8, so lastVisible becomes 8 and
// rightClip 3. Use it when the left edge should stay where it is, as after a resize or a deletion
// ahead of the caret.
int CMyNewEdit::ForwardLayout()
{
    const int length = widths.GetCount();
    if (length == 0 || areaWidth == 0) {
        ResetView();
        return kEmptyText;
    }
    // Deleting text can leave firstVisible past the end. It is brought back to an existing unit,
    // and the old clip, which belonged to another unit, is dropped.
    if (firstVisible < 0 || firstVisible >= length) {
        firstVisible = std::clamp(firstVisible, 0, length - 1);
        leftClip = 0;
    }
    int sum = 0;
    for (int i = firstVisible; i < length; ++i) {
        sum += WidthAt(i) - (i == firstVisible ? leftClip : 0);
        if (sum >= areaWidth) {
            lastVisible = i;
            rightClip = sum - areaWidth;
            return kDone;
        }
    }
    lastVisible = length - 1;
    rightClip = 0;
    // No empty room at the right while text is hidden at the left. The caret index stays.
    const int room = areaWidth - sum;
    // ScrollView calls back into this method, but just once more: the shift either fills the room
    // exactly, so the loop above returns, or uses up the hidden part, so this test fails.
    if (const int hidden = HiddenLeftWidth(); hidden > 0) {
        ScrollView(-std::min(hidden, room), FALSE, FALSE, false);
    }
    return kDone;
}

// The mirror of ForwardLayout: keeps the right end and finds the left one. With ten units of 8
// pixels, an area of 50 and lastVisible 9, the sum reaches 56 at unit 3, so firstVisible becomes 3
// and leftClip 6. It suits changes where the end of the text or the caret should stay at the
// right.
int CMyNewEdit::BackwardLayout()
{
    const int length = widths.GetCount();
    if (length == 0 || areaWidth == 0) {
        ResetView();
        return kEmptyText;
    }
    if (lastVisible < 0 || lastVisible >= length) {
        lastVisible = length - 1;
        rightClip = 0;
    }
    int sum = 0;
    for (int i = lastVisible; i >= 0; --i) {
        sum += WidthAt(i) - (i == lastVisible ? rightClip : 0);
        if (sum >= areaWidth) {
            firstVisible = i;
            leftClip = sum - areaWidth;
            return kDone;
        }
    }
    // The start is reached with room to spare: the text starts at the left edge and whatever
    // was hidden at the right fills the room.
    firstVisible = 0;
    leftClip = 0;
    if (HiddenRightWidth() > 0) {
        ForwardLayout();
    }
    return kDone;
}

int CMyNewEdit::ScrollBy(int pixels, BOOL redraw, BOOL moveCaret)
{
    return ScrollView(pixels, redraw, moveCaret, true);
}

// Moves the view by pixels, positive towards the end of the text, and lets ForwardLayout find the
// new right end. pullCaret also moves caretIndex into the view, as for the wheel; ForwardLayout
// passes false because its shift must not change where typing goes.
int CMyNewEdit::ScrollView(int pixels, BOOL redraw, BOOL moveCaret, bool pullCaret)
{
    const int length = widths.GetCount();
    if (length == 0) {
        return kEmptyText;
    }
    if (firstVisible < 0) {
        firstVisible = lastVisible = 0;
        leftClip = rightClip = 0;
    }
    // Limits the move to what is hidden on that side, so the loops below can't run out of text.
    pixels = pixels > 0 ? std::min(pixels, HiddenRightWidth()) : std::max(pixels, -HiddenLeftWidth());
    if (pixels == 0) {
        return kNoMovement;
    }
    if (pixels > 0) {
        if (pixels < WidthAt(firstVisible) - leftClip) {
            leftClip += pixels;
        } else {
            // What is left after the visible rest of the first unit is taken off whole units. From
            // firstVisible 2 and leftClip 3 with widths of 8, a move of 20 leaves 15, then 7 after
            // unit 3, giving firstVisible 4 and leftClip 7.
            int rest = pixels - (WidthAt(firstVisible) - leftClip);
            int i = firstVisible + 1;
            while (i < length - 1 && rest >= WidthAt(i)) {
                rest -= WidthAt(i);
                ++i;
            }
            firstVisible = std::min(i, length - 1);
            leftClip = rest;
        }
    } else {
        const int move = -pixels;
        if (move <= leftClip) {
            leftClip -= move;
        } else {
            // The same in reverse: from firstVisible 4 and leftClip 7, a move of 20 leaves 13,
            // then 5 after unit 3. Unit 2 then shows its last 5 pixels, so leftClip is 8 - 5 = 3.
            int rest = move - leftClip;
            int i = firstVisible - 1;
            while (i > 0 && rest > WidthAt(i)) {
                rest -= WidthAt(i);
                --i;
            }
            firstVisible = std::max(i, 0);
            leftClip = WidthAt(firstVisible) - rest;
        }
    }
    ForwardLayout();
    if (pullCaret) {
        if (caretIndex < firstVisible) {
            caretIndex = firstVisible;
        } else if (caretIndex >= lastVisible) {
            // The last visible unit may be cut off at the right, and a caret after it would lie
            // outside the area, so the caret goes before it.
            caretIndex = lastVisible - 1;
        }
        // The pull may have landed between the halves of a pair; the caret then steps back in
        // front of the pair.
        if (PairStartsAt(text.View(), caretIndex)) {
            --caretIndex;
        }
    }
    caretX = CaretXFromView();
    if (moveCaret) {
        PutCaret();
    }
    if (redraw) {
        Invalidate(FALSE);
    }
    return kDone;
}

// Brings a unit fully into view with the smallest change: one past the right end becomes the new
// right end, one before the left end the new left end. -1, the caret's place before the text,
// stands for unit 0.
int CMyNewEdit::EnsureVisible(int index)
{
    if (index == -1) {
        index = 0;
    } else if (index < -1) {
        return kBadIndex;
    }
    if (index >= widths.GetCount()) {
        return kIndexBeyondText;
    }
    // Strictly between the two ends a unit can't be clipped, so the view stays. The end units
    // themselves go on, since either may be partly hidden.
    if (index > firstVisible && index < lastVisible) {
        return kNothingInside;
    }
    if (index > lastVisible) {
        lastVisible = index;
        rightClip = 0;
        BackwardLayout();
    } else if (index == lastVisible) {
        if (index == widths.GetCount() - 1 && rightClip == 0) {
            return kDone;
        }
        rightClip = 0;
        BackwardLayout();
    } else {
        firstVisible = index;
        leftClip = 0;
        ForwardLayout();
    }
    return kDone;
}

// Moves the caret by step units, scrolls it into view and places it. A step that the ends of the
// text reduce to nothing returns kNoMovement without a repaint.
int CMyNewEdit::MoveCaret(int step, BOOL redraw)
{
    const int length = widths.GetCount();
    if (length == 0) {
        return kEmptyText;
    }
    if (firstVisible < 0) {
        firstVisible = lastVisible = 0;
        leftClip = rightClip = 0;
    }
    int target = std::clamp(caretIndex + step, -1, length - 1);
    // Steps over the second half of a pair in the direction of travel. With a pair at 4 and 5,
    // going right from 3 gives 4 and then 5; going left from 5 gives 4 and then 3.
    if (PairStartsAt(text.View(), target)) {
        target += step > 0 ? 1 : -1;
    }
    if (target == caretIndex) {
        return kNoMovement;
    }
    caretIndex = target;
    EnsureVisible(caretIndex);
    caretX = CaretXFromView();
    PutCaret();
    if (redraw) {
        Invalidate(FALSE);
    }
    return kDone;
}

void CMyNewEdit::PutCaret()
{
    if (m_hWnd) {
        SetCaretPos(CPoint(caretX, caretY));
    }
}

void CMyNewEdit::PlaceCaretByX(int x)
{
    PlaceCaretByXInUnits(x);
    // Never between the halves of a pair: after it, as the click was in its right half.
    if (PairStartsAt(text.View(), caretIndex)) {
        ++caretIndex;
        caretX = CaretXFromView();
    }
}

// Finds the visible unit under x and puts the caret before or after it, depending on which half
// was hit. The second unit of a pair has width 0, so no x falls in it, and a hit in the right half
// of a pair stops between its units until PlaceCaretByX corrects that.
void CMyNewEdit::PlaceCaretByXInUnits(int x)
{
    if (firstVisible < 0) {
        caretIndex = -1;
        caretX = CaretXFromView();
        return;
    }
    int start = borderWidth + leftMargin;
    for (int i = firstVisible; i <= lastVisible; ++i) {
        const int width = WidthAt(i) - (i == firstVisible ? leftClip : 0);
        if (x < start + width) {
            if (x - start < width / 2) {
                caretIndex = i - 1;
                // The caret now stands before a unit that is partly hidden at the left; the view
                // shifts so that the whole unit shows and the caret sits at its edge.
                if (i == firstVisible && leftClip > 0) {
                    leftClip = 0;
                    ForwardLayout();
                }
            } else {
                caretIndex = i;
                // Likewise at the right: the clipped unit is brought fully into view, or the caret
                // after it would lie beyond the area.
                if (i == lastVisible && rightClip > 0) {
                    rightClip = 0;
                    BackwardLayout();
                }
            }
            caretX = CaretXFromView();
            return;
        }
        start += width;
    }
    // Beyond the last character: after it, brought fully into view.
    caretIndex = lastVisible;
    if (rightClip > 0) {
        rightClip = 0;
        BackwardLayout();
    }
    caretX = CaretXFromView();
}

// ---- Measuring ----

bool CMyNewEdit::MeasureCharacters(const CString& characters, std::vector<int>& measured)
{
    measured.clear();
    // One width per UTF-16 unit; a surrogate pair is one character, its whole width on the
    // first unit and 0 on the second, so sums over whole characters come out right.
    const std::u16string_view units = characters.View();
    if (passwordMode) {
        for (int i = 0; i < static_cast<int>(units.size()); ++i) {
            measured.push_back(i > 0 && PairStartsAt(units, i - 1) ? 0 : dotAdvance);
        }
        return true;
    }
    if (!m_hWnd) {
        // Without a window or device context there is nothing to measure with. An empty text needs
        // no measuring and counts as done; otherwise the caller gets false and the widths stay
        // unknown.
        return characters.IsEmpty();
    }
    CClientDC dc(this);
    if (!dc.GetSafeHdc()) {
        return characters.IsEmpty();
    }
    CFont* old = dc.SelectObject(&font);
    for (int i = 0; i < static_cast<int>(units.size()); ++i) {
        const int length = PairStartsAt(units, i) ? 2 : 1;
        measured.push_back(dc.GetTextExtent(CString(units.substr(static_cast<size_t>(i), length))).cx);
        if (length == 2) {
            measured.push_back(0);
            ++i;
        }
    }
    dc.SelectObject(old);
    return true;
}

int CMyNewEdit::MeasuredFontHeight()
{
    if (!m_hWnd) {
        return caretHeight;
    }
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&font);
    const int height = dc.GetTextExtent(CString(u"A")).cy;
    dc.SelectObject(old);
    return height;
}

// Catches up on a text that was set while measuring was impossible, for example before the window
// existed. The test compares counts alone, so a font change with the same text goes through
// UpdateTextMetrics instead. The caret goes to the end, as SetText would have put it.
void CMyNewEdit::RemeasureIfStale()
{
    if (widths.GetCount() == text.GetLength()) {
        return;
    }
    std::vector<int> measured;
    if (!MeasureCharacters(text, measured)) {
        return;
    }
    widths.RemoveAll();
    for (int width : measured) {
        widths.AddTail(width);
    }
    lastVisible = text.GetLength() - 1;
    rightClip = 0;
    BackwardLayout();
    caretIndex = text.GetLength() - 1;
    caretX = CaretXFromView();
    PutCaret();
}

int CMyNewEdit::UpdateTextMetrics()
{
    if (!m_hWnd) {
        return kNoDeviceContext;
    }
    std::vector<int> measured;
    if (!MeasureCharacters(text, measured)) {
        return kNoDeviceContext;
    }
    // The old widths are removed after measuring has succeeded, so a failure leaves the previous
    // layout usable.
    widths.RemoveAll();
    for (int width : measured) {
        widths.AddTail(width);
    }
    caretHeight = MeasuredFontHeight();
    caretY = (clientRect.Height() - caretHeight) / 2;
    // Lays out from the same firstVisible and leaves caretIndex alone, so new metrics move the
    // caret on screen but not in the text.
    ForwardLayout();
    caretX = CaretXFromView();
    PutCaret();
    return kDone;
}

// ---- Text ----

int CMyNewEdit::SetText(CString newText, BOOL redraw, BOOL silent)
{
    const bool changed = newText != text;
    text = newText;
    widths.RemoveAll();
    // Old selection ends would point past a shorter text.
    ClearSelection();
    std::vector<int> measured;
    int result = kDone;
    if (MeasureCharacters(text, measured)) {
        for (int width : measured) {
            widths.AddTail(width);
        }
        lastVisible = text.GetLength() - 1;
        rightClip = 0;
        BackwardLayout();
        caretIndex = text.GetLength() - 1;
        caretX = CaretXFromView();
        if (!readOnly && m_hWnd && GetFocus() == this) {
            PutCaret();
        }
    } else {
        ResetView();
        result = kNotMeasured;
    }
    if (redraw && m_hWnd) {
        Invalidate(FALSE);
    }
    if (changed && !silent && setNotify) {
        Notify(kTextSet, static_cast<WPARAM>(controlTag));
    }
    return result;
}

void CMyNewEdit::SetValue(double value)
{
    CString formatted;
    formatted.Format(u"%.2lf", value);
    // Silent, so a value set by the program isn't reported as a change; 2.5 is shown as "2.50".
    SetText(formatted, TRUE, TRUE);
}

// Empties the field and posts kTextEdited, as typing does, where SetText would post kTextSet.
int CMyNewEdit::Clear()
{
    if (text.IsEmpty()) {
        return kEmptyText;
    }
    text.Empty();
    widths.RemoveAll();
    ClearSelection();
    mouseSelecting = 0;
    ResetView();
    caretIndex = -1;
    caretX = borderWidth + leftMargin;
    if (editNotify) {
        Notify(kTextEdited, static_cast<WPARAM>(controlTag));
    }
    return kDone;
}

void CMyNewEdit::SetReadOnly(int mode)
{
    readOnly = mode;
    ClearSelection();
    mouseSelecting = 0;
    if (m_hWnd) {
        HideCaret();
    }
}

void CMyNewEdit::SetEnable(bool enable)
{
    enabled = enable ? 1 : 0;
    // previousState keeps the state from before the change, as in ChangeState, though here the
    // repaint is asked for even if the state stays the same.
    previousState = state;
    state = enable ? kNormal : kDisabled;
    if (m_hWnd) {
        Invalidate(FALSE);
    }
}

int CMyNewEdit::SelectAll()
{
    if (text.IsEmpty()) {
        return kEmptyText;
    }
    // Selection ends are caret positions, not unit indexes: the units after the lower end up to
    // and including the higher one are selected. -1 and length - 1 thus cover the whole text.
    selAnchor = -1;
    selEnd = text.GetLength() - 1;
    selCount = text.GetLength();
    if (m_hWnd) {
        Invalidate(FALSE);
    }
    return kDone;
}

void CMyNewEdit::ClearSelection()
{
    selAnchor = -1;
    selEnd = -1;
    selCount = 0;
    caretHidden = 0;
}

CString CMyNewEdit::SelectedText() const
{
    if (selCount == 0) {
        return CString();
    }
    const int low = std::min(selAnchor, selEnd);
    // With an anchor of 1 and an end of 4, units 2, 3 and 4 are selected, so this takes 3 units
    // from index 2. The ends may stand in either order, since a drag can go left.
    return text.Mid(low + 1, std::abs(selEnd - selAnchor));
}

// Inserts after the caret and moves the caret behind the new units. measured must hold one width
// per unit of inserted, or text and widths fall out of step; the layout is left to the caller.
void CMyNewEdit::InsertText(const CString& inserted, const std::vector<int>& measured)
{
    const int at = caretIndex + 1;
    text.Insert(at, inserted);
    for (size_t i = 0; i < measured.size(); ++i) {
        widths.InsertAt(at + static_cast<int>(i), measured[i]);
    }
    caretIndex += inserted.GetLength();
}

int CMyNewEdit::DeleteSelection(BOOL redraw)
{
    if (selCount == 0) {
        return kNoSelection;
    }
    if (text.IsEmpty()) {
        return kNothingToDelete;
    }
    // While the mouse is still dragging, selAnchor and selEnd are in use by OnMouseMove, so the
    // deletion is refused until the button is up.
    if (mouseSelecting) {
        return kStillSelecting;
    }
    if (selAnchor == selEnd) {
        return kEmptySelection;
    }
    const int low = std::clamp(std::min(selAnchor, selEnd), -1, text.GetLength() - 1);
    const int high = std::clamp(std::max(selAnchor, selEnd), -1, text.GetLength() - 1);
    text.Delete(low + 1, high - low);
    for (int i = high; i > low; --i) {
        // The index stays the same, because each removal moves the next selected unit into that
        // place.
        widths.RemoveAt(low + 1);
    }
    if (!text.IsEmpty()) {
        const int position = std::max(low, 0);
        // If the place of the deletion is outside the view, the view starts there; otherwise its
        // left edge stays and the text closes up from the right.
        if (position < firstVisible || position > lastVisible) {
            firstVisible = position;
            leftClip = 0;
        }
        ForwardLayout();
        caretIndex = low;
    } else {
        ResetView();
        caretIndex = -1;
    }
    caretX = CaretXFromView();
    // ShowCaret has to undo the one HideCaret made when the selection began. It comes before
    // ClearSelection, which resets caretHidden.
    if (caretHidden && m_hWnd) {
        ShowCaret();
    }
    ClearSelection();
    PutCaret();
    if (redraw && m_hWnd) {
        Invalidate(FALSE);
    }
    return kDone;
}

void CMyNewEdit::DeleteBackward()
{
    if (text.IsEmpty() || caretIndex < 0 || mouseSelecting) {
        return;
    }
    // A pair goes as a whole. With one at 4 and 5 and the caret at 5, count is 2 and from is 4.
    const int count = PairStartsAt(text.View(), caretIndex - 1) ? 2 : 1;
    const int from = caretIndex - count + 1;
    text.Delete(from, count);
    for (int i = 0; i < count; ++i) {
        widths.RemoveAt(from);
    }
    if (caretIndex > lastVisible) {
        // The right end of the view moves back by the removed units, so the text after the caret
        // stays in place while hidden text comes in from the left. A caret beyond the view makes
        // the place of the deletion the new right end.
        lastVisible = caretIndex - count;
        rightClip = 0;
    } else {
        lastVisible -= count;
    }
    BackwardLayout();
    caretIndex -= count;
    caretX = CaretXFromView();
    PutCaret();
    Invalidate(FALSE);
}

void CMyNewEdit::DeleteForward()
{
    if (text.IsEmpty() || caretIndex >= text.GetLength() - 1 || mouseSelecting) {
        return;
    }
    // The caret stays put, and one character after it goes: two units if it is a pair.
    // ForwardLayout then keeps the left edge and draws in text from the right.
    const int count = PairStartsAt(text.View(), caretIndex + 1) ? 2 : 1;
    text.Delete(caretIndex + 1, count);
    for (int i = 0; i < count; ++i) {
        widths.RemoveAt(caretIndex + 1);
    }
    ForwardLayout();
    caretX = CaretXFromView();
    PutCaret();
    Invalidate(FALSE);
}

// ---- Clipboard ----

int CMyNewEdit::CopyToClipboard()
{
    // A password never leaves the field.
    if (passwordMode) {
        return kDone;
    }
    if (!OpenClipboard(m_hWnd)) {
        return kClipboardBusy;
    }
    const CString selected = SelectedText();
    EmptyClipboard();
    const auto units = selected.View();
    // One unit more than the text for the terminating zero that CF_UNICODETEXT requires.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(char16_t));
    if (memory) {
        auto* target = static_cast<char16_t*>(GlobalLock(memory));
        std::memcpy(target, units.data(), units.size() * sizeof(char16_t));
        target[units.size()] = u'\0';
        GlobalUnlock(memory);
        // From here the memory belongs to the clipboard, so it isn't freed here.
        SetClipboardData(CF_UNICODETEXT, memory);
    }
    CloseClipboard();
    return kDone;
}

void CMyNewEdit::CutToClipboard()
{
    // The password test can't be left to CopyToClipboard: that returns without copying, and the
    // deletion after it would lose the selected text.
    if (passwordMode || !enabled || readOnly) {
        return;
    }
    CopyToClipboard();
    DeleteSelection(TRUE);
}

int CMyNewEdit::PasteFromClipboard()
{
    if (!enabled || readOnly) {
        return kPasteRefused;
    }
    if (!OpenClipboard(m_hWnd)) {
        return kClipboardBusy;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        CloseClipboard();
        return kNoClipboardText;
    }
    // The handle stays the clipboard's property: it is locked for reading and unlocked, not freed.
    // The text is filtered before it is measured, so the widths match what is inserted.
    const CString pasted = ForSingleLine(CString(static_cast<const char16_t*>(GlobalLock(data))));
    GlobalUnlock(data);
    std::vector<int> measured;
    // Measured before the selection is deleted, so a paste that can't be measured leaves the text
    // as it was.
    if (!MeasureCharacters(pasted, measured)) {
        CloseClipboard();
        return kPasteNoContext;
    }
    DeleteSelection(FALSE);
    CloseClipboard();
    if (pasted.IsEmpty()) {
        Invalidate(FALSE);
        return kDone;
    }
    InsertText(pasted, measured);
    // ForwardLayout first makes the view valid for the longer text; EnsureVisible relies on its
    // ends when it decides whether to scroll to the caret.
    ForwardLayout();
    EnsureVisible(caretIndex);
    caretX = CaretXFromView();
    PutCaret();
    Invalidate(FALSE);
    if (editNotify) {
        Notify(kTextEdited, static_cast<WPARAM>(controlTag));
    }
    return kDone;
}

// ---- Keyboard ----

BOOL CMyNewEdit::PreTranslateMessage(MSG* pMsg)
{
    // Returning TRUE ends the handling of the message before it is translated and dispatched, so
    // these shortcuts reach neither OnKeyDown nor OnChar.
    if (pMsg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
        switch (pMsg->wParam) {
        case 67:
        case 99:
            CopyToClipboard();
            return TRUE;
        case 86:
        case 118:
            PasteFromClipboard();
            return TRUE;
        case 65:
        case 97:
            SelectAll();
            return TRUE;
        case 88:
        case 120:
            CutToClipboard();
            return TRUE;
        default:
            break;
        }
    }
    // Esc cancels the dialog from a field as from anywhere else in it; an in-place editor keeps
    // it unless told otherwise, since leaving the editor is what ends its edit.
    const bool escapeOn = !inPlace || escapeToDialog;
    const bool toDialog =
        (enterToDialog && pMsg->wParam == VK_RETURN) || (escapeOn && pMsg->wParam == VK_ESCAPE);
    // The message type has to be tested too: for other messages wParam means something else and
    // may equal VK_RETURN or VK_ESCAPE by chance.
    if (toDialog && IsKeyboardMessage(pMsg->message)) {
        return CEdit::PreTranslateMessage(pMsg);
    }
    if (IsKeyboardMessage(pMsg->message) && pMsg->wParam == VK_RETURN) {
        if (enterNotify) {
            Notify(kEnterPressed, 0);
        }
        return TRUE;
    }
    // Esc that isn't meant for the dialog is swallowed here, or the base class could pass it on
    // and close the dialog.
    if (IsKeyboardMessage(pMsg->message) && pMsg->wParam == VK_ESCAPE) {
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CMyNewEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (!enabled || readOnly) {
        return;
    }
    switch (nChar) {
    case VK_LEFT:
        MoveCaret(-1, TRUE);
        break;
    case VK_RIGHT:
        MoveCaret(1, TRUE);
        break;
    case VK_DELETE:
    case VK_BACK:
        // Both keys delete the selection if there is one; a single character goes just when
        // nothing is selected.
        if (selCount > 0) {
            DeleteSelection(TRUE);
        } else if (nChar == VK_DELETE) {
            DeleteForward();
        } else {
            DeleteBackward();
        }
        if (editNotify) {
            Notify(kTextEdited, static_cast<WPARAM>(controlTag));
        }
        break;
    default:
        break;
    }
}

void CMyNewEdit::OnKeyUp(UINT, UINT, UINT) {}

void CMyNewEdit::OnChar(UINT nChar, UINT, UINT)
{
    const auto ch = static_cast<char16_t>(nChar);
    // Backspace is left out because OnKeyDown has already dealt with it. Refused input also
    // discards a waiting first half, so it can't join up with a later character.
    if (!enabled || readOnly || mouseSelecting || ch == u'\b' || IsControlCharacter(ch)) {
        pendingHighSurrogate = 0;
        return;
    }
    // A character outside the basic plane comes as two messages: hold the first half until the
    // second arrives and insert them together; a lone half is dropped.
    if (IsHighSurrogate(ch)) {
        pendingHighSurrogate = ch;
        return;
    }
    std::u16string typedUnits(1, ch);
    if (IsLowSurrogate(ch)) {
        if (!pendingHighSurrogate) {
            return;
        }
        // The units have to stand in the order high, low: 0xD83D followed by 0xDE00 forms one
        // character.
        typedUnits.insert(typedUnits.begin(), pendingHighSurrogate);
    }
    // Also reached by an ordinary character, which drops a first half whose second never came.
    pendingHighSurrogate = 0;
    if (caretIndex < -1) {
        MessageBox(u"CMyNewEdit错误1");
        return;
    }
    if (selCount > 0) {
        DeleteSelection(FALSE);
    }
    const CString typed(typedUnits);
    std::vector<int> measured;
    if (!MeasureCharacters(typed, measured)) {
        return;
    }
    InsertText(typed, measured);
    ForwardLayout();
    EnsureVisible(caretIndex);
    caretX = CaretXFromView();
    PutCaret();
    Invalidate(FALSE);
    if (editNotify) {
        Notify(kTextEdited, static_cast<WPARAM>(controlTag));
    }
}

// ---- Mouse ----

void CMyNewEdit::OnLButtonDown(UINT, CPoint point)
{
    if (!enabled) {
        return;
    }
    // hoverRegion comes from the last mouse move, not from point. In a read-only field a click
    // anywhere takes this way, so it gets no caret and no selection.
    if (readOnly || hoverRegion == kInButtonStrip) {
        ShowDropDown();
        return;
    }
    if (!clientRect.PtInRect(point)) {
        return;
    }
    caretHeight = MeasuredFontHeight();
    // Creating a caret replaces the previous one, and the new one starts hidden. That is why
    // ShowCaret follows and caretHidden is set back to 0 below.
    CreateSolidCaret(caretWidth, caretHeight);
    caretY = (clientRect.Height() - caretHeight) / 2;
    PlaceCaretByX(point.x);
    PutCaret();
    ShowCaret();
    SetFocus();
    if (selCount > 0) {
        ClearSelection();
        Invalidate(FALSE);
    }
    caretHidden = 0;
}

void CMyNewEdit::OnLButtonUp(UINT, CPoint)
{
    if (!enabled || readOnly || !mouseSelecting) {
        return;
    }
    // Ends the drag but keeps the selection; typing and deleting are blocked until this flag is
    // cleared.
    mouseSelecting = 0;
    dragDirection = 0;
    lastDragDirection = 0;
}

void CMyNewEdit::OnLButtonDblClk(UINT, CPoint)
{
    if (enabled && (readOnly || hoverRegion == kInButtonStrip)) {
        ShowDropDown();
    }
}

void CMyNewEdit::OnRButtonDown(UINT, CPoint) {}

void CMyNewEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!enabled) {
        return;
    }
    // Updated before anything else, since the click handlers rely on it to recognise the button
    // strip.
    hoverRegion = RegionAt(point);
    const bool textCursor = !readOnly && (hoverRegion == kInText || mouseSelecting);
    SetCursor(LoadCursor(nullptr, textCursor ? IDC_IBEAM : IDC_ARROW));
    if (nFlags & MK_LBUTTON) {
        if (readOnly) {
            return;
        }
        // A drag has to begin over the text. Its anchor is the caret position that the button
        // press set; the ends stay equal until the caret moves.
        if (!mouseSelecting && hoverRegion == kInText) {
            mouseSelecting = 1;
            selAnchor = caretIndex;
            selEnd = caretIndex;
            dragDirection = 3;
            SetCapture();
        }
        if (!mouseSelecting) {
            return;
        }
        if (point.x > clientRect.Width() - rightMargin - borderWidth) {
            dragDirection = 2;
            // Beyond the edge the caret goes one character further for each move outwards, which
            // scrolls the text. Moving back towards the field leaves it where it is.
            if (point.x > lastMouse.x) {
                MoveCaret(1, FALSE);
            }
        } else if (point.x < borderWidth + leftMargin) {
            dragDirection = 1;
            if (point.x < lastMouse.x) {
                MoveCaret(-1, FALSE);
            }
        } else {
            dragDirection = 3;
            PlaceCaretByX(point.x);
            PutCaret();
        }
        selEnd = caretIndex;
        selCount = std::abs(selEnd - selAnchor);
        // The caret hides while something is selected.
        if (selCount > 0 && !caretHidden) {
            HideCaret();
            caretHidden = 1;
        } else if (selCount == 0 && caretHidden) {
            ShowCaret();
            caretHidden = 0;
        }
        lastMouse = point;
        lastDragDirection = dragDirection;
        Invalidate(FALSE);
        return;
    }
    lastMouse = point;
    // Hover: the edit holds the mouse while it is inside and lets it go on the first move out.
    if (GetCapture() != this) {
        // With the capture, moves outside the window still arrive here; without it the field would
        // not learn that the mouse has left and would stay in the hover state.
        SetCapture();
        mouseInside = 1;
    } else if (!clientRect.PtInRect(point)) {
        ReleaseCapture();
        mouseInside = 0;
    }
    // Focus outranks hover: a focused field keeps its look while the mouse comes and goes.
    if (state != kFocus) {
        ChangeState(mouseInside ? kHover : kNormal);
    }
}

BOOL CMyNewEdit::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (!enabled) {
        return CEdit::OnMouseWheel(nFlags, zDelta, pt);
    }
    CWnd* focus = GetFocus();
    // This decides just whether the system caret is placed. It is shared by the thread's windows,
    // so a field scrolled while another has the focus must leave it alone; caretIndex is pulled
    // into view either way.
    const BOOL moveCaret = (focus == this || focus == nullptr) && !readOnly;
    ScrollBy(zDelta <= 0 ? kWheelStep : -kWheelStep, TRUE, moveCaret);
    return TRUE;
}

// ---- Focus and state ----

void CMyNewEdit::ChangeState(int newState)
{
    previousState = state;
    state = newState;
    if (state != previousState && m_hWnd) {
        Invalidate(FALSE);
    }
}

void CMyNewEdit::OnSetFocus(CWnd*)
{
    if (enabled) {
        ChangeState(kFocus);
    }
}

void CMyNewEdit::OnKillFocus(CWnd* pNewWnd)
{
    if (enabled) {
        ChangeState(kNormal);
        if (inPlace && IsWindowVisible()) {
            // Posted, not sent: the parent handles it after this method has returned, when the
            // editor is already hidden. A field that isn't visible reports nothing.
            Notify(kInPlaceEnded, static_cast<WPARAM>(inPlaceId));
            ShowWindow(SW_HIDE);
        }
    }
    CEdit::OnKillFocus(pNewWnd);
    HideCaret();
}

void CMyNewEdit::Notify(UINT message, WPARAM wParam)
{
    if (CWnd* parent = GetParent()) {
        parent->PostMessage(message, wParam, 0);
    }
}

// Opens nothing here and returns 0; clicks in the button strip or in a read-only field lead to it.
int CMyNewEdit::ShowDropDown()
{
    return 0;
}

// ---- Drawing ----

BOOL CMyNewEdit::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because Draw covers the whole client area; erasing first
    // would flicker.
    return TRUE;
}

void CMyNewEdit::OnPaint()
{
    CPaintDC paint(this);
    Draw(&paint);
}

void CMyNewEdit::Draw(CDC* pDC)
{
    KitCanvas canvas(pDC, clientRect, false);
    CDC& dc = canvas.dc();
    // The order matters: the frame fills the background, and the icon and text are laid over it.
    DrawFrame(dc);
    DrawIcon(dc);
    DrawTextAndSelection(dc, passwordMode);
    canvas.CopyTo(pDC);
}

void CMyNewEdit::DrawFrame(CDC& dc)
{
    const int w = clientRect.Width();
    const int h = clientRect.Height();
    if (roundedStyle) {
        // The rounded shape doesn't cover the corners, so they get the normal background first.
        dc.FillSolidRect(&clientRect, ArgbToColorRef(backColours[kNormal]));
        DrawRoundRect(&dc, 0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1), 4, 4, 4, 4, TRUE,
                      borderColours[state], 1, TRUE, backColours[state]);
        return;
    }
    CPen pen(PS_SOLID, borderWidth, ArgbToColorRef(borderColours[state]));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Rectangle(&clientRect);
    dc.SelectObject(oldPen);
    CRect inside = clientRect;
    inside.DeflateRect(borderWidth, borderWidth);
    dc.FillSolidRect(&inside, ArgbToColorRef(backColours[state]));
}

void CMyNewEdit::DrawIcon(CDC& dc)
{
    if (!iconShown || iconPath.IsEmpty()) {
        return;
    }
    auto image = LoadStrip(iconPath);
    if (!image) {
        return;
    }
    // At least 1, since the image width is divided by it.
    const int frames = std::max(iconFrames, 1);
    const int frameWidth = static_cast<int>(image->GetWidth()) / frames;
    const int frameHeight = static_cast<int>(image->GetHeight());
    const CRect band(borderWidth, borderWidth, borderWidth + leftMargin, clientRect.Height() - borderWidth);
    CRect dest(0, 0, band.Width(), band.Height());
    if (frameWidth < band.Width()) {
        // Centres the frame in the left margin. With a border of 1, a margin of 20 and a frame 16
        // wide, it runs from 1 + 2 = 3 to 19.
        dest.left = band.left + (band.Width() - frameWidth) / 2, dest.right = dest.left + frameWidth;
    }
    if (frameHeight < band.Height()) {
        dest.top = band.top + (band.Height() - frameHeight) / 2, dest.bottom = dest.top + frameHeight;
    }
    const int frame = frames > 1 && (state == kHover || state == kFocus) ? 2 : 1;
    DrawStripFrame(dc, *image, frame, frames, dest);
}

// Draws the visible units whole into a bitmap, lays the selected part over them in its own
// colours, and copies out the piece that fits the area. This way a character can be cut at any
// pixel on either side.
void CMyNewEdit::DrawTextAndSelection(CDC& dc, BOOL dots)
{
    if (text.IsEmpty()) {
        return;
    }
    RemeasureIfStale();
    if (firstVisible < 0) {
        firstVisible = 0;
        lastVisible = text.GetLength() - 1;
        leftClip = rightClip = 0;
    }
    visibleWidth = SumOfWidths(firstVisible, lastVisible);
    const int height = clientRect.Height() - 2 * borderWidth;
    // A bitmap without width or height would be of no use, so nothing is drawn.
    if (visibleWidth <= 0 || height <= 0) {
        return;
    }
    const int fontHeight = MeasuredFontHeight();
    const std::u16string_view units = text.View();
    auto drawRun = [&](CDC& target, int from, int to, int runHeight, COLORREF colour) {
        // Whole characters only: the second half of a pair (no width of its own) is left out at
        // the start and taken in at the end.
        if (PairStartsAt(units, from - 1)) {
            ++from;
        }
        if (PairStartsAt(units, to)) {
            ++to;
        }
        if (dots) {
            const int y = std::max(0, (runHeight - dotDiameter) / 2);
            for (int i = from, x = 1; i <= to; ++i) {
                if (PairStartsAt(units, i - 1)) {
                    continue;
                }
                DrawEllipseFilled(&target, kDotColour, 1, kDotColour, x, y, x + dotDiameter + 1,
                                  y + dotDiameter + 1);
                // The same advance that MeasureCharacters records per character in password mode,
                // so the dots agree with the caret and selection.
                x += dotAdvance;
            }
            return;
        }
        CFont* old = target.SelectObject(&font);
        target.SetBkMode(TRANSPARENT);
        target.SetTextColor(colour);
        CRect rect(0, 0, SumOfWidths(from, to), runHeight);
        target.DrawText(text.Mid(from, to - from + 1), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        target.SelectObject(old);
    };

    CDC textDc;
    textDc.CreateCompatibleDC(&dc);
    CBitmap textBitmap;
    textBitmap.CreateCompatibleBitmap(&dc, visibleWidth, height);
    CBitmap* oldText = textDc.SelectObject(&textBitmap);
    textDc.FillSolidRect(0, 0, visibleWidth, height, ArgbToColorRef(backColours[state]));
    drawRun(textDc, firstVisible, lastVisible, height, textColours[state]);

    selectedVisibleWidth = 0;
    if (selCount > 0) {
        // Cuts the selection down to the visible units. The lower end is a caret position, hence +
        // 1; a selection wholly outside the view gives from > to and a width of 0.
        const int from = std::max(firstVisible, std::min(selAnchor, selEnd) + 1);
        const int to = std::min(lastVisible, std::max(selAnchor, selEnd));
        selectedVisibleWidth = from <= to ? SumOfWidths(from, to) : 0;
        if (selectedVisibleWidth > 0) {
            CDC partDc;
            partDc.CreateCompatibleDC(&dc);
            CBitmap partBitmap;
            partBitmap.CreateCompatibleBitmap(&dc, selectedVisibleWidth, fontHeight);
            CBitmap* oldPart = partDc.SelectObject(&partBitmap);
            partDc.FillSolidRect(0, 0, selectedVisibleWidth, fontHeight, selectionColours[state]);
            drawRun(partDc, from, to, fontHeight, selectedTextColours[state]);
            textDc.BitBlt(SumOfWidths(firstVisible, from - 1), (height - fontHeight) / 2,
                          selectedVisibleWidth, fontHeight, &partDc, 0, 0, SRCCOPY);
            // The old bitmap goes back first, because one still selected into a device context
            // can't be deleted when partBitmap is destroyed.
            partDc.SelectObject(oldPart);
        }
    }
    // Narrow texts leave the rest of the area as the frame painted it.
    const int shown = std::min(areaWidth, visibleWidth - leftClip);
    if (shown > 0) {
        // Starts leftClip pixels into the bitmap. Seven units of 8 pixels make it 56 wide; with a
        // leftClip of 3 and an area of 50, pixels 3 to 52 are copied and the last 3 are the
        // rightClip.
        dc.BitBlt(borderWidth + leftMargin, borderWidth, shown, height, &textDc, leftClip, 0, SRCCOPY);
    }
    textDc.SelectObject(oldText);
}

bool CMyNewEdit::IsEscapeInAField(const MSG& message)
{
    // A handle that belongs to another kind of window fails the cast, so the answer is true just
    // for Esc pressed in one of these fields.
    return message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
           dynamic_cast<CMyNewEdit*>(CWnd::FromHandle(message.hwnd)) != nullptr;
}
