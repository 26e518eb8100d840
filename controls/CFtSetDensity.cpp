/*
 * Holds one font with its description, using CFontSet's static helpers; SetFont completes the
 * description before remaking the font from it.
 */
#include "controls/CFtSetDensity.h"

#include "controls/CFontSet.h"

CFtSetDensity::CFtSetDensity() : logFont(CFontSet::DefaultLogFont())
{
    font.CreateFontIndirect(&logFont);
}

CFtSetDensity::~CFtSetDensity()
{
    font.DeleteObject();
}

void CFtSetDensity::SetFont(CString face, int size, int weight, int unit)
{
    logFont.lfHeight = CFontSet::HeightOf(size, unit);
    logFont.lfWeight = weight;
    CFontSet::PutFaceName(logFont, face);
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}
