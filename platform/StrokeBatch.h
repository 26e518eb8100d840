#pragma once

// Private to platform/: wide anti-aliased polylines gathered and laid into a 32-bit image
// together. Qt's general stroker rasterises wide anti-aliased paths through a cell list that
// grows with the path; a chart of hundreds of curves took most of a second with it.
//
// A pixel's share of a line comes from its distance to the line: the pieces join round, the two
// ends are flat. The work is shared among threads twice: first the lines are flattened and
// sorted into tiles of the image, group by group, then the tiles are laid down, the busiest
// first, each staying in cache while every line crossing it is drawn. Lines are blended in the
// order they were added and a pixel's value depends only on the lines, so the picture is the
// same whatever the number of threads.

#include <QImage>
#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Gdiplus {

class StrokeBatch
{
public:
    // Whether Draw can draw into image.
    static bool Handles(const QImage& image);
    // How many threads a large batch is worth: the cores this process may run on, at most eight.
    static int DefaultThreads();

    // Adds a polyline of width pixels in the colour argb (not premultiplied); pixelCentre is
    // where a pixel's centre lies in the points' coordinates (0 or 0.5). Returns false, adding
    // nothing, for a width or a point it does not handle; the caller then draws the general way.
    bool Add(const std::vector<QPointF>& points, double width, QRgb argb, double pixelCentre);
    // The same for the open cardinal spline through the points with the given tension, worked
    // out and flattened when the batch is drawn.
    bool AddCardinalSpline(const std::vector<QPointF>& through, double tension, double width, QRgb argb,
                           double pixelCentre);
    bool IsEmpty() const { return m_strokes.empty(); }
    // The points added so far: a measure of the work waiting.
    std::size_t PointCount() const { return m_pointCount; }
    // Lays the lines into image (a format it Handles) on up to `threads` threads, the caller's
    // included, and empties the batch. The caller waits until all of it is drawn.
    void Draw(QImage& image, int threads);

    // One straight piece of a line. Only the first piece of a line has a flat start and only
    // its last a flat end; every other end is round.
    struct Segment
    {
        double x0, y0, dx, dy, length, inverseLengthSquared, inverseLength;
        bool flatStart, flatEnd;
        std::uint32_t stroke;
    };

private:
    struct Stroke
    {
        std::vector<QPointF> points;
        bool spline;
        double tension;
        quint32 source; // premultiplied ARGB
        double reach;   // half the width and half a pixel of soft edge
        double offset;
    };

    class CoverageMask;
    class SegmentRaster;
    struct Tiling;
    struct Group;
    struct GroupStore;
    struct Job;

    // The share of a Draw's work one thread takes on.
    static void Work(Job& job);

    bool AddStroke(const std::vector<QPointF>& points, bool spline, double tension, double width, QRgb argb,
                   double pixelCentre);
    // Flattens the strokes of one group into pieces and sorts them by tile.
    void Prepare(Group& group, const Tiling& tiling) const;
    // The tiles any piece reaches, the busiest first.
    static std::vector<int> BusiestTilesFirst(const std::vector<Group>& groups, const Tiling& tiling);
    // Lays the pieces crossing the mask's tile, line by line, into the pixels.
    void DrawTile(uchar* bits, qsizetype stride, const std::vector<Group>& groups, int tile,
                  CoverageMask& mask) const;

    std::vector<Stroke> m_strokes;
    std::size_t m_pointCount = 0;
};

} // namespace Gdiplus
