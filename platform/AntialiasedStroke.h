#pragma once

// Private to platform/: a fast anti-aliased stroke of one solid polyline straight into a 32-bit
// image (StrokeBatch does the work), and the flattening of splines for it.

#include <QImage>
#include <QPointF>

#include <vector>

namespace Gdiplus {

// Strokes points with a flat-ended line of width pixels in the colour argb (not premultiplied).
// pixelCentre is where a pixel's centre lies in the points' coordinates (0 or 0.5). Returns
// false, drawing nothing, for an image format, width or point it does not handle; the caller
// then draws the general way.
bool StrokeAntialiasedPolyline(QImage& image, const std::vector<QPointF>& points, double width, QRgb argb,
                               double pixelCentre);

// Appends to out the polyline that follows the cubic Bezier chain (start, then three points a
// piece) to within a sixth of a pixel.
void FlattenBezierChain(const std::vector<QPointF>& bezier, std::vector<QPointF>& out);

} // namespace Gdiplus
