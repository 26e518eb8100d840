/*
 * Draws lines, shapes, curves and images onto a QImage, translating pens, brushes and modes into
 * Qt's. Overloads taking integers or records convert their coordinates and pass on to one that
 * checks its arguments and opens a ScopedPainter for that single call. Wide solid anti-aliased
 * strokes can bypass Qt: polylines are drawn at once, splines wait in the pending batch. Whatever
 * else touches the target must settle that batch first, or older curves would end up on top of
 * newer drawing. The target is borrowed and must outlive the Graphics object.
 */
#include "platform/Graphics.h"

#include "platform/AntialiasedStroke.h"
#include "platform/GdiplusData.h"
#include "platform/QtBridge.h"
#include "platform/QtDeviceContext.h"
#include "platform/StrokeBatch.h"

#include <QLinearGradient>
#include <QPainter>

namespace Gdiplus {

// With these defaults edges are hard, images scale smoothly and whole coordinates are pixel
// centres.
struct GraphicsData
{
    // Null when the constructor was given nothing to draw on; the drawing calls check it before
    // use.
    QImage* target = nullptr;
    Status status = Ok;
    SmoothingMode smoothing = SmoothingModeNone;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeNone;
    StrokeBatch pending; // splines not yet laid down

    // Puts the queued splines onto the image. The target must not be null, which callers check
    // beforehand. An empty batch returns at once, so settling before each drawing call costs
    // little.
    void Settle()
    {
        // A few curves are not worth starting threads for.
        constexpr std::size_t kPointsWorthThreads = 4000;
        if (pending.IsEmpty()) {
            return;
        }
        // A batch of 3999 points stays on one thread; from 4000 on the default number of threads
        // is used.
        pending.Draw(*target,
                     pending.PointCount() >= kPointsWorthThreads ? StrokeBatch::DefaultThreads() : 1);
    }
};

namespace {

QPen ToQPen(const Pen* pen)
{
    Color color;
    pen->GetColor(&color);
    QPen qpen(ArgbToQColor(color.GetValue()));
    // A negative width becomes 0, which Qt draws as a one-pixel line.
    qpen.setWidthF(std::max(pen->GetWidth(), 0.0f));
    // A cosmetic pen keeps its width in device pixels whatever the painter's transform.
    if (pen->GetWidth() <= 1.0f)
        qpen.setCosmetic(true);
    // Qt measures dashes in pen widths, so {3, 1} on a pen 2 wide gives 6 on and 2 off. A solid
    // style reaches the default and keeps QPen's solid line.
    switch (pen->GetDashStyle()) {
    case DashStyleDash:
        qpen.setDashPattern({3, 1});
        break;
    case DashStyleDot:
        qpen.setDashPattern({1, 1});
        break;
    case DashStyleDashDot:
        qpen.setDashPattern({3, 1, 1, 1});
        break;
    case DashStyleDashDotDot:
        qpen.setDashPattern({3, 1, 1, 1, 1, 1});
        break;
    case DashStyleCustom: {
        QList<qreal> pattern;
        for (REAL value : pen->GetDashPattern())
            pattern << value;
        // Qt wants dashes and gaps in pairs: {4, 2} is used, while an empty list or {4, 2, 1}
        // leaves the line solid.
        if (pattern.size() % 2 == 0 && !pattern.isEmpty())
            qpen.setDashPattern(pattern);
        break;
    }
    default:
        break;
    }
    // Miter is set explicitly because a new QPen has bevel joins.
    switch (pen->GetLineJoin()) {
    case LineJoinBevel:
        qpen.setJoinStyle(Qt::BevelJoin);
        break;
    case LineJoinRound:
        qpen.setJoinStyle(Qt::RoundJoin);
        break;
    default:
        qpen.setJoinStyle(Qt::MiterJoin);
        break;
    }
    // QPen has one cap style for both ends, and the start cap decides it. Flat must be set because
    // a new QPen has square caps, which would lengthen the line.
    switch (pen->GetStartCap()) {
    case LineCapRound:
        qpen.setCapStyle(Qt::RoundCap);
        break;
    case LineCapSquare:
        qpen.setCapStyle(Qt::SquareCap);
        break;
    default:
        qpen.setCapStyle(Qt::FlatCap);
        break;
    }
    return qpen;
}

// Finds the kind of brush by its run-time type. A null pointer or another kind ends in NoBrush,
// which paints nothing.
QBrush ToQBrush(const Brush* brush)
{
    if (auto* solid = dynamic_cast<const SolidBrush*>(brush)) {
        Color color;
        solid->GetColor(&color);
        return QBrush(ArgbToQColor(color.GetValue()));
    }
    if (auto* linear = dynamic_cast<const LinearGradientBrush*>(brush)) {
        // The points are in the same coordinates as the shape, not relative to it, so a brush must
        // be built for the place where it is used.
        QLinearGradient gradient(QPointF(linear->GetStart().X, linear->GetStart().Y),
                                 QPointF(linear->GetEnd().X, linear->GetEnd().Y));
        gradient.setColorAt(0, ArgbToQColor(linear->GetColor1().GetValue()));
        gradient.setColorAt(1, ArgbToQColor(linear->GetColor2().GetValue()));
        // Decides the colour outside the gradient line. At 1.25 times its length, repeat shows the
        // colour of 0.25, reflect that of 0.75, and pad the end colour.
        switch (linear->GetWrapMode()) {
        case WrapModeTile:
            gradient.setSpread(QGradient::RepeatSpread);
            break;
        case WrapModeClamp:
            gradient.setSpread(QGradient::PadSpread);
            break;
        default:
            gradient.setSpread(QGradient::ReflectSpread);
            break;
        }
        return QBrush(gradient);
    }
    return QBrush(Qt::NoBrush);
}

QPolygonF ToPolygon(const PointF* points, INT count)
{
    QPolygonF polygon;
    for (INT i = 0; i < count; ++i)
        polygon << QPointF(points[i].X, points[i].Y);
    return polygon;
}

// Lets the integer overloads share the PointF code. A count of zero or less gives an empty list,
// and the PointF overload then refuses that count.
std::vector<PointF> ToPointF(const Point* points, INT count)
{
    std::vector<PointF> result;
    for (INT i = 0; i < count; ++i)
        result.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
    return result;
}

REAL F(INT value)
{
    return static_cast<REAL>(value);
}

} // namespace

// Opens a painter with the object's modes for one drawing call.
class ScopedPainter
{
public:
    // The batch is settled while m_painter is being initialised, so the queued splines are on the
    // image before QPainter opens on it. The painter closes when this object leaves scope, which
    // is why each call makes its own.
    ScopedPainter(GraphicsData& data, bool forImage = false) : m_painter(Settled(data))
    {
        const bool smooth =
            data.smoothing == SmoothingModeAntiAlias || data.smoothing == SmoothingModeHighQuality;
        m_painter.setRenderHint(QPainter::Antialiasing, smooth);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform,
                                data.interpolation != InterpolationModeNearestNeighbor &&
                                    data.interpolation != InterpolationModeLowQuality);
        // Without a half-pixel offset, integer coordinates are pixel centres.
        const bool half =
            data.pixelOffset == PixelOffsetModeHalf || data.pixelOffset == PixelOffsetModeHighQuality;
        // Qt places the centre of pixel 10 at 10.5, so the shift lets x = 10 hit it. Images skip
        // the shift, which would spread each of their pixels over its neighbours.
        if (!half && !forImage)
            m_painter.translate(0.5, 0.5);
    }
    QPainter* operator->() { return &m_painter; }

private:
    static QImage* Settled(GraphicsData& data)
    {
        data.Settle();
        return data.target;
    }

