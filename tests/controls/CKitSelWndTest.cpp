/*
 * Exercises the list window through its methods and through simulated mouse input. The fixture
 * gives it fixed sizes, Fill adds numbered items of 40 pixels, and the tests read the list's
 * public state, its pixels and the messages recorded by the page. The scroll position, the first
 * and last visible items, their clips and the thumb describe one state and are checked together.
 * Input and changes are followed by a pump where queued messages must arrive before the state is
 * read.
 */
#include "controls/CMySelWnd.h"
#include "controls/ScreenScale.h"

#include "KitTestSupport.h"

namespace {

// A list window 200 x 202 whose items rectangle is 198 x 200 (border 1), owned by the page.
class CKitSelWndTest : public KitTest
{
protected:
    // With scale 1 an item is 40 pixels high, so five fill the items rectangle exactly. Setting
    // owner and notifyOwner is what makes a chosen item reach page.custom.
    void SetUp() override
    {
        KitTest::SetUp();
        g_dScaleX = g_dScaleY = 1.0;
        list.owner = &page;
        list.notifyOwner = 1;
        ASSERT_TRUE(list.Create(130, &page));
        list.MoveWindow(50, 50, 200, 202);
        list.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }
    void TearDown() override
    {
        list.DestroyWindow();
        KitTest::TearDown();
    }
    // The numbered names differ from each other, so the list's check for duplicates refuses none
    // of them. A failed ASSERT here leaves only this helper, not the test that called it.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(list.AddString(CString::FromUtf8("item " + std::to_string(i))), 0);
        }
        UiTestKit::Pump();
    }
    // Screen-independent input: every point is in the list's client coordinates.
    void Move(CPoint point) { UiTestKit::MouseMove(&list, point); }
    // Picks the kItemChosen notes out of everything the page recorded. The result is a copy, so it
    // has to be fetched again after more input.
    std::vector<RecordingPage::Note> Chosen() const
    {
        std::vector<RecordingPage::Note> notes;
        for (const auto& note : page.custom) {
            if (note.message == CKitSelWnd::kItemChosen) {
                notes.push_back(note);
            }
        }
        return notes;
    }
    CMySelWnd list;
};

TEST_F(CKitSelWndTest, ItemOperationsAnswerWithTheirCodes)
{
    // A negative index is refused, while one beyond the count is accepted as an append.
    EXPECT_EQ(list.InsertString(-1, u"x"), CKitSelWnd::kBadIndex);
    EXPECT_EQ(list.AddString(u"a"), 0);
    EXPECT_EQ(list.InsertString(7, u"c"), 0); // beyond the count: appended
    EXPECT_EQ(list.InsertString(1, u"b"), 0);
    EXPECT_EQ(list.AddString(u"a"), CKitSelWnd::kDuplicate);
    EXPECT_EQ(list.InsertString(0, u"b"), CKitSelWnd::kDuplicate);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.itemCount, 3);
    EXPECT_EQ(list.items.GetAt(2)->height, 40); // the list's item height, not the item's 28

    // The old content shows that a failed GetText empties the string instead of leaving it alone.
    CString text = u"stale";
    const struct
    {
        int index;
        int code;
        const char16_t* text;
    } reads[] = {{-1, -1, u""}, {3, -2, u""}, {0, 0, u"a"}, {1, 0, u"b"}, {2, 0, u"c"}};
    for (const auto& r : reads) {
        EXPECT_EQ(list.GetText(r.index, text), r.code) << r.index;
        EXPECT_EQ(text, CString(r.text)) << r.index;
    }
    // With three items, index 3 is the first one too high; the two ends have different codes.
    for (int index : {-1, 3}) {
        const int code = index < 0 ? CKitSelWnd::kBadIndex : CKitSelWnd::kIndexTooHigh;
        EXPECT_EQ(list.SetItemText(index, u"z"), code);
        EXPECT_EQ(list.SetCurSel(index), code);
        EXPECT_EQ(list.DeleteString(index), code);
    }
    EXPECT_EQ(list.FindString(u"b"), 1);
    EXPECT_EQ(list.FindString(u"B"), -1);
    EXPECT_EQ(list.SetItemText(1, u"bee"), 0);
    EXPECT_EQ(list.FindString(u"bee"), 1);

    // The same text was refused above; with this flag set it becomes a fourth item.
    list.allowDuplicates = 1;
    EXPECT_EQ(list.AddString(u"a"), 0);
    EXPECT_EQ(list.GetCount(), 4);
}

