/*
 * Saves a loaded Book by editing the package it came from, so that content the model does not hold
 * survives. The source file is read again into memory, changed sheets are patched as text, new
 * sheets are registered in the workbook's lists, and the parts are zipped anew. Generating cells
 * collects formats the file lacks, which is why the styles part is edited after the sheets.
 * Offsets found in a text are valid only until that text is changed, so elements are searched
 * again after an edit.
 */
#include "external/libxl/XlsxUpdater.h"

#include "external/libxl/Book.h"
#include "external/libxl/Font.h"
#include "external/libxl/Format.h"
#include "external/libxl/RelationshipsParser.h"
#include "external/libxl/ScratchFile.h"
#include "external/libxl/Sheet.h"
#include "external/libxl/WorksheetParser.h"
#include "external/libxl/XlText.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace libxl {

namespace {

// What a package may hold in all, unpacked, so that a crafted file cannot exhaust memory.
constexpr std::uint64_t kPackageBudget = std::uint64_t(512) << 20;
// Keeps each length within the unsigned and int values that the minizip calls take and return,
// however large a part is.
constexpr std::size_t kWriteChunk = std::size_t(1) << 20;

constexpr char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kWorksheetType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr char kWorksheetContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
// The starting text of an added sheet. updateSheet replaces its empty sheetData and dimension, and
// merges go in ahead of pageMargins.
constexpr char kEmptyWorksheet[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<dimension ref=\"A1\"/><sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>";

// Elements that follow mergeCells in a worksheet, in their schema order.
constexpr std::string_view kAfterMergeCells[] = {"phoneticPr",       "conditionalFormatting",
                                                 "dataValidations",  "hyperlinks",
                                                 "printOptions",     "pageMargins",
                                                 "pageSetup",        "headerFooter",
                                                 "rowBreaks",        "colBreaks",
                                                 "customProperties", "cellWatches",
                                                 "ignoredErrors",    "smartTags",
                                                 "drawing",          "legacyDrawing",
                                                 "legacyDrawingHF",  "drawingHF",
                                                 "picture",          "oleObjects",
                                                 "controls",         "webPublishItems",
                                                 "tableParts",       "extLst"};

// One element of an XML text: its start tag [start, tagEnd) and the whole element [start, end).
struct tagElement
{
    std::size_t start = 0;
    std::size_t tagEnd = 0;
    std::size_t end = 0;
    bool empty = false;
    // Includes the colon, as in "x:", or is empty; it can be put straight in front of a local
    // name.
    std::string prefix;
};

// Scans the text for the first start tag with this local name, whatever its prefix, and pairs it
// with the next closing tag of the same name. It must not be used for elements that can contain
// their own kind. The limit bounds where the element starts, and after false the contents of found
// mean nothing.
bool FindElement(const std::string& xml, std::string_view local, std::size_t from, std::size_t limit,
                 tagElement& found)
{
    for (std::size_t at = xml.find('<', from); at != std::string::npos && at < limit;
         at = xml.find('<', at + 1)) {
        const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", at + 1);
        if (nameEnd == std::string::npos) {
            return false;
        }
        const std::string_view name(xml.data() + at + 1, nameEnd - at - 1);
        // The comparison takes the full name behind the prefix: "x:row" matches row, while "cols"
        // does not match col.
        const std::size_t colon = name.find(':');
        const std::string_view localName = colon == std::string_view::npos ? name : name.substr(colon + 1);
        // In a closing tag the name ends at once at the slash, so it is empty and skipped.
        if (localName != local || name.empty() || name[0] == '/') {
            continue;
        }
        const std::size_t close = xml.find('>', nameEnd);
        if (close == std::string::npos) {
            return false;
        }
        found.start = at;
        found.tagEnd = close + 1;
        found.empty = xml[close - 1] == '/';
        found.prefix =
            colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
        if (found.empty) {
            found.end = found.tagEnd;
            return true;
        }
        // Uses the prefix found in the start tag, since a closing tag has to repeat it.
        const std::string closing = "</" + found.prefix + std::string(local) + ">";
        const std::size_t end = xml.find(closing, found.tagEnd);
        if (end == std::string::npos) {
            return false;
        }
        found.end = end + closing.size();
        return true;
    }
    return false;
}

// Where the quoted value of an attribute in a start tag lies; false when the tag has none.
bool FindAttributeValue(std::string_view tag, std::string_view name, std::size_t& first, std::size_t& length)
{
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The name must follow white space and be followed by an equals sign and a quote. Looking
        // for r in a row tag thus passes over the first letter of "row" and finds the attribute.
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' ||
                                       tag[at - 1] == '\r');
        const std::size_t quote = at + name.size() + 1;
        if (starts && quote < tag.size() && tag[at + name.size()] == '=' &&
            (tag[quote] == '"' || tag[quote] == '\'')) {
            // The value ends at the kind of quote that opened it, so the other kind may occur
            // inside.
            const std::size_t end = tag.find(tag[quote], quote + 1);
            if (end != std::string_view::npos) {
                first = quote + 1;
                length = end - first;
                return true;
            }
        }
    }
    return false;
}

