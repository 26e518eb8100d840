/*
 * Stores and formats the results for one target. A calculated quantity travels with a flag, so
 * that a stored 0 or negative value stays distinct from no value; setting, resetting, reading and
 * formatting it all respect that flag.
 */
#include "external/cyclonix/CDyeTargetInfo.h"

#include "external/cyclonix/CyclonixFormat.h"

void CDyeTargetInfo::SetQuantity(double value, int decimals)
{
    m_dQuantity = value;
    m_nQuantityDecimals = decimals;
}

void CDyeTargetInfo::SetCalcValue(int kind, double value)
{
    // An unknown kind changes nothing here and reads back as 0 in GetCalcValue.
    switch (kind) {
    case CALC_CT:
        m_dCt = value;
        break;
    case CALC_TM1:
        m_dTm1 = value;
        break;
    case CALC_TM2:
        m_dTm2 = value;
        break;
    case CALC_QUANTITY:
        m_dCalcQuantity = value;
        m_bHasCalcQuantity = 1;
        break;
    default:
        break;
    }
}

double CDyeTargetInfo::GetCalcValue(int kind) const
{
    switch (kind) {
    case CALC_CT:
        return m_dCt;
    case CALC_TM1:
        return m_dTm1;
    case CALC_TM2:
        return m_dTm2;
    case CALC_QUANTITY:
        return m_bHasCalcQuantity != 0 ? m_dCalcQuantity : 0.0;
    default:
        return 0.0;
    }
}

void CDyeTargetInfo::ResetCalculatedQuantity()
{
    m_dCalcQuantity = 0.0;
    m_bHasCalcQuantity = 0;
}

void CDyeTargetInfo::ResetResults()
{
    m_dCt = 0.0;
    // With no Ct left the target counts as negative, the same state as a newly constructed one.
    m_bNegative = 1;
    m_dTm1 = 0.0;
    m_dTm2 = 0.0;
    ResetCalculatedQuantity();
}

CString CDyeTargetInfo::GetCalculatedQuantityString(int digits) const
{
    if (m_bHasCalcQuantity == 0) {
        return CString();
    }
    // The test covers any negative quantity, not just -1; a stored 0 goes on to be formatted as a
    // number.
    if (m_dCalcQuantity < 0.0) {
        return CString(u"N/A");
    }
    return FormatTrimmedNumber(m_dCalcQuantity, digits);
}

CString CDyeTargetInfo::GetQuantityString(int digits) const
{
    return FormatTrimmedNumber(m_dQuantity, digits);
}

CString CDyeTargetInfo::GetTm1String() const
{
    if (m_dTm1 <= 0.0) {
        return CString();
    }
    CString text;
    text.Format(u"%.2lf", m_dTm1);
    return text;
}
