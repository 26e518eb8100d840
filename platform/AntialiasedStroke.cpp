#include "platform/AntialiasedStroke.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

struct Segment
{
    double x0, y0, dx, dy, length, inverseLengthSquared, inverseLength;
    double Along(double px, double py) const { return ((px - x0) * dx + (py - y0) * dy) * inverseLengthSquared; }
    double Across(double px, double py) const { return std::abs((px - x0) * dy - (py - y0) * dx) * inverseLength; }
    double FromEnd(double px, double py, double along) const
    {
        const double t = along < 0 ? 0 : 1;
        return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
    }
};

Segment MakeSegment(const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double ls = dx * dx + dy * dy;
    const double l = std::sqrt(ls);
    return {a.x(), a.y(), dx, dy, l, 1 / ls, 1 / l};
}

// x * a / 255 for the four bytes of x at once.
inline quint32 ByteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

struct Canvas
{
    uchar* bits;
    qsizetype stride;
    int width, height;
    quint32 source; // premultiplied ARGB

    void Blend(int x, int y, double coverage) const
    {
        quint32* pixel = reinterpret_cast<quint32*>(bits + y * stride) + x;
        const quint32 s = ByteMul(source, static_cast<quint32>(coverage * 255.0 + 0.5));
        *pixel = s + ByteMul(*pixel, 255 - (s >> 24));
    }
};

// Each pixel belongs to the segment whose span along the line holds it; at a joint the earlier
// segment takes both the gap outside a bend and the overlap inside it, so nothing is blended twice.
void StrokeSegment(const Canvas& canvas, const std::vector<Segment>& segments, size_t k, double half, double offset)
{
    const Segment& s = segments[k];
    const Segment* before = k > 0 ? &segments[k - 1] : nullptr;
    const Segment* after = k + 1 < segments.size() ? &segments[k + 1] : nullptr;
    const double reach = half + 0.5;
    const double minX = std::min(s.x0, s.x0 + s.dx) - reach, maxX = std::max(s.x0, s.x0 + s.dx) + reach;
    const double minY = std::min(s.y0, s.y0 + s.dy) - reach, maxY = std::max(s.y0, s.y0 + s.dy) + reach;
    const int left = std::max(0, static_cast<int>(std::floor(minX - offset)));
    const int right = std::min(canvas.width - 1, static_cast<int>(std::ceil(maxX - offset)));
    const int top = std::max(0, static_cast<int>(std::floor(minY - offset)));
    const int bottom = std::min(canvas.height - 1, static_cast<int>(std::ceil(maxY - offset)));
    if (left > right || top > bottom)
        return;
    const double nearStart = reach * s.inverseLength;
    auto visit = [&](int x, int y) {
        const double px = x + offset, py = y + offset;
        const double along = s.Along(px, py);
        double distance;
        double coverage = 1;
        if (along < 0) {
            if (before)
                return;
            distance = s.Across(px, py);
            coverage = std::clamp(0.5 + along * s.length, 0.0, 1.0);
        } else if (along >= 1) {
            if (after) {
                if (after->Along(px, py) >= 0)
                    return;
                distance = s.FromEnd(px, py, along);
            } else {
                distance = s.Across(px, py);
                coverage = std::clamp(0.5 - (along - 1) * s.length, 0.0, 1.0);
            }
        } else {
            if (before && along < nearStart) {
                const double previous = before->Along(px, py);
                if (previous >= 0 && previous < 1)
                    return;
            }
            distance = s.Across(px, py);
        }
        coverage *= std::min(1.0, reach - distance);
        if (coverage > 0)
            canvas.Blend(x, y, coverage);
    };
    const bool xMajor = std::abs(s.dx) >= std::abs(s.dy);
    const double spread = reach * s.length / (xMajor ? std::abs(s.dx) : std::abs(s.dy)) + 0.5;
    // Rows of a column whose feet all fall inside the segment, away from its start, need only
    // their distance across the line, which grows linearly down the column.
    const double alongPerRow = s.dy * s.inverseLengthSquared;
    const double alongPerColumn = s.dx * s.inverseLengthSquared;
    if (xMajor) {
        const double slope = s.dy / s.dx;
        const double acrossPerRow = std::abs(s.dx) * s.inverseLength;
        for (int x = left; x <= right; ++x) {
            const double centre = s.y0 + (x + offset - s.x0) * slope;
            const int from = std::max(top, static_cast<int>(std::ceil(centre - spread - offset)));
            const int to = std::min(bottom, static_cast<int>(std::floor(centre + spread - offset)));
            const double alongFrom = s.Along(x + offset, from + offset);
            const double alongTo = alongFrom + (to - from) * alongPerRow;
            const double low = std::min(alongFrom, alongTo), high = std::max(alongFrom, alongTo);
            if (low >= (before ? nearStart : 0.0) && high < 1) {
                for (int y = from; y <= to; ++y) {
                    const double coverage = std::min(1.0, reach - std::abs(y + offset - centre) * acrossPerRow);
                    if (coverage > 0)
                        canvas.Blend(x, y, coverage);
                }
                continue;
            }
            for (int y = from; y <= to; ++y)
                visit(x, y);
        }
    } else {
        const double slope = s.dx / s.dy;
        const double acrossPerColumn = std::abs(s.dy) * s.inverseLength;
        for (int y = top; y <= bottom; ++y) {
            const double centre = s.x0 + (y + offset - s.y0) * slope;
            const int from = std::max(left, static_cast<int>(std::ceil(centre - spread - offset)));
            const int to = std::min(right, static_cast<int>(std::floor(centre + spread - offset)));
            const double alongFrom = s.Along(from + offset, y + offset);
            const double alongTo = alongFrom + (to - from) * alongPerColumn;
            const double low = std::min(alongFrom, alongTo), high = std::max(alongFrom, alongTo);
            if (low >= (before ? nearStart : 0.0) && high < 1) {
                for (int x = from; x <= to; ++x) {
                    const double coverage = std::min(1.0, reach - std::abs(x + offset - centre) * acrossPerColumn);
                    if (coverage > 0)
                        canvas.Blend(x, y, coverage);
                }
                continue;
            }
            for (int x = from; x <= to; ++x)
                visit(x, y);
        }
    }
}

} // namespace

