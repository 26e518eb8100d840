#pragma once

// Private to platform/: what the anti-aliased drawing objects hold on the Qt side.

#include "platform/GdiplusTypes.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace Gdiplus {

struct PathData
{
    QPainterPath path;
    bool figureOpen = false;
    QPointF figureStart;
};

struct ImageData
{
    Status status = Ok;
    std::vector<QImage> frames;
    std::vector<LONG> delays; // hundredths of a second
    UINT active = 0;
    bool animated = false;
    QImage& Current() { return frames[active]; }
};

// Bezier control points of a cardinal spline through points, as the reference curve places them.
std::vector<QPointF> CardinalBezierPoints(const std::vector<QPointF>& points, REAL tension, bool closed);
// The same into result, whose memory is reused.
void CardinalBezierPoints(const std::vector<QPointF>& points, REAL tension, bool closed,
                          std::vector<QPointF>& result);

} // namespace Gdiplus
