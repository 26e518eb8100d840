/*
 * Tests a single-line edit control by sending it keys, characters, mouse and wheel events, and
 * comparing its text, caret, selection, view and pixels with values worked out apart from it. The
 * fixture creates one narrow edit on a recording page and measures characters with the edit's
 * font, so that a long text has to scroll. The view is kept as the first and last visible
 * character plus the pixels cut off each, and the helpers check that these always add up to the
 * text area. Later tests cover the clipboard, surrogate pairs, posted notifications, in-place
 * editing over an owner, and Enter and Esc in a dialog.
 */
#include "controls/CMyNewEdit.h"

#include "KitTestSupport.h"
#include "platform/CClientDC.h"
#include "platform/CDialog.h"
#include "platform/DesktopFunctions.h"
#include "tests/support/ClipboardText.h"

#include <cstring>
#include <functional>

namespace {

constexpr UINT kEditId = 71;
// 132 pixels wide: a text area of 132 - 2 - 16 - 16 = 98 pixels.
const CRect kNarrow(10, 10, 142, 40);
// 24 characters, narrow Latin ones mixed with wide Chinese ones, so that widths differ from one to
// the next. The scrolling tests depend on the text being wider than the 98 pixel area.
const CString kMixed(u"Ct 样本 A1-B12 名称 17.5 FAM");

void PressWithCtrl(UINT key)
{
    UiTestKit::KeyDown(VK_CONTROL);
    UiTestKit::PressKey(key);
    // A Ctrl key left down would turn the typing that follows into shortcuts.
    UiTestKit::KeyUp(VK_CONTROL);
}

// Creates a fresh edit for each test and holds the width calculations that the expectations are
// built from. Indices follow the edit's convention: the caret index is that of the character to
// its left, and -1 means the start of the text.
class CMyNewEditTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        edit.SetFont(u"Arial", 16, 400, 1);
        ASSERT_TRUE(
            edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, kNarrow, &page, kEditId));
        // Measuring needs the window's device context, so this comes after Create; without a
        // window it returns kNoDeviceContext.
        edit.UpdateTextMetrics();
        UiTestKit::Pump();
    }

    // Width of each character as the edit's font measures it, independently of the edit.
    std::vector<int> CharacterWidths(const CString& text)
    {
        CClientDC dc(&edit);
        dc.SelectObject(&edit.font);
        std::vector<int> result;
        for (int i = 0; i < text.GetLength(); ++i) {
            // Measures one UTF-16 unit at a time, so the halves of a surrogate pair would be
            // measured separately. The test with such pairs therefore measures each pair as a
            // whole and does not use Sum.
            result.push_back(dc.GetTextExtent(text.Mid(i, 1)).cx);
        }
        return result;
    }

    // Adds the widths from one index to another, both included. A negative start counts as 0, and
    // an end before the start gives 0, so Sum(0, firstVisible - 1) is right when nothing is
    // hidden. The end index must lie inside the text.
    int Sum(int from, int to)
    {
        const std::vector<int> w = CharacterWidths(edit.GetText());
        int sum = 0;
        for (int i = std::max(from, 0); i <= to; ++i) {
            sum += w[static_cast<size_t>(i)];
        }
        return sum;
    }

    // The view covers the text area exactly, or starts at the left edge when the text is narrower.
    void ExpectViewFills(const std::string& where)
    {
        const int length = edit.GetText().GetLength();
        // A failed ASSERT leaves only this helper, not the calling test; it protects the index
        // arithmetic below.
        ASSERT_EQ(edit.widths.GetCount(), length) << where;
        if (length == 0) {
            EXPECT_EQ(edit.firstVisible, -1) << where;
            return;
        }
        // For text wider than the area, the visible characters less their cut-off parts fill it
        // exactly. If they add up to 105 pixels, for example, the two clips together must be 7 to
        // leave 98.
        if (Sum(0, length - 1) > edit.areaWidth) {
            EXPECT_EQ(Sum(edit.firstVisible, edit.lastVisible) - edit.leftClip - edit.rightClip,
                      edit.areaWidth)
                << where;
        } else {
            EXPECT_EQ(edit.firstVisible, 0) << where;
            EXPECT_EQ(edit.leftClip, 0) << where;
            EXPECT_EQ(edit.lastVisible, length - 1) << where;
            EXPECT_EQ(edit.rightClip, 0) << where;
        }
        // The character left of the caret is in view (the first one when the caret is at the start).
        const int shown = std::max(edit.caretIndex, 0);
        EXPECT_GE(shown, edit.firstVisible) << where;
        EXPECT_LE(shown, edit.lastVisible) << where;
    }

    // Where the view must stand when the end of the text is shown right-aligned.
    void ExpectEndShown(const std::string& where)
    {
        const int length = edit.GetText().GetLength();
        EXPECT_EQ(edit.lastVisible, length - 1) << where;
        EXPECT_EQ(edit.rightClip, 0) << where;
        // Walks back from the last character until the sum reaches the area's width. The character
        // that reaches it is the first visible one, and the excess is its clip: 105 pixels give a
        // clip of 7, exactly 98 give 0. Text narrower than the area would give a negative clip, so
        // callers use this only for wider text.
        int first = length - 1;
        while (first > 0 && Sum(first, length - 1) < edit.areaWidth) {
            --first;
        }
        EXPECT_EQ(edit.firstVisible, first) << where;
        EXPECT_EQ(edit.leftClip, Sum(first, length - 1) - edit.areaWidth) << where;
    }

    std::vector<RecordingPage::Note> Notes(UINT message)
    {
        // Notifications are posted, so they reach the page's record only when the queue is pumped.
        UiTestKit::Pump();
        std::vector<RecordingPage::Note> found;
        for (const auto& note : page.custom) {
            if (note.message == message) {
                found.push_back(note);
            }
        }
        return found;
    }

    CPoint CharacterCentre(int index)
    {
        // Repeats the edit's layout: border, left margin, widths of the visible characters before
        // this one, less the part of the first one that is cut off, plus half the character's own
        // width. The result depends on the current scroll position, so it has to be taken anew
        // after scrolling, and the index must not lie before the first visible character.
        const int x = edit.borderWidth + edit.leftMargin + Sum(edit.firstVisible, index - 1) - edit.leftClip +
                      Sum(index, index) / 2;
        return InPage(edit, CPoint(x, 15));
    }

    CMyNewEdit edit;
};

} // namespace

