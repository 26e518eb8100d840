/*
 * Exercises the window layer on the user interface thread: message delivery, timers, focus, mouse
 * capture, keys, wheel, geometry and visibility. Windows that log what their handlers receive are
 * driven through the test kit, and the tests compare the logs with the expected sequence. Work
 * posted or sent by other threads is served only while the test thread pumps, so tests with
 * workers depend on the order of pumping and joining. Every test shares a fixture that resets the
 * kit, creates one visible top-level window and checks afterwards that no problems were recorded.
 */
#include "platform/CWnd.h"
#include "platform/CManualClock.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The handler answers with twice wParam, so a sender can tell a handled message from the 0 it gets
// when the window is gone.
constexpr UINT WM_PING = WM_USER + 100;

// Records the messages it handles as short strings, and answers custom ones.
class RecordingWnd : public CWnd
{
public:
    std::vector<std::string> log;
    // Set by the WM_PING handler, so a test can prove which thread ran it.
    std::thread::id handlerThread;
    bool swallowKeys = false;

    // The rectangle is relative to the parent, whereas the one for CreateTop is in screen
    // coordinates.
    BOOL CreateChild(CWnd* parent, CRect rect, UINT id)
    {
        return Create(nullptr, u"child", WS_CHILD | WS_VISIBLE, rect, parent, id);
    }
    BOOL CreateTop(CRect rect)
    {
        return CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }

    // Only WM_PING is answered here. Everything else must reach the base class, which turns
    // messages into the On... calls that fill the log.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PING) {
            handlerThread = std::this_thread::get_id();
            log.push_back("ping " + std::to_string(wParam));
            return static_cast<LRESULT>(wParam * 2);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // TRUE consumes the message, so it is not dispatched and no character follows from it. Only
    // key-downs are swallowed; key-ups still pass.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (swallowKeys && pMsg->message == WM_KEYDOWN) {
            log.push_back("pretranslate " + std::to_string(pMsg->wParam));
            return TRUE;
        }
        return FALSE;
    }

protected:
    void OnTimer(UINT_PTR id) override { log.push_back("timer " + std::to_string(id)); }
    void OnSetFocus(CWnd* old) override { log.push_back(std::string("setfocus from ") + Name(old)); }
    // Visibility is asked inside the handler, so the log shows whether the window was already
    // hidden at the moment it lost the focus.
    void OnKillFocus(CWnd* next) override
    {
        log.push_back(std::string("killfocus to ") + Name(next) + (IsWindowVisible() ? "" : " while hidden"));
    }
    void OnCaptureChanged(CWnd* wnd) override
    {
        log.push_back(std::string("capturechanged to ") + Name(wnd));
    }
    void OnLButtonDown(UINT, CPoint p) override { log.push_back(Point("ldown", p)); }
    void OnLButtonUp(UINT, CPoint p) override { log.push_back(Point("lup", p)); }
    void OnMouseMove(UINT, CPoint p) override { log.push_back(Point("move", p)); }
    void OnMouseHover(UINT, CPoint p) override { log.push_back(Point("hover", p)); }
    void OnMouseLeave() override { log.push_back("leave"); }
    void OnKeyDown(UINT key, UINT, UINT) override { log.push_back("keydown " + std::to_string(key)); }
    void OnKeyUp(UINT key, UINT, UINT) override { log.push_back("keyup " + std::to_string(key)); }
    void OnChar(UINT ch, UINT, UINT) override { log.push_back("char " + std::to_string(ch)); }
    void OnDestroy() override { log.push_back("destroy"); }

private:
    // The returned pointer refers to a static string that the next call overwrites, so callers
    // must copy it at once, as the log lines do. A null window gives "none", and a window without
    // a title gives an empty name.
    static const char* Name(CWnd* wnd)
    {
        if (!wnd) {
            return "none";
        }
        CString text;
        wnd->GetWindowText(text);
        static std::string name;
        name = text.ToUtf8();
        return name.c_str();
    }
    static std::string Point(const char* what, CPoint p)
    {
        return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
};

