/*
 * Draws and edits a single-line or multi-line text field: caret, selection, wrapping, clipboard
 * and scroll bar. Key and mouse handlers move the caret through MoveCaretTo or change the text
 * through ReplaceSel and DeleteRange, which both end in TextChanged, where the text is written
 * back to the window. Layout keeps a measured copy of the window text in Field and rebuilds it
 * when it is marked stale or the text differs, so code that reads lines or widths has to run after
 * it. Positions are UTF-16 indices, and wrapping, hit testing and selection drawing share one
 * width table.
 */
#include "platform/CEdit.h"

#include "platform/CDC.h"
#include "platform/CPaintDC.h"
#include "platform/DesktopFunctions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTextMargin = 2;
constexpr int kScrollBarWidth = 17;
// With a 200-pixel track, 10 visible lines and 1000 in total, the proportional height would be 2
// pixels; this raises it to 8.
constexpr int kMinThumbHeight = 8;
constexpr int kWheelLines = 3;
constexpr COLORREF kFieldBack = RGB(255, 255, 255);
constexpr COLORREF kReadOnlyBack = RGB(240, 240, 240);
constexpr COLORREF kGreyText = RGB(109, 109, 109);
constexpr COLORREF kHighlight = RGB(0, 120, 215);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kBarTrack = RGB(240, 240, 240);
constexpr COLORREF kBarThumb = RGB(192, 192, 192);
constexpr COLORREF kBarArrow = RGB(96, 96, 96);
constexpr COLORREF kBarArrowIdle = RGB(191, 191, 191);

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Length of the line break that starts at pos: 2 for "\r\n", 1 for a lone "\r" or "\n", else 0.
int BreakAt(const std::u16string& text, int pos)
{
    const auto at = static_cast<size_t>(pos);
    if (pos < 0 || at >= text.size()) {
        return 0;
    }
    if (text[at] == u'\r') {
        return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    }
    return text[at] == u'\n' ? 1 : 0;
}

// Length of the line break that ends at pos.
int BreakBefore(const std::u16string& text, int pos)
{
    // The pair is tested first, or Backspace after "\r\n" would remove the "\n" and leave the "\r"
    // behind.
    if (pos >= 2 && text[static_cast<size_t>(pos - 2)] == u'\r' &&
        text[static_cast<size_t>(pos - 1)] == u'\n') {
        return 2;
    }
    if (pos >= 1 &&
        (text[static_cast<size_t>(pos - 1)] == u'\r' || text[static_cast<size_t>(pos - 1)] == u'\n')) {
        return 1;
    }
    return 0;
}

// The position one character after pos: a line break and a surrogate pair are one character.
int NextPosition(const std::u16string& text, int pos)
{
    const int size = static_cast<int>(text.size());
    if (pos >= size) {
        return size;
    }
    if (const int length = BreakAt(text, pos)) {
        return pos + length;
    }
    // Half a pair standing alone counts as one character, so the walk through the text still
    // advances.
    if (IsHighSurrogate(text[static_cast<size_t>(pos)]) && pos + 1 < size &&
        IsLowSurrogate(text[static_cast<size_t>(pos + 1)])) {
        return pos + 2;
    }
    return pos + 1;
}

// Mirrors NextPosition and stops at 0, so Backspace at the start of the text yields an empty
// range, which DeleteRange ignores.
int PreviousPosition(const std::u16string& text, int pos)
{
    if (pos <= 0) {
        return 0;
    }
    if (const int length = BreakBefore(text, pos)) {
        return pos - length;
    }
    if (pos >= 2 && IsLowSurrogate(text[static_cast<size_t>(pos - 1)]) &&
        IsHighSurrogate(text[static_cast<size_t>(pos - 2)])) {
        return pos - 2;
    }
    return pos - 1;
}

// A multi-line field keeps its breaks as "\r\n"; a single-line field takes text up to the
// first break, as the desktop's edit does with pasted lines.
std::u16string ForField(std::u16string_view text, bool multiLine)
{
    std::u16string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (!multiLine) {
                break;
            }
            // A lone "\r" or "\n" becomes a full pair: "a\nb\r\nc" turns into "a\r\nb\r\nc".
            result += u"\r\n";
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else if (c >= 0x20 || c == u'\t') {
            // Tab is the one character below 0x20 that is kept; the others are dropped.
            result += c;
        }
    }
    return result;
}

