/*
 * Edits a protocol through the view as a user would, with clicks, keys, the wheel, drags and
 * dialogs, and reads the segments back to see what was stored. A test shows a protocol, paints it
 * so that the item rectangles are current, clicks on those rectangles or at fixed points in the
 * 160-pixel columns, and compares steps, selection and messages. Messages gather in tips, and
 * AnswerTips is told how many to expect before the action that raises them. Dialog answers are
 * also set up first, because the dialog runs inside the double click that opens it.
 */
#include "ProtocolViewTestSupport.h"

#include "workspace/CMySegEditDlg.h"
#include "workspace/CMyStepEditDlg.h"

#include <cmath>

namespace {

// Segment 1: 95 °C; segment 2 (45 cycles): 95 °C, 60 °C acquiring once per cycle; segment 3
// (melt): 60 °C, 95 °C at all points. Columns 160 wide from x 0.
CLinkList<CSegItemInfo> AmplifyAndMelt()
{
    CLinkList<CSegItemInfo> protocol;
    CSegItemInfo hot;
    // MakeStep takes the temperature in °C, the hold time in seconds and the way the step
    // acquires. The hold times help to tell steps apart later: 120 is the first segment's, 10 the
    // first of the cycling one.
    hot.m_lnkStep.AddTail(MakeStep(95.0f, 120, CStepItemInfo::COLLECT_NONE));
    CSegItemInfo cycling;
    cycling.m_nCycleNum = 45;
    cycling.m_lnkStep.AddTail(MakeStep(95.0f, 10, CStepItemInfo::COLLECT_NONE));
    cycling.m_lnkStep.AddTail(MakeStep(60.0f, 30, CStepItemInfo::COLLECT_ONCE));
    CSegItemInfo melt;
    melt.m_lnkStep.AddTail(MakeStep(60.0f, 30, CStepItemInfo::COLLECT_NONE));
    melt.m_lnkStep.AddTail(MakeStep(95.0f, 10, CStepItemInfo::COLLECT_ALL));
    // The order here is the order of the columns: column 0 is the first segment, 1 and 2 the
    // cycling one, 3 and 4 the melt. The fixed click points below depend on it.
    for (CSegItemInfo* segment : {&hot, &cycling, &melt}) {
        protocol.AddTail(*segment);
    }
    return protocol;
}

// Takes a RECT, so that a CRect passes as well. Aiming at the middle keeps a click off the edges
// an item shares with its neighbours.
CPoint Centre(const RECT& rect)
{
    return CRect(rect).CenterPoint();
}

class CMySegDlgEditTest : public ProtocolViewTest
{
protected:
    // The protocol above, named as the editors name segments and steps.
    void ShowAmplifyAndMelt()
    {
        // Painting comes last because the tests take their click points from the item rectangles,
        // which must match the protocol just shown.
        Show(AmplifyAndMelt());
        view->RenumberNames(0);
        Paint();
    }
};

// Each case builds a protocol at a limit, tries one edit and expects one message and an unchanged
// structure. The limits are nine segments and nine steps in a segment; the other cases lack a
// segment or a selection to work on.
TEST_F(CMySegDlgEditTest, StructureLimitsShowTheirMessagesAndChangeNothing)
{
    struct Case
    {
        const char* what;
        int segments;
        int steps;
        int selectSeg; // -1 nothing selected
        // A plain function pointer is enough, as the lambdas in the table capture nothing and get
        // the view as their argument.
        void (*act)(CMySegDlg&);
        int rule;
    };
    const Case cases[] = {
        {"tenth segment before", 9, 1, 0, [](CMySegDlg& v) { v.InsertSegment(CMySegDlg::INSERT_BEFORE); },
         RULE_TEXT_TOO_MANY_SEGMENTS},
        {"tenth segment appended", 9, 1, -1, [](CMySegDlg& v) { v.InsertSegment(CMySegDlg::INSERT_APPEND); },
         RULE_TEXT_TOO_MANY_SEGMENTS},
        {"tenth step after the selection", 2, 9, 1,
         [](CMySegDlg& v) { v.InsertStep(CMySegDlg::INSERT_AFTER); }, RULE_TEXT_TOO_MANY_STEPS},
        {"tenth step appended to the last", 2, 9, -1,
         [](CMySegDlg& v) { v.InsertStep(CMySegDlg::INSERT_APPEND); }, RULE_TEXT_TOO_MANY_STEPS},
        {"step without a segment", 0, 0, -1, [](CMySegDlg& v) { v.InsertStep(CMySegDlg::INSERT_AFTER); },
         RULE_TEXT_NO_SEGMENT},
        {"delete with nothing selected", 2, 2, -1, [](CMySegDlg& v) { v.DeleteSelectedSteps(); },
         RULE_TEXT_NOTHING_SELECTED},
        {"delete from an empty protocol", 0, 0, -1, [](CMySegDlg& v) { v.DeleteSelectedSteps(); },
         RULE_TEXT_NOTHING_SELECTED},
    };
    for (const Case& c : cases) {
        CLinkList<CSegItemInfo> protocol = UniformProtocol(c.segments, c.steps);
        if (c.selectSeg >= 0) {
            // Selected in the data before it is shown, so the case needs no click. Just the step
            // is marked, not its segment.
            protocol.GetAt(c.selectSeg)->m_lnkStep.GetAt(0)->m_bSelected = 1;
        }
        Show(protocol);
        // The list carries over from the case before, so it is emptied here; otherwise the count
        // of one below would fail from the second case on.
        tips.clear();
        AnswerTips(1);
        c.act(*view);
        ASSERT_EQ(tips.size(), 1u) << c.what;
        EXPECT_EQ(tips[0], Rule(c.rule)) << c.what;
        EXPECT_EQ(view->Segments().GetCount(), c.segments) << c.what;
        // A second check that no step came or went, taken from the layout: two segments of nine
        // steps are 18 columns, 2880 pixels, and an empty protocol is 0. One step more would add
        // 160.
        EXPECT_EQ(view->CalcContentWidth(), c.segments * c.steps * 160) << c.what;
    }
    // The message has to name the limit itself, so a changed limit needs a changed text.
    EXPECT_NE(Rule(RULE_TEXT_TOO_MANY_SEGMENTS).find('9'), std::string::npos);
}

// The limit of nine steps holds for the segment that takes the new step, not for the protocol as a
// whole: the first segment stays full while the second has room for one.
TEST_F(CMySegDlgEditTest, StepsGoIntoAnySegmentWithRoomWhileAnotherIsFull)
{
    CLinkList<CSegItemInfo> protocol = UniformProtocol(2, 9);
    // Leaves eight steps in the second segment. Inserting before index 3 brings it back to nine,
    // moves the selected step to index 4 and makes the last one, at index 8, Step9.
    protocol.GetAt(1)->m_lnkStep.RemoveAt(8);
    protocol.GetAt(1)->m_lnkStep.GetAt(3)->m_bSelected = 1;
    Show(protocol);
    view->InsertStep(CMySegDlg::INSERT_BEFORE);
    EXPECT_TRUE(tips.empty());
    ASSERT_EQ(Segment(1).GetStepNum(), 9);
    // The new step is known by the temperature a freshly constructed step has.
    EXPECT_EQ(Step(1, 3).m_fTemperature, CStepItemInfo().m_fTemperature); // the new one
    EXPECT_TRUE(Step(1, 4).m_bSelected);
    EXPECT_EQ(Step(1, 8).m_strStepName, CString(u"Step9"));
}

TEST_F(CMySegDlgEditTest, InsertingAndDeletingRenumbersAndKeepsASelection)
{
    ShowAmplifyAndMelt();
    // Nothing selected: appending a step goes to the last segment, a melt segment.
    AnswerTips(1);
    // The message shows where the step would have gone: without a selection an append aims at the
    // last segment, and a melt segment refuses it, so its two steps remain.
    view->InsertStep(CMySegDlg::INSERT_APPEND);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], Rule(RULE_TEXT_APPEND_TO_MELT));
    EXPECT_EQ(Segment(2).GetStepNum(), 2);

    // A segment before the first: it becomes Segment1, the others move up.
    UiTestKit::Click(view.get(), CPoint(40, 200));
    // The click before selected column 0, so the new segment goes in front of it. It brings one
    // step of its own, which moves the old first segment to index 1 and to x 160 to 319.
    view->InsertSegment(CMySegDlg::INSERT_BEFORE);
    ASSERT_EQ(view->Segments().GetCount(), 4);
    EXPECT_EQ(Segment(0).m_strSegName, CString(u"Segment1"));
    EXPECT_EQ(Segment(0).GetStepNum(), 1);
    EXPECT_EQ(Segment(1).m_strSegName, CString(u"Segment2"));
    EXPECT_EQ(Segment(3).m_strSegName, CString(u"Segment4"));
    // 95 °C at index 1 shows that the old first segment moved up and was not overwritten.
    EXPECT_EQ(Step(1, 0).m_fTemperature, 95.0f);

    // Deleting every step of a segment removes it; the step after takes the selection.
    Paint();
    UiTestKit::Click(view.get(), CPoint(200, 200)); // the old first segment's only step
    view->DeleteSelectedSteps();
    ASSERT_EQ(view->Segments().GetCount(), 3);
    // A hold of 10 seconds marks the first step of the cycling segment, which has moved from index
    // 2 to 1 and taken the selection.
    EXPECT_EQ(Step(1, 0).m_nHoldSec, 10);
    EXPECT_TRUE(Step(1, 0).m_bSelected);
    EXPECT_EQ(view->CountSegmentsWithSelection(), 1);
    EXPECT_EQ(view->GetSelectedSegment(), 1);
    EXPECT_EQ(Segment(2).m_strSegName, CString(u"Segment3"));
    // Still the one message from the refused append: neither the insertion nor the deletion raised
    // another.
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(CMySegDlgEditTest, SelectionFollowsClicksWithAndWithoutCtrl)
{
    ShowAmplifyAndMelt();
    // The header of segment 2 spans both its columns, x 160 to 479, and a click on it selects the
    // segment with all its steps.
    UiTestKit::Click(view.get(), CPoint(200, 30)); // segment 2's header
    EXPECT_TRUE(Segment(1).m_bSelected);
    EXPECT_TRUE(Step(1, 0).m_bSelected && Step(1, 1).m_bSelected);
    UiTestKit::Click(view.get(), CPoint(40, 200));
    EXPECT_TRUE(Step(0, 0).m_bSelected);
    EXPECT_TRUE(Segment(0).m_bSelected); // all of its one step
    // A click without Ctrl replaces the selection, so the segment chosen before is cleared in
    // full.
    EXPECT_FALSE(Segment(1).m_bSelected || Step(1, 1).m_bSelected);

    UiTestKit::KeyDown(VK_CONTROL);
    UiTestKit::Click(view.get(), CPoint(200, 250));
    UiTestKit::Click(view.get(), CPoint(360, 250));
    // A segment's flag follows its steps: with Ctrl held, the two clicks add columns 1 and 2, and
    // once both are selected the segment counts as selected too. The step chosen before stays.
    EXPECT_TRUE(Segment(1).m_bSelected);
    EXPECT_TRUE(Step(0, 0).m_bSelected);
    UiTestKit::Click(view.get(), CPoint(200, 30)); // Ctrl on a selected header clears it
    UiTestKit::KeyUp(VK_CONTROL);
    EXPECT_FALSE(Segment(1).m_bSelected || Step(1, 0).m_bSelected || Step(1, 1).m_bSelected);
    EXPECT_TRUE(Step(0, 0).m_bSelected);
}