    QPainter m_painter;
};

namespace {

// Solid anti-aliased lines wider than one pixel go to the fast stroker, which joins segments
// round: splines (whose joints barely bend) and polylines drawn with round joins. Anything else
// is left to Qt.
bool StrokesFast(const GraphicsData& data, const Pen* pen, bool smoothJoints)
{
    // DrawCurve passes true and DrawLines false, so a mitred spline goes on while a mitred
    // polyline stops here, its sharp corners being left to Qt.
    if (!smoothJoints && pen->GetLineJoin() != LineJoinRound)
        return false;
    if (data.smoothing != SmoothingModeAntiAlias && data.smoothing != SmoothingModeHighQuality)
        return false;
    // A width of exactly 1 also stays with Qt, where ToQPen makes it cosmetic.
    if (pen->GetDashStyle() != DashStyleSolid || pen->GetWidth() <= 1.0f)
        return false;
    // The fast stroker is given width, colour and pixel centre but no cap, so other caps need Qt.
    if (pen->GetStartCap() != LineCapFlat || pen->GetEndCap() != LineCapFlat)
        return false;
    return StrokeBatch::Handles(*data.target);
}

// Says where a pixel's centre lies in the caller's coordinates: that of pixel 10 is 10.5 with a
// half offset, else 10.0. This seems the reverse of ScopedPainter's shift but agrees with it:
// there the drawing moves to Qt's centres, here the stroker is told where the centres are.
double PixelCentre(const GraphicsData& data)
{
    const bool half =
        data.pixelOffset == PixelOffsetModeHalf || data.pixelOffset == PixelOffsetModeHighQuality;
    return half ? 0.5 : 0.0;
}

QRgb PenColour(const Pen* pen)
{
    Color color;
    pen->GetColor(&color);
    // Needs no conversion, since QRgb and ARGB are both laid out as 0xAARRGGBB.
    return color.GetValue();
}

} // namespace

