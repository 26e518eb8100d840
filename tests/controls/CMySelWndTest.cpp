/*
 * Opens two kinds of list window for the same owner page and compares how they treat focus, wheel
 * and right click. Open fills and shows a list, a test then acts on it, and Notes picks the
 * owner's records of one message out of page.custom. The second top-level window gives the focus
 * somewhere to go other than the owner. The scale factors are globals, so they are reset around
 * each test, and each test destroys the lists it opened.
 */
#include "controls/CMySelWnd.h"
#include "controls/CMyCbSelWnd.h"
#include "controls/ScreenScale.h"

#include "KitTestSupport.h"

namespace {

// What the two lists do differently: focus, the wheel step and the delete menu.
class CMySelWndTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        g_dScaleX = g_dScaleY = 1.0;
        ASSERT_TRUE(other.CreateTop(CRect(500, 0, 600, 100)));
        UiTestKit::Pump(); // the windowing system has settled which window is active
    }
    void TearDown() override
    {
        g_dScaleX = g_dScaleY = 1.0;
        other.DestroyWindow();
        KitTest::TearDown();
    }
    template <class List> void Open(List& list, int count, int showCommand)
    {
        // The owner is set before the window is created and shown, so a report made during either
        // has somewhere to go.
        list.owner = &page;
        list.notifyOwner = 1;
        ASSERT_TRUE(list.Create(130, &page));
        list.MoveWindow(50, 50, 200, 202);
        for (int i = 0; i < count; ++i) {
            list.AddString(CString::FromUtf8("item " + std::to_string(i)), FALSE);
        }
        list.ShowWindow(showCommand);
        UiTestKit::Pump();
    }
    // Returns copies in order of arrival, so the result does not change when more messages come
    // in.
    std::vector<RecordingPage::Note> Notes(UINT message) const
    {
        std::vector<RecordingPage::Note> notes;
        for (const auto& note : page.custom) {
            if (note.message == message) {
                notes.push_back(note);
            }
        }
        return notes;
    }
    RecordingPage other;
};

TEST_F(CMySelWndTest, DropDownListTakesTheFocusAndReportsItsLoss)
{
    CMySelWnd list;
    // The focus starts on the owner, so finding it on the list afterwards shows that opening the
    // list moved it.
    page.SetFocus();
    Open(list, 3, SW_SHOW);
    EXPECT_EQ(CWnd::GetFocus(), &list);
    other.SetFocus();
    UiTestKit::Pump();
    page.SetFocus(); // the list is not focused now: no second report
    UiTestKit::Pump();
    ASSERT_EQ(Notes(CMySelWnd::kFocusLost).size(), 1u);
    // wParam tells where the focus went: 0 for another window, 1 for the owner itself, as in the
    // second round below.
    EXPECT_EQ(Notes(CMySelWnd::kFocusLost)[0].wParam, WPARAM(0));

    // Showing the list again takes the focus back, which arms it for another report.
    list.ShowWindow(SW_HIDE);
    list.ShowWindow(SW_SHOW);
    EXPECT_EQ(CWnd::GetFocus(), &list);
    page.SetFocus(); // to the owner itself
    UiTestKit::Pump();
    ASSERT_EQ(Notes(CMySelWnd::kFocusLost).size(), 2u);
    EXPECT_EQ(Notes(CMySelWnd::kFocusLost)[1].wParam, WPARAM(1));

    list.ShowWindow(SW_HIDE);
    list.ShowWindow(SW_SHOW);
    list.ShowWindow(SW_HIDE); // hidden by its owner: nothing to report
    other.SetFocus();
    UiTestKit::Pump();
    EXPECT_EQ(Notes(CMySelWnd::kFocusLost).size(), 2u);
    list.DestroyWindow();
}

TEST_F(CMySelWndTest, ComboListLeavesTheFocusAlone)
{
    CMyCbSelWnd list;
    page.SetFocus();
    // SW_SHOWNA shows a window without activating it, so the focus should stay on the owner.
    Open(list, 3, SW_SHOWNA);
    EXPECT_EQ(CWnd::GetFocus(), &page);
    other.SetFocus();
    UiTestKit::Pump();
    EXPECT_TRUE(Notes(CMySelWnd::kFocusLost).empty());
    list.DestroyWindow();
}

TEST_F(CMySelWndTest, WheelStepOfEachList)
{
    const struct
    {
        bool combo;
        double scaleY;
        // Only the combo list scales its step: 56 * 0.75 = 42, while the plain list still moves 56
        // at a scale of 0.5.
        int position; // after one notch down
    } cases[] = {{false, 1.0, 56}, {false, 0.5, 56}, {true, 1.0, 56}, {true, 0.75, 42}};
    for (const auto& c : cases) {
        g_dScaleY = c.scaleY;
        CMySelWnd plain;
        CMyCbSelWnd combo;
        // Both lists are constructed, but only the chosen one gets a window. The cast gives the
        // two branches a common base type.
        CKitSelWnd& list = c.combo ? static_cast<CKitSelWnd&>(combo) : plain;
        c.combo ? Open(combo, 20, SW_SHOWNA) : Open(plain, 20, SW_SHOW);
        UiTestKit::Wheel(&list, CPoint(90, 100), -120);
        EXPECT_EQ(list.ScrollPosition(), c.position) << c.combo << " " << c.scaleY;
        UiTestKit::Wheel(&list, CPoint(90, 100), 120);
        // One notch up undoes one notch down exactly, ending at the top.
        EXPECT_EQ(list.ScrollPosition(), 0);
        list.DestroyWindow();
    }
}

TEST_F(CMySelWndTest, ComboListDeletesTheItemUnderTheMouseFromItsMenu)
{
    CMyCbSelWnd list;
    Open(list, 3, SW_SHOWNA);
    // The answer has to be in place before the right click opens the menu.
    UiTestKit::AnswerMenu(CMyCbSelWnd::kDeleteCommand);
    UiTestKit::MouseMove(&list, CPoint(100, 60)); // item 1
    UiTestKit::RButtonDown(&list, CPoint(100, 60));
    UiTestKit::RButtonUp(&list, CPoint(100, 60));
    UiTestKit::Pump();
    ASSERT_EQ(Notes(CMyCbSelWnd::kItemDeleting).size(), 1u);
    EXPECT_EQ(Notes(CMyCbSelWnd::kItemDeleting)[0].wParam, WPARAM(1));
    EXPECT_EQ(Notes(CMyCbSelWnd::kItemDeleted).size(), 1u);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindString(u"item 1"), -1);
    // The remembered click is cleared, so it cannot point at a removed or shifted item.
    EXPECT_EQ(list.curClick.index, -1);

    // No menu below the last item, nor with the command switched off.
    UiTestKit::MouseMove(&list, CPoint(100, 150));
    UiTestKit::RButtonUp(&list, CPoint(100, 150));
    // The next click is over a remaining item, so only this switch keeps the menu away.
    list.deleteEnabled = 0;
    UiTestKit::MouseMove(&list, CPoint(100, 20));
    UiTestKit::RButtonUp(&list, CPoint(100, 20));
    UiTestKit::Pump();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Notes(CMyCbSelWnd::kItemDeleting).size(), 1u);
    list.DestroyWindow();
}

} // namespace
