/*
 * Keeps one or two GDI fonts in step with their logical descriptions. A setter first changes the
 * description and then has the font made again from it, so the two must be changed together. The
 * static helpers work without an object and serve other font holders too.
 */
#include "controls/CFontSet.h"

#include <algorithm>

namespace {
void Recreate(CFont& font, const LOGFONTW& logFont)
{
    // The old font must go first, because the CFont can hold just one handle.
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

void Describe(LOGFONTW& logFont, const CString& face, int height, int weight)
{
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    CFontSet::PutFaceName(logFont, face);
}
} // namespace

LOGFONTW CFontSet::DefaultLogFont()
{
    LOGFONTW logFont;
    logFont.lfHeight = 16;
    logFont.lfWeight = 400;
    logFont.lfQuality = 2;
    logFont.lfPitchAndFamily = 0x42;
    PutFaceName(logFont, u"微软雅黑");
    return logFont;
}

int CFontSet::HeightOf(int size, int unit)
{
    // At 96 dots per inch, 12 points give 16 pixels and 11 points give 14, the fraction being
    // dropped.
    return unit == 2 ? static_cast<int>(size * 96.0 / 72) : size;
}

// Longer faces are cut rather than written past the description's field.
void CFontSet::PutFaceName(LOGFONTW& logFont, const CString& face)
{
    // One unit is kept back for the terminator, which the zero fill below supplies.
    const std::u16string_view units = face.View().substr(0, LF_FACESIZE - 1);
    std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), u'\0');
    std::copy(units.begin(), units.end(), logFont.lfFaceName);
}

CFontSet::CFontSet(BOOL useSecondFont) : logFont(DefaultLogFont()), useFont2(useSecondFont)
{
    font.CreateFontIndirect(&logFont);
    fontHeight = 17;
    if (useFont2) {
        logFont2 = DefaultLogFont();
        font2.CreateFontIndirect(&logFont2);
        fontHeight2 = 17;
    }
}

CFontSet::~CFontSet()
{
    font.DeleteObject();
    if (useFont2) {
        font2.DeleteObject();
    }
}

void CFontSet::SetFaceName(CString face)
{
    PutFaceName(logFont, face);
    Recreate(font, logFont);
}

void CFontSet::SetFont(CString face, int size, int weight, int unit)
{
    const int height = HeightOf(size, unit);
    Describe(logFont, face, height, weight);
    Recreate(font, logFont);
    fontHeight = height;
}

void CFontSet::SetFont2(CString face, int size, int weight, int unit)
{
    const int height = HeightOf(size, unit);
    Describe(logFont2, face, height, weight);
    Recreate(font2, logFont2);
    fontHeight2 = height;
}
