#pragma once

#include "platform/WinTypes.h"

// Messages of a run to the experiment window that owns its controller.
constexpr UINT WM_RUN_STARTED = 1525;      // posted: (0, 0)
constexpr UINT WM_RUN_FINISHED = 1526;     // sent: (end type 0 finished, 2 stopped, 3 failed, 0)
constexpr UINT WM_RUN_STATUS = 1527;       // posted by PostRunStatus only; nobody handles it
constexpr UINT WM_RUN_TEMP_SAMPLE = 1528;  // posted by the temperature thread: (0, 0)
constexpr UINT WM_RUN_DATA_POINT = 1529;   // sent: (cycle + 1, 0) or (melt scan index, 1)
constexpr UINT WM_RUN_STEP_CHANGED = 1530; // sent: (0, 0), position in the run parameters
constexpr UINT WM_RUN_PROGRAM_END = 1531;  // posted: (run state, 0)
constexpr UINT WM_RUN_MELT_TEMP = 1532;    // posted: (melt scan temperature x 100, 0)
constexpr UINT WM_RUN_COMM_STATE = 1533;   // sent: (0 lost, 1 restored, 0)

// End types carried by WM_RUN_FINISHED, which are also the controller's run states.
enum eRunState
{
    RUN_STATE_FINISHED = 0,
    RUN_STATE_RUNNING = 1,
    RUN_STATE_STOPPED = 2,
    RUN_STATE_FAILED = 3,
};