// The value of an attribute in a start tag, empty when it has none.
std::string Attribute(std::string_view tag, std::string_view name)
{
    std::size_t first = 0;
    std::size_t length = 0;
    return FindAttributeValue(tag, name, first, length) ? std::string(tag.substr(first, length))
                                                        : std::string();
}

// The start tag with the attribute set to value (added at its end when it had none).
std::string WithAttribute(std::string tag, std::string_view name, const std::string& value)
{
    std::size_t first = 0;
    std::size_t length = 0;
    if (FindAttributeValue(tag, name, first, length)) {
        return tag.replace(first, length, value);
    }
    // A new attribute goes in front of the closing bracket, or in front of the slash of a
    // self-closing tag. The value is inserted as it is, so callers must pass text that needs no
    // escaping, such as numbers and cell references.
    const std::size_t close = tag.size() >= 2 && tag[tag.size() - 2] == '/' ? tag.size() - 2 : tag.size() - 1;
    return tag.insert(close, " " + std::string(name) + "=\"" + value + "\"");
}

// Covers element text and attribute values in double quotes; an apostrophe needs no escape in
// either.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Takes a zero-based column. The letters have no zero digit, hence the c - 1 in each step: column
// 27 gives B from 28, then A from 1, which makes "AB".
std::string ColumnName(int column)
{
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return name;
}

std::string CellRef(int row, int column)
{
    return ColumnName(column) + std::to_string(row + 1);
}

// The 1-based row of a cell reference such as "C12" (0 when there is none).
int RowOfRef(std::string_view ref)
{
    const std::size_t digits = ref.find_first_of("0123456789");
    int row = 0;
    if (digits != std::string_view::npos) {
        // Parsing stops at the first character that is no digit, so the range "C12:D14" gives 12,
        // the row of its first corner.
        std::from_chars(ref.data() + digits, ref.data() + ref.size(), row);
    }
    return row;
}

