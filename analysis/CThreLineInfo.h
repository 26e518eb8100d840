#pragma once

#include "platform/Colors.h"
#include "platform/Geometry.h"

// One threshold line of a chart. Its layout is shared with modules built against the program
// (through CChanThreInfo), so the fields keep this order.
class CThreLineInfo
{
public:
    int m_nY = 1; // pixel row, recomputed from the value while m_bRecompute is set
    int m_nPenWidth = 2;
    int m_nSecondWidth = 4; // kept and copied; the drawing does not use it
    int m_nHitMargin = 2;   // half height of the hit rectangle above the line
    ARGB m_colour = 0xFF000000;
    RECT m_hitRect{0, 0, 0, 0};
    int m_bDragging = 0;
    int m_bVisible = 1;
    int m_bRecompute = 1;
    double m_dManualValue = 1.0; // in the chart's y units
    double m_dAutoValue = 0.1;
    int m_bAuto = 1;

    // The value the line sits at: the automatic one while the automatic flag is set.
    double Value() const { return m_bAuto != 0 ? m_dAutoValue : m_dManualValue; }
};
