/*
 * Describes how a cell looks: a pointer to a font, plus alignment, wrapping and four border styles
 * held by value. Sheet keeps pointers to formats in its cells and compares owner() with its own
 * book before it takes one. setFont makes the same check for fonts, so a cell, its format and its
 * font stay within one book.
 */
#pragma once

#include "external/libxl/XlEnums.h"

namespace libxl {

class Book;
class Font;

// A cell format owned by its Book. Cells point at it, so a change shows in every cell that uses it.
class Format
{
public:
    Format(const Format&) = delete;
    Format& operator=(const Format&) = delete;

    Font* font() const { return m_font; }
    // Only fonts of the same book are accepted.
    bool setFont(Font* font);

    AlignH alignH() const { return m_alignH; }
    void setAlignH(AlignH align) { m_alignH = align; }
    AlignV alignV() const { return m_alignV; }
    void setAlignV(AlignV align) { m_alignV = align; }
    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap = true) { m_wrap = wrap; }

    void setBorder(BorderStyle style = BORDERSTYLE_THIN);
    BorderStyle borderLeft() const { return m_borderLeft; }
    void setBorderLeft(BorderStyle style = BORDERSTYLE_THIN) { m_borderLeft = style; }
    BorderStyle borderRight() const { return m_borderRight; }
    void setBorderRight(BorderStyle style = BORDERSTYLE_THIN) { m_borderRight = style; }
    BorderStyle borderTop() const { return m_borderTop; }
    void setBorderTop(BorderStyle style = BORDERSTYLE_THIN) { m_borderTop = style; }
    BorderStyle borderBottom() const { return m_borderBottom; }
    void setBorderBottom(BorderStyle style = BORDERSTYLE_THIN) { m_borderBottom = style; }

    const Book* owner() const { return m_owner; }

private:
    friend class Book;
    // Private, so that formats are made by the Book, a friend. It must pass a font of its own,
    // since nothing is checked here.
    Format(const Book* owner, Font* font) : m_owner(owner), m_font(font) {}
    void copyLayoutFrom(const Format& other);

    const Book* m_owner;
    // Not owned here; several formats can point at the same font.
    Font* m_font;
    AlignH m_alignH = ALIGNH_GENERAL;
    AlignV m_alignV = ALIGNV_BOTTOM;
    bool m_wrap = false;
    BorderStyle m_borderLeft = BORDERSTYLE_NONE;
    BorderStyle m_borderRight = BORDERSTYLE_NONE;
    BorderStyle m_borderTop = BORDERSTYLE_NONE;
    BorderStyle m_borderBottom = BORDERSTYLE_NONE;
};

} // namespace libxl
