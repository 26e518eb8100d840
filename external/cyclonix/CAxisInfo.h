#pragma once

// The range of a chart's two axes.
class CAxisInfo
{
public:
    double m_dXMin = 0.0;
    double m_dXMax = 0.0;
    double m_dYMin = 0.0;
    double m_dYMax = 0.0;

    CAxisInfo() = default;
    CAxisInfo(double xMin, double xMax, double yMin, double yMax)
        : m_dXMin(xMin), m_dXMax(xMax), m_dYMin(yMin), m_dYMax(yMax)
    {
    }

    bool operator==(const CAxisInfo& other) const = default;

    // The same range in the units of a logarithmic y view: y ends become log10 where
    // positive; a non-positive end keeps its value. x is unchanged.
    CAxisInfo CalculateLogValaue() const;
};
