/*
 * A pen held as plain style, width and colour fields; the defaults describe a solid black pen one
 * unit wide, not yet created.
 */
#pragma once

#include "platform/CGdiObject.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }

    int m_nStyle = PS_SOLID;
    int m_nWidth = 1;
    COLORREF m_crColor = 0;
};
