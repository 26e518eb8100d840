#pragma once

#include <vector>

// Temperature record of a run: sample times (ms of run time) and one value per
// temperature channel (0 block, 1 lid, further block zones after them).
class CTemperatureData
{
public:
    int GetChannelCount() const { return static_cast<int>(m_arrTemp.size()); }
    void SetChannelCount(int count);
    int GetDataCount() const { return static_cast<int>(m_arrTime.size()); }
    // Appends one sample; missing channel values count as 0, extra ones are dropped.
    void AddData(double timeMs, const std::vector<double>& temps);
    double GetOneTimeData(int index) const;
    double GetOneTempData(int channel, int index) const;
    double GetLastTime() const { return m_arrTime.empty() ? 0.0 : m_arrTime.back(); }
    void RemoveAll();

    const std::vector<double>& Times() const { return m_arrTime; }
    const std::vector<double>& Channel(int channel) const { return m_arrTemp[channel]; }
    void SetChannelData(int channel, const std::vector<double>& values) { m_arrTemp[channel] = values; }
    void SetTimes(const std::vector<double>& times) { m_arrTime = times; }

    bool operator==(const CTemperatureData& other) const = default;

private:
    std::vector<double> m_arrTime;
    std::vector<std::vector<double>> m_arrTemp;
};
