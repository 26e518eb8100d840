#pragma once

#include <span>
#include <vector>

// Values of every well and channel over one axis (cycles or melt points), stored
// well-major so that one curve is a contiguous span.
class CCurveArray
{
public:
    CCurveArray() = default;
    CCurveArray(int wells, int channels, int points, double fill = 0.0);

    void Resize(int wells, int channels, int points, double fill = 0.0);
    void Fill(double value);

    int GetWellCount() const { return m_nWells; }
    int GetChannelCount() const { return m_nChannels; }
    int GetPointCount() const { return m_nPoints; }
    bool Contains(int well, int channel) const;

    std::span<double> Curve(int well, int channel);
    std::span<const double> Curve(int well, int channel) const;

private:
    int m_nWells = 0;
    int m_nChannels = 0;
    int m_nPoints = 0;
    std::vector<double> m_values;
};
