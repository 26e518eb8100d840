/*
 * A brush is just a colour and a hollow flag, both public; creating it solid sets the two
 * together.
 */
#pragma once

#include "platform/CGdiObject.h"
#include "platform/Colors.h"

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }

    COLORREF m_crColor = 0;
    // The stock hollow brush paints nothing.
    bool m_bHollow = false;
};
