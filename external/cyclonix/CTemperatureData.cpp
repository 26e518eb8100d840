/*
 * Stores samples as one time series plus one temperature series per channel, kept equally long so
 * that one index fits all of them.
 */
#include "external/cyclonix/CTemperatureData.h"

#include <algorithm>
#include <cmath>

void CTemperatureData::SetChannelCount(int count)
{
    count = std::max(count, 0);
    // Added channels get 0.0 for the samples already stored; a smaller count drops the last
    // channels.
    m_arrTemp.resize(static_cast<size_t>(count), std::vector<double>(m_arrTime.size(), 0.0));
}

void CTemperatureData::AddData(double timeMs, const std::vector<double>& temps)
{
    m_arrTime.push_back(timeMs);
    for (size_t channel = 0; channel < m_arrTemp.size(); ++channel) {
        // Missing temperatures become 0.0 and surplus ones are ignored.
        m_arrTemp[channel].push_back(channel < temps.size() ? temps[channel] : 0.0);
    }
}

double CTemperatureData::GetOneTimeData(int index) const
{
    return index >= 0 && index < GetDataCount() ? m_arrTime[index] : NAN;
}

double CTemperatureData::GetOneTempData(int channel, int index) const
{
    if (channel < 0 || channel >= GetChannelCount() || index < 0 || index >= GetDataCount()) {
        return NAN;
    }
    return m_arrTemp[channel][index];
}

void CTemperatureData::RemoveAll()
{
    m_arrTime.clear();
    // The channels themselves stay, ready for AddData.
    for (auto& channel : m_arrTemp) {
        channel.clear();
    }
}
