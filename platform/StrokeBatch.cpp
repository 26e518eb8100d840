#include "platform/StrokeBatch.h"

#include "platform/PixelBlend.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

namespace Gdiplus {

namespace {

constexpr int kBandRows = 32;
constexpr int kMostThreads = 4;
constexpr double kShortestSegment = 1e-9;

// A pixel row or column index, kept within [low, high] before it becomes an integer, so that
// far-off points cannot overflow it.
int PixelIndex(double value, int low, int high)
{
    return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

// floor and ceil of values known to fit an int, without a library call.
inline int FloorInt(double value)
{
    const int truncated = static_cast<int>(value);
    return truncated > value ? truncated - 1 : truncated;
}

inline int CeilInt(double value)
{
    const int truncated = static_cast<int>(value);
    return truncated < value ? truncated + 1 : truncated;
}

// A share of a pixel in 1/255ths; 0 paints nothing.
inline int CoverageByte(double coverage)
{
    if (coverage >= 1.0)
        return 255;
    return coverage > 0.0 ? static_cast<int>(coverage * 255.0 + 0.5) : 0;
}

} // namespace

// The coverage of one line over one band of rows. The pieces of a line combine by maximum, so
// a pixel that two pieces reach near a joint gets the nearer piece's share; the line is then
// blended in one pass, each pixel once.
class StrokeBatch::CoverageMask
{
public:
    explicit CoverageMask(int width)
        : m_width(width), m_cover(static_cast<std::size_t>(width) * kBandRows, 0),
          m_first(kBandRows, INT_MAX), m_last(kBandRows, INT_MIN)
    {
    }

    // Makes the mask rows top..top + rows - 1 of the image, all clear.
    void Reset(int top, int rows)
    {
        m_top = top;
        m_rows = rows;
    }

    int Top() const { return m_top; }
    int Bottom() const { return m_top + m_rows - 1; }
    int Right() const { return m_width - 1; }

    // Marks rows top..bottom, columns left..right (image coordinates, inside the mask) as what
    // the next Puts may cover.
    void Touch(int top, int bottom, int left, int right)
    {
        for (int y = top; y <= bottom; ++y) {
            const auto row = static_cast<std::size_t>(y - m_top);
            m_first[row] = std::min(m_first[row], left);
            m_last[row] = std::max(m_last[row], right);
        }
    }

    // (x, y) in image coordinates, inside what was touched.
    void Put(int x, int y, int coverage)
    {
        std::uint8_t& cell = m_cover[static_cast<std::size_t>(y - m_top) * static_cast<std::size_t>(m_width) +
                                     static_cast<std::size_t>(x)];
        if (coverage > cell)
            cell = static_cast<std::uint8_t>(coverage);
    }