TEST_F(CMyNewEditTest, TypingMovingAndDeletingKeepTextCaretAndViewInStep)
{
    edit.SetFocus();
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char16_t* text;
        // Index of the character left of the caret, so length - 1 is the end of the full text and
        // -1 the start.
        int caret;
        // Whether the end of the text must stand at the right edge. When false, the view must
        // begin with the first character.
        bool endShown;
    };
    const int length = kMixed.GetLength();
    // The steps run in order on one edit. From the end at 23, three moves left give 20, just after
    // the space. Backspace removes that space and leaves caret 19; Delete then takes the F behind
    // it and the caret stays at 19.
    const Step steps[] = {
        {"type a long mixed text", [] { UiTestKit::TypeText(kMixed); }, kMixed.View().data(), length - 1,
         true},
        {"three to the left",
         [] {
             for (int i = 0; i < 3; ++i) {
                 UiTestKit::PressKey(VK_LEFT);
             }
         },
         kMixed.View().data(), length - 4, true},
        {"backspace keeps the right end in place", [] { UiTestKit::PressKey(VK_BACK); },
         u"Ct 样本 A1-B12 名称 17.5FAM", length - 5, true},
        {"delete removes the character after the caret", [] { UiTestKit::PressKey(VK_DELETE); },
         u"Ct 样本 A1-B12 名称 17.5AM", length - 5, true},
        {"far left brings the start into view",
         [] {
             // More presses than there are characters, so the ones that arrive at the start of the
             // text must be harmless too.
             for (int i = 0; i < 40; ++i) {
                 UiTestKit::PressKey(VK_LEFT);
             }
         },
         u"Ct 样本 A1-B12 名称 17.5AM", -1, false},
        {"typing at the start", [] { UiTestKit::TypeText(u"新"); }, u"新Ct 样本 A1-B12 名称 17.5AM", 0,
         false},
        {"up, down, home and end do nothing",
         [] {
             for (UINT key : {VK_UP, VK_DOWN, VK_HOME, VK_END}) {
                 UiTestKit::PressKey(key);
             }
         },
         u"新Ct 样本 A1-B12 名称 17.5AM", 0, false},
        {"far right shows the end again",
         [] {
             for (int i = 0; i < 40; ++i) {
                 UiTestKit::PressKey(VK_RIGHT);
             }
         },
         u"新Ct 样本 A1-B12 名称 17.5AM", length - 2, true},
        {"delete at the end removes nothing", [] { UiTestKit::PressKey(VK_DELETE); },
         u"新Ct 样本 A1-B12 名称 17.5AM", length - 2, true},
        {"backspace to two characters",
         [=] {
             // The text now has 23 characters, and 24 - 3 = 21 backspaces leave two.
             for (int i = 0; i < length - 3; ++i) {
                 UiTestKit::PressKey(VK_BACK);
             }
         },
         u"新C", 1, true},
        {"backspace past the start removes nothing more",
         [] {
             for (int i = 0; i < 4; ++i) {
                 UiTestKit::PressKey(VK_BACK);
             }
         },
         u"", -1, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(edit.GetText(), CString(step.text)) << step.name;
        EXPECT_EQ(edit.caretIndex, step.caret) << step.name;
        ExpectViewFills(step.name);
        // A text that fits into the area stands at the left edge, where the right-aligned
        // expectation does not apply.
        if (step.endShown && Sum(0, edit.GetText().GetLength() - 1) > edit.areaWidth) {
            ExpectEndShown(step.name);
        }
        if (!step.endShown && !edit.GetText().IsEmpty()) {
            EXPECT_EQ(edit.firstVisible, 0) << step.name;
            EXPECT_EQ(edit.leftClip, 0) << step.name;
        }
        // The caret stands after its character, so the sum includes it. At the start of the text
        // the caret index -1 lies before the first visible 0 and the offset is 0. For an empty
        // text both are -1, and the sum over no characters gives 0 as well.
        const int expectedX =
            edit.borderWidth + edit.leftMargin +
            (edit.caretIndex < edit.firstVisible ? 0
                                                 : Sum(edit.firstVisible, edit.caretIndex) - edit.leftClip);
        EXPECT_EQ(edit.caretX, expectedX) << step.name;
    }
}

TEST_F(CMyNewEditTest, TypingPastTheRightEdgeClipsTheFirstCharacterAndShowsTheNewOneWhole)
{
    edit.SetFocus();
    // Find a prefix exactly as wide as the area, if the font gives one; else the first wider one.
    CString typed;
    for (char16_t ch : kMixed.View()) {
        UiTestKit::TypeText(CString(std::u16string(1, ch)));
        typed += CString(std::u16string(1, ch));
        // Stops at the width where clipping sets in. An exact fit must still show everything with
        // no clip, and anything wider must already cut the start.
        if (Sum(0, typed.GetLength() - 1) >= edit.areaWidth) {
            break;
        }
    }
    ExpectViewFills("at the edge");
    ExpectEndShown("at the edge");
    UiTestKit::TypeText(u"W");
    ExpectViewFills("one more");
    ExpectEndShown("one more");
    // The start can be hidden by whole characters, by part of one, or both, depending on the
    // widths, so either sign is accepted.
    EXPECT_TRUE(edit.firstVisible > 0 || edit.leftClip > 0) << "the start is clipped at the left";
}

