#pragma once

#include "platform/CRect.h"
#include "platform/CString.h"

// One step of a protocol segment. The rectangles are where the protocol view last
// drew the step; they travel with copies but are not protocol data.
class CStepItemInfo
{
public:
    enum eCollectMode
    {
        COLLECT_NONE = 1,
        COLLECT_ONCE = 2, // once per cycle
        COLLECT_ALL = 3,  // at every melt increment
    };
    static constexpr int kGradientColumns = 12;

    int m_bSelected = 0;
    int m_bGradient = 0;
    float m_fTemperature = 50.0f; // lower end of the gradient when the gradient is on
    float m_fGradientUpper = 90.0f;
    int m_nHoldSec = 10;
    float m_fRampRate = 4.0f; // degrees per second
    int m_nCollectMode = COLLECT_NONE;
    float m_fTempIncrement = 0.5f; // between scans of an all-points step
    CRect m_rcTempLabel;
    CRect m_rcPlateau;
    CRect m_rcHoldLabel;
    CRect m_rcCamera;
    CString m_strStepName;

    int GetBeNoneCollect() const { return m_nCollectMode == COLLECT_NONE ? 1 : 0; }
    int GetBeCollect() const { return m_nCollectMode == COLLECT_ONCE ? 1 : 0; }
    int GetBeCollectAll() const { return m_nCollectMode == COLLECT_ALL ? 1 : 0; }
    void SetCollect() { m_nCollectMode = COLLECT_ONCE; }
    void SetCollectAll() { m_nCollectMode = COLLECT_ALL; }
    void SetNoneCollect() { m_nCollectMode = COLLECT_NONE; }

    // Temperatures of the twelve plate columns (linear from the lower to the upper end,
    // all equal without a gradient), plus the lower end, upper end and step between columns.
    void GetStepGradientInfo(float columns[kGradientColumns], float* lower, float* upper, float* step) const;
};
