#pragma once

#include "platform/CString.h"

#include <vector>

// Turbidity calibration: per dye, whether the turbidity channel corrects it, how many
// pre-cycles set the reference and by what ratio.
class CCalibrateParaTurbidity
{
public:
    struct tagItem
    {
        CString strDye;
        int nChannel = 0; // counted from 1
        int bUse = 0;
        int nAheadCycle = 3;
        float fAdjustRatio = 1.0f;

        bool operator==(const tagItem& other) const = default;
    };

    std::vector<tagItem> m_arrItem;
    float m_fCurveJudgeValue = 0.0f;

    bool operator==(const CCalibrateParaTurbidity& other) const = default;

    // Adds a dye or updates its channel.
    void SetDye(const CString& dye, int channel);
    int GetParaCount() const { return static_cast<int>(m_arrItem.size()); }
    CString GetDye(int index) const;
    // Channel of the dye, -1 when the dye has no entry.
    int GetChannel(const CString& dye) const;
    int UseCalibrate(const CString& dye) const;
    void EnableUseCalibrate(const CString& dye, int on);
    int GetAheadCycle(const CString& dye) const;
    void SetAheadCycle(const CString& dye, int cycles);
    float GetAdjustRatio(const CString& dye) const;
    void SetAdjustRatio(const CString& dye, float ratio);

private:
    tagItem* Find(const CString& dye);
    const tagItem* Find(const CString& dye) const;
};
