#include "external/devora/CPcrSimModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOffThreshold = 655.0;
constexpr double kBlockOffTau = 120.0; // s, a switched-off block drifting to ambient
constexpr double kLidOffTau = 400.0;
constexpr double kMeltWidth = 0.7; // °C, steepness of the strand separation
// Share of each dye's light read in the other channels (row: dye, column: channel, in the
// channel order FAM, Cy5, VIC, Cy5.5, ROX, turbidity). The instrument stands for one whose
// calibration is the program's default crosstalk matrix: the matrix removes exactly this.
constexpr std::array<std::array<double, CPcrSimModel::kChannelCount>, CPcrSimModel::kChannelCount>
    kSpillOver = {{
        {0.0, 0.0, 0.14, 0.0, 0.0, 0.0},
        {0.0, 0.0, 0.0, 0.15, 0.0, 0.0},
        {0.0, 0.0, 0.0, 0.0, 0.03, 0.0},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    }};
constexpr double kDriftPerScan = 0.0004;
constexpr double kBackgroundSpread = 0.08;
constexpr std::array<double, CPcrSimModel::kChannelCount> kBackground = {3000, 2200, 2600, 1800, 2400, 5000};
constexpr std::array<double, CPcrSimModel::kChannelCount> kAmplitude = {30000, 18000, 24000,
                                                                        15000, 20000, 8000};
constexpr std::array<double, CPcrSimModel::kChannelCount> kDefaultTm = {82.0, 85.0, 79.0, 87.0, 84.0, 0.0};

uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Uniform in (0, 1), a pure function of its key so readings do not depend on the
// order in which threads asked for them.
double Uniform(uint64_t key)
{
    return (static_cast<double>(SplitMix(key) >> 11) + 0.5) / 9007199254740992.0;
}

uint64_t Key(uint64_t seed, uint64_t a, uint64_t b, uint64_t c)
{
    return SplitMix(seed ^ SplitMix(a * 1000003ull + b * 131ull + c));
}

} // namespace

CPcrSimModel::CPcrSimModel(uint64_t seed)
    : m_nSeed(seed), m_start(kWellCount * kChannelCount, 0.0), m_copies(kWellCount * kChannelCount, 0.0),
      m_reads(kWellCount * kChannelCount, 0u), m_meltTemp(kDefaultTm)
{
}

bool CPcrSimModel::IsValid(int well, int channel)
{
    return well >= 0 && well < kWellCount && channel >= 0 && channel < kChannelCount;
}

void CPcrSimModel::AdvanceTo(double seconds)
{
    const double dt = seconds - m_dTime;
    if (dt <= 0.0) {
        return;
    }
    m_dTime = seconds;
    for (Zone& zone : m_zones) {
        MoveZone(zone, dt);
    }
    MoveLid(dt);
    TrackCycles();
}

void CPcrSimModel::MoveZone(Zone& zone, double dt) const
{
    if (!m_bBlockOn) {
        zone.temp = kAmbient + (zone.temp - kAmbient) * std::exp(-dt / kBlockOffTau);
        return;
    }
    const bool heating = zone.target > zone.temp;
    const double limit = heating ? kMaxHeatRate : kMaxCoolRate;
    const double rate = m_dRate > 0.0 ? std::min(m_dRate, limit) : limit;
    const double step = rate * dt;
    if (std::abs(zone.target - zone.temp) <= step) {
        zone.temp = zone.target;
    } else {
        zone.temp += heating ? step : -step;
    }
}

void CPcrSimModel::MoveLid(double dt)
{
    if (!m_bLidOn) {
        m_dLidTemp = kAmbient + (m_dLidTemp - kAmbient) * std::exp(-dt / kLidOffTau);
        return;
    }
    if (m_dLidTarget > m_dLidTemp) {
        m_dLidTemp = std::min(m_dLidTarget, m_dLidTemp + kLidRate * dt);
    } else {
        // A lid only cools passively, toward ambient, until it meets its target.
        const double cooled = kAmbient + (m_dLidTemp - kAmbient) * std::exp(-dt / kLidOffTau);
        m_dLidTemp = std::max(m_dLidTarget, cooled);
    }
}

// One PCR cycle is a pass above the denaturing temperature followed by a drop to
// annealing temperatures; scans in between see the product of the cycles so far.
void CPcrSimModel::TrackCycles()
{
    const double temp = GetBlockTemperature();
    if (temp >= kDenatureAbove) {
        m_bDenatured = true;
    } else if (m_bDenatured && temp <= kAnnealBelow) {
        m_bDenatured = false;
        Amplify();
    }
}

void CPcrSimModel::Amplify()
{
    ++m_nCycles;
    for (int well = 0; well < kWellCount; ++well) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            if (channel == kTurbidityChannel) {
                continue;
            }
            double& copies = m_copies[well * kChannelCount + channel];
            // Efficiency falls off as primers and enzyme run out near the plateau.
            const double efficiency = kEfficiency * std::max(0.0, 1.0 - copies / kPlateauCopies);
            copies += copies * efficiency;
        }
    }
}