// to_chars gives the shortest text that reads back as the same double and ignores the locale, so
// the decimal sign is a point. Such a text takes at most 24 characters.
std::string Number(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// The column elements with the changed widths: a column inside a wider element splits it, so
// the columns around it keep all they had (hidden, style, outline).
std::string ColumnsWith(const std::string& cols, const tagElement& element,
                        const std::map<int, double>& widths)
{
    struct tagCol
    {
        // Both bounds are one-based and inclusive, as in the file.
        int min;
        int max;
        std::string tag;
    };
    std::vector<tagCol> items;
    // A self-closing element has no columns to collect; updateSheet also passes one as a
    // placeholder when the sheet has no cols element.
    if (!element.empty) {
        tagElement col;
        for (std::size_t at = element.tagEnd; FindElement(cols, "col", at, element.end, col); at = col.end) {
            const std::string tag = cols.substr(col.start, col.end - col.start);
            items.push_back(
                {std::atoi(Attribute(tag, "min").c_str()), std::atoi(Attribute(tag, "max").c_str()), tag});
        }
    }
    const std::string prefix = element.prefix;
    for (const auto& [column, width] : widths) {
        const int number = column + 1;
        const auto covering = std::find_if(
            items.begin(), items.end(), [&](const tagCol& c) { return c.min <= number && number <= c.max; });
        // Used when no existing element covers the column. The bounds are placeholders that are
        // set below.
        std::string base = "<" + prefix + "col min=\"1\" max=\"1\"/>";
        if (covering != items.end()) {
            // Copied because the erase and the insertions that follow invalidate the iterator.
            const tagCol old = *covering;
            items.erase(covering);
            // With an element for columns 2 to 5 and a new width for 3, the pieces are 2 to 2 and
            // 4 to 5, and column 3 gets its own element below.
            if (old.min < number) {
                items.push_back(
                    {old.min, number - 1, WithAttribute(old.tag, "max", std::to_string(number - 1))});
            }
            if (number < old.max) {
                items.push_back(
                    {number + 1, old.max, WithAttribute(old.tag, "min", std::to_string(number + 1))});
            }
            base = old.tag;
        }
        std::string tag =
            WithAttribute(WithAttribute(base, "min", std::to_string(number)), "max", std::to_string(number));
        // The file stores widths with cell padding, so the width in characters is converted first.
        // customWidth marks it as set on purpose.
        tag = WithAttribute(WithAttribute(tag, "width", Number(WorksheetParser::StoredWidthFromChars(width))),
                            "customWidth", "1");
        items.push_back({number, number, tag});
    }
    // Split pieces and new columns were appended at the end, while the file needs its columns in
    // ascending order.
    std::sort(items.begin(), items.end(), [](const tagCol& a, const tagCol& b) { return a.min < b.min; });
    std::string out = "<" + prefix + "cols>";
    for (const tagCol& item : items) {
        out += item.tag;
    }
    return out + "</" + prefix + "cols>";
}

} // namespace

// Reads the source, refuses renamed sheets before any sheet is edited, then updates or adds each
// sheet. Styles come after that loop, because styleOf queues new formats while the cells are
// written.
bool XlsxUpdater::write(std::string& bytes, std::string& error)
{
    if (!readSource(error)) {
        return false;
    }
    for (const auto& sheet : m_book.m_sheets) {
        // The sheet list in the workbook part is not rewritten for loaded sheets, so a new name
        // would be lost; the save is refused instead. Sheets without a part are new and take their
        // current name.
        if (!sheet->m_partName.empty() && sheet->m_name != sheet->m_loadedName) {
            error = "a sheet of the workbook was renamed";
            return false;
        }
    }
    for (const auto& sheet : m_book.m_sheets) {
        if (sheet->m_partName.empty()) {
            if (!addSheet(*sheet, error)) {
                return false;
            }
            continue;
        }
        // Looked up anew for each sheet, since addSheet can grow a part list and move its
        // elements.
        Part* part = find(sheet->m_partName);
        if (!part) {
            error = "the workbook's file lost the part of sheet " + ToUtf8(sheet->m_name);
            return false;
        }
        if (!updateSheet(*sheet, part->content, error)) {
            return false;
        }
    }
    return addStyles(error) && writePackage(bytes, error);
}

