/*
 * Exercises an editable combo whose drop-down list opens without taking the keyboard focus, so
 * that typing goes on in the combo. The tests click, type, pick and delete entries, then compare
 * the combo's text, the list's visibility and height, and the notices that reached the page.
 * Messages are pumped after most actions, before the effects are read. Notices add up over a test,
 * so later counts include the earlier ones.
 */
#include "controls/CMyInputCb.h"
#include "controls/CMySelWnd.h"

#include "ComboTestSupport.h"

namespace {

class CMyInputCbTest : public ComboTest<CMyInputCb>
{
protected:
    // The page forwards nothing: what reaches it is what the combo passed on.
    void Type(const CString& text)
    {
        UiTestKit::TypeText(text);
        UiTestKit::Pump();
    }
};

TEST_F(CMyInputCbTest, TypingAndPickingWhileTheComboKeepsTheFocus)
{
    for (const char16_t* text : {u"Standard", u"Unknown", u"Blank"}) {
        // Position 99 is past the end, so the entries are appended in this order. InsertString
        // returns 0 on success.
        EXPECT_EQ(combo.InsertString(99, text), 0);
    }
    // A text already in the list is refused, even for another position.
    EXPECT_EQ(combo.InsertString(0, u"Blank"), CKitSelWnd::kDuplicate);
    combo.editNotify = 1;
    UiTestKit::Click(&combo, CPoint(40, 16)); // the text area: a caret, no list
    UiTestKit::Pump();
    EXPECT_EQ(CWnd::GetFocus(), &combo);
    EXPECT_FALSE(combo.list.IsWindowVisible());
    Type(u"Un");
    EXPECT_EQ(combo.GetText(), CString(u"Un"));
    // One notice comes for each typed character, two for "Un".
    EXPECT_EQ(Count(CMyNewEdit::kTextEdited), 2u);

    EXPECT_EQ(combo.OpenDropDown(), 0);
    // Opening an open list changes nothing and is reported by its own result.
    EXPECT_EQ(combo.OpenDropDown(), CMyInputCb::kAlreadyOpen);
    UiTestKit::Pump();
    EXPECT_TRUE(combo.list.IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), &combo); // shown without taking the focus
    Type(u"k");                          // still typing into the combo
    EXPECT_EQ(combo.GetText(), CString(u"Unk"));

    // Rows are 40 pixels high, so y 60 falls in the second one.
    ClickList(CPoint(100, 60)); // "Unknown"
    EXPECT_EQ(combo.GetText(), CString(u"Unknown"));
    // A pick is reported as text set, not as text edited, so the page can tell it from typing.
    EXPECT_EQ(Count(CMyNewEdit::kTextSet), 1u);
    EXPECT_FALSE(combo.list.IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), &combo);

    // The arrow strip opens it; Enter neither commits nor closes anything.
    combo.enterNotify = 1;
    UiTestKit::Click(&combo, CPoint(combo.buttonStrip.CenterPoint().x, 16));
    UiTestKit::Pump();
    EXPECT_TRUE(combo.list.IsWindowVisible());
    UiTestKit::PressKey(VK_RETURN);
    UiTestKit::Pump();
    EXPECT_EQ(Count(CMyNewEdit::kEnterPressed), 0u);
    EXPECT_TRUE(combo.list.IsWindowVisible());
}

TEST_F(CMyInputCbTest, ListClosesWhenTheFocusLeavesTheComboButNotForItsOwnList)
{
    combo.InsertString(0, u"Standard");
    combo.SetFocus();
    combo.OpenDropDown();
    UiTestKit::Pump();
    combo.list.SetFocus(); // the combo takes it straight back, the list stays
    UiTestKit::Pump();
    EXPECT_EQ(CWnd::GetFocus(), &combo);
    EXPECT_TRUE(combo.list.IsWindowVisible());
    // Focus going to a window other than the combo or its list closes the list. The page gets no
    // kFocusLost notice for it.
    other.SetFocus();
    UiTestKit::Pump();
    EXPECT_FALSE(combo.list.IsWindowVisible());
    EXPECT_EQ(combo.listClosed, 1);
    EXPECT_EQ(Count(CMySelWnd::kFocusLost), 0u);

    // In place (the grid's editor), leaving ends the edit and hides the combo.
    combo.inPlace = 1;
    combo.inPlaceId = 4;
    combo.SetFocus();
    combo.OpenDropDown();
    other.SetFocus();
    UiTestKit::Pump();
    EXPECT_FALSE(combo.IsWindowVisible());
    // Ending the edit in place is reported exactly once, although the open list closes as well.
    EXPECT_EQ(Count(CMyNewEdit::kInPlaceEnded), 1u);
}

TEST_F(CMyInputCbTest, DeletingTheCurrentTextEmptiesItAndReopensTheListShorter)
{
    for (const char16_t* text : {u"Standard", u"Unknown", u"Blank"}) {
        combo.InsertString(99, text);
    }
    combo.SetText(u"Unknown", TRUE, TRUE);
    combo.SetFocus();
    combo.OpenDropDown();
    UiTestKit::Pump();
    // Three rows of 40 and 2 more pixels make 122. After one deletion it is 2 x 40 + 2 = 82.
    ASSERT_EQ(combo.listHeight, 122);
    // The menu's answer is set up before the right click that opens the menu.
    UiTestKit::AnswerMenu(CMyCbSelWnd::kDeleteCommand);
    UiTestKit::MouseMove(&combo.list, CPoint(100, 60));
    UiTestKit::RButtonUp(&combo.list, CPoint(100, 60));
    UiTestKit::Pump();
    EXPECT_EQ(combo.GetText(), CString());
    ASSERT_EQ(Count(CMyCbSelWnd::kItemDeleting), 1u);
    for (const auto& note : page.custom) {
        if (note.message == CMyCbSelWnd::kItemDeleting) {
            // The notice carries the index of the entry being deleted, counted from 0: "Unknown"
            // is 1.
            EXPECT_EQ(note.wParam, WPARAM(1));
        }
    }
    EXPECT_EQ(combo.list.GetCount(), 2);
    EXPECT_TRUE(combo.list.IsWindowVisible());
    EXPECT_EQ(combo.listHeight, 82);
    EXPECT_EQ(ListOnScreen().Height(), 82);

    // Deleting another entry leaves the text alone.
    combo.SetText(u"Blank", TRUE, TRUE);
    UiTestKit::AnswerMenu(CMyCbSelWnd::kDeleteCommand);
    // y 20 is the first row, "Standard". The current text "Blank" is another entry and so must
    // survive.
    UiTestKit::MouseMove(&combo.list, CPoint(100, 20));
    UiTestKit::RButtonUp(&combo.list, CPoint(100, 20));
    UiTestKit::Pump();
    EXPECT_EQ(combo.GetText(), CString(u"Blank"));
    EXPECT_EQ(combo.list.GetCount(), 1);
    // The total covers both deletions, since the page's notes are not cleared in between.
    EXPECT_EQ(Count(CMyCbSelWnd::kItemDeleting), 2u);
}

} // namespace
