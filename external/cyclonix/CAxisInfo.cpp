/*
 * Converts a copy, leaving the original axis linear; a y end of 1000 becomes 3.
 */
#include "external/cyclonix/CAxisInfo.h"

#include <cmath>

CAxisInfo CAxisInfo::CalculateLogValaue() const
{
    CAxisInfo log = *this;
    if (m_dYMin > 0.0) {
        log.m_dYMin = std::log10(m_dYMin);
    }
    if (m_dYMax > 0.0) {
        log.m_dYMax = std::log10(m_dYMax);
    }
    return log;
}
