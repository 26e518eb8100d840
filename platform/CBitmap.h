#pragma once

// An off-screen image (32 bits per pixel) a memory device context draws into.

#include "platform/CGdiObject.h"
#include "platform/CSize.h"
#include "platform/GdiDefs.h"

#include <memory>

class CDC;
struct BitmapData;

class CBitmap : public CGdiObject
{
public:
    CBitmap();
    ~CBitmap() override;
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL DeleteObject() override;
    int GetBitmap(BITMAP* pBitMap) const;
    CSize GetSize() const;
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP hBitmap) { return reinterpret_cast<CBitmap*>(hBitmap); }

    BitmapData& Data() const { return *m_data; }

private:
    std::unique_ptr<BitmapData> m_data;
};

// Copies a bitmap's pixels out as 32-bit BGRA rows: bottom row first when biHeight is positive,
// top row first when it is negative. With bits null only the header's sizes are filled in.
// Returns the number of rows copied.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage);
