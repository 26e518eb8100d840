/*
 * Collects the properties of a stroke for Graphics, which reads them at each drawing call and
 * turns them into a Qt pen or hands width and colour to the fast stroker. The setters only store
 * what they are given, with no range checks, so the effect of a value is decided at drawing time.
 * Changing a pen therefore affects later calls only.
 */
#pragma once

// A pen of the anti-aliased drawing calls: ARGB colour, fractional width, dashes.

#include "platform/GdiplusTypes.h"

#include <vector>

namespace Gdiplus {

// Only a solid pen with flat caps and a width above 1 can take the fast route in Graphics.
class Pen
{
public:
    explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
    Status SetColor(const Color& color)
    {
        m_color = color;
        return Ok;
    }
    Status GetColor(Color* color) const
    {
        *color = m_color;
        return Ok;
    }
    Status SetWidth(REAL width)
    {
        m_width = width;
        return Ok;
    }
    REAL GetWidth() const { return m_width; }
    Status SetDashStyle(DashStyle style)
    {
        m_dashStyle = style;
        return Ok;
    }
    DashStyle GetDashStyle() const { return m_dashStyle; }
    // Dash and gap lengths in multiples of the pen width.
    Status SetDashPattern(const REAL* pattern, INT count)
    {
        // Copies the values, so the caller's array may go away afterwards. With a width of 3, the
        // pattern {2, 1} means 6 on and 3 off.
        m_dashPattern.assign(pattern, pattern + count);
        // Without this the pattern would be stored but not used; choosing another style later
        // switches it off again.
        m_dashStyle = DashStyleCustom;
        return Ok;
    }
    const std::vector<REAL>& GetDashPattern() const { return m_dashPattern; }
    Status SetLineJoin(LineJoin join)
    {
        m_lineJoin = join;
        return Ok;
    }
    LineJoin GetLineJoin() const { return m_lineJoin; }
    Status SetStartCap(LineCap cap)
    {
        m_startCap = cap;
        return Ok;
    }
    Status SetEndCap(LineCap cap)
    {
        m_endCap = cap;
        return Ok;
    }
    LineCap GetStartCap() const { return m_startCap; }
    LineCap GetEndCap() const { return m_endCap; }

private:
    Color m_color;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    std::vector<REAL> m_dashPattern;
    LineJoin m_lineJoin = LineJoinMiter;
    LineCap m_startCap = LineCapFlat;
    LineCap m_endCap = LineCapFlat;
};

} // namespace Gdiplus
