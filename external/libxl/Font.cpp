/*
 * Checks a font's size and copies a font's look; the copy leaves the owner as it was.
 */
#include "external/libxl/Font.h"

namespace libxl {

void Font::setSize(int size)
{
    if (size >= 1 && size <= 409) {
        m_size = size;
    }
}

void Font::copyFrom(const Font& other)
{
    m_faceName = other.m_faceName;
    m_size = other.m_size;
    m_bold = other.m_bold;
    m_underline = other.m_underline;
}

} // namespace libxl
