/*
 * Carries out GDI-style calls with QPainter, or by writing pixels directly for simple cases, on
 * the QImage that m_handle->target points at. That image is a window's backing, a selected
 * bitmap's or a screen image kept in the handle. Without a surface m_hDC is null, and the drawing
 * methods check it before they touch the image. Pens, brushes and fonts start as shared stock
 * objects and are converted to Qt's at each call, so no painter state survives between calls.
 * Copies between contexts read the source's target image, row by row where PlainBlock allows it.
 */
#include "platform/CDC.h"

#include "platform/CWnd.h"
#include "platform/PixelBlend.h"
#include "platform/QtBridge.h"
#include "platform/QtDeviceContext.h"
#include "platform/TextLayout.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Both formats take four bytes a pixel, which the memcpy and the QRgb pointer arithmetic of the
// block copies depend on.
bool IsPlain32(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
}

// A block copied unscaled from one image to another, trimmed to the destination. Valid only when
// the block lies wholly in the source and the two images are distinct 32-bit premultiplied
// images: then row by row is the same as Qt's general drawing, only without its copies.
struct PlainBlock
{
    int x, y, width, height, xSrc, ySrc;
    bool valid;

    // The source range is tested by subtraction, which cannot overflow once xSrc and ySrc are
    // known not to be negative. In the body the parameters hide the members, so trimmed values
    // must be written through this->.
    PlainBlock(const QImage& destination, const QImage& source, int x, int y, int width, int height, int xSrc,
               int ySrc)
        : x(x), y(y), width(width), height(height), xSrc(xSrc), ySrc(ySrc),
          valid(&destination != &source && IsPlain32(destination) && IsPlain32(source) && width > 0 &&
                height > 0 && xSrc >= 0 && ySrc >= 0 && width <= source.width() - xSrc &&
                height <= source.height() - ySrc)
    {
        if (!valid) {
            return;
        }
        // Cutting off the left part moves the source start by the same amount: x = -3, width 10,
        // xSrc 5 becomes x = 0, width 7, xSrc 8.
        if (this->x < 0) {
            this->xSrc -= this->x;
            this->width += this->x;
            this->x = 0;
        }
        if (this->y < 0) {
            this->ySrc -= this->y;
            this->height += this->y;
            this->y = 0;
        }
        // The size may drop to zero or below when the block lies outside the destination. valid
        // stays true then, and IsEmpty() makes the caller copy nothing and still report success.
        this->width = std::min(this->width, destination.width() - this->x);
        this->height = std::min(this->height, destination.height() - this->y);
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// A premultiplied source pixel laid over a destination pixel, unless its colour is the key.
inline QRgb KeyedOver(QRgb source, QRgb destination, QRgb key)
{
    const quint32 alpha = qAlpha(source);
    // An opaque pixel already holds its plain colour and replaces the destination completely, so
    // it needs no division and no blending. key must have its top byte clear to match.
    if (alpha == 255) {
        return (source & 0xFFFFFF) == key ? destination : source;
    }
    // The key is a plain colour, so a translucent pixel is compared after undoing its
    // premultiplication: alpha 128 with a stored red of 128 stands for red 255. The general path
    // of TransparentBlt() goes through unpremultiplied pixels as well.
    const QRgb plain = qUnpremultiply(source);
    if (alpha == 0 || (plain & 0xFFFFFF) == key) {
        return destination;
    }
    return PixelBlend::SourceOver(qPremultiply(plain), destination);
}

// One set serves every context, so changing a stock object would change the drawing of all
// contexts that have it selected.
struct StockObjects
{
    CBrush white{RGB(255, 255, 255)};
    CBrush lightGray{RGB(192, 192, 192)};
    CBrush gray{RGB(128, 128, 128)};
    CBrush black{RGB(0, 0, 0)};
    CBrush hollow;
    CPen whitePen{PS_SOLID, 1, RGB(255, 255, 255)};
    CPen blackPen{PS_SOLID, 1, RGB(0, 0, 0)};
    CPen nullPen{PS_NULL, 1, RGB(0, 0, 0)};
    CFont guiFont;
    StockObjects()
    {
        // The colour 0 is not painted: the flag makes ToQBrush() return no brush and makes
        // FillRect() and FrameRect() return early.
        hollow.CreateSolidBrush(0);
        hollow.m_bHollow = true;
        const LOGFONTW logFont = DefaultLogFont();
        guiFont.CreateFontIndirect(&logFont);
    }
};

StockObjects& Stock()
{
    // Built at the first call and never deleted, so contexts destroyed late during program exit
    // still find their stock objects.
    static StockObjects* stock = new StockObjects();
    return *stock;
}

// Gives null for an index missing from the table. GetStockObject() then returns a null handle, and
// SelectStockObject() returns null and leaves the selection as it was.
CGdiObject* StockObject(int index)
{
    auto& stock = Stock();
    const std::pair<int, CGdiObject*> byIndex[] = {
        {WHITE_BRUSH, &stock.white},  {LTGRAY_BRUSH, &stock.lightGray}, {GRAY_BRUSH, &stock.gray},
        {BLACK_BRUSH, &stock.black},  {NULL_BRUSH, &stock.hollow},      {WHITE_PEN, &stock.whitePen},
        {BLACK_PEN, &stock.blackPen}, {NULL_PEN, &stock.nullPen},       {DEFAULT_GUI_FONT, &stock.guiFont},
    };
    for (const auto& [stockIndex, object] : byIndex) {
        if (stockIndex == index) {
            return object;
        }
    }
    return nullptr;
}

QPen ToQPen(const CPen* pen)
{
    if (!pen || pen->m_nStyle == PS_NULL) {
        return QPen(Qt::NoPen);
    }
    QPen qpen(ToQColor(pen->m_crColor));
    // A width of 0 counts as one pixel, as in GDI.
    qpen.setWidth(std::max(pen->m_nWidth, 1));
    // Qt's default square cap would run past the end point; LineTo() relies on the flat one to
    // leave out the last pixel.
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    switch (pen->m_nStyle) {
    case PS_DASH:
        qpen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        qpen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        qpen.setStyle(Qt::DashDotLine);
        break;
    // PS_SOLID and styles not listed above keep Qt's solid line.
    default:
        break;
    }
    return qpen;
}

// A solid one-pixel line along a row or a column (grid lines, axes, ticks) laid straight into a
// 32-bit image as the painter draws it: setting up a painter costs more than such a line. False, drawing
// nothing, for any other line.
bool DrawThinStraightLine(QImage& image, const CPen* pen, CPoint from, CPoint to)
{
    // pen must not be null. LineTo() makes sure of that, since ToQPen() turns a null pen into
    // NoPen and LineTo() returns on it before coming here. Width 0 passes, because it is drawn one
    // pixel wide.
    if (pen->m_nStyle != PS_SOLID || pen->m_nWidth > 1 || (from.x != to.x && from.y != to.y)) {
        return false;
    }
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    const QRgb colour = ToQColor(pen->m_crColor).rgba();
    // The painter draws from the lower end up to, not including, the higher, either way round.
    const bool alongRow = from.y == to.y;
    const int fixed = alongRow ? from.y : from.x;
    // A line wholly outside the image counts as drawn, so the caller does not set up a painter for
    // nothing.
    if (fixed < 0 || fixed >= (alongRow ? image.height() : image.width())) {
        return true;
    }
    const int a = alongRow ? from.x : from.y;
    const int b = alongRow ? to.x : to.y;
    const int first = std::max(std::min(a, b), 0);
    // Trims the range to the image. From x = 10 to x = 4 on a row 100 wide, first is 4 and last is
    // 9. If the range misses the image, last falls below first and the loop does not run.
    const int last = std::min(std::max(a, b) - 1, (alongRow ? image.width() : image.height()) - 1);
    // bits() detaches an image that shares its data, so it is called once, before the pointer
    // arithmetic.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int i = first; i <= last; ++i) {
        // Along a row the scan line stays fixed and i moves the pixel; along a column i moves the
        // scan line.
        auto* row = reinterpret_cast<QRgb*>(bits + (alongRow ? fixed : i) * stride);
        row[alongRow ? i : fixed] = colour;
    }
    return true;
}

QBrush ToQBrush(const CBrush* brush)
{
    if (!brush || brush->m_bHollow) {
        return QBrush(Qt::NoBrush);
    }
    return QBrush(ToQColor(brush->m_crColor));
}

QPolygon ToQPolygon(const POINT* points, int count)
{
    QPolygon polygon;
    for (int i = 0; i < count; ++i) {
        polygon << QPoint(points[i].x, points[i].y);
    }
    return polygon;
}

} // namespace

