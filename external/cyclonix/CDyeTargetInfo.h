#pragma once

#include "external/cyclonix/CyclonixTypes.h"

// One target read in one dye channel of a well: what the user set up (dye, target,
// selection, known quantity) and what the analysis stored (Ct, negative flag, Tm,
// calculated quantity).
class CDyeTargetInfo
{
public:
    enum eCalculateValueType
    {
        CALC_CT = 0,
        CALC_TM1 = 1,
        CALC_TM2 = 2,
        CALC_QUANTITY = 3,
    };

    int m_nChannelNo = 0; // counted from 1
    int m_bSelected = 0;
    CString m_strDyeName;
    CString m_strTargetName;
    COLORREF m_clrTarget = 0;
    double m_dQuantity = 0.0;
    int m_nQuantityDecimals = 0;
    // Ct in 1-based cycle units; below 1 means no Ct.
    double m_dCt = 0.0;
    int m_bNegative = 1;
    // Melt temperatures; 0 means none.
    double m_dTm1 = 0.0;
    double m_dTm2 = 0.0;
    // Calculated quantity: "no value" is distinct from -1 (the analysis found none).
    double m_dCalcQuantity = 0.0;
    int m_bHasCalcQuantity = 0;

    int GetBeSelected() const { return m_bSelected; }
    void SetBeSelected(int selected) { m_bSelected = selected != 0 ? 1 : 0; }
    CString GetDyeName() const { return m_strDyeName; }
    void SetDyeName(const CString& dye) { m_strDyeName = dye; }
    CString GetTargetName() const { return m_strTargetName; }
    void SetTargetName(const CString& target) { m_strTargetName = target; }
    COLORREF GetTargetColor() const { return m_clrTarget; }
    void SetTargetColor(COLORREF color) { m_clrTarget = color; }
    int GetChannelNo() const { return m_nChannelNo; }
    void SetChannelNo(int channelNo) { m_nChannelNo = channelNo; }

    void SetQuantity(double value, int decimals);
    double GetQuantity() const { return m_dQuantity; }
    int GetQuanIDPD() const { return m_nQuantityDecimals; }

    void SetCalcValue(int kind, double value);
    double GetCalcValue(int kind) const;
    void ResetCalculatedQuantity();
    // Clears everything the analysis wrote, keeping the set-up.
    void ResetResults();

    // "" when none, "N/A" for -1, else fixed point with `digits` decimals, trailing zeros trimmed.
    CString GetCalculatedQuantityString(int digits) const;
    CString GetQuantityString(int digits) const;
    CString GetTm1String() const;
};