// Logs each wheel turn and then either consumes it or hands it to the default handling, which
// offers it to the parent. The test sets the flag on the parent only, so one turn shows up in both
// logs.
class WheelWnd : public RecordingWnd
{
public:
    bool handleWheel = false;

protected:
    BOOL OnMouseWheel(UINT, short delta, CPoint) override
    {
        log.push_back("wheel " + std::to_string(delta));
        if (handleWheel) {
            return TRUE;
        }
        return static_cast<BOOL>(Default());
    }
};

// The kit must be started and reset before the first window is created. The top window stands at
// 100,100 and is 300 by 200, which the coordinate checks rely on.
class CWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        ASSERT_TRUE(top.CreateTop(CRect(100, 100, 400, 300)));
    }
    // Pumping after the destruction lets leftover messages run while the members still exist; only
    // then is the list of problems complete.
    void TearDown() override
    {
        top.DestroyWindow();
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }
    RecordingWnd top;
};

} // namespace

// The worker posts a message, a task and two more messages. The expected log interleaves them in
// posting order, so messages and tasks have to share one queue order.
TEST_F(CWndTest, PostedMessagesAndTasksFromAWorkerArriveInOrderOnTheUserInterfaceThread)
{
    std::thread::id taskThread;
    std::thread worker([&] {
        EXPECT_TRUE(top.PostMessage(WM_PING, 1));
        EXPECT_TRUE(PostToUiThread([&] {
            taskThread = std::this_thread::get_id();
            top.log.push_back("task");
        }));
        for (WPARAM i = 2; i <= 3; ++i) {
            EXPECT_TRUE(top.PostMessage(WM_PING, i));
        }
    });
    // Joining before any pumping works because posting does not wait. All four items are queued
    // before the first is served, so the order cannot depend on thread timing.
    worker.join();
    ASSERT_TRUE(UiTestKit::PumpUntil([&] { return top.log.size() >= 4; }));
    EXPECT_EQ(top.log, (std::vector<std::string>{"ping 1", "task", "ping 2", "ping 3"}));
    EXPECT_EQ(top.handlerThread, std::this_thread::get_id());
    EXPECT_EQ(taskThread, std::this_thread::get_id());
}

// The reply of 42 is twice the 21 sent, which shows that the result of the handler travels back to
// the worker.
TEST_F(CWndTest, SendFromAWorkerBlocksUntilTheHandlerHasRun)
{
    std::atomic<LRESULT> result{-1};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        result = top.SendMessage(WM_PING, 21);
        returned = true;
    });
    // Nothing is served yet, so the worker must still be waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);
    // Pumping has to come before the join: the worker waits for this thread to run the handler, so
    // joining first would hang both.
    ASSERT_TRUE(UiTestKit::PumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(top.handlerThread, std::this_thread::get_id());
}

// No pump is called, so both the reply and the log entry can only come from a handler that ran
// inside SendMessage.
TEST_F(CWndTest, SendOnTheUserInterfaceThreadIsADirectCall)
{
    EXPECT_EQ(top.SendMessage(WM_PING, 4), 8);
    EXPECT_EQ(top.log, (std::vector<std::string>{"ping 4"}));
}

TEST_F(CWndTest, MessagesForADestroyedWindowAreDropped)
{
    RecordingWnd child;
    ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 10, 10), 5));
    // The handle is copied while the window lives, so the calls further down can still name the
    // destroyed window.
    const HWND handle = child.m_hWnd;
    EXPECT_TRUE(child.PostMessage(WM_PING, 1));
    // The ping is still queued at this point. The log must then hold "destroy" alone, since a
    // message may not reach a window that died before it was served.
    child.DestroyWindow();
    UiTestKit::Pump();
    EXPECT_EQ(child.log, (std::vector<std::string>{"destroy"}));
    EXPECT_FALSE(::PostMessage(handle, WM_PING, 2, 0));
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(::SendMessage(handle, WM_PING, 3, 0), 0);

    // A worker sending to a window that goes away before it is served gets 0 and goes on.
    RecordingWnd other;
    ASSERT_TRUE(other.CreateChild(&top, CRect(0, 0, 10, 10), 6));
    // -1 means no answer yet. A handler that ran would give 14, a dropped message gives 0, so the
    // three outcomes stay apart.
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = other.SendMessage(WM_PING, 7); });
    // Gives the worker time to get into SendMessage before the window goes away.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    other.DestroyWindow();
    ASSERT_TRUE(UiTestKit::PumpUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result, 0);
}

