/*
 * Builds figures as a QPainterPath held in PathData. Lines, arcs, Beziers and curves enter through
 * ConnectTo, which reads figureOpen to decide between starting a figure and joining on to the last
 * point. Rectangles, ellipses and polygons are complete figures and clear that flag, so the next
 * open piece starts afresh. Curves first pass through CardinalBezierPoints, which turns the points
 * into Bezier control points.
 */
#include "platform/GraphicsPath.h"

#include "platform/GdiplusData.h"

#include <cmath>

namespace Gdiplus {

namespace {

// Closer than this, two points of a figure are one: the difference is rounding in the trig.
constexpr double kSamePoint = 1e-3;

// Moves the path's end on to the point when both axes differ by less than kSamePoint, otherwise
// draws a line there. From (10, 5), a point at (10.0004, 5) shifts the end, while (10.002, 5) adds
// a line. The path must already hold an element, since the last one is addressed by index.
void SnapOrLineTo(PathData& data, const QPointF& point)
{
    QPainterPath& path = data.path;
    const QPointF current = path.currentPosition();
    if (std::abs(current.x() - point.x()) < kSamePoint && std::abs(current.y() - point.y()) < kSamePoint) {
        // After a curve the last element is its end point, so the control points stay where they
        // are. Moving the end, not dropping the new point, lets the next piece begin at exactly
        // its own coordinates.
        path.setElementPositionAt(path.elementCount() - 1, point.x(), point.y());
        return;
    }
    path.lineTo(point);
}

} // namespace

const GUID FrameDimensionTime{0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, void*)
{
    // The token may be null; a caller that passes one gets a nonzero value back.
    if (token) {
        *token = 1;
    }
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

// Fills result with the start point followed by three entries for each segment: two control points
// and the end point. Fewer than two points give an empty result. The two vectors must be different
// objects, because result is cleared before the points are read.
void CardinalBezierPoints(const std::vector<QPointF>& points, REAL tension, bool closed,
                          std::vector<QPointF>& result)
{
    // Each segment P[i]..P[i+1] becomes a Bezier whose control points follow the chord of the
    // neighbours; the reference renderer scales that chord by 0.3 x tension. Open curves repeat
    // their end points as neighbours.
    const size_t n = points.size();
    result.clear();
    if (n < 2) {
        return;
    }
    // Tension 0.5 gives 0.15. For the open points (0,0), (10,0), (20,10), the first segment's
    // neighbours are (0,0) and (20,10), so its control points are (1.5, 0) and (7, -1.5).
    const double scale = 0.3 * tension;
    auto at = [&](long i) -> QPointF {
        if (closed) {
            // The remainder of a negative number is negative in C++, so n is added and the
            // remainder taken again: with four points, index -1 becomes 3 and index 5 becomes 1.
            return points[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                              static_cast<long>(n))];
        }
        return points[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
    };
    // A closed curve has one more segment, from the last point back to the first. Four points make
    // 4 segments and 13 entries when closed, 3 segments and 10 entries when open.
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    result.reserve(static_cast<size_t>(3 * segments + 1));
    result.push_back(points[0]);
    for (long i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        result.push_back(p1 + (p2 - p0) * scale);
        result.push_back(p2 - (p3 - p1) * scale);
        result.push_back(p2);
    }
}

std::vector<QPointF> CardinalBezierPoints(const std::vector<QPointF>& points, REAL tension, bool closed)
{
    std::vector<QPointF> result;
    CardinalBezierPoints(points, tension, closed, result);
    return result;
}

GraphicsPath::GraphicsPath(FillMode fillMode) : m_data(std::make_unique<PathData>())
{
    SetFillMode(fillMode);
}

// Defined here, where PathData is a complete type, as the unique_ptr needs that to delete it.
GraphicsPath::~GraphicsPath() = default;

void GraphicsPath::ConnectTo(REAL x, REAL y)
{
    // Inside a figure each new piece is joined to the last point by a line; not by a line of
    // rounding-error length, whose direction is noise and whose joins the pen draws as blobs.
    if (m_data->figureOpen) {
        SnapOrLineTo(*m_data, QPointF(x, y));
    } else {
        m_data->path.moveTo(x, y);
        // Remembered only when a figure begins, so that CloseFigure can bring the end back to it.
        m_data->figureStart = QPointF(x, y);
    }
    m_data->figureOpen = true;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    ConnectTo(x1, y1);
    m_data->path.lineTo(x2, y2);
    return Ok;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2)
{
    return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                   static_cast<REAL>(y2));
}

Status GraphicsPath::AddLines(const PointF* points, INT count)
{
    // Checked before the path is touched, so a refused call leaves the current figure as it was.
    if (!points || count < 2) {
        return InvalidParameter;
    }
    ConnectTo(points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) {
        m_data->path.lineTo(points[i].X, points[i].Y);
    }
    return Ok;
}

// Start 0 and sweep 90 in the box (0, 0, 100, 100) run from (100, 50) down to (50, 100). Both
// angles are negated for Qt. An empty or negative box is refused.
Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    if (width <= 0 || height <= 0) {
        return InvalidParameter;
    }
    const QRectF box(x, y, width, height);
    // Qt counts angles counter-clockwise; ours run clockwise on screen.
    // The arc is built apart and its curves appended, so that it joins the figure at exactly its
    // own first point.
    QPainterPath arc;
    // Without this move, arcTo would first draw a line from the new path's origin to the arc.
    arc.arcMoveTo(box, -startAngle);
    arc.arcTo(box, -startAngle, -sweepAngle);
    const QPointF first = arc.elementAt(0);
    ConnectTo(static_cast<REAL>(first.x()), static_cast<REAL>(first.y()));
    for (int i = 1; i < arc.elementCount(); ++i) {
        const QPainterPath::Element element = arc.elementAt(i);
        // Qt stores a cubic as three consecutive elements, so two more are read here and skipped
        // below.
        if (element.type == QPainterPath::CurveToElement && i + 2 < arc.elementCount()) {
            m_data->path.cubicTo(element, arc.elementAt(i + 1), arc.elementAt(i + 2));
            i += 2;
        } else if (element.type == QPainterPath::LineToElement) {
            // A line here is arcTo joining its own start, which can differ from the arcMoveTo
            // point by rounding.
            SnapOrLineTo(*m_data, element);
        }
    }
    return Ok;
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return AddArc(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                  static_cast<REAL>(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4)
{
    ConnectTo(pt1.X, pt1.Y);
    m_data->path.cubicTo(pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y);
    return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    m_data->path.addRect(rect.X, rect.Y, rect.Width, rect.Height);
    // The rectangle is a closed figure of its own. An open figure before it stays unclosed, and
    // the next piece begins a new one.
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddRectangle(const Rect& rect)
{
    return AddRectangle(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y),
                              static_cast<REAL>(rect.Width), static_cast<REAL>(rect.Height)));
}

Status GraphicsPath::AddEllipse(const RectF& rect)
{
    m_data->path.addEllipse(rect.X, rect.Y, rect.Width, rect.Height);
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count)
{
    if (!points || count < 3) {
        return InvalidParameter;
    }
    m_data->path.moveTo(points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) {
        m_data->path.lineTo(points[i].X, points[i].Y);
    }
    m_data->path.closeSubpath();
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddCurve(const PointF* points, INT count, REAL tension)
{
    if (!points || count < 2) {
        return InvalidParameter;
    }
    std::vector<QPointF> through;
    for (INT i = 0; i < count; ++i) {
        through.emplace_back(points[i].X, points[i].Y);
    }
    const auto bezier = CardinalBezierPoints(through, tension, false);
    ConnectTo(static_cast<REAL>(bezier[0].x()), static_cast<REAL>(bezier[0].y()));
    // The entries number three per segment plus one, so the steps come out even: three points give
    // seven entries, with curves at 1 and 4. At least two points were required above, so the first
    // entry exists.
    for (size_t i = 1; i + 2 < bezier.size(); i += 3) {
        m_data->path.cubicTo(bezier[i], bezier[i + 1], bezier[i + 2]);
    }
    return Ok;
}

// Adds nothing to the path; the next piece moves instead of joining, and the figure before it gets
// no closing line.
Status GraphicsPath::StartFigure()
{
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    // A figure that ends a rounding error away from its start closes without a sliver of a line.
    if (m_data->figureOpen && m_data->path.elementCount() > 1) {
        // An end at (0.0005, 0) with the start at (0, 0) is moved on to the start; one farther
        // away gets a real closing line.
        SnapOrLineTo(*m_data, m_data->figureStart);
    }
    m_data->path.closeSubpath();
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::CloseAllFigures()
{
    return CloseFigure();
}

Status GraphicsPath::Reset()
{
    // A new QPainterPath has the odd-even rule, so the chosen rule is carried over by hand.
    const Qt::FillRule rule = m_data->path.fillRule();
    m_data->path = QPainterPath();
    m_data->path.setFillRule(rule);
    m_data->figureOpen = false;
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds) const
{
    if (!bounds) {
        return InvalidParameter;
    }
    // The bounds are those of the outline itself; the width of a pen is not counted.
    const QRectF box = m_data->path.boundingRect();
    *bounds = RectF(static_cast<REAL>(box.x()), static_cast<REAL>(box.y()), static_cast<REAL>(box.width()),
                    static_cast<REAL>(box.height()));
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillMode)
{
    m_data->path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Ok;
}

} // namespace Gdiplus