// Only blanks and line breaks separate words, so a double click takes punctuation along with the
// word it touches.
bool IsWordCharacter(char16_t c)
{
    return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n';
}

} // namespace

// What the plain field keeps besides its window text: caret, selection, scrolling, and the
// layout of the text (one measured width per UTF-16 unit and the lines as shown), made again
// whenever the text, the font or the size changed.
struct CEdit::Field
{
    // Indices into text. The break itself lies outside start..end, so drawing a line never prints
    // it.
    struct Line
    {
        int start = 0;
        int end = 0;          // before the line break, or where the line wraps
        bool wrapped = false; // the text goes on in the next line without a break
    };

    // The caret is the end that moves, the anchor the end that stays. The caret may be on either
    // side; equal values mean no selection.
    int caret = 0;
    int anchor = 0;
    int topLine = 0;
    int scrollX = 0;
    // The x that Up and Down aim for, or -1 when none is remembered. It lets the caret cross a
    // short line and return to its old column on the next long one.
    int preferredX = -1;
    // Also stands for having the focus: it picks the frame colour and decides whether the
    // selection is painted.
    bool hasCaret = false;
    bool selecting = false;
    bool draggingThumb = false;
    // Distance from the top of the thumb to the mouse when it was grabbed, so the thumb does not
    // jump under the pointer.
    int thumbGrip = 0;

    // Needed besides the text comparison in Layout, since a new size changes the wrapping but not
    // the text.
    bool stale = true;
    std::u16string text;
    // The width of a whole character sits at its first unit. The second half of a surrogate pair
    // and the units of a break hold 0, so sums over a range come out right.
    std::vector<int> widths;
    std::vector<Line> lines;
    int lineHeight = 16;
    CRect area;
    CRect bar;

    int SelStart() const { return std::min(caret, anchor); }
    int SelEnd() const { return std::max(caret, anchor); }
    bool HasSelection() const { return caret != anchor; }
    int LineOf(int pos) const
    {
        int found = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].start <= pos) {
                found = static_cast<int>(i);
            }
        }
        return found;
    }
    int Width(int from, int to) const
    {
        int sum = 0;
        for (int i = from; i < to; ++i) {
            sum += widths[static_cast<size_t>(i)];
        }
        return sum;
    }
    int XOf(int pos) const
    {
        const Line& line = lines[static_cast<size_t>(LineOf(pos))];
        // A position beyond the end of the line, inside its break, is measured as the end.
        return Width(line.start, std::min(pos, line.end));
    }
    // The last position the caret may take on a line: before the wrap, so it stays on it.
    int LineEnd(const Line& line) const
    {
        return line.wrapped && line.end > line.start ? PreviousPosition(text, line.end) : line.end;
    }
    int PositionInLine(int lineIndex, int x) const
    {
        // Relies on lines holding at least one entry, which Layout guarantees even for empty text.
        const Line& line =
            lines[static_cast<size_t>(std::clamp(lineIndex, 0, static_cast<int>(lines.size()) - 1))];
        int left = 0;
        for (int pos = line.start; pos < line.end;) {
            const int next = NextPosition(text, pos);
            const int width = Width(pos, next);
            // The nearer edge wins: on a character 10 pixels wide at the left margin, x = 4 gives
            // the position before it and x = 5 the one after.
            if (x < left + width / 2) {
                return pos;
            }
            left += width;
            pos = next;
        }
        return LineEnd(line);
    }
    // Counts whole lines only, but at least one, so paging and the thumb size still work in a very
    // low field.
    int VisibleLines() const { return std::max(1, area.Height() / std::max(1, lineHeight)); }
    int MaxTopLine() const { return std::max(0, static_cast<int>(lines.size()) - VisibleLines()); }
};

CEdit::CEdit() : m_field(std::make_unique<Field>()) {}

CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = m_field->SelStart();
    nEndChar = m_field->SelEnd();
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    Layout();
    const int size = static_cast<int>(m_field->text.size());
    // As on the desktop, a start of -1 takes the selection away and an end of -1 means the end.
    if (nStartChar < 0) {
        m_field->anchor = m_field->caret;
    } else {
        // The anchor takes the start and the caret the end, so a later Shift+arrow moves the end.
        // SetSel(0, -1) selects everything with the caret after the last character.
        m_field->anchor = std::min(nStartChar, size);
        m_field->caret = nEndChar < 0 ? size : std::min(nEndChar, size);
    }
    if (!bNoScroll) {
        KeepCaretInView();
    }
    PlaceCaret();
    if (m_hWnd) {
        Invalidate(FALSE);
    }
}