TEST_F(CWndTest, TimersTickOnTheManualClockAndStopWhenKilled)
{
    // Time stands still unless the test advances it, so the ticks can be counted exactly.
    CManualClock clock;
    CClockOverride useClock(clock);
    top.SetTimer(1, 1000);
    top.SetTimer(2, 2500);
    UiTestKit::AdvanceClock(clock, 999);
    EXPECT_TRUE(top.log.empty());
    // The clock now stands at 5000. Timer 1 came due at 1000, 2000, 3000, 4000 and 5000, timer 2
    // at 2500 and 5000, and at 5000 timer 1 goes first.
    UiTestKit::AdvanceClock(clock, 4001);
    // Ticks due at the same moment come in the order the timers were set.
    EXPECT_EQ(top.log, (std::vector<std::string>{"timer 1", "timer 1", "timer 2", "timer 1", "timer 1",
                                                 "timer 1", "timer 2"}));
    top.log.clear();
    EXPECT_TRUE(top.KillTimer(1));
    // The second call finds no such timer any more and says so.
    EXPECT_FALSE(top.KillTimer(1));
    // From 5000 to 10000 the remaining timer comes due at 7500 and at 10000.
    UiTestKit::AdvanceClock(clock, 5000);
    EXPECT_EQ(top.log, (std::vector<std::string>{"timer 2", "timer 2"}));
    top.KillTimer(2);
}

TEST_F(CWndTest, FocusChangesTellBothWindowsWhoTheOtherIs)
{
    RecordingWnd a, b;
    ASSERT_TRUE(a.CreateChild(&top, CRect(0, 0, 50, 50), 1));
    ASSERT_TRUE(b.CreateChild(&top, CRect(60, 0, 110, 50), 2));
    a.SetWindowText(u"a");
    b.SetWindowText(u"b");
    a.SetFocus();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(b.SetFocus(), &a);
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_EQ(a.log, (std::vector<std::string>{"setfocus from none", "killfocus to b"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"setfocus from a"}));
    // Destroying the focus window leaves no focus at all; hiding one, by contrast, passes it up to
    // a visible parent.
    b.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
}

TEST_F(CWndTest, CaptureRedirectsTheMouseAndReportsItsLoss)
{
    RecordingWnd a, b;
    ASSERT_TRUE(a.CreateChild(&top, CRect(0, 0, 50, 50), 1));
    ASSERT_TRUE(b.CreateChild(&top, CRect(60, 0, 110, 50), 2));
    a.SetWindowText(u"a");
    b.SetWindowText(u"b");
    a.SetCapture();
    // The point lies over b, yet a holds the capture and gets the move. Its corner is at 0,0 of
    // the top window, so the coordinates stay 70,10.
    UiTestKit::MouseMove(&top, CPoint(70, 10));
    EXPECT_EQ(a.log, (std::vector<std::string>{"move 70,10"}));
    EXPECT_TRUE(b.log.empty());
    // Taking the capture from another window tells the loser who the new holder is; a plain
    // release reports "none".
    b.SetCapture();
    EXPECT_EQ(a.log.back(), "capturechanged to b");
    ReleaseCapture();
    EXPECT_EQ(b.log.back(), "capturechanged to none");
    // With the capture released, the window under the pointer gets the move again, in its own
    // coordinates: 70 less the left edge of 60 is 10.
    UiTestKit::MouseMove(&top, CPoint(70, 10));
    EXPECT_EQ(b.log.back(), "move 10,10");
}

