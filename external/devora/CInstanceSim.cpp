/*
 * Carries out instrument commands on a CPcrSimModel that follows the DevoraNowMs clock. Device
 * commands take m_mutex and pass through Begin, which brings the model up to the present, counts
 * the call and applies an injected link loss or failure before the command acts. Readings become
 * available to ReadAllWells once a Scan has run to its end, and PrepareRun withdraws them again.
 * The temperature commands and SetRunMode share the stored targets, so that a pause can hold the
 * block and a resume can set it going again.
 */
#include "external/devora/CInstanceSim.h"

#include "external/devora/DevoraClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kScanSliceMs = 100;
constexpr int kZoneSensors = 6;

// Deterministic spread of the default plate's unknowns over 1e2..1e6 copies.
double UnknownCopies(uint64_t seed, int well)
{
    // Seed and well are mixed with wrapping unsigned arithmetic, so the same pair gives the same
    // copies on each run while neighbouring wells differ widely.
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(well) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    // u lies in [0, 1) in steps of a millionth, and the exponent runs from 2 to just under 6: u =
    // 0.5 gives 10^4 copies.
    const double u = static_cast<double>(x % 1000000ull) / 1000000.0;
    return std::pow(10.0, 2.0 + 4.0 * u);
}

} // namespace

CInstanceSim::CInstanceSim(const tagInstanceConstants& constants, uint64_t seed)
    : CInstancePCR(constants), m_model(seed), m_nSeed(seed)
{
    m_model.AdvanceTo(DevoraNowMs() / 1000.0);
}

// Callers count wells from 1 and the model from 0, so well 96 becomes index 95. The range is not
// checked here.
int CInstanceSim::WellIndex(int well)
{
    return well - 1;
}

// The caller must hold m_mutex. The clock gives milliseconds and the model takes seconds, so 1500
// becomes 1.5.
void CInstanceSim::AdvanceLocked(int64_t now)
{
    m_model.AdvanceTo(now / 1000.0);
}

// A timed loss ends by itself once the clock reaches m_nLinkLostUntil. The caller must hold
// m_mutex.
bool CInstanceSim::IsLinkedLocked(int64_t now) const
{
    return m_nLinkLostUntil < 0 || now >= m_nLinkLostUntil;
}

// The caller must hold m_mutex, which is not recursive. The model advances and the count rises
// before the failure checks, so time goes on for the block during a link loss and failed calls are
// counted too.
bool CInstanceSim::Begin(const char* command)
{
    const int64_t now = DevoraNowMs();
    AdvanceLocked(now);
    ++m_commandCount[command];
    // Returning here leaves m_failOnce alone: a failure injected during a link loss waits for the
    // first call after the link is back.
    if (!IsLinkedLocked(now)) {
        return false;
    }
    m_nLinkLostUntil = -1;
    // The lookup is by the exact literal each command passes, such as "Scan". Failures add up, so
    // two FailCommandOnce calls for one name fail its next two calls.
    auto failure = m_failOnce.find(command);
    if (failure != m_failOnce.end() && failure->second > 0) {
        --failure->second;
        return false;
    }
    return true;
}

void CInstanceSim::SetWellCopies(int well, int channel, double copies)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_model.SetWellCopies(WellIndex(well), channel, copies);
}

double CInstanceSim::GetWellCopies(int well, int channel)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_model.GetWellCopies(WellIndex(well), channel);
}

void CInstanceSim::SetMeltTemperature(int channel, double tm)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_model.SetMeltTemperature(channel, tm);
}

void CInstanceSim::LoadDefaultPlate()
{
    constexpr int kFam = 0;
    constexpr int kVic = 2;
    std::lock_guard<std::mutex> guard(m_mutex);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 12; ++column) {
            // The index counts from 0 along the rows: the first well of the second row is 12,
            // which callers know as well 13.
            const int index = row * 12 + column;
            double target = 0.0;
            bool negative = column == 11;
            if (column < 2) {
                // The exponent falls by one per row, from 10^7 in row 0 to 10^1 in row 6; row 7 is
                // the negative control.
                negative = row == 7;
                target = negative ? 0.0 : std::pow(10.0, 7 - row);
            } else if (!negative) {
                target = UnknownCopies(m_nSeed, index + 1);
            }
            // All channels are emptied first, otherwise copies set earlier in a channel other than
            // the two filled below would stay in the plate.
            for (int channel = 0; channel < CPcrSimModel::kChannelCount; ++channel) {
                m_model.SetWellCopies(index, channel, 0.0);
            }
            m_model.SetWellCopies(index, kFam, target);
            m_model.SetWellCopies(index, kVic, negative ? 0.0 : 1e4);
        }
    }
}

