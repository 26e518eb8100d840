/*
 * Keeps a bitmap's pixels in a QImage that comes from ImagePool on creation and is handed back
 * when the bitmap is recreated, deleted or destroyed. CreateBitmap builds on
 * CreateCompatibleBitmap and then copies the caller's pixels over the black fill. GetDIBits goes
 * the other way and copies rows out of the image.
 */
#include "platform/CBitmap.h"

#include "platform/ImagePool.h"
#include "platform/QtDeviceContext.h"

#include <algorithm>
#include <cstring>

#include <QColor>

CBitmap::CBitmap() : m_data(std::make_unique<BitmapData>()) {}
CBitmap::~CBitmap()
{
    ImagePool::Give(m_data->image);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    if (nWidth < 0 || nHeight < 0) {
        return FALSE;
    }
    ImagePool::Give(m_data->image);
    // A zero side becomes 1, so 0 by 20 makes an image of 1 by 20, and GetSize reports that size.
    m_data->image = ImagePool::Take(QSize(std::max(nWidth, 1), std::max(nHeight, 1)),
                                    QImage::Format_ARGB32_Premultiplied);
    // A new bitmap is black, as on the desktop.
    m_data->image.fill(QColor(0, 0, 0));
    MarkCreated();
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT, UINT nBitcount, const void* lpBits)
{
    if (!CreateCompatibleBitmap(nullptr, nWidth, nHeight)) {
        return FALSE;
    }
    if (lpBits && nBitcount == 32) {
        for (int y = 0; y < nHeight; ++y) {
            // The caller's rows lie packed, nWidth * 4 bytes each with no padding, top row first.
            std::memcpy(m_data->image.scanLine(y), static_cast<const char*>(lpBits) + y * nWidth * 4,
                        static_cast<size_t>(nWidth) * 4);
        }
    }
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    ImagePool::Give(m_data->image);
    return CGdiObject::DeleteObject();
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    // Before the bitmap is created the result is 0 and pBitMap is left untouched.
    if (!pBitMap || !m_hObject) {
        return 0;
    }
    *pBitMap = BITMAP{};
    pBitMap->bmWidth = m_data->image.width();
    pBitMap->bmHeight = m_data->image.height();
    pBitMap->bmWidthBytes = static_cast<LONG>(m_data->image.bytesPerLine());
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetSize() const
{
    return CSize(m_data->image.width(), m_data->image.height());
}

int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT)
{
    // The handle is the CBitmap's address cast back, so it must belong to a bitmap that still
    // exists.
    CBitmap* bitmap = CBitmap::FromHandle(hbm);
    if (!bitmap || !lpbmi || bitmap->Data().image.isNull()) {
        return 0;
    }
    const QImage image = bitmap->Data().image.convertToFormat(QImage::Format_RGB32);
    auto& header = lpbmi->bmiHeader;
    if (!lpvBits) {
        header.biWidth = image.width();
        // The height is given as positive, so a caller who wants the top row first must negate it
        // before asking for the pixels.
        header.biHeight = image.height();
        header.biBitCount = 32;
        header.biSizeImage = static_cast<DWORD>(image.width() * image.height() * 4);
        return image.height();
    }
    const bool bottomUp = header.biHeight > 0;
    // Height 10, start 8 and cLines 5 give 2 rows. A start past the end makes rows negative: the
    // loop does not run and the result is 0.
    const int rows = std::min<int>(static_cast<int>(cLines), image.height() - static_cast<int>(start));
    for (int i = 0; i < rows; ++i) {
        // Row i of the output counts from the bottom for bottom-up bitmaps.
        const int output = static_cast<int>(start) + i;
        // With height 10 and start 2, the first row copied is image row 7 for bottom-up and row 2
        // for top-down.
        const int source = bottomUp ? image.height() - 1 - output : output;
        // Rows are spaced by the image's width, not the header's, so lpvBits needs rows * width *
        // 4 bytes.
        std::memcpy(static_cast<char*>(lpvBits) + static_cast<size_t>(i) * image.width() * 4,
                    image.constScanLine(source), static_cast<size_t>(image.width()) * 4);
    }
    return std::max(rows, 0);
}
