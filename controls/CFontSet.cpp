#include "controls/CFontSet.h"

#include <algorithm>

LOGFONTW KitDefaultLogFont()
{
    LOGFONTW lf;
    lf.lfHeight = 16;
    lf.lfWeight = 400;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0x42;
    CopyFaceName(lf, u"微软雅黑");
    return lf;
}

void CopyFaceName(LOGFONTW& logFont, const CString& face)
{
    const int units = std::min(face.GetLength(), LF_FACESIZE - 1);
    const std::u16string& text = face.Str();
    std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), u'\0');
    std::copy_n(text.begin(), units, logFont.lfFaceName);
}

namespace {

int HeightInPixels(int size, int unit)
{
    return unit == 2 ? static_cast<int>(size * 96.0 / 72) : size;
}

void Recreate(CFont& font, LOGFONTW& logFont, const CString& face, int size, int weight, int unit)
{
    logFont.lfHeight = HeightInPixels(size, unit);
    logFont.lfWeight = weight;
    CopyFaceName(logFont, face);
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

} // namespace

CFontSet::CFontSet(BOOL useSecondFont) : logFont(KitDefaultLogFont()), useFont2(useSecondFont)
{
    font.CreateFontIndirect(&logFont);
    if (useFont2) {
        logFont2 = logFont;
        font2.CreateFontIndirect(&logFont2);
        fontHeight2 = 17;
    }
}

void CFontSet::SetFaceName(CString face)
{
    CopyFaceName(logFont, face);
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

void CFontSet::SetFont(CString face, int size, int weight, int unit)
{
    Recreate(font, logFont, face, size, weight, unit);
    fontHeight = logFont.lfHeight;
}

void CFontSet::SetFont2(CString face, int size, int weight, int unit)
{
    Recreate(font2, logFont2, face, size, weight, unit);
    fontHeight2 = logFont2.lfHeight;
}
