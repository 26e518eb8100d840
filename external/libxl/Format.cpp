/*
 * Sets a format's font and borders and copies its layout, keeping a format and its font within one
 * book.
 */
#include "external/libxl/Format.h"

#include "external/libxl/Font.h"

namespace libxl {

bool Format::setFont(Font* font)
{
    if (!font || font->owner() != m_owner) {
        return false;
    }
    m_font = font;
    return true;
}

void Format::setBorder(BorderStyle style)
{
    m_borderLeft = m_borderRight = m_borderTop = m_borderBottom = style;
}

// Font and owner are left alone: the other format may belong to another book, whose fonts setFont
// would refuse.
void Format::copyLayoutFrom(const Format& other)
{
    m_alignH = other.m_alignH;
    m_alignV = other.m_alignV;
    m_wrap = other.m_wrap;
    m_borderLeft = other.m_borderLeft;
    m_borderRight = other.m_borderRight;
    m_borderTop = other.m_borderTop;
    m_borderBottom = other.m_borderBottom;
}

} // namespace libxl