bool XlsxUpdater::readSource(std::string& error)
{
    unzFile zip = unzOpen64(m_book.m_sourcePath.c_str());
    if (!zip) {
        error = "the file the workbook was read from cannot be read again";
        return false;
    }
    std::uint64_t total = 0;
    bool ok = true;
    for (int status = unzGoToFirstFile(zip); ok && status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        // The declared size is added and tested before memory for the part is reserved.
        total += info.uncompressed_size;
        if (total > kPackageBudget || unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            break;
        }
        // The entry's date is kept so that writePackage can give it back to parts that did not
        // change.
        Part part{name, std::string(static_cast<std::size_t>(info.uncompressed_size), '\0'),
                  static_cast<std::uint32_t>(info.dosDate)};
        std::size_t got = 0;
        while (got < part.content.size()) {
            const unsigned chunk = static_cast<unsigned>(std::min(part.content.size() - got, kWriteChunk));
            const int read = unzReadCurrentFile(zip, part.content.data() + got, chunk);
            // An error or an early end leaves got short of the declared size, which the comparison
            // below turns into a failure.
            if (read <= 0) {
                break;
            }
            got += static_cast<std::size_t>(read);
        }
        // Closing an entry that was read to its end also checks its CRC, so a damaged part fails
        // here.
        ok = got == part.content.size() && unzCloseCurrentFile(zip) == UNZ_OK;
        m_parts.push_back(std::move(part));
    }
    unzClose(zip);
    if (!ok) {
        error = "the file the workbook was read from is damaged";
        return false;
    }
    // Counts the xf entries inside cellXfs only, because cell style numbers refer to that list.
    // New styles are numbered from this count on; without a styles part it stays 0.
    if (Part* styles = find(m_book.m_stylesPart)) {
        tagElement xfs;
        if (FindElement(styles->content, "cellXfs", 0, styles->content.size(), xfs)) {
            tagElement xf;
            for (std::size_t at = xfs.tagEnd; FindElement(styles->content, "xf", at, xfs.end, xf);
                 at = xf.end) {
                ++m_loadedStyleCount;
            }
        }
    }
    return true;
}

// The pointer leads into one of the two vectors and is valid only until that vector grows. Loaded
// parts are searched before added ones.
XlsxUpdater::Part* XlsxUpdater::find(const std::string& name)
{
    for (Part& part : m_parts) {
        if (part.name == name) {
            return &part;
        }
    }
    for (Part& part : m_added) {
        if (part.name == name) {
            return &part;
        }
    }
    return nullptr;
}

// Gives the style number to write for a cell and queues a format the file does not have yet. 0 is
// the default style, for which rowsFrom writes no style attribute.
int XlsxUpdater::styleOf(const Format* format)
{
    if (!format || format == m_book.defaultFormat()) {
        return 0;
    }
    const auto& loaded = m_book.m_loadedFormats;
    // A loaded format keeps its position as its number. Slot 0 holds null and cannot match,
    // because null formats have returned already.
    const auto known = std::find(loaded.begin(), loaded.end(), format);
    if (known != loaded.end()) {
        return static_cast<int>(known - loaded.begin());
    }
    // Alignment and wrap decide whether a new format needs a record, the same properties addStyles
    // writes; the two places must stay in step.
    const bool plain =
        format->alignH() == ALIGNH_GENERAL && format->alignV() == ALIGNV_BOTTOM && !format->wrap();
    if (plain || m_loadedStyleCount == 0) {
        return 0;
    }
    const auto added = m_styleIndex.find(format);
    if (added != m_styleIndex.end()) {
        return added->second;
    }
    // With 12 loaded styles and two already queued, the next format gets 14. addStyles appends
    // them in queue order, which makes the number come true.
    const int index = m_loadedStyleCount + static_cast<int>(m_newStyles.size());
    m_newStyles.push_back(format);
    m_styleIndex[format] = index;
    return index;
}

