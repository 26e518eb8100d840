#include "workspace/CWndRunMessageTarget.h"

#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstanceSim.h"
#include "platform/CManualClock.h"
#include "platform/CWnd.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/RunMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window that follows a run the way the experiment window does: it handles the run
// messages on the user-interface thread and stops the run after the second data point.
class CFollowingWnd : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_RUN_STARTED && message <= WM_RUN_COMM_STATE) {
            EXPECT_TRUE(IsUiThread());
            if (message != WM_RUN_TEMP_SAMPLE) {
                m_messages.push_back(message);
            } else {
                ++m_nTempSamples;
            }
            if (message == WM_RUN_DATA_POINT && wParam == 2) {
                m_pController->StopRun();
            }
            if (message == WM_RUN_FINISHED) {
                m_nEndType = static_cast<int>(wParam);
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    CExpRunCtrl* m_pController = nullptr;
    std::vector<UINT> m_messages;
    int m_nTempSamples = 0;
    int m_nEndType = -1;
};

TEST(CWndRunMessageTargetTest, WindowStartsFollowsAndStopsARun)
{
    UiTestKit::Start();
    CManualClock clock;
    CClockOverride useClock(clock);
    CFollowingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));

    CInstanceSim sim(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 4);
    CExperimentData document;
    document.SetPlateInfo(0, 1, 0, 12, 8);
    document.SetChannelCount(6);
    document.GetExpInfo()->m_nThermalCtrl = 1;
    document.GetExpInfo()->m_nLidHeater = 0;
    CLinkList<CSegItemInfo> protocol;
    CSegItemInfo segment;
    segment.m_nCycleNum = 10;
    CStepItemInfo step;
    step.m_fTemperature = 60.0f;
    step.m_nHoldSec = 1;
    step.SetCollect();
    segment.m_lnkStep.AddTail(step);
    protocol.AddTail(segment);
    document.SetSegment(protocol);

    CWndRunMessageTarget target(&window);
    CExpRunCtrl controller(&sim, &target);
    window.m_pController = &controller;
    ASSERT_NE(controller.Start(&document, new CExpRunPara), 0);
    for (int tick = 0; tick < 20000 && window.m_nEndType < 0; ++tick) {
        UiTestKit::Pump();
        clock.WaitForSleepers(3, 2);
        clock.Advance(100);
    }
    controller.WaitRunThread();
    UiTestKit::Pump();

    EXPECT_EQ(window.m_nEndType, RUN_STATE_STOPPED);
    ASSERT_FALSE(window.m_messages.empty());
    EXPECT_EQ(window.m_messages.front(), WM_RUN_STARTED);
    EXPECT_EQ(window.m_messages.back(), WM_RUN_FINISHED);
    EXPECT_EQ(document.GetAmplifyDataNum(), 2);
    EXPECT_GT(window.m_nTempSamples, 0);
    window.DestroyWindow();
}

} // namespace
