/*
 * Spreads a step's temperature linearly over the plate columns; each output is optional and
 * skipped when null.
 */
#include "external/cyclonix/CStepItemInfo.h"

void CStepItemInfo::GetStepGradientInfo(float columns[kGradientColumns], float* lower, float* upper,
                                        float* step) const
{
    const float low = m_fTemperature;
    const float high = m_bGradient != 0 ? m_fGradientUpper : m_fTemperature;
    // Twelve columns have eleven gaps: 50 to 90 degrees gives about 3.64 per column. Without a
    // gradient it is 0.
    const float increment = (high - low) / static_cast<float>(kGradientColumns - 1);
    if (columns != nullptr) {
        for (int column = 0; column < kGradientColumns; ++column) {
            columns[column] = low + increment * static_cast<float>(column);
        }
    }
    if (lower != nullptr) {
        *lower = low;
    }
    if (upper != nullptr) {
        *upper = high;
    }
    if (step != nullptr) {
        *step = increment;
    }
}
