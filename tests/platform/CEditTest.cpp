/*
 * Types into, selects in, scrolls and paints an edit field through simulated keys, mouse and
 * clipboard, then compares its text, caret offsets, line numbers and pixels. The fixture owns a
 * plain parent window and at most one edit, which MakeEdit creates, gives a font and focuses,
 * since the simulated keys go to the window with the focus. Offsets count both characters of a
 * line break, although the caret and the delete keys treat the break as one. The last test places
 * fields in a modal dialog instead, to see which of the two gets Enter and Esc.
 */
#include "platform/CEdit.h"

#include "platform/CDialog.h"
#include "platform/CFont.h"
#include "platform/CImage.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "tests/support/ClipboardText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr DWORD kMultiLine = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL;

CFont& FieldFont()
{
    // One font is shared by all the tests and is created on first use; later calls find a handle
    // and skip the set-up.
    static CFont font;
    if (!font.GetSafeHandle()) {
        LOGFONTW logFont;
        logFont.lfHeight = 16;
        logFont.lfWeight = FW_NORMAL;
        // Copies six units: the five letters of the name and its terminating nul.
        std::char_traits<char16_t>::copy(logFont.lfFaceName, u"Arial", 6);
        font.CreateFontIndirect(&logFont);
    }
    return font;
}

void PressWith(UINT modifier, UINT key)
{
    // The modifier must be down before the key and released after it, or it would stay held for
    // the keys that follow.
    UiTestKit::KeyDown(modifier);
    UiTestKit::PressKey(key);
    UiTestKit::KeyUp(modifier);
}

CString Text(const CEdit& edit)
{
    return edit.GetWindowTextString();
}

// A plain window holding one edit with the focus, as a page holds its fields.
class CEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        ASSERT_TRUE(
            m_page.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override
    {
        // The edit is a child of m_page, so it is dropped before its parent window is destroyed.
        m_edit.reset();
        m_page.DestroyWindow();
        UiTestKit::Pump();
    }

    CEdit& MakeEdit(DWORD style, const CRect& rect)
    {
        // Replaces any earlier edit, so a reference returned by a previous call must no longer be
        // used.
        m_edit = std::make_unique<CEdit>();
        EXPECT_TRUE(m_edit->Create(style, rect, &m_page, 7));
        m_edit->SetFont(&FieldFont());
        m_edit->SetFocus();
        UiTestKit::Pump();
        return *m_edit;
    }

    CWnd m_page;
    std::unique_ptr<CEdit> m_edit;
};

} // namespace

TEST_F(CEditTest, AMultiLineFieldTypesLineBreaksAndDeletesThemAsOneCharacter)
{
    CEdit& edit = MakeEdit(kMultiLine | ES_WANTRETURN, CRect(10, 10, 210, 110));
    UiTestKit::TypeText(u"ab");
    UiTestKit::PressKey(VK_RETURN);
    UiTestKit::TypeText(u"cd");
    EXPECT_EQ(Text(edit), CString(u"ab\r\ncd"));
    EXPECT_EQ(edit.GetLineCount(), 2);

    // The caret goes left over "d", "c" and then the whole break.
    for (int i = 0; i < 2; ++i) {
        UiTestKit::PressKey(VK_LEFT);
    }
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    // In "ab\r\ncd" the break takes offsets 2 and 3, so two steps left from the end at 6 stop at
    // 4, just before "c". Backspace then removes both units of the break and leaves the caret at
    // 2.
    EXPECT_EQ(start, 4);
    UiTestKit::PressKey(VK_BACK);
    EXPECT_EQ(Text(edit), CString(u"abcd"));
    edit.GetSel(start, end);
    EXPECT_EQ(start, 2);

    // Up and Down keep the column; Home and End stay on the line.
    edit.SetWindowText(u"abc\r\nabc\r\nabcde");
    // Setting the text leaves the caret at 0. The lines start at 0, 5 and 10, so Right gives 1,
    // and two Downs give 6 and then 11, still column 1. End goes to 15, the end of the text, and
    // Shift+Home selects back to 10.
    UiTestKit::PressKey(VK_RIGHT);
    UiTestKit::PressKey(VK_DOWN);
    UiTestKit::PressKey(VK_DOWN);
    edit.GetSel(start, end);
    EXPECT_EQ(start, 11) << "in the same column two lines down";
    UiTestKit::PressKey(VK_END);
    edit.GetSel(start, end);
    EXPECT_EQ(start, 15);
    PressWith(VK_SHIFT, VK_HOME);
    edit.GetSel(start, end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 15);
    UiTestKit::PressKey(VK_DELETE);
    EXPECT_EQ(Text(edit), CString(u"abc\r\nabc\r\n"));
}

