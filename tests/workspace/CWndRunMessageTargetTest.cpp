// A window that owns a run controller the way the experiment window does, driven headless on
// the manual clock: it starts, follows and stops runs on the simulated instrument, and a lost
// link shows the communication-loss dialog over it.

#include "workspace/CWndRunMessageTarget.h"
#include "TwoStepProtocol.h"

#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstanceSim.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CDC.h"
#include "platform/CManualClock.h"
#include "platform/CWnd.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "workspace/CCommInterruptTipDlg.h"
#include "workspace/CCommReconnect.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/RunMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kWndRunMessageTargetCycles = 10;
// Real time a thread of the run gets to reach its next sleep: far beyond what any needs.
constexpr DWORD kParkLimitMs = 10000;
constexpr COLORREF kWndRunMessageTargetWhite = RGB(255, 255, 255);

// Handles the run messages on the user-interface thread; tests act on them through onMessage.
class CFollowingWnd : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_RUN_STARTED && message <= WM_RUN_COMM_STATE) {
            EXPECT_TRUE(IsUiThread());
            if (message == WM_RUN_TEMP_SAMPLE) {
                ++m_nTempSamples;
                return 0;
            }
            m_messages.push_back(message);
            if (message == WM_RUN_DATA_POINT && lParam == 0) {
                m_dataPoints.push_back(static_cast<int>(wParam));
            } else if (message == WM_RUN_STEP_CHANGED) {
                ++m_nSteps;
            } else if (message == WM_RUN_COMM_STATE) {
                m_commStates.push_back(static_cast<int>(wParam));
            } else if (message == WM_RUN_FINISHED) {
                m_nEndType = static_cast<int>(wParam);
            }
            if (m_onMessage) {
                m_onMessage(message, wParam);
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    std::function<void(UINT, WPARAM)> m_onMessage;
    std::vector<UINT> m_messages;
    std::vector<int> m_dataPoints;
    std::vector<int> m_commStates;
    int m_nSteps = 0;
    int m_nTempSamples = 0;
    int m_nEndType = -1;

protected:
    // White, so that the dialog's dimming of what lies beneath can be seen.
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, kWndRunMessageTargetWhite);
        return TRUE;
    }
};

// What the test saw of the communication-loss dialog.
struct tagDialogSeen
{
    int shown = 0;
    int result = -1;
    int elapsedSec = -1;
    int elapsedWhenShown = -1;
    CString timeLine;
};

