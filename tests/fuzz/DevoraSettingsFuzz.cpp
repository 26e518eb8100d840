// Fuzz target for the instrument library's settings file: whatever parses is turned into a
// simulated instrument, which then runs one cycle and one scan.

#include "external/devora/CInstanceSim.h"
#include "external/devora/DevoraSettings.h"
#include "platform/CManualClock.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const tagDevoraSettings settings =
        ParseDevoraSettings(std::string(reinterpret_cast<const char*>(data), size));
    if (!settings.bSimulator) {
        return 0;
    }
    CManualClock clock(CManualClock::kDefaultWallStartMs, true);
    CClockOverride useClock(clock);
    const std::unique_ptr<CInstanceSim> sim = CreateSimulatedInstance(settings);
    std::atomic<int> stop{0};
    CUIntArray channels[6];
    sim->PrepareRun(2, 255);
    sim->SetBlockTemperature(95.0f, 95.0f, 95.0f, 0.0f, 0);
    clock.Advance(30000);
    sim->SetBlockTemperature(60.0f, 60.0f, 60.0f, 0.0f, 0);
    clock.Advance(30000);
    sim->Scan(&stop);
    sim->ReadAllWells(channels, 6);
    return 0;
}