void CInstanceSim::LoseLink(int milliseconds)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A new call replaces the earlier end time and does not extend it. The maximum value is a time
    // the clock will not reach, so such a loss lasts until RestoreLink.
    m_nLinkLostUntil = milliseconds < 0 ? std::numeric_limits<int64_t>::max() : DevoraNowMs() + milliseconds;
}

void CInstanceSim::RestoreLink()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nLinkLostUntil = -1;
}

void CInstanceSim::FailCommandOnce(const std::string& command)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_failOnce[command];
}

void CInstanceSim::SetBoxOpen(BOOL open)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nBoxOpen = open ? 1 : 0;
}

void CInstanceSim::SetQueryStateValue(int state)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nQueryState = state;
}

void CInstanceSim::SetZoneOffset(int zone, float offset)
{
    if (zone < 0 || zone >= kZoneSensors) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_zoneOffset[zone] = offset;
}

int CInstanceSim::GetRunMode()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_nRunMode;
}

// Looks at the model without going through Begin, so watching the temperature neither raises a
// command count nor uses up an injected failure, and it works during a link loss.
double CInstanceSim::GetBlockTemperatureNow()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    AdvanceLocked(DevoraNowMs());
    return m_model.GetBlockTemperature();
}

double CInstanceSim::GetLidTemperatureNow()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    AdvanceLocked(DevoraNowMs());
    return m_model.GetLidTemperature();
}

int CInstanceSim::GetCycleCount()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    AdvanceLocked(DevoraNowMs());
    return m_model.GetCycleCount();
}

int CInstanceSim::GetScanCount()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_model.GetScanCount();
}

int CInstanceSim::GetCommandCount(const std::string& command)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_commandCount.find(command);
    // Uses find because operator[] would add an entry for each name merely asked about.
    return found == m_commandCount.end() ? 0 : found->second;
}

BOOL CInstanceSim::Reinitialize()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return Begin("Reinitialize") ? TRUE : FALSE;
}

BOOL CInstanceSim::IsLinked()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Asking for the link is itself a command here: it is counted, and FailCommandOnce("IsLinked")
    // makes one call report no link.
    return Begin("IsLinked") ? TRUE : FALSE;
}

BOOL CInstanceSim::OpenInstrument()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return Begin("OpenInstrument") ? TRUE : FALSE;
}

BOOL CInstanceSim::ReadBoxState(int* state)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The null test comes before Begin, so a call with a null pointer is not counted and uses up
    // no injected failure.
    if (state == nullptr || !Begin("ReadBoxState")) {
        return FALSE;
    }
    *state = m_nBoxOpen;
    return TRUE;
}

BOOL CInstanceSim::CloseBox()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("CloseBox")) {
        return FALSE;
    }
    m_nBoxOpen = 0;
    return TRUE;
}

// Works in three parts: a check under the mutex, an unlocked wait, then the scan itself under the
// mutex again. The model records the scan at the end of the wait, with the block as it is at that
// moment.
BOOL CInstanceSim::Scan(const std::atomic<int>* stopFlag)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!Begin("Scan")) {
            return FALSE;
        }
    }
    // The optics take their scan time; the mutex is free meanwhile so the data threads
    // and the user-interface thread are not held up.
    const int64_t end = DevoraNowMs() + static_cast<int64_t>(GetScanOnceTime(1)) * 1000;
    for (int64_t now = DevoraNowMs(); now < end; now = DevoraNowMs()) {
        // The flag is looked at before each sleep of at most 100 ms. A stopped scan returns before
        // the model is touched, so ReadAllWells has no new readings despite the TRUE.
        if (stopFlag != nullptr && stopFlag->load() != 0) {
            return TRUE;
        }
        // The last slice is cut to the time left: 250 ms are slept as 100, 100 and 50.
        DevoraSleepMs(static_cast<int>(std::min<int64_t>(kScanSliceMs, end - now)));
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    const int64_t now = DevoraNowMs();
    // Begin is not called a second time, as that would count one scan as two commands. Only the
    // state of the link at the end of the wait matters here; a loss that came and went during the
    // wait passes unnoticed.
    AdvanceLocked(now);
    if (!IsLinkedLocked(now)) {
        return FALSE;
    }
    m_model.Scan();
    m_bHasScan = true;
    return TRUE;
}

BOOL CInstanceSim::SetRunMode(int mode)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("SetRunMode")) {
        return FALSE;
    }
    // Only the change into or out of a pause acts on the block; repeating the current state just
    // stores the mode again.
    if (mode == kRunModePause && !m_bPaused) {
        // A paused block holds where it is; resuming restores the targets.
        m_bPaused = true;
        std::copy(std::begin(m_fTargets), std::end(m_fTargets), std::begin(m_pausedTargets));
        if (m_model.IsBlockOn()) {
            // All three targets become the present temperature: a block at 72.5 on its way to 95
            // stays at 72.5.
            const auto now = static_cast<float>(m_model.GetBlockTemperature());
            m_model.SetBlockTargets(now, now, now, m_fRate);
        }
    } else if (mode != kRunModePause && m_bPaused) {
        m_bPaused = false;
        m_model.SetBlockTargets(m_pausedTargets[0], m_pausedTargets[1], m_pausedTargets[2], m_fRate);
    }
    m_nRunMode = mode;
    return TRUE;
}