class CWndRunMessageTargetTest : public testing::Test
{
protected:
    CManualClock clock;
    CClockOverride useClock{clock};
    CFollowingWnd window;
    CInstanceSim sim{tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 4};
    CExperimentData document;
    CWndRunMessageTarget target{&window};
    CExpRunCtrl controller{&sim, &target};
    tagDialogSeen seen;

    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        SetScreenMetricsForTesting(1280, 800, RECT{0, 0, 1280, 760});
        CLanguageInfo::GetInstance()->InitLanguageText(
            CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
        ASSERT_TRUE(
            window.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        document.SetPlateInfo(0, 1, 0, 12, 8);
        document.SetChannelCount(6);
        document.GetExpInfo()->m_nThermalCtrl = 1;
        document.GetExpInfo()->m_nLidHeater = 0;
        document.GetExpInfo()->SetRemainSec(3600);
        document.SetSegment(TwoStepProtocol(kWndRunMessageTargetCycles));
    }

    void TearDown() override
    {
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        window.DestroyWindow();
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    }

    // One clock step of 100 ms, once the run's threads are parked (or 2 ms have passed). While a
    // scan holds the instrument and sleeps, the threads that want it wait on its lock, not on the
    // clock, so no count of sleepers is right at every step of a run.
    void Tick()
    {
        clock.WaitForSleepers(3, 2);
        UiTestKit::AdvanceClock(clock, 100);
    }

    // A clock step while the communication-loss dialog is up. No scan holds the instrument then,
    // so the run's three threads (the run thread reconnecting, the temperature and status threads
    // failing their reads) all park on the clock between steps: the step waits for all three,
    // serving what they send this thread meanwhile, until the dialog has ended.
    void DialogTick(CCommInterruptTipDlg& tip)
    {
        UiTestKit::PumpUntil([&] { return clock.GetSleeperCount() >= 3 || tip.HasEnded(); }, kParkLimitMs);
        UiTestKit::AdvanceClock(clock, 100);
    }

    void RunToEnd()
    {
        ASSERT_NE(controller.Start(&document, new CExpRunPara), 0);
        for (int tick = 0; tick < 20000 && window.m_nEndType < 0; ++tick) {
            Tick();
        }
        ASSERT_GE(window.m_nEndType, 0) << "the run never ended";
        controller.WaitRunThread();
        UiTestKit::Pump();
    }

    // The next case of a table starts from a document without run data.
    void ResetForNextRun()
    {
        window.m_messages.clear();
        window.m_dataPoints.clear();
        window.m_commStates.clear();
        window.m_nSteps = 0;
        window.m_nEndType = -1;
        document.DeleteRunData(1);
        document.m_nCommState = 1;
        seen = tagDialogSeen();
    }

    // Loses the link for `milliseconds` when the fourth cycle's collecting step is announced.
    void LoseLinkInFourthCycle(int milliseconds)
    {
        window.m_onMessage = [this, milliseconds](UINT message, WPARAM) {
            if (message == WM_RUN_STEP_CHANGED && window.m_nSteps == 3 * 2 + 2) {
                sim.LoseLink(milliseconds);
            }
        };
    }

    // Answers the dialog: `act` runs once a second of its count until it returns true, then
    // the clock goes on until the dialog has ended.
    void AnswerCommDialog(const std::function<bool(CCommInterruptTipDlg&)>& act)
    {
        UiTestKit::AnswerDialog([this, act](CDialog& dialog) {
            auto& tip = dynamic_cast<CCommInterruptTipDlg&>(dialog);
            ++seen.shown;
            seen.elapsedWhenShown = tip.GetElapsedSec();
            bool acted = false;
            for (int tick = 0; tick < 6000 && !tip.HasEnded(); ++tick) {
                if (!acted && tick % 10 == 0) {
                    acted = act(tip);
                }
                if (!tip.HasEnded()) {
                    DialogTick(tip);
                }
            }
            seen.result = tip.GetResult();
            seen.elapsedSec = tip.GetElapsedSec();
            seen.timeLine = tip.timeLine.GetWindowTextString();
        });
    }

    static CRect PanelOf(CCommInterruptTipDlg& tip)
    {
        CRect client;
        tip.GetClientRect(&client);
        const int left = (client.Width() - tip.panelWidth) / 2;
        const int top = (client.Height() - tip.panelHeight) / 2;
        return CRect(left, top, left + tip.panelWidth, top + tip.panelHeight);
    }

    static CPoint CentreOf(CCommInterruptTipDlg& tip, CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        tip.ScreenToClient(&rect);
        return rect.CenterPoint();
    }
};

std::vector<int> OneToN(int n)
{
    std::vector<int> values;
    for (int i = 1; i <= n; ++i) {
        values.push_back(i);
    }
    return values;
}

TEST_F(CWndRunMessageTargetTest, WindowStartsFollowsAndStopsARun)
{
    struct tagCase
    {
        const char* name;
        int stopAfterPoint; // 0: never
        int endType;
        int points;
    };
    for (const tagCase& c : {tagCase{"to the end", 0, RUN_STATE_FINISHED, kWndRunMessageTargetCycles},
                             tagCase{"stopped mid-run", 2, RUN_STATE_STOPPED, 2}}) {
        SCOPED_TRACE(c.name);
        ResetForNextRun();
        window.m_onMessage = [this, c](UINT message, WPARAM wParam) {
            if (message == WM_RUN_DATA_POINT && static_cast<int>(wParam) == c.stopAfterPoint) {
                controller.StopRun();
            }
        };
        RunToEnd();

        EXPECT_EQ(window.m_nEndType, c.endType);
        ASSERT_FALSE(window.m_messages.empty());
        EXPECT_EQ(window.m_messages.front(), WM_RUN_STARTED);
        EXPECT_EQ(window.m_messages.back(), WM_RUN_FINISHED);
        EXPECT_EQ(window.m_dataPoints, OneToN(c.points));
        EXPECT_EQ(document.GetAmplifyDataNum(), c.points);
        EXPECT_GT(window.m_nTempSamples, 0);
        EXPECT_EQ(sim.GetInstanceStatus(), 0);
    }
}

TEST_F(CWndRunMessageTargetTest, LostLinkRestoredBehindTheDialogLetsTheRunFinish)
{
    LoseLinkInFourthCycle(5000);
    CImage look;
    CRect panel;
    AnswerCommDialog([&](CCommInterruptTipDlg& tip) {
        if (tip.GetElapsedSec() < 1) {
            return false;
        }
        UiTestKit::PressKey(VK_ESCAPE);
        UiTestKit::PressKey(VK_RETURN);
        EXPECT_FALSE(tip.HasEnded()) << "only its three endings close it";
        look = UiTestKit::Render(&tip);
        panel = PanelOf(tip);
        if (const char* folder = std::getenv("AMPLORA_COMM_DIALOG_SHOT_DIR")) {
            look.Save(CString::FromUtf8(folder) + u"/comm-interrupt.png");
        }
        return true;
    });
    RunToEnd();

    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.elapsedWhenShown, 0);
    EXPECT_EQ(seen.result, CCommReconnect::RESULT_RESTORED);
    // Tried at 2 and 4 s while the link was down, reconnected at 6 s.
    EXPECT_EQ(seen.elapsedSec, 6);
    EXPECT_EQ(seen.timeLine, CLanguageInfo::GetInstance()->GetText(526) + u"00:00:06");
    EXPECT_EQ(window.m_commStates, (std::vector<int>{0, 1}));
    EXPECT_EQ(document.m_nCommState, 1);
    EXPECT_EQ(window.m_nEndType, RUN_STATE_FINISHED);
    EXPECT_EQ(window.m_dataPoints, OneToN(kWndRunMessageTargetCycles)) << "the interrupted cycle ran again";