// Replaces the selection, or inserts at the caret when there is none. ES_READONLY is not looked at
// here: OnChar and OnKeyDown check it before they call.
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    Layout();
    Field& f = *m_field;
    const std::u16string inserted =
        ForField(lpszNewText ? lpszNewText : u"", (GetStyle() & ES_MULTILINE) != 0);
    const int start = f.SelStart();
    f.text.replace(static_cast<size_t>(start), static_cast<size_t>(f.SelEnd() - start), inserted);
    f.caret = f.anchor = start + static_cast<int>(inserted.size());
    TextChanged();
}

int CEdit::GetLineCount() const
{
    Layout();
    return static_cast<int>(m_field->lines.size());
}

int CEdit::GetFirstVisibleLine() const
{
    return m_field->topLine;
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        UINT code = OnGetDlgCode();
        // A multi-line field that wants Enter types a line break with it.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        const DWORD style = GetStyle();
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && (style & ES_MULTILINE) &&
            (style & ES_WANTRETURN)) {
            // CDialog::PreTranslateMessage reads this answer and leaves Enter to the field, where
            // OnChar inserts the break. Without ES_WANTRETURN the key means OK.
            code |= DLGC_WANTALLKEYS;
        }
        return code;
    }
    // The base class goes first, so that the layout made below already finds the new text.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SETTEXT) {
        // New text from the owner: the caret goes to its start.
        Field& f = *m_field;
        f.caret = f.anchor = 0;
        f.topLine = f.scrollX = 0;
        f.preferredX = -1;
        f.stale = true;
        if (f.hasCaret) {
            PlaceCaret();
        }
        Invalidate(FALSE);
    }
    return result;
}

UINT CEdit::OnGetDlgCode()
{
    // DLGC_WANTTAB is left out, so Tab moves on to the next control of the dialog.
    return DLGC_WANTCHARS | DLGC_WANTARROWS;
}

void CEdit::Layout() const
{
    // The method is const but still rewrites the cached layout: the constness of m_field covers
    // the pointer, not the Field behind it.
    Field& f = *m_field;
    const CString windowText = GetWindowTextString();
    // Called by nearly every handler, so an unchanged field has to get out early. Comparing the
    // text also catches a change that set no flag.
    if (!f.stale && f.text == windowText.View()) {
        return;
    }
    f.stale = false;
    f.text = windowText.Str();
    const DWORD style = GetStyle();
    const bool multiLine = (style & ES_MULTILINE) != 0;
    CRect client(0, 0, 0, 0);
    if (m_hWnd) {
        GetClientRect(&client);
    }
    const int border = (style & WS_BORDER) ? 1 : 0;
    const int barWidth = multiLine && (style & WS_VSCROLL) ? kScrollBarWidth : 0;
    // A bordered field 100 pixels wide with a scroll bar has its text from x = 3 to x = 80, which
    // leaves 77 pixels.
    f.area = CRect(client.left + border + kTextMargin, client.top + border + 1,
                   client.right - border - barWidth - kTextMargin, client.bottom - border);
    f.bar = barWidth ? CRect(client.right - border - barWidth, client.top + border, client.right - border,
                             client.bottom - border)
                     : CRect(0, 0, 0, 0);

    CDC measure;
    // A memory DC lets the text be measured outside OnPaint and before the window exists.
    measure.CreateCompatibleDC(nullptr);
    if (CFont* font = GetFont()) {
        measure.SelectObject(font);
    }
    TEXTMETRICW metrics{};
    measure.GetTextMetrics(&metrics);
    f.lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    const int size = static_cast<int>(f.text.size());
    f.widths.assign(static_cast<size_t>(size), 0);
    for (int pos = 0; pos < size;) {
        const int next = NextPosition(f.text, pos);
        if (!BreakAt(f.text, pos)) {
            f.widths[static_cast<size_t>(pos)] = measure.GetTextExtent(f.text.data() + pos, next - pos).cx;
        }
        pos = next;
    }

    f.lines.clear();
    if (!multiLine) {
        // One line even when the text is empty, so LineOf and PositionInLine find an entry to use.
        f.lines.push_back({0, size, false});
        return;
    }
    const int width = std::max(1, f.area.Width());
    int start = 0;
    while (true) {
        int end = start;
        while (end < size && !BreakAt(f.text, end)) {
            ++end;
        }
        // One paragraph, wrapped after the last space that fits, or inside a word too long for
        // a line of its own (text without spaces, Chinese for one, wraps at any character).
        int lineStart = start;
        while (true) {
            int used = 0;
            int pos = lineStart;
            int lastSpaceEnd = -1;
            while (pos < end) {
                const int next = NextPosition(f.text, pos);
                const int w = f.Width(pos, next);
                // The first character of a line is taken even if it is wider than the field.
                // Without the second condition the line would stay empty and the loop would never
                // advance.
                if (used + w > width && pos > lineStart) {
                    break;
                }
                used += w;
                if (f.text[static_cast<size_t>(pos)] == u' ') {
                    lastSpaceEnd = next;
                }
                pos = next;
            }
            if (pos >= end) {
                f.lines.push_back({lineStart, end, false});
                break;
            }
            // "hello world" at 10 pixels a character in a width of 80: eight characters fit, the
            // last space ended at 6, so the lines are 0..6 and 6..11. The space stays on the upper
            // line.
            const int wrapAt = lastSpaceEnd > lineStart ? lastSpaceEnd : pos;
            f.lines.push_back({lineStart, wrapAt, true});
            lineStart = wrapAt;
        }
        if (end >= size) {
            break;
        }
        // Text that ends in a break goes round once more and gets an empty last line, where the
        // caret can stand.
        start = end + BreakAt(f.text, end);
    }
}