// Takes the device context's target as it is now; giving the context another target later does not
// redirect this object. Without a target the object can still be used, but its drawing calls
// return InvalidParameter.
Graphics::Graphics(HDC hdc) : m_data(std::make_unique<GraphicsData>())
{
    m_data->target = hdc ? hdc->target : nullptr;
    if (!m_data->target)
        m_data->status = InvalidParameter;
}

Graphics::Graphics(Image* image) : m_data(std::make_unique<GraphicsData>())
{
    // Points at the frame active now. The image has to stay alive until this object is gone,
    // because the destructor may still write queued splines into it.
    if (image && !image->Data().frames.empty())
        m_data->target = &image->Data().Current();
    else
        m_data->status = InvalidParameter;
}

Graphics::~Graphics()
{
    // Splines still waiting in the batch would otherwise be lost.
    Flush();
}

// The intention makes no difference. Call this before reading the target's pixels by other means,
// since queued splines are not in them yet.
void Graphics::Flush(FlushIntention)
{
    if (m_data->target)
        m_data->Settle();
}

Status Graphics::GetLastStatus() const
{
    // Set by the constructors alone: a drawing call that fails returns its status but does not
    // record it here.
    return m_data->status;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    m_data->smoothing = mode;
    return Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const
{
    return m_data->smoothing;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    m_data->interpolation = mode;
    return Ok;
}

InterpolationMode Graphics::GetInterpolationMode() const
{
    return m_data->interpolation;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode)
{
    // Queued splines keep the pixel centre they were added with; the new mode applies from the
    // next call.
    m_data->pixelOffset = mode;
    return Ok;
}

Status Graphics::Clear(const Color& color)
{
    if (!m_data->target)
        return InvalidParameter;
    // Curves drawn before the clear would otherwise show up on the cleared image later.
    m_data->Settle();
    // Overwrites the pixels, alpha included, so a transparent colour erases instead of leaving the
    // image as it was.
    m_data->target->fill(ArgbToQColor(color.GetValue()));
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!m_data->target || !pen)
        return InvalidParameter;
    // Single lines go through Qt even with a pen that DrawLines would stroke fast.
    ScopedPainter painter(*m_data);
    painter->setPen(ToQPen(pen));
    painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return DrawLine(pen, F(x1), F(y1), F(x2), F(y2));
}