    // Blends source (premultiplied) by the coverage into the image and leaves the mask clear.
    void BlendInto(uchar* bits, qsizetype stride, quint32 source)
    {
        const bool opaque = (source >> 24) == 0xff;
        for (int row = 0; row < m_rows; ++row) {
            const auto r = static_cast<std::size_t>(row);
            const int first = m_first[r];
            const int last = m_last[r];
            if (first > last)
                continue;
            m_first[r] = INT_MAX;
            m_last[r] = INT_MIN;
            auto* pixels = reinterpret_cast<quint32*>(bits + (m_top + row) * stride);
            std::uint8_t* cover = m_cover.data() + r * static_cast<std::size_t>(m_width);
            for (int x = first; x <= last; ++x) {
                // Touched columns are mostly blank away from the line: pass them eight at a time.
                std::uint64_t eight = 0;
                if (x + 8 <= last + 1 && (std::memcpy(&eight, cover + x, 8), eight == 0)) {
                    x += 7;
                    continue;
                }
                const quint32 coverage = cover[x];
                if (coverage == 0)
                    continue;
                cover[x] = 0;
                if (coverage == 255 && opaque) {
                    pixels[x] = source;
                    continue;
                }
                pixels[x] = PixelBlend::SourceOver(PixelBlend::ByteMul(source, coverage), pixels[x]);
            }
        }
    }

private:
    int m_width;
    int m_top = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_cover;
    std::vector<int> m_first; // per row, the columns that may be covered
    std::vector<int> m_last;
};

// Lays one piece of a line into a mask: a band of the pen's width along the piece, with the
// round end that joins it to the next piece, or a flat end. A round start is left to the piece
// before, whose round end it is. Pixels are walked along the piece's major axis (u) and, at
// each step, the few across it (v).
class StrokeBatch::SegmentRaster
{
public:
    SegmentRaster(CoverageMask& mask, const Segment& s, double reach, double offset)
        : mask(mask), s(s), reach(reach), offset(offset)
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
    template <bool XMajor> void DrawAcross()
    {
        const double u0 = XMajor ? s.x0 : s.y0, v0 = XMajor ? s.y0 : s.x0;
        const double du = XMajor ? s.dx : s.dy, dv = XMajor ? s.dy : s.dx;
        const int uLow = XMajor ? 0 : mask.Top(), uHigh = XMajor ? mask.Right() : mask.Bottom();
        const int vLow = XMajor ? mask.Top() : 0, vHigh = XMajor ? mask.Bottom() : mask.Right();
        // A round start reaches back only as far as the ends of the pen's width across it.
        const double back = s.flatStart ? reach : reach * std::abs(dv) * s.inverseLength;
        const double uMin = du >= 0 ? u0 - back : u0 + du - reach;
        const double uMax = du >= 0 ? u0 + du + reach : u0 + back;
        const double slope = dv / du;
        const double acrossPerStep = std::abs(du) * s.inverseLength;
        // How far across the pen's edge lies from the centre line, counted along v.
        const double spread = reach / acrossPerStep;
        int uFirst = PixelIndex(std::floor(uMin - offset), uLow, uHigh + 1);
        int uLast = PixelIndex(std::ceil(uMax - offset), uLow - 1, uHigh);
        if (slope != 0) {
            // Only the steps whose pixels across fall in the mask's rows or columns.
            const double a = u0 - offset + (vLow + offset - spread - v0) / slope;
            const double b = u0 - offset + (vHigh + offset + spread - v0) / slope;
            uFirst = std::max(uFirst, PixelIndex(std::floor(std::min(a, b)), uLow, uHigh + 1));
            uLast = std::min(uLast, PixelIndex(std::ceil(std::max(a, b)), uLow - 1, uHigh));
        }
        const int vFirst = PixelIndex(std::floor(std::min(v0, v0 + dv) - reach - offset), vLow, vHigh + 1);
        const int vLast = PixelIndex(std::ceil(std::max(v0, v0 + dv) + reach - offset), vLow - 1, vHigh);
        if (uFirst > uLast || vFirst > vLast)
            return;
        if (XMajor)
            mask.Touch(vFirst, vLast, uFirst, uLast);
        else
            mask.Touch(uFirst, uLast, vFirst, vLast);
        // The steps whose pixels all lie beside the piece, between its ends: there the distance
        // from its line is all there is to it, and it grows linearly across.
        const double margin = (spread + 1) * std::abs(dv) * s.inverseLengthSquared;
        const double inA = u0 - offset + du * margin, inB = u0 - offset + du * (1 - margin);
        const int insideFirst = std::max(uFirst, PixelIndex(std::ceil(std::min(inA, inB)), uLow, uHigh + 1));
        const int insideLast = std::min(uLast, PixelIndex(std::floor(std::max(inA, inB)), uLow - 1, uHigh));
        if (margin >= 0.5 || insideFirst > insideLast) {
            AtEnds<XMajor>(uFirst, uLast, vFirst, vLast, slope, spread);
            return;
        }
        AtEnds<XMajor>(uFirst, insideFirst - 1, vFirst, vLast, slope, spread);
        // Here the centre line lies within the mask give or take the spread, so it fits an int.
        for (int u = insideFirst; u <= insideLast; ++u) {
            const double middle = v0 + (u + offset - u0) * slope - offset;
            const int from = std::max(vFirst, CeilInt(middle - spread));
            const int to = std::min(vLast, FloorInt(middle + spread));
            for (int v = from; v <= to; ++v)
                Put<XMajor>(u, v, CoverageByte(reach - std::abs(v - middle) * acrossPerStep));
        }
        AtEnds<XMajor>(insideLast + 1, uLast, vFirst, vLast, slope, spread);
    }

    // Steps near the piece's ends, where each pixel is weighed on its own.
    template <bool XMajor>
    void AtEnds(int uFirst, int uLast, int vFirst, int vLast, double slope, double spread)
    {
        const double u0 = XMajor ? s.x0 : s.y0, v0 = XMajor ? s.y0 : s.x0;
        for (int u = uFirst; u <= uLast; ++u) {
            const double centre = v0 + (u + offset - u0) * slope;
            const int from = PixelIndex(std::ceil(centre - spread - offset), vFirst, vLast + 1);
            const int to = PixelIndex(std::floor(centre + spread - offset), vFirst - 1, vLast);
            for (int v = from; v <= to; ++v)
                Put<XMajor>(u, v, CoverageByte(XMajor ? Coverage(u, v) : Coverage(v, u)));
        }
    }

