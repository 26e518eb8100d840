#pragma once

// Records and values shared by the instrument registry, the instruments and their callers.

#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <vector>

// States 3 to 7 are reported by instruments that are busy or in an error state; the
// program shows a tip for 4 to 7.
enum eInstanceStatus
{
    eInstanceIdle = 0,
    eInstanceRunning = 1,
    eInstanceCommLost = 2,
    eInstanceBusy = 3,
    eInstanceError4 = 4,
    eInstanceError5 = 5,
    eInstanceError6 = 6,
    eInstanceError7 = 7,
};

// Values that pass as "switch off" in a lid or block command.
constexpr float kDevoraOffTemperature = 655.35f;

// Run modes of SetRunMode.
constexpr int kRunModeEnd = 1;
constexpr int kRunModeRun = 2;
constexpr int kRunModePause = 5;

struct tagScanChannelInfo
{
    int nChannel = 0; // 1-based
    CString strDye;
    int nExcitation = 0; // nm
    int nEmission = 0;   // nm
    int nGain = 0;
};

// One step and one segment of a protocol as the run-time estimate sees them. The
// document library converts its own protocol records into these.
struct tagRunTimeStep
{
    float fTemperature = 0.0f; // °C; for a melt step its end temperature
    int nHoldSec = 0;
    float fRampRate = 0.0f; // °C/s, 0 = full speed
    int nCollectMode = 1;   // 1 none, 2 once per cycle, 3 at every melt increment
    float fMeltIncrement = 0.0f;
};

struct tagRunTimeSegment
{
    int nCycles = 1;
    std::vector<tagRunTimeStep> steps;
};

// Everything an instrument reports about itself that is not measured. The simulated
// instrument takes overrides from Devora's settings file.
struct tagInstanceConstants
{
    CString strName;
    CString strSN;
    CString strCode;
    CString strVersion;
    CString strSoftwareVersion;
    int nPlateInfo[5] = {0, 1, 0, 12, 8}; // first well, step, start position, columns, rows
    int nTempChannelCount = 2;
    int nScanStartPos = 0;
    std::vector<tagScanChannelInfo> channels;
    BYTE byCalibrate = 0;
    int nCalibrateChannel = 6;
    BOOL bVEXA = FALSE;
    BOOL bNimbo = FALSE;
    BOOL b96Site = FALSE;
    BOOL bHasLid = TRUE;
    BOOL bHasBox = FALSE;
    float fLidTemperature = 105.0f;
    float fSecondTemperature = 0.0f;
    int nTempMode = 0;
    float fTempLegalGap = 0.5f;
    int nMaxTempCtrlSecond = 300;
    int nLidHeatTimeoutSec = 600;
    int nLidPreheatSec = 120;
    float fSysTemp = 25.0f;
    int nScanOnceTimeSec = 3;
    int nPreMeltMinSleepSec = 5;
    int nPWMInitWaitMs = 3000;
    float fPwmK[3] = {300.0f, 300.0f, 300.0f};
    float fPwmB[3] = {-6000.0f, -6000.0f, -6000.0f};
    float fEndCoolTemperature = 25.0f;
    int nSleepMsAfterCool = 1000;
    int nPMTGain = 128;
    int nMppcGainMiddle = 100;

    static tagInstanceConstants Defaults(const CString& name, const CString& sn);
};