HGDIOBJ GetStockObject(int nIndex)
{
    CGdiObject* object = StockObject(nIndex);
    return object ? object->GetSafeHandle() : nullptr;
}

// The handle object exists from the start, but m_hDC stays null until CreateCompatibleDC() or an
// attach call publishes it. Selecting pens, brushes and fonts and measuring text work before that.
CDC::CDC() : m_handle(std::make_unique<HDC__>())
{
    // FromHandle() finds its way back to the context through this pointer.
    m_handle->owner = this;
    auto& stock = Stock();
    m_pen = &stock.blackPen;
    m_brush = &stock.white;
    m_font = &stock.guiFont;
}

CDC::~CDC() = default;

CDC* CDC::FromHandle(HDC hDC)
{
    return hDC ? hDC->owner : nullptr;
}

// The argument is ignored. The context starts with a private 1 by 1 bitmap, as the desktop's
// memory contexts do, so target is valid before the caller selects a bitmap.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    m_defaultBitmap = std::make_unique<CBitmap>();
    m_defaultBitmap->CreateCompatibleBitmap(nullptr, 1, 1);
    m_bitmap = m_defaultBitmap.get();
    // Points into the bitmap's own data, so a selected bitmap must stay alive while the context
    // draws on it.
    m_handle->target = &m_bitmap->Data().image;
    m_handle->window = nullptr;
    m_hDC = m_handle.get();
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // A second call ends here with FALSE. Otherwise only the private default bitmap is freed; one
    // selected by the caller remains the caller's. m_handle is kept, so the context can be created
    // again.
    if (!m_hDC) {
        return FALSE;
    }
    m_hDC = nullptr;
    m_handle->target = nullptr;
    m_bitmap = nullptr;
    m_defaultBitmap.reset();
    return TRUE;
}