    template <bool XMajor> void Put(int u, int v, int coverage)
    {
        if (coverage > 0)
            mask.Put(XMajor ? u : v, XMajor ? v : u, coverage);
    }

    // The share of pixel (x, y) this piece paints.
    double Coverage(int x, int y) const
    {
        const double rx = x + offset - s.x0, ry = y + offset - s.y0;
        const double along = (rx * s.dx + ry * s.dy) * s.inverseLengthSquared;
        const double across = std::abs(rx * s.dy - ry * s.dx) * s.inverseLength;
        if (along < 0) {
            if (!s.flatStart)
                return 0;
            return std::clamp(0.5 + along * s.length, 0.0, 1.0) * std::min(1.0, reach - across);
        }
        if (along > 1) {
            if (s.flatEnd)
                return std::clamp(0.5 - (along - 1) * s.length, 0.0, 1.0) * std::min(1.0, reach - across);
            const double ex = rx - s.dx, ey = ry - s.dy;
            return reach - std::sqrt(ex * ex + ey * ey);
        }
        return reach - across;
    }

    CoverageMask& mask;
    const Segment& s;
    double reach;
    double offset;
};

bool StrokeBatch::Handles(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

int StrokeBatch::DefaultThreads()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

bool StrokeBatch::Add(const std::vector<QPointF>& points, double width, QRgb argb, double pixelCentre)
{
    if (!(width > 0) || width > 8 || points.size() < 2)
        return false;
    for (const QPointF& p : points)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    const std::size_t stroke = m_strokes.size();
    const std::size_t first = m_segments.size();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double dx = points[i].x() - points[i - 1].x(), dy = points[i].y() - points[i - 1].y();
        const double lengthSquared = dx * dx + dy * dy;
        const double length = std::sqrt(lengthSquared);
        if (length > kShortestSegment)
            m_segments.push_back({points[i - 1].x(), points[i - 1].y(), dx, dy, length, 1 / lengthSquared,
                                  1 / length, false, false, stroke});
    }
    if (m_segments.size() == first)
        return true;
    m_segments[first].flatStart = true;
    m_segments.back().flatEnd = true;
    m_strokes.push_back({qPremultiply(argb), width / 2 + 0.5, pixelCentre});
    return true;
}

void StrokeBatch::Draw(QImage& image, int threads)
{
    if (m_strokes.empty())
        return;
    const int width = image.width(), height = image.height();
    const int bands = (height + kBandRows - 1) / kBandRows;
    // Which pieces cross which band, in the order they were added.
    std::vector<std::vector<std::size_t>> bandSegments(static_cast<std::size_t>(bands));
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& s = m_segments[i];
        const Stroke& stroke = m_strokes[s.stroke];
        const double grow = stroke.reach + 1.0;
        const int left = PixelIndex(std::floor(std::min(s.x0, s.x0 + s.dx) - grow), 0, width);
        const int right = PixelIndex(std::ceil(std::max(s.x0, s.x0 + s.dx) + grow), -1, width - 1);
        const int top = PixelIndex(std::floor(std::min(s.y0, s.y0 + s.dy) - grow), 0, height);
        const int bottom = PixelIndex(std::ceil(std::max(s.y0, s.y0 + s.dy) + grow), -1, height - 1);
        if (left > right || top > bottom)
            continue;
        for (int band = top / kBandRows; band <= bottom / kBandRows; ++band)
            bandSegments[static_cast<std::size_t>(band)].push_back(i);
    }
    // The pixels are found once here: the helpers must not touch the image object itself.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    std::atomic<int> nextBand{0};
    auto work = [&] {
        CoverageMask mask(width);
        for (int band = nextBand++; band < bands; band = nextBand++) {
            mask.Reset(band * kBandRows, std::min(kBandRows, height - band * kBandRows));
            DrawBand(bits, stride, bandSegments[static_cast<std::size_t>(band)], mask);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min(threads, bands); ++t) {
        // Without a thread to be had, the bands left are this thread's.
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    m_strokes.clear();
    m_segments.clear();
}

void StrokeBatch::DrawBand(uchar* bits, qsizetype stride, const std::vector<std::size_t>& segments,
                           CoverageMask& mask) const
{
    std::size_t current = SIZE_MAX;
    for (std::size_t index : segments) {
        const Segment& s = m_segments[index];
        if (s.stroke != current) {
            if (current != SIZE_MAX)
                mask.BlendInto(bits, stride, m_strokes[current].source);
            current = s.stroke;
        }
        SegmentRaster(mask, s, m_strokes[current].reach, m_strokes[current].offset).Draw();
    }
    if (current != SIZE_MAX)
        mask.BlendInto(bits, stride, m_strokes[current].source);
}

} // namespace Gdiplus