TEST_F(CMyNewEditTest, ScrollingByPixelsMovesTheClipsAndStopsAtBothEnds)
{
    edit.SetText(kMixed);
    const int length = kMixed.GetLength();
    ExpectEndShown("after SetText");
    // Hidden pixels at the left: all characters before the first visible one plus its cut-off
    // part. This single number describes the scroll position for the rest of the test.
    const int hiddenLeft = Sum(0, edit.firstVisible - 1) + edit.leftClip;
    // Leaves room for the first two scrolls, 21 pixels together, to end short of the start of the
    // text.
    ASSERT_GT(hiddenLeft, 30);
    // Positive amounts scroll towards the end of the text, which is already in view.
    EXPECT_EQ(edit.ScrollBy(10, TRUE, FALSE), CMyNewEdit::kNoMovement) << "nothing hidden at the right";

    struct Case
    {
        int pixels;
        int hiddenLeftAfter;
    };
    // Each case goes on from the last. With H hidden at first, the positions are H - 1, H - 21, 0,
    // 7, H and 0; the amounts of 1000 are cut down to what is left in their direction.
    const Case cases[] = {{-1, hiddenLeft - 1}, {-20, hiddenLeft - 21}, {-1000, 0}, {7, 7},
                          {1000, hiddenLeft},   {-hiddenLeft, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(edit.ScrollBy(c.pixels, TRUE, FALSE), CMyNewEdit::kDone) << c.pixels;
        EXPECT_EQ(Sum(0, edit.firstVisible - 1) + edit.leftClip, c.hiddenLeftAfter) << c.pixels;
        EXPECT_GE(edit.leftClip, 0);
        // A clip as wide as the character would mean that it is not visible at all, and the next
        // one should be the first. The same holds at the right end.
        EXPECT_LT(edit.leftClip, Sum(edit.firstVisible, edit.firstVisible)) << c.pixels;
        EXPECT_GE(edit.rightClip, 0);
        EXPECT_LT(edit.rightClip, Sum(edit.lastVisible, edit.lastVisible)) << c.pixels;
        EXPECT_EQ(Sum(edit.firstVisible, edit.lastVisible) - edit.leftClip - edit.rightClip, edit.areaWidth);
    }
    EXPECT_EQ(edit.ScrollBy(-5, TRUE, FALSE), CMyNewEdit::kNoMovement) << "nothing hidden at the left";
    // The caret is pulled into the view: it stood at the end, which is now out of view.
    EXPECT_EQ(edit.caretIndex, edit.lastVisible - 1);
    EXPECT_LT(edit.lastVisible, length - 1);
}

TEST_F(CMyNewEditTest, TheWheelScrollsTwentyPixelsAndMovesTheCaretOnlyWithTheFocus)
{
    CMyNewEdit other;
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 100, 200, 130), &page, 72));
    edit.SetText(kMixed);
    other.SetFocus();
    const int hiddenLeft = Sum(0, edit.firstVisible - 1) + edit.leftClip;
    // A marker position: if the unfocused edit moved the shared system caret while scrolling, it
    // would no longer be at (3, 4).
    CWnd::SetCaretPos(CPoint(3, 4));
    // One wheel notch is 120. Turned forward it scrolls 20 pixels towards the start, turned back
    // 20 towards the end.
    UiTestKit::Wheel(&page, InPage(edit, CPoint(50, 15)), 120);
    EXPECT_EQ(Sum(0, edit.firstVisible - 1) + edit.leftClip, hiddenLeft - 20);
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(3, 4)) << "the caret belongs to the focused edit";
    edit.SetFocus();
    UiTestKit::Wheel(&page, InPage(edit, CPoint(50, 15)), -120);
    EXPECT_EQ(Sum(0, edit.firstVisible - 1) + edit.leftClip, hiddenLeft);
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(edit.caretX, edit.caretY));
    edit.SetEnable(false);
    // The view is at the right end again, so there is room to scroll left, and an unchanged
    // position shows that the wheel was ignored.
    UiTestKit::Wheel(&page, InPage(edit, CPoint(50, 15)), 120);
    EXPECT_EQ(Sum(0, edit.firstVisible - 1) + edit.leftClip, hiddenLeft) << "a disabled edit does not scroll";
}