// The cases run in order on one protocol and build on each other. 999 cycles are stored first, so
// the refused 0 and 1000 must leave 999; later 1e2 stores 100, and the refused 50,5 must leave
// 100. Moving a case changes what those after it should expect.
TEST_F(CMySegDlgEditTest, InPlaceEditsStoreAcceptedValuesOnce)
{
    ShowAmplifyAndMelt();
    struct Case
    {
        const char* what;
        // A function and not a fixed rectangle, because every case paints again and the item may
        // have moved or changed its width.
        CRect (*item)(const CMySegDlg&);
        const char16_t* typed;
        // A value of -1 stands for a refusal whose text is in message. It is not 0, so one message
        // is still expected, and message is looked at first, so -1 is not used to look up a rule.
        int rule; // 0 stored
        bool (*stored)(const CMySegDlg&);
        const char* message = nullptr; // a text that is not a number: said with the field's name
    };
    // The numbers sit on the limits: 999 cycles pass and 1000 fail, 100 °C passes and 100.1 fails,
    // 3600 seconds pass and 0 fails. In the melt segment equal temperatures are refused, as 95
    // before 95 and 60 after 60 show, so its steps must strictly rise.
    const Case cases[] = {
        {"cycles 999", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_rcCycle; }, u"999", 0,
         [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_nCycleNum == 999; }},
        {"cycles 0", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_rcCycle; }, u"0",
         RULE_TEXT_CYCLES, [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_nCycleNum == 999; }},
        {"cycles 1000", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_rcCycle; }, u"1000",
         RULE_TEXT_CYCLES, [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_nCycleNum == 999; }},
        {"temperature 100",
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_rcTempLabel; }, u"100", 0,
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_fTemperature == 100.0f; }},
        {"temperature 100.1",
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_rcTempLabel; }, u"100.1",
         RULE_TEXT_TEMPERATURE,
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_fTemperature == 100.0f; }},
        {"temperature 3.9",
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_rcTempLabel; }, u"3.9",
         RULE_TEXT_TEMPERATURE,
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_fTemperature == 100.0f; }},
        {"hold 3600", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_rcHoldLabel; },
         u"3600", 0,
         [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_nHoldSec == 3600; }},
        {"hold 0", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_rcHoldLabel; },
         u"0", RULE_TEXT_HOLD,
         [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_nHoldSec == 3600; }},
        {"cycles 1e2", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_rcCycle; }, u"1e2", 0,
         [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_nCycleNum == 100; }},
        {"cycles 50,5", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_rcCycle; }, u"50,5", -1,
         [](const CMySegDlg& v) { return v.Segments().GetAt(1)->m_nCycleNum == 100; }, "Cycles: \"50,5\""},
        {"temperature nan",
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_rcTempLabel; }, u"nan", -1,
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_fTemperature == 100.0f; },
         "Temperature: \"nan\" is not a number."},
        {"temperature empty",
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_rcTempLabel; }, u"", -1,
         [](const CMySegDlg& v) { return v.Segments().GetAt(0)->GetStepAt(0)->m_fTemperature == 100.0f; },
         "Temperature: enter a number."},
        {"hold 90s", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_rcHoldLabel; },
         u"90s", -1,
         [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_nHoldSec == 3600; },
         "Hold time: \"90s\" is not a whole number."},
        {"hold 1e3", [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_rcHoldLabel; },
         u"1e3", 0,
         [](const CMySegDlg& v) { return v.Segments().GetAt(1)->GetStepAt(0)->m_nHoldSec == 1000; }},
        {"melt step not below the next",
         [](const CMySegDlg& v) { return v.Segments().GetAt(2)->GetStepAt(0)->m_rcTempLabel; }, u"95",
         RULE_TEXT_MELT_ORDER,
         [](const CMySegDlg& v) { return v.Segments().GetAt(2)->GetStepAt(0)->m_fTemperature == 60.0f; }},
        {"all-points step not above the one before",
         [](const CMySegDlg& v) { return v.Segments().GetAt(2)->GetStepAt(1)->m_rcTempLabel; }, u"60",
         RULE_TEXT_MELT_ORDER,
         [](const CMySegDlg& v) { return v.Segments().GetAt(2)->GetStepAt(1)->m_fTemperature == 95.0f; }},
    };
    for (const Case& c : cases) {
        Paint();
        tips.clear();
        UiTestKit::Click(view.get(), Centre(c.item(*view)));
        ASSERT_TRUE(view->m_edit.IsWindowVisible()) << c.what;
        view->m_edit.SetText(c.typed, TRUE);
        AnswerTips(c.rule != 0 ? 1 : 0);
        UiTestKit::PressKey(VK_RETURN);
        UiTestKit::Pump();
        // The editor closes after a refused value as well; it does not stay open for another try.
        EXPECT_FALSE(view->m_edit.IsWindowVisible()) << c.what;
        if (c.message != nullptr) {
            ASSERT_EQ(tips.size(), 1u) << c.what;
            // Finding the text at position 0 means that the message starts with it, so a case may
            // give just the beginning, such as the field's name and the typed text.
            EXPECT_EQ(tips[0].rfind(c.message, 0), 0u) << tips[0];
        } else if (c.rule != 0) {
            ASSERT_EQ(tips.size(), 1u) << c.what;
            EXPECT_EQ(tips[0], Rule(c.rule)) << c.what;
        } else {
            EXPECT_TRUE(tips.empty()) << c.what;
        }
        // Checked after a refusal too, where it proves that the old value is still there.
        EXPECT_TRUE(c.stored(*view)) << c.what;
    }
    EXPECT_NE(Rule(RULE_TEXT_CYCLES).find("999"), std::string::npos);
}

