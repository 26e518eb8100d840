/*
 * Reads fonts, borders and cell formats from the style sheet into three lists in file order.
 * onStart notes which of the three sections it is in and handles the elements there; onEnd closes
 * the item and then the section. Elements outside these sections are passed over, so the xf
 * entries of cellStyleXfs and the fonts and borders of dxfs do not shift the indexes.
 */
#include "external/libxl/StylesParser.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace libxl {

namespace {

// absent is what a missing attribute means: a b element without val is bold, while a missing
// wrapText means no wrapping.
bool IsTrue(const char* value, bool absent)
{
    if (!value) {
        return absent;
    }
    return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0;
}

// A missing or unreadable value gives 0, the first entry, because from_chars leaves index alone
// when it fails. The result is not checked against the list it points into.
size_t IndexOf(const char* value)
{
    size_t index = 0;
    if (value) {
        std::from_chars(value, value + std::strlen(value), index);
    }
    return index;
}

// Values without a counterpart here, such as fill or justify, end as general.
AlignH AlignHOf(const char* value)
{
    if (!value) {
        return ALIGNH_GENERAL;
    }
    if (std::strcmp(value, "left") == 0) {
        return ALIGNH_LEFT;
    }
    if (std::strcmp(value, "center") == 0 || std::strcmp(value, "centerContinuous") == 0) {
        return ALIGNH_CENTER;
    }
    if (std::strcmp(value, "right") == 0) {
        return ALIGNH_RIGHT;
    }
    return ALIGNH_GENERAL;
}

AlignV AlignVOf(const char* value)
{
    if (!value) {
        return ALIGNV_BOTTOM;
    }
    if (std::strcmp(value, "top") == 0) {
        return ALIGNV_TOP;
    }
    if (std::strcmp(value, "center") == 0) {
        return ALIGNV_CENTER;
    }
    return ALIGNV_BOTTOM;
}

} // namespace

void StylesParser::onStart(std::string_view name, Attributes attributes)
{
    if (name == "fonts" || name == "borders" || name == "cellXfs") {
        // Literals are stored instead of name, because m_section is a view that is still read
        // after this call.
        m_section = name == "fonts" ? "fonts" : name == "borders" ? "borders" : "cellXfs";
        return;
    }
    if (m_section == "fonts") {
        if (name == "font") {
            m_fonts.emplace_back();
            // From here to the end tag, the last record of the list is the one being filled.
            m_inItem = true;
        } else if (m_inItem) {
            onFontChild(name, attributes);
        }
    } else if (m_section == "borders") {
        if (name == "border") {
            m_borders.emplace_back();
            m_inItem = true;
        } else if (m_inItem) {
            onBorderChild(name, attributes);
        }
    } else if (m_section == "cellXfs") {
        if (name == "xf") {
            CellFormatRecord record;
            record.font = IndexOf(attribute(attributes, "fontId"));
            record.border = IndexOf(attribute(attributes, "borderId"));
            m_cellFormats.push_back(record);
            m_inItem = true;
        } else if (name == "alignment" && m_inItem) {
            CellFormatRecord& record = m_cellFormats.back();
            record.alignH = AlignHOf(attribute(attributes, "horizontal"));
            record.alignV = AlignVOf(attribute(attributes, "vertical"));
            record.wrap = IsTrue(attribute(attributes, "wrapText"), false);
        }
    }
}

void StylesParser::onEnd(std::string_view name)
{
    if (name == "fonts" || name == "borders" || name == "cellXfs") {
        m_section = {};
    } else if (name == "font" || name == "border" || name == "xf") {
        m_inItem = false;
    }
}

void StylesParser::onFontChild(std::string_view name, Attributes attributes)
{
    FontRecord& font = m_fonts.back();
    const char* value = attribute(attributes, "val");
    if (name == "b") {
        font.bold = IsTrue(value, true);
    } else if (name == "u") {
        // An element without val is a single underline; double and accounting underlines count as
        // underlined too.
        font.underline = !value || std::strcmp(value, "none") != 0;
    } else if (name == "sz" && value) {
        double size = 0.0;
        std::from_chars(value, value + std::strlen(value), size);
        // An unreadable size is still 0 here, so it is dropped like one out of range and 11 stays.
        // A size of 10.5 is rounded to 11.
        if (size >= 1.0 && size <= 409.0) {
            font.size = static_cast<int>(std::lround(size));
        }
    } else if (name == "name" && value) {
        font.face = value;
    }
}

void StylesParser::onBorderChild(std::string_view name, Attributes attributes)
{
    const char* style = attribute(attributes, "style");
    // Only whether a line is drawn is kept: thin and thick both become true.
    const bool drawn = style && std::strcmp(style, "none") != 0;
    BorderRecord& border = m_borders.back();
    // start and end are the format's other names for left and right.
    if (name == "left" || name == "start") {
        border.left = drawn;
    } else if (name == "right" || name == "end") {
        border.right = drawn;
    } else if (name == "top") {
        border.top = drawn;
    } else if (name == "bottom") {
        border.bottom = drawn;
    }
}

} // namespace libxl
