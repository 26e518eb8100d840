/*
 * Loads image files into a list of decoded frames and serves their size, frame count, delays and
 * pixels. Load fills frames and delays in step, one delay for each frame, and the property methods
 * rely on that. The frame selected by SelectActiveFrame is the one that sizes, pixel access and
 * drawing use. Construction does not throw on a bad file: it leaves the frame list empty and sets
 * the status, so the methods test for an empty list before they touch the current frame.
 */
#include "platform/GdiplusImage.h"

#include "platform/FileSystem.h"
#include "platform/GdiplusData.h"
#include "platform/QtBridge.h"

#include <QImageReader>

#include <cstring>

namespace Gdiplus {

namespace {

void Load(ImageData& data, const WCHAR* filename)
{
    if (!filename) {
        data.status = InvalidParameter;
        return;
    }
    // Program paths (".\BkPic\x.png") resolve against the program folder.
    QImageReader reader(QString::fromStdString(ToSystemPath(filename)));
    // Reads until the decoder has no more frames. A failure part-way keeps the frames read so far,
    // and the status stays Ok.
    while (reader.canRead()) {
        QImage frame = reader.read();
        if (frame.isNull()) {
            break;
        }
        data.frames.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Qt gives milliseconds and may return a negative value, which becomes 0. A delay of 100
        // ms is stored as 10, and 45 ms as 4.
        data.delays.push_back(std::max(0, reader.nextImageDelay()) / 10);
    }
    // A format that could animate but holds a single frame counts as still, so it offers no delay
    // property.
    data.animated = reader.supportsAnimation() && data.frames.size() > 1;
    if (data.frames.empty()) {
        data.status = reader.error() == QImageReader::FileNotFoundError ? FileNotFound : UnknownImageFormat;
    }
}

} // namespace

// Creates the data up front, so the methods can use m_data without a null check.
Image::Image() : m_data(std::make_unique<ImageData>()) {}

Image::Image(const WCHAR* filename, BOOL) : Image()
{
    Load(*m_data, filename);
}

// Defined here because unique_ptr needs the complete ImageData to delete it, and the header only
// declares that type.
Image::~Image() = default;

// The caller owns the result. It is not null when loading fails, so check GetLastStatus.
Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement)
{
    return new Image(filename, useEmbeddedColorManagement);
}

Status Image::GetLastStatus() const
{
    return m_data->status;
}
UINT Image::GetWidth() const
{
    return m_data->frames.empty() ? 0 : static_cast<UINT>(m_data->Current().width());
}
UINT Image::GetHeight() const
{
    return m_data->frames.empty() ? 0 : static_cast<UINT>(m_data->Current().height());
}
// A still image also reports one dimension, with a frame count of 1.
UINT Image::GetFrameDimensionsCount() const
{
    return m_data->frames.empty() ? 0 : 1;
}

Status Image::GetFrameDimensionsList(GUID* dimensionIDs, UINT count) const
{
    if (!dimensionIDs || count < 1 || m_data->frames.empty()) {
        return InvalidParameter;
    }
    dimensionIDs[0] = FrameDimensionTime;
    return Ok;
}

UINT Image::GetFrameCount(const GUID* dimensionID) const
{
    if (!dimensionID || !(*dimensionID == FrameDimensionTime)) {
        return 0;
    }
    return static_cast<UINT>(m_data->frames.size());
}

Status Image::SelectActiveFrame(const GUID* dimensionID, UINT frameIndex)
{
    if (!dimensionID || !(*dimensionID == FrameDimensionTime) || frameIndex >= m_data->frames.size()) {
        return InvalidParameter;
    }
    // A Graphics already opened on this image keeps drawing into the frame that was active when it
    // was created.
    m_data->active = frameIndex;
    return Ok;
}

UINT Image::GetPropertyItemSize(PROPID propId) const
{
    if (propId != PropertyTagFrameDelay || !m_data->animated) {
        return 0;
    }
    return static_cast<UINT>(sizeof(PropertyItem) + m_data->delays.size() * sizeof(LONG));
}

// Call GetPropertyItemSize first and pass a buffer of at least that size. The item's value pointer
// leads into this same buffer, so it is valid only as long as the buffer, and a copy of the bytes
// elsewhere would still point here.
Status Image::GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer) const
{
    if (!buffer || propSize < GetPropertyItemSize(propId) || GetPropertyItemSize(propId) == 0) {
        return InvalidParameter;
    }
    // The values follow the item in the caller's buffer, as the program expects.
    auto* values = reinterpret_cast<LONG*>(buffer + 1);
    std::memcpy(values, m_data->delays.data(), m_data->delays.size() * sizeof(LONG));
    buffer->id = propId;
    // Counts the values alone, without the item in front: three frames give 3 * sizeof(LONG).
    buffer->length = static_cast<ULONG>(m_data->delays.size() * sizeof(LONG));
    buffer->type = PropertyTagTypeLong;
    buffer->value = values;
    return Ok;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat)
{
    if (width <= 0 || height <= 0) {
        m_data->status = InvalidParameter;
        return;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before anyone draws on it.
    image.fill(Qt::transparent);
    m_data->frames.push_back(image);
    m_data->delays.push_back(0);
}

Bitmap::Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement)
    : Image(filename, useEmbeddedColorManagement)
{
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!color || m_data->frames.empty() || !m_data->Current().valid(x, y)) {
        return InvalidParameter;
    }
    // Pixels are stored premultiplied, so a colour with low alpha may come back slightly changed,
    // and one with alpha 0 loses its red, green and blue. Splines still queued in a Graphics on
    // this bitmap do not show until it is flushed.
    const QColor pixel = m_data->Current().pixelColor(x, y);
    *color = Color(static_cast<BYTE>(pixel.alpha()), static_cast<BYTE>(pixel.red()),
                   static_cast<BYTE>(pixel.green()), static_cast<BYTE>(pixel.blue()));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (m_data->frames.empty() || !m_data->Current().valid(x, y)) {
        return InvalidParameter;
    }
    // Replaces the pixel, alpha included, rather than blending over it.
    m_data->Current().setPixelColor(x, y, ArgbToQColor(color.GetValue()));
    return Ok;
}

} // namespace Gdiplus