// Generates the row elements from the zero-based firstRow on, with p as the element prefix of the
// sheet. A row counts when it has cells or a height of its own, and the set puts both kinds into
// the ascending order the file needs.
std::string XlsxUpdater::rowsFrom(const Sheet& sheet, int firstRow, const std::string& p)
{
    std::set<int> rows;
    for (const auto& [row, cells] : sheet.m_rows) {
        if (row >= firstRow) {
            rows.insert(row);
        }
    }
    for (const auto& [row, height] : sheet.m_rowHeights) {
        if (row >= firstRow) {
            rows.insert(row);
        }
    }
    std::string xml;
    for (const int row : rows) {
        std::string cellsXml;
        const auto cells = sheet.m_rows.find(row);
        if (cells != sheet.m_rows.end()) {
            for (const auto& [column, cell] : cells->second) {
                // May queue a new style, so this has to run before addStyles.
                const int style = styleOf(cell.format);
                const std::string head =
                    "<" + p + "c r=\"" + CellRef(row, column) + "\"" +
                    (style != 0 ? " s=\"" + std::to_string(style) + "\"" : std::string());
                if (cell.type == CELLTYPE_NUMBER) {
                    cellsXml += head + "><" + p + "v>" + Number(cell.number) + "</" + p + "v></" + p + "c>";
                } else if (cell.type == CELLTYPE_BOOLEAN) {
                    cellsXml += head + " t=\"b\"><" + p + "v>" + (cell.number != 0.0 ? "1" : "0") + "</" + p +
                                "v></" + p + "c>";
                } else if (cell.type == CELLTYPE_STRING && !cell.text.empty()) {
                    // Text is stored in the cell itself, which leaves the shared strings part
                    // untouched. The space attribute keeps leading and trailing blanks from being
                    // dropped.
                    cellsXml += head + " t=\"inlineStr\"><" + p + "is><" + p + "t xml:space=\"preserve\">" +
                                Escaped(ToUtf8(cell.text)) + "</" + p + "t></" + p + "is></" + p + "c>";
                } else if (style != 0) {
                    cellsXml += head + "/>";
                }
            }
        }
        std::string rowXml = "<" + p + "row r=\"" + std::to_string(row + 1) + "\"";
        const auto height = sheet.m_rowHeights.find(row);
        if (height != sheet.m_rowHeights.end()) {
            rowXml += " ht=\"" + Number(height->second) + "\" customHeight=\"1\"";
        }
        xml += cellsXml.empty() ? rowXml + "/>" : rowXml + ">" + cellsXml + "</" + p + "row>";
    }
    return xml;
}

