/*
 * Drives a combo box and its drop-down list with simulated mouse, keyboard and focus events, then
 * checks the combo's fields, the notes its page recorded and the pixels it drew. The usual course
 * is to fill the list, open it by a click or by ShowDropDown, which closes an open list when
 * called again, and pump the message queue before looking at the outcome. A template repeats one
 * Esc scenario inside a modal dialog for two combo classes. Within a test each step starts from
 * the state the previous one left, so the order of steps matters.
 */
#include "controls/CMyNewCb.h"

#include "controls/CMyInputCb.h"

#include "ComboTestSupport.h"
#include "tests/support/ClipboardText.h"

#include <cstring>

namespace {

using CMyNewCbTest = ComboTest<CMyNewCb>;

TEST_F(CMyNewCbTest, PickOnlyComboOpensBelowAndTakesTheClickedItem)
{
    Fill({u"FAM", u"VIC", u"ROX"});
    combo.SetReadOnly(1);
    // Notes recorded during the setup would spoil the counts further down.
    page.custom.clear();
    UiTestKit::Click(&combo, CPoint(50, 16)); // any click opens a pick-only combo
    UiTestKit::Pump();
    ASSERT_TRUE(combo.list.IsWindowVisible());
    EXPECT_EQ(combo.listClosed, 0);
    // The list hangs from the combo's lower edge at 42. Three rows of 40 pixels plus 2 make 122,
    // so it ends at 164.
    EXPECT_EQ(ListOnScreen(), CRect(10, 42, 210, 42 + 3 * 40 + 2));
    EXPECT_EQ(combo.listHeight, 122);
    EXPECT_EQ(CWnd::GetFocus(), &combo.list);

    // The first move outside the combo still goes to the combo, which lets the mouse go.
    UiTestKit::MouseMove(&combo.list, CPoint(100, 50));
    UiTestKit::MouseMove(&combo.list, CPoint(100, 60));
    // With rows 40 pixels high, y 60 falls into the second row, which is index 1, VIC.
    EXPECT_EQ(combo.list.items.GetAt(1)->state, tagSelItem::kHovered);
    ClickList(CPoint(100, 60));
    EXPECT_EQ(combo.GetText(), CString(u"VIC"));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_FALSE(combo.list.IsWindowVisible());
    EXPECT_EQ(combo.listClosed, 1);
    // An ASSERT, because calling back() on an empty vector in the next check would be undefined.
    ASSERT_EQ(Count(CMyNewEdit::kTextSet), 1u);
    EXPECT_EQ(page.custom.back().wParam, WPARAM(9));

    // The same item again: no change, nothing posted; the list still closes.
    UiTestKit::Click(&combo, CPoint(50, 16));
    UiTestKit::Pump();
    ClickList(CPoint(100, 60));
    EXPECT_EQ(Count(CMyNewEdit::kTextSet), 1u);
    EXPECT_FALSE(combo.list.IsWindowVisible());
}

TEST_F(CMyNewCbTest, ListClosesWhenTheFocusLeavesItOrAPressLandsOutside)
{
    Fill({u"FAM", u"VIC"});
    combo.SetReadOnly(1);
    combo.ShowDropDown();
    UiTestKit::Pump();
    ASSERT_EQ(CWnd::GetFocus(), &combo.list);
    UiTestKit::MouseMove(&combo.list, CPoint(50, 20));
    UiTestKit::MouseMove(&combo.list, CPoint(50, 22));
    // The list has to hold the mouse here, or the null check after the focus change would prove
    // nothing.
    ASSERT_EQ(CWnd::GetCapture(), &combo.list);
    other.SetFocus();
    UiTestKit::Pump();
    EXPECT_FALSE(combo.list.IsWindowVisible());
    EXPECT_EQ(combo.listClosed, 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr); // the next click goes where it lands

    // A press outside hides the list behind the combo's back; the next click opens it again.
    combo.ShowDropDown();
    UiTestKit::MouseMove(&combo.list, CPoint(50, 20));
    UiTestKit::LButtonDown(&page, CPoint(300, 200));
    UiTestKit::LButtonUp(&page, CPoint(300, 200));
    UiTestKit::Pump();
    ASSERT_FALSE(combo.list.IsWindowVisible());
    // A combo that still counted the hidden list as open would take this click as a request to
    // close it. One click must be enough, with listClosed back at 0.
    UiTestKit::Click(&combo, CPoint(50, 16));
    UiTestKit::Pump();
    EXPECT_TRUE(combo.list.IsWindowVisible());
    EXPECT_EQ(combo.listClosed, 0);
}

TEST_F(CMyNewCbTest, AnEmptyComboOpensNoList)
{
    combo.SetReadOnly(1);
    UiTestKit::Click(&combo, CPoint(50, 16));
    UiTestKit::Pump();
    // Rows times 40 plus 2 gives 0 * 40 + 2 = 2 for an empty list, so opening has to be refused
    // rather than left to the height calculation.
    EXPECT_FALSE(combo.list.IsWindowVisible()) << "no list of two pixels";
    Fill({u"FAM"});
    // The identical click works once there is an item, so the refused one must leave no state
    // behind that blocks later openings.
    UiTestKit::Click(&combo, CPoint(50, 16));
    UiTestKit::Pump();
    EXPECT_TRUE(combo.list.IsWindowVisible());
}

TEST_F(CMyNewCbTest, EnterAndEscapeOutsideADialogDoNothing)
{
    Fill({u"FAM", u"VIC"});
    combo.enterNotify = 1;
    combo.SetCurSel(0, TRUE, TRUE);
    combo.SetFocus();
    page.custom.clear();
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        UiTestKit::PressKey(key);
    }
    // Notes are posted, so without this pump the check for an empty record could pass while one
    // was still waiting in the queue.
    UiTestKit::Pump();
    EXPECT_TRUE(page.custom.empty());
    EXPECT_EQ(combo.GetText(), CString(u"FAM"));
    EXPECT_TRUE(combo.IsWindowVisible());
}