TEST_F(CMyNewEditTest, AClickPutsTheCaretBesideTheNearerEdgeOfACharacter)
{
    edit.SetText(kMixed);
    edit.ScrollBy(-1000, FALSE, FALSE);
    ASSERT_EQ(edit.firstVisible, 0);
    const int left = edit.borderWidth + edit.leftMargin;

    // Two pixels left of the centre is nearer to the left edge, so the caret goes behind character
    // 3; two pixels right of it, behind character 4.
    UiTestKit::Click(&page, CharacterCentre(4) + CPoint(-2, 0));
    EXPECT_EQ(edit.caretIndex, 3) << "left half: before the character";
    EXPECT_EQ(CWnd::GetFocus(), &edit);
    CClientDC dc(&edit);
    dc.SelectObject(&edit.font);
    EXPECT_EQ(edit.caretHeight, dc.GetTextExtent(CString(u"A")).cy) << "the font's measured height";
    UiTestKit::Click(&page, CharacterCentre(4) + CPoint(2, 0));
    EXPECT_EQ(edit.caretIndex, 4) << "right half: after it";

    // The first character partly hidden: a click in its left half scrolls it fully in.
    edit.ScrollBy(1, TRUE, FALSE);
    ASSERT_EQ(edit.leftClip, 1);
    UiTestKit::Click(&page, InPage(edit, CPoint(left, 15)));
    EXPECT_EQ(edit.caretIndex, -1);
    EXPECT_EQ(edit.leftClip, 0);
    EXPECT_EQ(edit.caretX, left);

    // The last character partly hidden: a click in its right half (of its whole width) scrolls it
    // fully in and puts the caret at the right edge of the text area.
    auto lastMostlyShown = [&] {
        // True when less than half of the last character is hidden, by more than a pixel. For a
        // width of 16 that means a clip of 1 to 6, so the last pixel of the area still shows the
        // character's right half.
        return edit.rightClip > 0 && edit.rightClip < Sum(edit.lastVisible, edit.lastVisible) / 2 - 1;
    };
    // Scrolls pixel by pixel, since the clip depends on the font. The limit of 100 ends the loop
    // if no position fits, and the ASSERT then reports it.
    for (int i = 0; i < 100 && !lastMostlyShown(); ++i) {
        edit.ScrollBy(1, TRUE, FALSE);
    }
    ASSERT_TRUE(lastMostlyShown());
    // Taken before the click, which scrolls the view.
    const int last = edit.lastVisible;
    UiTestKit::Click(&page, InPage(edit, CPoint(left + edit.areaWidth - 1, 15)));
    EXPECT_EQ(edit.caretIndex, last);
    EXPECT_EQ(edit.rightClip, 0);
    EXPECT_EQ(edit.caretX, left + edit.areaWidth);
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(edit.caretX, edit.caretY));
}

TEST_F(CMyNewEditTest, DraggingSelectsAndTypingReplacesTheSelection)
{
    edit.SetText(u"Well 样本 12");
    edit.SetFocus();
    UiTestKit::MouseMove(&page, CharacterCentre(0) + CPoint(-3, 0));
    // Three pixels left of the first character's centre puts the anchor before it, at -1.
    UiTestKit::LButtonDown(&page, CharacterCentre(0) + CPoint(-3, 0));
    UiTestKit::MouseMove(&page, CharacterCentre(3) + CPoint(3, 0));
    EXPECT_TRUE(edit.mouseSelecting);
    UiTestKit::MouseMove(&page, CharacterCentre(6) + CPoint(3, 0));
    UiTestKit::LButtonUp(&page, CharacterCentre(6) + CPoint(3, 0));
    EXPECT_FALSE(edit.mouseSelecting);
    EXPECT_EQ(edit.selAnchor, -1);
    EXPECT_EQ(edit.selEnd, 6);
    // The anchor and the end are caret positions, so the selection holds the characters after the
    // anchor up to and including the end: 6 - (-1) = 7.
    EXPECT_EQ(edit.selCount, 7);

    // Moving the caret neither extends nor clears the selection.
    UiTestKit::PressKey(VK_LEFT);
    EXPECT_EQ(edit.selCount, 7);
    EXPECT_EQ(edit.caretIndex, 5);
    // The selection still covers "Well 样本" although the caret has moved inside it. Typing replaces
    // those seven characters, not just the text at the caret.
    UiTestKit::TypeText(u"孔");
    EXPECT_EQ(edit.GetText(), CString(u"孔 12"));
    EXPECT_EQ(edit.caretIndex, 0);
    EXPECT_EQ(edit.selCount, 0);

    EXPECT_EQ(edit.SelectAll(), CMyNewEdit::kDone);
    UiTestKit::PressKey(VK_DELETE);
    EXPECT_EQ(edit.GetText(), CString());
    EXPECT_EQ(edit.caretIndex, -1);
    EXPECT_EQ(edit.SelectAll(), CMyNewEdit::kEmptyText);
}