// Patches one worksheet text in three independent areas: rows and merges from the first changed
// row on, the dimension, and changed column widths. A sheet with no changed row skips the first
// two and can still get new widths.
bool XlsxUpdater::updateSheet(Sheet& sheet, std::string& xml, std::string& error)
{
    const int firstRow = sheet.m_firstChangedRow;
    tagElement data;
    if (!FindElement(xml, "sheetData", 0, xml.size(), data)) {
        error = "sheet " + ToUtf8(sheet.m_name) + " has no cell data in its file";
        return false;
    }
    const std::string& p = data.prefix;
    if (firstRow < kMaxRows) {
        // Rows above the first one written stay as the file has them.
        std::string kept;
        if (!data.empty) {
            tagElement row;
            int previous = 0;
            for (std::size_t at = data.tagEnd; FindElement(xml, "row", at, data.end, row); at = row.end) {
                const std::string r =
                    Attribute(std::string_view(xml).substr(row.start, row.tagEnd - row.start), "r");
                // A row may leave out its number, and then it follows the row before it.
                const int number = r.empty() ? previous + 1 : std::atoi(r.c_str());
                previous = number;
                // The number is one-based and firstRow zero-based: with firstRow 4, rows 1 to 4
                // are kept from the file and row 5 is the first to be generated.
                if (number <= firstRow) {
                    kept += xml.substr(row.start, row.end - row.start);
                }
            }
        }
        // This shifts the text behind sheetData, so the offsets in data are stale from here on and
        // the elements below are searched afresh.
        xml.replace(data.start, data.end - data.start,
                    "<" + p + "sheetData>" + kept + rowsFrom(sheet, firstRow, p) + "</" + p + "sheetData>");

        std::string merges;
        int mergeCount = 0;
        tagElement mergeCells;
        const bool hadMerges = FindElement(xml, "mergeCells", 0, xml.size(), mergeCells);
        if (hadMerges && !mergeCells.empty) {
            tagElement merge;
            for (std::size_t at = mergeCells.tagEnd; FindElement(xml, "mergeCell", at, mergeCells.end, merge);
                 at = merge.end) {
                const std::string tag = xml.substr(merge.start, merge.end - merge.start);
                // The same border as for the rows. With firstRow 4, a merge that starts in row 4
                // stays as the file has it, even if it reaches further down, and one that starts
                // in row 5 comes from the sheet below, so no merge is written twice.
                if (RowOfRef(Attribute(tag, "ref")) <= firstRow) {
                    merges += tag;
                    ++mergeCount;
                }
            }
        }
        for (const Sheet::Merge& m : sheet.m_merges) {
            if (m.rowFirst >= firstRow) {
                merges += "<" + p + "mergeCell ref=\"" + CellRef(m.rowFirst, m.colFirst) + ":" +
                          CellRef(m.rowLast, m.colLast) + "\"/>";
                ++mergeCount;
            }
        }
        // With no merges left the text is empty and the element disappears, since a mergeCells
        // element needs at least one entry.
        const std::string mergeXml = mergeCount == 0
                                         ? std::string()
                                         : "<" + p + "mergeCells count=\"" + std::to_string(mergeCount) +
                                               "\">" + merges + "</" + p + "mergeCells>";
        if (hadMerges) {
            xml.replace(mergeCells.start, mergeCells.end - mergeCells.start, mergeXml);
        } else if (!mergeXml.empty()) {
            // The schema fixes the order of elements, so the new one goes in front of the earliest
            // element that must follow it, or before the closing worksheet tag when there is none.
            // npos is the largest value, so min works even if that tag was not found.
            std::size_t insertAt = xml.rfind("</" + p + "worksheet>");
            tagElement after;
            for (const std::string_view name : kAfterMergeCells) {
                if (FindElement(xml, name, 0, xml.size(), after)) {
                    insertAt = std::min(insertAt, after.start);
                }
            }
            if (insertAt == std::string::npos) {
                error = "sheet " + ToUtf8(sheet.m_name) + " is not a worksheet";
                return false;
            }
            xml.insert(insertAt, mergeXml);
        }
        tagElement dimension;
        if (FindElement(xml, "dimension", 0, xml.size(), dimension)) {
            const std::string ref =
                "A1:" + CellRef(std::max(sheet.m_lastRow, 1) - 1, std::max(sheet.m_lastCol, 1) - 1);
            xml.replace(
                dimension.start, dimension.end - dimension.start,
                WithAttribute(xml.substr(dimension.start, dimension.end - dimension.start), "ref", ref));
        }
    }

    // The width a column had when the sheet was loaded. Columns outside the loaded ranges had the
    // default width, as do those of an added sheet with no loaded ranges.
    const auto loadedWidth = [&sheet](int column) {
        for (const Sheet::ColRange& range : sheet.m_loadedCols) {
            if (column >= range.first && column <= range.last) {
                return range.width;
            }
        }
        return Sheet::kDefaultColWidth;
    };
    std::map<int, double> widths;
    // Takes the larger of the used columns and the end of the last width range, so a width set
    // beyond the last cell is compared too.
    const int lastColumn = std::max(sheet.m_lastCol, sheet.m_cols.empty() ? 0 : sheet.m_cols.back().last + 1);
    for (int column = 0; column < lastColumn; ++column) {
        const double width = sheet.colWidth(column);
        // An exact comparison is enough because an untouched width is the same double. Equal
        // columns are left out, and their elements keep the text the file had.
        if (width != loadedWidth(column)) {
            widths[column] = width;
        }
    }
    if (!widths.empty()) {
        tagElement cols;
        if (FindElement(xml, "cols", 0, xml.size(), cols)) {
            xml.replace(cols.start, cols.end - cols.start, ColumnsWith(xml, cols, widths));
        } else {
            // The row edit may have moved sheetData, so its place is looked up again. The cols
            // element belongs ahead of it.
            FindElement(xml, "sheetData", 0, xml.size(), data);
            tagElement none;
            // An empty element makes ColumnsWith start without existing columns and just supplies
            // the prefix.
            none.empty = true;
            none.prefix = data.prefix;
            xml.insert(data.start, ColumnsWith(xml, none, widths));
        }
    }
    return true;
}

