/*
 * Declares the records that hold what is read from a style sheet, and the parser that fills them.
 * A cell format record points at its font and border by position, and a cell names its format by
 * position too, so the lists must keep the file's order. They are complete once the part has been
 * parsed.
 */
#pragma once

#include "external/libxl/XlEnums.h"
#include "external/libxl/XmlPartParser.h"

#include <string>
#include <vector>

namespace libxl {

// Reads the parts of the style sheet that the program's formats use: fonts, borders, cell formats.
class StylesParser : public XmlPartParser
{
public:
    struct FontRecord
    {
        // These defaults stand when the font element lacks the matching child, and agree with
        // those of Font.
        std::string face = "Calibri";
        int size = 11;
        bool bold = false;
        bool underline = false;
    };
    struct BorderRecord
    {
        bool left = false;
        bool right = false;
        bool top = false;
        bool bottom = false;
    };
    struct CellFormatRecord
    {
        // Position in fonts(), taken from the file unchecked, so compare it with the list's size
        // before use.
        size_t font = 0;
        size_t border = 0;
        AlignH alignH = ALIGNH_GENERAL;
        AlignV alignV = ALIGNV_BOTTOM;
        bool wrap = false;
    };

    const std::vector<FontRecord>& fonts() const { return m_fonts; }
    const std::vector<BorderRecord>& borders() const { return m_borders; }
    const std::vector<CellFormatRecord>& cellFormats() const { return m_cellFormats; }

protected:
    void onStart(std::string_view name, Attributes attributes) override;
    void onEnd(std::string_view name) override;

private:
    void onFontChild(std::string_view name, Attributes attributes);
    void onBorderChild(std::string_view name, Attributes attributes);

    std::vector<FontRecord> m_fonts;
    std::vector<BorderRecord> m_borders;
    std::vector<CellFormatRecord> m_cellFormats;
    std::string_view m_section; // "fonts", "borders" or "cellXfs" while inside one
    bool m_inItem = false;
};

} // namespace libxl