// Neither item has a value to edit in place: a melt segment's cycles and the hold of a step that
// acquires at all points. A click on them must leave the editor hidden.
TEST_F(CMySegDlgEditTest, EditorsThatMustNotOpenStayClosed)
{
    ShowAmplifyAndMelt();
    UiTestKit::Click(view.get(), Centre(Segment(2).m_rcCycle)); // a melt segment's cycles
    EXPECT_FALSE(view->m_edit.IsWindowVisible());
    UiTestKit::Click(view.get(), Centre(Step(2, 1).m_rcHoldLabel)); // an all-points step's hold
    EXPECT_FALSE(view->m_edit.IsWindowVisible());
    // The wheel with no editor open changes no value.
    const int cycles = Segment(1).m_nCycleNum;
    UiTestKit::Wheel(view.get(), CPoint(300, 150), -120);
    EXPECT_EQ(Segment(1).m_nCycleNum, cycles);
}

// Enter hides the editor before it loses the focus, so no finish message follows; a skip flag
// left set would swallow the next edit that ends by clicking away.
TEST_F(CMySegDlgEditTest, AnEditEndedByClickingAwayAfterAnEnterIsKept)
{
    ShowAmplifyAndMelt();
    UiTestKit::Click(view.get(), Centre(Segment(1).m_rcCycle));
    view->m_edit.SetText(u"30", TRUE);
    UiTestKit::PressKey(VK_RETURN);
    UiTestKit::Pump();
    EXPECT_EQ(Segment(1).m_nCycleNum, 30);

    Paint();
    // The rectangle is read after the new paint, because the count stored above may have changed
    // the layout.
    UiTestKit::Click(view.get(), Centre(Step(0, 0).m_rcHoldLabel));
    ASSERT_TRUE(view->m_edit.IsWindowVisible());
    view->m_edit.SetText(u"45", TRUE);
    // This point is in column 3, the first melt step, well away from the editor. The click takes
    // the focus from it, and the pump after it lets the finish message arrive before the value is
    // checked.
    UiTestKit::Click(view.get(), CPoint(600, 250)); // elsewhere in the view
    UiTestKit::Pump();
    EXPECT_FALSE(view->m_edit.IsWindowVisible());
    EXPECT_EQ(Step(0, 0).m_nHoldSec, 45);
    EXPECT_TRUE(tips.empty());

    // The wheel commits an open editor too.
    Paint();
    UiTestKit::Click(view.get(), Centre(Step(1, 1).m_rcTempLabel));
    view->m_edit.SetText(u"61.5", TRUE);
    UiTestKit::Wheel(view.get(), CPoint(300, 150), -120);
    // 61.5 has an exact binary form, so the stored temperature can be compared with ==.
    EXPECT_EQ(Step(1, 1).m_fTemperature, 61.5f);
}

