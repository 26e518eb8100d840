#pragma once

// A 32-bit image in memory: loaded from or saved to a file (BMP or PNG by the extension), drawn
// into through a device context, read pixel by pixel. The test kit returns window renderings
// as CImage.

#include "platform/CBitmap.h"
#include "platform/Colors.h"
#include "platform/WinTypes.h"

#include <memory>

class CDC;

typedef LONG HRESULT;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

class CImage
{
public:
    CImage();
    ~CImage();
    CImage(CImage&& other) noexcept;
    CImage& operator=(CImage&& other) noexcept;

    BOOL Create(int nWidth, int nHeight, int nBPP);
    void Destroy();
    bool IsNull() const;
    HRESULT Load(LPCTSTR pszFileName);
    HRESULT Save(LPCTSTR pszFileName) const;
    int GetWidth() const;
    int GetHeight() const;
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    HDC GetDC() const;
    void ReleaseDC() const;
    BOOL BitBlt(HDC hDestDC, int xDest, int yDest) const;

    CBitmap& Bitmap() const { return *m_bitmap; }

private:
    std::unique_ptr<CBitmap> m_bitmap;
    mutable std::unique_ptr<CDC> m_dc;
};