TEST_F(CWndTest, HoverAndLeaveTrackingFireOnceEach)
{
    CManualClock clock;
    CClockOverride useClock(clock);
    RecordingWnd a, b;
    ASSERT_TRUE(a.CreateChild(&top, CRect(0, 0, 50, 50), 1));
    ASSERT_TRUE(b.CreateChild(&top, CRect(60, 0, 110, 50), 2));
    // The pointer has to be inside the window before tracking is requested, since both hover and
    // leave are judged from there.
    UiTestKit::MouseMove(&top, CPoint(5, 6));
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = a.m_hWnd;
    // A hover time of 1 ms means that the 5 ms advance below is enough to fire it.
    track.dwHoverTime = 1;
    ASSERT_TRUE(TrackMouseEvent(&track));
    UiTestKit::AdvanceClock(clock, 5);
    UiTestKit::MouseMove(&top, CPoint(70, 6));
    // The pointer comes back and rests for another 5 ms, but the one request is used up, so the
    // log ends with the move and shows no second hover.
    UiTestKit::MouseMove(&top, CPoint(8, 6));
    UiTestKit::AdvanceClock(clock, 5);
    EXPECT_EQ(a.log, (std::vector<std::string>{"move 5,6", "hover 5,6", "leave", "move 8,6"}));
}

TEST_F(CWndTest, ThePreTranslateChainRunsFromTheFocusWindowUpAndCanConsumeKeys)
{
    RecordingWnd child;
    ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 50, 50), 1));
    child.SetFocus();
    // Without Shift the key code 65 gives the character 97, a small letter, between the key-down
    // and the key-up.
    UiTestKit::PressKey('A');
    EXPECT_EQ(child.log,
              (std::vector<std::string>{"setfocus from none", "keydown 65", "char 97", "keyup 65"}));
    child.log.clear();
    // The child has the focus, but its key messages are offered to its ancestors as well, so the
    // top window can take the key-down away. The character is made from the key-down and
    // disappears with it, while the key-up still arrives.
    top.swallowKeys = true;
    UiTestKit::PressKey('B');
    EXPECT_EQ(child.log, (std::vector<std::string>{"keyup 66"})) << "neither the key-down nor its character";
    EXPECT_EQ(top.log, (std::vector<std::string>{"pretranslate 66"}));
}

TEST_F(CWndTest, WheelDeltasKeepTheirSignAndUnhandledTurnsGoToTheParent)
{
    WheelWnd parent, child;
    ASSERT_TRUE(parent.CreateChild(&top, CRect(0, 0, 100, 100), 1));
    ASSERT_TRUE(child.CreateChild(&parent, CRect(0, 0, 50, 50), 2));
    parent.handleWheel = true;
    // The delta travels as a signed 16-bit value: -120 read without its sign would come out as
    // 65416. The point lies in both windows, and the child, being innermost, is asked first.
    UiTestKit::Wheel(&top, CPoint(10, 10), -120);
    UiTestKit::Wheel(&top, CPoint(10, 10), 240);
    EXPECT_EQ(child.log, (std::vector<std::string>{"wheel -120", "wheel 240"}));
    EXPECT_EQ(parent.log, (std::vector<std::string>{"wheel -120", "wheel 240"}));
}

TEST_F(CWndTest, ChildrenAreFoundByIdAndPositionedInParentCoordinates)
{
    RecordingWnd child;
    ASSERT_TRUE(child.CreateChild(&top, CRect(10, 20, 60, 50), 77));
    EXPECT_EQ(top.GetDlgItem(77), &child);
    EXPECT_EQ(child.GetParent(), &top);
    CRect window;
    child.GetWindowRect(&window);
    // The screen rectangle adds the corner of the top window to the child's place: 100 + 10 = 110
    // and 100 + 20 = 120, with the size of 50 by 30 kept.
    EXPECT_EQ(window, CRect(110, 120, 160, 150));
    CRect client;
    child.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 50, 30));
    // The last two arguments are a width and a height, not a right and a bottom edge.
    child.MoveWindow(0, 0, 20, 10);
    child.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 20, 10));
    EXPECT_TRUE(child.IsWindowVisible());
    child.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible());
}

// A worker changes visibility, position, enabling and title through the ordinary window calls, and
// the test thread then reads the results back.
TEST_F(CWndTest, WindowCallsFromAWorkerRunOnTheUserInterfaceThread)
{
    RecordingWnd child;
    ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 10, 10), 1));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        child.ShowWindow(SW_HIDE);
        child.MoveWindow(5, 6, 30, 40);
        child.EnableWindow(FALSE);
        child.SetWindowText(u"from worker");
        done = true;
    });
    // The calls are carried out on this thread, so it has to pump until the worker reports that it
    // is done; a join in its place could wait forever.
    ASSERT_TRUE(UiTestKit::PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_FALSE(child.IsWindowVisible());
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_EQ(child.GetWindowTextString(), CString(u"from worker"));
    CRect rect;
    child.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 30, 40));
}

