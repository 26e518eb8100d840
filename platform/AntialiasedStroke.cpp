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
        const double ex = px - x0 - t * dx;
        const double ey = py - y0 - t * dy;
        return std::sqrt(ex * ex + ey * ey);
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

// A pixel row or column index, kept within [low, high] before it becomes an integer, so that
// far-off points cannot overflow it.
int PixelIndex(double value, int low, int high)
{
    return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

// One segment of a polyline being stroked. Each pixel belongs to the segment whose span along
// the line holds it; at a joint the earlier segment takes both the gap outside a bend and the
// overlap inside it, so no pixel is blended twice.
class SegmentStroke
{
public:
    SegmentStroke(const Canvas& canvas, const std::vector<Segment>& segments, size_t k, double halfWidth,
                  double offset)
        : canvas(canvas), s(segments[k]), before(k > 0 ? &segments[k - 1] : nullptr),
          after(k + 1 < segments.size() ? &segments[k + 1] : nullptr), reach(halfWidth + 0.5), offset(offset),
          nearStart(reach * s.inverseLength)
    {
    }

    void Draw()
    {
        if (std::abs(s.dx) >= std::abs(s.dy))
            DrawAcross<true>();
        else
            DrawAcross<false>();
    }

private:
    // Walks the segment's major axis (u) and, at each step, the few pixels across it (v).
    template <bool XMajor>
    void DrawAcross()
    {
        const double u0 = XMajor ? s.x0 : s.y0, v0 = XMajor ? s.y0 : s.x0;
        const double du = XMajor ? s.dx : s.dy, dv = XMajor ? s.dy : s.dx;
        const int uLimit = (XMajor ? canvas.width : canvas.height) - 1;
        const int vLimit = (XMajor ? canvas.height : canvas.width) - 1;
        const int uFirst = PixelIndex(std::floor(std::min(u0, u0 + du) - reach - offset), 0, uLimit + 1);
        const int uLast = PixelIndex(std::ceil(std::max(u0, u0 + du) + reach - offset), -1, uLimit);
        const int vFirst = PixelIndex(std::floor(std::min(v0, v0 + dv) - reach - offset), 0, vLimit + 1);
        const int vLast = PixelIndex(std::ceil(std::max(v0, v0 + dv) + reach - offset), -1, vLimit);
        const double slope = dv / du;
        const double acrossPerStep = std::abs(du) * s.inverseLength;
        const double alongPerStep = dv * s.inverseLengthSquared;
        const double spread = reach / acrossPerStep + 0.5;
        for (int u = uFirst; u <= uLast; ++u) {
            const double centre = v0 + (u + offset - u0) * slope;
            const int from = PixelIndex(std::ceil(centre - spread - offset), vFirst, vLast + 1);
            const int to = PixelIndex(std::floor(centre + spread - offset), vFirst - 1, vLast);
            if (from > to)
                continue;
            const double alongFrom = XMajor ? s.Along(u + offset, from + offset) : s.Along(from + offset, u + offset);
            const double alongTo = alongFrom + (to - from) * alongPerStep;
            // Inside the segment and away from its start, the distance from the line is all
            // there is to it, and it grows linearly across.
            if (std::min(alongFrom, alongTo) >= (before ? nearStart : 0.0) && std::max(alongFrom, alongTo) < 1) {
                for (int v = from; v <= to; ++v)
                    Blend<XMajor>(u, v, std::min(1.0, reach - std::abs(v + offset - centre) * acrossPerStep));
                continue;
            }
            for (int v = from; v <= to; ++v)
                Blend<XMajor>(u, v, XMajor ? Coverage(u, v) : Coverage(v, u));
        }
    }

    template <bool XMajor>
    void Blend(int u, int v, double coverage) const
    {
        if (coverage > 0)
            canvas.Blend(XMajor ? u : v, XMajor ? v : u, coverage);
    }

    // The share of pixel (x, y) this segment paints, 0 when a neighbour owns it.
    double Coverage(int x, int y) const
    {
        const double px = x + offset, py = y + offset;
        const double along = s.Along(px, py);
        double distance = 0;
        double coverage = 1;
        if (along < 0) {
            if (before)
                return 0;
            distance = s.Across(px, py);
            coverage = std::clamp(0.5 + along * s.length, 0.0, 1.0); // flat start
        } else if (along >= 1) {
            if (after) {
                if (after->Along(px, py) >= 0)
                    return 0;
                distance = s.FromEnd(px, py, along);
            } else {
                distance = s.Across(px, py);
                coverage = std::clamp(0.5 - (along - 1) * s.length, 0.0, 1.0); // flat end
            }
        } else {
            if (before && along < nearStart) {
                const double previous = before->Along(px, py);
                if (previous >= 0 && previous < 1)
                    return 0;
            }
            distance = s.Across(px, py);
        }
        return coverage * std::min(1.0, reach - distance);
    }

    const Canvas& canvas;
    const Segment& s;
    const Segment* before;
    const Segment* after;
    double reach;
    double offset;
    double nearStart;
};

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
        SegmentStroke(canvas, segments, k, width / 2, pixelCentre).Draw();
    return true;
}

namespace {
// Splits a cubic until its control points lie within a tenth of a pixel of its chord.
void AddFlattened(std::vector<QPointF>& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth)
{
    const QPointF chord = p3 - p0;
    const double chordLength = std::sqrt(QPointF::dotProduct(chord, chord));
    auto offChord = [&](const QPointF& p) {
        const QPointF r = p - p0;
        return chordLength > 1e-9 ? std::abs(r.x() * chord.y() - r.y() * chord.x()) / chordLength
                                  : std::sqrt(QPointF::dotProduct(r, r));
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
