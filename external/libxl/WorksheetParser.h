#pragma once

#include "external/libxl/XmlPartParser.h"

#include <string>
#include <vector>

namespace libxl {

class Format;
class Sheet;

// Reads one worksheet part into a Sheet: cells, column widths, row heights, merges and gridlines.
// References beyond the sheet limits are refused rather than clamped.
class WorksheetParser : public XmlPartParser
{
public:
    WorksheetParser(Sheet& sheet, const std::vector<std::u16string>& sharedStrings,
                    const std::vector<Format*>& formats)
        : m_sheet(sheet), m_sharedStrings(sharedStrings), m_formats(formats)
    {
    }

    // The width in characters that a stored column width stands for (the file adds cell padding).
    static double CharsFromStoredWidth(double stored);
    // The width a file stores for a width in characters: what CharsFromStoredWidth reads back.
    static double StoredWidthFromChars(double chars);

protected:
    void onStart(std::string_view name, Attributes attributes) override;
    void onEnd(std::string_view name) override;
    void onText(std::string_view text) override;

private:
    void startRow(Attributes attributes);
    void startCell(Attributes attributes);
    void readColumn(Attributes attributes);
    void readMerge(Attributes attributes);
    void finishCell();

    Sheet& m_sheet;
    const std::vector<std::u16string>& m_sharedStrings;
    const std::vector<Format*>& m_formats;

    int m_row = -1;
    int m_col = -1;
    bool m_inCell = false;
    bool m_collecting = false;
    int m_phoneticDepth = 0;
    std::string m_cellType;
    Format* m_cellFormat = nullptr;
    std::string m_value;
    std::string m_inlineText;
    bool m_hasInline = false;
    bool m_hasFormula = false;
    bool m_inInline = false;
};

} // namespace libxl