void CEdit::TextChanged()
{
    Field& f = *m_field;
    // Stored without going through WM_SETTEXT, which puts the caret back at the start.
    CWnd::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(f.text.c_str()));
    // The window now holds the very text that f.text holds, so the comparison in Layout would see
    // no difference. Without this flag the widths and lines of the old text would stay in use.
    f.stale = true;
    f.preferredX = -1;
    KeepCaretInView();
    PlaceCaret();
    Invalidate(FALSE);
}

void CEdit::MoveCaretTo(int position, bool extend)
{
    Field& f = *m_field;
    // Clamped against the laid-out text, so Layout must have run since the last change.
    f.caret = std::clamp(position, 0, static_cast<int>(f.text.size()));
    if (!extend) {
        f.anchor = f.caret;
    }
    KeepCaretInView();
    PlaceCaret();
    Invalidate(FALSE);
}

void CEdit::MoveByLines(int lines, bool extend)
{
    Field& f = *m_field;
    if (f.preferredX < 0) {
        f.preferredX = f.XOf(f.caret);
    }
    const int keep = f.preferredX;
    const int line = std::clamp(f.LineOf(f.caret) + lines, 0, static_cast<int>(f.lines.size()) - 1);
    MoveCaretTo(f.PositionInLine(line, keep), extend);
    f.preferredX = keep;
}

void CEdit::ScrollToLine(int topLine)
{
    Layout();
    Field& f = *m_field;
    const int top = std::clamp(topLine, 0, f.MaxTopLine());
    if (top == f.topLine) {
        return;
    }
    f.topLine = top;
    PlaceCaret();
    Invalidate(FALSE);
}

void CEdit::KeepCaretInView()
{
    Layout();
    Field& f = *m_field;
    if (GetStyle() & ES_MULTILINE) {
        const int line = f.LineOf(f.caret);
        if (line < f.topLine) {
            f.topLine = line;
        } else if (line >= f.topLine + f.VisibleLines()) {
            f.topLine = line - f.VisibleLines() + 1;
        }
        // After a deletion or when the field has grown, the old top may lie too far down; the
        // clamp fills the field again.
        f.topLine = std::clamp(f.topLine, 0, f.MaxTopLine());
        return;
    }
    // A single line scrolls sideways by a third of the field, as the desktop's does.
    const int x = f.XOf(f.caret);
    const int width = std::max(1, f.area.Width());
    if (x - f.scrollX > width) {
        // With a width of 90 and the caret at 200, scrollX becomes 200 - 90 + 30 = 140, which
        // shows the caret 60 pixels from the left and leaves room to type on.
        f.scrollX = x - width + width / 3;
    } else if (x < f.scrollX) {
        f.scrollX = std::max(0, x - width / 3);
    }
}