// Esc in a combo of a dialog: an open list closes first and the dialog stays; with the list
// closed Esc cancels the dialog, as from a field. Both kinds of list: the one that takes the
// focus and the one that leaves it in the combo.
template <class Combo> void EscClosesTheListFirstThenTheDialog(const char* kind)
{
    for (const bool open : {false, true}) {
        // These two outlive the callback: it runs inside DoModal, and the results are checked
        // after the dialog has returned.
        bool listHidden = false;
        bool stayedOpen = false;
        // The callback has to be registered before DoModal, which does not return until the dialog
        // ends.
        UiTestKit::AnswerDialog([&](CDialog& dialog) {
            Combo box;
            box.SetFont(u"Arial", 16, 400, 1);
            box.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 210, 42), &dialog,
                       61);
            box.list.AddString(u"FAM", FALSE);
            box.list.AddString(u"VIC", FALSE);
            box.SetFocus();
            if (open) {
                box.ShowDropDown();
                UiTestKit::Pump();
                UiTestKit::PressKey(VK_ESCAPE);
                UiTestKit::Pump();
                listHidden = !box.list.IsWindowVisible();
                stayedOpen = !dialog.HasEnded();
            }
            // With the list closed this is the first Esc; in the open case it is the second, after
            // one that may only have closed the list.
            UiTestKit::PressKey(VK_ESCAPE);
            UiTestKit::Pump();
            // If Esc did not end the dialog, DoModal would wait forever. Ending it with -2, which
            // differs from IDCANCEL, turns that into a failed comparison.
            if (!dialog.HasEnded()) {
                dialog.EndDialog(-2);
            }
            // The box is local to the callback, so its window goes before the object does, while
            // the parent dialog still exists.
            box.DestroyWindow();
        });
        CDialogEx dialog(130);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << kind << (open ? ", list open" : ", list closed");
        if (open) {
            EXPECT_TRUE(listHidden) << kind;
            EXPECT_TRUE(stayedOpen) << kind;
        }
    }
}

TEST_F(CMyNewCbTest, EscInADialogClosesAnOpenListFirstThenCancelsTheDialog)
{
    EscClosesTheListFirstThenTheDialog<CMyNewCb>("pick list");
    EscClosesTheListFirstThenTheDialog<CMyInputCb>("input list");
}