TEST_F(CWndTest, KeysFromTheWindowingSystemBecomeTheDesktopsKeyAndCharacterMessages)
{
    RecordingWnd child;
    ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 50, 50), 1));
    child.SetFocus();
    child.log.clear();
    // One raw key event as the windowing system reports it: the direction, the key, the text that
    // came with it, and whether auto-repeat produced it.
    struct Step
    {
        bool press;
        UINT key;
        const char16_t* text;
        bool autoRepeat;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // A held key arrives as pairs of release and press marked as auto-repeat. The marked releases
    // are dropped, so the six events of the second case give three key-downs with their characters
    // and a single key-up. Delete comes with the text 0x7f, which must not become a character,
    // while the texts of Backspace and Enter must.
    const Case cases[] = {
        {"Delete gives no character",
         {{true, VK_DELETE, u"\x7f", false}, {false, VK_DELETE, u"", false}},
         {"keydown 46", "keyup 46"}},
        {"a held key repeats its key-down and is let go once",
         {{true, 'A', u"a", false},
          {false, 'A', u"", true},
          {true, 'A', u"a", true},
          {false, 'A', u"", true},
          {true, 'A', u"a", true},
          {false, 'A', u"", false}},
         {"keydown 65", "char 97", "keydown 65", "char 97", "keydown 65", "char 97", "keyup 65"}},
        {"Backspace and Enter keep their characters",
         {{true, VK_BACK, u"\b", false}, {true, VK_RETURN, u"\r", false}},
         {"keydown 8", "char 8", "keydown 13", "char 13"}},
    };
    for (const Case& c : cases) {
        for (const Step& step : c.steps) {
            UiTestKit::ToolkitKey(&top, step.press, step.key, step.text, 0, step.autoRepeat);
        }
        EXPECT_EQ(child.log, c.expected) << c.name;
        // All cases share one window, so the log has to be emptied before the next case.
        child.log.clear();
    }

    // An input method commits text without keys; it reaches the focus window as characters.
    UiTestKit::ToolkitInputMethodCommit(&top, u"样本A");
    // One message per UTF-16 unit: the two Chinese characters are U+6837 and U+672C, 26679 and
    // 26412 in decimal.
    EXPECT_EQ(child.log, (std::vector<std::string>{"char 26679", "char 26412", "char 65"}));
}

