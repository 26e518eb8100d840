/*
 * Wraps one bitmap whose QImage holds the pixels, and lends out a device context that draws into
 * it. Create and Load give the bitmap its image; pixel access, saving and copying then work on it
 * and fail quietly while IsNull is true.
 */
#include "platform/CImage.h"

#include "platform/CDC.h"
#include "platform/QtBridge.h"
#include "platform/QtDeviceContext.h"

#include <QImageReader>

// These are defined here, where CDC is a complete type, because the unique_ptr to it must be able
// to delete it.
CImage::CImage() : m_bitmap(std::make_unique<CBitmap>()) {}
CImage::~CImage() = default;
CImage::CImage(CImage&& other) noexcept = default;
CImage& CImage::operator=(CImage&& other) noexcept = default;

BOOL CImage::Create(int nWidth, int nHeight, int)
{
    if (nWidth <= 0 || nHeight == 0) {
        return FALSE;
    }
    // A negative height, which marks a top-down image in Windows bitmaps, counts by its size: -20
    // makes 20 rows.
    return m_bitmap->CreateCompatibleBitmap(nullptr, nWidth, nHeight < 0 ? -nHeight : nHeight);
}

void CImage::Destroy()
{
    // The context has the bitmap selected, so it goes first.
    m_dc.reset();
    m_bitmap->DeleteObject();
}

bool CImage::IsNull() const
{
    // A moved-from image has no bitmap at all, hence the pointer test.
    return !m_bitmap || m_bitmap->Data().image.isNull();
}

HRESULT CImage::Load(LPCTSTR pszFileName)
{
    QImageReader reader(ToQString(pszFileName));
    QImage image = reader.read();
    // Returning before the bitmap is touched keeps the current picture when a file cannot be read.
    if (image.isNull()) {
        return E_FAIL;
    }
    m_bitmap->CreateCompatibleBitmap(nullptr, image.width(), image.height());
    m_bitmap->Data().image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return S_OK;
}

HRESULT CImage::Save(LPCTSTR pszFileName) const
{
    if (IsNull()) {
        return E_FAIL;
    }
    const QString path = ToQString(pszFileName);
    const QImage& image = m_bitmap->Data().image;
    if (path.endsWith(u".png"_qs, Qt::CaseInsensitive)) {
        return image.save(path, "PNG") ? S_OK : E_FAIL;
    }
    // Any extension but .png is written as BMP, without alpha.
    return image.convertToFormat(QImage::Format_RGB32).save(path, "BMP") ? S_OK : E_FAIL;
}

int CImage::GetWidth() const
{
    return IsNull() ? 0 : m_bitmap->Data().image.width();
}
int CImage::GetHeight() const
{
    return IsNull() ? 0 : m_bitmap->Data().image.height();
}

COLORREF CImage::GetPixel(int x, int y) const
{
    if (IsNull() || !m_bitmap->Data().image.valid(x, y)) {
        return 0xFFFFFFFF;
    }
    return FromQColor(m_bitmap->Data().image.pixelColor(x, y));
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
    if (!IsNull() && m_bitmap->Data().image.valid(x, y)) {
        m_bitmap->Data().image.setPixelColor(x, y, ToQColor(color));
    }
}

// The context is made on the first call and reused until Destroy, so ReleaseDC has nothing to do.
HDC CImage::GetDC() const
{
    if (!m_dc) {
        m_dc = std::make_unique<CDC>();
        m_dc->CreateCompatibleDC(nullptr);
        m_dc->SelectObject(m_bitmap.get());
    }
    return m_dc->GetSafeHdc();
}

void CImage::ReleaseDC() const {}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest) const
{
    CDC* dest = CDC::FromHandle(hDestDC);
    if (!dest || IsNull()) {
        return FALSE;
    }
    return dest->BitBlt(xDest, yDest, GetWidth(), GetHeight(), CDC::FromHandle(GetDC()), 0, 0, SRCCOPY);
}
