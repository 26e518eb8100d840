/*
 * Provides the common part of an instrument: answers taken from constants fixed at construction,
 * two adjustable temperature parameters guarded by m_paramMutex, and an estimate of the run time.
 * The device commands fail here, so a derived class overrides those it can carry out. CanRunExp
 * calls the virtual IsDemo and IsLinked, so its answer follows the derived class.
 */
#include "external/devora/CInstancePCR.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxHeatRate = 5.0;
constexpr double kMaxCoolRate = 4.0;

// Seconds needed to move between two temperatures, with the rate capped at 5 upward and 4
// downward. A rate of zero or below means the cap itself: 25 to 95 at rate 0 takes 70 / 5 = 14 s,
// and 95 to 55 at rate 10 takes 40 / 4 = 10 s.
double RampSeconds(double from, double to, float rate)
{
    const double limit = to > from ? kMaxHeatRate : kMaxCoolRate;
    const double effective = rate > 0.0f ? std::min<double>(rate, limit) : limit;
    return std::abs(to - from) / effective;
}

} // namespace

CInstancePCR::CInstancePCR(const tagInstanceConstants& constants)
    : m_byCalibrate(constants.byCalibrate), m_const(constants), m_fLidParam(constants.fLidTemperature),
      m_fSecondParam(constants.fSecondTemperature)
{
}

CInstancePCR::~CInstancePCR() = default;

BOOL CInstancePCR::CanRunExp()
{
    const int status = GetInstanceStatus();
    // IsDemo is tested first, so a demo never gets as far as IsLinked, which an override may treat
    // as a device command.
    return !IsDemo() && IsLinked() && (status == eInstanceIdle || status == eInstanceRunning);
}

// A bare instance has no device behind it: every command fails.
BOOL CInstancePCR::Reinitialize()
{
    return FALSE;
}
BOOL CInstancePCR::IsLinked()
{
    return FALSE;
}
BOOL CInstancePCR::OpenInstrument()
{
    return FALSE;
}
BOOL CInstancePCR::ReadBoxState(int*)
{
    return FALSE;
}
BOOL CInstancePCR::CloseBox()
{
    return FALSE;
}
BOOL CInstancePCR::Scan(const std::atomic<int>*)
{
    return FALSE;
}
BOOL CInstancePCR::SetRunMode(int)
{
    return FALSE;
}
BOOL CInstancePCR::SetDetectorGain(int)
{
    return FALSE;
}
BOOL CInstancePCR::SetThermalControlMode(int)
{
    return FALSE;
}
BOOL CInstancePCR::SetLidTemperature(float)
{
    return FALSE;
}
BOOL CInstancePCR::SetBlockTemperature(float, float, float, float, int, void*)
{
    return FALSE;
}
BOOL CInstancePCR::SetHeaterPwm(float, float, float, int, int, int)
{
    return FALSE;
}
BOOL CInstancePCR::PrepareRun(int, int)
{
    return FALSE;
}
BOOL CInstancePCR::ReadBlockTemperature(float*, int*)
{
    return FALSE;
}
BOOL CInstancePCR::ReadZoneTemperatures(int, float*, int*)
{
    return FALSE;
}
BOOL CInstancePCR::ReadAllWells(CUIntArray*, int)
{
    return FALSE;
}
BOOL CInstancePCR::IsDemo()
{
    return FALSE;
}
int CInstancePCR::QueryState(int*)
{
    return -1;
}
BOOL CInstancePCR::ReadLidTemperature(float*)
{
    return FALSE;
}

float CInstancePCR::GetLidTem() const
{
    std::lock_guard<std::mutex> guard(m_paramMutex);
    return m_fLidParam;
}

void CInstancePCR::GetPlateInfo(int* first, int* step, int* start, int* columns, int* rows) const
{
    int* outputs[5] = {first, step, start, columns, rows};
    for (int i = 0; i < 5; ++i) {
        // A caller interested in only some of the values passes null for the others.
        if (outputs[i] != nullptr) {
            *outputs[i] = m_const.nPlateInfo[i];
        }
    }
}