// One step in the protocol may acquire once per cycle, and at the start that is the second step of
// segment 2. The first step is therefore refused until the other camera is switched off, and
// accepted afterwards.
TEST_F(CMySegDlgEditTest, TheCameraTogglesOncePerCycleAcquisition)
{
    ShowAmplifyAndMelt();
    AnswerTips(1);
    UiTestKit::Click(view.get(), Centre(Step(0, 0).m_rcCamera));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], Rule(RULE_TEXT_COLLECT_ONCE_TAKEN));
    EXPECT_TRUE(Step(0, 0).GetBeNoneCollect());

    UiTestKit::Click(view.get(), Centre(Step(1, 1).m_rcCamera));
    EXPECT_TRUE(Step(1, 1).GetBeNoneCollect());
    Paint();
    UiTestKit::Click(view.get(), Centre(Step(0, 0).m_rcCamera));
    EXPECT_TRUE(Step(0, 0).GetBeCollect());
    Paint();
    UiTestKit::Click(view.get(), Centre(Step(2, 1).m_rcCamera)); // all points: left alone
    EXPECT_TRUE(Step(2, 1).GetBeCollectAll());
    // The count is still one: switching off, switching on and the click on the all-points step
    // raised no message.
    EXPECT_EQ(tips.size(), 1u);
}