void CEdit::PlaceCaret()
{
    Field& f = *m_field;
    // The caret exists only between OnSetFocus and OnKillFocus, and without it there is nothing to
    // place.
    if (!f.hasCaret) {
        return;
    }
    Layout();
    const int line = f.LineOf(f.caret) - f.topLine;
    if (line < 0 || line >= f.VisibleLines()) {
        // Moved far outside the field rather than hidden, so the ShowCaret from OnSetFocus still
        // holds when the line scrolls back into view.
        SetCaretPos(CPoint(-1000, -1000));
        return;
    }
    SetCaretPos(CPoint(f.area.left + f.XOf(f.caret) - f.scrollX, f.area.top + line * f.lineHeight));
}

void CEdit::DeleteRange(int from, int to)
{
    Field& f = *m_field;
    // Covers Backspace at the start, Delete at the end and Ctrl+X without a selection: the text is
    // not stored again and the caret stays.
    if (from >= to) {
        return;
    }
    f.text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    f.caret = f.anchor = from;
    TextChanged();
}

void CEdit::CopySelection() const
{
    const Field& f = *m_field;
    // The selection is tested before the clipboard is opened, so Ctrl+C with nothing selected
    // keeps what the clipboard holds.
    if (!f.HasSelection() || !OpenClipboard(m_hWnd)) {
        return;
    }
    const std::u16string selected =
        f.text.substr(static_cast<size_t>(f.SelStart()), static_cast<size_t>(f.SelEnd() - f.SelStart()));
    EmptyClipboard();
    // One extra unit for the terminating zero that CF_UNICODETEXT requires.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(char16_t))) {
        auto* target = static_cast<char16_t*>(GlobalLock(memory));
        std::memcpy(target, selected.c_str(), (selected.size() + 1) * sizeof(char16_t));
        GlobalUnlock(memory);
        // Once the clipboard has accepted the block the system owns it, so it is not freed here.
        SetClipboardData(CF_UNICODETEXT, memory);
    }
    CloseClipboard();
}

void CEdit::Paste()
{
    if (!OpenClipboard(m_hWnd)) {
        return;
    }
    CString pasted;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        pasted = CString(static_cast<const char16_t*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    // Without any text to insert, the selection is kept instead of being deleted.
    if (!pasted.IsEmpty()) {
        ReplaceSel(pasted);
    }
}

int CEdit::PositionAt(CPoint point) const
{
    Layout();
    const Field& f = *m_field;
    const int y = point.y - f.area.top;
    // A point above the text means the line before the top one, so dragging upwards scrolls. Plain
    // division would not do: -3 / 16 is 0, the top line itself.
    const int line = f.topLine + (y < 0 ? -1 : y / f.lineHeight);
    if (line < 0) {
        return f.PositionInLine(0, 0);
    }
    if (line >= static_cast<int>(f.lines.size())) {
        return static_cast<int>(f.text.size());
    }
    return f.PositionInLine(line, point.x - f.area.left + f.scrollX);
}

// ---- Keys ----

void CEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    Layout();
    Field& f = *m_field;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool editable = !(GetStyle() & ES_READONLY);
    const bool multiLine = (GetStyle() & ES_MULTILINE) != 0;
    // Refers into f.lines and is good only until the next rebuild. Home and End read it before
    // they move the caret.
    const Field::Line& line = f.lines[static_cast<size_t>(f.LineOf(f.caret))];
    // Every key drops the remembered column; the vertical keys put it back before they move.
    const int keepX = f.preferredX;
    f.preferredX = -1;
    switch (nChar) {
    case VK_LEFT:
        // Without Shift, an arrow on a selection goes to the edge of the selection and does not
        // step any further.
        MoveCaretTo(f.HasSelection() && !shift ? f.SelStart() : PreviousPosition(f.text, f.caret), shift);
        break;
    case VK_RIGHT:
        MoveCaretTo(f.HasSelection() && !shift ? f.SelEnd() : NextPosition(f.text, f.caret), shift);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!multiLine) {
            break;
        }
        // A page is one line less than what is visible, so the last line read stays in view: 10
        // visible lines move by 9.
        const int page = std::max(1, f.VisibleLines() - 1);
        const int step = nChar == VK_UP ? -1 : nChar == VK_DOWN ? 1 : nChar == VK_PRIOR ? -page : page;
        f.preferredX = keepX;
        MoveByLines(step, shift);
        break;
    }
    case VK_HOME:
        MoveCaretTo(control ? 0 : line.start, shift);
        break;
    case VK_END:
        MoveCaretTo(control ? static_cast<int>(f.text.size()) : f.LineEnd(line), shift);
        break;
    case VK_DELETE:
        if (editable) {
            DeleteRange(f.HasSelection() ? f.SelStart() : f.caret,
                        f.HasSelection() ? f.SelEnd() : NextPosition(f.text, f.caret));
        }
        break;
    case 'A':
        if (control) {
            SetSel(0, -1);
        }
        break;
    case 'C':
        if (control) {
            CopySelection();
        }
        break;
    case 'X':
        if (control && editable) {
            // The copy must come first, since DeleteRange takes the selected text away.
            CopySelection();
            DeleteRange(f.SelStart(), f.SelEnd());
        }
        break;
    case 'V':
        if (control && editable) {
            Paste();
        }
        break;
    default:
        break;
    }
}

