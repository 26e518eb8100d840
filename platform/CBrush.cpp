/*
 * Makes the brush solid in the given colour, ending any hollow state.
 */
#include "platform/CBrush.h"

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    m_crColor = crColor;
    m_bHollow = false;
    MarkCreated();
    return TRUE;
}
