/*
 * Collects lines, arcs and curves into figures for drawing or filling. Successive open pieces join
 * into one figure until StartFigure or CloseFigure ends it, or a closed shape is added. The
 * accumulated path lives in PathData, which is reached through Data.
 */
#pragma once

// A path of lines, arcs and curves, in figures. Angles are in degrees, clockwise from the
// x axis (y grows downwards), as the program's drawing code gives them.

#include "platform/GdiplusTypes.h"

#include <memory>

namespace Gdiplus {

// Left incomplete so that users of this header do not need the Qt path type behind it.
struct PathData;

class GraphicsPath
{
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    ~GraphicsPath();
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddLine(const PointF& pt1, const PointF& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
    Status AddLines(const PointF* points, INT count);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height)
    {
        return AddEllipse(RectF(x, y, width, height));
    }
    // Needs at least three points and closes itself.
    Status AddPolygon(const PointF* points, INT count);
    Status AddCurve(const PointF* points, INT count, REAL tension = 0.5f);
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status Reset();
    Status GetBounds(RectF* bounds) const;
    Status SetFillMode(FillMode fillMode);

    // Gives write access even through a const path, and the reference lasts only as long as this
    // object.
    PathData& Data() const { return *m_data; }

private:
    // Every open piece calls this with its first point before adding the rest.
    void ConnectTo(REAL x, REAL y);
    std::unique_ptr<PathData> m_data;
};

} // namespace Gdiplus