TEST_F(CEditTest, ASingleLineFieldKeepsOneLine)
{
    // Without ES_MULTILINE the Return typed between the two strings adds nothing, so they join up.
    CEdit& edit = MakeEdit(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 110, 40));
    UiTestKit::TypeText(u"ab");
    UiTestKit::PressKey(VK_RETURN);
    UiTestKit::TypeText(u"cdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Text(edit), CString(u"abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(edit.GetLineCount(), 1);
    ASSERT_TRUE(PutOnClipboard(u"one\ntwo"));
    // Select all first, so that the paste replaces the typed letters instead of adding to them.
    PressWith(VK_CONTROL, 'A');
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Text(edit), CString(u"one")) << "a pasted text ends at its first line break";
}

TEST_F(CEditTest, LongLinesWrapAtTheFieldsWidthWithOrWithoutSpaces)
{
    CEdit& edit = MakeEdit(kMultiLine, CRect(10, 10, 110, 210));
    struct Case
    {
        const char16_t* text;
        int minimumLines;
    };
    // The counts are lower bounds, as the exact wrapping depends on the font's widths. The second
    // text has no spaces, so it can only wrap between characters.
    const Case cases[] = {{u"alpha beta gamma delta epsilon zeta eta theta", 3},
                          {u"样本编号结果判读报告检测项目采样日期检测日期备注信息样本编号结果判读", 3},
                          {u"short", 1}};
    for (const Case& c : cases) {
        edit.SetWindowText(c.text);
        EXPECT_GE(edit.GetLineCount(), c.minimumLines) << CString(c.text);
        // Whatever the wrapping, the text itself is untouched.
        EXPECT_EQ(Text(edit), CString(c.text));
    }
    edit.SetWindowText(u"alpha beta gamma delta epsilon zeta eta theta");
    const int lines = edit.GetLineCount();
    // One Down for each displayed line is enough to reach the last. This text has no line breaks
    // of its own, so the caret can leave offset 0 this way only if Down follows the wrapped lines.
    for (int i = 0; i < lines; ++i) {
        UiTestKit::PressKey(VK_DOWN);
    }
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    EXPECT_GT(start, 0) << "Down walks through the wrapped lines";
}

TEST_F(CEditTest, SelectionCopiesCutsAndPastesThroughTheClipboard)
{
    CEdit& edit = MakeEdit(kMultiLine | ES_WANTRETURN, CRect(10, 10, 210, 110));
    edit.SetWindowText(u"first\r\nsecond");
    PressWith(VK_CONTROL, 'A');
    PressWith(VK_CONTROL, 'C');
    // Moving to the end drops the selection; otherwise the paste would replace the text with
    // itself and prove nothing.
    PressWith(VK_CONTROL, VK_END);
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Text(edit), CString(u"first\r\nsecondfirst\r\nsecond"));
    // Other text goes on the clipboard first, so the later paste can return the cut text only if
    // Ctrl+X really wrote it there.
    ASSERT_TRUE(PutOnClipboard(u"x\ny\rz"));
    PressWith(VK_CONTROL, 'A');
    PressWith(VK_CONTROL, 'X');
    EXPECT_EQ(Text(edit), CString());
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Text(edit), CString(u"first\r\nsecondfirst\r\nsecond"))
        << "the cut text replaced the clipboard";
    edit.SetWindowText(u"");
    // A lone \n and a lone \r must each turn into \r\n in the field.
    ASSERT_TRUE(PutOnClipboard(u"x\ny\rz"));
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(Text(edit), CString(u"x\r\ny\r\nz")) << "pasted breaks become the field's own";
}