void CDC::AttachWindow(CWnd* pWnd)
{
    // Without a live window the context stays unattached, and drawing calls on it return early.
    if (!pWnd || !pWnd->m_hWnd) {
        return;
    }
    // Comes before target is pointed at the backing image, so that the image is ready for drawing.
    WindowRouter::EnsureBacking(pWnd);
    m_handle->target = &pWnd->State().backing;
    m_handle->window = pWnd;
    m_hDC = m_handle.get();
}

void CDC::AttachScreen()
{
    // The handle keeps the image itself, because target needs one that lives as long as the
    // context is attached.
    m_handle->owned = WindowRouter::ScreenImage(WindowRouter::PaintingTopLevel());
    m_handle->target = &m_handle->owned;
    m_handle->window = nullptr;
    m_hDC = m_handle.get();
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    CBitmap* old = m_bitmap;
    // A context attached to a window keeps that window's image, so selecting a bitmap is refused
    // there.
    if (!pBitmap || !m_hDC || m_handle->window) {
        return nullptr;
    }
    m_bitmap = pBitmap;
    m_handle->target = &pBitmap->Data().image;
    // The default bitmap is private, so null is returned in its place. Passing that null back
    // later changes nothing: the caller's bitmap stays selected until another is chosen or
    // DeleteDC() is called.
    return old == m_defaultBitmap.get() ? nullptr : old;
}

// Null leaves the selection alone and just returns it; the brush and font versions work the same
// way. The context borrows the object, which must outlive its selection.
CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* old = m_pen;
    if (pPen) {
        m_pen = pPen;
    }
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    CBrush* old = m_brush;
    if (pBrush) {
        m_brush = pBrush;
    }
    return old;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    CFont* old = m_font;
    if (pFont) {
        m_font = pFont;
    }
    return old;
}

// The dynamic type of the stock object decides which selection it replaces, and the object
// replaced is returned.
CGdiObject* CDC::SelectStockObject(int nIndex)
{
    CGdiObject* object = StockObject(nIndex);
    if (auto* pen = dynamic_cast<CPen*>(object)) {
        return SelectObject(pen);
    }
    if (auto* brush = dynamic_cast<CBrush*>(object)) {
        return SelectObject(brush);
    }
    if (auto* font = dynamic_cast<CFont*>(object)) {
        return SelectObject(font);
    }
    return nullptr;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    // The old value is returned so that the caller can put it back afterwards; the three setters
    // that follow do the same.
    return std::exchange(m_textColor, crColor);
}
COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(m_bkColor, crColor);
}
int CDC::SetBkMode(int nBkMode)
{
    return std::exchange(m_bkMode, nBkMode);
}
int CDC::SetStretchBltMode(int nStretchMode)
{
    return std::exchange(m_stretchMode, nStretchMode);
}