void CEdit::OnChar(UINT nChar, UINT, UINT)
{
    // Ctrl with a letter arrives as a control character too; the key itself did the work.
    if (GetStyle() & ES_READONLY || GetKeyState(VK_CONTROL) < 0) {
        return;
    }
    Layout();
    Field& f = *m_field;
    if (nChar == u'\b') {
        // PreviousPosition makes a break or a surrogate pair vanish with a single press.
        DeleteRange(f.HasSelection() ? f.SelStart() : PreviousPosition(f.text, f.caret),
                    f.HasSelection() ? f.SelEnd() : f.caret);
        return;
    }
    // Enter is consumed here in a single-line field as well, but inserts nothing.
    if (nChar == u'\r') {
        if (GetStyle() & ES_MULTILINE) {
            ReplaceSel(u"\r\n");
        }
        return;
    }
    // This stops a typed Tab too, although ForField lets pasted tabs through.
    if (nChar < 0x20 || nChar == 0x7F) {
        return;
    }
    const char16_t typed[2] = {static_cast<char16_t>(nChar), u'\0'};
    ReplaceSel(typed);
}

// ---- Mouse ----

bool CEdit::OnScrollBar(CPoint point)
{
    Field& f = *m_field;
    // False tells the caller that the click belongs to the text. Without a scroll bar the
    // rectangle is empty and contains no point; inside the bar the answer is true even if nothing
    // moves.
    if (!f.bar.PtInRect(point)) {
        return false;
    }
    // The arrow squares shrink once the bar is lower than 34 pixels, so they never overlap.
    const int arrow = std::min(kScrollBarWidth, f.bar.Height() / 2);
    const CRect track(f.bar.left, f.bar.top + arrow, f.bar.right, f.bar.bottom - arrow);
    if (point.y < track.top) {
        ScrollToLine(f.topLine - 1);
        return true;
    }
    if (point.y >= track.bottom) {
        ScrollToLine(f.topLine + 1);
        return true;
    }
    const int maxTop = f.MaxTopLine();
    // The text fits, so there is no thumb to hit, and the division by maxTop below would fail.
    if (maxTop == 0) {
        return true;
    }
    const int total = static_cast<int>(f.lines.size());
    const int thumbHeight = std::max(kMinThumbHeight, track.Height() * f.VisibleLines() / total);
    const int thumbTop = track.top + (track.Height() - thumbHeight) * f.topLine / maxTop;
    if (point.y < thumbTop) {
        ScrollToLine(f.topLine - f.VisibleLines());
    } else if (point.y >= thumbTop + thumbHeight) {
        ScrollToLine(f.topLine + f.VisibleLines());
    } else {
        f.draggingThumb = true;
        f.thumbGrip = point.y - thumbTop;
        // The capture keeps the drag going when the mouse leaves the narrow bar; OnLButtonUp
        // releases it.
        SetCapture();
    }
    return true;
}