void CPcrSimModel::SetBlockTargets(float t1, float t2, float t3, float rate)
{
    const float targets[kZoneCount] = {t1, t2, t3};
    if (t1 >= kOffThreshold && t2 >= kOffThreshold && t3 >= kOffThreshold) {
        m_bBlockOn = false;
        return;
    }
    m_bBlockOn = true;
    m_dRate = rate;
    for (int i = 0; i < kZoneCount; ++i) {
        // A single zone given as off keeps its last target.
        if (targets[i] < kOffThreshold) {
            m_zones[i].target = targets[i];
        }
    }
}

void CPcrSimModel::SetLidTarget(float target)
{
    m_bLidOn = target < kOffThreshold;
    if (m_bLidOn) {
        m_dLidTarget = target;
    }
}

double CPcrSimModel::GetBlockTemperature() const
{
    double sum = 0.0;
    for (const Zone& zone : m_zones) {
        sum += zone.temp;
    }
    return sum / kZoneCount;
}

double CPcrSimModel::GetBlockTarget() const
{
    if (!m_bBlockOn) {
        return kOffTemperature;
    }
    double sum = 0.0;
    for (const Zone& zone : m_zones) {
        sum += zone.target;
    }
    return sum / kZoneCount;
}

double CPcrSimModel::GetZoneTemperature(int zone) const
{
    return zone >= 0 && zone < kZoneCount ? m_zones[zone].temp : GetBlockTemperature();
}

bool CPcrSimModel::IsBlockReached(double gap) const
{
    return m_bBlockOn && std::abs(GetBlockTemperature() - GetBlockTarget()) <= gap;
}

void CPcrSimModel::SetWellCopies(int well, int channel, double copies)
{
    if (!IsValid(well, channel) || channel == kTurbidityChannel) {
        return;
    }
    const double value = std::isfinite(copies) ? std::clamp(copies, 0.0, kPlateauCopies) : 0.0;
    m_start[well * kChannelCount + channel] = value;
    m_copies[well * kChannelCount + channel] = value;
}

double CPcrSimModel::GetWellCopies(int well, int channel) const
{
    return IsValid(well, channel) ? m_start[well * kChannelCount + channel] : 0.0;
}

void CPcrSimModel::SetMeltTemperature(int channel, double tm)
{
    if (channel >= 0 && channel < kChannelCount) {
        m_meltTemp[channel] = tm;
    }
}

void CPcrSimModel::ResetAmplification()
{
    m_copies = m_start;
    m_nCycles = 0;
    m_nScans = 0;
    m_bDenatured = false;
}

double CPcrSimModel::GetProductFraction(int well, int channel) const
{
    return IsValid(well, channel) ? m_copies[well * kChannelCount + channel] / kPlateauCopies : 0.0;
}

double CPcrSimModel::Background(int well, int channel) const
{
    const double spread = 1.0 + kBackgroundSpread * (2.0 * Uniform(Key(m_nSeed, 7, well, channel)) - 1.0);
    const double drift = 1.0 + kDriftPerScan * m_nScans;
    // Dyes lose a little brightness as the block warms.
    const double thermal = 1.0 - 0.001 * (GetBlockTemperature() - 60.0);
    return kBackground[channel] * spread * drift * thermal;
}

double CPcrSimModel::SpecificSignal(int well, int channel, double temp) const
{
    if (channel == kTurbidityChannel) {
        // Turbidity follows the total product and does not melt.
        double total = 0.0;
        for (int c = 0; c < kChannelCount; ++c) {
            total += c == kTurbidityChannel ? 0.0 : GetProductFraction(well, c);
        }
        return kAmplitude[channel] * std::min(1.0, total);
    }
    const double doubleStranded = 1.0 / (1.0 + std::exp((temp - m_meltTemp[channel]) / kMeltWidth));
    return kAmplitude[channel] * GetProductFraction(well, channel) * doubleStranded;
}

double CPcrSimModel::Noise(int well, int channel) const
{
    const double u1 = Uniform(Key(m_nSeed, 1000 + m_nScans, well, channel));
    const double u2 = Uniform(Key(m_nSeed, 900000 + m_nScans, well, channel));
    const double gauss = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    return gauss * (5.0 + 0.002 * kBackground[channel]);
}

void CPcrSimModel::Scan()
{
    const double temp = GetBlockTemperature();
    for (int well = 0; well < kWellCount; ++well) {
        // A dye's light, its background glow and its product's alike, reaches its own channel
        // and spills into the others'; the detector's noise belongs to each channel alone.
        std::array<double, kChannelCount> light{};
        for (int channel = 0; channel < kChannelCount; ++channel) {
            light[channel] = Background(well, channel) + SpecificSignal(well, channel, temp);
        }
        for (int channel = 0; channel < kChannelCount; ++channel) {
            double value = light[channel] + Noise(well, channel);
            for (int dye = 0; dye < kChannelCount; ++dye) {
                value += kSpillOver[dye][channel] * light[dye];
            }
            m_reads[well * kChannelCount + channel] = static_cast<uint32_t>(std::clamp(value, 0.0, 4.0e9));
        }
    }
    ++m_nScans;
}

uint32_t CPcrSimModel::GetReading(int well, int channel) const
{
    return IsValid(well, channel) ? m_reads[well * kChannelCount + channel] : 0u;
}
