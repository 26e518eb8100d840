#include "platform/AntialiasedStroke.h"

#include "platform/StrokeBatch.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

bool StrokeAntialiasedPolyline(QImage& image, const std::vector<QPointF>& points, double width, QRgb argb,
                               double pixelCentre)
{
    StrokeBatch line;
    if (!StrokeBatch::Handles(image) || !line.Add(points, width, argb, pixelCentre)) {
        return false;
    }
    line.Draw(image, 1);
    return true;
}

namespace {

// How far a control point may lie from the chord: the curve then strays from its chord by
// three quarters of that at most, under a sixth of a pixel, which an anti-aliased line of two
// pixels or more does not show.
constexpr double kFlatness = 0.2;

// Splits a cubic until its control points lie within kFlatness of its chord.
void AddFlattened(std::vector<QPointF>& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth)
{
    const QPointF chord = p3 - p0;
    const double chordLength = std::sqrt(QPointF::dotProduct(chord, chord));
    auto offChord = [&](const QPointF& p) {
        const QPointF r = p - p0;
        return chordLength > 1e-9 ? std::abs(r.x() * chord.y() - r.y() * chord.x()) / chordLength
                                  : std::sqrt(QPointF::dotProduct(r, r));
    };
    if (depth >= 10 || (offChord(p1) <= kFlatness && offChord(p2) <= kFlatness)) {
        out.push_back(p3);
        return;
    }
    const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
    AddFlattened(out, p0, a, d, m, depth + 1);
    AddFlattened(out, m, e, c, p3, depth + 1);
}
} // namespace

void FlattenBezierChain(const std::vector<QPointF>& bezier, std::vector<QPointF>& out)
{
    if (bezier.empty()) {
        return;
    }
    out.push_back(bezier[0]);
    for (size_t i = 1; i + 2 < bezier.size(); i += 3) {
        AddFlattened(out, out.back(), bezier[i], bezier[i + 1], bezier[i + 2], 0);
    }
}

} // namespace Gdiplus