TEST_F(CKitSelWndTest, SelectionMarksKeepUnavailableItems)
{
    Fill(4);
    auto state = [&](int i) { return list.items.GetAt(i)->state; };
    list.items.GetAt(3)->state = tagSelItem::kUnavailable;
    list.items.GetAt(1)->state = tagSelItem::kHovered;
    EXPECT_EQ(list.SetCurSel(0), 0);
    // Moving the selection turns the old selected item back to normal but leaves the hovered item
    // as it was.
    EXPECT_EQ(list.SetCurSel(2), 0);
    EXPECT_EQ(state(0), tagSelItem::kNormal);
    EXPECT_EQ(state(1), tagSelItem::kHovered);
    EXPECT_EQ(state(2), tagSelItem::kSelected);
    EXPECT_EQ(list.SetCurSel(3), 0); // an unavailable item can still be made the selection
    EXPECT_EQ(state(3), tagSelItem::kSelected);
    list.items.GetAt(0)->state = tagSelItem::kUnavailable;
    // MarkText selects by text and clears the other marks, except that item 0 stays unavailable.
    // Item 3 becomes normal, because selecting it above replaced its unavailable state.
    list.MarkText(u"item 1", FALSE);
    EXPECT_EQ(state(0), tagSelItem::kUnavailable);
    EXPECT_EQ(state(1), tagSelItem::kSelected);
    EXPECT_EQ(state(2), tagSelItem::kNormal);
    EXPECT_EQ(state(3), tagSelItem::kNormal);

    // Entering and leaving swap only normal and hovered.
    tagSelItem item;
    // The three arrays are read in parallel, one column per state value. Entering turns 0 into 1
    // and leaving turns 1 into 0; 2 and 3 come through both unchanged.
    const int from[] = {0, 1, 2, 3};
    const int entered[] = {1, 1, 2, 3};
    const int left[] = {0, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        item.state = from[i];
        item.OnMouseEnter();
        EXPECT_EQ(item.state, entered[i]);
        item.state = from[i];
        item.OnMouseLeave();
        EXPECT_EQ(item.state, left[i]);
    }
}

TEST_F(CKitSelWndTest, ShortListFitsWithoutBarAndIsWhiteBelowItsItems)
{
    Fill(3);
    EXPECT_FALSE(list.scrollBar.visible);
    EXPECT_EQ(list.firstVisible, 0);
    // Three items take 120 of the 200 pixels, so all of them are visible, no bar is needed, and y
    // 180 lies under the last one.
    EXPECT_EQ(list.lastVisible, 2);
    EXPECT_EQ(list.itemsRect, CRect(1, 1, 199, 201));
    list.SetCurSel(1);
    list.Invalidate();
    EXPECT_EQ(PixelOf(list, 100, 180), COLORREF(0xFFFFFF)); // under the last item
    EXPECT_EQ(PixelOf(list, 60, 0), RGB(2, 91, 199));       // the outline, on every side
    EXPECT_EQ(PixelOf(list, 199, 100), RGB(2, 91, 199));
    EXPECT_EQ(PixelOf(list, 60, 201), RGB(2, 91, 199));
}