BOOL CInstanceSim::SetDetectorGain(int gain)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("SetDetectorGain")) {
        return FALSE;
    }
    m_nGain = gain;
    return TRUE;
}

BOOL CInstanceSim::SetThermalControlMode(int mode)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("SetThermalControlMode")) {
        return FALSE;
    }
    m_nThermalMode = mode;
    return TRUE;
}

BOOL CInstanceSim::SetLidTemperature(float temperature)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("SetLidTemperature")) {
        return FALSE;
    }
    m_model.SetLidTarget(temperature);
    return TRUE;
}

BOOL CInstanceSim::SetBlockTemperature(float t1, float t2, float t3, float rate, int, void*)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("SetBlockTemperature")) {
        return FALSE;
    }
    m_fTargets[0] = t1;
    m_fTargets[1] = t2;
    m_fTargets[2] = t3;
    m_fRate = rate;
    // Without this test a temperature command during a pause would set the held block moving.
    if (!m_bPaused) {
        m_model.SetBlockTargets(t1, t2, t3, rate);
    }
    return TRUE;
}

// The heaters are simulated closed-loop: the nominal temperatures are the targets.
BOOL CInstanceSim::SetHeaterPwm(float t1, float t2, float t3, int, int, int)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("SetHeaterPwm")) {
        return FALSE;
    }
    m_fTargets[0] = t1;
    m_fTargets[1] = t2;
    m_fTargets[2] = t3;
    m_fRate = 0.0f;
    if (!m_bPaused) {
        m_model.SetBlockTargets(t1, t2, t3, 0.0f);
    }
    return TRUE;
}

BOOL CInstanceSim::PrepareRun(int, int)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!Begin("PrepareRun")) {
        return FALSE;
    }
    m_model.ResetAmplification();
    // Readings of the previous run must not pass for new ones, so ReadAllWells fails until the
    // next scan completes.
    m_bHasScan = false;
    return TRUE;
}

BOOL CInstanceSim::ReadBlockTemperature(float* temperature, int* reached)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (temperature == nullptr || !Begin("ReadBlockTemperature")) {
        return FALSE;
    }
    *temperature = static_cast<float>(m_model.GetBlockTemperature());
    if (reached != nullptr) {
        *reached = m_model.IsBlockReached(GetTempLegalGap()) ? 1 : 0;
    }
    return TRUE;
}

BOOL CInstanceSim::ReadZoneTemperatures(int count, float* zones, int* flag)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The upper limit also keeps the index into the six entries of m_zoneOffset in range.
    if (zones == nullptr || count <= 0 || count > kZoneSensors || !Begin("ReadZoneTemperatures")) {
        return FALSE;
    }
    // Two sensors per heater zone.
    for (int i = 0; i < count; ++i) {
        // Integer division pairs the sensors: 0 and 1 read zone 0, 2 and 3 zone 1, 4 and 5 zone 2.
        // The offset belongs to the single sensor, so the two of a pair can differ.
        zones[i] = static_cast<float>(m_model.GetZoneTemperature(i / 2)) + m_zoneOffset[i];
    }
    if (flag != nullptr) {
        *flag = 1;
    }
    return TRUE;
}

BOOL CInstanceSim::ReadAllWells(CUIntArray* arrays, int count)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The count has to fit both this instrument's channel list and the model's channels.
    // m_bHasScan is tested after Begin, so a read that comes too early still counts as a command.
    if (arrays == nullptr || count <= 0 || count > GetScanChannelCount() ||
        count > CPcrSimModel::kChannelCount || !Begin("ReadAllWells") || !m_bHasScan) {
        return FALSE;
    }
    for (int channel = 0; channel < count; ++channel) {
        arrays[channel].SetSize(CPcrSimModel::kWellCount);
        for (int well = 0; well < CPcrSimModel::kWellCount; ++well) {
            arrays[channel].SetAt(well, m_model.GetReading(well, channel));
        }
    }
    return TRUE;
}

int CInstanceSim::QueryState(int* state)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (state == nullptr || !Begin("QueryState")) {
        return -1;
    }
    *state = m_nQueryState;
    return 0;
}

BOOL CInstanceSim::ReadLidTemperature(float* temperature)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (temperature == nullptr || !Begin("ReadLidTemperature")) {
        return FALSE;
    }
    *temperature = static_cast<float>(m_model.GetLidTemperature());
    return TRUE;
}