// The mouse moves are sent as one drag, so each position starts from the temperature the one
// before left. The last case goes back to the upper limit from a value between the limits.
TEST_F(CMySegDlgEditTest, DraggingAPlateauClampsToTheLimitsWithoutRounding)
{
    ShowAmplifyAndMelt();
    const CPoint grab = Centre(Step(1, 1).m_rcPlateau);
    UiTestKit::LButtonDown(view.get(), grab);
    EXPECT_EQ(view->CountSegmentsWithSelection(), 0); // a press on a plateau selects nothing
    struct Case
    {
        int y;
        float expected; // NaN: anything strictly between the limits
    };
    // At 186 pixels for the 96 degrees from 4 to 100, seven pixels up are about 3.6 degrees, which
    // takes the step from 60 to somewhere near 63.6.
    const Case cases[] = {{-5000, 100.0f}, {5000, 4.0f}, {grab.y - 7, NAN}, {-30000, 100.0f}};
    for (const Case& c : cases) {
        // The message holds each coordinate in 16 bits. A negative y goes through short to keep
        // its sign: -5000 travels as 60536 and is read back as -5000. A y below -32768 would not
        // survive this.
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON,
                          MAKELPARAM(grab.x, static_cast<WORD>(static_cast<short>(c.y))));
        const float t = Step(1, 1).m_fTemperature;
        // NaN is unequal even to itself, so the marker has to be found with isnan and not by
        // comparison.
        if (std::isnan(c.expected)) {
            EXPECT_GT(t, 60.0f);
            EXPECT_LT(t, 100.0f);
            EXPECT_NE(t, std::round(t * 10.0f) / 10.0f) << "not rounded to a tenth";
        } else {
            EXPECT_EQ(t, c.expected) << c.y;
        }
    }
    UiTestKit::LButtonUp(view.get(), grab);
    EXPECT_FALSE(view->m_bPlateauDrag);
    EXPECT_FALSE(view->m_edit.IsWindowVisible());
}