// Builds the part for a sheet the file does not have and enters it in three places: the workbook's
// sheet list, the workbook's relationships and the content types. A sheet missing from one of them
// would not open properly.
bool XlsxUpdater::addSheet(Sheet& sheet, std::string& error)
{
    Part* workbook = find(m_book.m_workbookPart);
    Part* rels = find(m_book.m_workbookRelsPart);
    Part* types = find("[Content_Types].xml");
    if (!workbook || !rels || !types) {
        error = "the workbook's file has no part list to add a sheet to";
        return false;
    }
    const std::string folder = PartFolder(m_book.m_workbookPart);
    int number = 1;
    // find also sees parts added earlier in this save, so two new sheets get different numbers.
    while (find(folder + "worksheets/sheet" + std::to_string(number) + ".xml")) {
        ++number;
    }
    const std::string target = "worksheets/sheet" + std::to_string(number) + ".xml";
    Part part{folder + target, kEmptyWorksheet, m_parts.empty() ? 0u : m_parts.front().dosDate};
    // Row 0 as the first changed row makes updateSheet generate the whole sheet into the empty
    // template.
    sheet.m_firstChangedRow = 0;
    if (!updateSheet(sheet, part.content, error)) {
        return false;
    }

    int sheetId = 0;
    for (std::size_t at = workbook->content.find("sheetId=\""); at != std::string::npos;
         at = workbook->content.find("sheetId=\"", at + 1)) {
        // The 9 skips the searched text itself, and atoi stops at the closing quote. The new sheet
        // takes the highest number plus one.
        sheetId = std::max(sheetId, std::atoi(workbook->content.c_str() + at + 9));
    }
    int idNumber = 1;
    std::string id;
    do {
        // Takes the first free number: with rId1 to rId3 in use the result is rId4. The closing
        // quote in the search keeps rId1 from matching rId10.
        id = "rId" + std::to_string(idNumber++);
    } while (rels->content.find("Id=\"" + id + "\"") != std::string::npos);

    tagElement sheets;
    tagElement relationships;
    tagElement typeList;
    // A self-closing list has no closing tag to insert before and is refused. The three lists are
    // checked before the first insertion, so a refusal leaves none of them half edited.
    if (!FindElement(workbook->content, "sheets", 0, workbook->content.size(), sheets) || sheets.empty ||
        !FindElement(rels->content, "Relationships", 0, rels->content.size(), relationships) ||
        relationships.empty || !FindElement(types->content, "Types", 0, types->content.size(), typeList) ||
        typeList.empty) {
        error = "the workbook's file has no part list to add a sheet to";
        return false;
    }
    const std::string& sp = sheets.prefix;
    // The backward search from the element's end finds its closing tag, so the entry becomes the
    // last one. The r prefix is declared on the entry itself and does not depend on what the
    // workbook's root declares.
    workbook->content.insert(workbook->content.rfind("</" + sp + "sheets>", sheets.end),
                             "<" + sp + "sheet xmlns:r=\"" + kRelationshipsNamespace + "\" name=\"" +
                                 Escaped(ToUtf8(sheet.m_name)) + "\" sheetId=\"" +
                                 std::to_string(sheetId + 1) + "\" r:id=\"" + id + "\"/>");
    const std::string& rp = relationships.prefix;
    rels->content.insert(rels->content.rfind("</" + rp + "Relationships>", relationships.end),
                         "<" + rp + "Relationship Id=\"" + id + "\" Type=\"" + kWorksheetType +
                             "\" Target=\"" + target + "\"/>");
    const std::string& tp = typeList.prefix;
    // Part names in the content types are absolute, hence the leading slash; the relationship
    // target above is relative to the workbook's folder.
    types->content.insert(types->content.rfind("</" + tp + "Types>", typeList.end),
                          "<" + tp + "Override PartName=\"/" + part.name + "\" ContentType=\"" +
                              kWorksheetContentType + "\"/>");
    sheet.m_partName = part.name;
    sheet.m_loadedName = sheet.m_name;
    // Moved last, because the texts above still read part.name.
    m_added.push_back(std::move(part));
    return true;
}