TEST_F(CMyNewEditTest, ReadOnlyAndDisabledEditsTakeNoTyping)
{
    struct Case
    {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {{"read-only", [&] { edit.SetReadOnly(1); }},
                          {"disabled", [&] { edit.SetEnable(false); }}};
    for (const Case& c : cases) {
        edit.SetReadOnly(0);
        edit.SetEnable(true);
        edit.SetText(u"17.5");
        // The focus is given before the mode is set, so that the keys are aimed at the edit in
        // both cases. The edit is shared, hence the reset of both modes and the text first.
        edit.SetFocus();
        c.set();
        UiTestKit::TypeText(u"9");
        UiTestKit::PressKey(VK_BACK);
        UiTestKit::PressKey(VK_DELETE);
        EXPECT_EQ(edit.GetText(), CString(u"17.5")) << c.name;
    }
}

TEST_F(CMyNewEditTest, ControlCharactersAreNotTyped)
{
    edit.SetFocus();
    UiTestKit::TypeText(u"A");
    // Sent as WM_CHAR directly, the way Windows delivers them: Ctrl+A arrives as 1, for instance,
    // besides Tab as 9, Enter as 13 and Esc as 27. None may end up in the text.
    for (UINT ch : {1u, 2u, 9u, 10u, 13u, 27u, 127u}) {
        edit.SendMessage(WM_CHAR, ch, 1);
    }
    EXPECT_EQ(edit.GetText(), CString(u"A"));
}

TEST_F(CMyNewEditTest, PasswordModeDrawsDotsNineApartAndNeverTheText)
{
    edit.passwordMode = 1;
    edit.roundedStyle = 0;
    auto render = [&](const CString& text) {
        edit.SetText(text);
        return UiTestKit::Render(&edit);
    };
    CImage first = render(u"580739");
    for (int i = 0; i < edit.widths.GetCount(); ++i) {
        // The advance is the same for each character, so the layout gives away only their number.
        EXPECT_EQ(*edit.widths.GetAt(i), 9);
    }
    // Six characters like the first text, but of very different natural widths, so a pixel that
    // depended on the characters would differ.
    CImage second = render(u"WWW名称X");
    CImage third = render(u"abc");
    int differing = 0;
    for (int y = 0; y < first.GetHeight(); ++y) {
        for (int x = 0; x < first.GetWidth(); ++x) {
            differing += first.GetPixel(x, y) != second.GetPixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0) << "six characters look the same whatever they are";

    // Three dots 9 pixels apart, the first at x 1 of the text, in the dot colour.
    const int left = edit.borderWidth + edit.leftMargin;
    const int middle = 15;
    for (int dot = 0; dot < 4; ++dot) {
        // Samples two pixels into each dot: offsets 3, 12 and 21 from the text's left edge. The
        // fourth sample at 30 must find the background.
        const COLORREF centre = third.GetPixel(left + 1 + dot * 9 + 2, middle);
        if (dot < 3) {
            EXPECT_EQ(centre, RGB(0x39, 0x45, 0x65)) << "dot " << dot;
        } else {
            EXPECT_EQ(centre, RGB(255, 255, 255)) << "no fourth dot";
        }
    }
}

TEST_F(CMyNewEditTest, EachStateHasItsBorderAndBackground)
{
    edit.roundedStyle = 0;
    edit.SetText(u"Ct");
    struct Case
    {
        const char* name;
        std::function<void()> set;
        COLORREF border;
        COLORREF background;
    };
    CMyNewEdit other;
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 100, 200, 130), &page, 72));
    // The states build on each other and are not undone. Disabling comes last, straight after the
    // focus case, and its colours must then replace those of the focus.
    const Case cases[] = {
        {"normal", [&] { other.SetFocus(); }, RGB(0xD9, 0xD9, 0xD9), RGB(255, 255, 255)},
        {"hover", [&] { Hover(edit, CPoint(60, 15)); }, RGB(0xBC, 0xA1, 0x60), RGB(255, 255, 255)},
        {"focus", [&] { edit.SetFocus(); }, RGB(0xC7, 0x5B, 0x02), RGB(255, 255, 255)},
        {"disabled", [&] { edit.SetEnable(false); }, RGB(0xD1, 0xD1, 0xD1), RGB(0xF6, 0xF6, 0xF6)},
    };
    for (const Case& c : cases) {
        c.set();
        CImage image = UiTestKit::Render(&edit);
        EXPECT_EQ(image.GetPixel(0, 15), c.border) << c.name;
        // Five pixels past the border is still in the left margin, clear of the text.
        EXPECT_EQ(image.GetPixel(edit.borderWidth + 5, 15), c.background) << c.name;
    }
}

TEST_F(CMyNewEditTest, TheIconShowsItsSecondFrameOnHoverAndFocus)
{
    edit.iconShown = 1;
    edit.iconFrames = 2;
    edit.iconPath = MakeStrip(2, 10, 10);
    edit.Invalidate();
    // The icon sits in the middle of the left margin.
    const CPoint centre(edit.borderWidth + edit.leftMargin / 2, 15);
    EXPECT_EQ(PixelOf(edit, centre.x, centre.y), kStripColours[0]);
    edit.SetFocus();
    EXPECT_EQ(PixelOf(edit, centre.x, centre.y), kStripColours[1]);
    // A frame 10 pixels high in an edit of 30 starts at about y 10, so y 3 must show the plain
    // background.
    EXPECT_EQ(PixelOf(edit, centre.x, 3), RGB(255, 255, 255)) << "a short frame is centred vertically";
}

TEST_F(CMyNewEditTest, AnImpossibleCaretIsReportedInsteadOfTyping)
{
    edit.SetText(u"12");
    edit.SetFocus();
    // The lowest valid caret index is -1, so -2 can only be set from outside.
    edit.caretIndex = -2;
    // The answer is prepared first because a message box would otherwise hold up the typing call.
    UiTestKit::AnswerMessageBox(IDOK);
    UiTestKit::TypeText(u"3");
    EXPECT_EQ(UiTestKit::MessageBoxTexts(), (std::vector<CString>{u"CMyNewEdit错误1"}));
    EXPECT_EQ(edit.GetText(), CString(u"12"));
}

TEST_F(CMyNewEditTest, TheSelectionIsDrawnInTheSelectionColoursOfTheState)
{
    edit.roundedStyle = 0;
    edit.SetText(u"WW样本");
    edit.SetFocus();
    edit.SelectAll();
    CImage image = UiTestKit::Render(&edit);
    const int left = edit.borderWidth + edit.leftMargin;
    int selectionBackground = 0;
    for (int x = left; x < left + Sum(0, 3); ++x) {
        // The value is a COLORREF with blue in the high byte, so 0xDBD37E means red 7E, green D3
        // and blue DB. Character strokes may cross this row, so more than half of it is enough.
        selectionBackground += image.GetPixel(x, edit.caretY + 1) == 0xDBD37E;
    }
    EXPECT_GT(selectionBackground, Sum(0, 3) / 2);
    EXPECT_EQ(image.GetPixel(left + Sum(0, 3) + 3, 15), RGB(255, 255, 255))
        << "nothing selected after the text";
}

