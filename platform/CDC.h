/*
 * Keeps what must last between drawing calls: the selected objects, the text settings, the current
 * position and the handle that leads to the image. A new context accepts pens, brushes and fonts
 * and can measure text, but draws nothing until CreateCompatibleDC() or one of the protected
 * attach calls sets m_hDC; DeleteDC() clears it again. Selected objects are held by plain pointer,
 * so the caller must keep them alive while they are selected.
 */
#pragma once

// A device context in the program's GDI shape. It draws into an image: a window's (what the
// window shows) or a bitmap selected into a memory context.

#include "platform/CBitmap.h"
#include "platform/CBrush.h"
#include "platform/CFont.h"
#include "platform/CPen.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CSize.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"

#include <memory>

class CWnd;

class CDC
{
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // The handle belongs to its context, so it may only be passed while that context exists. Null
    // gives null.
    static CDC* FromHandle(HDC hDC);

    // pDC is not looked at, so null does as well.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Returns null on failure, and also when only the built-in bitmap was selected before.
    CBitmap* SelectObject(CBitmap* pBitmap);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CGdiObject* SelectStockObject(int nIndex);
    CBitmap* GetCurrentBitmap() const { return m_bitmap; }
    CFont* GetCurrentFont() const { return m_font; }

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int nBkMode);
    int GetBkMode() const { return m_bkMode; }
    int SetStretchBltMode(int nStretchMode);
    int GetDeviceCaps(int nIndex) const;

    // Filled and outlined shapes. Rectangles leave out their right and bottom edge.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    // cx and cy are a width and a height, whereas Rectangle() takes two corners.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL RoundRect(LPCRECT lpRect, POINT point);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL Polyline(const POINT* lpPoints, int nCount);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;

    // Text. DrawText understands the DT_ flags the program passes, DT_CALCRECT included.
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    CSize GetTextExtent(const CString& str) const;
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    BOOL GetTextMetrics(TEXTMETRICW* lpMetrics) const;

    // Copies between contexts.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);
    // Copies every source pixel except those of the key colour.
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                        int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent);

    // Equals m_handle.get() while a surface is attached and is null otherwise; it does not own the
    // handle.
    HDC m_hDC = nullptr;

protected:
    void AttachWindow(CWnd* pWnd);
    void AttachScreen();

private:
    // Made by the constructor and kept for the context's whole life, even across DeleteDC().
    std::unique_ptr<HDC__> m_handle;
    // Gives a memory context an image to draw on before the caller selects a bitmap.
    std::unique_ptr<CBitmap> m_defaultBitmap;
    CBitmap* m_bitmap = nullptr;
    // The constructor points pen, brush and font at stock objects, and SelectObject() ignores
    // null, so they stay set.
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
    CFont* m_font = nullptr;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    int m_stretchMode = BLACKONWHITE;
    // Where the next LineTo() starts.
    CPoint m_position;
};

HGDIOBJ GetStockObject(int nIndex);
