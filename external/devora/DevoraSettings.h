#pragma once

#include "external/devora/DevoraTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CInstanceSim;

// Devora's own settings file in the program folder. Without it (or with Enabled=0 in
// [Simulator]) no simulated instrument is registered. Speed runs the simulated instrument that
// many times faster than real time (1 to 600; holds, ramps and scans alike, so its curves and
// temperatures look as at 1); it takes effect when the simulator is first registered and holds
// until the program ends. Example:
//
//   [Simulator]
//   Enabled=1
//   Name=Amplora-Sim
//   SerialNumber=SIM000001
//   Seed=1
//   ScanSeconds=3
//   LidHeatTimeoutSec=600
//   LidPreheatSec=120
//   HasBox=0
//   Speed=1
//   [Plate]
//   ; starting copies per dye channel FAM,Cy5,VIC,Cy5.5,ROX; wells not listed keep the
//   ; default plate unless DefaultPlate=0
//   DefaultPlate=1
//   Well1=1e6,0,1e4,0,0
//   MeltTemperatures=82,85,79,87,84
constexpr const char* kDevoraSettingsFile = "Devora.ini";

struct tagSimWellSetting
{
    int nWell = 0; // 1 to 96
    std::array<double, 5> copies{};
};

struct tagDevoraSettings
{
    bool bSimulator = false;
    std::u16string strName = u"Amplora-Sim";
    std::u16string strSN = u"SIM000001";
    uint64_t nSeed = 1;
    int nScanSeconds = 3;
    int nLidHeatTimeoutSec = 600;
    int nLidPreheatSec = 120;
    bool bHasBox = false;
    double dSpeed = 1.0;
    bool bDefaultPlate = true;
    std::vector<tagSimWellSetting> wells;
    std::vector<double> meltTemperatures;
};

// Missing or unreadable file: the defaults (no simulator). Malformed values are ignored.
tagDevoraSettings ReadDevoraSettings(const std::string& path);
tagDevoraSettings ParseDevoraSettings(const std::string& text);
std::unique_ptr<CInstanceSim> CreateSimulatedInstance(const tagDevoraSettings& settings);