TEST_F(CMyNewEditTest, ClipboardShortcutsFollowTheModes)
{
    struct Case
    {
        const char* name;
        std::function<void()> mode;
        UINT key;
        const char16_t* clipboardAfter;
        const char16_t* textAfter;
    };
    const Case cases[] = {
        {"copy", [] {}, 'C', u"1-B", u"A1-B12"},
        {"cut", [] {}, 'X', u"1-B", u"A12"},
        {"paste", [] {}, 'V', u"old", u"Aold12"},
        {"copy while read-only", [&] { edit.readOnly = 1; }, 'C', u"1-B", u"A1-B12"},
        {"cut while read-only", [&] { edit.readOnly = 1; }, 'X', u"old", u"A1-B12"},
        {"paste while read-only", [&] { edit.readOnly = 1; }, 'V', u"old", u"A1-B12"},
        {"cut while disabled", [&] { edit.SetEnable(false); }, 'X', u"old", u"A1-B12"},
        {"paste while disabled", [&] { edit.SetEnable(false); }, 'V', u"old", u"A1-B12"},
        {"copy a password", [&] { edit.passwordMode = 1; }, 'C', u"old", u"A1-B12"},
        {"cut a password", [&] { edit.passwordMode = 1; }, 'X', u"old", u"A1-B12"},
    };
    for (const Case& c : cases) {
        edit.readOnly = 0;
        edit.passwordMode = 0;
        edit.SetEnable(true);
        edit.SetText(u"A1-B12");
        edit.SetFocus();
        // Selects characters 1 to 3 of "A1-B12", which is "1-B". Cutting them leaves "A12", and
        // pasting over them gives "Aold12".
        edit.selAnchor = 0;
        edit.selEnd = 3;
        edit.selCount = 3;
        edit.caretIndex = 3;
        ASSERT_TRUE(PutOnClipboard(u"old"));
        // The mode comes after the text, focus and selection are in place, so that only the
        // shortcut itself is affected by it.
        c.mode();
        PressWithCtrl(c.key);
        EXPECT_EQ(ClipboardText(), CString(c.clipboardAfter)) << c.name;
        EXPECT_EQ(edit.GetText(), CString(c.textAfter)) << c.name;
    }

    edit.passwordMode = 0;
    edit.SetText(u"17");
    edit.SetFocus();
    // Nothing is selected after SetText, yet the copy still replaces what the clipboard held
    // before.
    PressWithCtrl('C');
    EXPECT_EQ(ClipboardText(), CString()) << "copying nothing leaves an empty text";
    ASSERT_TRUE(PutOnClipboard(u"a\r\nb\tc"));
    PressWithCtrl('V');
    EXPECT_EQ(edit.GetText(), CString(u"17a b c")) << "no line breaks or tabs in a single-line field";
    EXPECT_EQ(edit.caretIndex, 6);
}

TEST_F(CMyNewEditTest, PastedLineBreaksAndTabsBecomeOneSpaceBetweenWords)
{
    struct Case
    {
        const char16_t* pasted;
        const char16_t* kept;
    };
    // A run of line breaks and tabs becomes one space between words and vanishes at either end.
    // Spaces that were already there are kept, so "a \t b" has three. Other control characters are
    // dropped without a space, which joins "bell" and "and".
    const Case cases[] = {
        {u"line1\r\nline2", u"line1 line2"},
        {u"line1\r\n\r\n\tline2", u"line1 line2"},
        {u"tab\tsep\t\tvalue", u"tab sep value"},
        {u"cell\r\n", u"cell"},
        {u"\t\nlead", u"lead"},
        {u"a \t b", u"a   b"},
        {u"bell\aand\x1B esc", u"belland esc"},
    };
    for (const Case& c : cases) {
        edit.SetText(u"");
        edit.SetFocus();
        ASSERT_TRUE(PutOnClipboard(c.pasted));
        PressWithCtrl('V');
        EXPECT_EQ(edit.GetText(), CString(c.kept)) << CString(c.pasted).ToUtf8();
        EXPECT_EQ(edit.caretIndex, edit.GetText().GetLength() - 1) << CString(c.pasted).ToUtf8();
    }
}