// A view lower than its two icons has no temperature scale: a drag leaves the step alone.
TEST_F(CMySegDlgEditTest, ADragInAViewWithoutScaleChangesNothing)
{
    // Made low before the protocol is shown, so that the layout is worked out for this height.
    view->MoveWindow(0, 0, kWidth, 100);
    ShowAmplifyAndMelt();
    // The rest of the test means something only without a scale, so it stops here if the view has
    // one.
    ASSERT_LE(view->m_dPixPerDegree, 0.0);
    float t = 0.0f;
    EXPECT_FALSE(view->TemperatureFromY(10, t));
    // The drag state is set by hand in place of a press on the plateau; the last hit names the
    // step that the move would change.
    view->m_bPlateauDrag = 1;
    view->m_lastHit.nSeg = 1;
    view->m_lastHit.nStep = 1;
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 10));
    EXPECT_EQ(Step(1, 1).m_fTemperature, 60.0f);
    // No button was released to end this drag, so the flag is cleared here.
    view->m_bPlateauDrag = 0;
}

TEST_F(CMySegDlgEditTest, DoubleClicksOpenTheDialogsAndCopyTheirResultsBack)
{
    ShowAmplifyAndMelt();
    UiTestKit::AnswerDialog([](CDialog& dialog) {
        // The cast to a reference throws if another kind of dialog opens, so a wrong dialog can't
        // pass unnoticed.
        auto& step = dynamic_cast<CMyStepEditDlg&>(dialog);
        EXPECT_EQ(step.GetPara().strSegName, CString(u"Segment2"));
        EXPECT_EQ(step.GetPara().bOtherCollectOnce, 0); // this step is the one that acquires
        // The other step meant here is the last one of the melt segment, which acquires at all
        // points.
        EXPECT_EQ(step.GetPara().bOtherCollectAll, 1);
        step.temperatureEdit.SetText(u"62.5", TRUE);
        step.holdEdit.SetText(u"45", TRUE);
        step.SendMessage(WM_COMMAND, CMyStepEditDlg::kSaveId, 0);
    });
    // Column 2 starts at x 320, so this point is in the second step of segment 2, below its
    // labels.
    UiTestKit::DoubleClick(view.get(), CPoint(360, 250));
    EXPECT_EQ(Step(1, 1).m_fTemperature, 62.5f);
    EXPECT_EQ(Step(1, 1).m_nHoldSec, 45);

    UiTestKit::AnswerDialog([](CDialog& dialog) {
        auto& segment = dynamic_cast<CMySegEditDlg&>(dialog);
        segment.nameEdit.SetText(u"Cycling", TRUE);
        segment.cycleEdit.SetText(u"40", TRUE);
        segment.SendMessage(WM_COMMAND, CMySegEditDlg::kSaveId, 0);
    });
    // Segment 2 starts at x 160, so this is the left end of its header, which opens the segment's
    // dialog and not a step's.
    UiTestKit::DoubleClick(view.get(), CPoint(170, 10));
    EXPECT_EQ(Segment(1).m_strSegName, CString(u"Cycling"));
    EXPECT_EQ(Segment(1).m_nCycleNum, 40);

    UiTestKit::AnswerDialog([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    UiTestKit::DoubleClick(view.get(), CPoint(170, 10));
    // 40 comes from the save before; a cancelled dialog must leave it as it is.
    EXPECT_EQ(Segment(1).m_nCycleNum, 40);
}

// Saving a step that acquires at all points makes its segment run once.
TEST_F(CMySegDlgEditTest, AnAllPointsStepSavedFromTheDialogRunsItsSegmentOnce)
{
    CLinkList<CSegItemInfo> protocol = AmplifyAndMelt();
    // A count other than 1, so that the save has something to change. The dialog is saved with its
    // fields untouched, which shows that the all-points acquisition alone sets the count to 1.
    protocol.GetAt(2)->m_nCycleNum = 3;
    Show(protocol);
    view->RenumberNames(0);
    UiTestKit::AnswerDialog(
        [](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, CMyStepEditDlg::kSaveId, 0); });
    view->EditStep(2, 1);
    EXPECT_EQ(Segment(2).m_nCycleNum, 1);
}

} // namespace
