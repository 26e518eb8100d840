/*
 * Holds all curves in one flat vector, ordered by well, then channel, then point, so that a curve
 * can be handed out as a contiguous span without copying.
 */
#include "external/cyclonix/CCurveArray.h"

#include <algorithm>
#include <cstddef>

CCurveArray::CCurveArray(int wells, int channels, int points, double fill)
{
    Resize(wells, channels, points, fill);
}

// Every old value is overwritten with fill, and spans taken earlier must not be used afterwards.
// Negative sizes count as 0.
void CCurveArray::Resize(int wells, int channels, int points, double fill)
{
    m_nWells = std::max(wells, 0);
    m_nChannels = std::max(channels, 0);
    m_nPoints = std::max(points, 0);
    m_values.assign(static_cast<std::size_t>(m_nWells) * m_nChannels * m_nPoints, fill);
}

void CCurveArray::Fill(double value)
{
    std::fill(m_values.begin(), m_values.end(), value);
}

bool CCurveArray::Contains(int well, int channel) const
{
    return well >= 0 && well < m_nWells && channel >= 0 && channel < m_nChannels;
}

std::span<double> CCurveArray::Curve(int well, int channel)
{
    if (!Contains(well, channel)) {
        return {};
    }
    // With 6 channels and 40 points, well 2, channel 1 starts at (2 * 6 + 1) * 40 = 520.
    const std::size_t first = (static_cast<std::size_t>(well) * m_nChannels + channel) * m_nPoints;
    return {m_values.data() + first, static_cast<std::size_t>(m_nPoints)};
}

std::span<const double> CCurveArray::Curve(int well, int channel) const
{
    if (!Contains(well, channel)) {
        return {};
    }
    const std::size_t first = (static_cast<std::size_t>(well) * m_nChannels + channel) * m_nPoints;
    return {m_values.data() + first, static_cast<std::size_t>(m_nPoints)};
}
