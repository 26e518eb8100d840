/*
 * Stores the pen's attributes and marks it created.
 */
#include "platform/CPen.h"

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    m_nStyle = nPenStyle;
    m_nWidth = nWidth;
    m_crColor = crColor;
    MarkCreated();
    return TRUE;
}