TEST_F(CMyNewEditTest, CharactersOutsideTheBasicPlaneAreEditedWhole)
{
    // U+1F600 and U+20BB7 take two UTF-16 units each.
    const CString face(u"\U0001F600");
    const CString rare(u"\U00020BB7");
    edit.SetFocus();
    UiTestKit::TypeText(u"A" + face + u"B");
    ASSERT_EQ(edit.GetText(), CString(u"A") + face + u"B");
    CClientDC dc(&edit);
    dc.SelectObject(&edit.font);
    const int faceWidth = dc.GetTextExtent(face).cx;
    // Widths are kept per UTF-16 unit. The first half of a pair carries the whole width and the
    // second 0, so sums over units stay right.
    ASSERT_EQ(edit.widths.GetCount(), 4);
    EXPECT_EQ(*edit.widths.GetAt(1), faceWidth) << "the pair is measured as one character";
    EXPECT_EQ(*edit.widths.GetAt(2), 0);

    const int left = edit.borderWidth + edit.leftMargin;
    const int widthA = dc.GetTextExtent(CString(u"A")).cx;
    struct Step
    {
        const char* name;
        UINT key;
        int caret;
        CString text;
    };
    // The units are A at 0, the pair at 1 and 2, and B at 3. The caret may stand at 2 or 0 but not
    // at 1, which would lie between the halves.
    const Step steps[] = {
        {"left over B", VK_LEFT, 2, u"A" + face + u"B"},
        {"left over the pair in one step", VK_LEFT, 0, u"A" + face + u"B"},
        {"right over the pair in one step", VK_RIGHT, 2, u"A" + face + u"B"},
        {"backspace removes the whole pair", VK_BACK, 0, u"AB"},
    };
    for (const Step& step : steps) {
        UiTestKit::PressKey(step.key);
        EXPECT_EQ(edit.caretIndex, step.caret) << step.name;
        EXPECT_EQ(edit.GetText(), step.text) << step.name;
        EXPECT_EQ(edit.widths.GetCount(), step.text.GetLength()) << step.name;
        const int expectedX = left + (step.caret >= 0 ? widthA : 0) + (step.caret >= 2 ? faceWidth : 0);
        EXPECT_EQ(edit.caretX, expectedX) << step.name;
    }

    // Delete removes the pair after the caret; typed text goes after a pair, never inside it.
    edit.SetText(u"X" + rare + face);
    // Puts the caret after the X, so Delete meets the pair at units 1 and 2 and has to remove
    // both.
    edit.caretIndex = 0;
    UiTestKit::PressKey(VK_DELETE);
    EXPECT_EQ(edit.GetText(), CString(u"X") + face);
    UiTestKit::PressKey(VK_RIGHT);
    EXPECT_EQ(edit.caretIndex, 2);
    UiTestKit::TypeText(u"中");
    EXPECT_EQ(edit.GetText(), CString(u"X") + face + u"中");

    // A click in the right half of a pair puts the caret after it, never between its halves.
    edit.SetText(u"A" + face + u"B");
    const CPoint pairRightHalf = InPage(edit, CPoint(left + widthA + faceWidth / 2 + 2, 15));
    UiTestKit::Click(&page, pairRightHalf);
    EXPECT_EQ(edit.caretIndex, 2);

    // Dragging from the start over half the pair selects the whole pair.
    UiTestKit::MouseMove(&page, InPage(edit, CPoint(left + 1, 15)));
    UiTestKit::LButtonDown(&page, InPage(edit, CPoint(left + 1, 15)));
    // The drag passes the middle of the A first, then goes on into the pair.
    UiTestKit::MouseMove(&page, InPage(edit, CPoint(left + widthA / 2 + 2, 15)));
    UiTestKit::MouseMove(&page, pairRightHalf);
    UiTestKit::LButtonUp(&page, pairRightHalf);
    // Counted in UTF-16 units: one for the A and two for the pair.
    EXPECT_EQ(edit.selCount, 3);
    PressWithCtrl('C');
    EXPECT_EQ(ClipboardText(), CString(u"A") + face);

    // A password shows one dot per character.
    edit.passwordMode = 1;
    edit.SetText(face + u"1");
    ASSERT_EQ(edit.widths.GetCount(), 3);
    // Only the sum is checked: three units but two characters, so two dots.
    EXPECT_EQ(*edit.widths.GetAt(0) + *edit.widths.GetAt(1) + *edit.widths.GetAt(2), 2 * edit.dotAdvance);
}

TEST_F(CMyNewEditTest, EachNotificationIsPostedOnceWithItsParameters)
{
    edit.editNotify = 1;
    edit.setNotify = 1;
    edit.enterNotify = 1;
    edit.controlTag = 42;
    edit.SetFocus();
    struct Case
    {
        const char* name;
        std::function<void()> act;
        UINT message;
        size_t count;
    };
    // The cases run in order and share the text. After typing and pasting it is "5x", the cut
    // empties it, and the later cases start from what SetText or Clear left.
    const Case cases[] = {
        {"typing", [] { UiTestKit::TypeText(u"5"); }, CMyNewEdit::kTextEdited, 1},
        {"delete at the end removes nothing but tells", [] { UiTestKit::PressKey(VK_DELETE); },
         CMyNewEdit::kTextEdited, 1},
        {"paste",
         [] {
             ASSERT_TRUE(PutOnClipboard(u"x"));
             PressWithCtrl('V');
         },
         CMyNewEdit::kTextEdited, 1},
        {"cut does not tell",
         [&] {
             edit.SelectAll();
             PressWithCtrl('X');
         },
         CMyNewEdit::kTextEdited, 0},
        {"clear",
         [&] {
             // The third argument TRUE keeps SetText from posting kTextSet, as the silent case
             // below shows.
             edit.SetText(u"7", TRUE, TRUE);
             edit.Clear();
         },
         CMyNewEdit::kTextEdited, 1},
        {"clear of an empty edit", [&] { EXPECT_EQ(edit.Clear(), CMyNewEdit::kEmptyText); },
         CMyNewEdit::kTextEdited, 0},
        {"a new text", [&] { edit.SetText(u"8"); }, CMyNewEdit::kTextSet, 1},
        {"the same text", [&] { edit.SetText(u"8"); }, CMyNewEdit::kTextSet, 0},
        {"a new text, silent", [&] { edit.SetText(u"9", TRUE, TRUE); }, CMyNewEdit::kTextSet, 0},
        {"a value never tells", [&] { edit.SetValue(3.14159); }, CMyNewEdit::kTextSet, 0},
        {"Enter tells on press and on release", [] { UiTestKit::PressKey(VK_RETURN); },
         CMyNewEdit::kEnterPressed, 2},
    };
    for (const Case& c : cases) {
        // Each case counts only its own notes; the pump in Notes has already drained those of the
        // case before.
        page.custom.clear();
        c.act();
        const auto notes = Notes(c.message);
        ASSERT_EQ(notes.size(), c.count) << c.name;
        for (const auto& note : notes) {
            // The edit's controlTag travels in wParam, except for Enter, which carries 0.
            EXPECT_EQ(note.wParam, c.message == CMyNewEdit::kEnterPressed ? 0u : 42u) << c.name;
            EXPECT_EQ(note.lParam, 0) << c.name;
        }
    }
    EXPECT_EQ(edit.GetText(), CString(u"3.14"));
}

// A grid-like owner: shows the edit over a cell and commits it on Enter or when it closes itself.
class CellOwner : public RecordingPage
{
public:
    // Not owned. It must be set before the edit's messages arrive, since the window procedure uses
    // it unchecked.
    CMyNewEdit* editor = nullptr;
    std::vector<CString> commits;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Enter is posted on press and on release. The first one hides the editor, so the second
        // finds it hidden and commits nothing.
        if (message == CMyNewEdit::kEnterPressed && editor->IsWindowVisible()) {
            editor->ShowWindow(SW_HIDE);
            commits.push_back(editor->GetText());
        }
        if (message == CMyNewEdit::kInPlaceEnded) {
            commits.push_back(editor->GetText());
        }
        // The base class records the message in custom, so it is called for handled messages too.
        return RecordingPage::WindowProc(message, wParam, lParam);
    }
};

