/*
 * Keeps a font as a LOGFONTW description and marks the object as created. CreatePointFont converts
 * its size and calls CreateFont, which packs its arguments into a structure for
 * CreateFontIndirect, where m_logFont is written.
 */
#include "platform/CFont.h"

#include <algorithm>
#include <string>

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont)
{
    if (!lpLogFont) {
        return FALSE;
    }
    m_logFont = *lpLogFont;
    // The caller's face name may fill the whole array, so the last element is forced to zero to
    // keep it terminated.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    MarkCreated();
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONTW logFont;
    logFont.lfHeight = nHeight;
    logFont.lfWidth = nWidth;
    logFont.lfEscapement = nEscapement;
    logFont.lfOrientation = nOrientation;
    logFont.lfWeight = nWeight;
    logFont.lfItalic = bItalic;
    logFont.lfUnderline = bUnderline;
    logFont.lfStrikeOut = cStrikeOut;
    logFont.lfCharSet = nCharSet;
    logFont.lfOutPrecision = nOutPrecision;
    logFont.lfClipPrecision = nClipPrecision;
    logFont.lfQuality = nQuality;
    logFont.lfPitchAndFamily = nPitchAndFamily;
    if (lpszFacename) {
        // Longer names are cut, leaving the last array element for the terminator.
        const size_t length =
            std::min<size_t>(std::char_traits<char16_t>::length(lpszFacename), LF_FACESIZE - 1);
        std::copy_n(lpszFacename, length, logFont.lfFaceName);
    }
    return CreateFontIndirect(&logFont);
}

// Integer division drops the fraction: 120 gives -16 and 100 gives -13. A negative height asks for
// character height instead of cell height.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName)
{
    // Tenths of a point at 96 pixels per inch.
    return CreateFont(-(nPointSize * 96 / 720), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                      lpszFaceName);
}

// After DeleteObject this returns 0, although m_logFont still holds the old description.
int CFont::GetLogFont(LOGFONTW* pLogFont) const
{
    if (!pLogFont || !m_hObject) {
        return 0;
    }
    *pLogFont = m_logFont;
    return static_cast<int>(sizeof(LOGFONTW));
}
