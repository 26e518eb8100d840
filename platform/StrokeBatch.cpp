#include "platform/StrokeBatch.h"

#include "platform/AntialiasedStroke.h"
#include "platform/GdiplusData.h"
#include "platform/PixelBlend.h"
#include "platform/SystemInfo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <emmintrin.h>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

namespace Gdiplus {

namespace {

constexpr int kTileRows = 64;
constexpr int kTileColumns = 64; // a row of a tile's sealed pixels fits one 64-bit word
static_assert(kTileColumns <= 64);
static_assert(kTileRows <= 64); // and a column's in one 64-bit word
constexpr int kMostThreads = 8;
// Lines flattened and sorted together by one thread at a time.
constexpr std::size_t kGroupStrokes = 16;
constexpr double kShortestSegment = 1e-9;
constexpr std::ptrdiff_t kPrefetchAhead = 6;
// The most memory of pieces kept for the next Draw (a full plate takes about 4 MB).
constexpr std::size_t kMostBytesKept = 32 * 1024 * 1024;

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

// A pixel row or column index: floor or ceil of value kept within [low, high], so that far-off
// points cannot overflow it. Clamping first gives the same as clamping the rounded value, the
// bounds being whole.
inline int FloorWithin(double value, int low, int high)
{
    return FloorInt(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

inline int CeilWithin(double value, int low, int high)
{
    return CeilInt(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

// Ceil and floor of two values known to fit an int, as FloorInt and CeilInt do them, in the
// two lowest lanes.
inline __m128i CeilPair(__m128d value)
{
    const __m128i truncated = _mm_cvttpd_epi32(value);
    const __m128d below = _mm_cmplt_pd(_mm_cvtepi32_pd(truncated), value); // all ones where rounded down
    return _mm_sub_epi32(truncated, _mm_shuffle_epi32(_mm_castpd_si128(below), _MM_SHUFFLE(3, 3, 2, 0)));
}

inline __m128i FloorPair(__m128d value)
{
    const __m128i truncated = _mm_cvttpd_epi32(value);
    const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(truncated), value); // all ones where rounded up
    return _mm_add_epi32(truncated, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
}

// The lowest `count` bits set, for 1 <= count <= 64.
inline std::uint64_t LowBits(int count)
{
    return ~0ULL >> (64 - count);
}

// A share of a pixel in 1/255ths; 0 paints nothing.
inline int CoverageByte(double coverage)
{
    if (coverage >= 1.0) {
        return 255;
    }
    return coverage > 0.0 ? static_cast<int>(coverage * 255.0 + 0.5) : 0;
}

} // namespace

// The image cut into tiles of kTileRows x kTileColumns pixels, numbered row by row.
struct StrokeBatch::Tiling
{
    Tiling(int width, int height)
        : width(width), height(height), columns((width + kTileColumns - 1) / kTileColumns),
          rows((height + kTileRows - 1) / kTileRows)
    {
    }
    int Count() const { return columns * rows; }

    int width, height, columns, rows;
};

// A run of consecutive lines, flattened into pieces, with the pieces listed tile by tile in the
// order they were made.
struct StrokeBatch::Group
{
    std::size_t firstStroke = 0, endStroke = 0;
    std::vector<Segment> segments;
    std::vector<std::uint32_t> tileStart; // where each tile's list begins in bySegment
    std::vector<std::uint32_t> bySegment;

    std::size_t TileSize(int tile) const
    {
        return tileStart[static_cast<std::size_t>(tile) + 1] - tileStart[static_cast<std::size_t>(tile)];
    }
};

// The coverage of one line over one tile. The pieces of a line combine by maximum, so a pixel
// that two pieces reach near a joint gets the nearer piece's share, and each pixel is blended
// once a line. The lines are laid from the last to the first: a pixel that a later line paints
// solid (full share of an opaque colour) ends in that line's colour whatever lies under it, so
// it is sealed (its cell stays at the full share, which no piece can raise) and the lines before
// it skip it. What each line covers is kept, and blended at the end from the first line to the
// last, so the picture is the one drawing the lines in order would give.
class StrokeBatch::CoverageMask
{
public:
    CoverageMask()
        : m_cells(static_cast<std::size_t>(kTileColumns) * kTileRows, 0),
          m_written(static_cast<std::size_t>(kTileColumns) * kTileRows)
    {
    }

    // Makes the mask the tile of rows top..top + rows - 1 and columns left..left + columns - 1
    // of the image, all clear.
    void Reset(int top, int rows, int left, int columns)
    {
        m_top = top;
        m_rows = rows;
        m_left = left;
        m_columns = columns;
    }

    int Top() const { return m_top; }
    int Bottom() const { return m_top + m_rows - 1; }
    int Left() const { return m_left; }
    int Right() const { return m_left + m_columns - 1; }

    // The cells, row by row, kTileColumns to a row; the cell of image pixel (x, y) is at
    // Origin() + y * kTileColumns + x. A cell going from 0 to a share is added to Written().
    std::uint8_t* Cells() { return m_cells.data(); }
    std::ptrdiff_t Origin() const { return -static_cast<std::ptrdiff_t>(m_top) * kTileColumns - m_left; }
    std::uint16_t* Written() { return m_written.data(); }
    int WrittenCount() const { return m_writtenCount; }
    void SetWrittenCount(int count) { m_writtenCount = count; }

    // Whether every pixel of rows top..bottom, columns left..right (image coordinates, inside the
    // mask) is sealed: a piece that reaches no others has nothing to add.
    bool AllSealed(int top, int bottom, int left, int right) const
    {
        const int from = left - m_left, to = right - m_left;
        const std::uint64_t wanted = (to - from == 63 ? ~0ULL : ((1ULL << (to - from + 1)) - 1)) << from;
        for (int y = top; y <= bottom; ++y) {
            if ((m_sealed[static_cast<std::size_t>(y - m_top)] & wanted) != wanted) {
                return false;
            }
        }
        return true;
    }

    // The sealed pixels of the columns (XMajor) or of the rows (otherwise) of the mask, bit i for
    // the mask's first row or column + i; image coordinates. A step across a piece looks only at
    // the pixels of its column or row that are not sealed. Kept in a local, it stays in registers
    // while cells are written.
    struct OpenFinder
    {
        const std::uint64_t* sealed; // a word a step, from the mask's first column or row
        int uFirst, vFirst;
    };

    template <bool XMajor> OpenFinder Open() const
    {
        if constexpr (XMajor) {
            return {m_sealedColumns.data(), m_left, m_top};
        } else {
            return {m_sealed.data(), m_top, m_left};
        }
    }

    // Ends a line: keeps what it covers for the blending, seals the pixels it paints solid and
    // clears the rest. source is the line's premultiplied colour.
    void Keep(quint32 source)
    {
        const bool opaque = (source >> 24) == 0xff;
        const std::size_t first = m_kept.size();
        m_kept.resize(first + static_cast<std::size_t>(m_writtenCount));
        std::uint32_t* kept = m_kept.data() + first;
        for (int i = 0; i < m_writtenCount; ++i) {
            const std::uint16_t at = m_written[static_cast<std::size_t>(i)];
            const std::uint8_t share = m_cells[at];
            kept[i] = static_cast<std::uint32_t>(at) << 8 | share;
            if (share != kFullShare || !opaque) {
                m_cells[at] = 0;
            } else {
                m_sealed[at / kTileColumns] |= 1ULL << (at % kTileColumns);
                m_sealedColumns[at % kTileColumns] |= 1ULL << (at / kTileColumns);
            }
        }
        m_writtenCount = 0;
        m_lines.push_back({first, m_kept.size(), source});
    }

    // Blends the kept lines into the image, the first line first, and leaves the mask clear.
    void BlendKept(uchar* bits, qsizetype stride)
    {
        uchar* const corner = bits + m_top * stride + static_cast<qsizetype>(m_left) * 4;
        const auto pixelAt = [&](std::uint32_t kept) {
            const std::uint32_t at = kept >> 8;
            return reinterpret_cast<quint32*>(corner + (at / kTileColumns) * stride) + at % kTileColumns;
        };
        for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
            // The pixels of a line are all different: two are blended at once. Blending an opaque
            // share gives its colour; done the same way as any other share, there is no branch
            // to guess.
            std::size_t i = line->begin;
            for (; i + 1 < line->end; i += 2) {
                quint32* const first = pixelAt(m_kept[i]);
                quint32* const second = pixelAt(m_kept[i + 1]);
                const std::uint64_t both =
                    PixelBlend::SourceOverTwo(line->source, m_kept[i] & 0xff, m_kept[i + 1] & 0xff,
                                              static_cast<std::uint64_t>(*second) << 32 | *first);
                *first = static_cast<quint32>(both);
                *second = static_cast<quint32>(both >> 32);
            }
            if (i < line->end) {
                quint32* const pixel = pixelAt(m_kept[i]);
                *pixel = PixelBlend::SourceOver(PixelBlend::ByteMul(line->source, m_kept[i] & 0xff), *pixel);
            }
        }
        m_lines.clear();
        m_kept.clear();
        std::fill(m_cells.begin(), m_cells.end(), 0);
        m_sealed.fill(0);
        m_sealedColumns.fill(0);
    }

private:
    static constexpr std::uint8_t kFullShare = 255;

    struct KeptLine
    {
        std::size_t begin, end; // in m_kept
        quint32 source;
    };

    int m_top = 0;
    int m_rows = 0;
    int m_left = 0;
    int m_columns = 0;
    std::vector<std::uint8_t> m_cells;
    std::vector<std::uint16_t> m_written;
    int m_writtenCount = 0;
    std::vector<std::uint32_t> m_kept;                         // cell index << 8 | share, line after line
    std::vector<KeptLine> m_lines;                             // from the last line to the first
    std::array<std::uint64_t, kTileRows> m_sealed{};           // a bit a pixel, row by row
    std::array<std::uint64_t, kTileColumns> m_sealedColumns{}; // the same, column by column
};

// Lays one piece of a line into a mask: a band of the pen's width along the piece, with the
// round end that joins it to the next piece, or a flat end. A round start is left to the piece
// before, whose round end it is. Pixels are walked along the piece's major axis (u) and, at
// each step, the few across it (v).
class StrokeBatch::SegmentRaster
{
public:
    SegmentRaster(CoverageMask& mask, const Segment& s, double reach, double offset)
        : mask(mask), cells(mask.Cells()), origin(mask.Origin()), written(mask.Written()),
          writtenCount(mask.WrittenCount()), s(s), reach(reach), offset(offset)
    {
    }

    void Draw()
    {
        if (std::abs(s.dx) >= std::abs(s.dy)) {
            DrawAcross<true>();
        } else {
            DrawAcross<false>();
        }
        mask.SetWrittenCount(writtenCount);
    }

private:
    template <bool XMajor> void DrawAcross()
    {
        const double u0 = XMajor ? s.x0 : s.y0, v0 = XMajor ? s.y0 : s.x0;
        const double du = XMajor ? s.dx : s.dy, dv = XMajor ? s.dy : s.dx;
        const int uLow = XMajor ? mask.Left() : mask.Top(), uHigh = XMajor ? mask.Right() : mask.Bottom();
        const int vLow = XMajor ? mask.Top() : mask.Left(), vHigh = XMajor ? mask.Bottom() : mask.Right();
        // A round start reaches back only as far as the ends of the pen's width across it.
        const double back = s.flatStart ? reach : reach * std::abs(dv) * s.inverseLength;
        const double uMin = du >= 0 ? u0 - back : u0 + du - reach;
        const double uMax = du >= 0 ? u0 + du + reach : u0 + back;
        const double slope = dv / du;
        const double acrossPerStep = std::abs(du) * s.inverseLength;
        // How far across the pen's edge lies from the centre line, counted along v.
        const double spread = reach / acrossPerStep;
        int uFirst = FloorWithin(uMin - offset, uLow, uHigh + 1);
        int uLast = CeilWithin(uMax - offset, uLow - 1, uHigh);
        if (slope != 0) {
            // Only the steps whose pixels across fall in the mask's rows or columns.
            const double a = u0 - offset + (vLow + offset - spread - v0) / slope;
            const double b = u0 - offset + (vHigh + offset + spread - v0) / slope;
            uFirst = std::max(uFirst, FloorWithin(std::min(a, b), uLow, uHigh + 1));
            uLast = std::min(uLast, CeilWithin(std::max(a, b), uLow - 1, uHigh));
        }
        const int vFirst = FloorWithin(std::min(v0, v0 + dv) - reach - offset, vLow, vHigh + 1);
        const int vLast = CeilWithin(std::max(v0, v0 + dv) + reach - offset, vLow - 1, vHigh);
        if (uFirst > uLast || vFirst > vLast) {
            return;
        }
        if (XMajor ? mask.AllSealed(vFirst, vLast, uFirst, uLast)
                   : mask.AllSealed(uFirst, uLast, vFirst, vLast)) {
            return;
        }
        // The steps whose pixels all lie beside the piece, between its ends: there the distance
        // from its line is all there is to it, and it grows linearly across.
        const double margin = (spread + 1) * std::abs(dv) * s.inverseLengthSquared;
        const double inA = u0 - offset + du * margin, inB = u0 - offset + du * (1 - margin);
        const int insideFirst = std::max(uFirst, CeilWithin(std::min(inA, inB), uLow, uHigh + 1));
        const int insideLast = std::min(uLast, FloorWithin(std::max(inA, inB), uLow - 1, uHigh));
        if (margin >= 0.5 || insideFirst > insideLast) {
            AtEnds<XMajor>(uFirst, uLast, vFirst, vLast, slope, spread);
            return;
        }
        AtEnds<XMajor>(uFirst, insideFirst - 1, vFirst, vLast, slope, spread);
        Beside<XMajor>(insideFirst, insideLast, vFirst, vLast, slope, spread, acrossPerStep);
        AtEnds<XMajor>(insideLast + 1, uLast, vFirst, vLast, slope, spread);
    }

    // A step with pixels that no later line sealed: its first pixel across, which of the pixels
    // from there are open (bit i for from + i) and the centre line across it.
    struct OpenStep
    {
        double middle;
        std::uint64_t open;
        int u, from;
    };
    // The steps lie within the mask's columns or rows.
    using OpenSteps = std::array<OpenStep, std::max(kTileColumns, kTileRows)>;

    // Lists the steps uFirst..uLast that reach open pixels, the pixels of a step being those
    // within the spread of the centre line, rounded as the steps beside the piece take them or,
    // nearEnd, as those near its ends do. Most steps reach only pixels a later line sealed: the
    // steps are worked out two at a time and without branches, and only the open ones are kept
    // to be visited. Clamping to the rows or columns wanted before rounding gives the same as
    // clamping after, the bounds being whole; an empty step gets from > to.
    template <bool XMajor, bool nearEnd>
    int FindOpenSteps(int uFirst, int uLast, int vFirst, int vLast, double slope, double spread,
                      OpenSteps& steps) const
    {
        int count = 0;
        const double u0 = XMajor ? s.x0 : s.y0, v0 = XMajor ? s.y0 : s.x0;
        const CoverageMask::OpenFinder findOpen = mask.Open<XMajor>();
        const __m128d offsetV = _mm_set1_pd(offset), u0V = _mm_set1_pd(u0), slopeV = _mm_set1_pd(slope);
        const __m128d v0V = _mm_set1_pd(v0), spreadV = _mm_set1_pd(spread);
        const __m128d lowV = _mm_set1_pd(vFirst), highV = _mm_set1_pd(vLast);
        const __m128d belowV = _mm_set1_pd(vFirst - 1), aboveV = _mm_set1_pd(vLast + 1);
        const int shiftLimit = 63;
        for (int u = uFirst; u <= uLast; u += 2) {
            const __m128d along = _mm_cvtepi32_pd(_mm_setr_epi32(u, u + 1, 0, 0));
            const __m128d centre =
                _mm_add_pd(v0V, _mm_mul_pd(_mm_sub_pd(_mm_add_pd(along, offsetV), u0V), slopeV));
            const __m128d middle = _mm_sub_pd(centre, offsetV);
            const __m128d lowEdge =
                nearEnd ? _mm_sub_pd(_mm_sub_pd(centre, spreadV), offsetV) : _mm_sub_pd(middle, spreadV);
            const __m128d highEdge =
                nearEnd ? _mm_sub_pd(_mm_add_pd(centre, spreadV), offsetV) : _mm_add_pd(middle, spreadV);
            const __m128d low = _mm_max_pd(lowV, _mm_min_pd(aboveV, lowEdge));
            const __m128d high = _mm_min_pd(highV, _mm_max_pd(belowV, highEdge));
            alignas(16) std::array<int, 4> from{}, to{};
            alignas(16) std::array<double, 2> middles{};
            _mm_store_si128(reinterpret_cast<__m128i*>(from.data()), CeilPair(low));
            _mm_store_si128(reinterpret_cast<__m128i*>(to.data()), FloorPair(high));
            _mm_store_pd(middles.data(), middle);
            for (int k = 0; k < 2 && u + k <= uLast; ++k) {
                const int width = to[k] - from[k] + 1;
                const std::uint64_t word = findOpen.sealed[u + k - findOpen.uFirst] >>
                                           std::min(from[k] - findOpen.vFirst, shiftLimit);
                const std::uint64_t open = width > 0 ? ~word & LowBits(std::max(width, 1)) : 0;
                steps[static_cast<std::size_t>(count)] = {middles[k], open, u + k, from[k]};
                count += open != 0 ? 1 : 0;
            }
        }
        return count;
    }

    // Steps whose pixels all lie beside the piece.
    template <bool XMajor>
    void Beside(int uFirst, int uLast, int vFirst, int vLast, double slope, double spread,
                double acrossPerStep)
    {
        OpenSteps steps;
        const int count = FindOpenSteps<XMajor, false>(uFirst, uLast, vFirst, vLast, slope, spread, steps);
        // The share in 1/255ths falls by `fall` a pixel away from the centre line.
        const double full = reach * 255.0 + 0.5;
        const double fall = acrossPerStep * 255.0;
        for (int i = 0; i < count; ++i) {
            const OpenStep& step = steps[static_cast<std::size_t>(i)];
            for (std::uint64_t open = step.open; open != 0; open &= open - 1) {
                const int v = step.from + std::countr_zero(open);
                Put<XMajor>(step.u, v, [&] {
                    return static_cast<int>(std::clamp(full - std::abs(v - step.middle) * fall, 0.0, 255.0));
                });
            }
        }
    }

    // Steps near the piece's ends, where each pixel is weighed on its own.
    template <bool XMajor>
    void AtEnds(int uFirst, int uLast, int vFirst, int vLast, double slope, double spread)
    {
        OpenSteps steps;
        const int count = FindOpenSteps<XMajor, true>(uFirst, uLast, vFirst, vLast, slope, spread, steps);
        for (int i = 0; i < count; ++i) {
            const int u = steps[static_cast<std::size_t>(i)].u;
            for (std::uint64_t open = steps[static_cast<std::size_t>(i)].open; open != 0; open &= open - 1) {
                const int v = steps[static_cast<std::size_t>(i)].from + std::countr_zero(open);
                Put<XMajor>(u, v, [&] { return CoverageByte(XMajor ? Coverage(u, v) : Coverage(v, u)); });
            }
        }
    }

    // The mask is reached through locals: a byte written through a pointer could be any member,
    // which would make the compiler read them all again after every pixel. Sealed cells are not
    // visited (see Open).
    template <bool XMajor, typename Share> void Put(int u, int v, Share share)
    {
        const int x = XMajor ? u : v, y = XMajor ? v : u;
        const std::ptrdiff_t at = origin + static_cast<std::ptrdiff_t>(y) * kTileColumns + x;
        std::uint8_t& cell = cells[at];
        const int coverage = share();
        if (coverage > cell) {
            if (cell == 0) {
                written[writtenCount++] = static_cast<std::uint16_t>(at);
            }
            cell = static_cast<std::uint8_t>(coverage);
        }
    }

    // The share of pixel (x, y) this piece paints.
    double Coverage(int x, int y) const
    {
        const double rx = x + offset - s.x0, ry = y + offset - s.y0;
        const double along = (rx * s.dx + ry * s.dy) * s.inverseLengthSquared;
        const double across = std::abs(rx * s.dy - ry * s.dx) * s.inverseLength;
        if (along < 0) {
            if (!s.flatStart) {
                return 0;
            }
            return std::clamp(0.5 + along * s.length, 0.0, 1.0) * std::min(1.0, reach - across);
        }
        if (along > 1) {
            if (s.flatEnd) {
                return std::clamp(0.5 - (along - 1) * s.length, 0.0, 1.0) * std::min(1.0, reach - across);
            }
            const double ex = rx - s.dx, ey = ry - s.dy;
            return reach - std::sqrt(ex * ex + ey * ey);
        }
        return reach - across;
    }

    CoverageMask& mask;
    std::uint8_t* const cells;
    const std::ptrdiff_t origin;
    std::uint16_t* const written;
    int writtenCount;
    const Segment& s;
    const double reach;
    const double offset;
};

bool StrokeBatch::Handles(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

int StrokeBatch::DefaultThreads()
{
    // A process kept to fewer cores than the machine has gains nothing from more threads than
    // those: they only take turns on the same cores.
    return std::clamp(UsableProcessorCount(), 1, kMostThreads);
}

bool StrokeBatch::Add(const std::vector<QPointF>& points, double width, QRgb argb, double pixelCentre)
{
    return AddStroke(points, false, 0, width, argb, pixelCentre);
}

bool StrokeBatch::AddCardinalSpline(const std::vector<QPointF>& through, double tension, double width,
                                    QRgb argb, double pixelCentre)
{
    return std::isfinite(tension) && AddStroke(through, true, tension, width, argb, pixelCentre);
}

bool StrokeBatch::AddStroke(const std::vector<QPointF>& points, bool spline, double tension, double width,
                            QRgb argb, double pixelCentre)
{
    if (!(width > 0) || width > 8 || points.size() < 2) {
        return false;
    }
    for (const QPointF& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            return false;
        }
    }
    m_strokes.push_back({points, spline, tension, qPremultiply(argb), width / 2 + 0.5, pixelCentre});
    m_pointCount += points.size();
    return true;
}

void StrokeBatch::Prepare(Group& group, const Tiling& tiling) const
{
    // Kept from one batch to the next by each thread: a full plate flattens into tens of
    // thousands of points, which would otherwise be allocated and grown again every time.
    thread_local std::vector<QPointF> bezier;
    thread_local std::vector<QPointF> flattened;
    thread_local std::vector<std::size_t> ends; // where each line's points end in flattened
    flattened.clear();
    ends.clear();
    for (std::size_t index = group.firstStroke; index < group.endStroke; ++index) {
        const Stroke& stroke = m_strokes[index];
        if (stroke.spline) {
            CardinalBezierPoints(stroke.points, static_cast<REAL>(stroke.tension), false, bezier);
            FlattenBezierChain(bezier, flattened);
        } else {
            flattened.insert(flattened.end(), stroke.points.begin(), stroke.points.end());
        }
        ends.push_back(flattened.size());
    }
    group.segments.clear();
    group.segments.reserve(flattened.size());
    std::size_t begin = 0;
    for (std::size_t index = group.firstStroke; index < group.endStroke; ++index) {
        const std::size_t end = ends[index - group.firstStroke];
        const std::size_t first = group.segments.size();
        for (std::size_t i = begin + 1; i < end; ++i) {
            const double dx = flattened[i].x() - flattened[i - 1].x(),
                         dy = flattened[i].y() - flattened[i - 1].y();
            const double lengthSquared = dx * dx + dy * dy;
            const double length = std::sqrt(lengthSquared);
            if (length > kShortestSegment) {
                group.segments.push_back({flattened[i - 1].x(), flattened[i - 1].y(), dx, dy, length,
                                          1 / lengthSquared, 1 / length, false, false,
                                          static_cast<std::uint32_t>(index)});
            }
        }
        if (group.segments.size() > first) {
            group.segments[first].flatStart = true;
            group.segments.back().flatEnd = true;
        }
        begin = end;
    }
    // Which tiles each piece may reach: counted first, then listed, so that every tile's list
    // keeps the pieces' order.
    struct Reach
    {
        int top, bottom, left, right; // in tiles; top > bottom when off the image
    };
    thread_local std::vector<Reach> reaches;
    reaches.resize(group.segments.size());
    group.tileStart.assign(static_cast<std::size_t>(tiling.Count()) + 1, 0);
    for (std::size_t i = 0; i < group.segments.size(); ++i) {
        const Segment& s = group.segments[i];
        const double grow = m_strokes[s.stroke].reach + 1.0;
        const int left = FloorWithin(std::min(s.x0, s.x0 + s.dx) - grow, 0, tiling.width);
        const int right = CeilWithin(std::max(s.x0, s.x0 + s.dx) + grow, -1, tiling.width - 1);
        const int top = FloorWithin(std::min(s.y0, s.y0 + s.dy) - grow, 0, tiling.height);
        const int bottom = CeilWithin(std::max(s.y0, s.y0 + s.dy) + grow, -1, tiling.height - 1);
        if (left > right || top > bottom) {
            reaches[i] = {1, 0, 1, 0};
            continue;
        }
        reaches[i] = {top / kTileRows, bottom / kTileRows, left / kTileColumns, right / kTileColumns};
        for (int row = reaches[i].top; row <= reaches[i].bottom; ++row) {
            for (int column = reaches[i].left; column <= reaches[i].right; ++column) {
                ++group.tileStart[static_cast<std::size_t>(row * tiling.columns + column) + 1];
            }
        }
    }
    std::partial_sum(group.tileStart.begin(), group.tileStart.end(), group.tileStart.begin());
    group.bySegment.resize(group.tileStart.back());
    thread_local std::vector<std::uint32_t> filled;
    filled.assign(group.tileStart.begin(), group.tileStart.end() - 1);
    for (std::size_t i = 0; i < group.segments.size(); ++i) {
        for (int row = reaches[i].top; row <= reaches[i].bottom; ++row) {
            for (int column = reaches[i].left; column <= reaches[i].right; ++column) {
                group.bySegment[filled[static_cast<std::size_t>(row * tiling.columns + column)]++] =
                    static_cast<std::uint32_t>(i);
            }
        }
    }
}

// What the threads of one Draw share. A helper may start only after the work is done, when the
// machine is busy; it then finds nothing left and touches nothing but this, which it co-owns.
// The groups' memory, kept from one Draw to the next: a full plate's pieces take megabytes, and
// memory fresh from the system costs a page fault a page on every paint. Any thread may take or
// give; a mutex guards it. Never destroyed: a helper may give back during exit.
struct StrokeBatch::GroupStore
{
    std::mutex mutex;
    std::vector<Group> groups; // under mutex

    static GroupStore& The()
    {
        static GroupStore* store = new GroupStore();
        return *store;
    }
};

struct StrokeBatch::Job
{
    Job(const StrokeBatch& batch, QImage& image)
        : batch(batch), tiling(image.width(), image.height()), bits(image.bits()),
          stride(image.bytesPerLine())
    {
        {
            GroupStore& store = GroupStore::The();
            const std::lock_guard lock(store.mutex);
            groups.swap(store.groups);
        }
        groups.resize((batch.m_strokes.size() + kGroupStrokes - 1) / kGroupStrokes);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            groups[g].firstStroke = g * kGroupStrokes;
            groups[g].endStroke = std::min(batch.m_strokes.size(), (g + 1) * kGroupStrokes);
        }
    }

    ~Job()
    {
        std::size_t bytes = 0;
        for (const Group& group : groups) {
            bytes += group.segments.capacity() * sizeof(Segment);
        }
        if (bytes > kMostBytesKept) {
            return;
        }
        GroupStore& store = GroupStore::The();
        const std::lock_guard lock(store.mutex);
        if (groups.size() > store.groups.size()) {
            store.groups.swap(groups);
        }
    }

    const StrokeBatch& batch;
    const Tiling tiling;
    std::vector<Group> groups;
    std::vector<int> order; // the tiles to draw, set once every group is prepared
    uchar* const bits;
    const qsizetype stride;
    std::atomic<std::size_t> nextGroup{0}, groupsDone{0}, nextTile{0}, tilesDone{0};
    std::mutex mutex;
    std::condition_variable progress;
    bool listed = false; // under mutex
};

void StrokeBatch::Work(Job& job)
{
    const std::size_t groups = job.groups.size();
    for (std::size_t g = job.nextGroup++; g < groups; g = job.nextGroup++) {
        job.batch.Prepare(job.groups[g], job.tiling);
        if (++job.groupsDone == groups) {
            job.order = BusiestTilesFirst(job.groups, job.tiling);
            const std::lock_guard lock(job.mutex);
            job.listed = true;
            job.progress.notify_all();
        }
    }
    {
        std::unique_lock lock(job.mutex);
        job.progress.wait(lock, [&] { return job.listed; });
    }
    // Kept by the drawing thread from one Draw to the next, with what it keeps of the lines.
    thread_local CoverageMask mask;
    const std::size_t tiles = job.order.size();
    for (std::size_t i = job.nextTile++; i < tiles; i = job.nextTile++) {
        const int tile = job.order[i];
        const int top = tile / job.tiling.columns * kTileRows;
        const int left = tile % job.tiling.columns * kTileColumns;
        mask.Reset(top, std::min(kTileRows, job.tiling.height - top), left,
                   std::min(kTileColumns, job.tiling.width - left));
        job.batch.DrawTile(job.bits, job.stride, job.groups, tile, mask);
        if (++job.tilesDone == tiles) {
            const std::lock_guard lock(job.mutex);
            job.progress.notify_all();
        }
    }
}

void StrokeBatch::Draw(QImage& image, int threads)
{
    if (m_strokes.empty()) {
        return;
    }
    // The pixels are found once, in the job: the helpers must not touch the image object itself.
    const auto job = std::make_shared<Job>(*this, image);
    for (int t = 1; t < std::clamp(threads, 1, kMostThreads); ++t) {
        // Without a thread to be had, the work left is this thread's. A helper is not waited
        // for: the work is done when every group and tile is, whoever did them.
        try {
            std::thread([job] { Work(*job); }).detach();
        } catch (const std::system_error&) {
            break;
        }
    }
    Work(*job);
    {
        std::unique_lock lock(job->mutex);
        job->progress.wait(lock, [&] { return job->tilesDone == job->order.size(); });
    }
    m_strokes.clear();
    m_pointCount = 0;
}

std::vector<int> StrokeBatch::BusiestTilesFirst(const std::vector<Group>& groups, const Tiling& tiling)
{
    // The busiest first, so that no thread is left alone with a heavy tile at the end.
    std::vector<std::size_t> work(static_cast<std::size_t>(tiling.Count()), 0);
    for (const Group& group : groups) {
        for (int tile = 0; tile < tiling.Count(); ++tile) {
            work[static_cast<std::size_t>(tile)] += group.TileSize(tile);
        }
    }
    std::vector<int> order;
    for (int tile = 0; tile < tiling.Count(); ++tile) {
        if (work[static_cast<std::size_t>(tile)] > 0) {
            order.push_back(tile);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return work[static_cast<std::size_t>(a)] > work[static_cast<std::size_t>(b)];
    });
    return order;
}

void StrokeBatch::DrawTile(uchar* bits, qsizetype stride, const std::vector<Group>& groups, int tile,
                           CoverageMask& mask) const
{
    // From the last line to the first (see CoverageMask); a line's pieces stay together.
    std::size_t current = SIZE_MAX;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        const auto begin = group->bySegment.rend() - group->tileStart[static_cast<std::size_t>(tile) + 1];
        const auto end = group->bySegment.rend() - group->tileStart[static_cast<std::size_t>(tile)];
        for (auto it = begin; it != end; ++it) {
            // The pieces of a tile lie apart in memory: ask for the next ones early.
            if (end - it > kPrefetchAhead) {
                __builtin_prefetch(&group->segments[it[kPrefetchAhead]]);
            }
            const Segment& s = group->segments[*it];
            if (s.stroke != current) {
                if (current != SIZE_MAX) {
                    mask.Keep(m_strokes[current].source);
                }
                current = s.stroke;
            }
            SegmentRaster(mask, s, m_strokes[current].reach, m_strokes[current].offset).Draw();
        }
    }
    if (current != SIZE_MAX) {
        mask.Keep(m_strokes[current].source);
    }
    mask.BlendKept(bits, stride);
}

} // namespace Gdiplus
