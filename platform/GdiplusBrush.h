/*
 * Describes how a shape is to be filled, without painting anything itself. A brush only stores
 * colours and, for a gradient, the line along which they change; the fill methods of Graphics read
 * these back through the getters and build a Qt brush from them. Every gradient constructor
 * reduces its input to a start and an end point, so readers need not know which one was used.
 */
#pragma once

// Brushes of the anti-aliased drawing calls: solid, and linear gradients between two colours.
// The two kinds share the Brush base the drawing calls take, so they live together here.

#include "platform/GdiplusTypes.h"

namespace Gdiplus {

class Brush
{
public:
    // Being virtual, it also makes the class polymorphic, which the dynamic_cast in ToQBrush needs
    // to tell the kinds apart.
    virtual ~Brush() = default;
};

class SolidBrush : public Brush
{
public:
    explicit SolidBrush(const Color& color) : m_color(color) {}
    Status GetColor(Color* color) const
    {
        *color = m_color;
        return Ok;
    }
    Status SetColor(const Color& color)
    {
        m_color = color;
        return Ok;
    }

private:
    Color m_color;
};

class LinearGradientBrush : public Brush
{
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2)
        : m_start(point1), m_end(point2), m_color1(color1), m_color2(color2)
    {
    }
    LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2)
        : LinearGradientBrush(PointF(static_cast<REAL>(point1.X), static_cast<REAL>(point1.Y)),
                              PointF(static_cast<REAL>(point2.X), static_cast<REAL>(point2.Y)), color1,
                              color2)
    {
    }
    // Turns the mode into a gradient line. For a rectangle at (10, 20) of size 100 x 50,
    // horizontal runs from (10, 20) to (110, 20), vertical to (10, 70), forward diagonal to (110,
    // 70), and backward diagonal from (110, 20) to (10, 70).
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode)
        : m_color1(color1), m_color2(color2)
    {
        m_start = PointF(rect.X, rect.Y);
        switch (mode) {
        case LinearGradientModeHorizontal:
            m_end = PointF(rect.X + rect.Width, rect.Y);
            break;
        case LinearGradientModeVertical:
            m_end = PointF(rect.X, rect.Y + rect.Height);
            break;
        case LinearGradientModeForwardDiagonal:
            m_end = PointF(rect.X + rect.Width, rect.Y + rect.Height);
            break;
        case LinearGradientModeBackwardDiagonal:
            // The one mode that starts at the top right, so it replaces the start set above.
            m_start = PointF(rect.X + rect.Width, rect.Y);
            m_end = PointF(rect.X, rect.Y + rect.Height);
            break;
        }
    }
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode)
        : LinearGradientBrush(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y),
                                    static_cast<REAL>(rect.Width), static_cast<REAL>(rect.Height)),
                              color1, color2, mode)
    {
    }
    Status SetWrapMode(WrapMode mode)
    {
        m_wrapMode = mode;
        return Ok;
    }
    WrapMode GetWrapMode() const { return m_wrapMode; }
    PointF GetStart() const { return m_start; }
    PointF GetEnd() const { return m_end; }
    Color GetColor1() const { return m_color1; }
    Color GetColor2() const { return m_color2; }

private:
    PointF m_start;
    PointF m_end;
    Color m_color1;
    Color m_color2;
    // Unless changed, the colours start again from the first one past the end point.
    WrapMode m_wrapMode = WrapModeTile;
};

} // namespace Gdiplus
