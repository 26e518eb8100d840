#pragma once

// Images of the anti-aliased drawing calls: PNG strips and animated GIFs loaded from files
// (every frame with its delay), and bitmaps to draw into. Image and its Bitmap form share one
// loader, so they live together here, with the attributes DrawImage takes.

#include "platform/GdiplusTypes.h"

#include <memory>

namespace Gdiplus {

struct ImageData;

class Image
{
public:
    explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);

    Status GetLastStatus() const;
    UINT GetWidth() const;
    UINT GetHeight() const;
    UINT GetFrameDimensionsCount() const;
    Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count) const;
    UINT GetFrameCount(const GUID* dimensionID) const;
    Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);
    // Only the frame delays (hundredths of a second per frame, 32-bit values) are known.
    UINT GetPropertyItemSize(PROPID propId) const;
    Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer) const;

    ImageData& Data() const { return *m_data; }

protected:
    Image();
    std::unique_ptr<ImageData> m_data;
};

class Bitmap : public Image
{
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
};

class ImageAttributes
{
public:
    Status SetWrapMode(WrapMode wrap, const Color& color = Color(), BOOL clamp = FALSE)
    {
        (void)color;
        (void)clamp;
        m_wrapMode = wrap;
        return Ok;
    }
    WrapMode GetWrapMode() const { return m_wrapMode; }

private:
    WrapMode m_wrapMode = WrapModeClamp;
};

} // namespace Gdiplus
