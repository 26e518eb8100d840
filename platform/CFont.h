#pragma once

// A font by its logical description. Faces the program names are mapped to installed ones
// when drawing ("微软雅黑" and "黑体" to a CJK sans, "Arial" and "MS Shell Dlg" to Liberation Sans).

#include "platform/CGdiObject.h"
#include "platform/GdiDefs.h"

class CFont : public CGdiObject
{
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName);
    int GetLogFont(LOGFONTW* pLogFont) const;
    const LOGFONTW& LogFont() const { return m_logFont; }
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT hFont) { return reinterpret_cast<CFont*>(hFont); }

private:
    LOGFONTW m_logFont;
};
