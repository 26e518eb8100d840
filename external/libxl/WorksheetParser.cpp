/*
 * Fills a Sheet from the XML of a worksheet part as the elements come. A cell is built in three
 * steps: startCell fixes its position, type and format, onText gathers its text while m_collecting
 * is set, and finishCell turns that text into a typed cell. m_row and m_col carry over between
 * elements, so rows and cells without a reference follow the one before. Reading goes through
 * setRow, setMerge and touchCell, so it lowers the sheet's m_firstChangedRow just as a caller's
 * write does.
 */
#include "external/libxl/WorksheetParser.h"

#include "external/libxl/Sheet.h"
#include "external/libxl/XlText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace libxl {

namespace {

// The whole text must be a number. For 12a, value already holds 12 when false is returned, so
// callers must not use it then.
bool ParseInt(const char* text, long long& value)
{
    const char* end = text + std::strlen(text);
    const auto [next, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && next == end;
}

// from_chars takes no leading plus sign but does accept inf and nan, hence the trimming and the
// isfinite test.
bool ParseDouble(std::string_view text, double& value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && next == text.data() + text.size() && std::isfinite(value);
}

bool IsTrue(const char* value)
{
    return value && (std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0);
}

} // namespace

// Undoes StoredWidthFromChars. A stored 9.14 is 64 pixels, and (64 - 5) / 7 gives 8.43 characters
// after rounding to two decimals.
double WorksheetParser::CharsFromStoredWidth(double stored)
{
    // Widths of one character or more are stored as (pixels + 5) / 7, narrower ones as pixels / 7
    // of a 12-pixel character.
    const double pixels = std::round(stored * 7.0);
    // At 12 pixels both branches give 1 character, so the two scales meet there.
    const double chars = pixels >= 12.0 ? (pixels - 5.0) / 7.0 : pixels / 12.0;
    return std::round(chars * 100.0) / 100.0;
}

// A width of 8.43 becomes 59 + 5 = 64 pixels, stored as 9.14; a width of 0.5 becomes 6 pixels,
// stored as 0.857.
double WorksheetParser::StoredWidthFromChars(double chars)
{
    const double pixels = chars >= 1.0 ? std::round(chars * 7.0) + 5.0 : std::round(chars * 12.0);
    return pixels / 7.0;
}

void WorksheetParser::onStart(std::string_view name, Attributes attributes)
{
    if (name == "row") {
        startRow(attributes);
    } else if (name == "c") {
        startCell(attributes);
    } else if (m_inCell && name == "v") {
        m_collecting = true;
    } else if (m_inCell && name == "f") {
        // The formula's text is not gathered; its stored result in v is what the cell gets.
        m_hasFormula = true;
    } else if (m_inCell && name == "is") {
        m_inInline = true;
        m_hasInline = true;
    } else if (m_inInline && name == "rPh") {
        ++m_phoneticDepth;
    } else if (m_inInline && name == "t" && m_phoneticDepth == 0) {
        m_collecting = true;
    } else if (name == "col") {
        readColumn(attributes);
    } else if (name == "mergeCell") {
        readMerge(attributes);
    } else if (name == "sheetView") {
        const char* grid = attribute(attributes, "showGridLines");
        // A sheet starts with gridlines shown, so only a false value needs handling.
        if (grid && !IsTrue(grid)) {
            m_sheet.setDisplayGridlines(false);
        }
    }
}

void WorksheetParser::onEnd(std::string_view name)
{
    if (name == "c") {
        finishCell();
    } else if (name == "v" || name == "t") {
        m_collecting = false;
    } else if (name == "is") {
        m_inInline = false;
    } else if (name == "rPh" && m_phoneticDepth > 0) {
        --m_phoneticDepth;
    }
}

void WorksheetParser::onText(std::string_view text)
{
    if (!m_collecting) {
        return;
    }
    (m_inInline ? m_inlineText : m_value).append(text);
}

void WorksheetParser::startRow(Attributes attributes)
{
    const char* number = attribute(attributes, "r");
    // m_row is 0-based and the file's number 1-based: after m_row 4, a row without a number is row
    // 6, kept as 5.
    long long row = m_row + 2;
    if (number && !ParseInt(number, row)) {
        row = 0;
    }
    if (row < 1 || row > kMaxRows) {
        fail("row number out of range");
        return;
    }
    m_row = static_cast<int>(row - 1);
    // This puts the row's first cell in column 0 if it has no reference.
    m_col = -1;
    const char* height = attribute(attributes, "ht");
    const char* custom = attribute(attributes, "customHeight");
    double points = 0.0;
    // A height whose customHeight is false is not taken, so the default stays. The result of
    // setRow is not looked at: a height over 409 is ignored and does not fail the part.
    if (height && (!custom || IsTrue(custom)) && ParseDouble(height, points)) {
        m_sheet.setRow(m_row, points);
    }
}

void WorksheetParser::startCell(Attributes attributes)
{
    const char* ref = attribute(attributes, "r");
    if (ref) {
        int row = 0;
        if (!ParseCellRef(ref, row, m_col)) {
            fail("cell reference out of range");
            return;
        }
        m_row = row;
    } else {
        m_row = m_row < 0 ? 0 : m_row;
        if (++m_col >= kMaxCols) {
            fail("cell reference out of range");
            return;
        }
    }
    const char* type = attribute(attributes, "t");
    m_cellType = type ? type : "n";
    m_cellFormat = nullptr;
    long long style = 0;
    const char* styleText = attribute(attributes, "s");
    // Style 0 and styles outside the list leave the format null, which reads as the book's default
    // format.
    if (styleText && ParseInt(styleText, style) && style > 0 && size_t(style) < m_formats.size()) {
        m_cellFormat = m_formats[size_t(style)];
    }
    m_value.clear();
    m_inlineText.clear();
    m_hasInline = false;
    m_hasFormula = false;
    m_inCell = true;
}

void WorksheetParser::finishCell()
{
    m_inCell = false;
    m_collecting = false;
    Sheet::Cell cell;
    cell.format = m_cellFormat;
    if (m_cellType == "s") {
        long long index = -1;
        // A cell of this type without a value keeps index -1 and stays blank; it is not an error.
        if (!m_value.empty() &&
            (!ParseInt(m_value.c_str(), index) || index < 0 || size_t(index) >= m_sharedStrings.size())) {
            fail("shared string index out of range");
            return;
        }
        if (index >= 0) {
            cell.type = CELLTYPE_STRING;
            cell.text = m_sharedStrings[size_t(index)];
        }
    } else if (m_cellType == "inlineStr" || m_cellType == "str" || m_cellType == "d") {
        // A str or d cell without a value becomes empty text, as for a formula whose result is
        // empty. An inlineStr cell with neither inline text nor value stays blank.
        if (m_hasInline || !m_value.empty() || m_cellType != "inlineStr") {
            cell.type = CELLTYPE_STRING;
            cell.text = DecodeXmlEscapes(FromUtf8(m_hasInline ? m_inlineText : m_value));
        }
    } else if (m_cellType == "b") {
        cell.type = CELLTYPE_BOOLEAN;
        cell.number = m_value == "1" || m_value == "true" ? 1.0 : 0.0;
    } else if (m_cellType == "e") {
        cell.type = CELLTYPE_ERROR;
    } else if (!m_value.empty()) {
        if (!ParseDouble(m_value, cell.number)) {
            fail("bad number");
            return;
        }
        cell.type = CELLTYPE_NUMBER;
    }
    // A formula whose result the file does not hold still uses its cell: it stays a blank cell,
    // so that the used range covers it and nothing is written over it.
    if (cell.type == CELLTYPE_BLANK && !cell.format && !m_hasFormula) {
        return;
    }
    // The cell is replaced whole, so a later stored cell with the same reference wins.
    m_sheet.touchCell(m_row, m_col) = std::move(cell);
}

void WorksheetParser::readColumn(Attributes attributes)
{
    long long first = 0;
    long long last = 0;
    const char* minText = attribute(attributes, "min");
    const char* maxText = attribute(attributes, "max");
    if (!minText || !maxText || !ParseInt(minText, first) || !ParseInt(maxText, last) || first < 1 ||
        first > last || first > kMaxCols) {
        fail("bad column range");
        return;
    }
    // Some writers run the last range to the end of the sheet and beyond; the sheet ends at its limit.
    if (last > kMaxCols) {
        last = kMaxCols;
    }
    double width = Sheet::kDefaultColWidth;
    const char* widthText = attribute(attributes, "width");
    if (widthText && !ParseDouble(widthText, width)) {
        fail("bad column width");
        return;
    }
    // A hidden column is held as width 0, whatever width the file gives it.
    width = IsTrue(attribute(attributes, "hidden")) ? 0.0 : CharsFromStoredWidth(width);
    // setCol takes 0-based columns, so min 2 and max 4 become 1 and 3. It refuses widths over 255,
    // hence the cap.
    m_sheet.setCol(int(first - 1), int(last - 1), std::min(width, 255.0));
}

void WorksheetParser::readMerge(Attributes attributes)
{
    const char* ref = attribute(attributes, "ref");
    if (!ref) {
        return;
    }
    const std::string_view range(ref);
    const size_t colon = range.find(':');
    // A reference to a single cell merges nothing.
    if (colon == std::string_view::npos) {
        return;
    }
    int rowFirst = 0, colFirst = 0, rowLast = 0, colLast = 0;
    if (!ParseCellRef(range.substr(0, colon), rowFirst, colFirst) ||
        !ParseCellRef(range.substr(colon + 1), rowLast, colLast)) {
        fail("merge out of range");
        return;
    }
    // The result is not looked at: a reversed range, or one that overlaps an earlier merge, is
    // left out and reading goes on.
    m_sheet.setMerge(rowFirst, rowLast, colFirst, colLast);
}

} // namespace libxl