TEST_F(CMyNewCbTest, CurrentItemByIndexAndPasteIntoAPickOnlyCombo)
{
    Fill({u"FAM", u"VIC", u"ROX"});
    const struct
    {
        int index;
        int code;
        const char16_t* text;
    } cases[] = {
        {2, 0, u"ROX"}, {3, CMyNewCb::kIndexTooHigh, u"ROX"}, {-1, 0, u""}, {-5, 0, u""}, {0, 0, u"FAM"}};
    // The cases share one combo, so each expected text depends on the case before: index 3 is
    // refused and ROX stays from index 2, while a negative index clears the text.
    for (const auto& c : cases) {
        EXPECT_EQ(combo.SetCurSel(c.index, TRUE, TRUE), c.code) << c.index;
        EXPECT_EQ(combo.GetText(), CString(c.text)) << c.index;
    }
    combo.SetCurSel(1, TRUE, TRUE);
    combo.SetCurSel(-1, TRUE, TRUE); // the mark of VIC stays
    // The list's mark and the current index are separate: item 1 keeps kSelected although
    // GetCurSel reports -1.
    EXPECT_EQ(combo.list.items.GetAt(1)->state, tagSelItem::kSelected);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.SetItemText(1, u"HEX"), 0);
    EXPECT_EQ(combo.list.FindString(u"HEX"), 1);

    // A pick-only combo's text stays one of its items: pasting and cutting change nothing.
    combo.SetReadOnly(1);
    combo.SetCurSel(2, TRUE, TRUE);
    combo.SetFocus();
    // The clipboard text matches no item, so a paste that got through would show in the text as
    // well as in the index.
    ASSERT_TRUE(PutOnClipboard(u"not an item"));
    for (UINT key : {UINT('V'), UINT('X')}) {
        UiTestKit::KeyDown(VK_CONTROL);
        UiTestKit::PressKey(key);
        UiTestKit::KeyUp(VK_CONTROL);
    }
    EXPECT_EQ(combo.GetText(), CString(u"ROX"));
    EXPECT_EQ(combo.GetCurSel(), 2);

    // Without a window the list still takes items, but the combo cannot set its text and SetCurSel
    // says so.
    CMyNewCb unmade;
    unmade.list.AddString(u"FAM");
    EXPECT_EQ(unmade.SetCurSel(0), CMyNewCb::kTextNotSet);
}

TEST_F(CMyNewCbTest, RefilledComboMarksItsTextAtTheNextOpening)
{
    Fill({u"FAM", u"VIC"});
    combo.SetText(u"VIC", TRUE, TRUE);
    combo.ShowDropDown();
    EXPECT_EQ(combo.list.items.GetAt(1)->state, tagSelItem::kSelected);
    // The second call closes the list, so that the refill below is followed by a fresh opening.
    combo.ShowDropDown();
    page.custom.clear();
    combo.editNotify = 1;
    combo.ResetContent();
    UiTestKit::Pump();
    EXPECT_EQ(combo.GetText(), CString());
    // Emptying the combo removes the text VIC too, which counts as one edit and is told once.
    EXPECT_EQ(Count(CMyNewEdit::kTextEdited), 1u);
    // Cy5 takes the index VIC had, and VIC moves to 2. The mark must follow the new text and not
    // stick to the old one.
    Fill({u"ROX", u"Cy5", u"VIC"});
    combo.SetText(u"Cy5", TRUE, TRUE);
    combo.ShowDropDown();
    EXPECT_EQ(combo.list.items.GetAt(1)->state, tagSelItem::kSelected);
    EXPECT_EQ(combo.list.items.GetAt(2)->state, tagSelItem::kNormal);
}