Status Graphics::DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2)
{
    return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    if (!m_data->target || !pen || !points || count < 2)
        return InvalidParameter;
    if (StrokesFast(*m_data, pen, false)) {
        std::vector<QPointF> through;
        through.reserve(static_cast<size_t>(count));
        for (INT i = 0; i < count; ++i)
            through.emplace_back(points[i].X, points[i].Y);
        // The stroker writes straight to the image without a ScopedPainter, so the older curves
        // must be put down here.
        m_data->Settle();
        // If the stroker declines, the same points are drawn by Qt below.
        if (StrokeAntialiasedPolyline(*m_data->target, through, pen->GetWidth(), PenColour(pen),
                                      PixelCentre(*m_data)))
            return Ok;
    }
    ScopedPainter painter(*m_data);
    painter->setPen(ToQPen(pen));
    painter->drawPolyline(ToPolygon(points, count));
    return Ok;
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count)
{
    const auto converted = ToPointF(points, count);
    return DrawLines(pen, converted.data(), count);
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    if (!m_data->target || !pen)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    painter->setPen(ToQPen(pen));
    painter->setBrush(Qt::NoBrush);
    // The outline is centred on the edges. With the default offset and a pen 1 wide, x = 10 and
    // width = 20 mark columns 10 and 30, so it spans 21 columns.
    painter->drawRect(QRectF(x, y, width, height));
    return Ok;
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawRectangle(pen, F(x), F(y), F(width), F(height));
}

Status Graphics::DrawRectangle(const Pen* pen, const Rect& rect)
{
    return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    if (!m_data->target || !brush)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    painter->fillRect(QRectF(x, y, width, height), ToQBrush(brush));
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillRectangle(brush, F(x), F(y), F(width), F(height));
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect)
{
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    if (!m_data->target || !pen)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    painter->setPen(ToQPen(pen));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(x, y, width, height));
    return Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawEllipse(pen, F(x), F(y), F(width), F(height));
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect)
{
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    if (!m_data->target || !brush)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    // A new QPainter has a black pen, which would outline the filled shape.
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQBrush(brush));
    painter->drawEllipse(QRectF(x, y, width, height));
    return Ok;
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillEllipse(brush, F(x), F(y), F(width), F(height));
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    if (!m_data->target || !pen || !points || count < 2)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    painter->setPen(ToQPen(pen));
    painter->setBrush(Qt::NoBrush);
    // Unlike DrawLines, joins the last point back to the first.
    painter->drawPolygon(ToPolygon(points, count));
    return Ok;
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count)
{
    const auto converted = ToPointF(points, count);
    return DrawPolygon(pen, converted.data(), count);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count)
{
    if (!m_data->target || !brush || !points || count < 3)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQBrush(brush));
    // Areas covered twice stay empty, so a five-pointed star drawn in one stroke has a hole in its
    // middle.
    painter->drawPolygon(ToPolygon(points, count), Qt::OddEvenFill);
    return Ok;
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count)
{
    const auto converted = ToPointF(points, count);
    return FillPolygon(brush, converted.data(), count);
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle)
{
    GraphicsPath path;
    // Leaves the reading of the angles to GraphicsPath. A null pen or missing target is reported
    // by DrawPath afterwards.
    if (Status status = path.AddArc(x, y, width, height, startAngle, sweepAngle); status != Ok)
        return status;
    return DrawPath(pen, &path);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!m_data->target || !pen || !path)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    painter->setPen(ToQPen(pen));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path->Data().path);
    return Ok;
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!m_data->target || !brush || !path)
        return InvalidParameter;
    ScopedPainter painter(*m_data);
    // The fill rule is the one stored in the QPainterPath itself, not the fixed odd-even rule of
    // FillPolygon.
    painter->fillPath(path->Data().path, ToQBrush(brush));
    return Ok;
}

