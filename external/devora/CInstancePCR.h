#pragma once

#include "external/devora/DevoraTypes.h"
#include "platform/CString.h"
#include "platform/CUIntArray.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <mutex>
#include <vector>

// One instrument. Device commands return nonzero for success, except QueryState
// (0 = success). The run thread, the two run data threads and the user-interface
// thread call an instance concurrently: constants are fixed at construction, status
// and the door and lid bytes are atomics, and implementations guard their state with
// their own mutex. Lock/Unlock is the coarse lock that keeps the data threads off
// the device while the run thread scans and reads.
class CInstancePCR
{
public:
    explicit CInstancePCR(const tagInstanceConstants& constants);
    virtual ~CInstancePCR();
    CInstancePCR(const CInstancePCR&) = delete;
    CInstancePCR& operator=(const CInstancePCR&) = delete;

    int GetInstanceStatus() const { return m_nStatus.load(); }
    void SetInstanceStatus(int status) { m_nStatus.store(status); }
    virtual BOOL CanRunExp();
    virtual BOOL Reinitialize();

    void Lock() { m_instanceLock.lock(); }
    void Unlock() { m_instanceLock.unlock(); }
    BOOL TryLock() { return m_instanceLock.try_lock() ? TRUE : FALSE; }

    CString GetName() const { return m_const.strName; }
    CString GetSN() const { return m_const.strSN; }
    CString GetCode() const { return m_const.strCode; }
    CString GetVersion() const { return m_const.strVersion; }
    CString GetSoftwareVersion() const { return m_const.strSoftwareVersion; }
    BOOL GetBe96SiteQPCR() const { return m_const.b96Site; }
    BOOL GetBeVEXAPCR() const { return m_const.bVEXA; }
    BOOL GetBeNimboPCR() const { return m_const.bNimbo; }
    BOOL HasBox() const { return m_const.bHasBox; }
    BOOL HasLid() const { return m_const.bHasLid; }
    float GetLidTem() const;
    void GetPlateInfo(int* first, int* step, int* start, int* columns, int* rows) const;
    int GetTempChannelCount() const { return m_const.nTempChannelCount; }
    int GetScanChannelCount() const { return static_cast<int>(m_const.channels.size()); }
    int GetScanStartPos() const { return m_const.nScanStartPos; }
    void GetScanChannelInfo(std::vector<tagScanChannelInfo>& channels) const { channels = m_const.channels; }
    // The same into the program's list type (anything with RemoveAll and AddTail), which
    // lives above this library.
    template <class List> void GetScanChannelInfo(List& list) const
    {
        list.RemoveAll();
        for (const tagScanChannelInfo& channel : m_const.channels) {
            list.AddTail(channel);
        }
    }
    int GetCalibrateChannel() const { return m_const.nCalibrateChannel; }
    int GetTempMode() const { return m_const.nTempMode; }
    float GetTempLegalGap() const { return m_const.fTempLegalGap; }
    int GetMaxTempCtrlSecond() const { return m_const.nMaxTempCtrlSecond; }
    float GetSysTemp(int which) const;
    int GetScanOnceTime(int kind) const;
    int GetPreMeltMinSleepSec() const { return m_const.nPreMeltMinSleepSec; }
    int GetPWMInitWaitMs() const { return m_const.nPWMInitWaitMs; }
    float GetPwmK1() const { return m_const.fPwmK[0]; }
    float GetPwmK2() const { return m_const.fPwmK[1]; }
    float GetPwmK3() const { return m_const.fPwmK[2]; }
    float GetPwmB1() const { return m_const.fPwmB[0]; }
    float GetPwmB2() const { return m_const.fPwmB[1]; }
    float GetPwmB3() const { return m_const.fPwmB[2]; }
    float GetEndCoolTemperature() const { return m_const.fEndCoolTemperature; }
    int GetSleepMsAfterCool() const { return m_const.nSleepMsAfterCool; }
    int GetPMTGain() const { return m_const.nPMTGain; }
    int GetMppcGainMiddle() const { return m_const.nMppcGainMiddle; }

    // Device commands, in the order the program knows them.
    virtual BOOL IsLinked();
    virtual BOOL OpenInstrument();
    virtual BOOL ReadBoxState(int* state);
    virtual BOOL CloseBox();
    // Returns success also when it ends early because *stopFlag became nonzero.
    virtual BOOL Scan(const std::atomic<int>* stopFlag);
    virtual BOOL SetRunMode(int mode);
    virtual BOOL SetDetectorGain(int gain);
    virtual BOOL SetThermalControlMode(int mode);
    virtual BOOL SetLidTemperature(float temperature);
    virtual BOOL SetBlockTemperature(float t1, float t2, float t3, float rate, int mode,
                                     void* reserved = nullptr);
    virtual BOOL SetHeaterPwm(float t1, float t2, float t3, int duty1, int duty2, int duty3);
    virtual BOOL PrepareRun(int kind, int wells);
    virtual BOOL ReadBlockTemperature(float* temperature, int* reached);
    virtual BOOL ReadZoneTemperatures(int count, float* zones, int* flag);
    // Fills arrays[0..count-1], one per scan channel, with one value per well.
    virtual BOOL ReadAllWells(CUIntArray* arrays, int count);
    virtual BOOL GetLidTempParam(float* temperature);
    virtual BOOL SetLidTempParam(float temperature);
    virtual BOOL SetSecondTempParam(float temperature);
    virtual BOOL GetSecondTempParam(float* temperature);
    virtual BOOL GetChannelDyeNames(std::vector<CString>& names);
    // Estimated run seconds: ramps, holds, scans and melt increments from startTemperature
    // on, plus the lid pre-heat when lid heating is on.
    virtual int CalcRunSeconds(const std::vector<tagRunTimeSegment>& protocol, int lidHeating,
                               int startTemperature);
    virtual BOOL IsDemo();
    virtual BOOL GetName(CString* name);
    virtual int GetLidHeatTimeoutSec();
    virtual int GetLidPreheatSec();
    virtual int QueryState(int* state);
    // Measured lid temperature, for the run's temperature thread.
    virtual BOOL ReadLidTemperature(float* temperature);

    // Indicators read directly by the run thread before every step (1 = open).
    std::atomic<BYTE> m_byDoorOpen{0};
    std::atomic<BYTE> m_byLidOpen{0};
    // Calibration method, 0 = none.
    BYTE m_byCalibrate = 0;

protected:
    const tagInstanceConstants m_const;

private:
    std::atomic<int> m_nStatus{eInstanceIdle};
    std::recursive_mutex m_instanceLock;
    mutable std::mutex m_paramMutex;
    float m_fLidParam;
    float m_fSecondParam;
};