TEST_F(CMyNewCbTest, ComboNearTheBottomOpensAboveOrScrolls)
{
    const struct
    {
        const char* name;
        int top;
        CRect list;
        bool scrolls;
    } cases[] = {
        {"room for some items below: it scrolls", 848, {10, 880, 210, 1025}, true},
        {"room for no item below: above", 990, {10, 588, 210, 990}, false},
    };
    // Ten items need 10 * 40 + 2 = 402 pixels. Below the first combo there are 1025 - 880 = 145,
    // enough for some rows and a scroll bar. Below the second, ending at 1022, not even one row
    // fits, so the list goes above: 990 - 402 = 588.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        combo.DestroyWindow();
        Place(CRect(10, c.top, 210, c.top + 32));
        for (int i = 0; i < 10; ++i) {
            combo.list.AddString(CString::FromUtf8("item " + std::to_string(i)), FALSE);
        }
        combo.ShowDropDown();
        UiTestKit::Pump();
        EXPECT_EQ(ListOnScreen(), c.list);
        EXPECT_EQ(combo.list.scrollBar.visible != 0, c.scrolls);
        combo.ShowDropDown();
        // The same combo object serves the next case, whose expected height rests on exactly ten
        // items.
        combo.list.ResetContent();
    }
}

TEST_F(CMyNewCbTest, ArrowIsFilledOrAChevronThatTurnsWithTheList)
{
    Fill({u"FAM"});
    // The arrow's points are needed before anything has been painted, so the layout is done by
    // hand. Three pixels above the lower tip lies inside the filled triangle.
    combo.arrow.Layout(combo.buttonStrip.left, combo.buttonStrip.top, combo.buttonStrip.right,
                       combo.buttonStrip.bottom);
    const POINT tip = combo.arrow.down[1];
    const CPoint inside(tip.x, tip.y - 3);
    EXPECT_EQ(PixelOf(combo, inside.x, inside.y), RGB(128, 128, 128));
    combo.arrow.chevron = 1;
    // These values are ARGB, with opaque alpha in the top byte, so 0xFFFF0000 is red and shows up
    // as RGB(255, 0, 0) in the rendered image.
    combo.arrow.lineColour = 0xFFFF0000;  // down, while the list is closed
    combo.arrow.lineColour2 = 0xFF0000FF; // up, while it is open
    // Counts the pixels of exactly this colour in the button strip. Each comparison adds 0 or 1.
    auto strokes = [&](COLORREF colour) {
        UiTestKit::Pump();
        const CImage image = UiTestKit::Render(&combo);
        int n = 0;
        for (int x = combo.buttonStrip.left; x < combo.buttonStrip.right; ++x) {
            for (int y = combo.buttonStrip.top; y < combo.buttonStrip.bottom; ++y) {
                n += image.GetPixel(x, y) == colour;
            }
        }
        return n;
    };
    combo.Invalidate();
    EXPECT_GT(strokes(RGB(255, 0, 0)), 3);
    EXPECT_EQ(strokes(RGB(0, 0, 255)), 0);
    combo.ShowDropDown();
    combo.Invalidate();
    EXPECT_EQ(strokes(RGB(255, 0, 0)), 0);
    EXPECT_GT(strokes(RGB(0, 0, 255)), 3);
    combo.ShowDropDown();
}

// An item wider than the box: a pick-only combo shows its start, which names it; a combo that
// is typed into keeps its end, where the caret is, in view.
TEST_F(CMyNewCbTest, APickOnlyComboShowsTheStartOfAnItemTooWideForIt)
{
    const CString wide = u"Absolute quantification with a standard curve on every plate";
    Fill({u"Qualitative", wide});
    for (int readOnly : {1, 0}) {
        SCOPED_TRACE(readOnly);
        combo.SetReadOnly(readOnly);
        // In the second pass item 1 is still current. Going through item 0 makes the pick of item
        // 1 a real change in both passes.
        combo.SetCurSel(0);
        ASSERT_EQ(combo.SetCurSel(1), CMyNewCb::kDone);
        ASSERT_LT(combo.lastVisible - combo.firstVisible + 1, wide.GetLength()) << "the item is too wide";
        if (readOnly != 0) {
            EXPECT_EQ(combo.firstVisible, 0);
            EXPECT_EQ(combo.leftClip, 0);
        } else {
            EXPECT_EQ(combo.lastVisible, wide.GetLength() - 1);
        }
    }
}

} // namespace