    // The drawing: dimmed window beneath, teal title band, white panel, grey separator.
    ASSERT_FALSE(look.IsNull());
    const COLORREF dimmed = look.GetPixel(10, 10);
    EXPECT_GT(GetRValue(dimmed), 0xC8);
    EXPECT_LT(GetRValue(dimmed), 0xF0) << "what lies beneath is darkened";
    EXPECT_EQ(look.GetPixel(panel.left + 40, panel.top + 8), RGB(0x06, 0x91, 0x9D));
    EXPECT_EQ(look.GetPixel(panel.left + 40, panel.top + 100), kWndRunMessageTargetWhite);
    EXPECT_EQ(look.GetPixel(panel.left + 40, panel.top + 331), RGB(0xD8, 0xD8, 0xD8));
    int titleInk = 0;
    for (int x = panel.left + 10; x < panel.right - 10; ++x) {
        for (int y = panel.top + 5; y < panel.top + 55; ++y) {
            titleInk += look.GetPixel(x, y) == kWndRunMessageTargetWhite;
        }
    }
    EXPECT_GT(titleInk, 20) << "text 147 in the title band";
    int messageInk = 0;
    for (int x = panel.left + 156; x < panel.left + 446; ++x) {
        for (int y = panel.top + 138; y < panel.top + 188; ++y) {
            messageInk += look.GetPixel(x, y) != kWndRunMessageTargetWhite;
        }
    }
    EXPECT_GT(messageInk, 100) << "the message line";
}

TEST_F(CWndRunMessageTargetTest, StopInTheDialogOrNoTimeLeftEndsTheRunAsFailed)
{
    struct tagCase
    {
        const char* name;
        int remainSec;
        int lostMs;
        bool pressStop;
        int result;
        int commState;
    };
    // The stop is pressed during the pause after the reconnect at 2 s, which it cuts short.
    for (const tagCase& c : {tagCase{"stop pressed", 3600, 1500, true, CCommReconnect::RESULT_STOPPED, 1},
                             tagCase{"no time left", 0, -1, false, CCommReconnect::RESULT_TIMED_OUT, 2}}) {
        SCOPED_TRACE(c.name);
        ResetForNextRun();
        document.GetExpInfo()->SetRemainSec(c.remainSec);
        LoseLinkInFourthCycle(c.lostMs);
        int opensBeforeStop = -1;
        AnswerCommDialog([&](CCommInterruptTipDlg& tip) {
            if (!c.pressStop || sim.GetCommandCount("Reinitialize") < 1) {
                return false;
            }
            opensBeforeStop = sim.GetCommandCount("OpenInstrument");
            UiTestKit::Click(&tip, CentreOf(tip, tip.stopButton));
            EXPECT_TRUE(tip.HasEnded()) << "the stop ends the dialog at once";
            return true;
        });
        RunToEnd();
        if (!c.pressStop) {
            sim.RestoreLink();
        }

        EXPECT_EQ(seen.shown, 1);
        EXPECT_EQ(seen.result, c.result);
        if (c.pressStop) {
            EXPECT_EQ(sim.GetCommandCount("OpenInstrument"), opensBeforeStop)
                << "no run settings restored after the stop";
        } else {
            EXPECT_EQ(seen.elapsedSec, 1) << "a limit of 0 ends at the first count";
        }
        EXPECT_EQ(window.m_commStates, std::vector<int>{0});
        EXPECT_EQ(document.m_nCommState, c.commState);
        EXPECT_EQ(window.m_nEndType, RUN_STATE_FAILED);
        EXPECT_EQ(window.m_dataPoints, OneToN(3));
    }
}

} // namespace