void CEdit::OnLButtonDown(UINT, CPoint point)
{
    if (GetFocus() != this) {
        // Runs OnSetFocus, which creates the caret that MoveCaretTo places further down.
        SetFocus();
    }
    Layout();
    if (OnScrollBar(point)) {
        return;
    }
    Field& f = *m_field;
    f.preferredX = -1;
    // With Shift held the old anchor stays, so the click extends the selection up to the point.
    MoveCaretTo(PositionAt(point), GetKeyState(VK_SHIFT) < 0);
    f.selecting = true;
    SetCapture();
}

void CEdit::OnMouseMove(UINT, CPoint point)
{
    Field& f = *m_field;
    if (f.draggingThumb) {
        const int arrow = std::min(kScrollBarWidth, f.bar.Height() / 2);
        const int track = f.bar.Height() - 2 * arrow;
        const int total = std::max(1, static_cast<int>(f.lines.size()));
        const int thumbHeight = std::max(kMinThumbHeight, track * f.VisibleLines() / total);
        const int room = std::max(1, track - thumbHeight);
        const int offset = point.y - f.thumbGrip - (f.bar.top + arrow);
        // The reverse of the thumb position in OnScrollBar, with room / 2 added for rounding:
        // offset 80 in a room of 160 with 40 as the highest top line gives (3200 + 80) / 160 = 20.
        // ScrollToLine clamps what lies beyond the track.
        ScrollToLine((offset * f.MaxTopLine() + room / 2) / room);
        return;
    }
    if (f.selecting) {
        MoveCaretTo(PositionAt(point), true);
    }
}

void CEdit::OnLButtonUp(UINT, CPoint)
{
    Field& f = *m_field;
    // The capture is released only if this field took it, for a selection or for the thumb.
    if (f.selecting || f.draggingThumb) {
        f.selecting = false;
        f.draggingThumb = false;
        ReleaseCapture();
    }
}

void CEdit::OnLButtonDblClk(UINT, CPoint point)
{
    Layout();
    // The second press of a fast pair arrives here and not in OnLButtonDown, so the scroll bar has
    // to be served here too.
    if (OnScrollBar(point)) {
        return;
    }
    Field& f = *m_field;
    int from = PositionAt(point);
    int to = from;
    // Grows both ways from the click: in "foo bar", position 5 becomes 4..7. Between two blanks
    // the range stays empty and only the caret moves.
    while (from > 0 && IsWordCharacter(f.text[static_cast<size_t>(from - 1)])) {
        --from;
    }
    while (to < static_cast<int>(f.text.size()) && IsWordCharacter(f.text[static_cast<size_t>(to)])) {
        ++to;
    }
    SetSel(from, to);
}

BOOL CEdit::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    Layout();
    if (!(GetStyle() & ES_MULTILINE) || m_field->MaxTopLine() == 0) {
        // With nothing to scroll, the base class decides about the wheel.
        return CWnd::OnMouseWheel(nFlags, zDelta, pt);
    }
    // One notch away from the user is +120 and moves the view three lines towards the start.
    ScrollToLine(m_field->topLine - zDelta / WHEEL_DELTA * kWheelLines);
    return TRUE;
}

// ---- Focus and size ----

void CEdit::OnSetFocus(CWnd* pOldWnd)
{
    Layout();
    Field& f = *m_field;
    CreateSolidCaret(1, f.lineHeight);
    // Set before PlaceCaret, which does nothing while the flag is false.
    f.hasCaret = true;
    PlaceCaret();
    ShowCaret();
    Invalidate(FALSE);
    CWnd::OnSetFocus(pOldWnd);
}

void CEdit::OnKillFocus(CWnd* pNewWnd)
{
    Field& f = *m_field;
    if (f.hasCaret) {
        f.hasCaret = false;
        DestroyCaret();
        // The frame colour and the highlighted selection both depend on hasCaret, so the field is
        // painted again.
        Invalidate(FALSE);
    }
    CWnd::OnKillFocus(pNewWnd);
}

void CEdit::OnSize(UINT nType, int cx, int cy)
{
    // The text is the same after a resize, so only this flag makes Layout wrap it to the new
    // width.
    m_field->stale = true;
    CWnd::OnSize(nType, cx, cy);
}

// ---- Painting ----

BOOL CEdit::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area itself; erasing it first would only add flicker.
    return TRUE;
}