float CInstancePCR::GetSysTemp(int) const
{
    return m_const.fSysTemp;
}

int CInstancePCR::GetScanOnceTime(int) const
{
    return m_const.nScanOnceTimeSec;
}

// Leaves the locking to GetLidTem; m_paramMutex is not recursive, so it must not be held around
// that call.
BOOL CInstancePCR::GetLidTempParam(float* temperature)
{
    if (temperature == nullptr) {
        return FALSE;
    }
    *temperature = GetLidTem();
    return TRUE;
}

BOOL CInstancePCR::SetLidTempParam(float temperature)
{
    std::lock_guard<std::mutex> guard(m_paramMutex);
    m_fLidParam = temperature;
    return TRUE;
}

BOOL CInstancePCR::SetSecondTempParam(float temperature)
{
    std::lock_guard<std::mutex> guard(m_paramMutex);
    m_fSecondParam = temperature;
    return TRUE;
}

BOOL CInstancePCR::GetSecondTempParam(float* temperature)
{
    if (temperature == nullptr) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(m_paramMutex);
    *temperature = m_fSecondParam;
    return TRUE;
}

BOOL CInstancePCR::GetChannelDyeNames(std::vector<CString>& names)
{
    names.clear();
    for (const tagScanChannelInfo& channel : m_const.channels) {
        names.push_back(channel.strDye);
    }
    return names.empty() ? FALSE : TRUE;
}

// Carries the block temperature from step to step, across cycles and segments. From 25, two cycles
// of 95 for 10 s and 55 for 20 s at rate 0 take 14 + 10 + 10 + 20 = 54 s, then 8 + 10 + 10 + 20 =
// 48 s because the second cycle starts at 55.
int CInstancePCR::CalcRunSeconds(const std::vector<tagRunTimeSegment>& protocol, int lidHeating,
                                 int startTemperature)
{
    const double scan = m_const.nScanOnceTimeSec;
    double block = startTemperature;
    double total = 0.0;
    for (const tagRunTimeSegment& segment : protocol) {
        for (int cycle = 0; cycle < std::max(0, segment.nCycles); ++cycle) {
            for (const tagRunTimeStep& step : segment.steps) {
                const double target = step.fTemperature;
                // Collect mode 3 scans repeatedly on the way up. From 60 to 95 with an increment
                // of 0.5 that is 35 / 0.5 + 1 = 71 scans on top of the ramp; without an increment
                // 6 are assumed. A target not above the block adds only the hold and leaves the
                // block temperature unchanged.
                if (step.nCollectMode == 3) {
                    if (target > block) {
                        const double increment = step.fMeltIncrement > 0.0f ? step.fMeltIncrement : 0.0;
                        const int scans =
                            increment > 0.0 ? static_cast<int>((target - block) / increment) + 1 : 6;
                        total += RampSeconds(block, target, step.fRampRate) + scans * scan;
                        block = target;
                    }
                    total += std::max(0, step.nHoldSec);
                    continue;
                }
                total += RampSeconds(block, target, step.fRampRate) + std::max(0, step.nHoldSec);
                if (step.nCollectMode == 2) {
                    total += scan;
                }
                block = target;
            }
        }
    }
    if (lidHeating != 0 && m_const.bHasLid) {
        total += m_const.nLidPreheatSec;
    }
    // Rounding happens once, on the sum, so fractions of a second from short ramps are not lost
    // step by step.
    return static_cast<int>(std::lround(total));
}

BOOL CInstancePCR::GetName(CString* name)
{
    if (name == nullptr) {
        return FALSE;
    }
    *name = m_const.strName;
    return TRUE;
}

int CInstancePCR::GetLidHeatTimeoutSec()
{
    return m_const.nLidHeatTimeoutSec;
}

int CInstancePCR::GetLidPreheatSec()
{
    return m_const.nLidPreheatSec;
}