// Appends one xf record per queued format, in queue order, so that the numbers styleOf gave out
// match. With nothing queued the styles part may be missing altogether.
bool XlsxUpdater::addStyles(std::string& error)
{
    if (m_newStyles.empty()) {
        return true;
    }
    Part* styles = find(m_book.m_stylesPart);
    tagElement xfs;
    if (!styles || !FindElement(styles->content, "cellXfs", 0, styles->content.size(), xfs) || xfs.empty) {
        error = "the workbook's styles cannot take the new cells' formats";
        return false;
    }
    const std::string& p = xfs.prefix;
    std::string added;
    for (const Format* format : m_newStyles) {
        std::string alignment;
        if (format->alignH() != ALIGNH_GENERAL) {
            // Indexed by the enumerator's value, so the order must follow AlignH; the vertical
            // names below follow AlignV in the same way.
            const char* names[] = {"general", "left", "center", "right"};
            alignment += std::string(" horizontal=\"") + names[format->alignH()] + "\"";
        }
        if (format->alignV() != ALIGNV_BOTTOM) {
            const char* names[] = {"top", "center", "bottom"};
            alignment += std::string(" vertical=\"") + names[format->alignV()] + "\"";
        }
        if (format->wrap()) {
            alignment += " wrapText=\"1\"";
        }
        added +=
            "<" + p +
            "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><" +
            p + "alignment" + alignment + "/></" + p + "xf>";
    }
    std::string& xml = styles->content;
    // The records go in before the start tag is edited. They lie behind that tag, so xfs.start and
    // xfs.tagEnd stay valid, whereas a longer count would shift xfs.end.
    xml.insert(xml.rfind("</" + p + "cellXfs>", xfs.end), added);
    const std::string tag = xml.substr(xfs.start, xfs.tagEnd - xfs.start);
    xml.replace(xfs.start, tag.size(),
                WithAttribute(tag, "count",
                              std::to_string(m_loadedStyleCount + static_cast<int>(m_newStyles.size()))));
    // Raising the count while emptying the queue keeps numbers already given out correct and lets
    // further formats continue after them.
    m_loadedStyleCount += static_cast<int>(m_newStyles.size());
    m_newStyles.clear();
    return true;
}

// Zips the loaded parts in their original order, then the added ones, into a scratch file and
// reads it back into bytes. The scratch file is removed whatever the outcome.
bool XlsxUpdater::writePackage(std::string& bytes, std::string& error) const
{
    const fs::path scratch = ScratchWorkbookPath("update");
    zipFile zip = zipOpen64(scratch.string().c_str(), APPEND_STATUS_CREATE);
    bool ok = zip != nullptr;
    // Once a step has failed, ok stays false and the remaining parts are passed over without
    // touching the zip.
    const auto add = [&](const Part& part) {
        zip_fileinfo info{};
        info.dosDate = part.dosDate;
        // The larger size fields must be requested before the data is written, so the choice is
        // made from the known size.
        const int zip64 = part.content.size() >= 0xffffffffu ? 1 : 0;
        ok = ok && zipOpenNewFileInZip64(zip, part.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, zip64) == ZIP_OK;
        for (std::size_t at = 0; ok && at < part.content.size(); at += kWriteChunk) {
            const unsigned chunk = static_cast<unsigned>(std::min(part.content.size() - at, kWriteChunk));
            ok = zipWriteInFileInZip(zip, part.content.data() + at, chunk) == ZIP_OK;
        }
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    };
    for (const Part& part : m_parts) {
        add(part);
    }
    for (const Part& part : m_added) {
        add(part);
    }
    // Closing writes the zip's directory, so it has to come before the file is read back. It runs
    // after a failed part too, to release the handle.
    if (zip && zipClose(zip, nullptr) != ZIP_OK) {
        ok = false;
    }
    if (ok) {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        ok = in.good() || in.eof();
    }
    std::error_code ec;
    fs::remove(scratch, ec);
    if (!ok) {
        error = "cannot write the workbook";
    }
    return ok;
}

} // namespace libxl
