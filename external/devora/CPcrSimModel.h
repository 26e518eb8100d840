#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Physics of the simulated instrument: block zones and heated lid that ramp toward
// their targets, PCR kinetics per well and dye channel, DNA melting, optical
// background with drift, seeded noise, the optical spill-over between dye channels that
// the program's default crosstalk matrix removes, and a turbidity channel. It knows no
// clock: the owner advances it to a time in seconds before every change, so each
// interval moves monotonically toward one target and temperature extremes are seen at
// interval ends.
class CPcrSimModel
{
public:
    static constexpr int kZoneCount = 3;
    static constexpr int kChannelCount = 6;
    static constexpr int kWellCount = 96;
    static constexpr int kTurbidityChannel = 5;
    static constexpr float kOffTemperature = 655.35f;
    static constexpr double kAmbient = 25.0;
    static constexpr double kMaxHeatRate = 5.0; // °C/s
    static constexpr double kMaxCoolRate = 4.0; // °C/s
    static constexpr double kLidRate = 1.0;     // °C/s
    static constexpr double kDenatureAbove = 90.0;
    static constexpr double kAnnealBelow = 72.0;
    static constexpr double kEfficiency = 0.95;
    static constexpr double kPlateauCopies = 1e12;

    explicit CPcrSimModel(uint64_t seed = 1);

    void AdvanceTo(double seconds);
    double GetTime() const { return m_dTime; }

    // 655.35 in every zone switches the block off; rate 0 or less means full speed.
    void SetBlockTargets(float t1, float t2, float t3, float rate);
    void SetLidTarget(float target);
    bool IsBlockOn() const { return m_bBlockOn; }
    bool IsLidOn() const { return m_bLidOn; }
    double GetBlockTemperature() const;
    double GetBlockTarget() const;
    double GetZoneTemperature(int zone) const;
    bool IsBlockReached(double gap) const;
    double GetLidTemperature() const { return m_dLidTemp; }

    // Starting copies per well (0-based) and dye channel; 0 = no template.
    void SetWellCopies(int well, int channel, double copies);
    double GetWellCopies(int well, int channel) const;
    void SetMeltTemperature(int channel, double tm);
    // Back to the starting copies, cycle count 0 (a new plate in the block).
    void ResetAmplification();
    int GetCycleCount() const { return m_nCycles; }
    double GetProductFraction(int well, int channel) const;

    // Latches one reading per well and channel at the current block temperature.
    void Scan();
    int GetScanCount() const { return m_nScans; }
    uint32_t GetReading(int well, int channel) const;

private:
    struct Zone
    {
        double temp = kAmbient;
        double target = kAmbient;
    };

    void MoveZone(Zone& zone, double dt) const;
    void MoveLid(double dt);
    void TrackCycles();
    void Amplify();
    double Background(int well, int channel) const;
    double SpecificSignal(int well, int channel, double temp) const;
    double Noise(int well, int channel) const;
    static bool IsValid(int well, int channel);

    uint64_t m_nSeed;
    double m_dTime = 0.0;
    std::array<Zone, kZoneCount> m_zones{};
    double m_dRate = 0.0;
    bool m_bBlockOn = false;
    double m_dLidTemp = kAmbient;
    double m_dLidTarget = kAmbient;
    bool m_bLidOn = false;
    bool m_bDenatured = false;
    int m_nCycles = 0;
    int m_nScans = 0;
    std::vector<double> m_start;   // starting copies, well-major
    std::vector<double> m_copies;  // current copies, well-major
    std::vector<uint32_t> m_reads; // latest scan, well-major
    std::array<double, kChannelCount> m_meltTemp{};
};