bool StrokeAntialiasedPolyline(QImage& image, const std::vector<QPointF>& points, double width, QRgb argb,
                               double pixelCentre)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (!(width > 0) || width > 8 || points.size() < 2)
        return false;
    std::vector<Segment> segments;
    segments.reserve(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y()) || !std::isfinite(points[i + 1].x()) ||
            !std::isfinite(points[i + 1].y()))
            return false;
        if (QLineF(points[i], points[i + 1]).length() > 1e-9)
            segments.push_back(MakeSegment(points[i], points[i + 1]));
    }
    if (segments.empty())
        return true;
    Canvas canvas{image.bits(), image.bytesPerLine(), image.width(), image.height(), qPremultiply(argb)};
    for (size_t k = 0; k < segments.size(); ++k)
        StrokeSegment(canvas, segments, k, width / 2, pixelCentre);
    return true;
}

namespace {
// Splits a cubic until its control points lie within a tenth of a pixel of its chord.
void AddFlattened(std::vector<QPointF>& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth)
{
    const QPointF chord = p3 - p0;
    const double chordLength = std::hypot(chord.x(), chord.y());
    auto offChord = [&](const QPointF& p) {
        const QPointF r = p - p0;
        return chordLength > 1e-9 ? std::abs(r.x() * chord.y() - r.y() * chord.x()) / chordLength
                                  : std::hypot(r.x(), r.y());
    };
    if (depth >= 10 || (offChord(p1) <= 0.1 && offChord(p2) <= 0.1)) {
        out.push_back(p3);
        return;
    }
    const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
    AddFlattened(out, p0, a, d, m, depth + 1);
    AddFlattened(out, m, e, c, p3, depth + 1);
}
} // namespace

std::vector<QPointF> FlattenBezierChain(const std::vector<QPointF>& bezier)
{
    std::vector<QPointF> out;
    if (bezier.empty())
        return out;
    out.push_back(bezier[0]);
    for (size_t i = 1; i + 2 < bezier.size(); i += 3)
        AddFlattened(out, out.back(), bezier[i], bezier[i + 1], bezier[i + 2], 0);
    return out;
}

} // namespace Gdiplus