TEST_F(CKitSelWndTest, ScrollingKeepsFirstVisibleClipsAndThumbInStep)
{
    Fill(10); // 400 pixels in a 200-pixel items rectangle
    ASSERT_TRUE(list.scrollBar.visible);
    // The bar takes 20 pixels off the right of the items rectangle, which therefore ends at 179
    // instead of 199.
    EXPECT_EQ(list.itemsRect, CRect(1, 1, 179, 201));
    EXPECT_EQ(CRect(list.scrollBar.rcBar), CRect(179, 1, 199, 201));
    // Track 160 pixels between the 20-pixel arrows, thumb 80, 2.5 list pixels per thumb pixel.
    enum Action
    {
        kWheelDown,
        kWheelUp,
        kArrowDown,
        kArrowUp,
        kPageDown,
        kPageUp,
        kDragBy,
        kScrollTo
    };
    // The steps build on each other: each starts at the position the one before it left, so they
    // cannot be reordered or removed alone. One wheel notch moves 56 pixels, an arrow 40 and a
    // page 200, all held between 0 and 200.
    const struct
    {
        const char* name;
        Action action;
        int amount;
        // The position is first * 40 + topClip. At 56, item 1 has 16 pixels hidden above; the view
        // ends at 256, inside item 6 (240 to 280), which leaves a bottomClip of 24. The thumb top
        // is 21 + position / 2.5, here 21 + 22 = 43.
        int first, topClip, last, bottomClip, position, thumbTop;
    } steps[] = {
        {"wheel up at the top", kWheelUp, 0, 0, 0, 4, 0, 0, 21},
        {"wheel down", kWheelDown, 0, 1, 16, 6, 24, 56, 43},
        {"arrow down", kArrowDown, 0, 2, 16, 7, 24, 96, 59},
        {"page down", kPageDown, 0, 5, 0, 9, 0, 200, 101},
        {"wheel down at the bottom", kWheelDown, 0, 5, 0, 9, 0, 200, 101},
        {"arrow up", kArrowUp, 0, 4, 0, 8, 0, 160, 85},
        {"page up, clipped at the top", kPageUp, 0, 0, 0, 4, 0, 0, 21},
        {"scroll to exactly three items", kScrollTo, 120, 3, 0, 7, 0, 120, 69},
        {"thumb dragged up 20", kDragBy, -20, 1, 30, 6, 10, 70, 49},
        {"thumb dragged past the track end stops there", kDragBy, 111, 5, 0, 9, 0, 200, 101},
        {"thumb dragged past the track start stops there", kDragBy, -140, 0, 0, 4, 0, 0, 21},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Read afresh for each step, because the thumb has moved since the last one and the page
        // clicks and drags aim relative to it.
        const CRect thumb = list.scrollBar.rcThumb;
        const CPoint grip((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        switch (s.action) {
        case kWheelDown:
        case kWheelUp:
            UiTestKit::Wheel(&list, CPoint(90, 100), s.action == kWheelDown ? -120 : 120);
            break;
        case kArrowDown:
            UiTestKit::Click(&list, CPoint(189, 190));
            break;
        case kArrowUp:
            UiTestKit::Click(&list, CPoint(189, 10));
            break;
        case kPageDown:
            // Two pixels past the thumb, so the click lands on the track and pages instead of
            // gripping the thumb.
            UiTestKit::Click(&list, CPoint(189, thumb.bottom + 2));
            break;
        case kPageUp:
            UiTestKit::Click(&list, CPoint(189, thumb.top - 2));
            break;
        case kScrollTo:
            EXPECT_EQ(list.ScrollItemsTo(s.amount), 0);
            break;
        case kDragBy:
            // The drag starts with a move over the thumb while pressed, then follows the mouse.
            Move(grip);
            UiTestKit::LButtonDown(&list, grip);
            Move(CPoint(grip.x, grip.y + (s.amount > 0 ? 2 : -2)));
            // The distance counts from the grip, not from the small move before it: 20 thumb
            // pixels up are 50 list pixels, from position 120 to 70.
            Move(CPoint(grip.x, grip.y + s.amount));
            UiTestKit::LButtonUp(&list, CPoint(grip.x, grip.y + s.amount));
            break;
        }
        UiTestKit::Pump();
        EXPECT_EQ(list.firstVisible, s.first);
        EXPECT_EQ(list.topClip, s.topClip);
        EXPECT_EQ(list.lastVisible, s.last);
        EXPECT_EQ(list.bottomClip, s.bottomClip);
        EXPECT_EQ(list.ScrollPosition(), s.position);
        EXPECT_EQ(list.scrollBar.rcThumb.top, s.thumbTop);
    }
    EXPECT_TRUE(Chosen().empty()); // scrolling chooses nothing
    // The last step ended at the top, so scrolling further up changes nothing and says so with its
    // own code. ScrollItemsTo refuses a negative target instead of clamping it.
    EXPECT_EQ(list.ScrollItemsBy(-56), CKitSelWnd::kNoMovement);
    EXPECT_EQ(list.ScrollItemsTo(-1), CKitSelWnd::kNegativePosition);
    list.ResetContent();
    EXPECT_EQ(list.ScrollItemsBy(10), CKitSelWnd::kNoItems);
    EXPECT_EQ(list.ScrollItemsTo(0), CKitSelWnd::kNoItems);
}

TEST_F(CKitSelWndTest, ScrolledListDrawsItsItemsFromTheTopClip)
{
    Fill(10);
    list.ScrollItemsTo(60); // item 1 with 20 pixels hidden above
    list.SetCurSel(2);
    list.Invalidate();
    UiTestKit::Pump();
    CImage image = UiTestKit::Render(&list);
    // Item 2 is the selection: its row runs from y 1 + 20 to 61 and is white; item 1 above is white too.
    EXPECT_EQ(image.GetPixel(100, 40), COLORREF(0xFFFFFF));
    // The scroll bar: background, grey up arrow, thumb outline.
    EXPECT_EQ(image.GetPixel(181, 120), COLORREF(0xFEFFFF));
    // The up arrow covers the first 20 pixels of the bar, from y 1, so this is its middle.
    EXPECT_EQ(image.GetPixel(189, 1 + 10), RGB(128, 128, 128));
    EXPECT_EQ(image.GetPixel(189, list.scrollBar.rcThumb.top), RGB(0xA4, 0xA4, 0xA4));
    Move(CPoint(100, 40)); // hover over the selection: the hover fill
    EXPECT_EQ(PixelOf(list, 100, 40), RGB(245, 247, 250));
}

TEST_F(CKitSelWndTest, HitTestNamesWhatLiesUnderAPoint)
{
    Fill(10);
    list.ScrollItemsTo(60);
    const struct
    {
        // Scrolled by 60, item 1 shows its last 20 pixels and still owns y 21; item 2 starts at y
        // 22. Kind 1 is the items area, 2 the scroll bar, 0 the border and 3 outside. The far
        // edges are inclusive: x 200 still gives 0, and x 201 gives 3.
        int x, y, kind, index;
    } cases[] = {
        {100, 1, 1, 1},  {100, 21, 1, 1},  {100, 22, 1, 2},   {100, 200, 1, 6}, {189, 100, 2, -1},
        {0, 100, 0, -1}, {200, 50, 0, -1}, {100, 202, 0, -1}, {-1, 50, 3, -1},  {201, 50, 3, -1},
    };
    for (const auto& c : cases) {
        const tagSelClick hit = list.HitTest(c.x, c.y);
        EXPECT_EQ(hit.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(hit.index, c.index) << c.x << "," << c.y;
    }
    list.ResetContent();
    EXPECT_EQ(list.HitTest(100, 100).kind, tagSelClick::kElsewhere);
    list.AddString(u"only");
    // The empty area counts as the items area but has index -1, so the kind alone does not prove
    // that an item was hit.
    EXPECT_EQ(list.HitTest(100, 150).kind, tagSelClick::kItem); // below the last item
    EXPECT_EQ(list.HitTest(100, 150).index, -1);
}

TEST_F(CKitSelWndTest, ClickingAnItemSelectsItAndTellsTheOwner)
{
    Fill(3);
    // Rows start at y 1, so y 60 is in item 1 (41 to 81) and y 100 in item 2 (81 to 121). Moving
    // on must return item 1 to normal.
    Move(CPoint(100, 60));
    EXPECT_EQ(list.items.GetAt(1)->state, tagSelItem::kHovered);
    Move(CPoint(100, 100));
    EXPECT_EQ(list.items.GetAt(1)->state, tagSelItem::kNormal);
    EXPECT_EQ(list.items.GetAt(2)->state, tagSelItem::kHovered);
    UiTestKit::Click(&list, CPoint(100, 100));
    UiTestKit::Pump();
    ASSERT_EQ(Chosen().size(), 1u);
    // The message carries the index of the chosen item in wParam.
    EXPECT_EQ(Chosen()[0].wParam, WPARAM(2));
    EXPECT_EQ(list.items.GetAt(2)->state, tagSelItem::kSelected);
    EXPECT_EQ(list.clickHistory.count, 1);

    // A click that hits no item posts nothing and keeps the old selection.
    UiTestKit::Click(&list, CPoint(100, 180)); // below the last item
    UiTestKit::Pump();
    EXPECT_EQ(Chosen().size(), 1u);
    EXPECT_EQ(list.items.GetAt(2)->state, tagSelItem::kSelected);

    // Without notification the click still selects; only the message to the owner is left out.
    list.notifyOwner = 0;
    UiTestKit::Click(&list, CPoint(100, 20));
    UiTestKit::Pump();
    EXPECT_EQ(Chosen().size(), 1u);
    EXPECT_EQ(list.items.GetAt(0)->state, tagSelItem::kSelected);
}

TEST_F(CKitSelWndTest, PressOutsideHidesTheListWithoutTellingTheOwnerAndHidingFreesTheMouse)
{
    Fill(3);
    for (bool right : {false, true}) {
        list.ShowWindow(SW_SHOW);
        Move(CPoint(100, 60)); // the list takes the mouse while shown
        // Holding the capture is how the list learns of presses outside its own window, so it must
        // have the mouse before the page is pressed.
        EXPECT_EQ(CWnd::GetCapture(), &list);
        if (right) {
            UiTestKit::RButtonDown(&page, CPoint(5, 5));
        } else {
            UiTestKit::LButtonDown(&page, CPoint(5, 5));
        }
        UiTestKit::Pump();
        EXPECT_FALSE(list.IsWindowVisible()) << right;
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // Both buttons are released whichever was pressed, so the next round starts with none held
        // down.
        UiTestKit::LButtonUp(&page, CPoint(5, 5));
        UiTestKit::RButtonUp(&page, CPoint(5, 5));
    }
    EXPECT_TRUE(Chosen().empty());
    // Hidden by its owner, the list lets go of the mouse too.
    list.ShowWindow(SW_SHOW);
    Move(CPoint(100, 60));
    ASSERT_EQ(CWnd::GetCapture(), &list);
    list.ShowWindow(SW_HIDE);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(CKitSelWndTest, DeletingKeepsTheSameItemsOnScreen)
{
    Fill(10);
    list.ScrollItemsTo(100); // item 2, 20 pixels hidden
    ASSERT_EQ(list.firstVisible, 2);
    // The deleted item lay above the view, so the position drops by its 40 pixels, from 100 to 60.
    // That is 1 * 40 + 20: the index falls by one, the clip stays at 20, and item 2 is still the
    // first one shown. Nine items are left, 360 pixels high.
    EXPECT_EQ(list.DeleteString(0), 0);
    EXPECT_EQ(list.firstVisible, 1);
    EXPECT_EQ(list.topClip, 20);
    CString text;
    list.GetText(list.firstVisible, text);
    EXPECT_EQ(text, CString(u"item 2"));
    EXPECT_EQ(list.ScrollPosition(), 60);
    EXPECT_EQ(list.TotalHeight(), 360);

    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.TotalHeight(), 0);
    EXPECT_EQ(list.ScrollPosition(), 0);
    // An empty list has no first visible item, which is marked by -1 and not by 0, the index of a
    // real item.
    EXPECT_EQ(list.firstVisible, -1);
    EXPECT_FALSE(list.scrollBar.visible);
    EXPECT_EQ(list.curClick.index, -1);
}

} // namespace