TEST_F(CWndTest, CtrlIsDownOnlyWhileTheWindowingSystemSaysSo)
{
    // Ctrl pressed in our window and let go while another program had the keyboard.
    UiTestKit::KeyDown(VK_CONTROL);
    // A negative value means that the key is down, as the high bit of the 16-bit result is set.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    UiTestKit::ToolkitMouseMove(&top, CPoint(5, 5), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "the next event says Ctrl is up";
    // The event carries the modifier state with it, so both keys count as down although no
    // key-down was ever seen for Shift.
    UiTestKit::ToolkitMouseMove(&top, CPoint(6, 5), MK_CONTROL | MK_SHIFT);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // A key event without modifiers clears both again, just as a mouse event does.
    UiTestKit::ToolkitKey(&top, true, 'C', u"c", 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    UiTestKit::ToolkitKey(&top, false, 'C', u"", 0);
}

TEST_F(CWndTest, AHiddenFocusWindowLosesTheFocusAfterItIsInvisible)
{
    RecordingWnd page, inner;
    ASSERT_TRUE(page.CreateChild(&top, CRect(0, 0, 100, 100), 1));
    ASSERT_TRUE(inner.CreateChild(&page, CRect(0, 0, 50, 50), 2));
    page.SetWindowText(u"page");
    inner.SetWindowText(u"inner");
    inner.SetFocus();
    // The order matters: the window becomes invisible first and loses the focus second, which the
    // log line written in its handler proves. The focus goes to the parent.
    inner.ShowWindow(SW_HIDE);
    EXPECT_EQ(inner.log.back(), "killfocus to page while hidden");
    EXPECT_EQ(CWnd::GetFocus(), &page);
    inner.ShowWindow(SW_SHOW);
    inner.SetFocus();
    // The focus window is only hidden through its parent. The page cannot take the focus as it is
    // hidden too, so the search goes on up to the top window.
    page.ShowWindow(SW_HIDE);
    EXPECT_EQ(inner.log.back(), "killfocus to top while hidden") << "hiding a window hides what it holds";
    EXPECT_EQ(CWnd::GetFocus(), &top);
}

TEST_F(CWndTest, SwitchingAwayTakesTheFocusAndComingBackReturnsIt)
{
    RecordingWnd child, popup, popupChild;
    ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 50, 50), 1));
    child.SetWindowText(u"child");
    child.SetFocus();
    child.log.clear();
    // While the application is inactive no window has the focus, so "none" is named both on
    // leaving and on coming back. The window that lost it is remembered and gets it again.
    UiTestKit::ToolkitActivation(&top, false);
    UiTestKit::ToolkitActivation(&top, true);
    EXPECT_EQ(child.log, (std::vector<std::string>{"killfocus to none", "setfocus from none"}));
    EXPECT_EQ(CWnd::GetFocus(), &child);

    // A pop-up shown without activation leaves the activation with its owner; a focus inside it
    // still leaves when the owner loses the activation.
    ASSERT_TRUE(popup.CreateEx(0, nullptr, u"popup", WS_POPUP, CRect(0, 0, 80, 80), &top, 0));
    ASSERT_TRUE(popupChild.CreateChild(&popup, CRect(0, 0, 20, 20), 3));
    popup.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(UiTestKit::ShowsWithoutActivation(&popup));
    EXPECT_EQ(CWnd::GetFocus(), &child);
    popupChild.SetFocus();
    UiTestKit::ToolkitActivation(&top, false);
    EXPECT_EQ(popupChild.log.back(), "killfocus to none");
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    popup.ShowWindow(SW_HIDE);
    // Showing through SetWindowPos with SWP_NOACTIVATE has to behave like SW_SHOWNOACTIVATE. The
    // zero position and size are ignored because of the NOMOVE and NOSIZE flags.
    popup.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    EXPECT_TRUE(UiTestKit::ShowsWithoutActivation(&popup));
    popup.ShowWindow(SW_HIDE);
    // The earlier show without activation must not stick to the window.
    popup.ShowWindow(SW_SHOW);
    EXPECT_FALSE(UiTestKit::ShowsWithoutActivation(&popup)) << "an ordinary show activates";
}

namespace {

// The using declaration makes SetBackgroundColor callable from the test.
class ColouredWnd : public RecordingWnd
{
public:
    using CWnd::SetBackgroundColor;
};

} // namespace

TEST_F(CWndTest, AChildCreatedHiddenStaysHiddenWhenItsParentIsShown)
{
    // A hidden parent whose visible child is covered by a later sibling created hidden: showing
    // the parent shows the visible child and nothing of the hidden one.
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    ColouredWnd shown;
    ASSERT_TRUE(shown.CreateChild(&parent, CRect(0, 0, 200, 100), 1));
    shown.SetBackgroundColor(RGB(255, 255, 255));
    ColouredWnd hidden;
    // Created without WS_VISIBLE, unlike the windows from CreateChild, and with the same rectangle
    // as its sibling, so it would cover it completely if it were painted.
    ASSERT_TRUE(hidden.Create(nullptr, u"hidden", WS_CHILD, CRect(0, 0, 200, 100), &parent, 2));
    hidden.SetBackgroundColor(RGB(255, 0, 0));
    parent.ShowWindow(SW_SHOW);

    const CImage look = UiTestKit::Render(&parent);
    EXPECT_FALSE(hidden.IsWindowVisible());
    // The centre of the 200 by 100 parent belongs to both children: white means that only the
    // visible one was drawn, red would mean that the hidden one was too.
    EXPECT_EQ(look.GetPixel(100, 50), RGB(255, 255, 255));
    parent.DestroyWindow();
}
