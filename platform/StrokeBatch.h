#pragma once

// Private to platform/: wide anti-aliased polylines gathered and laid into a 32-bit image
// together. Qt's general stroker rasterises wide anti-aliased paths through a cell list that
// grows with the path; a chart of hundreds of curves took most of a second with it.
//
// A pixel's share of a line comes from its distance to the line: the pieces join round, the two
// ends are flat. The image is worked through in bands of rows, several at once on worker
// threads, so that a band stays in cache while every line crossing it is laid down. Lines are
// blended in the order they were added and a pixel's value depends only on the lines, so the
// picture is the same whatever the number of threads.

#include <QImage>
#include <QPointF>

#include <cstddef>
#include <vector>

namespace Gdiplus {

class StrokeBatch
{
public:
    // Whether Draw can draw into image.
    static bool Handles(const QImage& image);
    // How many threads a large batch is worth on this machine.
    static int DefaultThreads();

    // Adds a polyline of width pixels in the colour argb (not premultiplied); pixelCentre is
    // where a pixel's centre lies in the points' coordinates (0 or 0.5). Returns false, adding
    // nothing, for a width or a point it does not handle; the caller then draws the general way.
    bool Add(const std::vector<QPointF>& points, double width, QRgb argb, double pixelCentre);
    bool IsEmpty() const { return m_strokes.empty(); }
    std::size_t SegmentCount() const { return m_segments.size(); }
    // Lays the lines into image (a format it Handles) on up to `threads` threads, the caller's
    // included, and empties the batch. The caller waits until all of it is drawn.
    void Draw(QImage& image, int threads);

    // One straight piece of a line. Only the first piece of a line has a flat start and only
    // its last a flat end; every other end is round.
    struct Segment
    {
        double x0, y0, dx, dy, length, inverseLengthSquared, inverseLength;
        bool flatStart, flatEnd;
        std::size_t stroke;
    };

private:
    struct Stroke
    {
        quint32 source; // premultiplied ARGB
        double reach;   // half the width and half a pixel of soft edge
        double offset;
    };

    class CoverageMask;
    class SegmentRaster;

    // Lays the pieces crossing the mask's band of rows, line by line, into the pixels.
    void DrawBand(uchar* bits, qsizetype stride, const std::vector<std::size_t>& segments,
                  CoverageMask& mask) const;

    std::vector<Stroke> m_strokes;
    std::vector<Segment> m_segments;
};

} // namespace Gdiplus