// The resolution is fixed at 96 dots per inch, so sizes computed from points do not vary with the
// display: 9 points give 9 * 96 / 72 = 12 pixels. Any other index yields 0.
int CDC::GetDeviceCaps(int nIndex) const
{
    return nIndex == LOGPIXELSX || nIndex == LOGPIXELSY ? 96 : 0;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // Like the desktop's, this leaves the background colour set to clr.
    m_bkColor = clr;
    // Checked only after the background colour is set, so that the colour changes even when
    // nothing can be drawn.
    QImage* target = m_hDC ? m_handle->target : nullptr;
    if (!target || !lpRect) {
        return;
    }
    QPainter painter(target);
    painter.fillRect(ToQRect(*lpRect), ToQColor(clr));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (!m_hDC || !lpRect || !pBrush || pBrush->m_bHollow) {
        return;
    }
    QPainter painter(m_handle->target);
    painter.fillRect(ToQRect(*lpRect), ToQColor(pBrush->m_crColor));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (!m_hDC || !lpRect || !pBrush || pBrush->m_bHollow) {
        return;
    }
    const QRect rect = ToQRect(*lpRect);
    if (rect.isEmpty()) {
        return;
    }
    QPainter painter(m_handle->target);
    const QColor colour = ToQColor(pBrush->m_crColor);
    // QRect's right() and bottom() are the last column and row inside, so the frame stays within
    // the rectangle: with left 0 and width 10 the columns painted are 0 and 9.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!m_hDC) {
        return FALSE;
    }
    QPainter painter(m_handle->target);
    const QRect area(x1, y1, x2 - x1, y2 - y1);
    const QPen pen = ToQPen(m_pen);
    if (pen.style() == Qt::NoPen) {
        // Without a pen the desktop fills one pixel less in each direction.
        painter.fillRect(area.adjusted(0, 0, -1, -1), ToQBrush(m_brush));
        return TRUE;
    }
    // The filling covers the whole area first; the outline is then drawn over its edge.
    painter.fillRect(area, ToQBrush(m_brush));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect() covers one pixel more than the size it is given, hence the
    // less one: x1 = 0 and x2 = 10 outline columns 0 to 9.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    // lpRect must not be null, here and in the RoundRect() and Ellipse() versions that take a
    // rectangle.
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (!m_hDC) {
        return FALSE;
    }
    QPainter painter(m_handle->target);
    painter.setPen(ToQPen(m_pen));
    painter.setBrush(ToQBrush(m_brush));
    // x3 and y3 are the full width and height of the corner ellipse, while Qt takes radii, hence
    // the halves: 10 gives a radius of 5. The size less one keeps a one-pixel outline from
    // crossing x2 and y2.
    painter.drawRoundedRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1), x3 / 2.0, y3 / 2.0);
    return TRUE;
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!m_hDC) {
        return FALSE;
    }
    QPainter painter(m_handle->target);
    painter.setPen(ToQPen(m_pen));
    painter.setBrush(ToQBrush(m_brush));
    painter.drawEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    return TRUE;
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(m_position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y)
{
    const CPoint from = m_position;
    // The position moves on even when nothing is drawn, for want of a surface or a pen, so a chain
    // of calls keeps its place.
    m_position = CPoint(x, y);
    if (!m_hDC) {
        return FALSE;
    }
    const QPen pen = ToQPen(m_pen);
    // The end pixel is left out, so a line that ends where it starts has no pixels at all.
    if (pen.style() == Qt::NoPen || (from.x == x && from.y == y)) {
        return TRUE;
    }
    // Tried before a painter is created, because avoiding that set-up is the gain. It returns
    // false without having drawn, so the painter can take over.
    if (DrawThinStraightLine(*m_handle->target, m_pen, from, CPoint(x, y))) {
        return TRUE;
    }
    QPainter painter(m_handle->target);
    painter.setPen(pen);
    // Flat caps stop at the end point, so its pixel is not drawn, as on the desktop.
    painter.drawLine(QPoint(from.x, from.y), QPoint(x, y));
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    if (!m_hDC || !lpPoints || nCount < 2) {
        return FALSE;
    }
    const QPolygon polygon = ToQPolygon(lpPoints, nCount);
    QPainter painter(m_handle->target);
    painter.setPen(ToQPen(m_pen));
    painter.setBrush(ToQBrush(m_brush));
    // Odd-even filling leaves open what the outline encloses twice: the centre of a five-pointed
    // star drawn in one stroke stays unfilled.
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    if (!m_hDC || !lpPoints || nCount < 2) {
        return FALSE;
    }
    const QPolygon polygon = ToQPolygon(lpPoints, nCount);
    QPainter painter(m_handle->target);
    painter.setPen(ToQPen(m_pen));
    // Unlike Polygon(), this neither joins the last point to the first nor fills.
    painter.drawPolyline(polygon);
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    if (!m_hDC || !m_handle->target->valid(x, y)) {
        // Marks failure; it cannot be mistaken for an RGB() colour, whose top byte is zero.
        return 0xFFFFFFFF;
    }
    m_handle->target->setPixelColor(x, y, ToQColor(crColor));
    return crColor;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_hDC || !m_handle->target->valid(x, y)) {
        return 0xFFFFFFFF;
    }
    return FromQColor(m_handle->target->pixelColor(x, y));
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    const auto view = str.View();
    return DrawText(view.data(), static_cast<int>(view.size()), lpRect, nFormat);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (!lpszString || !lpRect) {
        return 0;
    }
    // A negative count means the text runs to its terminating zero; otherwise exactly nCount
    // UTF-16 units are taken.
    const QString text = nCount < 0 ? QString::fromUtf16(lpszString) : QString::fromUtf16(lpszString, nCount);
    const QFont font = ToQFont(m_font ? m_font->LogFont() : DefaultLogFont());
    TextLayout layout(text, font, ToQRect(*lpRect), nFormat);
    // Measuring only moves the right and bottom edges of the caller's rectangle and draws nothing,
    // so it works without a surface.
    if (nFormat & DT_CALCRECT) {
        const QSize size = layout.Extent();
        lpRect->right = lpRect->left + size.width();
        lpRect->bottom = lpRect->top + size.height();
        return size.height();
    }
    if (m_hDC) {
        QPainter painter(m_handle->target);
        // In transparent mode an invalid QColor is passed in place of a background colour.
        layout.Draw(painter, ToQColor(m_textColor), m_bkMode == OPAQUE ? ToQColor(m_bkColor) : QColor());
    }
    return layout.ReturnedHeight();
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    const auto view = str.View();
    return TextOut(x, y, view.data(), static_cast<int>(view.size()));
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!m_hDC || !lpszString) {
        return FALSE;
    }
    const LOGFONTW logFont = m_font ? m_font->LogFont() : DefaultLogFont();
    const QFont font = ToQFont(logFont);
    const QString text = QString::fromUtf16(lpszString, nCount);
    const TextLayout::tagLineMetrics metrics = TextLayout::LineMetrics(font, text);
    QPainter painter(m_handle->target);
    // Moving the origin to the text's start first makes the rotation turn about that point. In the
    // other order the start itself would swing around the image's corner.
    painter.translate(x, y);
    // Escapement is in tenths of a degree, counter-clockwise.
    if (logFont.lfEscapement != 0) {
        // Qt turns clockwise for positive angles, hence the sign: an escapement of 900 becomes -90
        // degrees, and the text runs upwards.
        painter.rotate(-logFont.lfEscapement / 10.0);
    }
    const QRect box(0, 0, TextLayout::Advance(font, text), metrics.height);
    if (m_bkMode == OPAQUE) {
        // Painted after the rotation is set, so the background box turns with its text.
        painter.fillRect(box, ToQColor(m_bkColor));
    }
    painter.setFont(font);
    painter.setPen(ToQColor(m_textColor));
    // The run starts one ascent below the origin, which makes (x, y) the top left of the text and
    // not its baseline.
    TextLayout::DrawRun(painter, QPoint(0, metrics.ascent), text);
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    const auto view = str.View();
    return GetTextExtent(view.data(), static_cast<int>(view.size()));
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    const QFont font = ToQFont(m_font ? m_font->LogFont() : DefaultLogFont());
    // A null string is measured as an empty one.
    const QString text = lpszString ? QString::fromUtf16(lpszString, nCount) : QString();
    return CSize(TextLayout::Advance(font, text), TextLayout::LineMetrics(font, text).height);
}