TEST_F(CMyNewEditTest, AnInPlaceEditorEndsOnceByEnterOrByLosingTheFocus)
{
    CellOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CMyNewEdit editor;
    owner.editor = &editor;
    // Set before the window is created. The editor is created without WS_VISIBLE and appears only
    // when it is opened over a cell.
    editor.inPlace = 1;
    editor.inPlaceId = 5;
    editor.enterNotify = 1;
    ASSERT_TRUE(editor.Create(nullptr, nullptr, WS_CHILD, CRect(10, 10, 150, 40), &owner, 9));
    CWnd neighbour;
    ASSERT_TRUE(
        neighbour.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 100, 50, 130), &owner, 10));

    auto open = [&](const CString& text) {
        editor.ShowWindow(SW_SHOW);
        editor.SetFocus();
        editor.SetText(text);
        // Cleared last, so that notes recorded while opening the editor do not count as part of
        // the edit.
        owner.custom.clear();
        owner.commits.clear();
    };
    open(u"25");
    UiTestKit::TypeText(u"0");
    UiTestKit::PressKey(VK_RETURN);
    EXPECT_EQ(owner.commits, (std::vector<CString>{u"250"})) << "one commit, no second one from the release";
    EXPECT_FALSE(editor.IsWindowVisible());
    EXPECT_NE(CWnd::GetFocus(), &editor);

    open(u"60");
    // Taking the focus away ends the edit. Exactly one kInPlaceEnded must arrive, with the
    // editor's inPlaceId 5 as wParam.
    neighbour.SetFocus();
    UiTestKit::Pump();
    EXPECT_EQ(owner.commits, (std::vector<CString>{u"60"}));
    ASSERT_EQ(owner.custom.size(), 1u);
    EXPECT_EQ(owner.custom[0].message, CMyNewEdit::kInPlaceEnded);
    EXPECT_EQ(owner.custom[0].wParam, 5u);
    EXPECT_FALSE(editor.IsWindowVisible()) << "the editor hides itself";
    EXPECT_EQ(editor.GetText(), CString(u"60")) << "Escape does not cancel; the owner decides";
    // Destroys the child windows along with the owner's, while the editor and neighbour objects
    // still exist.
    owner.DestroyWindow();
}

TEST_F(CMyNewEditTest, ATextSetBeforeTheWindowExistsIsMeasuredAtTheFirstPaint)
{
    CMyNewEdit late;
    // The text is stored at once, but its widths need a device context, so the call reports that
    // measuring is still to be done.
    EXPECT_EQ(late.SetText(u"样本 17"), CMyNewEdit::kNotMeasured);
    EXPECT_EQ(late.GetText(), CString(u"样本 17"));
    EXPECT_EQ(late.UpdateTextMetrics(), CMyNewEdit::kNoDeviceContext);
    ASSERT_TRUE(late.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 100, 300, 130), &page, 73));
    // The first paint makes up for the missing measurement: five widths, the caret after the last
    // character at 4, and the whole text in view.
    UiTestKit::Render(&late);
    EXPECT_EQ(late.widths.GetCount(), 5);
    EXPECT_EQ(late.caretIndex, 4);
    EXPECT_EQ(late.firstVisible, 0);
    EXPECT_EQ(late.lastVisible, 4);
}

TEST_F(CMyNewEditTest, EscCancelsTheDialogFromAFieldAndEnterOnlyWhenTheFieldLeavesItToIt)
{
    struct Case
    {
        BOOL inPlace;
        BOOL enterToDialog;
        BOOL escapeToDialog;
        UINT key;
        INT_PTR expected;
    };
    // -2: the dialog is still open after the key. An in-place editor keeps Esc: leaving the
    // editor is what ends its edit.
    const Case cases[] = {
        {0, 0, 0, VK_RETURN, -2},       {0, 0, 0, VK_ESCAPE, IDCANCEL}, {0, 1, 0, VK_RETURN, IDOK},
        {0, 1, 0, VK_ESCAPE, IDCANCEL}, {0, 0, 1, VK_RETURN, -2},       {0, 0, 1, VK_ESCAPE, IDCANCEL},
        {1, 0, 0, VK_ESCAPE, -2},       {1, 0, 1, VK_ESCAPE, IDCANCEL}, {1, 0, 0, VK_RETURN, -2}};
    // Enter reaches the dialog only with enterToDialog set. Esc reaches it from an ordinary field
    // in any case, and from an in-place editor only with escapeToDialog set.
    for (const Case& c : cases) {
        UiTestKit::AnswerDialog([&](CDialog& dialog) {
            CMyNewEdit field;
            field.inPlace = c.inPlace;
            field.enterToDialog = c.enterToDialog;
            field.escapeToDialog = c.escapeToDialog;
            field.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, kNarrow, &dialog, kEditId);
            field.SetFocus();
            UiTestKit::PressKey(c.key);
            // Ends a dialog that the key left open, since DoModal would not return otherwise; -2
            // matches neither IDOK nor IDCANCEL.
            if (!dialog.HasEnded()) {
                dialog.EndDialog(-2);
            }
            field.DestroyWindow();
        });
        CDialogEx dialog(130);
        EXPECT_EQ(dialog.DoModal(), c.expected) << "in place " << c.inPlace << ", to dialog "
                                                << c.enterToDialog << c.escapeToDialog << ", key " << c.key;
    }
}
