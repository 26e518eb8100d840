#pragma once

#include "external/devora/CInstancePCR.h"

#include <mutex>
#include <vector>

// The stand-in the program binds an experiment to when no instrument is connected:
// present (linked, commands answer) so pages can be set up, but never runnable. It has
// an empty name and serial number, so it is found with ("", "").
class CInstanceDemo : public CInstancePCR
{
public:
    explicit CInstanceDemo(const CString& userName);

    // Prepares flat readings for the given number of wells (1 to 384).
    BOOL InitDemoData(int wells);
    CString GetUserName() const { return m_strUser; }

    BOOL CanRunExp() override { return FALSE; }
    BOOL Reinitialize() override { return TRUE; }
    BOOL IsLinked() override { return TRUE; }
    BOOL OpenInstrument() override { return TRUE; }
    BOOL ReadBoxState(int* state) override;
    BOOL CloseBox() override { return TRUE; }
    BOOL Scan(const std::atomic<int>*) override { return TRUE; }
    BOOL SetRunMode(int) override { return TRUE; }
    BOOL SetDetectorGain(int) override { return TRUE; }
    BOOL SetThermalControlMode(int) override { return TRUE; }
    BOOL SetLidTemperature(float) override { return TRUE; }
    BOOL SetBlockTemperature(float, float, float, float, int, void*) override { return TRUE; }
    BOOL SetHeaterPwm(float, float, float, int, int, int) override { return TRUE; }
    BOOL PrepareRun(int, int) override { return TRUE; }
    BOOL ReadBlockTemperature(float* temperature, int* reached) override;
    BOOL ReadZoneTemperatures(int count, float* zones, int* flag) override;
    BOOL ReadAllWells(CUIntArray* arrays, int count) override;
    BOOL IsDemo() override { return TRUE; }
    int QueryState(int* state) override;
    BOOL ReadLidTemperature(float* temperature) override;

private:
    CString m_strUser;
    std::mutex m_mutex;
    int m_nWells = 96;
};
