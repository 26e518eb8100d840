#pragma once

#include "external/devora/CInstancePCR.h"
#include "external/devora/CPcrSimModel.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// A runnable instrument without hardware: every command drives CPcrSimModel on the
// platform clock (real time in the product, a manual clock in tests). The plate in
// the block is given by SetWellCopies / LoadDefaultPlate or by Devora's settings
// file; PrepareRun starts its amplification from those starting copies again.
//
// Fault injection for tests: LoseLink (every command fails, IsLinked is false and
// Reinitialize fails until the link is back), FailCommandOnce (the named command
// fails at its next call), SetDoorOpen / SetLidOpen / SetBoxOpen, SetQueryStateValue
// and SetZoneOffset (one of the six zone sensors reads off).
class CInstanceSim : public CInstancePCR
{
public:
    explicit CInstanceSim(const tagInstanceConstants& constants, uint64_t seed = 1);

    // Plate: wells 1 to 96 (row × 12 + column + 1), dye channels from 0.
    void SetWellCopies(int well, int channel, double copies);
    double GetWellCopies(int well, int channel);
    void SetMeltTemperature(int channel, double tm);
    // Standards 1e7..1e1 down rows A-G of columns 1-2, unknowns 1e2..1e6 in columns
    // 3-11 (FAM), an internal control of 1e4 copies in VIC, negative controls in row
    // H of columns 1-2 and all of column 12.
    void LoadDefaultPlate();

    void LoseLink(int milliseconds); // < 0: until RestoreLink
    void RestoreLink();
    void FailCommandOnce(const std::string& command);
    void SetDoorOpen(BOOL open) { m_byDoorOpen = open ? 1 : 0; }
    void SetLidOpen(BOOL open) { m_byLidOpen = open ? 1 : 0; }
    void SetBoxOpen(BOOL open);
    void SetQueryStateValue(int state);
    void SetZoneOffset(int zone, float offset);

    // What the device is doing, for tests and the data threads.
    int GetRunMode();
    double GetBlockTemperatureNow();
    double GetLidTemperatureNow();
    int GetCycleCount();
    int GetScanCount();
    int GetCommandCount(const std::string& command);

    BOOL Reinitialize() override;
    BOOL IsLinked() override;
    BOOL OpenInstrument() override;
    BOOL ReadBoxState(int* state) override;
    BOOL CloseBox() override;
    BOOL Scan(const std::atomic<int>* stopFlag) override;
    BOOL SetRunMode(int mode) override;
    BOOL SetDetectorGain(int gain) override;
    BOOL SetThermalControlMode(int mode) override;
    BOOL SetLidTemperature(float temperature) override;
    BOOL SetBlockTemperature(float t1, float t2, float t3, float rate, int mode,
                             void* reserved = nullptr) override;
    BOOL SetHeaterPwm(float t1, float t2, float t3, int duty1, int duty2, int duty3) override;
    BOOL PrepareRun(int kind, int wells) override;
    BOOL ReadBlockTemperature(float* temperature, int* reached) override;
    BOOL ReadZoneTemperatures(int count, float* zones, int* flag) override;
    BOOL ReadAllWells(CUIntArray* arrays, int count) override;
    int QueryState(int* state) override;
    BOOL ReadLidTemperature(float* temperature) override;

private:
    // Advances the model to now and decides whether a command may go ahead.
    bool Begin(const char* command);
    bool IsLinkedLocked(int64_t now) const;
    void AdvanceLocked(int64_t now);
    static int WellIndex(int well);

    std::mutex m_mutex;
    CPcrSimModel m_model;
    uint64_t m_nSeed;
    int64_t m_nLinkLostUntil = -1; // clock ms; -1 linked, INT64_MAX until restored
    std::map<std::string, int> m_failOnce;
    std::map<std::string, int> m_commandCount;
    int m_nRunMode = kRunModeEnd;
    bool m_bPaused = false;
    float m_pausedTargets[3] = {0.0f, 0.0f, 0.0f};
    float m_fTargets[3] = {kDevoraOffTemperature, kDevoraOffTemperature, kDevoraOffTemperature};
    float m_fRate = 0.0f;
    int m_nThermalMode = 1;
    int m_nGain = 0;
    int m_nBoxOpen = 0;
    int m_nQueryState = 0;
    float m_zoneOffset[6] = {0, 0, 0, 0, 0, 0};
    bool m_bHasScan = false;
};
