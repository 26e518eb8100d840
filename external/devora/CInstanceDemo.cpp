/*
 * Answers instrument commands with constant values and no device behind them: each reader checks
 * its arguments, fills its outputs and reports success. The well count is the one setting that
 * shapes a reading; InitDemoData stores it under m_mutex and ReadAllWells sizes its arrays from it
 * under the same mutex.
 */
#include "external/devora/CInstanceDemo.h"

namespace {

constexpr int kMaxDemoWells = 384;
constexpr float kDemoTemperature = 25.0f;

} // namespace

CInstanceDemo::CInstanceDemo(const CString& userName)
    : CInstancePCR(tagInstanceConstants::Defaults(CString(), CString())), m_strUser(userName)
{
}

BOOL CInstanceDemo::InitDemoData(int wells)
{
    // A rejected count leaves the stored one as it was, which is 96 until the first successful
    // call.
    if (wells <= 0 || wells > kMaxDemoWells) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nWells = wells;
    return TRUE;
}

BOOL CInstanceDemo::ReadBoxState(int* state)
{
    if (state == nullptr) {
        return FALSE;
    }
    *state = 0;
    return TRUE;
}

BOOL CInstanceDemo::ReadBlockTemperature(float* temperature, int* reached)
{
    if (temperature == nullptr) {
        return FALSE;
    }
    *temperature = kDemoTemperature;
    if (reached != nullptr) {
        *reached = 1;
    }
    return TRUE;
}

BOOL CInstanceDemo::ReadZoneTemperatures(int count, float* zones, int* flag)
{
    if (zones == nullptr || count <= 0) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        zones[i] = kDemoTemperature;
    }
    if (flag != nullptr) {
        *flag = 0;
    }
    return TRUE;
}

BOOL CInstanceDemo::ReadAllWells(CUIntArray* arrays, int count)
{
    if (arrays == nullptr || count <= 0 || count > GetScanChannelCount()) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    for (int channel = 0; channel < count; ++channel) {
        arrays[channel].SetSize(m_nWells);
        for (int well = 0; well < m_nWells; ++well) {
            // The value depends on the channel alone, so channel 0 reads 1000 in each well and
            // channel 2 reads 1200.
            arrays[channel].SetAt(well, 1000u + 100u * static_cast<UINT>(channel));
        }
    }
    return TRUE;
}

int CInstanceDemo::QueryState(int* state)
{
    if (state == nullptr) {
        return -1;
    }
    *state = 0;
    return 0;
}

BOOL CInstanceDemo::ReadLidTemperature(float* temperature)
{
    if (temperature == nullptr) {
        return FALSE;
    }
    *temperature = kDemoTemperature;
    return TRUE;
}