void CEdit::OnPaint()
{
    CPaintDC dc(this);
    Layout();
    const Field& f = *m_field;
    CRect client;
    GetClientRect(&client);
    const DWORD style = GetStyle();
    const bool greyed = !IsWindowEnabled();
    const COLORREF back = greyed || (style & ES_READONLY) ? kReadOnlyBack : kFieldBack;
    dc.FillSolidRect(&client, back);
    if (style & WS_BORDER) {
        const COLORREF frame = f.hasCaret ? m_crFocusFrame : m_crFrame;
        dc.FillSolidRect(client.left, client.top, client.Width(), 1, frame);
        dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, frame);
        dc.FillSolidRect(client.left, client.top, 1, client.Height(), frame);
        dc.FillSolidRect(client.right - 1, client.top, 1, client.Height(), frame);
    }

    // The text is drawn on its own canvas, so that what lies beyond the text area is cut off.
    if (f.area.Width() > 0 && f.area.Height() > 0) {
        CDC canvas;
        canvas.CreateCompatibleDC(&dc);
        CBitmap image;
        image.CreateCompatibleBitmap(&dc, f.area.Width(), f.area.Height());
        canvas.SelectObject(&image);
        canvas.FillSolidRect(0, 0, f.area.Width(), f.area.Height(), back);
        if (CFont* font = GetFont()) {
            canvas.SelectObject(font);
        }
        canvas.SetTextColor(greyed ? kGreyText : m_crText);
        canvas.SetBkMode(TRANSPARENT);
        // Without the focus the selection is remembered but not shown.
        const int selStart = f.hasCaret ? f.SelStart() : 0;
        const int selEnd = f.hasCaret ? f.SelEnd() : 0;
        for (int i = f.topLine; i < static_cast<int>(f.lines.size()); ++i) {
            const int y = (i - f.topLine) * f.lineHeight;
            // A line that starts inside the area is drawn even if its lower part is cut off.
            if (y >= f.area.Height()) {
                break;
            }
            const Field::Line& line = f.lines[static_cast<size_t>(i)];
            canvas.TextOut(-f.scrollX, y, f.text.data() + line.start, line.end - line.start);
            const int from = std::max(selStart, line.start);
            const int to = std::min(selEnd, line.end);
            if (from < to) {
                // The selected piece is drawn a second time over the plain text, and the opaque
                // background covers what was there.
                canvas.SetBkMode(OPAQUE);
                canvas.SetBkColor(kHighlight);
                canvas.SetTextColor(kHighlightText);
                canvas.TextOut(f.Width(line.start, from) - f.scrollX, y, f.text.data() + from, to - from);
                canvas.SetBkMode(TRANSPARENT);
                canvas.SetTextColor(greyed ? kGreyText : m_crText);
            }
        }
        dc.BitBlt(f.area.left, f.area.top, f.area.Width(), f.area.Height(), &canvas, 0, 0, SRCCOPY);
    }

    if (f.bar.IsRectEmpty()) {
        return;
    }
    dc.FillSolidRect(&f.bar, kBarTrack);
    const int arrow = std::min(kScrollBarWidth, f.bar.Height() / 2);
    const int maxTop = f.MaxTopLine();
    const COLORREF arrowColour = maxTop > 0 ? kBarArrow : kBarArrowIdle;
    const int middle = f.bar.left + f.bar.Width() / 2;
    // Four rows of 1, 3, 5 and 7 pixels form each arrow: the upper one widens downwards, the lower
    // one upwards.
    for (int row = 0; row < 4; ++row) {
        dc.FillSolidRect(middle - row, f.bar.top + arrow / 2 - 2 + row, 2 * row + 1, 1, arrowColour);
        dc.FillSolidRect(middle - row, f.bar.bottom - arrow / 2 + 1 - row, 2 * row + 1, 1, arrowColour);
    }
    // Nothing to scroll: the arrows are already in the idle colour, and the thumb position would
    // divide by zero.
    if (maxTop == 0) {
        return;
    }
    const int track = f.bar.Height() - 2 * arrow;
    const int total = static_cast<int>(f.lines.size());
    const int thumbHeight = std::max(kMinThumbHeight, track * f.VisibleLines() / total);
    const int thumbTop = f.bar.top + arrow + (track - thumbHeight) * f.topLine / maxTop;
    dc.FillSolidRect(f.bar.left + 2, thumbTop, f.bar.Width() - 4, thumbHeight, kBarThumb);
}