TEST_F(CEditTest, TheCaretsLineStaysInViewAndTheScrollBarAndWheelScroll)
{
    // About two lines high.
    CEdit& edit = MakeEdit(kMultiLine | ES_WANTRETURN | WS_VSCROLL, CRect(10, 10, 210, 50));
    // Types A to H, eight letters each followed by a break, which makes nine lines with the caret
    // on the empty last one.
    for (char16_t c = u'A'; c < u'I'; ++c) {
        UiTestKit::TypeText(CString(std::u16string(1, c)));
        UiTestKit::PressKey(VK_RETURN);
    }
    ASSERT_EQ(edit.GetLineCount(), 9);
    const int top = edit.GetFirstVisibleLine();
    EXPECT_GE(top, 6) << "the last line, where the caret is, shows";
    // One wheel notch upwards moves the view three lines. The two clicks after it then go from top
    // - 3 to top - 2 and back again.
    UiTestKit::Wheel(&edit, CPoint(50, 20), WHEEL_DELTA);
    EXPECT_EQ(edit.GetFirstVisibleLine(), top - 3);
    // The arrows step a line.
    CRect client;
    edit.GetClientRect(&client);
    // The arrows are found from the client area's right edge: the lower one just above the bottom,
    // the upper one just below the top.
    UiTestKit::Click(&edit, CPoint(client.right - 5, client.bottom - 3));
    EXPECT_EQ(edit.GetFirstVisibleLine(), top - 2);
    UiTestKit::Click(&edit, CPoint(client.right - 5, 2));
    EXPECT_EQ(edit.GetFirstVisibleLine(), top - 3);
}

TEST_F(CEditTest, TheFieldPaintsItsFrameAndSelectionInsideItself)
{
    CEdit& edit = MakeEdit(kMultiLine | WS_VSCROLL, CRect(10, 10, 110, 60));
    // A long run without spaces wraps and fills the field's width, which gives the selection
    // plenty to cover and would show any text spilling into the scroll bar.
    edit.SetWindowText(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    PressWith(VK_CONTROL, 'A');
    UiTestKit::Pump();
    const CImage shown = UiTestKit::Render(&edit);
    EXPECT_EQ(shown.GetPixel(0, 0), RGB(0, 120, 215)) << "the frame of a field with the focus";
    int highlighted = 0;
    // Samples 77 pixels along one row through the first line of text. Letters cover part of the
    // highlight, so only more than 20 have to match.
    for (int x = 3; x < 80; ++x) {
        highlighted += shown.GetPixel(x, 6) == RGB(0, 120, 215) ? 1 : 0;
    }
    EXPECT_GT(highlighted, 20) << "the selected text";
    // The scroll bar's track, right of the text, has none of the text's pixels.
    for (int y = 20; y < 30; ++y) {
        // The field is 100 pixels wide, so its last column is 99 and this samples column 96. Black
        // would mean text drawn over the track.
        EXPECT_NE(shown.GetPixel(99 - 3, y), RGB(0, 0, 0)) << y;
    }
}

TEST_F(CEditTest, EnterAndEscInADialogReachItsButtonsUnlessTheFieldWantsEnter)
{
    struct Case
    {
        DWORD style;
        UINT key;
        INT_PTR expected;
        const char16_t* text;
    };
    // A result of -2 means the key did not end the dialog. Only Enter in a field with
    // ES_WANTRETURN does that, and it leaves a line break in the text; in the other rows the text
    // stays "a".
    const Case cases[] = {
        {kMultiLine | ES_WANTRETURN, VK_RETURN, -2, u"a\r\n"},
        {kMultiLine | ES_WANTRETURN, VK_ESCAPE, IDCANCEL, u"a"},
        {kMultiLine, VK_RETURN, IDOK, u"a"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP, VK_RETURN, IDOK, u"a"},
    };
    for (const Case& c : cases) {
        CString typed;
        UiTestKit::AnswerDialog([&](CDialog& dialog) {
            CEdit field;
            field.Create(c.style, CRect(0, 0, 80, 60), &dialog, 5);
            field.SetFocus();
            UiTestKit::TypeText(u"a");
            UiTestKit::PressKey(c.key);
            // The text is read before the field's window is destroyed; the comparison after
            // DoModal needs this copy, because the field is local to the callback.
            typed = field.GetWindowTextString();
            if (!dialog.HasEnded()) {
                dialog.EndDialog(-2);
            }
            field.DestroyWindow();
        });
        CDialogEx dialog(130);
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.style << " key " << c.key;
        EXPECT_EQ(typed, CString(c.text)) << c.style << " key " << c.key;
    }
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}