BOOL CDC::GetTextMetrics(TEXTMETRICW* lpMetrics) const
{
    if (!lpMetrics) {
        return FALSE;
    }
    const LOGFONTW logFont = m_font ? m_font->LogFont() : DefaultLogFont();
    const QFontMetrics metrics(ToQFont(logFont));
    *lpMetrics = TEXTMETRICW{};
    lpMetrics->tmHeight = metrics.height();
    lpMetrics->tmAscent = metrics.ascent();
    lpMetrics->tmDescent = metrics.descent();
    lpMetrics->tmExternalLeading = metrics.leading();
    lpMetrics->tmAveCharWidth = metrics.averageCharWidth();
    lpMetrics->tmMaxCharWidth = metrics.maxWidth();
    // The weight comes from the font description as requested, while the values above are
    // measured. Fields not assigned here stay zero.
    lpMetrics->tmWeight = logFont.lfWeight;
    return TRUE;
}

// The raster operation is ignored, here and in StretchBlt(): both just copy.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD)
{
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC) {
        return FALSE;
    }
    QImage& target = *m_handle->target;
    const QImage& from = *pSrcDC->m_handle->target;
    // memcpy carries the top byte along, which is alpha in one of the two formats and filler in
    // the other, so the formats must be equal too.
    if (const PlainBlock block(target, from, x, y, nWidth, nHeight, xSrc, ySrc);
        block.valid && target.format() == from.format()) {
        for (int row = 0; !block.IsEmpty() && row < block.height; ++row) {
            std::memcpy(target.scanLine(block.y + row) + block.x * 4,
                        from.constScanLine(block.ySrc + row) + block.xSrc * 4,
                        static_cast<size_t>(block.width) * 4);
        }
        return TRUE;
    }
    // Copied first: source and destination may be the same image.
    const QImage source = pSrcDC->m_handle->target->copy(xSrc, ySrc, nWidth, nHeight);
    QPainter painter(m_handle->target);
    // Source mode replaces the destination, alpha included; the default mode would blend
    // translucent pixels. Where the rectangle reaches beyond the source image, copy() supplies
    // zero pixels, and those are written too.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), source);
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD)
{
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC) {
        return FALSE;
    }
    const QImage source = pSrcDC->m_handle->target->copy(xSrc, ySrc, nSrcWidth, nSrcHeight);
    QPainter painter(m_handle->target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Only HALFTONE asks for interpolation. The other modes, the initial BLACKONWHITE among them,
    // take the nearest pixel and keep edges hard.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_stretchMode == HALFTONE);
    painter.drawImage(QRect(x, y, nWidth, nHeight), source);
    return TRUE;
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC || nDestWidth <= 0 || nDestHeight <= 0) {
        return FALSE;
    }
    QImage source = pSrcDC->m_handle->target->copy(xSrc, ySrc, nSrcWidth, nSrcHeight);
    if (!(blend.AlphaFormat & AC_SRC_ALPHA)) {
        // Without per-pixel alpha the source counts as opaque.
        source =
            source.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QPainter painter(m_handle->target);
    // Multiplies into the per-pixel alpha: 255 leaves it unchanged, and 51 gives 51 / 255 = 0.2.
    painter.setOpacity(blend.SourceConstantAlpha / 255.0);
    painter.drawImage(QRect(xDest, yDest, nDestWidth, nDestHeight), source);
    return TRUE;
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                         int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC || nDestWidth <= 0 || nDestHeight <= 0) {
        return FALSE;
    }
    // Key and pixels are both compared without their top byte, so alpha plays no part in the
    // match.
    const QRgb key = ToQColor(clrTransparent).rgb() & 0xFFFFFF;
    QImage& target = *m_handle->target;
    const QImage& from = *pSrcDC->m_handle->target;
    // The direct path is for unscaled copies only, and needs a premultiplied target because that
    // is the form KeyedOver() returns.
    if (const PlainBlock block(target, from, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc);
        block.valid && nSrcWidth == nDestWidth && nSrcHeight == nDestHeight &&
        target.format() == QImage::Format_ARGB32_Premultiplied) {
        for (int row = 0; !block.IsEmpty() && row < block.height; ++row) {
            auto* out = reinterpret_cast<QRgb*>(target.scanLine(block.y + row)) + block.x;
            const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(block.ySrc + row)) + block.xSrc;
            for (int i = 0; i < block.width; ++i) {
                out[i] = KeyedOver(in[i], out[i], key);
            }
        }
        return TRUE;
    }
    // scaled() takes the nearest pixel by default, so scaling before the comparison mixes no key
    // colour into its neighbours. ARGB32 is not premultiplied, which leaves the plain colour in
    // the low 24 bits.
    QImage source = pSrcDC->m_handle->target->copy(xSrc, ySrc, nSrcWidth, nSrcHeight)
                        .scaled(nDestWidth, nDestHeight)
                        .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key) {
                // Zero is fully transparent, so drawing the image leaves the destination as it was
                // at this pixel.
                line[x] = 0;
            }
        }
    }
    QPainter painter(m_handle->target);
    painter.drawImage(QPoint(xDest, yDest), source);
    return TRUE;
}