// On the fast route Ok means that the spline is queued, not that it is visible yet. A run of
// curves can so be drawn together when the batch is settled.
Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    if (!points || count < 2)
        return InvalidParameter;
    // A missing target or pen is not an error yet: it falls to the path route, where DrawPath
    // returns InvalidParameter.
    if (m_data->target && pen && StrokesFast(*m_data, pen, true)) {
        std::vector<QPointF> through;
        through.reserve(static_cast<size_t>(count));
        for (INT i = 0; i < count; ++i)
            through.emplace_back(points[i].X, points[i].Y);
        // No settling here, as the spline joins the batch. If it is refused, DrawPath below
        // settles the earlier ones before drawing it.
        if (m_data->pending.AddCardinalSpline(through, tension, pen->GetWidth(), PenColour(pen),
                                              PixelCentre(*m_data))) {
            return Ok;
        }
    }
    GraphicsPath path;
    path.AddCurve(points, count, tension);
    return DrawPath(pen, &path);
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension)
{
    const auto converted = ToPointF(points, count);
    return DrawCurve(pen, converted.data(), count, tension);
}

// Draws at the image's own size in pixels: 32 x 16 at (5, 5) covers columns 5 to 36 and rows 5 to
// 20. An image without frames has size 0 and is refused further down.
Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    if (!image)
        return InvalidParameter;
    return DrawImage(image,
                     Rect(x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight())));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    if (!image)
        return InvalidParameter;
    return DrawImage(
        image, RectF(x, y, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight())));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    return DrawImage(image, Rect(x, y, width, height));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    return DrawImage(image, RectF(x, y, width, height));
}

Status Graphics::DrawImage(Image* image, const Rect& destRect)
{
    return DrawImage(image, RectF(F(destRect.X), F(destRect.Y), F(destRect.Width), F(destRect.Height)));
}

Status Graphics::DrawImage(Image* image, const RectF& destRect)
{
    if (!image)
        return InvalidParameter;
    // Takes the whole active frame as the source, so it is stretched to fit destRect.
    return DrawImage(image, destRect, 0, 0, static_cast<REAL>(image->GetWidth()),
                     static_cast<REAL>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth,
                           INT srcheight, Unit srcUnit, const ImageAttributes* imageAttributes)
{
    return DrawImage(image, RectF(F(destRect.X), F(destRect.Y), F(destRect.Width), F(destRect.Height)),
                     F(srcx), F(srcy), F(srcwidth), F(srcheight), srcUnit, imageAttributes);
}

// Every DrawImage overload ends here. The unit and the attributes have no effect: source
// coordinates are pixels of the active frame.
Status Graphics::DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth,
                           REAL srcheight, Unit, const ImageAttributes*)
{
    if (!m_data->target || !image || image->Data().frames.empty())
        return InvalidParameter;
    // Images land on whole pixels; scaling samples the edge pixels rather than what lies past
    // them, which is what the program asks for with mirrored tiling.
    ScopedPainter painter(*m_data, true);
    // Scales when the two rectangles differ in size. Splines still queued in another Graphics on
    // the source image are missing from the copy until that object is flushed.
    painter->drawImage(QRectF(destRect.X, destRect.Y, destRect.Width, destRect.Height),
                       image->Data().Current(), QRectF(srcx, srcy, srcwidth, srcheight));
    return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                           Unit srcUnit)
{
    // Using the source size for the destination rules out scaling. With cells 16 wide in a strip,
    // srcx = 48 and srcwidth = 16 copy the fourth cell.
    return DrawImage(image, Rect(x, y, srcwidth, srcheight), srcx, srcy, srcwidth, srcheight, srcUnit);
}

} // namespace Gdiplus
